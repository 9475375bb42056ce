// Pages 2-4 and 7-12 called directly, on every branch of their exercises:
// each gives back every clock it created before it returns, leaves colour 3
// current, reads exactly the keys it was given and ends as its last key says.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "clock/clock.h"
#include "lessons/pages.h"
#include "platform/graph.h"
#include "support/test_host.h"

namespace {

// Keys as TestHost::Queue takes them, with '|' 1 ms after the key before was
// read (so that a flush does not take it); "\x1b" is Esc.
const std::string PgUp = "\x01\x49";
const std::string Esc = "\x1b";
const std::string Minutes45(45, '2');

struct Case {
    const char* name;
    void (*page)(PageExit&);
    std::string keys;
    PageExit exit;
};

const Case Cases[] = {
    {"2: a key", HandsPage, "x", NextPage},
    {"2: PgUp", HandsPage, PgUp, PreviousPage},
    {"2: Esc", HandsPage, Esc, LeaveTutorial},
    {"3: turned, then a key", ClockAtTwelveTenPage, "112233x", NextPage},
    {"3: PgUp", ClockAtTwelveTenPage, PgUp, PreviousPage},
    {"4: Esc", ClockAtTwelvePage, "3" + Esc, LeaveTutorial},
    {"4: PgUp", ClockAtTwelvePage, "1" + PgUp, PreviousPage},
    {"7: a key", ThreeClocksPage, "x", NextPage},
    {"7: PgUp", ThreeClocksPage, PgUp, PreviousPage},
    {"8: right", SetSevenOClockPage, "1111111\rq|x", NextPage},
    {"8: wrong twice", SetSevenOClockPage, "1\rq|1\rq|1x", NextPage},
    {"8: comma", SetSevenOClockPage, ",1" + PgUp, PreviousPage},
    {"8: v", SetSevenOClockPage, "v" + Esc, LeaveTutorial},
    {"8: another key", SetSevenOClockPage, " 1x", NextPage},
    {"8: Esc while turning only ends the exercise", SetSevenOClockPage, Esc + Esc, LeaveTutorial},
    {"9: right", TypeNineteenPage, "19\r0\rq|x", NextPage},
    {"9: wrong twice", TypeNineteenPage, "7\r0\rq|7\r0\rq|x", NextPage},
    {"9: comma", TypeNineteenPage, ",|x", NextPage},
    {"9: v", TypeNineteenPage, "v|" + PgUp, PreviousPage},
    {"9: blank", TypeNineteenPage, " |" + Esc, LeaveTutorial},
    {"10: right", SetNineOClockPage, "111111111\rq|x", NextPage},
    {"10: wrong twice, a key to go on", SetNineOClockPage, "\rq|\rq|y|x", NextPage},
    {"10: comma, then PgUp at the wait", SetNineOClockPage, "," + PgUp + "|" + PgUp, PreviousPage},
    {"10: v", SetNineOClockPage, "v|x", NextPage},
    {"11: right", TypeTenToTwelvePage, "11\r50\rq|x", NextPage},
    {"11: wrong twice", TypeTenToTwelvePage, "1\r1\rq|1\r1\rq|y|x", NextPage},
    {"11: comma", TypeTenToTwelvePage, ",y|" + Esc, LeaveTutorial},
    {"11: v", TypeTenToTwelvePage, "vy|x", NextPage},
    {"11: blank", TypeTenToTwelvePage, " |" + PgUp, PreviousPage},
    {"12: all right", ClockSettingPage, "11122222\rq|11" + Minutes45 + "\rq|1133\rq|x", NextPage},
    {"12: all wrong twice", ClockSettingPage, "\rq|\rq|y\rq|\rq|y\rq|\rq|yx", NextPage},
    {"12: all comma", ClockSettingPage, ",y,y,y" + PgUp, PreviousPage},
    {"12: all v", ClockSettingPage, "vvyvyx", NextPage},
    {"12: all other keys", ClockSettingPage, "   " + Esc, LeaveTutorial},
    {"12: Esc does not leave during the tasks", ClockSettingPage, Esc + Esc + Esc + Esc, LeaveTutorial},
    // A key without a character at a pause: its second code is the next
    // task's first key; after the last pause PageEnd reads it as any key.
    {"12: arrows at the pauses", ClockSettingPage, ",\x01\x4D,\x01\x49", NextPage},
};

TEST(LessonPagesLifecycle, EveryBranchGivesBackItsClocks) {
    for (const Case& c : Cases) {
        SCOPED_TRACE(c.name);
        TestHost host;
        host.Queue(c.keys, 1);
        PageExit exit = NextPage;
        if (c.exit == NextPage) exit = LeaveTutorial;  // the page must set it
        c.page(exit);
        EXPECT_EQ(exit, c.exit);
        EXPECT_EQ(ClocksInUse(), 0);
        EXPECT_EQ(GetColor(), 3);
        EXPECT_EQ(host.KeysLeft(), 0u);
        EXPECT_EQ(host.outOfKeys, 0);
    }
}

TEST(LessonPagesLifecycle, RepeatedVisitsEndingWrongFindFreeSlots) {
    TestHost host;
    for (int visit = 1; visit <= 6; ++visit) {
        SCOPED_TRACE("visit " + std::to_string(visit));
        host.Queue("1\rq|1\rq|x", 1);
        PageExit exit = LeaveTutorial;
        SetSevenOClockPage(exit);
        EXPECT_EQ(exit, NextPage);
        EXPECT_EQ(ClocksInUse(), 0);
        // Five slots are free: five clocks can be made, a sixth cannot.
        ClockId id = 0;
        for (int i = 1; i <= 5; ++i) {
            CreateClock(35, 35, 35, id);
            EXPECT_EQ(ClockResult, ClockOk);
            EXPECT_EQ(id, i);
        }
        for (ClockId i = 1; i <= 5; ++i) DisposeClock(i);
    }
    EXPECT_EQ(host.outOfKeys, 0);
}

}  // namespace
