// The contents page: the digit typed and the page it leads to, the keys it
// refuses, where it draws its lines, and the page order of the whole program
// around it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/graph.h"
#include "shell/contents.h"
#include "store/lesson_text.h"
#include "support/replay_run.h"
#include "support/test_host.h"

namespace {

constexpr std::uint8_t ScanPgUp = 0x49;

struct ChoiceCase {
    std::string keys;  // '\x01' stands for PgUp (0, then its scan code)
    int page;
    std::size_t beeps;
};

const ChoiceCase ChoiceCases[] = {
    {"1", 2, 0},
    {"2", 6, 0},
    {"3", 10, 0},
    {"4", 12, 0},
    {"5", 14, 0},
    {"6", 17, 0},
    {"7", 18, 0},
    {"8", 20, 0},
    // outside 1..8, and the three special keys: the first lesson page
    {"0", 2, 0},
    {"9", 2, 0},
    {" ", 2, 0},
    {",", 2, 0},
    {"v", 2, 0},
    // refused, with a beep, and the pupil types again
    {"\x1b"
     "4",
     12, 1},  // Esc does not leave the tutorial here
    {"\x01"
     "4",
     12, 2},  // PgUp: two key codes, two beeps
    {"\r"
     "4",
     12, 1},  // Enter on the empty field
    {"a"
     "V"
     "-"
     "3",
     10, 3},
};

TEST(ContentsPage, ReturnsThePageOfTheTypedDigit) {
    for (const ChoiceCase& c : ChoiceCases) {
        SCOPED_TRACE("keys \"" + c.keys + "\"");
        TestHost host;
        for (char k : c.keys) {
            if (k == '\x01') {
                host.PressScan(ScanPgUp);
            } else {
                host.Press(k);
            }
        }
        EXPECT_EQ(ContentsPage(), c.page);
        EXPECT_EQ(host.KeysLeft(), 0u);
        EXPECT_EQ(host.outOfKeys, 0);
        EXPECT_EQ(host.Events("sound 400").size(), c.beeps);
    }
}

bool Ink(int x1, int y1, int x2, int y2) {
    for (int y = y1; y <= y2; ++y) {
        for (int x = x1; x <= x2; ++x) {
            if (GetPixel(x, y) != 0) return true;
        }
    }
    return false;
}

TEST(ContentsPage, DrawsTheTitleAndTheEightTopicsInTheirRows) {
    TestHost host;
    for (auto& line : LessonLines) line.clear();
    LessonLines[451] = "X";
    for (int n = 452; n <= 459; ++n) LessonLines[n] = "1";
    // Something left on the screen by the page before is cleared.
    PutPixel(300, 10, 3);
    host.Press('4');
    EXPECT_EQ(ContentsPage(), 12);

    EXPECT_EQ(GetPixel(300, 10), 0);
    EXPECT_TRUE(Ink(1, 40, 8, 47)) << "the title at (1, 40)";
    EXPECT_FALSE(Ink(9, 40, 319, 47));
    for (int i = 0; i < 8; ++i) {
        const int y = 60 + 10 * i;
        EXPECT_TRUE(Ink(1, y, 7, y + 8)) << "topic " << i + 1 << " at (1, " << y << ")";
        EXPECT_FALSE(Ink(8, y, 140, y + 8)) << "topic " << i + 1;
    }
    EXPECT_TRUE(Ink(150, 180, 157, 187)) << "the typed digit at (150, 180)";
}

// ---- the whole program -------------------------------------------------------------

// Through the greeting page: Enter for the name, then (after the page's flush)
// Enter at its end; the contents page's keys follow after that page end's flush.
const std::string ToContents = "keys <Enter>\nwait 100\nkeys <Enter>\nwait 100\n";

TEST(ContentsPage, LeadsFromTheGreetingToTheChosenPage) {
    struct Case {
        std::string keys;
        std::vector<int> pages;
        std::size_t beeps;
    };
    const Case cases[] = {
        {"keys 4\n", {0, 1, 12}, 0},
        {"keys <Esc> 2\n", {0, 1, 6}, 1},
        {"keys <PgUp> 8\n", {0, 1, 20}, 2},
        {"keys v\n", {0, 1, 2}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        const ReplayRun run = RunReplay(ToContents + c.keys);
        // The script ends on the chosen page, which then waits for a key.
        EXPECT_EQ(run.exitCode, 100) << run.stderrText;
        EXPECT_EQ(PagesVisited(run), c.pages);
        EXPECT_EQ(TraceEvents(run, "sound").size(), c.beeps);
    }
}

TEST(ContentsPage, PgUpOnTheGreetingStillLeadsToTheContents) {
    const ReplayRun run = RunReplay("keys <Enter>\nwait 100\nkeys <PgUp>\nwait 100\nkeys 3\n");
    EXPECT_EQ(run.exitCode, 100) << run.stderrText;
    // PreviousPage from page 0 comes back to 0 and goes on from there.
    EXPECT_EQ(PagesVisited(run), (std::vector<int>{0, 1, 10}));
}

TEST(ContentsPage, EscOnTheGreetingEndsTheTutorial) {
    const ReplayRun run = RunReplay("keys <Enter>\nwait 100\nkeys <Esc>\n");
    EXPECT_EQ(run.exitCode, 0) << run.stderrText;
    EXPECT_EQ(PagesVisited(run), std::vector<int>{0});
}

}  // namespace
