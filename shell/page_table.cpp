#include "shell/page_table.h"

#include "lessons/pages.h"

// One entry a page; the sequencer calls entry n for page n.
const std::array<PageProc, LastLessonPage + 1> LessonPages = {
    nullptr,                 //  0  the greeting page (called by the sequencer itself)
    nullptr,                 //  1  the contents page (called by the sequencer itself)
    HandsPage,               //  2  the three hands
    ClockAtTwelveTenPage,    //  3  a clock at 12:10
    ClockAtTwelvePage,       //  4  a clock at 12:00
    ClockAtThreeThirtyPage,  //  5  a clock at 3:30
    DayNightPage,            //  6  day and night: the sun and the moon
    ThreeClocksPage,         //  7  whole hours on three clocks
    SetSevenOClockPage,      //  8  set a clock to 7:00
    TypeNineteenPage,        //  9  type 19:00
    SetNineOClockPage,       // 10  set a clock to 9:00 from a digital time
    TypeTenToTwelvePage,     // 11  type 11:50
    ClockSettingPage,        // 12  set three clocks
    QuarterHoursPage,        // 13  quarter past, half past, quarter to
    SunMoonFramesPage,       // 14  the sun-and-moon pictures
    WhichClockPage,          // 15  which clock shows this time?
    TypeTheTimePage,         // 16  type the time of a clock
    HourOffsetPage,          // 17  the time elsewhere, hours away
    ReadingPage18,           // 18  reading
    ReadingPage19,           // 19  reading
    NamedReadingPage,        // 20  reading, with the pupil's name
    DateEntryPage,           // 21  type a date
    ClosingQuizPage,         // 22  the closing quiz
    FinalPage,               // 23  the last page
};
