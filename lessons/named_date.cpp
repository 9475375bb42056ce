// Page 20: a reading page that addresses the pupil by name; page 21: the
// pupil types a date, each number asked again until it is in range.
#include <cstdint>
#include <string>

#include "kit/fields.h"
#include "kit/keys.h"
#include "kit/screen.h"
#include "lessons/page_end.h"
#include "lessons/page_text.h"
#include "lessons/pages.h"
#include "platform/graph.h"
#include "store/lesson_text.h"
#include "store/pupil.h"
#include "vectext/vectext.h"

namespace {

bool InRange(int value, int lo, int hi) { return value >= lo && value <= hi; }

// What the date holds before the pupil types it. The day starts in range,
// so that the space bar (or ',' or 'v') at the first question skips the
// date, as the page's text tells; the month and the year start out of
// range, so that once a day is taken the special keys cannot cut the date
// short and leave numbers the pupil never typed in the written-back date.
constexpr std::int16_t DayBeforeTyping = 1;
constexpr std::int16_t MonthBeforeTyping = 0;
constexpr std::int16_t YearBeforeTyping = -1;

}  // namespace

void NamedReadingPage(PageExit& exit) {
    ClearScreen();
    SetColor(2);
    FontLine(1, 10, 369);
    SetColor(GetMaxColor());

    const std::string address = Joined(LessonText(371) + " ," + PupilName + LessonText(370));
    OutTextVec(1, 20, address);
    VecLine(1, 30, 376);
    VecLines(1, 40, 372, 375);
    OutTextVec(1, 80, address);
    VecLine(1, 90, 377);
    VecLine(1, 100, 378);
    VecLines(1, 120, 379, 384);
    FontLine(1, 180, 385);
    FontLine(1, 190, 386);

    FlushKeys();
    PageEnd(exit);
}

void DateEntryPage(PageExit& exit) {
    ClearScreen();
    VecLines(1, 10, 387, 389);

    std::int16_t day = DayBeforeTyping;
    std::int16_t month = MonthBeforeTyping;
    std::int16_t year = YearBeforeTyping;
    InputCode code = CodeEnter;
    // ',' 'v' and the space bar all skip the rest of the date; the space bar is offered.
    constexpr keys::Question DateFields{.extras = " "};
    const keys::Asking asking(DateFields);

    do {
        ReadNumber(10, 30, day, 2, code);
    } while (!InRange(day, 1, 31));

    if (!EndedBySpecialKey(code)) {
        // The month and the year are asked again after any of those keys: none is offered.
        constexpr keys::Question Asked{.extras = ""};
        const keys::Asking again(Asked);
        VecLine(1, 40, 390);
        VecLine(1, 50, 400);
        do {
            ReadNumber(100, 50, month, 2, code);
        } while (!InRange(month, 1, 12));

        VecLine(1, 60, 401);
        VecLine(1, 70, 402);
        do {
            ReadNumber(160, 70, year, 4, code);
        } while (!InRange(year, 1900, 2000) && !InRange(year, 0, 100));

        VecLine(1, 90, 403);
        OutTextXY(1, 110,
                  Joined(LessonText(404) + IntToStr(day) + LessonText(405) + IntToStr(month) + LessonText(405) +
                         IntToStr(year)));
    }

    FontLine(1, 180, 406);
    FontLine(1, 190, 407);
    FlushKeys();
    PageEnd(exit);
}
