// When the keys of a script are pressed, the rule that the replay host and
// the tests' own host keep alike: a key is pressed its wait after the moment
// the program read the key before it (for a key without a character, its
// second read), the first key its wait after time 0; once pressed it waits in
// the type-ahead buffer until the program takes it, and the next key's time
// is known only when it has been read.
#pragma once

#include <cstdint>

#include "platform/keyboard.h"

namespace replay {

class KeySchedule {
public:
    // When a key with this wait is pressed, once the key before it is read.
    std::uint64_t Due(std::uint64_t wait) const { return lastRead_ + wait; }
    std::uint64_t LastRead() const { return lastRead_; }
    // The pressed key is waiting to be read (once, or twice without a character).
    bool Waiting() const { return readsLeft_ > 0; }
    // The read to come is the scan code of a key without a character.
    bool ScanCodeNext() const { return noChar_ && readsLeft_ == 1; }

    void Pressed(keyboard::Key key) {
        noChar_ = key.ch == 0;
        readsLeft_ = noChar_ ? 2 : 1;
    }
    // A read of the pressed key at now; true when it was its last one.
    bool Read(std::uint64_t now) {
        if (readsLeft_ == 0 || --readsLeft_ > 0) return false;
        lastRead_ = now;
        return true;
    }
    // The pressed key is gone unread (emptied with the buffer): read at now.
    void Dropped(std::uint64_t now) {
        readsLeft_ = 0;
        lastRead_ = now;
    }

private:
    std::uint64_t lastRead_ = 0;
    int readsLeft_ = 0;
    bool noChar_ = false;
};

}  // namespace replay
