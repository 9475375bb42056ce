// Not built yet: these pages show nothing and leave Exit as it was.
#include "lessons/pages.h"

void HandsPage(PageExit& /*exit*/) {}
void ClockAtTwelveTenPage(PageExit& /*exit*/) {}
void ClockAtTwelvePage(PageExit& /*exit*/) {}
