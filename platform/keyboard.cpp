// The type-ahead buffer of 15 keys and the two-read keys without a character.
#include "platform/keyboard.h"

#include <array>
#include <optional>

#include "platform/host.h"

namespace {

std::array<keyboard::Key, keyboard::BufferSize> buffer{};
int head = 0;                             // the oldest key
int count = 0;                            // keys in the buffer
std::optional<std::uint8_t> pendingScan;  // the second half of a key already half read

keyboard::Key PopKey() {
    const keyboard::Key key = buffer[static_cast<std::size_t>(head)];
    head = (head + 1) % keyboard::BufferSize;
    --count;
    return key;
}

}  // namespace

char ReadKey() {
    platform::Host& host = platform::CurrentHost();
    char result = 0;
    if (pendingScan) {
        result = static_cast<char>(*pendingScan);
        pendingScan.reset();
    } else {
        while (count == 0) host.WaitForKey();
        const keyboard::Key key = PopKey();
        if (key.ch == 0) pendingScan = key.scan;
        result = key.ch;
    }
    host.KeyRead(result);
    return result;
}

bool KeyPressed() {
    platform::CurrentHost().PollKeys();
    return pendingScan.has_value() || count > 0;
}

namespace keyboard {

bool PushKey(Key key) {
    if (count == BufferSize) return false;
    buffer[static_cast<std::size_t>((head + count) % BufferSize)] = key;
    ++count;
    return true;
}

void ResetKeyboard() {
    head = 0;
    count = 0;
    pendingScan.reset();
}

int PendingReads() {
    int reads = pendingScan ? 1 : 0;
    for (int i = 0; i < count; ++i) {
        reads += buffer[static_cast<std::size_t>((head + i) % BufferSize)].ch == 0 ? 2 : 1;
    }
    return reads;
}

}  // namespace keyboard
