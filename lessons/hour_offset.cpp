// Page 17: the home clock and a second clock that shows the home time moved
// on by the hours of a chosen place; pages 18 and 19: reading pages.
#include <array>
#include <string>

#include "clock/clock.h"
#include "kit/fields.h"
#include "kit/screen.h"
#include "lessons/page_end.h"
#include "lessons/pages.h"
#include "lessons/page_text.h"
#include "lessons/time_utils.h"
#include "platform/graph.h"
#include "platform/keyboard.h"
#include "store/lesson_text.h"
#include "vectext/vectext.h"

namespace {

// The digit keys '1'..'8': the hours added to the home time, and the line
// of the place shown under the second clock.
struct Place {
    int hours;
    int label;
};
constexpr std::array<Place, 8> Places{{
    {6, 329},   // '1'
    {11, 330},  // '2'
    {10, 331},  // '3'
    {9, 332},   // '4'
    {0, 333},   // '5'
    {1, 334},   // '6'
    {6, 335},   // '7'
    {7, 336},   // '8'
}};

constexpr char KeyEsc = 27;
constexpr char KeyEnter = 13;
constexpr char KeySpace = ' ';
constexpr char KeyTurnHome = '9';

// The square of the second clock with its label.
void ClearSecondClock() { ClearArea(100, 60, 180, 140); }

}  // namespace

void HourOffsetPage(PageExit& exit) {
    ClearScreen();
    SetColor(2);
    OutTextXY(1, 10, LessonText(309));
    SetColor(GetMaxColor());

    ClockTime home{12, 0, 0};
    ClockId h = 0;
    CreateClock(40, 95, 35, h);
    ShowClock(h, home);
    SetTextJustify(CenterText, CenterText);
    OutTextXY(40, 135, LessonText(310));

    ClockId s = 0;
    CreateClock(140, 95, 35, s);  // drawn after a digit key

    for (int line = 311; line <= 326; ++line) OutTextVec(1, 20 + 10 * (line - 311), LessonText(line));
    SetTextJustify(LeftText, TopText);
    OutTextXY(1, 180, LessonText(327));
    OutTextXY(1, 190, LessonText(328));

    int offset = 0;
    std::string label;
    for (;;) {
        const char key = ReadKey();
        const bool digit = key >= '1' && key <= '8';
        if (digit) {
            const Place& place = Places[static_cast<std::size_t>(key - '1')];
            offset = place.hours;
            label = LessonText(place.label);
        } else if (key == KeyTurnHome) {
            ClearSecondClock();
            SetTextJustify(CenterText, CenterText);
            OutTextXY(140, 135, LessonText(337));
            InputCode code = CodeOther;
            char ended = 0;  // the key that ends the turning is used up
            TurnClockByKeys(h, code, ended);
            GetClockTime(h, home);
        } else if (key == KeySpace || key == KeyEnter) {
            exit = NextPage;
            break;
        } else if (key == 0) {
            if (static_cast<std::uint8_t>(ReadKey()) == keyboard::ScanPgUp) {
                exit = PreviousPage;
                break;
            }
        } else if (key == KeyEsc) {
            exit = LeaveTutorial;
            break;
        }

        ClockTime moved{};
        const int hour = (home.hour + offset) % 12;
        moved.hour = static_cast<std::uint8_t>(hour == 0 ? 12 : hour);
        moved.minute = home.minute;
        ClearSecondClock();
        if (digit) {
            HideClock(s);
            ShowClock(s, moved);
            SetTextJustify(CenterText, CenterText);
            OutTextXY(140, 135, label);
        }
    }

    SetTextJustify(LeftText, TopText);
    DisposeClock(h);
    DisposeClock(s);
    FlushKeys();
}

void ReadingPage18(PageExit& exit) {
    ClearScreen();
    SetColor(2);
    OutTextXY(1, 10, LessonText(338));
    SetColor(GetMaxColor());
    for (int line = 339; line <= 345; ++line) OutTextVec(1, 20 + 10 * (line - 339), LessonText(line));
    for (int line = 346; line <= 349; ++line) OutTextVec(1, 100 + 10 * (line - 346), LessonText(line));
    OutTextXY(1, 180, LessonText(350));
    OutTextXY(1, 190, LessonText(351));
    FlushKeys();
    PageEnd(exit);
}

void ReadingPage19(PageExit& exit) {
    ClearScreen();
    OutTextVec(1, 1, LessonText(352));
    for (int line = 353; line <= 359; ++line) OutTextVec(1, 10 + 10 * (line - 353), LessonText(line));
    for (int line = 360; line <= 366; ++line) OutTextVec(1, 90 + 10 * (line - 360), LessonText(line));
    OutTextXY(1, 180, LessonText(367));
    OutTextXY(1, 190, LessonText(368));
    FlushKeys();
    PageEnd(exit);
}
