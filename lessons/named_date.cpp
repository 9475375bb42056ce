// Page 20: a reading page that addresses the pupil by name; page 21: the
// pupil types a date, each number asked again until it is in range.
#include <cstdint>
#include <string>

#include "kit/fields.h"
#include "kit/screen.h"
#include "lessons/page_end.h"
#include "lessons/pages.h"
#include "platform/graph.h"
#include "shell/lesson_text.h"
#include "vectext/vectext.h"

namespace {

const std::string& Text(int line) { return LessonLines[static_cast<std::size_t>(line)]; }

// Joined texts are cut to the 255 characters a text can hold.
std::string Cut(std::string s) {
    if (s.size() > 255) s.resize(255);
    return s;
}

bool Special(InputCode code) { return code == CodeComma || code == CodeLetterV || code == CodeOther; }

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
    OutTextXY(1, 10, Text(369));
    SetColor(GetMaxColor());

    const std::string address = Cut(Text(371) + " ," + PupilName + Text(370));
    OutTextVec(1, 20, address);
    OutTextVec(1, 30, Text(376));
    for (int line = 372; line <= 375; ++line) OutTextVec(1, 40 + 10 * (line - 372), Text(line));
    OutTextVec(1, 80, address);
    OutTextVec(1, 90, Text(377));
    OutTextVec(1, 100, Text(378));
    for (int line = 379; line <= 384; ++line) OutTextVec(1, 120 + 10 * (line - 379), Text(line));
    OutTextXY(1, 180, Text(385));
    OutTextXY(1, 190, Text(386));

    FlushKeys();
    PageEnd(exit);
}

void DateEntryPage(PageExit& exit) {
    ClearScreen();
    OutTextVec(1, 10, Text(387));
    OutTextVec(1, 20, Text(388));
    OutTextVec(1, 30, Text(389));

    std::int16_t day = DayBeforeTyping;
    std::int16_t month = MonthBeforeTyping;
    std::int16_t year = YearBeforeTyping;
    InputCode code = CodeEnter;

    do {
        ReadNumber(10, 30, day, 2, code);
    } while (!InRange(day, 1, 31));

    if (!Special(code)) {
        OutTextVec(1, 40, Text(390));
        OutTextVec(1, 50, Text(400));
        do {
            ReadNumber(100, 50, month, 2, code);
        } while (!InRange(month, 1, 12));

        OutTextVec(1, 60, Text(401));
        OutTextVec(1, 70, Text(402));
        do {
            ReadNumber(160, 70, year, 4, code);
        } while (!InRange(year, 1900, 2000) && !InRange(year, 0, 100));

        OutTextVec(1, 90, Text(403));
        OutTextXY(1, 110,
                  Cut(Text(404) + IntToStr(day) + Text(405) + IntToStr(month) + Text(405) +
                      IntToStr(year)));
    }

    OutTextXY(1, 180, Text(406));
    OutTextXY(1, 190, Text(407));
    FlushKeys();
    PageEnd(exit);
}
