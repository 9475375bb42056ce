// Page 0, the greeting: the title on a band, the first clock at twelve
// o'clock, the pupil's name, a greeting by name, a few lines of introduction,
// and the clock to turn with 1, 2 and 3 before going on.
#include "clock/clock.h"
#include "kit/fields.h"
#include "kit/screen.h"
#include "lessons/pages.h"
#include "platform/graph.h"
#include "store/lesson_text.h"
#include "store/pupil.h"
#include "vectext/vectext.h"

namespace {

constexpr int ClockX = 40;
constexpr int ClockY = 90;
constexpr int ClockRadius = 40;
constexpr int NameX = 170;  // the first letter; the name grows leftwards
constexpr int NameY = 80;
constexpr int NameLength = 10;

}  // namespace

void GreetingPage(PageExit& exit) {
    ClearScreen();
    ClockId clock = 0;
    CreateClockWithSeconds(ClockX, ClockY, ClockRadius, clock);

    // The title band.
    SetFillStyle(SolidFill, 1);
    Bar(1, 1, 319, 50);
    SetColor(GetMaxColor());
    SetTextStyle(DefaultFont, HorizDir, 3);
    OutTextXY(1, 20, LessonLines[1]);
    SetTextStyle(DefaultFont, HorizDir, 1);

    ShowClock(clock, ClockTime{12, 0, 0});

    // The name, then the greeting: line 3, the name (blanks in front), line 4.
    OutTextXY(20, 80, LessonLines[2]);
    ReadName(NameX, NameY, NameLength, PupilName);
    OutTextXY(20, 120, LessonLines[3] + PupilName + LessonLines[4]);

    OutTextVec(1, 140, LessonLines[5]);
    OutTextVec(1, 150, LessonLines[6]);
    OutTextVec(1, 160, LessonLines[7]);
    OutTextVec(1, 170, LessonLines[8]);
    OutTextXY(1, 190, LessonLines[9]);

    // Keys typed while the page was drawn do not turn the clock.
    FlushKeys();
    ClockPageEnd(clock, exit);
}
