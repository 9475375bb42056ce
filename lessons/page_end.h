// Page ends and the right/wrong prompts.
#pragma once

#include "clock/clock.h"
#include "lessons/page_exit.h"

void PageEnd(PageExit& exit);
void ClockPageEnd(ClockId id, PageExit& exit);
void ShowCorrect();
void ShowWrong();
