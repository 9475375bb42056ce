// Page 17: the home clock and a second clock that shows the home time moved
// on by the hours of a chosen place; pages 18 and 19: reading pages.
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

constexpr char KeyTurnHome = '9';
// The place digits, the home clock's, and Esc; Enter, the space bar and PgUp end the page.
constexpr char PageKeys[] = {'1', '2', '3', '4', '5', '6', '7', '8', KeyTurnHome, keys::Esc, 0};

// The square of the second clock with its label.
void ClearSecondClock() { ClearArea(100, 60, 180, 140); }

}  // namespace

void HourOffsetPage(PageExit& exit) {
    ClearScreen();
    SetColor(2);
    FontLine(1, 10, 309);
    SetColor(GetMaxColor());

    ClockTime home{12, 0, 0};
    ClockId h = 0;
    CreateClock(40, 95, 35, h);
    ShowClock(h, home);
    SetTextJustify(CenterText, CenterText);
    FontLine(40, 135, 310);

    ClockId s = 0;
    CreateClock(140, 95, 35, s);  // drawn after a digit key

    VecLines(1, 20, 311, 326);
    SetTextJustify(LeftText, TopText);
    FontLine(1, 180, 327);
    FontLine(1, 190, 328);

    int offset = 0;
    std::string label;
    for (;;) {
        keys::Offer(PageKeys, true, true);
        const char key = ReadKey();
        const bool digit = key >= '1' && key <= '8';
        if (digit) {
            const Place& place = Places[static_cast<std::size_t>(key - '1')];
            offset = place.hours;
            label = LessonText(place.label);
        } else if (key == KeyTurnHome) {
            ClearSecondClock();
            SetTextJustify(CenterText, CenterText);
            FontLine(140, 135, 337);
            InputCode code = CodeOther;
            char ended = 0;  // the key that ends the turning is used up
            keys::OfferClockTurn(TurnKeys(h), false);
            TurnClockByKeys(h, code, ended);
            GetClockTime(h, home);
        } else if (key == keys::Space || key == keys::Enter) {
            // Not FinishPageEnd: this page ends only on Space, Enter, PgUp or Esc; any other key stays on it.
            exit = NextPage;
            break;
        } else if (key == 0) {
            if (static_cast<std::uint8_t>(ReadKey()) == keys::BackScan) {
                exit = PreviousPage;
                break;
            }
        } else if (key == keys::Esc) {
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
    FontLine(1, 10, 338);
    SetColor(GetMaxColor());
    VecLines(1, 20, 339, 345);
    VecLines(1, 100, 346, 349);
    FontLine(1, 180, 350);
    FontLine(1, 190, 351);
    FlushKeys();
    PageEnd(exit);
}

void ReadingPage19(PageExit& exit) {
    ClearScreen();
    VecLine(1, 1, 352);
    VecLines(1, 10, 353, 359);
    VecLines(1, 90, 360, 366);
    FontLine(1, 180, 367);
    FontLine(1, 190, 368);
    FlushKeys();
    PageEnd(exit);
}
