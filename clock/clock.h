// The clock unit: a registry of up to five analog clocks, their time
// arithmetic, and the drawing of faces, hands, flashing hands and the
// digital read-out.
#pragma once

#include <cstdint>

struct ClockTime {
    std::uint8_t hour = 12;   // 1..24 when typed; a clock keeps 1..12
    std::uint8_t minute = 0;  // 0..59
    std::uint8_t second = 0;  // 0..59
};

using ClockId = std::uint8_t;  // 1..5

// The unit's status word, set by the operations below.
extern std::int16_t ClockResult;
inline constexpr std::int16_t ClockOk = 0;
inline constexpr std::int16_t ClockNoFreeSlot = -1;
inline constexpr std::int16_t ClockOffScreen = -3;
inline constexpr std::int16_t ClockNotShown = -5;
inline constexpr std::int16_t ClockNotCreated = -6;

// Flash colours, shared by all clocks (start-up values 1, 2, 3).
extern std::uint8_t SecondHandColor;
extern std::uint8_t MinuteHandColor;
extern std::uint8_t HourHandColor;

// Start-up: empties the five slots, forgets the aspect ratio, sets the flash colours.
void InitClockUnit();

void CreateClock(int x, int y, int radius, ClockId& id);
void CreateClockWithSeconds(int x, int y, int radius, ClockId& id);
void GetClockTime(ClockId id, ClockTime& t);
void DisposeClock(ClockId id);

void ShowClock(ClockId id, ClockTime t);
void AdvanceClock(ClockId id, ClockTime delta);
void HideClock(ClockId id);
void FlashSecondHand(ClockId id);
void FlashMinuteHand(ClockId id);
void FlashHourHand(ClockId id);
void SecondHandLine(int x1, int y1, int x2, int y2);
void MinuteHandLine(int x1, int y1, int x2, int y2);
void HourHandLine(int x1, int y1, int x2, int y2);
void DrawDigitalTime(int x, int y, ClockTime t);

// Whether the clock in slot id is on the screen, and whether it has a second
// hand (false for an empty slot): what turning its hands would show.
bool IsClockShown(ClockId id);
bool ClockHasSecondHand(ClockId id);
// How many slots own a clock (the sequencer checks it is 0 between pages in test builds).
int ClocksInUse();
