// Whether an SDL renderer draws through a GL stack that rasterises on the
// CPU (a machine without a GPU). Its first textured draw compiles shaders,
// which costs far more memory and start-up time than SDL's own software
// renderer, which presents this picture almost as fast; the window host (and
// the bare program the benchmarks measure it against) then take the software
// one. When a renderer is named in SDL's hint, that one is kept.
#pragma once

#include <SDL.h>

#include <string_view>

namespace sdlhost {

inline bool GlWithoutGpu(SDL_Renderer* renderer) {
    const char* named = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    if (named != nullptr && *named != '\0') return false;
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || info.name == nullptr) return false;
    if (!std::string_view(info.name).starts_with("opengl")) return false;
    using GetString = const unsigned char* (*)(unsigned int);
    const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (getString == nullptr) return false;
    constexpr unsigned int GlRenderer = 0x1F01;
    const unsigned char* text = getString(GlRenderer);
    if (text == nullptr) return false;
    const std::string_view name(reinterpret_cast<const char*>(text));
    for (const std::string_view cpu : {"llvmpipe", "softpipe", "Software Rasterizer", "swrast"}) {
        if (name.find(cpu) != std::string_view::npos) return true;
    }
    return false;
}

}  // namespace sdlhost
