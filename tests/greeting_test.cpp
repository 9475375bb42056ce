// The greeting page: the name as stored and as shown in the greeting line,
// the name field ending by itself, keys typed ahead being discarded, and the
// clock turned at the page end.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "clock/clock.h"
#include "lessons/pages.h"
#include "platform/graph.h"
#include "store/lesson_text.h"
#include "store/pupil.h"
#include "support/test_host.h"

namespace {

// Lines 3 and 4 as markers: eight blanks and '[' before the name, ']' after
// it, so that each cell of the greeting line at (20, 120) is known:
// '[' in cell 8 (x 84), the name in cells 9..18 (x 92..171), ']' in cell 19.
void UseMarkerLines() {
    for (auto& line : LessonLines) line.clear();
    LessonLines[3] = std::string(8, ' ') + "[";
    LessonLines[4] = "]";
}

constexpr int GreetingX = 20;
constexpr int GreetingY = 120;

bool Ink(int x1, int y1, int x2, int y2) {
    for (int y = y1; y <= y2; ++y) {
        for (int x = x1; x <= x2; ++x) {
            if (GetPixel(x, y) != 0) return true;
        }
    }
    return false;
}

bool CellHasInk(int cell) {
    const int x = GreetingX + 8 * cell;
    return Ink(x, GreetingY, x + 7, GreetingY + 7);
}

void QueueKeys(TestHost& host, std::string_view keys, unsigned firstAfter = 0) {
    bool first = true;
    for (char c : keys) {
        host.Press(c, first ? firstAfter : 0);
        first = false;
    }
}

struct NameCase {
    const char* what;
    std::string nameKeys;  // typed into the name field
    std::string name;      // PupilName afterwards (display order, blanks in front)
};

const NameCase NameCases[] = {
    {"Enter at once", "\r", std::string(10, ' ')},
    // e r t y: qof, resh, alef, tet; the first typed stands rightmost
    {"a four-letter name", "erty\r", std::string(6, ' ') + "\x88\x80\x98\x97"},
    // ten letters end the entry without Enter
    {"a ten-letter name", "ertyuiopas", "\x83\x99\x94\x8D\x8F\x85\x88\x80\x98\x97"},
};

TEST(GreetingPage, StoresTheNameAndGreetsWithIt) {
    for (const NameCase& c : NameCases) {
        SCOPED_TRACE(c.what);
        TestHost host;
        UseMarkerLines();
        QueueKeys(host, c.nameKeys);
        host.Press('4', 500);  // at the page end: not a clock key, so it goes on
        PageExit exit = LeaveTutorial;
        GreetingPage(exit);

        EXPECT_EQ(exit, NextPage);
        EXPECT_EQ(host.KeysLeft(), 0u);
        EXPECT_EQ(host.outOfKeys, 0);
        EXPECT_TRUE(host.Events("sound").empty()) << "a key was refused";
        EXPECT_EQ(ClocksInUse(), 0);
        ASSERT_EQ(PupilName.size(), 10u);
        EXPECT_EQ(PupilName, c.name);

        // Line 3, the name with its blanks, line 4: ink exactly where a
        // character stands. (Cells 0..7 are blanks over the clock.)
        const std::string shown = LessonLines[3] + PupilName + LessonLines[4];
        for (int cell = 8; cell < static_cast<int>(shown.size()); ++cell) {
            EXPECT_EQ(CellHasInk(cell), shown[static_cast<std::size_t>(cell)] != ' ') << "cell " << cell;
        }
        EXPECT_FALSE(CellHasInk(static_cast<int>(shown.size()))) << "nothing after line 4";
    }
}

// The region right of the centre (40, 90) where the hour hand lies at 3:00.
bool HourHandAtThree() { return Ink(45, 87, 58, 93); }

TEST(GreetingPage, KeysTypedWhileThePageIsDrawnAreDiscarded) {
    struct Case {
        const char* what;
        unsigned wait;  // before the three 1s, after the name's Enter was read
        bool turned;
    };
    const Case cases[] = {
        {"typed at once: flushed", 0, false},
        {"typed later: the clock turns to 3:00", 500, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestHost host;
        UseMarkerLines();
        host.Press('\r');
        QueueKeys(host, "111", c.wait);
        host.Press('\r', 500);
        PageExit exit = LeaveTutorial;
        GreetingPage(exit);
        EXPECT_EQ(exit, NextPage);
        EXPECT_EQ(host.KeysLeft(), 0u);
        EXPECT_EQ(host.outOfKeys, 0);
        EXPECT_EQ(HourHandAtThree(), c.turned);
    }
}

TEST(GreetingPage, SixtySecondsMoveTheMinuteHandOneMinute) {
    // At 12:01 the tip of the minute hand (0.65 R = 26 at 6 degrees) is at
    // (40 + Round(26 sin 6), 90 - Round(26 cos 6 * 5/6)) = (43, 68); at 12:00
    // it points straight up and that pixel is dark.
    struct Case {
        int presses;
        int tipColour;
    };
    for (const Case c : {Case{59, 0}, Case{60, 3}}) {
        SCOPED_TRACE(std::to_string(c.presses) + " presses of 3");
        TestHost host;
        UseMarkerLines();
        host.Press('\r');
        QueueKeys(host, std::string(static_cast<std::size_t>(c.presses), '3'), 500);
        host.Press('\r', 500);
        PageExit exit = LeaveTutorial;
        GreetingPage(exit);
        EXPECT_EQ(exit, NextPage);
        EXPECT_EQ(host.KeysLeft(), 0u);
        EXPECT_EQ(GetPixel(43, 68), c.tipColour);
    }
}

TEST(GreetingPage, PageEndKeysGoBackOrLeave) {
    struct Case {
        bool pgUp;
        char key;
        PageExit exit;
    };
    for (const Case c : {Case{true, 0, PreviousPage}, Case{false, '\x1b', LeaveTutorial}}) {
        TestHost host;
        UseMarkerLines();
        host.Press('\r');
        if (c.pgUp) {
            host.PressScan(0x49, 500);
        } else {
            host.Press(c.key, 500);
        }
        PageExit exit = NextPage;
        GreetingPage(exit);
        EXPECT_EQ(exit, c.exit);
        EXPECT_EQ(ClocksInUse(), 0);
        // The drawing state left behind: colour 3, the default font at size 1.
        EXPECT_EQ(GetColor(), 3);
        EXPECT_EQ(GetTextSettings().size, 1);
    }
}

}  // namespace
