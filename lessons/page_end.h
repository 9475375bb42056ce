// Page ends and the right/wrong prompts.
#pragma once

#include <cstdint>

#include "clock/clock.h"

// The result of a page.
enum PageExit : std::uint8_t {
    NextPage = 0,
    PreviousPage = 1,
    LeaveTutorial = 2,
};

void PageEnd(PageExit& exit);
void ClockPageEnd(ClockId id, PageExit& exit);
void ShowCorrect();
void ShowWrong();
