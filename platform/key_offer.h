// The keys that act now, told to the host before the program waits for one:
// a host with an on-screen key pad offers only these, and maps a tap on the
// picture to a key. Hosts with a real keyboard ignore it; nothing the
// program does depends on it.
#pragma once

#include <span>
#include <string_view>

namespace platform {

// A band of screen rows that stands for a key (a topic's line on the
// contents page): a tap between top and bottom presses that key.
struct TapRow {
    int top;
    int bottom;
    char key;
};

struct KeyOffer {
    std::string_view chars{};        // the characters whose keys act now, in no particular order
    bool pgUp = false;               // PgUp acts (back one page)
    bool goOn = false;               // any other key goes on (a page end, a pause, a praise); Enter does
    bool still = false;              // a page end with nothing moving or to turn: a tap on the picture goes on
    bool turning = false;            // the digits among chars turn a clock's hands (a held one may repeat)
    bool field = false;              // a field still empty: Enter acts once a character is typed
    std::span<const TapRow> taps{};  // rows of the picture that stand for keys
};

// Tells the installed host; the host copies what it keeps.
void OfferKeys(const KeyOffer& offer);

}  // namespace platform
