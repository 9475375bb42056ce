// Pages 15 and 16: exercises on clocks at random times, repeated on 'n'.
//
// Page 15 first asks for a time told in words (6:30), then shows three clocks
// at random times and a digital read-out of one of them; the pupil types the
// number of that clock. Page 16 first asks a one-character question (the
// answer is 3), then shows one clock at a random time for the pupil to type.
#include <array>
#include <string>

#include "clock/clock.h"
#include "kit/fields.h"
#include "kit/keys.h"
#include "kit/screen.h"
#include "lessons/answer_checks.h"
#include "lessons/page_end.h"
#include "lessons/page_text.h"
#include "lessons/pages.h"
#include "platform/graph.h"
#include "platform/keyboard.h"
#include "platform/random.h"
#include "store/lesson_text.h"
#include "vectext/vectext.h"

namespace {

constexpr ClockTime HalfPastSix{6, 30, 0};

}  // namespace

void WhichClockPage(PageExit& exit) {
    ClearScreen();
    ClockId z = 0;
    CreateClock(35, 50, 35, z);  // shown only when the answer is given away

    VecLine(1, 10, 267);
    VecLine(1, 20, 268);
    VecLine(1, 40, 269);

    InputCode code = CodeRight;
    CheckTypedTime(0, 0, HalfPastSix, false, code, Asked::TypeAsked, Told::Morning);
    if (AnswerGivenAway(code)) {
        ClearArea(0, 10, 319, 60);
        VecLine(1, 30, 270);
        VecLine(1, 40, 271);
        ShowClock(z, HalfPastSix);
        FontLine(1, 60, 272);
        Pause();
    }

    // The three clocks of the exercise, numbered 1, 2, 3 from the left.
    std::array<ClockId, 3> clocks{};
    CreateClock(105, 120, 35, clocks[0]);
    CreateClock(182, 120, 35, clocks[1]);
    CreateClock(260, 120, 35, clocks[2]);

    ClearScreen();
    char key = 0;
    do {
        ClearArea(0, 85, 319, 199);
        VecLine(1, 70, 273);
        VecLine(1, 80, 274);

        const int k = Random(3) + 1;
        ClockTime t{};
        for (const ClockId id : clocks) {
            RandomTime(t);
            ShowClock(id, t);
        }
        GetClockTime(clocks[static_cast<std::size_t>(k - 1)], t);
        DrawDigitalTime(35, 120, t);

        VecLine(1, 155, 275);
        VecLine(1, 170, 276);

        const std::string number = IntToStr(k);
        CheckDigitAnswer(number[0], code);
        if (AnswerGivenAway(code)) {
            ClearArea(0, 170, 319, 199);
            VecLine(1, 170, 278);
            OutTextVec(110, 180, number + LessonText(279));
            FontLine(1, 190, 280);
            Pause();
        }

        ClearArea(0, 180, 319, 199);
        VecLine(1, 180, 281);
        VecLine(1, 190, 282);
        keys::OfferAnotherOrGoOn();
        key = ReadKey();
    } while (key == keys::Another);

    ClearArea(0, 180, 319, 199);
    FontLine(1, 180, 283);
    FontLine(1, 190, 284);

    DisposeClock(z);
    for (const ClockId id : clocks) DisposeClock(id);
    FlushKeys();
    PageEnd(exit);
}

void TypeTheTimePage(PageExit& exit) {
    ClearScreen();
    ClockId c = 0;
    CreateClock(55, 135, 35, c);  // drawn by the exercise

    VecLine(1, 1, 285);
    VecLines(1, 10, 286, 293);
    VecLine(1, 100, 294);

    InputCode code = CodeRight;
    CheckDigitAnswer('3', code);
    if (AnswerGivenAway(code)) {
        ClearArea(0, 90, 319, 120);
        VecLine(1, 90, 296);
        VecLine(1, 100, 297);
        FontLine(1, 110, 298);
        Pause();
    }

    char key = 0;
    do {
        ClearArea(0, 90, 319, 199);
        ClockTime t{};
        RandomTime(t);
        ShowClock(c, t);
        FontLine(1, 110, 299);
        VecLine(1, 120, 300);

        CheckTypedTime(0, 0, t, false, code, Asked::ReadClock);
        if (AnswerGivenAway(code)) {
            VecLine(1, 130, 301);
            OutTextXY(110, 145,
                      LessonText(302) + IntToStr(t.minute) + LessonText(303) + IntToStr(t.hour) + LessonText(304));
            FontLine(1, 160, 305);
            Pause();
        }

        VecLine(1, 170, 306);
        VecLine(1, 180, 307);
        keys::OfferAnotherOrGoOn();
        key = ReadKey();
    } while (key == keys::Another);

    ClearArea(0, 170, 319, 199);
    FontLine(1, 180, 327);
    FontLine(1, 190, 328);

    DisposeClock(c);
    FlushKeys();
    PageEnd(exit);
}
