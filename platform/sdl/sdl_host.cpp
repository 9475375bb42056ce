// The SDL2 window host.
#include "platform/sdl/sdl_host.h"

#include <SDL.h>

#include <time.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>

#include "platform/graph.h"
#include "platform/key_table.h"
#include "platform/keyboard.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_picture.h"
#include "platform/sdl/sdl_quiet.h"
#include "platform/sdl/sdl_renderer_choice.h"
#include "platform/sdl/sdl_x11.h"
#include "platform/system.h"

// The key table names key positions by SDL's numbers.
constexpr bool SamePos(keytable::Pos ours, SDL_Scancode sdl) { return static_cast<int>(ours) == static_cast<int>(sdl); }
static_assert(SamePos(keytable::PosA, SDL_SCANCODE_A) && SamePos(keytable::PosZ, SDL_SCANCODE_Z));
static_assert(SamePos(keytable::Pos1, SDL_SCANCODE_1) && SamePos(keytable::Pos0, SDL_SCANCODE_0));
static_assert(SamePos(keytable::PosReturn, SDL_SCANCODE_RETURN) && SamePos(keytable::PosSpace, SDL_SCANCODE_SPACE));
static_assert(SamePos(keytable::PosEscape, SDL_SCANCODE_ESCAPE) && SamePos(keytable::PosTab, SDL_SCANCODE_TAB));
static_assert(SamePos(keytable::PosBackspace, SDL_SCANCODE_BACKSPACE) &&
              SamePos(keytable::PosMinus, SDL_SCANCODE_MINUS));
static_assert(SamePos(keytable::PosBackslash, SDL_SCANCODE_BACKSLASH) &&
              SamePos(keytable::PosSlash, SDL_SCANCODE_SLASH));
static_assert(SamePos(keytable::PosSemicolon, SDL_SCANCODE_SEMICOLON) &&
              SamePos(keytable::PosGrave, SDL_SCANCODE_GRAVE));
static_assert(SamePos(keytable::PosF1, SDL_SCANCODE_F1) && SamePos(keytable::PosF12, SDL_SCANCODE_F12));
static_assert(SamePos(keytable::PosInsert, SDL_SCANCODE_INSERT) &&
              SamePos(keytable::PosPageDown, SDL_SCANCODE_PAGEDOWN));
static_assert(SamePos(keytable::PosRight, SDL_SCANCODE_RIGHT) && SamePos(keytable::PosUp, SDL_SCANCODE_UP));
static_assert(SamePos(keytable::PosKpDivide, SDL_SCANCODE_KP_DIVIDE) &&
              SamePos(keytable::PosKpEnter, SDL_SCANCODE_KP_ENTER));
static_assert(SamePos(keytable::PosKp1, SDL_SCANCODE_KP_1) && SamePos(keytable::PosKp0, SDL_SCANCODE_KP_0));
static_assert(SamePos(keytable::PosKpPeriod, SDL_SCANCODE_KP_PERIOD));

namespace sdlhost {

void WindowDeleter::operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
void RendererDeleter::operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
void TextureDeleter::operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }

namespace {

using Clock = std::chrono::steady_clock;

// The desktop entry's names, Hebrew and English; the English one alone
// where X's old title must be Latin-1 (a window manager of the desktop
// standard shows the first from its own UTF-8 title).
constexpr const char* WindowTitle = "לומדים לקרוא שעון - Clock Tutorial";
constexpr const char* LatinWindowTitle = "Clock Tutorial";

// The desktop icon (the greeting page's clock), made at build time.
#include "window_icon.inc"

void SetWindowIcon(SDL_Window* window) {
    // SDL copies the pixels; the surface only lends them.
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> icon(
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(WindowIconPixels.data()), WindowIconSize,
                                           WindowIconSize, 32, WindowIconSize * 4, SDL_PIXELFORMAT_ARGB8888),
        SDL_FreeSurface);
    if (icon) SDL_SetWindowIcon(window, icon.get());
}

// Sleeps until the steady clock reaches the deadline (no sooner, to within
// the kernel's timer slack).
void SleepUntil(Clock::time_point deadline) {
    const auto since = deadline.time_since_epoch();
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(since);
    timespec at{};
    at.tv_sec = static_cast<time_t>(seconds.count());
    at.tv_nsec = static_cast<long>(std::chrono::duration_cast<std::chrono::nanoseconds>(since - seconds).count());
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr) == EINTR) {
    }
}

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

SdlHost::SdlHost() : start_(Clock::now()) {}

std::uint64_t SdlHost::NowMs() {
    return static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start_).count());
}

std::uint32_t SdlHost::RandomSeed() {
    if (seed_) return *seed_;
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(sinceEpoch).count());
}

bool SdlHost::OpenDisplay(std::string& reason) {
    // What the display and GL libraries say while SDL looks for a display and
    // a renderer stays off the console; failures come back in the reason.
    const OpeningDisplay opening;
    const sdlquiet::QuietConsole quiet;
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    // The software renderer (when it is named) draws straight into the
    // window's own pixels too, not through a GL texture.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    sdlx11::InstallErrorHandler();
    sdlx11::DisplayClosing(false);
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
    DrawingChoice choice = ChooseDrawing();
    // Full screen, as the desktop gives it; where it gives none, a window
    // that covers the screen.
    fullScreenRefused_ = sdlx11::FullScreenRefused(SDL_GetCurrentVideoDriver());
    int x = SDL_WINDOWPOS_CENTERED;
    int y = SDL_WINDOWPOS_CENTERED;
    int width = 0;
    int height = 0;
    WindowedSize(width, height);
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    SDL_Rect screen{};
    if (!fullScreenRefused_) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    } else if (SDL_GetDisplayBounds(0, &screen) == 0) {
        x = screen.x;
        y = screen.y;
        width = screen.w;
        height = screen.h;
        coversScreen_ = true;
    }
    window_.reset(SDL_CreateWindow(WindowTitle, x, y, width, height, flags | choice.windowFlags));
    if (!window_ && choice.windowFlags != 0 && !choice.named) {
        // No GL to be had for the window: its own pixels.
        choice = DrawingChoice{};
        window_.reset(SDL_CreateWindow(WindowTitle, x, y, width, height, flags));
    }
    if (!window_) {
        reason = SDL_GetError();
        CloseDisplay();
        return false;
    }
    SDL_SetWindowMinimumSize(window_.get(), 320, 240);
    SetWindowIcon(window_.get());
    sdlx11::SetLatinTitle(window_.get(), LatinWindowTitle);

    drawing_ = choice.drawing;
    if (drawing_ == Drawing::Renderer) {
        // The renderer named, or the one SDL picks; never vsync, which would
        // make presenting wait for the monitor inside a Delay.
        for (const Uint32 rendererFlags : {Uint32{SDL_RENDERER_TARGETTEXTURE}, Uint32{0}}) {
            renderer_.reset(SDL_CreateRenderer(window_.get(), -1, rendererFlags));
            if (renderer_) break;
        }
        if (!choice.named && (!renderer_ || GlWithoutGpu(renderer_.get()))) {
            renderer_.reset();
            drawing_ = Drawing::WindowPixels;
        }
        if (drawing_ == Drawing::Renderer && (!renderer_ || !MakePicture(CurrentLayout()))) {
            reason = SDL_GetError();
            CloseDisplay();
            return false;
        }
    }
    if (drawing_ == Drawing::WindowPixels && SDL_GetWindowSurface(window_.get()) == nullptr) {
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
    if (renderer_) {
        SDL_SetRenderDrawColor(renderer_.get(), 0, 0, 0, 255);
        SDL_RenderClear(renderer_.get());
        SDL_RenderPresent(renderer_.get());
    } else if (SDL_Surface* surface = SDL_GetWindowSurface(window_.get())) {
        SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
        SDL_UpdateWindowSurface(window_.get());
    }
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
    sdlx11::DisplayClosing(true);
    audioPending_ = false;
    sdlaudio::CloseAudio();
    picture_.reset();
    pictureScaleX_ = 0;
    pictureScaleY_ = 0;
    shown_.Forget();
    tapsFor_ = sdlpicture::Rect{0, 0, -1, -1};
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
    shown_.Forget();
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
    const auto changed = shown_.TakeChanges();
    if (!changed) return false;
    const platform::ScreenBox& box = *changed;
    const auto pixels = ScreenPixels();
    // Every pixel becomes ScaleX by ScaleY texels; the box goes to the
    // texture in bands of rows, through a buffer of moderate size.
    const int sx = pictureScaleX_;
    const int sy = pictureScaleY_;
    const int width = (box.right - box.left + 1) * sx;
    constexpr int BandTexels = 65536;
    const int bandRows = std::max(1, BandTexels / (width * sy));
    for (int y0 = box.top; y0 <= box.bottom; y0 += bandRows) {
        const int rows = std::min(bandRows, box.bottom - y0 + 1);
        band_.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(rows * sy));
        for (int r = 0; r < rows; ++r) {
            const std::uint8_t* from = pixels.data() + static_cast<std::ptrdiff_t>(y0 + r) * ScreenWidth + box.left;
            std::uint32_t* line = band_.data() + static_cast<std::ptrdiff_t>(r) * sy * width;
            for (int x = 0; x <= box.right - box.left; ++x) {
                std::fill_n(line + x * sx, sx, sdlpicture::Palette[from[x] & 3U]);
            }
            for (int k = 1; k < sy; ++k) std::copy_n(line, width, line + static_cast<std::ptrdiff_t>(k) * width);
        }
        const SDL_Rect rect{box.left * sx, y0 * sy, width, rows * sy};
        SDL_UpdateTexture(picture_.get(), &rect, band_.data(), width * static_cast<int>(sizeof(std::uint32_t)));
    }
    return true;
}

void SdlHost::Present() {
    if (drawing_ == Drawing::Renderer) {
        PresentRenderer();
    } else {
        PresentWindowPixels();
    }
}

void SdlHost::PresentRenderer() {
    if (!renderer_) return;
    const sdlpicture::Layout layout = CurrentLayout();
    if (!MakePicture(layout)) return;
    const bool changed = UpdatePicture();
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

void SdlHost::PresentWindowPixels() {
    if (!window_) return;
    // SDL makes the surface again, at the window's new size, after a change.
    SDL_Surface* surface = SDL_GetWindowSurface(window_.get());
    if (surface == nullptr) return;
    const sdlpicture::Layout layout = sdlpicture::ComputeLayout(surface->w, surface->h);
    if (!(layout.picture == tapsFor_)) {
        xTaps_ = sdlscale::AxisTaps(ScreenWidth, layout.picture.w);
        yTaps_ = sdlscale::AxisTaps(ScreenHeight, layout.picture.h);
        tapsFor_ = layout.picture;
        redraw_ = true;
    }
    const std::optional<platform::ScreenBox> changed = shown_.TakeChanges();
    if (!changed && !redraw_) return;

    // The output rectangle (relative to the picture's corner) to paint.
    const sdlpicture::Rect& at = layout.picture;
    sdlpicture::Rect part{0, 0, at.w, at.h};
    if (!redraw_) {
        const auto xs = sdlscale::OutputSpan(xTaps_, changed->left, changed->right);
        const auto ys = sdlscale::OutputSpan(yTaps_, changed->top, changed->bottom);
        part = sdlpicture::Rect{xs[0], ys[0], xs[1] - xs[0] + 1, ys[1] - ys[0] + 1};
        if (part.w <= 0 || part.h <= 0) return;
    }

    const SDL_PixelFormat* format = surface->format;
    const auto byteChannel = [](Uint32 mask) {
        return mask == 0xFFU || mask == 0xFF00U || mask == 0xFF0000U || mask == 0xFF000000U;
    };
    const bool direct = format->BytesPerPixel == 4 && byteChannel(format->Rmask) && byteChannel(format->Gmask) &&
                        byteChannel(format->Bmask);
    std::array<std::uint32_t, 4> palette = sdlpicture::Palette;
    if (direct) {
        for (std::uint32_t& c : palette) c = SDL_MapRGB(format, (c >> 16) & 0xFFU, (c >> 8) & 0xFFU, c & 0xFFU);
    }
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
    if (redraw_) SDL_FillRect(surface, nullptr, SDL_MapRGB(format, 0, 0, 0));
    const auto pixels = ScreenPixels();
    auto* base = static_cast<std::uint8_t*>(surface->pixels) +
                 static_cast<std::ptrdiff_t>(at.y + part.y) * surface->pitch +
                 static_cast<std::ptrdiff_t>(at.x + part.x) * format->BytesPerPixel;
    if (direct) {
        sdlscale::Paint(pixels, ScreenWidth, xTaps_, yTaps_, palette, part.x, part.y, part.w, part.h,
                        reinterpret_cast<std::uint32_t*>(base), surface->pitch / 4);
    } else {
        // Another pixel format: painted as ARGB8888, then converted.
        band_.resize(static_cast<std::size_t>(part.w) * static_cast<std::size_t>(part.h));
        sdlscale::Paint(pixels, ScreenWidth, xTaps_, yTaps_, palette, part.x, part.y, part.w, part.h, band_.data(),
                        part.w);
        SDL_ConvertPixels(part.w, part.h, SDL_PIXELFORMAT_ARGB8888, band_.data(), part.w * 4, format->format, base,
                          surface->pitch);
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    if (redraw_) {
        SDL_UpdateWindowSurface(window_.get());
    } else {
        const SDL_Rect rect{at.x + part.x, at.y + part.y, part.w, part.h};
        SDL_UpdateWindowSurfaceRects(window_.get(), &rect, 1);
    }
    redraw_ = false;
}

void SdlHost::PresentIfChanged() {
    if (window_ && (redraw_ || shown_.MayHaveChanged())) Present();
}

void SdlHost::ToggleFullScreen() {
    if (!window_) return;
    if (fullScreenRefused_) {
        // Between covering the screen and a window in its middle.
        SDL_Rect screen{};
        if (SDL_GetDisplayBounds(0, &screen) != 0) return;
        int width = screen.w;
        int height = screen.h;
        if (coversScreen_) WindowedSize(width, height);
        SDL_SetWindowSize(window_.get(), width, height);
        SDL_SetWindowPosition(window_.get(), screen.x + (screen.w - width) / 2, screen.y + (screen.h - height) / 2);
        coversScreen_ = !coversScreen_;
        SDL_ShowCursor(coversScreen_ ? SDL_DISABLE : SDL_ENABLE);
        redraw_ = true;
        // SDL waits for the window manager to place the window and takes
        // the place it gives as its own, so no move is told of: the rule
        // of the start is applied here (and again if the frame comes later).
        KeepOnScreen();
        return;
    }
    const bool full = (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN) != 0;
    SDL_SetWindowFullscreen(window_.get(), full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    SDL_ShowCursor(full ? SDL_ENABLE : SDL_DISABLE);
    redraw_ = true;
}

void SdlHost::KeepOnScreen() {
    // A window manager without full screen (twm) may frame the window that
    // covers the screen and move it down by its title bar: the window then
    // shrinks to what is left of the screen, so that nothing of the picture
    // is cut off at the bottom or the right.
    if (!window_ || !coversScreen_) return;
    SDL_Rect screen{};
    if (SDL_GetDisplayBounds(0, &screen) != 0) return;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    SDL_GetWindowPosition(window_.get(), &x, &y);
    SDL_GetWindowSize(window_.get(), &width, &height);
    int top = 0;
    int left = 0;
    int bottom = 0;
    int right = 0;
    if (SDL_GetWindowBordersSize(window_.get(), &top, &left, &bottom, &right) != 0) {
        bottom = 0;
        right = 0;
    }
    const int fitWidth = std::max(320, screen.x + screen.w - x - right);
    const int fitHeight = std::max(240, screen.y + screen.h - y - bottom);
    if (width > fitWidth || height > fitHeight) {
        SDL_SetWindowSize(window_.get(), std::min(width, fitWidth), std::min(height, fitHeight));
        redraw_ = true;
    }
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
            const keytable::Modifiers held{(mods & KMOD_SHIFT) != 0, (mods & KMOD_CTRL) != 0, (mods & KMOD_ALT) != 0,
                                           (mods & KMOD_CAPS) != 0, (mods & KMOD_NUM) != 0};
            if (const auto translated = keytable::TranslateKey(key.scancode, held)) {
                keyboard::PushKey(*translated);  // refused when the buffer is full: dropped
            }
            break;
        }
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_MOVED:
                    KeepOnScreen();
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    KeepOnScreen();
                    redraw_ = true;
                    break;
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_RESIZED:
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
            shown_.Forget();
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
            delays_.Break();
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
        // Until an event comes, or until the sound card has been silent
        // long enough to be closed.
        const int closeIn = sdlaudio::MsUntilIdle();
        SDL_Event event;
        if (closeIn < 0 ? SDL_WaitEvent(&event) != 0 : SDL_WaitEventTimeout(&event, closeIn) != 0) {
            HandleEvent(event);
        } else if (closeIn < 0) {
            SDL_Delay(10);  // the event queue failed: try again without spinning
        }
        sdlaudio::CloseIfIdle();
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
    // The frames of an animation are Delays one right after the other, on
    // one time line: how late the one before woke (a busy machine wakes a
    // sleeper a little late) is taken off this one.
    const auto begin = Clock::now();
    const double wait = delays_.Begin(duration<double, std::milli>(begin - start_).count(), ms);
    const auto deadline = begin + duration_cast<Clock::duration>(duration<double, std::milli>(wait));
    PresentIfChanged();  // inside the Delay: showing the picture does not lengthen it
    HandleEvents();
    while (true) {
        const auto left = deadline - Clock::now();
        if (left <= nanoseconds::zero()) break;
        const auto wholeMs = duration_cast<milliseconds>(left).count();
        if (wholeMs >= 2 && videoUp_) {
            // Events are taken as they come, for all but the last millisecond
            // or so (the event wait counts whole milliseconds and may wake late).
            SDL_Event event;
            if (SDL_WaitEventTimeout(&event, static_cast<int>(wholeMs - 1)) != 0) {
                HandleEvent(event);
                HandleEvents();
                PresentIfChanged();
            }
            continue;
        }
        // The rest is slept to the deadline itself.
        SleepUntil(deadline);
        break;
    }
    HandleEvents();
    sdlaudio::CloseIfIdle();
    lastWait_ = Clock::now();
}

void SdlHost::StartSound(unsigned hz) {
    OpenAudioIfPending();
    sdlaudio::PlayTone(hz);
}

void SdlHost::StopSound() { sdlaudio::StopTone(); }

}  // namespace sdlhost
