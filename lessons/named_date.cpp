// Page 20: a reading page that addresses the pupil by name; page 21: the
// pupil types a date, each number asked again until it is in range.
#include <cstdint>
#include <string>

#include "kit/fields.h"
#include "kit/screen.h"
#include "lessons/page_end.h"
#include "lessons/pages.h"
#include "lessons/page_text.h"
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
    OutTextXY(1, 10, LessonText(369));
    SetColor(GetMaxColor());

    const std::string address = Joined(LessonText(371) + " ," + PupilName + LessonText(370));
    OutTextVec(1, 20, address);
    OutTextVec(1, 30, LessonText(376));
    for (int line = 372; line <= 375; ++line) OutTextVec(1, 40 + 10 * (line - 372), LessonText(line));
    OutTextVec(1, 80, address);
    OutTextVec(1, 90, LessonText(377));
    OutTextVec(1, 100, LessonText(378));
    for (int line = 379; line <= 384; ++line) OutTextVec(1, 120 + 10 * (line - 379), LessonText(line));
    OutTextXY(1, 180, LessonText(385));
    OutTextXY(1, 190, LessonText(386));

    FlushKeys();
    PageEnd(exit);
}

void DateEntryPage(PageExit& exit) {
    ClearScreen();
    OutTextVec(1, 10, LessonText(387));
    OutTextVec(1, 20, LessonText(388));
    OutTextVec(1, 30, LessonText(389));

    std::int16_t day = DayBeforeTyping;
    std::int16_t month = MonthBeforeTyping;
    std::int16_t year = YearBeforeTyping;
    InputCode code = CodeEnter;

    do {
        ReadNumber(10, 30, day, 2, code);
    } while (!InRange(day, 1, 31));

    if (!EndedBySpecialKey(code)) {
        OutTextVec(1, 40, LessonText(390));
        OutTextVec(1, 50, LessonText(400));
        do {
            ReadNumber(100, 50, month, 2, code);
        } while (!InRange(month, 1, 12));

        OutTextVec(1, 60, LessonText(401));
        OutTextVec(1, 70, LessonText(402));
        do {
            ReadNumber(160, 70, year, 4, code);
        } while (!InRange(year, 1900, 2000) && !InRange(year, 0, 100));

        OutTextVec(1, 90, LessonText(403));
        OutTextXY(1, 110,
                  Joined(LessonText(404) + IntToStr(day) + LessonText(405) + IntToStr(month) + LessonText(405) +
                      IntToStr(year)));
    }

    OutTextXY(1, 180, LessonText(406));
    OutTextXY(1, 190, LessonText(407));
    FlushKeys();
    PageEnd(exit);
}
