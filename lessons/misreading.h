// What a wrong first answer to a time question shows: the misreading it fits,
// if exactly one, and the lesson line (a hint for the second try) that names
// the rule the pupil missed. Pure: no drawing, no state.
#pragma once

#include <cstdint>
#include <string_view>

#include "clock/clock.h"

// What the question asks of the pupil.
enum class Asked : std::uint8_t {
    SetClock,   // turn a clock with 1, 2, 3 to the target (a 12-hour dial)
    ReadClock,  // type the time a clock shows (the target is the clock's, 1..12)
    TypeAsked,  // type a time the text asks for (the target may be 13..24)
};

// What the page's own text says of the time, where it matters.
enum class Told : std::uint8_t {
    Nothing,
    Evening,      // an evening hour, typed as a digital clock has it (19:00)
    Morning,      // a morning hour (half past six in the morning)
    TenToTwelve,  // ten minutes before a digital 12:00
    QuarterTo,    // "quarter to" in words
};

struct Question {
    Asked asked = Asked::TypeAsked;
    ClockTime target{};
    bool secondHand = false;  // the clock has a second hand
    Told told = Told::Nothing;
};

enum class Misreading : std::uint8_t {
    None,
    NextHour,          // the hour read as the next one
    HourBefore,        // the hour before
    HandsSwapped,      // the short hand read (or set) as the minutes, the long as the hour
    NumeralAsMinutes,  // the numeral under the long hand taken as the minutes
    HalfDay,           // 12 hours off: the other half of the day
    FiveMinutesOff,    // one numeral's five minutes miscounted
    ToAsPast,          // "to" read as "past"
    KeysConfused,      // the minute key turned for the hours
};

// The one misreading that the answer fits (each pattern within a minute);
// None when it fits none, more than one, or is right (within the checks'
// tolerance of 2 minutes).
Misreading ClassifyMisreading(const Question& question, ClockTime answer);

// A misreading's name for the session's summary ("next-hour"; "" for None).
std::string_view MisreadingName(Misreading misreading);

// The lesson line of the hint for a misreading of this question; 0 for none.
int HintLine(Misreading misreading, const Question& question);
