// The session's summary: words for the grown-ups, not the pupil's lesson
// text, so they are written here in UTF-8.
#include "shell/summary.h"

#include <array>
#include <cstddef>
#include <string_view>
#include <vector>

#include "lessons/answer_checks.h"
#include "shell/contents.h"
#include "shell/tutorial.h"
#include "store/pupil.h"
#include "store/tally.h"

namespace {

// Must agree with the number of rows in the contents page's table: TopicOf asks TopicPage for each
// number 1..Topics, and a topic beyond this count would have its pages counted under the eighth.
constexpr int Topics = 8;

// In the contents page's order, so topic t has the name at index t - 1.
constexpr std::array<std::string_view, Topics> TopicNames{
    "מחוגי השעון",
    "יום ולילה",
    "שעון ספרתי",
    "מכוונים שעונים",
    "שמש וירח: בוקר או ערב?",
    "מה השעה בעולם?",
    "שניות, דקות, שעות, ימים ושנים",
    "התאריך וחידון לסיום",
};

// The contents page's topic a page belongs to (1..8); 0 for the greeting
// and the contents page.
int TopicOf(int page) {
    // The last topic that starts at or before the page wins, so the topics' first pages must
    // ascend. Page 11, for example: topics 1, 2 and 3 start at 2, 6 and 10, topic 4 only at 12, so
    // the result is 3. Pages 0 and 1 come before every first page and stay 0.
    int topic = 0;
    for (int t = 1; t <= Topics; ++t) {
        // TopicPage gives 0 for a number it doesn't know; without the test for 0 such a topic
        // would claim every page.
        if (const int first = TopicPage(t); first != 0 && first <= page) topic = t;
    }
    return topic;
}

// Each kind and outcome: its key in the JSON lines and its words in the text.
struct Words {
    std::string_view key;
    std::string_view text;
};

// Of() uses the enumerator's value as the index, so the rows must keep the order of tally::Kind.
constexpr std::array<Words, 4> KindWords{{
    {"set-clock", "לכוון שעון ל-"},       // tally::Kind::SetClock
    {"read-clock", "לקרוא שעון שמראה "},  // ReadClock
    {"type-time", "לכתוב את השעה "},      // TypeAsked
    {"digit", "להקיש את התשובה "},        // Digit
}};

// Same rule as KindWords: one row for each value of tally::Outcome, in its order.
constexpr std::array<Words, 7> OutcomeWords{{
    {"open", "השאלה לא הסתיימה"},                      // tally::Outcome::Open
    {"right-first-try", "נכון בניסיון הראשון"},        // RightFirst
    {"right-second-try", "נכון בניסיון השני"},         // RightSecond
    {"wrong-twice", "לא נכון פעמיים, והתשובה הוצגה"},  // WrongTwice
    {"answer-asked", "נבחר להציג את התשובה (ת)"},      // AnswerShown
    {"explanation-asked", "נבחר להציג הסבר (ה)"},      // Explained
    {"skipped", "דילוג על השאלה"},                     // Skipped
}};

// at() throws on a value past the table rather than reading beyond it.
const Words& Of(tally::Kind kind) { return KindWords.at(static_cast<std::size_t>(kind)); }
const Words& Of(tally::Outcome outcome) { return OutcomeWords.at(static_cast<std::size_t>(outcome)); }

// The misreading a hint named, in a parent's words.
std::string_view HintText(std::string_view name) {
    constexpr std::array<std::pair<std::string_view, std::string_view>, 8> Words{{
        {"next-hour", "השעה נקראה כשעה הבאה"},
        {"hour-before", "השעה נקראה כשעה הקודמת"},
        {"hands-swapped", "המחוג הקצר והמחוג הארוך התחלפו"},
        {"numeral-as-minutes", "המספר שהמחוג הארוך מראה נכתב כדקות"},
        {"twelve-hours-off", "הפרש של 12 שעות (בוקר וערב)"},
        {"five-minutes-off", "טעות של 5 דקות בספירה"},
        {"to-as-past", "\"רבע ל...\" נקרא כמו \"...ורבע\""},
        {"hour-and-minute-keys", "מקש הדקות במקום מקש השעות"},
    }};
    for (const auto& [key, words] : Words) {
        if (key == name) return words;
    }
    // A name missing from the table shows as it is, so the hint is not lost. The view is then the
    // caller's own text and lives only as long as that does.
    return name;
}

std::string Minutes(std::uint64_t ms) {
    // Rounds to the nearest minute: 29999 ms gives 0, 30000 gives 1, 90000 gives 2.
    const std::uint64_t minutes = (ms + 30000) / 60000;
    if (minutes == 0) return "פחות מדקה";
    if (minutes == 1) return "דקה אחת";
    return std::to_string(minutes) + " דקות";
}

// A character of code page 862 in UTF-8: the letters as Hebrew, printable
// ASCII as itself, anything else as a question mark.
void AppendUtf8(std::string& out, unsigned char c) {
    // The 27 letters lie in the same order in both codes, U+05D0 to U+05EA, so one offset serves:
    // 0x81 becomes the bytes D7 91.
    if (c >= 0x80 && c <= 0x9A) {
        out += static_cast<char>(0xD7);
        out += static_cast<char>(0x90 + (c - 0x80));
    } else if (c >= 0x20 && c < 0x7F) {
        out += static_cast<char>(c);
    } else {
        out += '?';
    }
}

std::string Utf8(std::string_view cp862) {
    std::string out;
    // Keeps the order of the bytes, unlike NameInUtf8, which turns it round.
    for (char c : cp862) AppendUtf8(out, static_cast<unsigned char>(c));
    return out;
}

void AppendJsonString(std::string& out, std::string_view utf8) {
    out += '"';
    for (char c : utf8) {
        // Where char is signed, the bytes of a Hebrew letter are negative and would pass the test
        // for control characters below.
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20) {
            constexpr std::string_view Hex = "0123456789abcdef";
            out += "\\u00";
            out += Hex[u >> 4];
            out += Hex[u & 15];
        } else {
            out += c;
        }
    }
    out += '"';
}

std::string AnswersText(const std::vector<std::string>& answers) {
    std::string out;
    for (const std::string& a : answers) {
        if (!out.empty()) out += ", ";
        // An empty answer gets a word of its own, which also keeps the comma test above right:
        // after the first answer, out is never empty.
        out += a.empty() ? std::string("(ריק)") : Utf8(a);
    }
    return out;
}

}  // namespace

// Trims blanks at both ends, then writes the bytes from last to first: 0x82 0x81 0x80 comes out as
// alef, bet, gimel. The single blank that PupilName starts with gives an empty result, which
// SummaryText replaces with words.
std::string NameInUtf8(const std::string& stored) {
    std::string_view name = stored;
    while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
    while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
    std::string out;
    for (auto it = name.rbegin(); it != name.rend(); ++it) AppendUtf8(out, static_cast<unsigned char>(*it));
    return out;
}

std::string SummaryText(std::uint64_t nowMs) {
    const auto& questions = tally::Questions();
    const std::string name = NameInUtf8(PupilName);
    std::string out = "סיכום השיעור\n";
    out += "שם: " + (name.empty() ? std::string("(לא נכתב שם)") : name) + "\n";
    out += HintsShown() ? "רמזים: פועלים\n" : "רמזים: כבויים\n";
    out += "\nלפי נושא:\n";
    bool anyTopic = false;
    for (int t = 1; t <= Topics; ++t) {
        bool seen = false;
        std::uint64_t ms = 0;
        for (int page = 2; page < tally::PageCount; ++page) {
            // Time is summed over all the topic's pages, but the topic is listed only if at least
            // one of them was seen.
            if (TopicOf(page) != t) continue;
            seen = seen || tally::PageSeen(page);
            ms += tally::TimeOnPage(page, nowMs);
        }
        if (!seen) continue;
        anyTopic = true;
        int asked = 0;
        int first = 0;
        int second = 0;
        for (const tally::Question& q : questions) {
            if (TopicOf(q.page) != t) continue;
            ++asked;
            if (q.outcome == tally::Outcome::RightFirst) ++first;
            if (q.outcome == tally::Outcome::RightSecond) ++second;
        }
        out += "נושא " + std::to_string(t) + " (" + std::string(TopicNames.at(static_cast<std::size_t>(t - 1))) + "): ";
        if (asked == 0) {
            out += "בלי שאלות. ";
        } else {
            // The last number is whatever was not answered right, open and skipped questions
            // included: 5 asked, 2 right at first and 1 at the second try leave 2.
            out += std::to_string(asked) + (asked == 1 ? " שאלה, " : " שאלות, ") + std::to_string(first) +
                   " נכון בניסיון הראשון, " + std::to_string(second) + " אחרי ניסיון שני, " +
                   std::to_string(asked - first - second) + " עוד לא. ";
        }
        out += "זמן: " + Minutes(ms) + ".\n";
    }
    if (!anyTopic) out += "עוד לא נפתח אף נושא.\n";

    std::string missed;
    for (const tally::Question& q : questions) {
        // A question answered right at the second try is still listed here.
        if (q.outcome == tally::Outcome::RightFirst) continue;
        missed += "דף " + std::to_string(q.page) + ": " + std::string(Of(q.kind).text) + Utf8(q.asked) + ". ";
        if (!q.answers.empty()) missed += "התשובות: " + AnswersText(q.answers) + ". ";
        if (!q.hint.empty()) missed += "רמז: " + std::string(HintText(q.hint)) + ". ";
        missed += std::string(Of(q.outcome).text) + ".\n";
    }
    if (!missed.empty()) out += "\nשאלות שלא נענו נכון בניסיון הראשון:\n" + missed;
    std::string pages;
    for (int page = 2; page < tally::PageCount; ++page) {
        if (tally::PageSeen(page)) pages += (pages.empty() ? "" : ", ") + std::to_string(page);
    }
    if (!pages.empty()) out += "\nדפים שנפתחו: " + pages + ".\n";
    // A negative page number means there is none to name, and the line is left out.
    if (const int page = tally::CurrentPage(); page >= 0) out += "הדף האחרון: " + std::to_string(page) + ".\n";
    return out;
}

// One object a line for each question, each complete in itself, so name and hints setting repeat;
// without questions the result is empty. Texts from the session go through AppendJsonString, while
// the keys from the tables need no escaping.
std::string SummaryJson() {
    std::string out;
    const std::string name = NameInUtf8(PupilName);
    for (const tally::Question& q : tally::Questions()) {
        out += "{\"name\":";
        AppendJsonString(out, name);
        out += ",\"page\":" + std::to_string(q.page) + ",\"topic\":" + std::to_string(TopicOf(q.page));
        out += ",\"kind\":\"" + std::string(Of(q.kind).key) + "\",\"asked\":";
        AppendJsonString(out, Utf8(q.asked));
        out += ",\"answers\":[";
        for (std::size_t i = 0; i < q.answers.size(); ++i) {
            if (i != 0) out += ',';
            AppendJsonString(out, Utf8(q.answers[i]));
        }
        out += "],\"hint\":";
        // The hint's own name, not the words of HintText; empty when there was no hint.
        AppendJsonString(out, q.hint);
        out += ",\"outcome\":\"" + std::string(Of(q.outcome).key) + "\"";
        out += HintsShown() ? ",\"hints\":true}\n" : ",\"hints\":false}\n";
    }
    return out;
}

std::string ComposeSummary(platform::SummaryForm form, std::uint64_t nowMs) {
    // The JSON lines hold no times, so nowMs matters only to the text.
    return form == platform::SummaryForm::Json ? SummaryJson() : SummaryText(nowMs);
}
