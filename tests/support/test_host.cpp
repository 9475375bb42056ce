/*
 * Plays the host for code under test, on a clock that jumps instead of sleeping. Queued keys go
 * through Deliver into the keyboard buffer and the key schedule, either when the program waits for
 * one or when it polls and one is due. KeyRead then reports the read to the schedule, from which
 * the next key's delay counts. Sounds, waits, reads, draws and page starts are logged in events in
 * call order.
 */
#include "support/test_host.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "clock/clock.h"
#include "kit/screen.h"
#include "lessons/answer_checks.h"
#include "platform/graph.h"
#include "platform/keyboard.h"
#include "platform/random.h"
#include "store/pupil.h"

TestHost::TestHost() {
    // The program's state as start-up leaves it, whatever a test before did.
    platform::InstallHost(this);
    keyboard::ResetKeyboard();
    StartGraphics(AspectRatio);
    ResetGraphState();
    InitClockUnit();
    SetRandomSeed(seed);
    PupilName = " ";
    SetHintsShown(false);  // the original screens; a test of the hint line turns it on
}

TestHost::~TestHost() {
    // Graphics are closed while this host is still installed.
    CloseGraph();
    platform::InstallHost(nullptr);
}

void TestHost::Press(char ch, unsigned after) { queue_.push_back({ch, 0, after}); }

void TestHost::PressScan(std::uint8_t scan, unsigned after) { queue_.push_back({0, scan, after}); }

void TestHost::Type(std::string_view text) {
    for (char c : text) Press(c);
}

// Queue("a|b", 500) makes b due 500 ms after a is read. The pause holds for one key only, and a
// '\x01' at the very end is queued as an ordinary character.
void TestHost::Queue(std::string_view keys, unsigned pause) {
    unsigned after = 0;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (keys[i] == '|') {
            after = pause;
            continue;
        }
        if (keys[i] == '\x01' && i + 1 < keys.size()) {
            PressScan(static_cast<std::uint8_t>(keys[++i]), after);
        } else {
            Press(keys[i], after);
        }
        after = 0;
    }
}

std::vector<std::string> TestHost::Events(std::string_view prefix) const {
    std::vector<std::string> out;
    for (const auto& e : events) {
        if (e.starts_with(prefix)) out.push_back(e);
    }
    return out;
}

bool TestHost::OpenDisplay(std::string& /*reason*/) { return true; }

void TestHost::Deliver(keyboard::Key key) {
    keyboard::PushKey(key);
    schedule_.Pressed(key);
}

void TestHost::WaitForKey() {
    // Enter keeps the program moving so that the test can fail and not hang. Only the first such
    // read is reported; the abort ends a loop that Enter never leaves.
    if (queue_.empty()) {
        ++outOfKeys;
        if (outOfKeys == 1) ADD_FAILURE() << "the program asked for a key after the test's last one";
        if (outOfKeys > 10000) std::abort();
        Deliver({'\r', 0x1C});
        return;
    }
    const Queued q = queue_.front();
    queue_.pop_front();
    // Jumps to the moment the key is due but never back: at 1200, a key due at 1000 leaves the
    // clock at 1200.
    now = std::max(now, schedule_.Due(q.after));
    Deliver({q.ch, q.scan});
}

// Leaves the clock alone, so a polling loop reaches a later key only if time moves elsewhere, as
// in Wait. A key still unread holds back the next, whose delay counts from that read.
void TestHost::PollKeys() {
    if (queue_.empty() || keyboard::PendingReads() > 0) return;
    if (schedule_.Due(queue_.front().after) > now) return;
    const Queued q = queue_.front();
    queue_.pop_front();
    Deliver({q.ch, q.scan});
}

void TestHost::Wait(unsigned ms) {
    events.push_back("delay " + std::to_string(ms));
    now += ms;
}

void TestHost::KeyRead(char ch) {
    // A key the test put in the buffer itself counts as read here too.
    if (!schedule_.Read(now) && !schedule_.Waiting()) schedule_.Dropped(now);
    events.push_back("key " + std::to_string(static_cast<unsigned char>(ch)));
}

void TestHost::StartSound(unsigned hz) { events.push_back("sound " + std::to_string(hz)); }

void TestHost::StopSound() { events.push_back("nosound"); }

void TestHost::RandomDrawn(int n, int result) {
    events.push_back("random " + std::to_string(n) + " " + std::to_string(result));
}

void TestHost::PageStarted(int page) { events.push_back("page " + std::to_string(page)); }
