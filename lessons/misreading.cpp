// What a wrong first answer to a time question shows.
#include "lessons/misreading.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdlib>

#include "lessons/answer_checks.h"

namespace {

// Every pattern is matched within a minute.
constexpr int Near = 1;
constexpr int DialMinutes = 12 * 60;

// The hour as the dial shows it, 1..12.
int DialHour(int hour) { return hour % 12 == 0 ? 12 : hour % 12; }
int NextDialHour(int h) { return h % 12 + 1; }
int DialHourBefore(int h) { return h == 1 ? 12 : h - 1; }
// The numeral the long hand points at or has just passed, 1..12.
int NumeralUnder(int minute) { return minute / 5 == 0 ? 12 : minute / 5; }

// How an answer is held against a pattern: on the dial (a 12-hour turn, an
// hour of 1..12 only), or as a digital clock's time of day.
enum class Scale : std::uint8_t { Dial, Day };

struct Pattern {
    Misreading misreading = Misreading::None;
    Scale scale = Scale::Dial;
    int hour = 0;
    int minute = 0;  // may lie outside 0..59: it carries into the hour
};

bool Fits(const Pattern& p, ClockTime answer) {
    if (p.scale == Scale::Day) return std::abs(answer.hour * 60 + answer.minute - (p.hour * 60 + p.minute)) <= Near;
    if (answer.hour < 1 || answer.hour > 12) return false;  // 13..24 is no reading of a dial
    const int a = (answer.hour % 12) * 60 + answer.minute;
    const int b = (((p.hour % 12) * 60 + p.minute) % DialMinutes + DialMinutes) % DialMinutes;
    const int d = std::abs(a - b);
    return std::min(d, DialMinutes - d) <= Near;
}

// The patterns that can be told for a question; unused places stay None.
std::array<Pattern, 8> Patterns(const Question& q) {
    std::array<Pattern, 8> out{};
    std::size_t n = 0;
    auto add = [&](Misreading m, Scale s, int hour, int minute) { out.at(n++) = Pattern{m, s, hour, minute}; };
    const int m = q.target.minute;
    const int h = DialHour(q.target.hour);
    switch (q.asked) {
        case Asked::ReadClock:
            if (m >= 30) add(Misreading::NextHour, Scale::Dial, NextDialHour(h), m);
            add(Misreading::HourBefore, Scale::Dial, DialHourBefore(h), m);
            add(Misreading::HandsSwapped, Scale::Dial, NumeralUnder(m), 5 * (h % 12) + m / 12);
            add(Misreading::NumeralAsMinutes, Scale::Dial, h, m / 5);
            add(Misreading::HalfDay, Scale::Day, h + 12, m);
            add(Misreading::FiveMinutesOff, Scale::Dial, h, m - 5);
            add(Misreading::FiveMinutesOff, Scale::Dial, h, m + 5);
            if (m > 30) add(Misreading::ToAsPast, Scale::Dial, NextDialHour(h), 60 - m);
            break;
        case Asked::SetClock:
            add(Misreading::HandsSwapped, Scale::Dial, NumeralUnder(m), 5 * (h % 12) + m / 12);
            if (m >= 1 && m <= 11) add(Misreading::NumeralAsMinutes, Scale::Dial, h, 5 * m);
            if (m == 0) add(Misreading::KeysConfused, Scale::Dial, 12, h);
            if (q.told == Told::QuarterTo) add(Misreading::ToAsPast, Scale::Dial, NextDialHour(h), 60 - m);
            break;
        case Asked::TypeAsked:
            if (q.told == Told::Evening && q.target.hour > 12)
                add(Misreading::HalfDay, Scale::Day, q.target.hour - 12, m);
            if (q.told == Told::Morning && q.target.hour <= 12)
                add(Misreading::HalfDay, Scale::Day, q.target.hour + 12, m);
            if (q.told == Told::TenToTwelve) add(Misreading::NextHour, Scale::Day, q.target.hour + 1, m);
            break;
    }
    return out;
}

}  // namespace

Misreading ClassifyMisreading(const Question& question, ClockTime answer) {
    // A right answer (as the checks count it) shows no misreading.
    if (TimesClose(answer, question.target, TimeTolerance)) return Misreading::None;
    Misreading found = Misreading::None;
    for (const Pattern& p : Patterns(question)) {
        if (p.misreading == Misreading::None || !Fits(p, answer)) continue;
        if (found != Misreading::None && found != p.misreading) return Misreading::None;  // two readings
        found = p.misreading;
    }
    return found;
}

int HintLine(Misreading misreading, const Question& question) {
    const bool wholeHourSet = question.asked == Asked::SetClock && question.target.minute == 0;
    switch (misreading) {
        case Misreading::None:
            return 0;
        case Misreading::NextHour:
            return question.told == Told::TenToTwelve ? 392 : 391;
        case Misreading::HourBefore:
            return 393;
        case Misreading::HandsSwapped:
            return wholeHourSet ? 395 : 394;
        case Misreading::KeysConfused:
            return 395;
        case Misreading::NumeralAsMinutes:
            return 396;
        case Misreading::HalfDay:
            if (question.told == Told::Evening) return 398;
            if (question.told == Told::Morning) return 399;
            return 397;
        case Misreading::ToAsPast:
            return question.told == Told::QuarterTo ? 190 : 191;
        case Misreading::FiveMinutesOff:
            return 192;
    }
    return 0;
}

std::string_view MisreadingName(Misreading misreading) {
    // In the order of the enumeration.
    constexpr std::array<std::string_view, 9> Names{
        "",
        "next-hour",
        "hour-before",
        "hands-swapped",
        "numeral-as-minutes",
        "twelve-hours-off",
        "five-minutes-off",
        "to-as-past",
        "hour-and-minute-keys",
    };
    return Names.at(static_cast<std::size_t>(misreading));
}
