// The window host: the tutorial in an SDL2 window, full screen at first (or,
// where no window manager does full screen, a window that covers the
// screen; Alt+Enter switches to a resizable window and back), keys by their
// place on a US keyboard, real time, the tone through the sound card.
//
// The screen is shown while the program waits (ReadKey, Delay), each time
// the picture has changed since it was last shown, so every frame of an
// animation is seen; showing it counts inside a Delay and never makes it
// longer. KeyPressed shows it only when the program has not waited for a
// while (it comes between the frames of an animation, after each Delay).
// Delay sleeps to its deadline (waking for events on the way; Delays that
// follow each other keep to one time line, platform/delay_line.h, so an
// animation keeps its pace), a wait for a key sleeps until an event comes:
// nothing spins. The picture follows the window's real size whenever it
// changes. Closing the window ends the
// program at once with exit code 0.
//
// How it draws is chosen once, before the window is made
// (sdl_renderer_choice.h): an SDL renderer where there is a GPU (or the user
// names one), else the window's own pixels, of which only the rectangle that
// changed is painted and sent to the display.
//
// Keys come from key presses and the desktop's repeat of held keys; the
// desktop's text input is not used. A key pressed while the type-ahead
// buffer is full (15 keys) is dropped without a sound.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/delay_line.h"
#include "platform/host.h"
#include "platform/sdl/sdl_picture.h"
#include "platform/sdl/sdl_renderer_choice.h"
#include "platform/sdl/sdl_scale.h"
#include "platform/shown_screen.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
union SDL_Event;

namespace sdlhost {

struct WindowDeleter {
    void operator()(SDL_Window* w) const;
};
struct RendererDeleter {
    void operator()(SDL_Renderer* r) const;
};
struct TextureDeleter {
    void operator()(SDL_Texture* t) const;
};

class SdlHost final : public platform::Host {
public:
    SdlHost();

    // The window, from the first frame to the end of the program.
    bool OpenDisplay(std::string& reason) override;
    void CloseDisplay() override;
    void Finish(int code) override;
    // Keys and real time.
    void WaitForKey() override;
    void PollKeys() override;
    void Wait(unsigned ms) override;
    std::uint64_t NowMs() override;
    std::uint32_t RandomSeed() override;
    // The tone through the sound card.
    void StartSound(unsigned hz) override;
    void StopSound() override;
    void FixSeed(std::uint32_t seed) { seed_ = seed; }  // the seed instead of the time of day

private:
    std::optional<std::uint32_t> seed_;
    void HandleEvent(const SDL_Event& event);
    void HandleEvents();  // everything that has come, without waiting
    void PresentIfChanged();
    void Present();
    void PresentRenderer();
    void PresentWindowPixels();
    sdlpicture::Layout CurrentLayout();
    bool MakePicture(const sdlpicture::Layout& layout);
    bool UpdatePicture();  // false when the texture held the picture already
    void ToggleFullScreen();
    void KeepOnScreen();
    void OpenAudioIfPending();

    std::chrono::steady_clock::time_point start_;
    bool videoUp_ = false;
    Drawing drawing_ = Drawing::WindowPixels;
    bool fullScreenRefused_ = false;  // no window manager that does full screen
    bool coversScreen_ = false;       // then: the window covers the screen (Alt+Enter)
    std::unique_ptr<SDL_Window, WindowDeleter> window_;
    std::unique_ptr<SDL_Renderer, RendererDeleter> renderer_;
    // The picture enlarged by whole factors without smoothing (each pixel
    // ScaleX by ScaleY texels), made on the CPU; only what changed since the
    // last present goes to the texture.
    std::unique_ptr<SDL_Texture, TextureDeleter> picture_;
    sdlpicture::Layout pictureLayout_;  // the layout it was made for
    int pictureScaleX_ = 0;             // its own enlargement (1 when only a plain one could be had)
    int pictureScaleY_ = 0;
    platform::ShownScreen shown_;      // what picture_ (or the window's pixels) holds
    std::vector<std::uint32_t> band_;  // enlarged rows on their way to the texture (or window)
    // The window's own pixels: the taps of each axis for the layout they
    // were made for.
    sdlpicture::Rect tapsFor_{0, 0, -1, -1};
    std::vector<sdlscale::Tap> xTaps_;
    std::vector<sdlscale::Tap> yTaps_;
    bool redraw_ = true;         // the window needs the picture again (shown, resized, ...)
    bool audioPending_ = false;  // the sound card is opened at the first wait for a key or the first tone
    std::chrono::steady_clock::time_point lastWait_;  // when the program last waited (or KeyPressed showed)
    platform::DelayLine delays_;                      // Delays that follow each other keep to one time line
};

}  // namespace sdlhost
