// Page 13: three clocks at a quarter past, half past and a quarter to, with
// their text. Page 14: a clock at eight and a question; then a clock at six
// beside three framed pictures of the sky and a second question. The answer
// to both questions is 3.
#include <array>

#include "clock/clock.h"
#include "kit/fields.h"
#include "kit/keys.h"
#include "kit/screen.h"
#include "lessons/answer_checks.h"
#include "lessons/page_end.h"
#include "lessons/page_text.h"
#include "lessons/pages.h"
#include "lessons/pictures.h"
#include "platform/graph.h"
#include "platform/keyboard.h"
#include "store/lesson_text.h"
#include "vectext/vectext.h"

namespace {

constexpr char Answer = '3';

// Page 14's three frames, each 71 x 51 pixels, side by side.
struct Frame {
    int x1, y1, x2, y2;
};
constexpr std::array<Frame, 3> Frames{{
    {89, 100, 159, 150},
    {169, 100, 239, 150},
    {249, 100, 319, 150},
}};

// The pictures, in coordinates of their frame: a sun in the middle of the
// first, a moon in the middle of the second, and in the third a sun cut by
// the left edge and a moon at the right edge.
void DrawFramePictures() {
    SetViewPort(Frames[0].x1, Frames[0].y1, Frames[0].x2, Frames[0].y2, ClipOn);
    DrawSun(5, 10, 35, 25);
    SetViewPort(Frames[1].x1, Frames[1].y1, Frames[1].x2, Frames[1].y2, ClipOn);
    DrawMoon(5, 10, 5, 35, 25);
    SetViewPort(Frames[2].x1, Frames[2].y1, Frames[2].x2, Frames[2].y2, ClipOn);
    DrawSun(5, 10, 3, 25);
    DrawMoon(5, 10, 5, 70, 25);
    SetViewPort(0, 0, GetMaxX(), GetMaxY(), ClipOn);
}

}  // namespace

void QuarterHoursPage(PageExit& exit) {
    ClockId a = 0, b = 0, c = 0;
    ClearScreen();
    CreateClock(130, 75, 35, a);
    VecLines(1, 10, 220, 223);
    VecLines(1, 60, 224, 225);
    ShowClock(a, ClockTime{11, 15, 0});
    VecLines(1, 80, 226, 227);
    VecLine(1, 110, 228);
    CreateClock(35, 90, 35, b);
    ShowClock(b, ClockTime{11, 30, 0});
    VecLine(1, 120, 229);
    VecLine(1, 140, 230);
    CreateClock(35, 163, 35, c);
    ShowClock(c, ClockTime{11, 45, 0});
    VecLines(1, 150, 231, 233);
    FontLine(1, 180, 234);
    FontLine(1, 190, 235);
    FlushKeys();
    PageEnd(exit);
    DisposeClock(a);
    DisposeClock(b);
    DisposeClock(c);
}

void SunMoonFramesPage(PageExit& exit) {
    ClockId a = 0, b = 0;
    InputCode code = CodeRight;

    ClearScreen();
    CreateClock(85, 40, 35, a);
    FontLine(1, 1, 236);
    VecLines(1, 10, 237, 238);
    ShowClock(a, ClockTime{8, 0, 0});
    VecLines(1, 30, 239, 244);

    const keys::Asking explained(keys::WithExplanation);  // 'v' explains
    // Question 1: is eight on the clock morning or evening?
    CheckDigitAnswer(Answer, code);
    if (code == CodeLetterV) {
        ClearArea(0, 1, 319, 100);
        VecLines(1, 30, 245, 250);
        FontLine(1, 90, 251);
        Pause();
    } else if (code == CodeWrong || code == CodeComma) {
        ClearArea(0, 70, 319, 100);
        VecLines(1, 70, 252, 253);
        FontLine(1, 90, 254);
        Pause();
    }

    // The upper half goes, clock A with it (its picture, not its slot).
    ClearArea(0, 1, 319, 100);
    VecLine(1, 90, 255);
    CreateClock(35, 130, 35, b);
    ShowClock(b, ClockTime{6, 0, 0});
    for (const Frame& f : Frames) Rectangle(f.x1, f.y1, f.x2, f.y2);
    DrawFramePictures();
    VecLine(1, 150, 256);
    VecLine(1, 170, 257);

    // Question 2: which picture is the sky at six?
    CheckDigitAnswer(Answer, code);
    if (code == CodeLetterV) {
        ClearArea(0, 160, 319, 199);
        VecLines(1, 160, 258, 260);
        FontLine(1, 190, 261);
        Pause();
    } else if (code == CodeWrong || code == CodeComma) {
        ClearArea(0, 160, 319, 199);
        VecLines(1, 170, 262, 263);
        FontLine(1, 190, 264);
        Pause();
    }

    ClearArea(0, 160, 319, 199);
    FontLine(1, 180, 265);
    FontLine(1, 190, 266);
    DisposeClock(a);
    DisposeClock(b);
    FlushKeys();
    PageEnd(exit);
}
