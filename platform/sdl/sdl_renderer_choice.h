// How the window host draws, decided in one place and without paying for a
// GPU that is not there.
//
// A GL renderer on a machine without a GPU rasterises on the CPU (llvmpipe,
// softpipe): it loads the whole GL stack and a compiler, compiles shaders at
// the first picture and costs several times the memory and start-up time of
// drawing straight into the window's own pixels, which shows this picture
// just as well. So:
// - a renderer named in SDL_RENDER_DRIVER is used, whichever it is;
// - GL refused or forced onto the CPU by the environment (LIBGL_ALWAYS_INDIRECT,
//   LIBGL_ALWAYS_SOFTWARE), or no GPU device node that this user may open
//   (/dev/dri/renderD*): the window's own pixels, no renderer at all;
// - otherwise the renderer SDL picks, on a window made for GL from the
//   start (so that SDL need not make the window again); should that renderer
//   turn out to rasterise on the CPU after all (a GPU without its driver, a
//   virtual X server), the window's own pixels instead.
#pragma once

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <string_view>

namespace sdlhost {

enum class Drawing {
    Renderer,     // an SDL renderer (a texture, one smooth pass)
    WindowPixels  // the window's own pixels, painted by the CPU
};

struct DrawingChoice {
    Drawing drawing = Drawing::WindowPixels;
    Uint32 windowFlags = 0;  // added to the window's flags (SDL_WINDOW_OPENGL for GL)
    bool named = false;      // the renderer was named by the user
};

namespace choice_detail {

inline bool EnvSet(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' && std::string_view(value) != "0";
}

// A GPU's render node that this user may open.
inline bool GpuNodeOpens() {
    for (int n = 128; n < 136; ++n) {
        const std::string node = "/dev/dri/renderD" + std::to_string(n);
        const int fd = open(node.c_str(), O_RDWR | O_CLOEXEC);
        if (fd >= 0) {
            close(fd);
            return true;
        }
    }
    return false;
}

}  // namespace choice_detail

// Before the window is made.
inline DrawingChoice ChooseDrawing() {
    DrawingChoice choice;
    const char* named = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    if (named != nullptr && *named != '\0') {
        choice.drawing = Drawing::Renderer;
        choice.named = true;
        if (std::string_view(named).starts_with("opengl")) choice.windowFlags = SDL_WINDOW_OPENGL;
        return choice;
    }
    if (choice_detail::EnvSet("LIBGL_ALWAYS_INDIRECT") || choice_detail::EnvSet("LIBGL_ALWAYS_SOFTWARE") ||
        !choice_detail::GpuNodeOpens()) {
        return choice;
    }
    choice.drawing = Drawing::Renderer;
    choice.windowFlags = SDL_WINDOW_OPENGL;
    return choice;
}

// Once a renderer SDL picked is made: whether it draws through GL on the CPU
// (asked of the GL context the renderer has made anyway).
inline bool GlWithoutGpu(SDL_Renderer* renderer) {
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
