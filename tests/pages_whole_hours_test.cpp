// Pages 7 and 8, run through the replay host: the three whole-hour clocks of
// page 7 and its one page-end key; page 8's exercise (set a clock to 7:00)
// with a right answer, two wrong ones, the comma key, the v key and another
// key, and visits repeated one after the other.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/page_checks.h"
#include "support/replay_run.h"

namespace {

using namespace pages;

constexpr int R = 35;

// ---- page 7 --------------------------------------------------------------------

TEST(ThreeClocksPage, ShowsSevenEightAndTenToTwelveAndWaitsForOneKey) {
    struct Case {
        std::string key;
        int exitCode;
        int nextPage;  // -1: the tutorial ends on page 7
    };
    const Case cases[] = {{"<PgUp>", 100, 6}, {"<Esc>", 0, -1}, {"1", 100, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const ReplayRun run = RunReplay(ToPage7 + "shot clocks.bin\nkeys " + c.key + "\n");
        EXPECT_EQ(run.exitCode, c.exitCode) << run.stderrText;
        std::vector<int> pages{0, 1, 10, 9, 8, 7};
        if (c.nextPage >= 0) pages.push_back(c.nextPage);
        EXPECT_EQ(PagesVisited(run), pages);

        const Shot s = LoadShot(run, "clocks.bin");
        EXPECT_TRUE(ClockShows(s, {35, 35, R}, {7, 0, 0}, false));
        EXPECT_TRUE(ClockShows(s, {90, 90, R}, {8, 0, 0}, false));
        EXPECT_TRUE(ClockShows(s, {50, 150, R}, {11, 50, 0}, false));
        EXPECT_TRUE(s.Inked(1, 180, 312, 197)) << "footer";
    }
}

// ---- page 8 --------------------------------------------------------------------

constexpr Face ClockA{35, 35, R};
constexpr Face ClockB{125, 60, R};
constexpr Face ClockC{40, 130, R};
constexpr Face AnswerClock{60, 130, R};  // where the answer stands after a wrong try
constexpr ClockTime Seven{7, 0, 0};

// After a prompt cut short by a key, the next key must wait for its flush.
const std::string StopPrompt = "wait 500\nkeys q\nwait 1\n";

TEST(SetSevenOClockPage, AnswerWithinTwoMinutesOfSevenIsRight) {
    struct Case {
        int hours, minutes;  // presses of 1 and 2 from 12:00
        bool right;
    };
    const Case cases[] = {{7, 0, true}, {6, 58, true}, {7, 2, true}, {7, 3, false}, {6, 57, false}, {19, 0, true}};
    for (const Case& c : cases) {
        const ClockTime set{static_cast<std::uint8_t>((c.hours + 11) % 12 + 1), static_cast<std::uint8_t>(c.minutes),
                            0};
        SCOPED_TRACE("set to " + std::to_string(set.hour) + ":" + std::to_string(set.minute));
        const ReplayRun run = RunReplay(ToPage8 + "shot start.bin\n" + Presses('1', c.hours) + Presses('2', c.minutes) +
                                        "keys <Enter>\n" + StopPrompt + "shot after.bin\nkeys x\n");
        EXPECT_EQ(run.exitCode, 100) << run.stderrText;

        const Shot start = LoadShot(run, "start.bin");
        EXPECT_TRUE(ClockShows(start, ClockA, {12, 0, 0}, false));
        EXPECT_TRUE(ClockShows(start, ClockB, {4, 0, 0}, false));
        EXPECT_TRUE(ClockShows(start, ClockC, {12, 0, 0}, false));
        EXPECT_TRUE(start.Inked(76, 130, 315, 147)) << "the task, lines 97 and 98";
        EXPECT_GT(start.Count(76, 130, 315, 147, 2), 0) << "in colour 2";

        const Shot after = LoadShot(run, "after.bin");
        if (c.right) {
            // Praise, then the exercise clock is gone, the footer is drawn and
            // the next key ends the page.
            EXPECT_EQ(PagesVisited(run).back(), 9);
            EXPECT_TRUE(SquareCleared(after, ClockC));
            EXPECT_TRUE(after.Inked(1, 180, 312, 197));
        } else {
            // A second try on the clock as the pupil set it, with its prompt;
            // x then ends the exercise without judging, and the page waits.
            EXPECT_EQ(PagesVisited(run).back(), 8);
            EXPECT_TRUE(ClockShows(after, ClockC, set, false));
            EXPECT_TRUE(after.Inked(250, 180, 319, 187)) << "second-try prompt";
        }
    }
}

TEST(SetSevenOClockPage, TwoWrongAnswersAndTheCommaShowTheAnswerOnANewClock) {
    const std::string wrongTwice = "keys 11 <Enter>\n" + StopPrompt + "keys 1 <Enter>\n" + StopPrompt;
    const std::string comma = "keys 1 ,\n";
    const std::string then = "shot answer.bin\nkeys 1\nshot turned.bin\nkeys x\n";
    const ReplayRun wrong = RunReplay(ToPage8 + wrongTwice + then);
    const ReplayRun given = RunReplay(ToPage8 + comma + then);
    for (const ReplayRun* run : {&wrong, &given}) {
        EXPECT_EQ(run->exitCode, 100) << run->stderrText;
        EXPECT_EQ(PagesVisited(*run).back(), 9);
        const Shot s = LoadShot(*run, "answer.bin");
        EXPECT_TRUE(ClockShows(s, AnswerClock, Seven, false));
        EXPECT_TRUE(FaceDrawn(s, AnswerClock));
        EXPECT_TRUE(s.Blank(0, 95, 24, 165)) << "the old clock's place left of the new one";
        EXPECT_TRUE(s.OnlyIn(96, 130, 315, 137, 3)) << "line 107 beside the new clock";
        EXPECT_EQ(s.Count(96, 138, 319, 179), 0) << "the rest of the lower part is cleared";
        EXPECT_TRUE(s.Inked(1, 180, 312, 197)) << "footer";
        // The new clock may be turned before the page ends.
        EXPECT_TRUE(ClockShows(LoadShot(*run, "turned.bin"), AnswerClock, {8, 0, 0}, false));
    }
    // The comma gives the same screen, without the reproach and its wait.
    EXPECT_EQ(LoadShot(wrong, "answer.bin").px, LoadShot(given, "answer.bin").px);
    const std::vector<std::string> pages = TraceLines(given, "page");
    ASSERT_EQ(pages.size(), 6u);
    long long commaAt = -1;
    for (const std::string& key : TraceLines(given, "key")) {
        if (key.ends_with(" key ,")) commaAt = TraceTime(key);
    }
    EXPECT_EQ(TraceTime(pages[5]), commaAt) << "page 9 starts when the comma is read";
}

TEST(SetSevenOClockPage, LetterVExplainsAndShowsTheClockAtSeven) {
    const ReplayRun run =
        RunReplay(ToPage8 + "keys 1 1 1 v\nshot explained.bin\nkeys 1\nshot turned.bin\nkeys <Esc>\n");
    EXPECT_EQ(run.exitCode, 0) << run.stderrText;
    const Shot s = LoadShot(run, "explained.bin");
    EXPECT_TRUE(ClockShows(s, ClockC, Seven, false));
    EXPECT_TRUE(HandAbsent(s, ClockC, Hand::Hour, {3, 0, 0})) << "the pupil's setting is gone";
    EXPECT_TRUE(s.OnlyIn(76, 130, 315, 157, 3)) << "lines 102 to 104 beside the clock, the task gone";
    EXPECT_TRUE(s.Inked(1, 160, 315, 177)) << "lines 105 and 106";
    EXPECT_TRUE(s.Inked(1, 180, 312, 197)) << "footer";
    EXPECT_TRUE(ClockShows(LoadShot(run, "turned.bin"), ClockC, {8, 0, 0}, false));
}

TEST(SetSevenOClockPage, AnotherKeyHidesTheClockAndGoesToTheEnd) {
    const ReplayRun run = RunReplay(ToPage8 + "keys 1 <Space>\nshot hidden.bin\nkeys 1\nshot still.bin\nkeys x\n");
    EXPECT_EQ(run.exitCode, 100) << run.stderrText;
    EXPECT_EQ(PagesVisited(run), (std::vector<int>{0, 1, 10, 9, 8, 9}));
    const Shot s = LoadShot(run, "hidden.bin");
    EXPECT_TRUE(SquareCleared(s, ClockC));
    EXPECT_GT(s.Count(76, 130, 315, 147, 2), 0) << "the task stays";
    EXPECT_TRUE(s.Inked(1, 180, 312, 197)) << "footer";
    // The hidden clock does not turn, and 1 does not end the page.
    EXPECT_EQ(LoadShot(run, "still.bin").px, s.px);
}

TEST(SetSevenOClockPage, VisitsEndingWrongLeaveEveryClockFree) {
    // Each visit: two wrong answers, the answer clock, on to page 9 and back.
    const std::string visit =
        "keys 1 <Enter>\n" + StopPrompt + "keys 1 <Enter>\n" + StopPrompt + "keys x\nwait 1\n" + BackOnePage;
    std::string script = ToPage8;
    for (int i = 0; i < 4; ++i) script += visit;
    // The fifth visit, and then page 7 with its three clocks.
    script += "shot fifth.bin\nkeys 1 <Enter>\n" + StopPrompt + "keys 1 <Enter>\n" + StopPrompt +
              "shot answer.bin\nkeys <PgUp>\nwait 1\nshot page7.bin\nkeys <Esc>\n";
    const ReplayRun run = RunReplay(script);
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;
    std::vector<int> pages{0, 1, 10, 9};
    for (int i = 0; i < 4; ++i) pages.insert(pages.end(), {8, 9});
    pages.insert(pages.end(), {8, 7});
    EXPECT_EQ(PagesVisited(run), pages);

    const Shot fifth = LoadShot(run, "fifth.bin");
    EXPECT_TRUE(ClockShows(fifth, ClockA, {12, 0, 0}, false));
    EXPECT_TRUE(ClockShows(fifth, ClockB, {4, 0, 0}, false));
    EXPECT_TRUE(ClockShows(fifth, ClockC, {12, 0, 0}, false));
    EXPECT_TRUE(ClockShows(LoadShot(run, "answer.bin"), AnswerClock, Seven, false));
    const Shot seven = LoadShot(run, "page7.bin");
    EXPECT_TRUE(ClockShows(seven, {35, 35, R}, {7, 0, 0}, false));
    EXPECT_TRUE(ClockShows(seven, {90, 90, R}, {8, 0, 0}, false));
    EXPECT_TRUE(ClockShows(seven, {50, 150, R}, {11, 50, 0}, false));
}

}  // namespace
