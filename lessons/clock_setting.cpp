// Not built yet: these pages show nothing and leave Exit as it was.
#include "lessons/pages.h"

void ClockSettingPage(PageExit& /*exit*/) {}
