// Page 17 through the replay host: the home clock and the clock of a chosen
// city, the home clock turned with 9, and the page's own exits; pages 18
// and 19, which read a key after discarding the keys typed ahead.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/page_checks.h"

namespace {

using namespace pagecheck;

// The left side, x 0..99 and y 60..140: the home clock at (40, 95) and its
// label 310 centred at (40, 135).
Pixels HomePicture(ClockTime home) {
    return Picture([&] {
        ClockId id = 0;
        CreateClock(40, 95, 35, id);
        ShowClock(id, home);
        DisposeClock(id);
        SetTextJustify(CenterText, CenterText);
        OutTextXY(40, 135, Line(310));
    });
}

// The right clock's square (100, 60)-(180, 140): the clock at (140, 95) and
// the city's label centred at (140, 135).
Pixels CityPicture(ClockTime t, int label) {
    return Picture([&] {
        ClockId id = 0;
        CreateClock(140, 95, 35, id);
        ShowClock(id, t);
        DisposeClock(id);
        SetTextJustify(CenterText, CenterText);
        OutTextXY(140, 135, Line(label));
    });
}

// A script line pressing one key so many times.
std::string KeysLine(const std::string& key, int times) { return "keys " + Repeat(key, times) + "\n"; }

TEST(HourOffsetPage, StartsWithTheHomeClockAtTwelveAndTheRightSideBlank) {
    const ReplayRun run = RunReplay(ToPage17 + "shot start.bin\nkeys <Esc>\n");
    EXPECT_EQ(run.exitCode, 0);
    const Pixels shot = Shot(run, "start.bin");
    EXPECT_TRUE(Shows(shot, FontText(1, 10, Line(309), 2)));
    EXPECT_TRUE(SameIn(shot, HomePicture({12, 0, 0}), 0, 60, 99, 140));
    EXPECT_TRUE(BlankIn(shot, 100, 58, 180, 140));
    for (int line = 311; line <= 326; ++line) {
        SCOPED_TRACE(line);
        EXPECT_TRUE(Shows(shot, VecText(1, 20 + 10 * (line - 311), Line(line))));
    }
    EXPECT_TRUE(Shows(shot, FontText(1, 180, Line(327))));
    EXPECT_TRUE(Shows(shot, FontText(1, 190, Line(328))));
}

struct OffsetCase {
    const char* what;
    std::string keys;  // script lines after reaching the page
    ClockTime home;    // the home clock afterwards
    ClockTime city;    // the right clock
    int label;
};

TEST(HourOffsetPage, DigitKeysShowTheHomeTimeMovedOnByTheirHours) {
    const std::vector<OffsetCase> cases = {
        {"1: six hours on", "keys 1\n", {12, 0, 0}, {6, 0, 0}, 329},
        {"2 after 1: eleven hours on", "keys 1 2\n", {12, 0, 0}, {11, 0, 0}, 330},
        {"3: ten hours on", "keys 3\n", {12, 0, 0}, {10, 0, 0}, 331},
        {"4: nine hours on", "keys 4\n", {12, 0, 0}, {9, 0, 0}, 332},
        {"5: the home time", "keys 5\n", {12, 0, 0}, {12, 0, 0}, 333},
        {"8: seven hours on", "keys 8\n", {12, 0, 0}, {7, 0, 0}, 336},
        {"7 shares six hours with 1", "keys 7\n", {12, 0, 0}, {6, 0, 0}, 335},
        {"9, thirty minutes on, then 6", "keys 9\n" + KeysLine("2", 30) + "keys x 6\n", {12, 30, 0}, {1, 30, 0}, 334},
        {"home at 3:00, then 2", "keys 9\n" + KeysLine("1", 3) + "keys <Enter> 2\n", {3, 0, 0}, {2, 0, 0}, 330},
        {"turned past 12 wraps to 1", "keys 9\n" + KeysLine("1", 13) + "keys a 5\n", {1, 0, 0}, {1, 0, 0}, 333},
        {"seconds on the home clock show nothing",
         "keys 9\n" + KeysLine("3", 60) + "keys x 6\n",
         {12, 0, 0},
         {1, 0, 0},
         334},
    };
    for (const OffsetCase& c : cases) {
        SCOPED_TRACE(c.what);
        const ReplayRun run = RunReplay(ToPage17 + c.keys + "shot after.bin\nkeys <Esc>\n");
        EXPECT_EQ(run.exitCode, 0);
        const Pixels shot = Shot(run, "after.bin");
        EXPECT_TRUE(SameIn(shot, HomePicture(c.home), 0, 60, 99, 140));
        EXPECT_TRUE(SameIn(shot, CityPicture(c.city, c.label), 100, 58, 180, 140));
    }
}

TEST(HourOffsetPage, OtherKeysBlankTheRightSideAndLeaveTheHomeClock) {
    for (const std::string key : {"a", "<PgDn>", "<Left>", "<F1>", "0"}) {
        SCOPED_TRACE(key);
        const ReplayRun run = RunReplay(ToPage17 + "keys 1 " + key + "\nshot after.bin\nkeys <Esc>\n");
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(PagesVisited(run).back(), 17);
        const Pixels shot = Shot(run, "after.bin");
        EXPECT_TRUE(SameIn(shot, HomePicture({12, 0, 0}), 0, 60, 99, 140));
        EXPECT_TRUE(BlankIn(shot, 100, 58, 180, 140));
    }
}

TEST(HourOffsetPage, TurningShowsItsLabelAndTheKeyThatEndsItIsUsedUp) {
    const ReplayRun turning = RunReplay(ToPage17 + "keys 1 9\nshot turning.bin\nkeys <Esc> <Esc>\n");
    EXPECT_EQ(turning.exitCode, 0);
    const Pixels shot = Shot(turning, "turning.bin");
    EXPECT_TRUE(SameIn(shot, CentredText(140, 135, Line(337)), 100, 58, 180, 140)) << "the city's clock gone";

    // Enter, Esc and PgUp end the turning and do not leave the page.
    for (const std::string key : {"<Enter>", "<Esc>", "<PgUp>", "<Space>"}) {
        SCOPED_TRACE(key);
        const ReplayRun run = RunReplay(ToPage17 + "keys 9 2 " + key + " 5\nshot after.bin\nkeys <Esc>\n");
        EXPECT_EQ(run.exitCode, 0);
        const auto pages = PagesVisited(run);
        EXPECT_EQ(pages.back(), 17);
        EXPECT_TRUE(SameIn(Shot(run, "after.bin"), CityPicture({12, 1, 0}, 333), 100, 58, 180, 140));
    }
}

TEST(HourOffsetPage, LeavesOnSpaceEnterPgUpAndEsc) {
    struct Exit {
        const char* key;
        int next;  // the page shown next, or -1 for the end of the tutorial
    };
    const Exit exits[] = {{"<Space>", 18}, {"<Enter>", 18}, {"<PgUp>", 16}, {"<Esc>", -1}};
    for (const Exit& e : exits) {
        SCOPED_TRACE(e.key);
        const ReplayRun run =
            RunReplay(ToPage17 + "keys 4 " + std::string(e.key) + "\nwait 1\nshot next.bin\nkeys x\n");
        const auto pages = PagesVisited(run);
        const auto at17 = std::find(pages.begin(), pages.end(), 17);
        ASSERT_NE(at17, pages.end());
        if (e.next < 0) {
            EXPECT_EQ(run.exitCode, 0);
            EXPECT_EQ(at17 + 1, pages.end());
        } else {
            ASSERT_NE(at17 + 1, pages.end());
            EXPECT_EQ(*(at17 + 1), e.next);
        }
    }
    // Page 17 leaves left/top justification and colour 3: page 18's lines
    // stand where it draws them.
    const ReplayRun run = RunReplay(ToPage17 + "keys 9 x 1 <Space>\nwait 1\nshot p18.bin\nkeys x\n");
    const Pixels p18 = Shot(run, "p18.bin");
    EXPECT_TRUE(Shows(p18, FontText(1, 10, Line(338), 2)));
    EXPECT_TRUE(Shows(p18, VecText(1, 20, Line(339))));
    EXPECT_TRUE(Shows(p18, FontText(1, 180, Line(350))));
}

TEST(ReadingPages, EighteenAndNineteenShowTheirLinesAndDiscardKeysTypedAhead) {
    // 'a' and 'b' come while page 18 is drawn and are discarded; 'c' ends it.
    const ReplayRun run = RunReplay(ToContents +
                                    "keys 7 a b\nwait 1\nshot p18.bin\nkeys c\nwait 1\nshot p19.bin\n"
                                    "keys <PgUp>\nwait 1\nkeys <Esc>\n");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(PagesVisited(run), (std::vector<int>{0, 1, 18, 19, 18}));
    const Pixels p18 = Shot(run, "p18.bin");
    for (int line = 339; line <= 345; ++line)
        EXPECT_TRUE(Shows(p18, VecText(1, 20 + 10 * (line - 339), Line(line)))) << line;
    for (int line = 346; line <= 349; ++line)
        EXPECT_TRUE(Shows(p18, VecText(1, 100 + 10 * (line - 346), Line(line)))) << line;
    EXPECT_TRUE(Shows(p18, FontText(1, 190, Line(351))));
    const Pixels p19 = Shot(run, "p19.bin");
    EXPECT_TRUE(Shows(p19, VecText(1, 1, Line(352))));
    for (int line = 353; line <= 359; ++line)
        EXPECT_TRUE(Shows(p19, VecText(1, 10 + 10 * (line - 353), Line(line)))) << line;
    for (int line = 360; line <= 366; ++line)
        EXPECT_TRUE(Shows(p19, VecText(1, 90 + 10 * (line - 360), Line(line)))) << line;
    EXPECT_TRUE(Shows(p19, FontText(1, 180, Line(367))));
    EXPECT_TRUE(Shows(p19, FontText(1, 190, Line(368))));
}

}  // namespace
