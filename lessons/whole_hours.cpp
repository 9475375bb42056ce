// Not built yet: these pages show nothing and leave Exit as it was.
#include "lessons/pages.h"

void ThreeClocksPage(PageExit& /*exit*/) {}
void SetSevenOClockPage(PageExit& /*exit*/) {}
