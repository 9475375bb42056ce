// Pages 9, 10 and 11: times written as digits. Page 9 asks for 19:00 typed,
// page 10 for a clock set to the read-out 9:00, page 11 for 11:50 typed.
#include "clock/clock.h"
#include "kit/fields.h"
#include "kit/screen.h"
#include "lessons/pages.h"
#include "lessons/time_utils.h"
#include "platform/graph.h"
#include "platform/keyboard.h"
#include "shell/lesson_text.h"
#include "vectext/vectext.h"

namespace {

void VecLine(int x, int y, int line) { OutTextVec(x, y, LessonLines[line]); }
void FontLine(int x, int y, int line) { OutTextXY(x, y, LessonLines[line]); }

constexpr int Radius = 35;

// The pupil reads the answer, then presses a key; the key only ends the wait.
void PauseForKey() { static_cast<void>(ReadKey()); }

}  // namespace

void TypeNineteenPage(PageExit& exit) {
    constexpr ClockTime target{19, 0, 0};
    ClearScreen();
    for (int i = 0; i < 12; ++i) VecLine(0, 10 + 10 * i, 110 + i);
    VecLine(1, 150, 122);
    VecLine(1, 160, 123);

    InputCode code = CodeOther;
    CheckTypedTime(40, 150, target, true, code);
    switch (code) {
        case CodeLetterV:
            ClearArea(0, 10, 319, 199);
            for (int i = 0; i < 7; ++i) VecLine(1, 70 + 10 * i, 124 + i);
            break;
        case CodeComma:
        case CodeWrong:
            ClearArea(0, 130, 319, 199);
            VecLine(1, 140, 131);
            DrawDigitalTime(70, 150, target);
            break;
        default:
            break;
    }
    FontLine(1, 180, 132);
    FontLine(1, 190, 133);
    FlushKeys();  // the page-end key is one pressed after all this is shown
    PageEnd(exit);
}

void SetNineOClockPage(PageExit& exit) {
    constexpr ClockTime target{9, 0, 0};
    ClearScreen();
    ClockId clock = 1;
    CreateClock(35, 125, Radius, clock);
    SetColor(2);
    FontLine(1, 10, 134);
    SetColor(GetMaxColor());
    for (int i = 0; i < 6; ++i) VecLine(1, 20 + 10 * i, 135 + i);
    DrawDigitalTime(34, 23, ClockTime{8, 30, 0});
    for (int i = 0; i < 7; ++i) VecLine(1, 80 + 10 * i, 141 + i);
    DrawDigitalTime(110, 125, target);
    ShowClock(clock, ClockTime{12, 0, 0});
    FontLine(1, 150, 148);
    FontLine(1, 160, 149);
    VecLine(1, 170, 150);

    InputCode code = CodeOther;
    CheckClockAnswer(clock, target, code);
    if (code == CodeComma || code == CodeWrong) {
        HideClock(clock);
        ClearArea(0, 150, 319, 199);
        VecLine(1, 150, 151);
        ShowClock(clock, target);
        FontLine(1, 160, 152);
        PauseForKey();
    }
    FontLine(1, 180, 153);
    FontLine(1, 190, 154);
    DisposeClock(clock);
    FlushKeys();
    PageEnd(exit);
}

void TypeTenToTwelvePage(PageExit& exit) {
    constexpr ClockTime target{11, 50, 0};
    ClearScreen();
    ClockId clock = 1;
    CreateClock(55, 150, Radius, clock);  // shown only at the end
    VecLine(1, 10, 155);
    VecLine(1, 20, 156);
    DrawDigitalTime(30, 25, ClockTime{12, 0, 0});
    VecLine(1, 50, 157);

    InputCode code = CodeOther;
    CheckTypedTime(30, 25, target, true, code);
    switch (code) {
        case CodeLetterV:
            ClearArea(0, 0, 319, 60);
            for (int i = 0; i < 4; ++i) VecLine(1, 10 + 10 * i, 158 + i);
            DrawDigitalTime(30, 25, target);
            FontLine(1, 50, 162);
            PauseForKey();
            break;
        case CodeComma:
        case CodeWrong:
            ClearArea(0, 0, 319, 60);
            VecLine(1, 20, 163);
            VecLine(1, 30, 164);
            DrawDigitalTime(30, 25, target);
            FontLine(1, 50, 165);
            PauseForKey();
            break;
        default:
            break;
    }
    for (int i = 0; i < 6; ++i) VecLine(1, 60 + 10 * i, 166 + i);
    ShowClock(clock, ClockTime{10, 30, 0});
    FontLine(1, 180, 172);
    FontLine(1, 190, 173);
    FlushKeys();
    PageEnd(exit);
    DisposeClock(clock);
}
