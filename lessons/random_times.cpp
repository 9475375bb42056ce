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
#include "kit/screen.h"
#include "lessons/page_end.h"
#include "lessons/pages.h"
#include "lessons/time_utils.h"
#include "platform/graph.h"
#include "platform/keyboard.h"
#include "platform/random.h"
#include "shell/lesson_text.h"
#include "vectext/vectext.h"

namespace {

const std::string& Text(int line) { return LessonLines[static_cast<std::size_t>(line)]; }

// A pause: one key, whatever it is.
void Pause() { static_cast<void>(ReadKey()); }

bool GivenAway(InputCode code) { return code == CodeWrong || code == CodeComma; }

constexpr char AnotherExercise = 'n';
constexpr ClockTime HalfPastSix{6, 30, 0};

}  // namespace

void WhichClockPage(PageExit& exit) {
    ClearScreen();
    ClockId z = 0;
    CreateClock(35, 50, 35, z);  // shown only when the answer is given away

    OutTextVec(1, 10, Text(267));
    OutTextVec(1, 20, Text(268));
    OutTextVec(1, 40, Text(269));

    InputCode code = CodeRight;
    CheckTypedTime(0, 0, HalfPastSix, false, code);
    if (GivenAway(code)) {
        ClearArea(0, 10, 319, 60);
        OutTextVec(1, 30, Text(270));
        OutTextVec(1, 40, Text(271));
        ShowClock(z, HalfPastSix);
        OutTextXY(1, 60, Text(272));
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
        OutTextVec(1, 70, Text(273));
        OutTextVec(1, 80, Text(274));

        const int k = Random(3) + 1;
        ClockTime t{};
        for (const ClockId id : clocks) {
            RandomTime(t);
            ShowClock(id, t);
        }
        GetClockTime(clocks[static_cast<std::size_t>(k - 1)], t);
        DrawDigitalTime(35, 120, t);

        OutTextVec(1, 155, Text(275));
        OutTextVec(1, 170, Text(276));

        const std::string number = IntToStr(k);
        CheckDigitAnswer(number[0], code);
        if (GivenAway(code)) {
            ClearArea(0, 170, 319, 199);
            OutTextVec(1, 170, Text(278));
            OutTextVec(110, 180, number + Text(279));
            OutTextXY(1, 190, Text(280));
            Pause();
        }

        ClearArea(0, 180, 319, 199);
        OutTextVec(1, 180, Text(281));
        OutTextVec(1, 190, Text(282));
        key = ReadKey();
    } while (key == AnotherExercise);

    ClearArea(0, 180, 319, 199);
    OutTextXY(1, 180, Text(283));
    OutTextXY(1, 190, Text(284));

    DisposeClock(z);
    for (const ClockId id : clocks) DisposeClock(id);
    FlushKeys();
    PageEnd(exit);
}

void TypeTheTimePage(PageExit& exit) {
    ClearScreen();
    ClockId c = 0;
    CreateClock(55, 135, 35, c);  // drawn by the exercise

    OutTextVec(1, 1, Text(285));
    for (int line = 286; line <= 293; ++line) OutTextVec(1, 10 * (line - 285), Text(line));
    OutTextVec(1, 100, Text(294));

    InputCode code = CodeRight;
    CheckDigitAnswer('3', code);
    if (GivenAway(code)) {
        ClearArea(0, 90, 319, 120);
        OutTextVec(1, 90, Text(296));
        OutTextVec(1, 100, Text(297));
        OutTextXY(1, 110, Text(298));
        Pause();
    }

    char key = 0;
    do {
        ClearArea(0, 90, 319, 199);
        ClockTime t{};
        RandomTime(t);
        ShowClock(c, t);
        OutTextXY(1, 110, Text(299));
        OutTextVec(1, 120, Text(300));

        CheckTypedTime(0, 0, t, false, code);
        if (GivenAway(code)) {
            OutTextVec(1, 130, Text(301));
            OutTextXY(110, 145,
                      Text(302) + IntToStr(t.minute) + Text(303) + IntToStr(t.hour) + Text(304));
            OutTextXY(1, 160, Text(305));
            Pause();
        }

        OutTextVec(1, 170, Text(306));
        OutTextVec(1, 180, Text(307));
        key = ReadKey();
    } while (key == AnotherExercise);

    ClearArea(0, 170, 319, 199);
    OutTextXY(1, 180, Text(327));
    OutTextXY(1, 190, Text(328));

    DisposeClock(c);
    FlushKeys();
    PageEnd(exit);
}
