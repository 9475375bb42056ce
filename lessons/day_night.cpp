// Page 5: a clock with a second hand at 3:30:05 beside its text, one line of
// it in another colour. Page 6: day and night, a sun and then a crescent moon
// crossing the sky again and again until the pupil presses a key.
#include "clock/clock.h"
#include "kit/screen.h"
#include "lessons/page_end.h"
#include "lessons/page_text.h"
#include "lessons/pages.h"
#include "lessons/pictures.h"
#include "platform/graph.h"
#include "platform/keyboard.h"
#include "store/lesson_text.h"
#include "vectext/vectext.h"

namespace {

// Milliseconds a frame of each pass: the moon goes at half the sun's speed.
constexpr unsigned SunFrameMs = 10;
constexpr unsigned MoonFrameMs = 20;

}  // namespace

void ClockAtThreeThirtyPage(PageExit& exit) {
    ClearScreen();
    ClockId clock = 0;
    CreateClockWithSeconds(150, 110, 35, clock);
    VecLine(1, 1, 50);
    ShowClock(clock, ClockTime{3, 30, 5});
    VecLines(1, 10, 51, 56);
    SetColor(2);
    VecLine(1, 70, 57);
    SetColor(GetMaxColor());
    VecLines(1, 140, 58, 61);
    FontLine(1, 180, 77);
    FontLine(1, 190, 63);
    PageEnd(exit);
    DisposeClock(clock);
}

void DayNightPage(PageExit& exit) {
    // The page owns both sprites; they go when it returns.
    Sprite moonSprite;
    Sprite sunSprite;
    // Made on whatever the previous page left: each clears its own box first.
    MakeMoonSprite(moonSprite);
    MakeSunSprite(sunSprite);
    ClearScreen();
    SetColor(2);
    FontLine(1, 10, 62);
    SetColor(GetMaxColor());
    VecLines(1, 20, 64, 76);
    FontLine(1, 180, 77);
    FontLine(1, 190, 78);
    // A key stops the pass under way after its frame; it stays for PageEnd.
    do {
        AnimateSpriteArc(sunSprite, SunFrameMs);
        AnimateSpriteArc(moonSprite, MoonFrameMs);
    } while (!KeyPressed());
    PageEnd(exit);
}
