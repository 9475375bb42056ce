// The SDL2 window host.
#include "platform/sdl/sdl_host.h"

#include <SDL.h>

#include <algorithm>

#include "platform/graph.h"
#include "platform/keyboard.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_keys.h"
#include "platform/sdl/sdl_picture.h"
#include "platform/system.h"

// The key table names key positions by SDL's numbers.
constexpr bool SamePos(sdlkeys::Pos ours, SDL_Scancode sdl) { return static_cast<int>(ours) == static_cast<int>(sdl); }
static_assert(SamePos(sdlkeys::PosA, SDL_SCANCODE_A) && SamePos(sdlkeys::PosZ, SDL_SCANCODE_Z));
static_assert(SamePos(sdlkeys::Pos1, SDL_SCANCODE_1) && SamePos(sdlkeys::Pos0, SDL_SCANCODE_0));
static_assert(SamePos(sdlkeys::PosReturn, SDL_SCANCODE_RETURN) && SamePos(sdlkeys::PosSpace, SDL_SCANCODE_SPACE));
static_assert(SamePos(sdlkeys::PosEscape, SDL_SCANCODE_ESCAPE) && SamePos(sdlkeys::PosTab, SDL_SCANCODE_TAB));
static_assert(SamePos(sdlkeys::PosBackspace, SDL_SCANCODE_BACKSPACE) && SamePos(sdlkeys::PosMinus, SDL_SCANCODE_MINUS));
static_assert(SamePos(sdlkeys::PosBackslash, SDL_SCANCODE_BACKSLASH) && SamePos(sdlkeys::PosSlash, SDL_SCANCODE_SLASH));
static_assert(SamePos(sdlkeys::PosSemicolon, SDL_SCANCODE_SEMICOLON) && SamePos(sdlkeys::PosGrave, SDL_SCANCODE_GRAVE));
static_assert(SamePos(sdlkeys::PosF1, SDL_SCANCODE_F1) && SamePos(sdlkeys::PosF12, SDL_SCANCODE_F12));
static_assert(SamePos(sdlkeys::PosInsert, SDL_SCANCODE_INSERT) && SamePos(sdlkeys::PosPageDown, SDL_SCANCODE_PAGEDOWN));
static_assert(SamePos(sdlkeys::PosRight, SDL_SCANCODE_RIGHT) && SamePos(sdlkeys::PosUp, SDL_SCANCODE_UP));
static_assert(SamePos(sdlkeys::PosKpDivide, SDL_SCANCODE_KP_DIVIDE) && SamePos(sdlkeys::PosKpEnter, SDL_SCANCODE_KP_ENTER));
static_assert(SamePos(sdlkeys::PosKp1, SDL_SCANCODE_KP_1) && SamePos(sdlkeys::PosKp0, SDL_SCANCODE_KP_0));
static_assert(SamePos(sdlkeys::PosKpPeriod, SDL_SCANCODE_KP_PERIOD));

namespace sdlhost {

void WindowDeleter::operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
void RendererDeleter::operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
void TextureDeleter::operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }

namespace {

constexpr const char* WindowTitle = "Clock tutorial";

using Clock = std::chrono::steady_clock;

// The size of the window out of full screen: the largest whole multiple of
// 320x240 that takes at most four fifths of the desktop.
void WindowedSize(int& width, int& height) {
    int factor = 3;
    SDL_DisplayMode desktop{};
    if (SDL_GetDesktopDisplayMode(0, &desktop) == 0 && desktop.w > 0 && desktop.h > 0) {
        factor = std::max(1, std::min(desktop.w * 4 / 5 / 320, desktop.h * 4 / 5 / 240));
    }
    width = 320 * factor;
    height = 240 * factor;
}

}  // namespace

SdlHost::SdlHost() : start_(Clock::now()), texels_(ScreenBytes) {}

std::uint64_t SdlHost::NowMs() {
    return static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start_).count());
}

std::uint32_t SdlHost::RandomSeed() {
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(sinceEpoch).count());
}

bool SdlHost::OpenDisplay(std::string& reason) {
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        reason = SDL_GetError();
        return false;
    }
    videoUp_ = true;
    int width = 0;
    int height = 0;
    WindowedSize(width, height);
    window_.reset(SDL_CreateWindow(WindowTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                   SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
    if (!window_) {
        reason = SDL_GetError();
        CloseDisplay();
        return false;
    }
    SDL_SetWindowMinimumSize(window_.get(), 320, 240);

    // Whatever renderer there is, the software one included; never vsync,
    // which would make presenting wait for the monitor inside a Delay.
    for (const Uint32 flags : {Uint32{SDL_RENDERER_TARGETTEXTURE},
                               Uint32{SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE},
                               Uint32{SDL_RENDERER_SOFTWARE}}) {
        renderer_.reset(SDL_CreateRenderer(window_.get(), -1, flags));
        if (renderer_) break;
    }
    if (!renderer_) {
        reason = SDL_GetError();
        CloseDisplay();
        return false;
    }
    SDL_RendererInfo info{};
    targetsWork_ = SDL_GetRendererInfo(renderer_.get(), &info) == 0 && (info.flags & SDL_RENDERER_TARGETTEXTURE) != 0;
    if (!MakeTextures()) {
        reason = SDL_GetError();
        CloseDisplay();
        return false;
    }

    // Characters come from the key table only.
    SDL_StopTextInput();
    SDL_EventState(SDL_TEXTINPUT, SDL_IGNORE);
    SDL_EventState(SDL_TEXTEDITING, SDL_IGNORE);
    SDL_ShowCursor(SDL_DISABLE);

    sdlaudio::OpenAudio();  // silent without a device
    redraw_ = true;
    Present();
    return true;
}

void SdlHost::CloseDisplay() {
    sdlaudio::CloseAudio();
    enlarged_.reset();
    source_.reset();
    renderer_.reset();
    window_.reset();
    enlargedWidth_ = 0;
    enlargedHeight_ = 0;
    if (videoUp_) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        videoUp_ = false;
    }
}

void SdlHost::Finish(int /*code*/) {
    CloseDisplay();
    SDL_Quit();
}

bool SdlHost::MakeTextures() {
    source_.reset(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                    ScreenWidth, ScreenHeight));
    if (!source_) return false;
    SDL_SetTextureScaleMode(source_.get(), SDL_ScaleModeNearest);
    enlarged_.reset();
    enlargedWidth_ = 0;
    enlargedHeight_ = 0;
    return true;
}

void SdlHost::Present() {
    if (!renderer_) return;
    if (!source_ && !MakeTextures()) return;

    const std::uint64_t generation = ScreenGeneration();
    const auto pixels = ScreenPixels();
    for (std::size_t i = 0; i < texels_.size(); ++i) texels_[i] = sdlpicture::Palette[pixels[i] & 3U];
    SDL_UpdateTexture(source_.get(), nullptr, texels_.data(), ScreenWidth * static_cast<int>(sizeof(std::uint32_t)));

    SDL_Renderer* renderer = renderer_.get();
    SDL_SetRenderTarget(renderer, nullptr);
    int outWidth = 0;
    int outHeight = 0;
    SDL_GetRendererOutputSize(renderer, &outWidth, &outHeight);
    const sdlpicture::Layout layout = sdlpicture::ComputeLayout(outWidth, outHeight);

    // The whole-number enlargement without smoothing, on a texture of its own.
    SDL_Texture* picture = source_.get();
    if (targetsWork_) {
        const int w = ScreenWidth * layout.scaleX;
        const int h = ScreenHeight * layout.scaleY;
        if (!enlarged_ || enlargedWidth_ != w || enlargedHeight_ != h) {
            enlarged_.reset(SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h));
            enlargedWidth_ = enlarged_ ? w : 0;
            enlargedHeight_ = enlarged_ ? h : 0;
            if (enlarged_) SDL_SetTextureScaleMode(enlarged_.get(), SDL_ScaleModeLinear);
        }
        if (enlarged_ && SDL_SetRenderTarget(renderer, enlarged_.get()) == 0) {
            SDL_RenderCopy(renderer, source_.get(), nullptr, nullptr);
            SDL_SetRenderTarget(renderer, nullptr);
            picture = enlarged_.get();
        }
    }

    // Then one smooth pass to the final size, between black borders.
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    const SDL_Rect target{layout.picture.x, layout.picture.y, layout.picture.w, layout.picture.h};
    SDL_RenderCopy(renderer, picture, nullptr, &target);
    SDL_RenderPresent(renderer);
    shownGeneration_ = generation;
    redraw_ = false;
}

void SdlHost::PresentIfChanged() {
    if (renderer_ && (redraw_ || ScreenGeneration() != shownGeneration_)) Present();
}

void SdlHost::ToggleFullScreen() {
    if (!window_) return;
    const bool full = (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN) != 0;
    SDL_SetWindowFullscreen(window_.get(), full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    SDL_ShowCursor(full ? SDL_ENABLE : SDL_DISABLE);
    redraw_ = true;
}

void SdlHost::HandleEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            Halt(0);
        case SDL_KEYDOWN: {
            const SDL_Keysym& key = event.key.keysym;
            const auto mods = static_cast<unsigned>(key.mod);
            const bool enter = key.scancode == SDL_SCANCODE_RETURN || key.scancode == SDL_SCANCODE_KP_ENTER;
            if (enter && (mods & KMOD_ALT) != 0) {
                if (event.key.repeat == 0) ToggleFullScreen();
                break;
            }
            if ((mods & KMOD_GUI) != 0) break;  // the desktop's own shortcuts
            const sdlkeys::Modifiers held{(mods & KMOD_SHIFT) != 0, (mods & KMOD_CTRL) != 0, (mods & KMOD_ALT) != 0,
                                          (mods & KMOD_CAPS) != 0, (mods & KMOD_NUM) != 0};
            if (const auto translated = sdlkeys::TranslateKey(key.scancode, held)) {
                keyboard::PushKey(*translated);  // refused when the buffer is full: dropped
            }
            break;
        }
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_RESIZED:
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                case SDL_WINDOWEVENT_RESTORED:
                    redraw_ = true;
                    break;
                default:
                    break;
            }
            break;
        case SDL_RENDER_TARGETS_RESET:
            redraw_ = true;
            break;
        case SDL_RENDER_DEVICE_RESET:
            enlarged_.reset();
            source_.reset();
            redraw_ = true;
            break;
        default:
            break;
    }
}

void SdlHost::HandleEvents() {
    if (!videoUp_) return;
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) HandleEvent(event);
}

void SdlHost::WaitForKey() {
    while (true) {
        HandleEvents();
        PresentIfChanged();
        if (keyboard::PendingReads() > 0) return;
        if (!videoUp_) {
            // No window, so no key can come: wait without spinning.
            SDL_Delay(100);
            continue;
        }
        SDL_Event event;
        if (SDL_WaitEvent(&event) != 0) {
            HandleEvent(event);
        } else {
            SDL_Delay(10);  // the event queue failed: try again without spinning
        }
    }
}

void SdlHost::PollKeys() {
    PresentIfChanged();
    HandleEvents();
}

void SdlHost::Wait(unsigned ms) {
    using namespace std::chrono;
    const auto deadline = Clock::now() + milliseconds(ms);
    PresentIfChanged();  // inside the Delay: showing the picture does not lengthen it
    HandleEvents();
    while (true) {
        const auto left = deadline - Clock::now();
        if (left <= nanoseconds::zero()) break;
        const auto wholeMs = duration_cast<milliseconds>(left).count();
        if (wholeMs >= 2) {
            // Sleep for all but the last millisecond or so.
            const int timeout = static_cast<int>(wholeMs - 1);
            if (videoUp_) {
                SDL_Event event;
                if (SDL_WaitEventTimeout(&event, timeout) != 0) {
                    HandleEvent(event);
                    HandleEvents();
                    PresentIfChanged();
                }
            } else {
                SDL_Delay(static_cast<Uint32>(timeout));
            }
        }
        // The rest is counted out without sleeping, which could overshoot.
    }
    HandleEvents();
}

void SdlHost::StartSound(unsigned hz) { sdlaudio::PlayTone(hz); }

void SdlHost::StopSound() { sdlaudio::StopTone(); }

}  // namespace sdlhost
