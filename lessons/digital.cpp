// Pages 9, 10 and 11: times written as digits. Page 9 asks for 19:00 typed,
// page 10 for a clock set to the read-out 9:00, page 11 for 11:50 typed.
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

void TypeNineteenPage(PageExit& exit) {
    constexpr ClockTime target{19, 0, 0};
    ClearScreen();
    VecLines(0, 10, 110, 121);
    VecLine(1, 150, 122);
    VecLine(1, 160, 123);

    const keys::Asking explained(keys::WithExplanation);  // 'v' explains
    InputCode code = CodeOther;
    CheckTypedTime(40, 150, target, true, code, Asked::TypeAsked, Told::Evening);
    switch (code) {
        case CodeLetterV:
            ClearArea(0, 10, 319, 199);
            VecLines(1, 70, 124, 130);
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
    VecLines(1, 20, 135, 140);
    DrawDigitalTime(34, 23, ClockTime{8, 30, 0});
    VecLines(1, 80, 141, 147);
    DrawDigitalTime(110, 125, target);
    ShowClock(clock, ClockTime{12, 0, 0});
    FontLine(1, 150, 148);
    FontLine(1, 160, 149);
    VecLine(1, 170, 150);

    InputCode code = CodeOther;
    CheckClockAnswer(clock, target, code);
    if (AnswerGivenAway(code)) {
        HideClock(clock);
        ClearArea(0, 150, 319, 199);
        VecLine(1, 150, 151);
        ShowClock(clock, target);
        FontLine(1, 160, 152);
        Pause();  // the pupil reads the answer; the key only ends the wait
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

    const keys::Asking explained(keys::WithExplanation);  // 'v' explains
    InputCode code = CodeOther;
    CheckTypedTime(30, 25, target, true, code, Asked::TypeAsked, Told::TenToTwelve);
    switch (code) {
        case CodeLetterV:
            ClearArea(0, 0, 319, 60);
            VecLines(1, 10, 158, 161);
            DrawDigitalTime(30, 25, target);
            FontLine(1, 50, 162);
            Pause();  // the pupil reads the answer; the key only ends the wait
            break;
        case CodeComma:
        case CodeWrong:
            ClearArea(0, 0, 319, 60);
            VecLine(1, 20, 163);
            VecLine(1, 30, 164);
            DrawDigitalTime(30, 25, target);
            FontLine(1, 50, 165);
            Pause();  // the pupil reads the answer; the key only ends the wait
            break;
        default:
            break;
    }
    VecLines(1, 60, 166, 171);
    ShowClock(clock, ClockTime{10, 30, 0});
    FontLine(1, 180, 172);
    FontLine(1, 190, 173);
    FlushKeys();
    PageEnd(exit);
    DisposeClock(clock);
}
