// Pages 9, 10 and 11, run through the replay host: the typed time 19:00, the
// clock set to the read-out 9:00, the typed time 11:50; each with a right
// answer, wrong ones, the comma, the v key, and the waits after an answer
// given away, which do not end the page.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "clock/clock.h"
#include "platform/graph.h"
#include "support/page_checks.h"
#include "support/replay_run.h"
#include "support/test_host.h"

namespace {

using namespace pages;

// A digital read-out of t centred at (x, y) covers (x - 26, y - 16)-(x + 26, y + 16):
// the shot holds there exactly what DrawDigitalTime draws on an empty screen.
::testing::AssertionResult ReadOutIs(const Shot& s, int x, int y, ClockTime t) {
    // The expected pixels are kept row by row, 33 rows of 53 columns, 1749 in all. The comparison
    // below must walk rows and columns in the same order, because a single running index pairs the
    // two.
    std::vector<std::uint8_t> want;
    {
        // The reference is drawn inside its own block, so this host is gone before the shot is
        // compared. The shot was loaded earlier by the caller and is only read through s.At.
        TestHost host;
        SetColor(3);
        DrawDigitalTime(x, y, t);
        for (int py = y - 16; py <= y + 16; ++py) {
            for (int px = x - 26; px <= x + 26; ++px) want.push_back(static_cast<std::uint8_t>(GetPixel(px, py)));
        }
    }
    // Differences are counted rather than stopping at the first, so the failure text tells a
    // slightly wrong digit from a read-out that is missing altogether.
    std::size_t i = 0;
    int differ = 0;
    for (int py = y - 16; py <= y + 16; ++py) {
        for (int px = x - 26; px <= x + 26; ++px) differ += s.At(px, py) != want[i++] ? 1 : 0;
    }
    if (differ == 0) return ::testing::AssertionSuccess();
    // The hour and minute are widened with int{} because a std::uint8_t would go into the stream
    // as a character, not as a number.
    return ::testing::AssertionFailure() << differ << " pixels differ from the read-out " << int{t.hour} << ":"
                                         << int{t.minute} << " at (" << x << ", " << y << ")";
}

// After a prompt cut short by a key, the next key must wait for its flush.
const std::string StopPrompt = "wait 500\nkeys q\nwait 1\n";

// ---- page 9 --------------------------------------------------------------------

TEST(TypeNineteenPage, TypedTimeIsJudgedInMinutesSinceMidnight) {
    struct Case {
        std::string hour, minute;
        bool right;
    };
    // 19:00 is minute 1140. 19:01 is 1141 and 18:58 is 1138, one and two minutes off, and both
    // pass; 19:03 is three off and fails. 7:00 is minute 420, so the twelve-hour reading of the
    // same dial counts as wrong.
    const Case cases[] = {
        {"19", "1", true}, {"18", "58", true}, {"7", "0", false}, {"19", "3", false}, {"20", "0", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hour + ":" + c.minute);
        const ReplayRun run = RunReplay(ToPage9 + "keys " + c.hour + " <Enter> " + c.minute + " <Enter>\n" +
                                        StopPrompt + "shot after.bin\nkeys <Esc>\n");
        // The closing Esc ends the run with 0 only where the page has reached its end. After a
        // first wrong answer it goes to the hour field of the second try instead, and the run
        // finishes with 100.
        EXPECT_EQ(run.exitCode, c.right ? 0 : 100) << run.stderrText;
        const Shot s = LoadShot(run, "after.bin");
        if (c.right) {
            // The typed time as a read-out beside lines 122 and 123, then the footer.
            const ClockTime typed{static_cast<std::uint8_t>(std::stoi(c.hour)),
                                  static_cast<std::uint8_t>(std::stoi(c.minute)), 0};
            // The read-out has to repeat what was typed, so for 18:58 it must show 18:58 and not
            // the exact 19:00.
            EXPECT_TRUE(ReadOutIs(s, 40, 150, typed));
            EXPECT_TRUE(s.Inked(67, 150, 315, 167)) << "lines 122 and 123";
            EXPECT_TRUE(s.Inked(1, 180, 312, 197)) << "footer";
        } else {
            // The second try: its prompt, and the hour field asked again.
            EXPECT_TRUE(s.Inked(250, 180, 319, 187)) << "second-try prompt";
            // This area takes in the whole place of a right answer's read-out, which centred at
            // (40, 150) spans x 14 to 66 and y 134 to 166.
            EXPECT_TRUE(s.Blank(0, 134, 66, 166)) << "no read-out";
        }
    }
}

TEST(TypeNineteenPage, TwoWrongAnswersOrTheCommaShowNineteenHundred) {
    // Each wrong answer needs its own StopPrompt: without it the keys of the next try would arrive
    // while the reproach is still running and be lost to it.
    const std::string wrongTwice =
        "keys 7 <Enter> 0 <Enter>\n" + StopPrompt + "keys 7 <Enter> 0 <Enter>\n" + StopPrompt;
    // In the second script the comma follows a digit, so it must work in an hour field that is
    // already partly filled.
    for (const std::string& keys : {wrongTwice, std::string("keys 1 ,\n")}) {
        SCOPED_TRACE(keys);
        const ReplayRun run = RunReplay(ToPage9 + keys + "wait 1\nshot answer.bin\nkeys <Esc>\n");
        EXPECT_EQ(run.exitCode, 0) << run.stderrText;
        EXPECT_EQ(PagesVisited(run).back(), 9);
        const Shot s = LoadShot(run, "answer.bin");
        // The given answer stands 30 pixels further right than a pupil's own right answer,
        // spanning x 44 to 96. The blank checks below therefore start at 97 and stop at 43, just
        // outside it.
        EXPECT_TRUE(ReadOutIs(s, 70, 150, {19, 0, 0}));
        EXPECT_TRUE(s.Inked(97, 140, 315, 147)) << "line 131 beside the read-out";
        EXPECT_TRUE(s.Blank(97, 150, 319, 175)) << "lines 122 and 123 are cleared";
        EXPECT_TRUE(s.Blank(0, 130, 43, 175));
        EXPECT_TRUE(s.Inked(1, 10, 315, 127)) << "lines 110 to 121 stay";
        EXPECT_TRUE(s.Inked(1, 180, 312, 197)) << "footer";
    }
}

TEST(TypeNineteenPage, LetterVReplacesThePageWithTheExplanation) {
    // v in the minute field, after an hour was accepted.
    const ReplayRun run = RunReplay(ToPage9 + "keys 19 <Enter> v\nwait 1\nshot explained.bin\nkeys <Esc>\n");
    EXPECT_EQ(run.exitCode, 0) << run.stderrText;
    const Shot s = LoadShot(run, "explained.bin");
    EXPECT_TRUE(s.Blank(0, 10, 319, 69));
    // Seven lines ten pixels apart put the last one at y 130, and its eight rows end at 137. The
    // blank bands above and below show that the question went and no read-out was added.
    EXPECT_TRUE(s.Inked(1, 70, 315, 137)) << "lines 124 to 130";
    EXPECT_TRUE(s.Blank(0, 138, 319, 179));
    EXPECT_TRUE(s.Inked(1, 180, 312, 197)) << "footer";
}

// ---- page 10 -------------------------------------------------------------------

constexpr Face NineClock{35, 125, 35};

TEST(SetNineOClockPage, RightAnswerKeepsTheClockAsSet) {
    // From 12:00 nine presses of 1 bring the hour to 9, and two presses of 2 add two minutes. 9:02
    // is still accepted, and the later shot must show 9:02, not a clock corrected to 9:00.
    const ReplayRun run = RunReplay(ToPage10 + "shot start.bin\n" + Presses('1', 9) + Presses('2', 2) +
                                    "keys <Enter>\n" + StopPrompt + "shot after.bin\nkeys <Esc>\n");
    EXPECT_EQ(run.exitCode, 0) << run.stderrText;
    EXPECT_EQ(PagesVisited(run).back(), 10);
    const Shot start = LoadShot(run, "start.bin");
    EXPECT_TRUE(ReadOutIs(start, 34, 23, {8, 30, 0}));
    EXPECT_TRUE(ReadOutIs(start, 110, 125, {9, 0, 0}));
    EXPECT_TRUE(ClockShows(start, NineClock, {12, 0, 0}, false));
    // The read-out centred at x 34 reaches to x 60, so counting from 61 keeps its pixels out of
    // the result.
    EXPECT_GT(start.Count(61, 10, 312, 17, 2), 0) << "the heading in colour 2, right of the read-out";

    const Shot after = LoadShot(run, "after.bin");
    EXPECT_TRUE(ClockShows(after, NineClock, {9, 2, 0}, false));
    EXPECT_TRUE(after.Inked(1, 180, 312, 197)) << "footer";
}

TEST(SetNineOClockPage, AnswerGivenAwayWaitsForAKeyThatDoesNotEndThePage) {
    struct Case {
        const char* name;
        std::string keys;
        std::string pauseKey;
    };
    // Two presses of 1 in all take the hour hand to 2:00 here, as in the comma case below. That is
    // the setting whose hand must be absent once 9:00 is given away.
    const std::string wrongTwice = "keys 1 <Enter>\n" + StopPrompt + "keys 1 <Enter>\n" + StopPrompt;
    const Case cases[] = {
        {"wrong twice", wrongTwice, "y"},
        {"comma", "keys 1 1 ,\n", "y"},
        // The wait reads the 0 of PgUp; its second code is dropped before the page end.
        {"comma, PgUp at the wait", "keys ,\n", "<PgUp>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ReplayRun run = RunReplay(ToPage10 + c.keys + "shot waiting.bin\nkeys " + c.pauseKey +
                                        "\nwait 1\nshot end.bin\nkeys <Esc>\n");
        EXPECT_EQ(run.exitCode, 0) << run.stderrText;
        // The full list is compared, not just its last entry, so a pause key that turned a page
        // back and forth would show up. Even PgUp must only end the wait.
        EXPECT_EQ(PagesVisited(run), (std::vector<int>{0, 1, 10}));

        const Shot waiting = LoadShot(run, "waiting.bin");
        EXPECT_TRUE(ClockShows(waiting, NineClock, {9, 0, 0}, false));
        EXPECT_TRUE(HandAbsent(waiting, NineClock, Hand::Hour, {2, 0, 0})) << "the pupil's setting is gone";
        EXPECT_TRUE(waiting.Inked(71, 150, 315, 157)) << "line 151 beside the clock";
        EXPECT_TRUE(waiting.Inked(1, 160, 312, 167)) << "line 152";
        EXPECT_TRUE(waiting.Blank(0, 168, 319, 199)) << "no footer yet";
        const Shot end = LoadShot(run, "end.bin");
        EXPECT_TRUE(end.Inked(1, 180, 312, 197)) << "footer after the key";
        EXPECT_TRUE(end.Blank(71, 158, 319, 169)) << "line 152 goes with its key: the footer asks for the next";
        EXPECT_TRUE(ClockShows(end, NineClock, {9, 0, 0}, false));
    }
}

TEST(SetNineOClockPage, LetterVAndOtherKeysShowNothingMore) {
    for (const std::string& key : {std::string("v"), std::string("<Space>")}) {
        SCOPED_TRACE(key);
        const ReplayRun run = RunReplay(ToPage10 + "keys 1 1 " + key + "\nwait 1\nshot end.bin\nkeys <Esc>\n");
        EXPECT_EQ(run.exitCode, 0) << run.stderrText;
        const Shot s = LoadShot(run, "end.bin");
        // Two presses of 1 made it 2:00, and it must stay so: skipping the question neither
        // corrects the clock nor gives 9:00 away.
        EXPECT_TRUE(ClockShows(s, NineClock, {2, 0, 0}, false));
        EXPECT_TRUE(s.Inked(1, 180, 312, 197)) << "footer";
    }
}

// ---- page 11 -------------------------------------------------------------------

constexpr Face HalfPastTenClock{55, 150, 35};

TEST(TypeTenToTwelvePage, RightAnswerReplacesTheReadOut) {
    struct Case {
        std::string hour, minute;
        bool right;
    };
    // 11:50 is minute 710 and 11:52 is 712, two off and accepted. 12:00 is 720, ten off, and 23:50
    // is 1430, twelve hours off, so both are wrong.
    const Case cases[] = {{"11", "50", true}, {"11", "52", true}, {"23", "50", false}, {"12", "0", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hour + ":" + c.minute);
        const ReplayRun run = RunReplay(ToPage11 + "shot start.bin\nkeys " + c.hour + " <Enter> " + c.minute +
                                        " <Enter>\n" + StopPrompt + "shot after.bin\nkeys <Esc>\n");
        EXPECT_EQ(run.exitCode, c.right ? 0 : 100) << run.stderrText;
        const Shot start = LoadShot(run, "start.bin");
        EXPECT_TRUE(ReadOutIs(start, 30, 25, {12, 0, 0}));
        EXPECT_TRUE(start.Blank(0, 60, 319, 169)) << "the clock comes later";
        const Shot after = LoadShot(run, "after.bin");
        if (c.right) {
            const ClockTime typed{static_cast<std::uint8_t>(std::stoi(c.hour)),
                                  static_cast<std::uint8_t>(std::stoi(c.minute)), 0};
            // The typed time takes the very place where 12:00 stood. An exact match there also
            // shows that no pixels of the old digits remain underneath.
            EXPECT_TRUE(ReadOutIs(after, 30, 25, typed));
            EXPECT_TRUE(after.Inked(1, 60, 315, 117)) << "lines 166 to 171";
            EXPECT_TRUE(ClockShows(after, HalfPastTenClock, {10, 30, 0}, false));
            EXPECT_TRUE(after.Inked(1, 180, 312, 197)) << "footer";
        } else {
            // A first wrong answer leaves the top untouched: 12:00 still stands and the typed time
            // is not shown.
            EXPECT_TRUE(ReadOutIs(after, 30, 25, {12, 0, 0}));
            EXPECT_TRUE(after.Inked(250, 180, 319, 187)) << "second-try prompt";
        }
    }
}

TEST(TypeTenToTwelvePage, LetterVAndTheCommaReplaceTheTopAndWait) {
    struct Case {
        const char* name;
        std::string keys;
        bool explained;  // lines 158 to 162 from y 10; else lines 163 to 165 from y 20
    };
    // 11:00 is 50 minutes short of 11:50, so it is wrong at both tries and leads to the same
    // given-away answer as the comma.
    const std::string wrongTwice =
        "keys 11 <Enter> 0 <Enter>\n" + StopPrompt + "keys 11 <Enter> 0 <Enter>\n" + StopPrompt;
    const Case cases[] = {
        {"v", "keys v\n", true},
        {"v in the minute field", "keys 11 <Enter> v\n", true},
        {"comma", "keys ,\n", false},
        {"wrong twice", wrongTwice, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ReplayRun run =
            RunReplay(ToPage11 + c.keys + "shot waiting.bin\nkeys y\nwait 1\nshot end.bin\nkeys <Esc>\n");
        EXPECT_EQ(run.exitCode, 0) << run.stderrText;
        EXPECT_EQ(PagesVisited(run).back(), 11);

        const Shot waiting = LoadShot(run, "waiting.bin");
        EXPECT_TRUE(ReadOutIs(waiting, 30, 25, {11, 50, 0}));
        // The row at y 10 tells the two texts apart, since only the explanation starts that high.
        // Comparing with c.explained checks both directions: inked after v, empty after the comma
        // or two wrong answers. x 57 is the first column right of the read-out.
        EXPECT_EQ(waiting.Inked(57, 10, 315, 17), c.explained) << "line 158 at y 10";
        EXPECT_TRUE(waiting.Inked(57, 20, 315, 37));
        EXPECT_TRUE(waiting.Inked(1, 50, 312, 57)) << "line 162 or 165";
        // The lower text, the clock and the footer must all be held back until the pause key,
        // which proves that the page really stops here.
        EXPECT_TRUE(waiting.Blank(0, 60, 319, 199)) << "the rest waits for the key";

        const Shot end = LoadShot(run, "end.bin");
        EXPECT_TRUE(ReadOutIs(end, 30, 25, {11, 50, 0}));
        EXPECT_TRUE(end.Blank(0, 48, 319, 59)) << "line 162 or 165 goes with its key: the footer asks for the next";
        EXPECT_TRUE(end.Inked(1, 60, 315, 117)) << "lines 166 to 171";
        EXPECT_TRUE(ClockShows(end, HalfPastTenClock, {10, 30, 0}, false));
        EXPECT_TRUE(end.Inked(1, 180, 312, 197)) << "footer";
    }
}

// ---- keys typed ahead ----------------------------------------------------------

TEST(DigitalTimePages, KeysTypedAheadDoNotEndThePage) {
    // A key pressed at once after the last key of the page is dropped before
    // the page end; the page waits for a key pressed after all is shown.
    struct Case {
        const char* name;
        std::string road;
        std::string keys;
        int page;
    };
    // No script has a wait before its x, so x is already queued when the page gets to its end. On
    // pages 10 and 11 the y serves the pause first; page 9 has no pause after v.
    const Case cases[] = {
        {"page 9, v", ToPage9, "keys v x\n", 9},
        {"page 10, comma and the wait", ToPage10, "keys , y x\n", 10},
        {"page 11, v and the wait", ToPage11, "keys v y x\n", 11},
        {"page 11, comma and the wait", ToPage11, "keys , y x\n", 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ReplayRun run = RunReplay(c.road + c.keys);
        // No script sends Esc, so 100 here means the keys ran out while the page was still
        // waiting. Had x been taken as the page's last key, the next page would be the last one
        // visited.
        EXPECT_EQ(run.exitCode, 100) << run.stderrText;
        EXPECT_EQ(PagesVisited(run).back(), c.page);
        const std::vector<std::string> keys = TraceEvents(run, "key");
        // back() on an empty vector is undefined, so the test stops here if no key was traced.
        ASSERT_FALSE(keys.empty());
        // The trace must end with x: it was taken from the queue, yet the page did not change, so
        // it was discarded and not merely left unread.
        EXPECT_EQ(keys.back(), "key x") << "read, and dropped";
    }
}

}  // namespace
