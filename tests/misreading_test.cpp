// The misreading a wrong first answer shows: a table of questions of the
// pages and answers, and every target page 16's clock can show, held against
// what each misreading would answer.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>

#include "lessons/misreading.h"

namespace {

using M = Misreading;

// Narrows each part to a byte without a range check, so a row can hold an hour past 23, as in
// T(24, 40) for 12:40 taken 12 hours on. A negative argument would wrap to a large value, so
// callers keep theirs at 0 or above.
ClockTime T(int hour, int minute, int second = 0) {
    return {static_cast<std::uint8_t>(hour), static_cast<std::uint8_t>(minute), static_cast<std::uint8_t>(second)};
}

// The line is kept apart from the misreading because one misreading leads to different hints:
// HalfDay gives 397 for the clock read at 5:51, 398 for Type19 and 399 for Type6_30.
struct Row {
    const char* what;
    Question question;
    ClockTime answer;
    Misreading expected;
    int line;  // the hint's lesson line (0: none)
};

// Members left out of these initialisers take the defaults of Question.
const Question Reading5_51{Asked::ReadClock, T(5, 51)};
const Question Reading3_15{Asked::ReadClock, T(3, 15)};
const Question Reading12_40{Asked::ReadClock, T(12, 40)};
const Question Set7{Asked::SetClock, T(7, 0)};                                    // page 8
const Question Set9{Asked::SetClock, T(9, 0)};                                    // page 10
const Question Set3_05{Asked::SetClock, T(3, 5)};                                 // page 12, task 1
const Question Set2_45{Asked::SetClock, T(2, 45), false, Told::QuarterTo};        // page 12, task 2
const Question Set2_00_02{Asked::SetClock, T(2, 0, 2), true};                     // page 12, task 3
const Question Type19{Asked::TypeAsked, T(19, 0), false, Told::Evening};          // page 9
const Question Type11_50{Asked::TypeAsked, T(11, 50), false, Told::TenToTwelve};  // page 11
const Question Type6_30{Asked::TypeAsked, T(6, 30), false, Told::Morning};        // page 15

// Near misses stand beside the hits to pin the tolerance: for 5:51 the next hour is 6:51, so 6:50
// still counts as NextHour, while 6:53, two minutes off, gives None.
const Row Rows[] = {
    // reading a clock at 5:51 (page 16)
    {"next hour", Reading5_51, T(6, 51), M::NextHour, 391},
    {"next hour, a minute off", Reading5_51, T(6, 50), M::NextHour, 391},
    {"hour before", Reading5_51, T(4, 51), M::HourBefore, 393},
    {"hands swapped: long hand past 10, short hand near 6 (29 minutes)", Reading5_51, T(10, 29), M::HandsSwapped, 394},
    {"numeral under the long hand as the minutes", Reading5_51, T(5, 10), M::NumeralAsMinutes, 396},
    {"12 hours on", Reading5_51, T(17, 51), M::HalfDay, 397},
    {"five minutes short", Reading5_51, T(5, 46), M::FiveMinutesOff, 192},
    {"five minutes over", Reading5_51, T(5, 56), M::FiveMinutesOff, 192},
    {"to read as past", Reading5_51, T(6, 9), M::ToAsPast, 191},
    {"right within 2 minutes", Reading5_51, T(5, 53), M::None, 0},
    {"two minutes from a pattern is not it", Reading5_51, T(6, 53), M::None, 0},
    {"nothing it fits", Reading5_51, T(9, 20), M::None, 0},
    // 3:15 typed as 3:03, the classic
    {"3:15 typed as 3:03", Reading3_15, T(3, 3), M::NumeralAsMinutes, 396},
    {"3:15, the next hour is not told before the half", Reading3_15, T(4, 15), M::None, 0},
    {"3:15, no 'to' before the half", Reading3_15, T(4, 45), M::None, 0},
    // 12:40: the dial's 12 and 1
    {"12:40 read as 1:40", Reading12_40, T(1, 40), M::NextHour, 391},
    {"12:40 read as 11:40", Reading12_40, T(11, 40), M::HourBefore, 393},
    {"12:40 as 24:40", Reading12_40, T(24, 40), M::HalfDay, 397},
    {"12:40 swapped: 8 and the short hand near 12 (3 minutes)", Reading12_40, T(8, 3), M::HandsSwapped, 394},
    // setting whole hours (pages 8, 10): the clock starts at 12:00
    {"7:00 set with the minute key", Set7, T(12, 7), M::KeysConfused, 395},
    {"7:00 set with the hands swapped", Set7, T(12, 35), M::HandsSwapped, 395},
    {"7:00 set an hour off", Set7, T(8, 0), M::None, 0},
    {"9:00 set with the minute key", Set9, T(12, 9), M::KeysConfused, 395},
    {"9:00 set with the minute key, a minute over", Set9, T(12, 10), M::KeysConfused, 395},
    // page 12
    {"3:05: the long hand on 5", Set3_05, T(3, 25), M::NumeralAsMinutes, 396},
    {"3:05 swapped", Set3_05, T(1, 15), M::HandsSwapped, 394},
    {"quarter to three set as quarter past", Set2_45, T(3, 15), M::ToAsPast, 190},
    {"quarter to three swapped: the short hand near 3 (13 minutes)", Set2_45, T(9, 13), M::HandsSwapped, 394},
    {"2:45 has no numeral-as-minutes (45 is past 11)", Set2_45, T(2, 0), M::None, 0},
    {"2:00:02 with the minute key for the seconds is right", Set2_00_02, T(2, 2), M::None, 0},
    {"2:00:02 with the minute key for the hours", Set2_00_02, T(12, 2), M::KeysConfused, 395},
    // typed times the text asks for
    {"seven in the evening as 7:00", Type19, T(7, 0), M::HalfDay, 398},
    {"seven in the evening as 20:00", Type19, T(20, 0), M::None, 0},
    {"ten to twelve as 12:50", Type11_50, T(12, 50), M::NextHour, 392},
    {"ten to twelve as 12:10", Type11_50, T(12, 10), M::None, 0},
    {"half past six in the morning as 18:30", Type6_30, T(18, 30), M::HalfDay, 399},
    {"half past six as 6:00", Type6_30, T(6, 0), M::None, 0},
};

// The enums are compared as ints so that a failure prints their numbers. HintLine gets the result
// of the classification, not the expected value, so a wrong class can show up as a wrong line too.
TEST(Misreading, TableOfQuestionsAndAnswers) {
    for (const Row& r : Rows) {
        SCOPED_TRACE(r.what);
        const Misreading m = ClassifyMisreading(r.question, r.answer);
        EXPECT_EQ(static_cast<int>(m), static_cast<int>(r.expected));
        EXPECT_EQ(HintLine(m, r.question), r.line);
    }
}

// What each misreading answers for a clock at h:m (page 16), as a child types it.
struct Modelled {
    Misreading misreading;
    ClockTime answer;
    bool told;  // the pattern is one a clock at this time lets us tell
};

// Expects h in 1..12 and m in 0..59. For 5:51 the swapped hands give 10:29, since 51 / 5 is 10 and
// the short hand stands at 5 * 5 + 51 / 12 = 29. FiveMinutesOff has two entries, short and over,
// and both change the hour when they cross it: 5:02 becomes 4:57 and 5:57 becomes 6:02.
std::array<Modelled, 8> Model(int h, int m) {
    // Wraps on the dial: 11 gives 12 and 12 gives 1.
    const int next = h % 12 + 1;
    const int before = h == 1 ? 12 : h - 1;
    // The dial has no 0, so minutes 0..4 count as the numeral 12.
    const int numeral = m / 5 == 0 ? 12 : m / 5;
    // The short hand moves five minute marks an hour and one more every 12 minutes. Taking 12 as 0
    // keeps the result within 0..59: 12:40 gives 0 + 3 = 3.
    const int shortAsMinutes = (5 * (h % 12) + m / 12) % 60;
    return {{
        {M::NextHour, T(next, m), m >= 30},
        {M::HourBefore, T(before, m), true},
        {M::HandsSwapped, T(numeral, shortAsMinutes), true},
        {M::NumeralAsMinutes, T(h, m / 5), true},
        {M::HalfDay, T(h + 12, m), true},
        {M::FiveMinutesOff, T(m >= 5 ? h : before, (m + 55) % 60), true},
        {M::FiveMinutesOff, T(m < 55 ? h : next, (m + 5) % 60), true},
        {M::ToAsPast, T(next, 60 - m), m > 30},
    }};
}

// Over all 720 times a clock can show: a modelled misreading is named as
// itself or not at all (never as another), answers within the checks'
// tolerance name none, and most modelled readings are told.
TEST(Misreading, EveryClockTimeOfPage16) {
    // Both arrays are indexed by the value of the misreading; at() throws if a value is past 8.
    std::array<int, 9> told{};
    std::array<int, 9> modelled{};
    for (int h = 1; h <= 12; ++h) {
        for (int m = 0; m < 60; ++m) {
            const Question q{Asked::ReadClock, T(h, m)};
            for (int d = -2; d <= 2; ++d) {
                // Answers that would leave the hour are skipped, such as 5:59 with d = 2, because
                // T does not carry minutes into the hour.
                if (m + d < 0 || m + d > 59) continue;
                EXPECT_EQ(ClassifyMisreading(q, T(h, m + d)), M::None) << h << ":" << m << " answered " << d;
            }
            for (const Modelled& x : Model(h, m)) {
                const Misreading got = ClassifyMisreading(q, x.answer);
                // An untold pattern must not get its own name, but None or another misreading
                // passes. It stays out of the counts.
                if (!x.told) {
                    EXPECT_NE(got, x.misreading) << "not told at " << h << ":" << m;
                    continue;
                }
                // None is allowed because a modelled answer can fall within the tolerance of the
                // right one: 12:01 with the hands swapped gives 12:00.
                EXPECT_TRUE(got == M::None || got == x.misreading)
                    << h << ":" << m << " answered " << int{x.answer.hour} << ":" << int{x.answer.minute} << " gave "
                    << static_cast<int>(got) << ", modelled " << static_cast<int>(x.misreading);
                ++modelled.at(static_cast<std::size_t>(x.misreading));
                if (got == x.misreading) ++told.at(static_cast<std::size_t>(x.misreading));
                // Whatever is named must also have a hint line to show.
                if (got != M::None) {
                    EXPECT_NE(HintLine(got, q), 0);
                }
            }
        }
    }
    // Index 0 is passed over, as Model has no entry for None.
    for (std::size_t i = 1; i < told.size(); ++i) {
        // Misreadings that Model never produces, such as KeysConfused, have a count of 0 and would
        // divide by zero.
        if (modelled.at(i) == 0) continue;
        const double share = static_cast<double>(told.at(i)) / modelled.at(i);
        std::printf("misreading %zu: told in %d of %d modelled answers (%.0f %%)\n", i, told.at(i), modelled.at(i),
                    share * 100);
        // The bound is strict: of the 720 HourBefore answers, 576 would be exactly 0.8 and fail,
        // so at least 577 must be told.
        EXPECT_GT(share, 0.8) << "misreading " << i;
    }
}

}  // namespace
