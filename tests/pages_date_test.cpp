// Pages 20 and 21 through the replay host: the pupil's name joined into the
// address lines as the greeting page stored it, and the date asked again
// until each number is in range and then written back.
#include <gtest/gtest.h>

#include <string>

#include "support/page_checks.h"

namespace {

using namespace pagecheck;

// Each name is typed in its own run, and the page is compared with a sentence built here, so the
// runs differ only in the name.
TEST(NamedReadingPage, AddressesThePupilByNameWithTheNamesBlanks) {
    struct Case {
        const char* what;
        const char* nameKeys;
        std::string name;
    };
    // An empty name is expected as ten blanks, so the blanks belong to the sentence and push the
    // rest along. The ten-letter case types no <Enter> yet shares the rest of the script: the
    // tenth letter has to end the field, or the keys after it would go astray.
    const Case cases[] = {
        {"a two-letter name", "s i <Enter>", PupilDan},
        {"no letters", "<Enter>", std::string(10, ' ')},
        {"ten letters", "e r t y u i o p a s", "\x83\x99\x94\x8D\x8F\x85\x88\x80\x98\x97"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ReplayRun run = RunReplay(std::string("keys ") + c.nameKeys +
                                        "\nwait 1\nkeys x\nwait 1\nkeys 8\nwait 1\nshot p20.bin\nkeys x\n");
        const Pixels shot = Shot(run, "p20.bin");
        const std::string address = Line(371) + " ," + c.name + Line(370);
        // The strip spans the full screen width, so stray ink beside the sentence fails as well as
        // a wrong letter.
        EXPECT_TRUE(SameIn(shot, VecText(1, 20, address), 0, 18, 319, 28));
        EXPECT_TRUE(SameIn(shot, VecText(1, 80, address), 0, 78, 319, 88));
    }
    const ReplayRun run = RunReplay(ToPage20 + "shot p20.bin\nkeys x\n");
    const Pixels shot = Shot(run, "p20.bin");
    EXPECT_TRUE(Shows(shot, FontText(1, 10, Line(369), 2)));
    EXPECT_TRUE(Shows(shot, VecText(1, 30, Line(376))));
    // Ten pixels a line: 372 lands at y 40 and 375 at y 70. The address comes again at y 80, which
    // is why 377 follows at y 90.
    for (int line = 372; line <= 375; ++line)
        EXPECT_TRUE(Shows(shot, VecText(1, 40 + 10 * (line - 372), Line(line)))) << line;
    EXPECT_TRUE(Shows(shot, VecText(1, 90, Line(377))));
    EXPECT_TRUE(Shows(shot, VecText(1, 100, Line(378))));
    for (int line = 379; line <= 384; ++line)
        EXPECT_TRUE(Shows(shot, VecText(1, 120 + 10 * (line - 379), Line(line)))) << line;
    EXPECT_TRUE(Shows(shot, FontText(1, 180, Line(385))));
    EXPECT_TRUE(Shows(shot, FontText(1, 190, Line(386))));
}

// The line that writes the date back, at (1, 110).
Pixels DateLine(const std::string& day, const std::string& month, const std::string& year) {
    return FontText(1, 110, Line(404) + day + Line(405) + month + Line(405) + year);
}

TEST(DateEntryPage, WritesTheTypedDateBack) {
    // Two-digit fields end by themselves when full; so does the year's four.
    const ReplayRun run =
        RunReplay(ToPage21 + "shot ask.bin\nkeys 5 <Enter> 1 1 1 9 9 3\nwait 1\nshot done.bin\nkeys x\n");
    const Pixels ask = Shot(run, "ask.bin");
    EXPECT_TRUE(Shows(ask, VecText(1, 10, Line(387))));
    EXPECT_TRUE(Shows(ask, VecText(1, 20, Line(388))));
    EXPECT_TRUE(Shows(ask, VecText(1, 30, Line(389))));
    // This shot is taken before the day is typed, so the month question and the footer must still
    // be missing.
    EXPECT_TRUE(BlankIn(ask, 0, 40, 319, 199)) << "one question at a time";

    const Pixels done = Shot(run, "done.bin");
    EXPECT_TRUE(Shows(done, VecText(1, 40, Line(390))));
    EXPECT_TRUE(Shows(done, VecText(1, 50, Line(400))));
    EXPECT_TRUE(Shows(done, VecText(1, 60, Line(401))));
    EXPECT_TRUE(Shows(done, VecText(1, 70, Line(402))));
    EXPECT_TRUE(Shows(done, VecText(1, 90, Line(403))));
    EXPECT_TRUE(SameIn(done, DateLine("5", "11", "1993"), 0, 108, 319, 119));
    EXPECT_TRUE(Shows(done, FontText(1, 180, Line(406))));
    EXPECT_TRUE(Shows(done, FontText(1, 190, Line(407))));
    EXPECT_EQ(PagesVisited(run).back(), 22);
}

TEST(DateEntryPage, AsksEachNumberAgainUntilItIsInRange) {
    struct Case {
        const char* what;
        const char* keys;  // the day, the month and the year as typed
        const char* day;
        const char* month;
        const char* year;
    };
    // In the first case 0 is refused after <Enter>, 32 as soon as its second digit fills the
    // field, then 31 and 12 end by themselves and 93 needs <Enter>, being short of four digits.
    // The years test two ranges at their edges: 0 and 100 pass while -5 and 101 do not, 1900 and
    // 2000 pass while 1899 and 2001 do not.
    const Case cases[] = {
        {"day 0 and 32 again, 31 taken", "0 <Enter> 3 2 3 1  1 2  9 3 <Enter>", "31", "12", "93"},
        {"a negative day again", "- 3 <Enter> 7 <Enter>  2 <Enter>  5 <Enter>", "7", "2", "5"},
        {"month 0 and 13 again, 1 taken", "1 <Enter>  0 <Enter> 1 3 1 <Enter>  2 0 0 0", "1", "1", "2000"},
        {"years 1899, 2001 and 101 again, 1900 taken", "1 <Enter> 1 <Enter>  1 8 9 9 2 0 0 1 1 0 1 <Enter> 1 9 0 0",
         "1", "1", "1900"},
        {"year -5 again, 0 taken", "1 <Enter> 1 <Enter>  - 5 <Enter> 0 <Enter>", "1", "1", "0"},
        {"year 100 taken", "2 8 0 2  1 0 0 <Enter>", "28", "2", "100"},
        {"the space bar in the month or year field asks again", "4 <Enter>  <Space> 6 <Enter>  , v <Space> 9 9 <Enter>",
         "4", "6", "99"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ReplayRun run = RunReplay(ToPage21 + "keys " + c.keys + "\nwait 1\nshot done.bin\nkeys x\n");
        EXPECT_TRUE(SameIn(Shot(run, "done.bin"), DateLine(c.day, c.month, c.year), 0, 108, 319, 119));
        EXPECT_EQ(PagesVisited(run).back(), 22);
    }
}

// At the day each of these keys drops the whole date, while in the year field the same three only
// ask again.
TEST(DateEntryPage, SpecialKeyAtTheDaySkipsTheDate) {
    for (const char* key : {"<Space>", ",", "v"}) {
        SCOPED_TRACE(key);
        const ReplayRun run = RunReplay(ToPage21 + "keys " + key + "\nwait 1\nshot done.bin\nkeys x\n");
        const Pixels shot = Shot(run, "done.bin");
        // The area stops at y 170 because the footer, drawn even when the date is skipped, begins
        // at 180.
        EXPECT_TRUE(BlankIn(shot, 0, 40, 319, 170)) << "no month, year or date";
        EXPECT_TRUE(Shows(shot, FontText(1, 180, Line(406))));
        EXPECT_TRUE(Shows(shot, FontText(1, 190, Line(407))));
        EXPECT_EQ(PagesVisited(run).back(), 22);
    }
}

}  // namespace
