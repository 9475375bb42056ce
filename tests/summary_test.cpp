// The session's summary through the replay host: a table of scripted
// sessions and the rows their summary holds, as text and as JSON lines; the
// summary changes no trace or shot; its files are new files only.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "support/page_checks.h"

namespace {

using namespace pagecheck;

// Reads the raw bytes, so line ends reach the comparisons unchanged. A file that cannot be opened
// gives an empty string, which then fails the comparison with the expected rows.
std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// getline drops each line end, and a last one adds no empty line: "a\nb\n" and "a\nb" both give
// {a, b}. Empty text gives no lines at all.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

// The first wait keeps x from being taken by the flush of typed-ahead keys; the second does the
// same for the key after it. This must stay above Page16, which is built from it when the globals
// are initialised in order.
const std::string Dismiss = "wait 1\nkeys x\nwait 1\n";
// Page 16 with seed 6: its digit question, then a clock at 5:51.
const std::string Page16 = ToPage16 + "keys 3\n" + Dismiss;

// jsonRows must match the whole file, in order; textRows are only looked up in the text, so their
// order does not matter.
struct Session {
    const char* what;
    std::string script;
    std::vector<std::string> jsonRows;  // the JSON lines, whole
    std::vector<std::string> textRows;  // lines the text must hold
};

// answers goes between the brackets as it stands, so the caller writes its quotes and commas:
// "\"6:51\",\"5:51\"" gives ["6:51","5:51"], and an empty string gives []. Nothing is escaped.
// hints is fixed at true because the sessions of the table run with hints on.
std::string Row(const std::string& kind, const std::string& asked, const std::string& answers, const std::string& hint,
                const std::string& outcome, int page = 16, int topic = 5) {
    return "{\"name\":\"דן\",\"page\":" + std::to_string(page) + ",\"topic\":" + std::to_string(topic) +
           ",\"kind\":\"" + kind + "\",\"asked\":\"" + asked + "\",\"answers\":[" + answers + "],\"hint\":\"" + hint +
           "\",\"outcome\":\"" + outcome + "\",\"hints\":true}";
}

// The row left by the "keys 3" inside Page16; it comes first in every session that starts with
// that script.
const std::string DigitRight = Row("digit", "3", "\"3\"", "", "right-first-try");

// The expected rows follow from the keys. In the hint session 6, Enter, 5, 1, Enter is 6:51, one
// hour past 5:51, hence "next-hour"; 9:20 earns no hint. ToPage9 passes through page 10 with a
// blank, so a skipped row for page 10 comes first.
const std::vector<Session>& Sessions() {
    // Built at the first call, from inside a test, when Page16 and DigitRight are already
    // initialised.
    static const std::vector<Session> sessions = {
        {"right at the first try",
         Page16 + "keys 5 <Enter> 5 1 <Enter>\n" + Dismiss,
         {DigitRight, Row("read-clock", "5:51", "\"5:51\"", "", "right-first-try")},
         {"נושא 5 (שמש וירח: בוקר או ערב?): 2 שאלות, 2 נכון בניסיון הראשון, 0 אחרי ניסיון שני, 0 עוד לא. "
          "זמן: פחות מדקה."}},
        {"right at the second try after a hint",
         Page16 + "keys 6 <Enter> 5 1 <Enter>\n" + Dismiss + "keys 5 <Enter> 5 1 <Enter>\n" + Dismiss,
         {DigitRight, Row("read-clock", "5:51", "\"6:51\",\"5:51\"", "next-hour", "right-second-try")},
         {"דף 16: לקרוא שעון שמראה 5:51. התשובות: 6:51, 5:51. רמז: השעה נקראה כשעה הבאה. נכון בניסיון השני."}},
        {"wrong twice",
         Page16 + "keys 9 <Enter> 2 0 <Enter>\n" + Dismiss + "keys 9 <Enter> 2 1 <Enter>\n" + Dismiss,
         {DigitRight, Row("read-clock", "5:51", "\"9:20\",\"9:21\"", "", "wrong-twice")},
         {"דף 16: לקרוא שעון שמראה 5:51. התשובות: 9:20, 9:21. לא נכון פעמיים, והתשובה הוצגה."}},
        {"the answer asked for",
         Page16 + "keys ,\n",
         {DigitRight, Row("read-clock", "5:51", "", "", "answer-asked")},
         {"דף 16: לקרוא שעון שמראה 5:51. נבחר להציג את התשובה (ת)."}},
        {"the explanation asked for (page 9)",
         pages::ToPage9 + "keys v\n",
         {Row("set-clock", "9:00", "", "", "skipped", 10, 3),
          Row("type-time", "19:00", "", "", "explanation-asked", 9, 2)},
         {"דף 9: לכתוב את השעה 19:00. נבחר להציג הסבר (ה)."}},
        {"skipped (page 10)",
         pages::ToPage10 + "keys <Space>\n",
         {Row("set-clock", "9:00", "", "", "skipped", 10, 3)},
         {"דף 10: לכוון שעון ל-9:00. דילוג על השאלה."}},
        {"PgUp back to a page already answered: asked again",
         pages::ToPage10 + "keys <Space>\nwait 1\nkeys <PgUp>\nwait 1\nkeys <Space>\nwait 1\nkeys x\nwait 1\n"
                           "keys 1 1 1 1 1 1 1 1 1 <Enter>\n",
         {Row("set-clock", "9:00", "", "", "skipped", 10, 3), Row("type-time", "19:00", "", "", "skipped", 9, 2),
          Row("set-clock", "9:00", "\"9:00\"", "", "right-first-try", 10, 3)},
         {"דפים שנפתחו: 9, 10.", "הדף האחרון: 10."}},
        {"three minutes on page 16 count to its topic",
         Page16 + "wait 180000\nkeys 5 <Enter> 5 1 <Enter>\n" + Dismiss,
         {DigitRight, Row("read-clock", "5:51", "\"5:51\"", "", "right-first-try")},
         {"נושא 5 (שמש וירח: בוקר או ערב?): 2 שאלות, 2 נכון בניסיון הראשון, 0 אחרי ניסיון שני, 0 עוד לא. "
          "זמן: 3 דקות."}},
        {"Esc in the middle of a question: the question is open",
         Page16 + "keys 6 <Enter> 5\n",
         {DigitRight, Row("read-clock", "5:51", "", "", "open")},
         {"דף 16: לקרוא שעון שמראה 5:51. השאלה לא הסתיימה.", "הדף האחרון: 16."}},
    };
    return sessions;
}

TEST(Summary, RowsOfScriptedSessions) {
    for (const Session& s : Sessions()) {
        SCOPED_TRACE(s.what);
        ReplayOptions options;
        // The rows depend on this seed: it is what makes page 16 ask for 3 and then for 5:51.
        options.seed = 6;
        options.hints = true;
        const std::filesystem::path dir = std::filesystem::path(CT_BINARY_DIR) / "summary-runs";
        std::filesystem::create_directories(dir);
        const std::filesystem::path text = dir / "summary.txt";
        const std::filesystem::path json = dir / "summary.json";
        // The summary goes to new files only, so the files of the session before, or of an earlier
        // run, must be gone. Removing a file that is not there is no error.
        std::filesystem::remove(text);
        std::filesystem::remove(json);
        options.extraArgs = {"--summary", text.string(), "--summary-json", json.string()};
        const ReplayRun with = RunReplay(s.script, options);
        // Compares whole lists: a missing, extra or reordered row fails.
        EXPECT_EQ(Lines(ReadFile(json)), s.jsonRows);
        const std::string summary = ReadFile(text);
        EXPECT_TRUE(summary.starts_with("סיכום השיעור\nשם: דן\nרמזים: פועלים\n")) << summary;
        // The added line end means that a row must reach the end of its line, so text after it is
        // noticed.
        for (const std::string& row : s.textRows) EXPECT_NE(summary.find(row + "\n"), std::string::npos) << row;
        // the summary changes nothing the program traces
        options.extraArgs.clear();
        // Seed, hints and script are the same as before; only the summary arguments are gone.
        EXPECT_EQ(RunReplay(s.script, options).trace, with.trace);
    }
}

TEST(Summary, StandardOutputAndNoHints) {
    ReplayOptions options;
    options.seed = 6;
    options.extraArgs = {"--summary", "-"};
    // The same wrong answer, 6:51 for 5:51, that brings the next-hour hint in the table.
    const ReplayRun run = RunReplay(Page16 + "keys 6 <Enter> 5 1 <Enter>\n" + Dismiss, options);
    std::ifstream out(run.shotsDir.parent_path() / "stdout.txt");
    const std::string text{std::istreambuf_iterator<char>(out), std::istreambuf_iterator<char>()};
    EXPECT_NE(text.find("רמזים: כבויים\n"), std::string::npos) << text;
    // The colon matters: the heading checked above begins with the same three letters but goes on
    // with others before its colon.
    EXPECT_EQ(text.find("רמז:"), std::string::npos) << "no hint was shown";
}

// As a recording: never over a file, a link or a folder.
TEST(Summary, NeverWritesOverAnything) {
    const std::filesystem::path dir = std::filesystem::path(CT_BINARY_DIR) / "summary-hostile";
    // Starts afresh, since create_symlink throws when link.txt is already there.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "folder");
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // first run.
    std::ofstream(dir / "old.txt") << "keep me";
    // The link's target does not exist: writing through the link would create elsewhere.txt, which
    // the last check would find.
    std::filesystem::create_symlink(dir / "elsewhere.txt", dir / "link.txt");
    for (const std::string name : {"old.txt", "link.txt", "folder", ""}) {
        SCOPED_TRACE(name);
        for (const char* flag : {"--summary", "--summary-json"}) {
            ReplayOptions options;
            // dir / "" would still name the folder, so the empty name is passed on by itself.
            options.extraArgs = {flag, name.empty() ? std::string() : (dir / name).string()};
            const ReplayRun run = RunReplay("keys x\n", options);
            EXPECT_EQ(run.exitCode, 64);
            // An empty name is refused with the command line, before any file is tried.
            const char* says = name.empty() ? "needs a file name, not an empty one" : "cannot write the summary";
            EXPECT_NE(run.stderrText.find(says), std::string::npos) << run.stderrText;
        }
    }
    EXPECT_EQ(ReadFile(dir / "old.txt"), "keep me");
    EXPECT_FALSE(std::filesystem::exists(dir / "elsewhere.txt"));
}

}  // namespace
