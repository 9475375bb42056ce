// The lesson pages: each shows one screen of the tutorial and leaves in Exit
// where the sequencer goes next.
#pragma once

#include "lessons/page_exit.h"

void GreetingPage(PageExit& exit);            // page 0
void HandsPage(PageExit& exit);               // page 2
void ClockAtTwelveTenPage(PageExit& exit);    // page 3
void ClockAtTwelvePage(PageExit& exit);       // page 4
void ClockAtThreeThirtyPage(PageExit& exit);  // page 5
void DayNightPage(PageExit& exit);            // page 6
void ThreeClocksPage(PageExit& exit);         // page 7
void SetSevenOClockPage(PageExit& exit);      // page 8
void TypeNineteenPage(PageExit& exit);        // page 9
void SetNineOClockPage(PageExit& exit);       // page 10
void TypeTenToTwelvePage(PageExit& exit);     // page 11
void ClockSettingPage(PageExit& exit);        // page 12
void QuarterHoursPage(PageExit& exit);        // page 13
void SunMoonFramesPage(PageExit& exit);       // page 14
void WhichClockPage(PageExit& exit);          // page 15
void TypeTheTimePage(PageExit& exit);         // page 16
void HourOffsetPage(PageExit& exit);          // page 17
void ReadingPage18(PageExit& exit);           // page 18
void ReadingPage19(PageExit& exit);           // page 19
void NamedReadingPage(PageExit& exit);        // page 20
void DateEntryPage(PageExit& exit);           // page 21
void ClosingQuizPage(PageExit& exit);         // page 22
void FinalPage(PageExit& exit);               // page 23
