// Random times, time comparison, turning a clock by keys, typed times and the
// three answer checks with their two tries.
#pragma once

#include <cstdint>
#include <string_view>

#include "clock/clock.h"
#include "kit/fields.h"

void RandomTime(ClockTime& t);
bool TimesClose(ClockTime a, ClockTime b, int tolerance);
// The turn keys that act on the clock: "123", "12" without a second hand,
// none when it is not on the screen.
std::string_view TurnKeys(ClockId id);
void TurnClockByKeys(ClockId id, InputCode& code, char& key);
void ReadTime(ClockTime& t, InputCode& code);
void CheckClockAnswer(ClockId id, ClockTime target, InputCode& code);
void CheckDigitAnswer(char expected, InputCode& code);
void CheckTypedTime(int x, int y, ClockTime target, bool showDigital, InputCode& code);
