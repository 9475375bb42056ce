// The SDL2 window host.
#include "platform/sdl/sdl_host.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <utility>

#include "platform/graph.h"
#include "platform/keyboard.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_keys.h"
#include "platform/sdl/sdl_picture.h"
#include "platform/sdl/sdl_quiet.h"
#include "platform/sdl/sdl_renderer_choice.h"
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

// KeyPressed shows the picture only when the program has gone on this long
// without waiting (see PollKeys).
constexpr auto PollShowAfter = std::chrono::milliseconds(50);

// Drivers that SDL falls back on when it finds no display: they show nothing,
// so a pupil would face a program that waits for keys no one can press.
bool ShowsNothing(const char* driver) {
    const std::string_view name = driver != nullptr ? driver : "";
    return name == "offscreen" || name == "dummy";
}

// The display library may end the process from inside SDL while the window
// is being opened (an X server that refuses the GL renderer's context: its
// error handler exits). The console is quiet then; the program's own line
// for a graphics start-up failure is said instead of nothing.
bool openingDisplay = false;

void SayGraphicsFailed() {
    if (!openingDisplay) return;
    sdlquiet::QuietConsole::RestoreAll();
    ConsoleWriteLine("Graphics error:" + GraphErrorMsg(grNotDetected));
}

class OpeningDisplay {
public:
    OpeningDisplay() {
        static const bool registered = std::atexit(SayGraphicsFailed) == 0;
        static_cast<void>(registered);
        openingDisplay = true;
    }
    ~OpeningDisplay() { openingDisplay = false; }
    OpeningDisplay(const OpeningDisplay&) = delete;
    OpeningDisplay& operator=(const OpeningDisplay&) = delete;
};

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

SdlHost::SdlHost() : start_(Clock::now()), held_(ScreenBytes) {}

std::uint64_t SdlHost::NowMs() {
    return static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start_).count());
}

std::uint32_t SdlHost::RandomSeed() {
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(sinceEpoch).count());
}

bool SdlHost::OpenDisplay(std::string& reason) {
    // What the display and GL libraries say while SDL looks for a display and
    // a renderer stays off the console; failures come back in the reason.
    const OpeningDisplay opening;
    const sdlquiet::QuietConsole quiet;
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    // The software renderer draws straight into the window's own pixels,
    // not through a GL texture.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        reason = SDL_GetError();
        return false;
    }
    videoUp_ = true;
    if (ShowsNothing(SDL_GetCurrentVideoDriver())) {
        reason = "no display";
        CloseDisplay();
        return false;
    }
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
    if (renderer_ && GlWithoutGpu(renderer_.get())) {
        renderer_.reset();
        renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE));
        if (!renderer_) renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_TARGETTEXTURE));
    }
    if (!renderer_) {
        reason = SDL_GetError();
        CloseDisplay();
        return false;
    }
    if (!MakePicture(CurrentLayout())) {
        reason = SDL_GetError();
        CloseDisplay();
        return false;
    }

    // Characters come from the key table only.
    SDL_StopTextInput();
    SDL_EventState(SDL_TEXTINPUT, SDL_IGNORE);
    SDL_EventState(SDL_TEXTEDITING, SDL_IGNORE);
    SDL_ShowCursor(SDL_DISABLE);

    // The window goes black at once; the picture follows when the program
    // first waits. The sound card is opened then too (or at the first tone,
    // if that comes first): looking for it can take a tenth of a second
    // where there is none, which the first page need not wait for.
    SDL_SetRenderDrawColor(renderer_.get(), 0, 0, 0, 255);
    SDL_RenderClear(renderer_.get());
    SDL_RenderPresent(renderer_.get());
    redraw_ = true;
    audioPending_ = true;
    lastWait_ = Clock::now();
    return true;
}

void SdlHost::OpenAudioIfPending() {
    if (!audioPending_) return;
    audioPending_ = false;
    sdlaudio::OpenAudio();  // silent without a device
}

void SdlHost::CloseDisplay() {
    audioPending_ = false;
    sdlaudio::CloseAudio();
    picture_.reset();
    pictureScaleX_ = 0;
    pictureScaleY_ = 0;
    pictureHeld_ = false;
    renderer_.reset();
    window_.reset();
    if (videoUp_) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        videoUp_ = false;
    }
}

void SdlHost::Finish(int /*code*/) {
    CloseDisplay();
    SDL_Quit();
}

sdlpicture::Layout SdlHost::CurrentLayout() {
    int outWidth = 0;
    int outHeight = 0;
    SDL_GetRendererOutputSize(renderer_.get(), &outWidth, &outHeight);
    return sdlpicture::ComputeLayout(outWidth, outHeight);
}

bool SdlHost::MakePicture(const sdlpicture::Layout& layout) {
    if (picture_ && pictureLayout_.scaleX == layout.scaleX && pictureLayout_.scaleY == layout.scaleY) return true;
    picture_.reset();
    pictureHeld_ = false;
    pictureLayout_ = layout;
    // The whole-number enlargement; if a texture that large cannot be had,
    // the plain 320x200 one (its columns then come out unevenly wide).
    for (const auto& [sx, sy] : {std::pair{layout.scaleX, layout.scaleY}, std::pair{1, 1}}) {
        picture_.reset(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                         ScreenWidth * sx, ScreenHeight * sy));
        if (picture_) {
            SDL_SetTextureScaleMode(picture_.get(), SDL_ScaleModeLinear);
            pictureScaleX_ = sx;
            pictureScaleY_ = sy;
            return true;
        }
    }
    pictureScaleX_ = 0;
    pictureScaleY_ = 0;
    return false;
}

bool SdlHost::UpdatePicture() {
    const auto pixels = ScreenPixels();
    // The box around the pixels that differ from those the texture holds.
    int top = ScreenHeight;
    int bottom = -1;
    int left = ScreenWidth;
    int right = -1;
    for (int y = 0; y < ScreenHeight; ++y) {
        const std::uint8_t* now = pixels.data() + static_cast<std::ptrdiff_t>(y) * ScreenWidth;
        const std::uint8_t* held = held_.data() + static_cast<std::ptrdiff_t>(y) * ScreenWidth;
        int first = 0;
        int last = ScreenWidth - 1;
        if (pictureHeld_) {
            if (std::memcmp(now, held, ScreenWidth) == 0) continue;
            while (now[first] == held[first]) ++first;
            while (now[last] == held[last]) --last;
        }
        top = std::min(top, y);
        bottom = y;
        left = std::min(left, first);
        right = std::max(right, last);
    }
    if (bottom < 0) return false;

    // Every pixel becomes ScaleX by ScaleY texels; the box goes to the
    // texture in bands of rows, through a buffer of moderate size.
    const int sx = pictureScaleX_;
    const int sy = pictureScaleY_;
    const int width = (right - left + 1) * sx;
    constexpr int BandTexels = 65536;
    const int bandRows = std::max(1, BandTexels / (width * sy));
    for (int y0 = top; y0 <= bottom; y0 += bandRows) {
        const int rows = std::min(bandRows, bottom - y0 + 1);
        band_.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(rows * sy));
        for (int r = 0; r < rows; ++r) {
            const std::uint8_t* from = pixels.data() + static_cast<std::ptrdiff_t>(y0 + r) * ScreenWidth + left;
            std::uint32_t* line = band_.data() + static_cast<std::ptrdiff_t>(r) * sy * width;
            for (int x = 0; x <= right - left; ++x) std::fill_n(line + x * sx, sx, sdlpicture::Palette[from[x] & 3U]);
            for (int k = 1; k < sy; ++k) std::copy_n(line, width, line + static_cast<std::ptrdiff_t>(k) * width);
        }
        const SDL_Rect rect{left * sx, y0 * sy, width, rows * sy};
        SDL_UpdateTexture(picture_.get(), &rect, band_.data(), width * static_cast<int>(sizeof(std::uint32_t)));
    }
    // Columns outside left..right are the same in every row: whole rows can be kept.
    std::copy(pixels.begin() + static_cast<std::ptrdiff_t>(top) * ScreenWidth,
              pixels.begin() + static_cast<std::ptrdiff_t>(bottom + 1) * ScreenWidth,
              held_.begin() + static_cast<std::ptrdiff_t>(top) * ScreenWidth);
    pictureHeld_ = true;
    return true;
}

void SdlHost::Present() {
    if (!renderer_) return;
    const sdlpicture::Layout layout = CurrentLayout();
    if (!MakePicture(layout)) return;
    const std::uint64_t generation = ScreenGeneration();
    const bool changed = UpdatePicture();
    shownGeneration_ = generation;
    if (!changed && !redraw_) return;  // the window shows this picture already

    // One smooth pass from the enlarged picture to its final size, between
    // black borders.
    SDL_Renderer* renderer = renderer_.get();
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    const SDL_Rect target{layout.picture.x, layout.picture.y, layout.picture.w, layout.picture.h};
    SDL_RenderCopy(renderer, picture_.get(), nullptr, &target);
    SDL_RenderPresent(renderer);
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
            picture_.reset();  // made again, and filled whole, at the next present
            pictureScaleX_ = 0;
            pictureScaleY_ = 0;
            pictureHeld_ = false;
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
        if (keyboard::PendingReads() > 0) {
            lastWait_ = Clock::now();
            return;
        }
        if (audioPending_) {
            OpenAudioIfPending();
            continue;  // keys may have come meanwhile
        }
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
    // Between the frames of an animation KeyPressed comes right after a Delay,
    // with the next frame half drawn (the sprite taken away, not yet put at
    // its next place); showing that would cost a present outside the Delays,
    // once a frame, and the pass would last longer by all of them. So the
    // picture is shown here only when the program has gone on for a while
    // without waiting.
    HandleEvents();
    if (Clock::now() - lastWait_ >= PollShowAfter) {
        PresentIfChanged();
        lastWait_ = Clock::now();
    }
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
    lastWait_ = Clock::now();
}

void SdlHost::StartSound(unsigned hz) {
    OpenAudioIfPending();
    sdlaudio::PlayTone(hz);
}

void SdlHost::StopSound() { sdlaudio::StopTone(); }

}  // namespace sdlhost
