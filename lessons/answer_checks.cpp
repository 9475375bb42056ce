// Random times, time comparison, turning a clock by keys, typed times and the
// three answer checks with their two tries.
#include "lessons/answer_checks.h"

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>

#include "kit/keys.h"
#include "kit/screen.h"
#include "lessons/page_end.h"
#include "lessons/page_text.h"
#include "platform/graph.h"
#include "platform/keyboard.h"
#include "platform/random.h"
#include "store/lesson_text.h"
#include "store/tally.h"

namespace {

// Lines of the lesson text.
constexpr int LineHourLabel = 441;
constexpr int LineMinuteLabel = 442;
constexpr int LineClockSecondTry = 445;
constexpr int LineDigitLabel = 448;
constexpr int LineDigitSecondTry = 449;
constexpr int LineTypedSecondTry = 450;

// Where the typed answers and the second-try prompts go (the bottom strip).
constexpr int FieldX = 140;
constexpr int FieldY = 180;
constexpr int LabelX = 160;
constexpr int LabelY = 180;
constexpr int PromptX = 250;
constexpr int PromptY = 180;
// The hint's row, the one the second try leaves free in every check.
constexpr int HintX = 1;
constexpr int HintTop = 191;
constexpr int HintBottom = 199;

bool hintsShown = true;

int MinutesSinceMidnight(ClockTime t) { return t.hour * 60 + t.minute; }

// Asks for one number of the typed time until it is in lo..hi or a special
// key ends the question.
bool ReadTimeField(int labelLine, int lo, int hi, int& number, InputCode& code) {
    for (;;) {
        ClearArea(140, 170, 190, 190);
        FontLine(LabelX, LabelY, labelLine);
        MoveTo(FieldX, FieldY);
        std::string text;
        ReadText(text, 3, code);
        if (EndedBySpecialKey(code)) return false;
        std::int16_t value = 0;
        if (TextToInt(text, value) && value >= lo && value <= hi) {
            number = value;
            return true;
        }
        Beep();
    }
}

// One try's answer: whether it is right, and the time it gives where the
// question is a time (for the hint).
struct Try {
    bool right = false;
    std::optional<ClockTime> time;
    std::string given;  // the answer as the session's tally keeps it
};

std::string TwoDigits(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

// A time as the tally writes it: 7:05, or 2:00:02 with the seconds.
std::string TimeText(ClockTime t, bool seconds) {
    std::string text = std::to_string(t.hour) + ":" + TwoDigits(t.minute);
    if (seconds) text += ":" + TwoDigits(t.second);
    return text;
}

tally::Outcome EndedOutcome(InputCode code) {
    if (code == CodeComma) return tally::Outcome::AnswerShown;
    if (code == CodeLetterV) return tally::Outcome::Explained;
    return tally::Outcome::Skipped;
}

// The hint row of the second try, while it shows.
class HintRow {
public:
    // Shows the hint of a wrong first answer, if it names one misreading.
    void Show(const std::optional<Question>& question, const std::optional<ClockTime>& answer) {
        if (!hintsShown || !question || !answer) return;
        const Misreading misreading = ClassifyMisreading(*question, *answer);
        const int line = HintLine(misreading, *question);
        if (line == 0 || LessonText(line).empty()) return;  // an empty slot: no line
        VecLine(HintX, HintTop, line);
        shown_ = true;
        tally::HintShown(MisreadingName(misreading));
    }
    // Before the second answer is judged: the screens from the verdict on are
    // those of a second try without a hint.
    void Clear() {
        if (shown_) ClearArea(0, HintTop, 319, HintBottom);
        shown_ = false;
    }

private:
    bool shown_ = false;
};

// Two tries at a question. Ask() asks once, setting the code, and gives the
// try's answer, judged after it has cleared the hint row. ',', 'v' and the space bar end
// the question at once. A right answer is praised; a wrong one is reproached,
// and after the first the second-try prompt stands in the bottom strip, with
// the hint of the misreading it shows, if any. Every way out leaves the
// bottom strip cleared.
template <typename Ask>
void TwoTries(int secondTryLine, InputCode& code, const std::optional<Question>& question, tally::Kind kind,
              std::string asked, Ask ask) {
    HintRow hint;
    tally::QuestionAsked(kind, std::move(asked));
    for (int attempt = 1;; ++attempt) {
        const Try answer = ask(code, hint);
        if (EndedBySpecialKey(code)) {
            tally::QuestionEnded(EndedOutcome(code));
            break;
        }
        tally::TryAnswered(answer.given);
        if (answer.right) {
            tally::QuestionEnded(attempt == 1 ? tally::Outcome::RightFirst : tally::Outcome::RightSecond);
            ShowCorrect();
            code = CodeRight;
            break;
        }
        ShowWrong();
        code = CodeWrong;
        if (attempt == 2) {
            tally::QuestionEnded(tally::Outcome::WrongTwice);
            break;
        }
        ClearBottomBar();
        FontLine(PromptX, PromptY, secondTryLine);
        hint.Show(question, answer.time);
    }
    ClearBottomBar();
}

}  // namespace

void RandomTime(ClockTime& t) {
    // Hour, minute, second: the draws are made in this order.
    t.hour = static_cast<std::uint8_t>(Random(12) + 1);
    t.minute = static_cast<std::uint8_t>(Random(60));
    t.second = static_cast<std::uint8_t>(Random(60));
}

bool TimesClose(ClockTime a, ClockTime b, int tolerance) {
    // Seconds do not count, and there is no wrap-around at 12 or 24.
    return std::abs(MinutesSinceMidnight(a) - MinutesSinceMidnight(b)) <= tolerance;
}

std::string_view TurnKeys(ClockId id) {
    if (!IsClockShown(id)) return {};
    static constexpr char Turns[] = {keys::TurnHour, keys::TurnMinute, keys::TurnSecond, 0};
    return ClockHasSecondHand(id) ? std::string_view(Turns) : std::string_view(Turns, 2);
}

void TurnClockByKeys(ClockId id, InputCode& code, char& key) {
    for (;;) {
        key = ReadKey();
        switch (key) {
            // A delta of 12 hours is a full turn of the dial: no change of the hour.
            case keys::TurnHour:
                AdvanceClock(id, ClockTime{1, 0, 0});
                continue;
            case keys::TurnMinute:
                AdvanceClock(id, ClockTime{12, 1, 0});
                continue;
            case keys::TurnSecond:
                AdvanceClock(id, ClockTime{12, 0, 1});
                continue;
            default:
                // Enter answers, ',' and 'v' end the question; any other key ends it too, unanswered.
                code = keys::QuestionEnd(key).value_or(CodeOther);
                return;
        }
    }
}

void ReadTime(ClockTime& t, InputCode& code) {
    int hour = 0;
    if (!ReadTimeField(LineHourLabel, 1, 24, hour, code)) return;
    int minute = 0;
    if (!ReadTimeField(LineMinuteLabel, 0, 59, minute, code)) return;  // the hour is dropped
    t.minute = static_cast<std::uint8_t>(minute);
    t.hour = static_cast<std::uint8_t>(hour);
}

void CheckClockAnswer(ClockId id, ClockTime target, InputCode& code, Told told) {
    // The clock keeps the time the pupil set for the second try.
    const bool secondHand = ClockHasSecondHand(id);
    const Question question{Asked::SetClock, target, secondHand, told};
    TwoTries(LineClockSecondTry, code, question, tally::Kind::SetClock, TimeText(target, secondHand),
             [&](InputCode& asked, HintRow& hint) {
                 char key = 0;
                 keys::OfferClockTurn(TurnKeys(id), true);
                 TurnClockByKeys(id, asked, key);
                 hint.Clear();
                 if (EndedBySpecialKey(asked)) return Try{};  // the clock is not judged
                 ClockTime shown;
                 GetClockTime(id, shown);
                 return Try{TimesClose(shown, target, TimeTolerance), shown, TimeText(shown, secondHand)};
             });
}

void CheckDigitAnswer(char expected, InputCode& code) {
    TwoTries(LineDigitSecondTry, code, std::nullopt, tally::Kind::Digit, std::string(1, expected),
             [&](InputCode& asked, HintRow&) {
                 ClearArea(140, 180, 160, 190);
                 FontLine(LabelX, LabelY, LineDigitLabel);
                 MoveTo(FieldX, FieldY);
                 std::string text;
                 ReadText(text, 1, asked, true);
                 // A wrong character, or Enter on the empty field, is wrong.
                 return Try{!text.empty() && text[0] == expected, std::nullopt, text};
             });
}

void CheckTypedTime(int x, int y, ClockTime target, bool showDigital, InputCode& code, Asked asked, Told told) {
    const Question question{asked, target, false, told};
    const tally::Kind kind = asked == Asked::ReadClock ? tally::Kind::ReadClock : tally::Kind::TypeAsked;
    TwoTries(LineTypedSecondTry, code, question, kind, TimeText(target, false), [&](InputCode& ended, HintRow& hint) {
        ClockTime typed;
        ReadTime(typed, ended);
        hint.Clear();
        if (EndedBySpecialKey(ended)) return Try{};
        const bool right = TimesClose(typed, target, TimeTolerance);
        // A right time is shown as a read-out before the praise.
        if (right && showDigital) DrawDigitalTime(x, y, typed);
        return Try{right, typed, TimeText(typed, false)};
    });
}

void SetHintsShown(bool shown) { hintsShown = shown; }
bool HintsShown() { return hintsShown; }
