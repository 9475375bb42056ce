// Watching the window host from inside the same process: when each frame
// was put on its way to the screen (the host's texture update) and when it
// had been presented, and when each key event reached SDL's event queue.
// The benchmark is linked so that the host's calls of SDL_UpdateTexture,
// SDL_RenderPresent and SDL_UpdateWindowSurface(Rects) pass through here
// (ld --wrap); the host is unchanged.
#pragma once

#include <cstdint>
#include <vector>

namespace bench {

struct Frame {
    std::int64_t startNs;  // the host began handing the picture over
    std::int64_t endNs;    // the present returned
};

const std::vector<Frame>& Frames();
void ClearFrames();

// From now on, records the moment each key press reaches SDL's event queue.
void WatchKeys();
const std::vector<std::int64_t>& KeyArrivals();

}  // namespace bench
