// Pages 2, 3 and 4: the three hands of the clock. Page 2 blinks each hand in
// turn beside a caption and a sample line in that hand's style; pages 3 and 4
// show a clock with a second hand that the pupil may turn before going on.
#include <array>

#include "clock/clock.h"
#include "kit/screen.h"
#include "lessons/page_end.h"
#include "lessons/page_text.h"
#include "lessons/pages.h"
#include "platform/graph.h"
#include "platform/keyboard.h"
#include "platform/timer.h"

namespace {

// Page 2's legend: one phase per hand, in this order. Each phase flashes its
// hand until the shared step counter passes its limit, nine flashes when no
// key comes; nine is a multiple of the three flash colours, so a whole phase
// leaves the hand in the colour it had.
struct LegendPhase {
    int color;
    int caption;                         // lesson line, drawn at (1, 40)
    void (*sample)(int, int, int, int);  // a short line in the hand's style
    std::array<int, 4> samplePoints;
    void (*flash)(ClockId);
    int limit;  // the phase ends once n exceeds it
};

constexpr std::array<LegendPhase, 3> Legend{{
    {1, 20, SecondHandLine, {150, 52, 150, 68}, FlashSecondHand, 9},
    {2, 21, MinuteHandLine, {140, 65, 160, 55}, FlashMinuteHand, 18},
    {3, 22, HourHandLine, {140, 55, 160, 65}, FlashHourHand, 27},
}};

constexpr unsigned FlashPauseMs = 250;

// Runs the legend cycle until a key is waiting; the key is left for PageEnd.
void RunLegend(ClockId clock) {
    do {
        int n = 1;
        for (const LegendPhase& phase : Legend) {
            ClearArea(90, 20, 200, 65);
            ClearArea(139, 50, 161, 80);
            SetColor(phase.color);
            FontLine(1, 40, phase.caption);
            const auto& p = phase.samplePoints;
            phase.sample(p[0], p[1], p[2], p[3]);
            do {
                ++n;
                Delay(FlashPauseMs);
                phase.flash(clock);
            } while (n <= phase.limit && !KeyPressed());
        }
    } while (!KeyPressed());
}

}  // namespace

void HandsPage(PageExit& exit) {
    ClearScreen();
    ClockId clock = 1;
    CreateClockWithSeconds(50, 80, 40, clock);
    SetColor(2);
    FontLine(1, 1, 308);
    SetColor(GetMaxColor());
    VecLine(1, 10, 10);
    ShowClock(clock, ClockTime{10, 10, 30});
    VecLines(1, 70, 11, 13);
    VecLines(1, 130, 14, 17);
    FontLine(1, 180, 18);
    FontLine(1, 190, 19);
    RunLegend(clock);
    SetColor(3);
    PageEnd(exit);  // reads the key that stopped the legend
    DisposeClock(clock);
}

void ClockAtTwelveTenPage(PageExit& exit) {
    ClearScreen();
    ClockId clock = 1;
    CreateClockWithSeconds(90, 75, 40, clock);
    SetTextStyle(DefaultFont, HorizDir, 1);
    SetColor(2);
    FontLine(1, 10, 23);
    SetColor(GetMaxColor());
    VecLines(1, 20, 24, 27);
    ShowClock(clock, ClockTime{12, 10, 0});
    VecLines(1, 90, 28, 36);
    FontLine(1, 180, 37);
    FontLine(1, 190, 38);
    ClockPageEnd(clock, exit);  // disposes of the clock
}

void ClockAtTwelvePage(PageExit& exit) {
    ClearScreen();
    ClockId clock = 1;
    CreateClockWithSeconds(150, 92, 40, clock);
    ShowClock(clock, ClockTime{12, 0, 0});
    VecLines(1, 10, 39, 43);
    VecLines(1, 130, 44, 47);
    FontLine(1, 180, 48);
    FontLine(1, 190, 49);
    ClockPageEnd(clock, exit);  // disposes of the clock
}
