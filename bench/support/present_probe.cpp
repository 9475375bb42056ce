/*
 * Wraps SDL's calls for showing a picture so that each present is logged as a frame with its start
 * and end time. Every wrapper takes the time and passes the call on to the real function. With a
 * renderer a frame spans two calls: the texture update notes the start in pendingStart and the
 * present completes it. Key presses are logged apart, after WatchKeys.
 */
#include "support/present_probe.h"

#include <SDL.h>

#include "support/bench_support.h"

namespace {

std::vector<bench::Frame> frames;
// Start of the frame being prepared, or -1 when there is none.
std::int64_t pendingStart = -1;
std::vector<std::int64_t> arrivals;

// SDL ignores what an event watch returns. Held keys that repeat are logged too.
int OnEvent(void* /*user*/, SDL_Event* event) {
    if (event->type == SDL_KEYDOWN) arrivals.push_back(bench::NowNs());
    return 0;
}

}  // namespace

extern "C" {

int __real_SDL_UpdateTexture(SDL_Texture* texture, const SDL_Rect* rect, const void* pixels, int pitch);
void __real_SDL_RenderPresent(SDL_Renderer* renderer);
int __real_SDL_UpdateWindowSurface(SDL_Window* window);
int __real_SDL_UpdateWindowSurfaceRects(SDL_Window* window, const SDL_Rect* rects, int count);

// The window's own pixels: a frame is the call that sends them to the display.
int __wrap_SDL_UpdateWindowSurface(SDL_Window* window) {
    const std::int64_t start = bench::NowNs();
    const int result = __real_SDL_UpdateWindowSurface(window);
    frames.push_back({start, bench::NowNs()});
    return result;
}

int __wrap_SDL_UpdateWindowSurfaceRects(SDL_Window* window, const SDL_Rect* rects, int count) {
    const std::int64_t start = bench::NowNs();
    const int result = __real_SDL_UpdateWindowSurfaceRects(window, rects, count);
    frames.push_back({start, bench::NowNs()});
    return result;
}

int __wrap_SDL_UpdateTexture(SDL_Texture* texture, const SDL_Rect* rect, const void* pixels, int pitch) {
    // Only the first update counts when a frame has several.
    if (pendingStart < 0) pendingStart = bench::NowNs();
    return __real_SDL_UpdateTexture(texture, rect, pixels, pitch);
}

void __wrap_SDL_RenderPresent(SDL_Renderer* renderer) {
    // A present with no texture update before it starts its frame here.
    const std::int64_t start = pendingStart >= 0 ? pendingStart : bench::NowNs();
    __real_SDL_RenderPresent(renderer);
    frames.push_back({start, bench::NowNs()});
    pendingStart = -1;
}

}  // extern "C"

namespace bench {

const std::vector<Frame>& Frames() { return frames; }
void ClearFrames() { frames.clear(); }

void WatchKeys() { SDL_AddEventWatch(OnEvent, nullptr); }
const std::vector<std::int64_t>& KeyArrivals() { return arrivals; }

}  // namespace bench
