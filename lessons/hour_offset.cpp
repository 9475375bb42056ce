// Not built yet: these pages show nothing and leave Exit as it was.
#include "lessons/pages.h"

void HourOffsetPage(PageExit& /*exit*/) {}
void ReadingPage18(PageExit& /*exit*/) {}
void ReadingPage19(PageExit& /*exit*/) {}
