// The result of a page: where the sequencer goes next. The pages leave it,
// the sequencer reads it.
#pragma once

#include <cstdint>

enum PageExit : std::uint8_t {
    NextPage = 0,
    PreviousPage = 1,
    LeaveTutorial = 2,
};
