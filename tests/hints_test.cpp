// The hint line through the replay host: on every page with a time question,
// a first answer of each misreading that can occur there shows its line in
// the bottom row during the second try; an answer that fits none shows none;
// and from the second verdict on every screen and the trace are those of the
// same session without hints.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/page_checks.h"

namespace {

using namespace pagecheck;

// A clock turned from 12:00 by so many hours and minutes, then Enter.
std::string Turned(int hours, int minutes) {
    std::string keys = "keys";
    if (hours > 0) keys += " " + Repeat("1", hours);
    if (minutes > 0) keys += " " + Repeat("2", minutes);
    return keys + " <Enter>\n";
}

// The reproach cut short by a key it discards.
const std::string Dismiss = "wait 1\nkeys x\nwait 1\n";

// Page 16 with seed 6: its question answered, then a clock at 5:51 to read.
const std::string ToPage16Clock = ToPage16 + "keys 3\n" + Dismiss;
constexpr std::uint32_t Page16Seed = 6;
// Page 12's second task: the first one answered right (3:05).
const std::string ToPage12Task2 = pages::ToPage12 + Turned(3, 5) + Dismiss;
// Its third task, a clock with a second hand: the second one answered right (2:45).
const std::string ToPage12Task3 = ToPage12Task2 + Turned(2, 45) + Dismiss;

struct Case {
    const char* what;
    std::string way;     // from the start to the question
    std::string first;   // the wrong first answer
    int line;            // the hint it shows (0: none)
    std::string second;  // the second answer
};

const std::vector<Case>& Cases() {
    static const std::vector<Case> cases = {
        {"page 16: next hour", ToPage16Clock, TypedTime(6, 51), 391, TypedTime(5, 51)},
        {"page 16: hour before", ToPage16Clock, TypedTime(4, 51), 393, TypedTime(4, 51)},
        {"page 16: hands swapped", ToPage16Clock, TypedTime(10, 29), 394, TypedTime(5, 51)},
        {"page 16: numeral as the minutes", ToPage16Clock, TypedTime(5, 10), 396, TypedTime(1, 1)},
        {"page 16: 12 hours on", ToPage16Clock, TypedTime(17, 51), 397, TypedTime(5, 51)},
        {"page 16: five minutes off", ToPage16Clock, TypedTime(5, 46), 192, TypedTime(5, 51)},
        {"page 16: to as past", ToPage16Clock, TypedTime(6, 9), 191, TypedTime(5, 51)},
        {"page 16: fits nothing", ToPage16Clock, TypedTime(9, 20), 0, TypedTime(5, 51)},
        {"page 8: the minute key for the hours", pages::ToPage8, Turned(0, 7), 395, Turned(7, 0)},
        {"page 8: the hands swapped", pages::ToPage8, Turned(0, 35), 395, Turned(7, 0)},
        {"page 8: fits nothing", pages::ToPage8, Turned(3, 0), 0, Turned(0, 0)},
        {"page 10: the minute key for the hours", pages::ToPage10, Turned(0, 9), 395, Turned(9, 0)},
        {"page 10: the hands swapped", pages::ToPage10, Turned(0, 45), 395, Turned(8, 15)},
        {"page 12: the hands swapped", pages::ToPage12, Turned(1, 15), 394, Turned(1, 50)},
        {"page 12: the long hand on 5", pages::ToPage12, Turned(3, 25), 396, Turned(0, 40)},
        {"page 12: quarter to as quarter past", ToPage12Task2, Turned(3, 15), 190, Turned(11, 30)},
        {"page 12: a second hand's clock, the minute key for the hours", ToPage12Task3, Turned(0, 2), 395,
         Turned(2, 0)},
        {"page 9: seven in the evening as 7", pages::ToPage9, TypedTime(7, 0), 398, TypedTime(19, 0)},
        {"page 11: ten to twelve as 12:50", pages::ToPage11, TypedTime(12, 50), 392, TypedTime(11, 50)},
        {"page 15: half past six in the morning as 18:30", ToPage15, TypedTime(18, 30), 399, TypedTime(6, 30)},
    };
    return cases;
}

ReplayRun RunCase(const Case& c, bool hints) {
    ReplayOptions options;
    options.seed = Page16Seed;
    options.hints = hints;
    return RunReplay(c.way + c.first + Dismiss + "shot second.bin\n" + c.second +
                         "wait 1\nshot verdict.bin\nkeys x\nwait 1\nshot after.bin\nkeys <Esc>\n",
                     options);
}

TEST(HintLine, ShowsOnTheSecondTryAndIsGoneByTheVerdict) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.what);
        const ReplayRun with = RunCase(c, true);
        const ReplayRun without = RunCase(c, false);
        const Pixels second = Shot(with, "second.bin");
        const Pixels plain = Shot(without, "second.bin");
        ASSERT_EQ(second.size(), 64000u);
        ASSERT_EQ(plain.size(), 64000u);
        // the second try, as without hints but for the bottom row
        const bool typed = c.first.find("<Enter>") != c.first.rfind("<Enter>");  // two fields
        EXPECT_TRUE(Shows(plain, FontText(250, 180, Line(typed ? 450 : 445))));
        EXPECT_TRUE(SameIn(second, plain, 0, 0, 319, 190));
        EXPECT_TRUE(BlankIn(plain, 0, 191, 319, 199));
        if (c.line != 0) {
            ASSERT_FALSE(Line(c.line).empty());
            EXPECT_TRUE(Shows(second, VecText(1, 191, Line(c.line))));
            EXPECT_TRUE(SameIn(second, VecText(1, 191, Line(c.line)), 0, 191, 319, 199)) << "nothing else in the row";
        } else {
            EXPECT_TRUE(BlankIn(second, 0, 191, 319, 199));
        }
        // from the second verdict on, nothing differs
        EXPECT_EQ(Shot(with, "verdict.bin"), Shot(without, "verdict.bin"));
        EXPECT_EQ(Shot(with, "after.bin"), Shot(without, "after.bin"));
        EXPECT_EQ(with.trace, without.trace);
        EXPECT_EQ(with.exitCode, without.exitCode);
    }
}

// The clock page 16 reads is the one the cases above answer.
TEST(HintLine, Page16SeedShowsFiveFiftyOne) {
    ReplayOptions options;
    options.seed = Page16Seed;
    const ReplayRun run = RunReplay(ToPage16Clock, options);
    const auto draws = RandomDraws(run);
    ASSERT_EQ(draws.size(), 3u);
    const ClockTime t = DrawnTime(draws, 0);
    EXPECT_EQ(t.hour, 5);
    EXPECT_EQ(t.minute, 51);
}

// A lesson text without the hint's line shows none: an empty slot is no line.
TEST(HintLine, AnEmptySlotShowsNothing) {
    const std::filesystem::path dir = std::filesystem::path(CT_BINARY_DIR) / "hint-slot-empty";
    std::filesystem::create_directories(dir);
    {
        std::ifstream in(std::filesystem::path(CT_LESSON_DIR) / "tikoda.txt", std::ios::binary);
        std::ofstream out(dir / "tikoda.txt", std::ios::binary | std::ios::trunc);
        std::string record;
        while (std::getline(in, record)) {
            if (!record.starts_with("391 ")) out << record << '\n';
        }
    }
    const Case& nextHour = Cases().front();
    ReplayOptions options;
    options.seed = Page16Seed;
    options.hints = true;
    options.dir = dir.string();
    const ReplayRun run = RunReplay(nextHour.way + nextHour.first + Dismiss + "shot second.bin\nkeys <Esc>\n", options);
    const Pixels second = Shot(run, "second.bin");
    ASSERT_EQ(second.size(), 64000u);
    EXPECT_TRUE(Shows(second, FontText(250, 180, Line(450))));
    EXPECT_TRUE(BlankIn(second, 0, 191, 319, 199));
}

}  // namespace
