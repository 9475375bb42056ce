// Not built yet.
#include "clock/clock.h"

std::int16_t ClockResult = ClockOk;
std::uint8_t SecondHandColor = 1;
std::uint8_t MinuteHandColor = 2;
std::uint8_t HourHandColor = 3;

void InitClockUnit() {}
void CreateClock(int, int, int, ClockId& id) { id = 1; }
void CreateClockWithSeconds(int, int, int, ClockId& id) { id = 1; }
void GetClockTime(ClockId, ClockTime& t) { t = {}; }
void DisposeClock(ClockId) {}
void ShowClock(ClockId, ClockTime) {}
void AdvanceClock(ClockId, ClockTime) {}
void HideClock(ClockId) {}
void FlashSecondHand(ClockId) {}
void FlashMinuteHand(ClockId) {}
void FlashHourHand(ClockId) {}
void SecondHandLine(int, int, int, int) {}
void MinuteHandLine(int, int, int, int) {}
void HourHandLine(int, int, int, int) {}
void DrawDigitalTime(int, int, ClockTime) {}
int ClocksInUse() { return 0; }
