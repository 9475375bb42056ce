// The window host: the tutorial in an SDL2 window, full screen at first
// (Alt+Enter switches to a resizable window and back), keys by their place on
// a US keyboard, real time, the tone through the sound card.
//
// The screen is shown while the program waits (ReadKey, Delay), each time
// the picture has changed since it was last shown, so every frame of an
// animation is seen; showing it counts inside a Delay and never makes it
// longer. KeyPressed shows it only when the program has not waited for a
// while (it comes between the frames of an animation, after each Delay). Delay waits its time to within a millisecond, sleeping for all
// but the last part of it; a wait for a key sleeps until an event comes.
// Closing the window ends the program at once with exit code 0.
//
// Keys come from key presses and the desktop's repeat of held keys; the
// desktop's text input is not used. A key pressed while the type-ahead
// buffer is full (15 keys) is dropped without a sound.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/host.h"
#include "platform/sdl/sdl_picture.h"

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

    bool OpenDisplay(std::string& reason) override;
    void CloseDisplay() override;
    void WaitForKey() override;
    void PollKeys() override;
    void Wait(unsigned ms) override;
    std::uint64_t NowMs() override;
    void StartSound(unsigned hz) override;
    void StopSound() override;
    std::uint32_t RandomSeed() override;
    void Finish(int code) override;

private:
    void HandleEvent(const SDL_Event& event);
    void HandleEvents();          // everything that has come, without waiting
    void PresentIfChanged();
    void Present();
    sdlpicture::Layout CurrentLayout();
    bool MakePicture(const sdlpicture::Layout& layout);
    bool UpdatePicture();  // false when the texture held the picture already
    void ToggleFullScreen();
    void OpenAudioIfPending();

    std::chrono::steady_clock::time_point start_;
    bool videoUp_ = false;
    std::unique_ptr<SDL_Window, WindowDeleter> window_;
    std::unique_ptr<SDL_Renderer, RendererDeleter> renderer_;
    // The picture enlarged by whole factors without smoothing (each pixel
    // ScaleX by ScaleY texels), made on the CPU; only what changed since the
    // last present goes to the texture.
    std::unique_ptr<SDL_Texture, TextureDeleter> picture_;
    sdlpicture::Layout pictureLayout_;  // the layout it was made for
    int pictureScaleX_ = 0;             // its own enlargement (1 when only a plain one could be had)
    int pictureScaleY_ = 0;
    bool pictureHeld_ = false;          // picture_ holds the pixels of held_
    std::vector<std::uint8_t> held_;    // 320x200 palette indices
    std::vector<std::uint32_t> band_;   // enlarged rows on their way to the texture
    std::uint64_t shownGeneration_ = 0;
    bool redraw_ = true;  // the window needs the picture again (shown, resized, ...)
    bool audioPending_ = false;  // the sound card is opened at the first wait for a key or the first tone
    std::chrono::steady_clock::time_point lastWait_;  // when the program last waited (or KeyPressed showed)
};

}  // namespace sdlhost
