// Page 0, the greeting: the title on a band, the first clock at twelve
// o'clock, the pupil's name, a greeting by name, a few lines of introduction,
// and the clock to turn with 1, 2 and 3 before going on.
#include "clock/clock.h"
#include "kit/fields.h"
#include "kit/screen.h"
#include "lessons/page_end.h"
#include "lessons/page_text.h"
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
    FontLine(1, 20, 1);
    SetTextStyle(DefaultFont, HorizDir, 1);

    ShowClock(clock, ClockTime{12, 0, 0});

    // The name, then the greeting: line 3, the name (blanks in front), line 4.
    FontLine(20, 80, 2);
    ReadName(NameX, NameY, NameLength, PupilName);
    OutTextXY(20, 120, LessonText(3) + PupilName + LessonText(4));

    VecLines(1, 140, 5, 8);
    FontLine(1, 190, 9);

    // Keys typed while the page was drawn do not turn the clock.
    FlushKeys();
    ClockPageEnd(clock, exit);
}
