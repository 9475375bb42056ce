// Not built yet: these pages show nothing and leave Exit as it was.
#include "lessons/pages.h"

void TypeNineteenPage(PageExit& /*exit*/) {}
void SetNineOClockPage(PageExit& /*exit*/) {}
void TypeTenToTwelvePage(PageExit& /*exit*/) {}
