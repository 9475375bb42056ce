// Pages 2, 3 and 4, run through the replay host: page 2's legend cycle with
// its three phases, its timing and the flash colours it leaves; the clocks of
// pages 3 and 4 turned by the keys 1, 2 and 3; the keys that end each page.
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

long long PageStart(const ReplayRun& run, int page) {
    for (const std::string& line : TraceLines(run, "page")) {
        if (line.ends_with(" page " + std::to_string(page))) return TraceTime(line);
    }
    return -1;
}

// ---- page 2 --------------------------------------------------------------------

constexpr Face HandsClock{50, 80, 40};
constexpr ClockTime HandsTime{10, 10, 30};

// Each phase flashes its hand every 250 ms, nine times without a key; a key
// ends the phase after its current flash, and each later phase of the cycle
// then flashes once. So a key pressed w ms into the page ends it at
// 250 * (j + phases left), j the flash that follows the key.
struct LegendCase {
    int waitMs;                // when the key is pressed, after the page started
    int phase;                 // the phase on the screen then (0 second, 1 minute, 2 hour hand); -1: not yet drawn
    long long endsAt;          // when page 3 starts, after page 2 started
    int second, minute, hour;  // the colours of the hands on the screen then
};

const LegendCase LegendCases[] = {
    {0, -1, 750, 0, 0, 0},     // the key waits before the cycle starts: one flash per phase
    {100, 0, 750, 3, 3, 3},    // before the first flash the hands are as ShowClock drew them
    {1000, 0, 1500, 1, 3, 3},  // in the fourth delay: three flashes 2, 3, 1 of the second hand
    {2300, 1, 2750, 1, 3, 3},  // minute phase; the second hand has had its nine flashes
    {5000, 2, 5000, 1, 2, 1},  // hour phase, at the end of a delay: that flash still counts
    {6800, 0, 7500, 1, 2, 3},  // the second cycle: every hand in its caption's colour
};

constexpr int CaptionColours[] = {1, 2, 3};

// The legend's sample line of a phase, as the hand's own line routine draws
// it in the phase's colour on an empty screen: the pixels of (139, 50)-(161, 80).
std::vector<int> SampleLine(int phase) {
    TestHost host;
    SetColor(CaptionColours[phase]);
    if (phase == 0) SecondHandLine(150, 52, 150, 68);
    if (phase == 1) MinuteHandLine(140, 65, 160, 55);
    if (phase == 2) HourHandLine(140, 55, 160, 65);
    std::vector<int> px;
    for (int y = 50; y <= 80; ++y) {
        for (int x = 139; x <= 161; ++x) px.push_back(GetPixel(x, y));
    }
    return px;
}

std::vector<int> SampleArea(const Shot& s) {
    std::vector<int> px;
    for (int y = 50; y <= 80; ++y) {
        for (int x = 139; x <= 161; ++x) px.push_back(s.At(x, y));
    }
    return px;
}

TEST(HandsPage, LegendCycleRunsItsPhasesUntilAKey) {
    for (const LegendCase& c : LegendCases) {
        SCOPED_TRACE("key after " + std::to_string(c.waitMs) + " ms");
        const ReplayRun run =
            RunReplay(ToPage2 + "wait " + std::to_string(c.waitMs) + "\nshot legend.bin\nkeys x\nwait 1\nkeys <Esc>\n");
        ASSERT_EQ(run.exitCode, 0) << run.stderrText;
        EXPECT_EQ(PagesVisited(run), (std::vector<int>{0, 1, 2, 3}));
        const long long start = PageStart(run, 2);
        EXPECT_EQ(PageStart(run, 3) - start, c.endsAt);
        // The key that ended the cycle is the page-end key, read once.
        EXPECT_EQ(TraceEvents(run, "key").at(3), "key x");
        if (c.phase < 0) continue;

        const Shot s = LoadShot(run, "legend.bin");
        const int colour = CaptionColours[c.phase];
        // The caption stands in its colour between x 90 and 138, the sample
        // line of the hand's style beside it; the other phases' ones are gone.
        EXPECT_TRUE(s.OnlyIn(90, 40, 138, 46, colour)) << "caption";
        EXPECT_TRUE(s.Blank(1, 40, 89, 46)) << "caption starts left of x 90";
        EXPECT_TRUE(s.Blank(139, 40, 200, 46));
        EXPECT_EQ(SampleArea(s), SampleLine(c.phase)) << "sample line in the hand's style";
        EXPECT_TRUE(s.Inked(162, 70, 315, 97)) << "lines 11 to 13 beside the legend";
        EXPECT_TRUE(HandShownOnlyIn(s, HandsClock, Hand::Second, HandsTime, c.second));
        EXPECT_TRUE(HandShownOnlyIn(s, HandsClock, Hand::Minute, HandsTime, c.minute));
        EXPECT_TRUE(HandShownOnlyIn(s, HandsClock, Hand::Hour, HandsTime, c.hour));
    }
}

TEST(HandsPage, PageEndKeyDecidesWhereToGo) {
    struct Case {
        std::string key;
        int exitCode;
        std::vector<int> pages;
    };
    const Case cases[] = {
        {"<PgUp>", 100, {0, 1, 2, 1}},  // back to the contents page, which waits for its digit
        {"<Esc>", 0, {0, 1, 2}},
        {"<Right>", 100, {0, 1, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const ReplayRun run = RunReplay(ToPage2 + "wait 3000\nkeys " + c.key + "\n");
        EXPECT_EQ(run.exitCode, c.exitCode) << run.stderrText;
        EXPECT_EQ(PagesVisited(run), c.pages);
    }
}

TEST(HandsPage, ComingBackFromPage3DrawsTheWholePageAgain) {
    const ReplayRun run = RunReplay(ToPage3 + "keys <PgUp>\nwait 1\nwait 600\nshot again.bin\nkeys <Esc>\n");
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;
    EXPECT_EQ(PagesVisited(run), (std::vector<int>{0, 1, 2, 3, 2}));
    const Shot s = LoadShot(run, "again.bin");
    // Page 3's clock at (90, 75) is gone where page 2 draws nothing...
    EXPECT_TRUE(s.Blank(95, 100, 130, 108));
    EXPECT_TRUE(s.Blank(131, 20, 315, 39));
    // ...and page 2 stands whole: its clock, its legend in the second phase's
    // colour, its lines below the clock and its footer.
    EXPECT_TRUE(FaceDrawn(s, HandsClock));
    EXPECT_TRUE(s.OnlyIn(90, 40, 138, 46, 1));
    EXPECT_TRUE(s.Inked(1, 130, 315, 167));
    EXPECT_TRUE(s.Inked(1, 180, 312, 197));
}

// ---- pages 3 and 4 -------------------------------------------------------------

struct TurnCase {
    int page;
    int hours, minutes, seconds;  // presses of 1, 2 and 3
    ClockTime shown;              // what the clock then shows
    ClockTime gone;               // the minute hand there must have been erased
};

constexpr Face TwelveTenClock{90, 75, 40};
constexpr Face TwelveClock{150, 92, 40};

const TurnCase TurnCases[] = {
    {3, 2, 35, 20, {2, 45, 20}, {12, 10, 0}},
    {3, 0, 0, 60, {12, 11, 0}, {12, 10, 0}},  // sixty seconds carry into the minute
    {3, 24, 0, 0, {12, 10, 0}, {12, 40, 0}},  // two full turns of the hour hand
    {4, 3, 15, 20, {3, 15, 20}, {12, 0, 0}},
    {4, 0, 125, 15, {2, 5, 15}, {12, 0, 0}},  // minutes carry into the hour
};

TEST(ClockHandPages, KeysTurnTheClockAsOftenAsPressed) {
    for (const TurnCase& c : TurnCases) {
        SCOPED_TRACE("page " + std::to_string(c.page) + ": " + std::to_string(c.hours) + " x 1, " +
                     std::to_string(c.minutes) + " x 2, " + std::to_string(c.seconds) + " x 3");
        const std::string script = (c.page == 3 ? ToPage3 : ToPage4) + Presses('1', c.hours) + Presses('2', c.minutes) +
                                   Presses('3', c.seconds) + "shot turned.bin\nkeys <Esc>\n";
        const ReplayRun run = RunReplay(script);
        ASSERT_EQ(run.exitCode, 0) << run.stderrText;
        // The turning keys do not end the page; Esc does.
        EXPECT_EQ(PagesVisited(run).back(), c.page);

        const Shot s = LoadShot(run, "turned.bin");
        const Face f = c.page == 3 ? TwelveTenClock : TwelveClock;
        EXPECT_TRUE(ClockShows(s, f, c.shown, true));
        EXPECT_TRUE(FaceDrawn(s, f));
        const Pixel oldTip = HandTip(f, Hand::Minute, c.gone);
        EXPECT_EQ(s.At(oldTip.x, oldTip.y), 0) << "minute hand still at " << int{c.gone.minute};
    }
}

TEST(ClockHandPages, FirstOtherKeyEndsThePage) {
    struct Case {
        int page;
        std::string key;
        int exitCode;
        int lastPage;
    };
    const Case cases[] = {
        {3, "<PgUp>", 100, 2}, {3, "<Esc>", 0, 3}, {3, "<Enter>", 100, 4},
        {4, "<PgUp>", 100, 3}, {4, "<Esc>", 0, 4}, {4, ",", 100, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("page " + std::to_string(c.page) + ", " + c.key);
        const ReplayRun run = RunReplay((c.page == 3 ? ToPage3 : ToPage4) + "keys 1 2 3 " + c.key + "\n");
        EXPECT_EQ(run.exitCode, c.exitCode) << run.stderrText;
        const std::vector<int> pages = PagesVisited(run);
        ASSERT_FALSE(pages.empty());
        EXPECT_EQ(pages.back(), c.lastPage);
        EXPECT_EQ(pages.size(), static_cast<std::size_t>(c.page + 1 + (c.lastPage != c.page ? 1 : 0)));
    }
}

}  // namespace
