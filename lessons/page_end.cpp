// Not built yet.
#include "lessons/page_end.h"

void PageEnd(PageExit& exit) { exit = NextPage; }
void ClockPageEnd(ClockId /*id*/, PageExit& exit) { exit = NextPage; }
void ShowCorrect() {}
void ShowWrong() {}
