// Random times, time comparison, turning a clock by keys, typed times and the
// three answer checks with their two tries.
#pragma once

#include <cstdint>
#include <string_view>

#include "clock/clock.h"
#include "kit/fields.h"
#include "lessons/misreading.h"

// Every time check counts an answer this many minutes off the target right.
inline constexpr int TimeTolerance = 2;

void RandomTime(ClockTime& t);
bool TimesClose(ClockTime a, ClockTime b, int tolerance);
// The turn keys that act on the clock: "123", "12" without a second hand,
// none when it is not on the screen.
std::string_view TurnKeys(ClockId id);
void TurnClockByKeys(ClockId id, InputCode& code, char& key);
void ReadTime(ClockTime& t, InputCode& code);
// told: what the page's text says of the target, for the hint of a second try.
void CheckClockAnswer(ClockId id, ClockTime target, InputCode& code, Told told = Told::Nothing);
void CheckDigitAnswer(char expected, InputCode& code);
// asked: whether the pupil reads the time off a clock or types what the text asks.
void CheckTypedTime(int x, int y, ClockTime target, bool showDigital, InputCode& code, Asked asked = Asked::TypeAsked,
                    Told told = Told::Nothing);

// The hint line on a second try, on unless a teacher turned it off: after a
// wrong first answer that shows one misreading, the row y 191..199 of the
// bottom strip names the rule missed, until the second answer is judged.
void SetHintsShown(bool shown);
bool HintsShown();
