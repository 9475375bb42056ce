// Pages 7 and 8: clocks with an hour and a minute hand only. Page 7 shows
// three of them between its lines; page 8 shows two and asks the pupil to set
// a third to seven o'clock.
#include "clock/clock.h"
#include "kit/fields.h"
#include "kit/keys.h"
#include "kit/screen.h"
#include "lessons/answer_checks.h"
#include "lessons/page_end.h"
#include "lessons/page_text.h"
#include "lessons/pages.h"
#include "platform/graph.h"

namespace {

constexpr int Radius = 35;

}  // namespace

void ThreeClocksPage(PageExit& exit) {
    ClearScreen();
    ClockId a = 1;
    CreateClock(35, 35, Radius, a);
    VecLines(1, 10, 79, 82);
    ShowClock(a, ClockTime{7, 0, 0});
    VecLine(1, 50, 83);
    VecLine(1, 80, 84);
    VecLine(1, 90, 85);
    ClockId b = 1;
    CreateClock(90, 90, Radius, b);
    ShowClock(b, ClockTime{8, 0, 0});
    VecLines(1, 130, 86, 89);
    ClockId c = 1;
    CreateClock(50, 150, Radius, c);
    ShowClock(c, ClockTime{11, 50, 0});
    FontLine(1, 180, 90);
    FontLine(1, 190, 91);
    PageEnd(exit);
    DisposeClock(a);
    DisposeClock(b);
    DisposeClock(c);
}

void SetSevenOClockPage(PageExit& exit) {
    constexpr ClockTime target{7, 0, 0};
    ClearScreen();
    ClockId a = 1;
    CreateClock(35, 35, Radius, a);
    VecLine(1, 10, 92);
    ShowClock(a, ClockTime{12, 0, 0});
    VecLine(1, 40, 93);
    ClockId b = 1;
    CreateClock(125, 60, Radius, b);
    ShowClock(b, ClockTime{4, 0, 0});
    VecLines(1, 90, 94, 96);
    SetColor(2);
    VecLine(1, 130, 97);
    VecLine(1, 140, 98);
    SetColor(GetMaxColor());
    ClockId c = 1;
    CreateClock(40, 130, Radius, c);
    ShowClock(c, ClockTime{12, 0, 0});
    FontLine(1, 150, 99);
    FontLine(1, 160, 100);
    VecLine(1, 170, 101);

    const keys::Asking explained(keys::WithExplanation);  // 'v' explains
    InputCode code = CodeOther;
    CheckClockAnswer(c, target, code);
    HideClock(c);  // clears (5, 95)-(75, 165), text inside it too
    switch (code) {
        case CodeLetterV:
            ClearArea(0, 130, 319, 199);
            VecLines(1, 130, 102, 106);
            ShowClock(c, target);
            break;
        case CodeComma:
        case CodeWrong:
            // The answer on a clock of its own, a little to the right.
            ClearArea(0, 130, 319, 199);
            VecLine(1, 130, 107);
            DisposeClock(c);
            CreateClock(60, 130, Radius, c);
            ShowClock(c, target);
            break;
        default:  // right, or another key: the exercise clock stays hidden
            break;
    }
    FontLine(1, 180, 108);
    FontLine(1, 190, 109);
    ClockPageEnd(c, exit);  // disposes of C
    DisposeClock(a);
    DisposeClock(b);
}
