// The least an SDL2 program does to open a window the way the tutorial
// does: the same full-screen window, the same renderer, one black frame.
// Like the tutorial, it leaves a GL renderer that rasterises on the CPU (no
// GPU) for SDL's software one, drawing into the window's own pixels.
// The start-up and memory benchmarks measure the tutorial against it. It
// prints the moment (monotonic clock, ns) its frame was presented, then
// waits until it is asked to end.
//
// With the argument "picture" the frame shows a black 320x200 picture,
// scaled to 4:3 as the tutorial shows its own: the least that draws one (on
// a machine without a GPU, the first thing drawn costs memory that a frame
// only cleared does not).
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <string_view>
#include <vector>

#include "platform/sdl/sdl_renderer_choice.h"

using sdlhost::GlWithoutGpu;

int main(int argc, char** argv) {
    const bool picture = argc > 1 && std::string_view(argv[1]) == "picture";
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return 1;
    int factor = 3;
    SDL_DisplayMode desktop{};
    if (SDL_GetDesktopDisplayMode(0, &desktop) == 0 && desktop.w > 0 && desktop.h > 0) {
        factor = std::max(1, std::min(desktop.w * 4 / 5 / 320, desktop.h * 4 / 5 / 240));
    }
    SDL_Window* window =
        SDL_CreateWindow("Bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 320 * factor, 240 * factor,
                         SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window == nullptr) return 1;
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_TARGETTEXTURE);
    if (renderer != nullptr && GlWithoutGpu(renderer)) {
        SDL_DestroyRenderer(renderer);
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    }
    if (renderer == nullptr) return 1;
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    if (picture) {
        SDL_Texture* texture =
            SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 320, 200);
        const std::vector<Uint32> black(320 * 200, 0xFF000000U);
        SDL_UpdateTexture(texture, nullptr, black.data(), 320 * 4);
        int w = 0;
        int h = 0;
        SDL_GetRendererOutputSize(renderer, &w, &h);
        const int pw = std::min(w, h * 4 / 3);
        const int ph = pw * 3 / 4;
        const SDL_Rect target{(w - pw) / 2, (h - ph) / 2, pw, ph};
        SDL_RenderCopy(renderer, texture, nullptr, &target);
    }
    SDL_RenderPresent(renderer);
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    std::printf("%lld\n", static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec);
    std::fflush(stdout);
    SDL_Event event;
    while (SDL_WaitEvent(&event) != 0) {
        if (event.type == SDL_QUIT) break;
    }
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
