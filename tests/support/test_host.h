// A host for unit tests that run parts of the program in the test process:
// no display, virtual time, keys given by the test. Each key is pressed a
// given number of milliseconds after the key before it was read (0: at once),
// by the replay host's own rule (replay::KeySchedule). Everything the program does with the host is
// written to events, one text a line ("key 13", "sound 400", "nosound",
// "delay 100", "random 3 1", "page 2").
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host.h"
#include "platform/key_offer.h"
#include "platform/replay/key_schedule.h"

class TestHost : public platform::Host {
public:
    // Installs itself and sets the program's state as start-up leaves it:
    // graphics up (cleared screen, default drawing state, the measured aspect
    // ratio), the keyboard and the clock registry empty, the random generator
    // seeded with seed, the pupil's name one blank. Uninstalls on destruction.
    TestHost();
    ~TestHost() override;
    TestHost(const TestHost&) = delete;
    TestHost& operator=(const TestHost&) = delete;

    // Queue keys. after: milliseconds after the previous key was read.
    void Press(char ch, unsigned after = 0);
    void PressScan(std::uint8_t scan, unsigned after = 0);  // a key without a character
    void Type(std::string_view text);                       // each character one key, at once
    // Keys as text: each character one key; '\x01' and a byte: a key without
    // a character with that scan code (ScanKey); '|': the next key comes
    // pause ms after the one before it was read, every other key at once.
    void Queue(std::string_view keys, unsigned pause);
    static std::string ScanKey(std::uint8_t scan) { return std::string{'\x01', static_cast<char>(scan)}; }
    std::size_t KeysLeft() const { return queue_.size(); }

    std::vector<std::string> events;
    std::uint64_t now = 0;
    std::uint32_t seed = 1;
    int outOfKeys = 0;  // reads after the last queued key (each answered with Enter)

    // Each offer of the keys that act (KeysOffered), as the host received it,
    // with the number of events there were then.
    struct Offered {
        std::size_t at = 0;
        std::string chars;
        bool pgUp = false;
        bool goOn = false;
        bool still = false;
        bool turning = false;
        bool field = false;
        std::vector<platform::TapRow> taps;
    };
    std::vector<Offered> offers;

    // Lines of events that start with prefix ("key", "sound", ...).
    std::vector<std::string> Events(std::string_view prefix) const;

    bool OpenDisplay(std::string& reason) override;
    void CloseDisplay() override {}
    void WaitForKey() override;
    void PollKeys() override;
    void Wait(unsigned ms) override;
    void KeyRead(char ch) override;
    void KeysOffered(const platform::KeyOffer& offer) override {
        offers.push_back({events.size(),
                          std::string(offer.chars),
                          offer.pgUp,
                          offer.goOn,
                          offer.still,
                          offer.turning,
                          offer.field,
                          {offer.taps.begin(), offer.taps.end()}});
    }
    std::uint64_t NowMs() override { return now; }
    void StartSound(unsigned hz) override;
    void StopSound() override;
    void RandomDrawn(int n, int result) override;
    void PageStarted(int page) override;
    std::uint32_t RandomSeed() override { return seed; }

private:
    struct Queued {
        char ch;
        std::uint8_t scan;
        unsigned after;
    };
    std::deque<Queued> queue_;
    replay::KeySchedule schedule_;
    void Deliver(keyboard::Key key);
};
