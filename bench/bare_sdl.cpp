// The plain SDL2 program a user would compare the tutorial with: a window
// (full screen, as the tutorial's), a renderer, one 320x200 picture (black)
// scaled to 4:3, one present. Nothing else: no choice of renderer of its
// own, no probe of the machine. The start-up and memory benchmarks measure
// the tutorial against it. It prints the moment (monotonic clock, ns) its
// frame was presented, then waits until it is asked to end.
//
//   bare-sdl            the renderer SDL picks by itself
//   bare-sdl software   SDL's software renderer (drawing into the window's
//                       own pixels), as the tutorial draws without a GPU
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <string_view>
#include <vector>

int main(int argc, char** argv) {
    const bool software = argc > 1 && std::string_view(argv[1]) == "software";
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    if (software) {
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* window = SDL_CreateWindow("Bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 960, 720,
                                          SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_RESIZABLE);
    if (window == nullptr) return 1;
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0);
    if (renderer == nullptr) return 1;
    SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 320, 200);
    if (texture == nullptr) return 1;
    const std::vector<Uint32> black(320 * 200, 0xFF000000U);
    SDL_UpdateTexture(texture, nullptr, black.data(), 320 * 4);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    int w = 0;
    int h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    const int pw = std::min(w, h * 4 / 3);
    const int ph = pw * 3 / 4;
    const SDL_Rect target{(w - pw) / 2, (h - ph) / 2, pw, ph};
    SDL_RenderCopy(renderer, texture, nullptr, &target);
    SDL_RenderPresent(renderer);
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    std::printf("%lld\n", static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec);
    std::fflush(stdout);
    SDL_Event event;
    while (SDL_WaitEvent(&event) != 0) {
        if (event.type == SDL_QUIT) break;
    }
    SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
