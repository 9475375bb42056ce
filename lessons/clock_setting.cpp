// Page 12: the pupil sets three clocks by turning their hands, to 3:05, 2:45
// and 2:00:02. After each task the clock is wiped; the answer, an
// explanation or nothing follows, by how the task ended. A pause reads one
// key: of a key without a character it takes the 0 and leaves the scan code,
// which the next task or the page end then reads as its first key.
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

void ClockSettingPage(PageExit& exit) {
    constexpr ClockTime targetA{3, 5, 0};
    constexpr ClockTime targetB{2, 45, 0};
    constexpr ClockTime targetC{2, 0, 2};
    constexpr ClockTime start{12, 0, 0};

    ClearScreen();
    ClockId a = 1;
    CreateClock(40, 35, Radius, a);
    SetColor(2);
    FontLine(1, 10, 174);
    SetColor(GetMaxColor());
    VecLine(1, 20, 175);
    VecLine(1, 30, 176);
    // Line 460 holds some characters of line 177 at their places: drawn over
    // it, they stand out in colour 3 while the rest stays in colour 2.
    SetColor(2);
    VecLine(1, 40, 177);
    SetColor(3);
    VecLine(1, 40, 460);
    VecLine(1, 50, 178);
    ShowClock(a, start);
    VecLine(1, 60, 179);

    // Task 1: clock A to 3:05.
    InputCode code = CodeOther;
    CheckClockAnswer(a, targetA, code);
    HideClock(a);  // clears (5, 0)-(75, 70)
    if (AnswerGivenAway(code)) {
        // Clock A and these lines stay until the page ends.
        ClearArea(0, 10, 319, 90);
        VecLine(1, 30, 180);
        VecLine(1, 40, 181);
        ShowClock(a, targetA);
        FontLine(1, 50, 182);
        Pause();
        ClearArea(76, 50, 319, 57);  // the prompt goes with its key, or it would stand over the next task
    }

    // Task 2: clock B to 2:45.
    const keys::Asking explained(keys::WithExplanation);  // 'v' explains
    VecLine(1, 80, 183);
    ClockId b = 1;
    CreateClock(83, 100, Radius, b);
    ShowClock(b, start);
    VecLines(1, 90, 184, 186);
    CheckClockAnswer(b, targetB, code, Told::QuarterTo);
    HideClock(b);  // clears (48, 65)-(118, 135)
    if (code == CodeLetterV) {
        ClearArea(0, 70, 319, 199);
        VecLines(1, 90, 187, 189);
        VecLines(1, 120, 200, 202);
        FontLine(1, 150, 203);
        Pause();
    } else if (AnswerGivenAway(code)) {
        ClearArea(0, 70, 319, 130);
        VecLine(1, 100, 204);
        VecLine(1, 110, 205);
        ShowClock(b, targetB);
        FontLine(1, 120, 215);
        Pause();
    }

    // Task 3: clock C, with a second hand, to 2:00:02; seconds do not count.
    HideClock(b);  // clock B again if it showed the answer; nothing otherwise
    ClearArea(0, 70, 319, 199);
    VecLine(1, 90, 206);
    VecLine(1, 100, 207);
    ClockId c = 1;
    CreateClockWithSeconds(40, 140, Radius, c);
    ShowClock(c, start);
    VecLine(1, 120, 208);
    VecLine(1, 130, 209);
    CheckClockAnswer(c, targetC, code);
    HideClock(c);  // clears (5, 105)-(75, 175)
    if (code == CodeLetterV) {
        ClearArea(0, 110, 319, 199);
        VecLines(1, 120, 210, 214);
        ShowClock(c, targetC);
        FontLine(1, 180, 215);
        Pause();
    } else if (AnswerGivenAway(code)) {
        ClearArea(0, 130, 319, 199);
        VecLine(1, 160, 216);
        VecLine(1, 170, 217);
        ShowClock(c, targetC);
        FontLine(1, 190, 215);
        Pause();
    }

    ClearArea(0, 170, 319, 199);
    FontLine(1, 180, 218);
    FontLine(1, 190, 219);
    DisposeClock(a);
    DisposeClock(b);
    DisposeClock(c);
    PageEnd(exit);  // no flush first: a key still waiting is the one it reads
}
