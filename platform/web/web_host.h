// The web host: the tutorial in a browser page. The 320x200 picture goes to
// a <canvas>, keys come from the page's keydown events (and its touch key
// pad, told which keys act now) by physical key, the speaker is a square wave through Web Audio, and
// the waits (ReadKey, KeyPressed, Delay) become waits of the browser's own:
// the program's stack is set aside (asyncify) while a timer or a key is
// awaited, so the page stays alive and nothing runs in between.
//
// The browser half lives in web_host.js; this half keeps the program's side.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/delay_line.h"
#include "platform/host.h"
#include "platform/shown_screen.h"

namespace webhost {

class WebHost final : public platform::Host {
public:
    WebHost();

    bool OpenDisplay(std::string& reason) override;
    void CloseDisplay() override;
    void WaitForKey() override;
    void PollKeys() override;
    void Wait(unsigned ms) override;
    void KeyRead(char ch) override;
    void PageStarted(int page) override;
    void KeysOffered(const platform::KeyOffer& offer) override;
    std::uint64_t NowMs() override;
    void StartSound(unsigned hz) override;
    void StopSound() override;
    std::uint32_t RandomSeed() override;
    void Finish(int code) override;

private:
    void TakeKeys();  // the page's waiting key presses into the keyboard buffer
    void Present();   // the pixels that changed since the last time to the canvas

    double start_ = 0;  // performance.now() when the program started
    bool open_ = false;
    platform::ShownScreen shown_;  // what the canvas shows
    platform::DelayLine delays_;   // Delays that follow each other keep to one time line
    double lastYield_ = 0;         // when the browser last had its turn (a timer or a key wait)
    std::vector<int> offerTaps_;   // the offered tap rows as the page takes them: top, bottom, key
};

}  // namespace webhost
