// What a host supplies to the platform services: the SDL2 window
// (platform/sdl), the scripted replay host (platform/replay), the browser
// page (platform/web), the recorder that stands in front of one of them and
// writes what the pupil typed, or a test's own. Exactly one host is installed
// at a time; the services above call it and nothing else knows which one it
// is. What every host shares (the changed box, the palette, the pace of
// Delays) is in platform/'s host kit; ARCHITECTURE.md lists it.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

struct KeyOffer;

class Host {
public:
    virtual ~Host() = default;

    // Display. OpenDisplay fails with a reason (graphics start-up then fails).
    virtual bool OpenDisplay(std::string& reason) = 0;
    virtual void CloseDisplay() = 0;

    // Time and keys. Hosts put keys into the keyboard buffer with keyboard::PushKey.
    virtual void WaitForKey() = 0;        // returns once the buffer holds a key
    virtual void PollKeys() = 0;          // delivers the keys that are due, without waiting
    virtual void Wait(unsigned ms) = 0;   // Delay
    virtual void KeyRead(char /*ch*/) {}  // every character that ReadKey returns
    // The keys that act at the next waits (platform/key_offer.h), for a host
    // with an on-screen key pad; the others ignore it.
    virtual void KeysOffered(const KeyOffer& /*offer*/) {}
    virtual std::uint64_t NowMs() = 0;  // milliseconds since the program started

    // Speaker.
    virtual void StartSound(unsigned hz) = 0;
    virtual void StopSound() = 0;

    // Observers.
    virtual void RandomDrawn(int /*n*/, int /*result*/) {}
    virtual void PageStarted(int /*page*/) {}
    virtual std::uint32_t RandomSeed() = 0;

    // The program ends with this code (normal end or Halt); the host flushes
    // what it must. The process ends right after.
    virtual void Finish(int /*code*/) {}
};

void InstallHost(Host* host);  // not owned; must outlive its use
Host& CurrentHost();

}  // namespace platform
