// The window host: the tutorial in an SDL2 window, full screen at first
// (Alt+Enter switches to a resizable window and back), keys by their place on
// a US keyboard, real time, the tone through the sound card.
//
// The screen is shown while the program waits (ReadKey, KeyPressed, Delay),
// each time the picture has changed since it was last shown, so every frame
// of an animation is seen; showing it counts inside a Delay and never makes
// it longer. Delay waits its time to within a millisecond, sleeping for all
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
    bool MakeTextures();
    void ToggleFullScreen();

    std::chrono::steady_clock::time_point start_;
    bool videoUp_ = false;
    std::unique_ptr<SDL_Window, WindowDeleter> window_;
    std::unique_ptr<SDL_Renderer, RendererDeleter> renderer_;
    std::unique_ptr<SDL_Texture, TextureDeleter> source_;    // 320x200, one texel a pixel
    std::unique_ptr<SDL_Texture, TextureDeleter> enlarged_;  // the whole-number enlargement
    int enlargedWidth_ = 0;
    int enlargedHeight_ = 0;
    bool targetsWork_ = false;
    std::vector<std::uint32_t> texels_;
    std::uint64_t shownGeneration_ = 0;
    bool redraw_ = true;  // the window needs the picture again (shown, resized, ...)
};

}  // namespace sdlhost
