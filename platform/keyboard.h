// The keyboard service: a PC-style type-ahead buffer of 15 keys. A key is a
// character and a scan code; a key without a character (arrows, PgUp, F-keys)
// is read as two characters, 0 and then its scan code.
#pragma once

#include <cstdint>

char ReadKey();     // waits for a key (the host presents the screen while it waits)
bool KeyPressed();  // true while a key, or the second half of one, is waiting

namespace keyboard {

inline constexpr int BufferSize = 15;

// Scan codes of keys without a character.
inline constexpr std::uint8_t ScanF1 = 0x3B;  // F1..F10 are 0x3B..0x44
inline constexpr std::uint8_t ScanF11 = 0x85;
inline constexpr std::uint8_t ScanF12 = 0x86;
inline constexpr std::uint8_t ScanHome = 0x47;
inline constexpr std::uint8_t ScanUp = 0x48;
inline constexpr std::uint8_t ScanPgUp = 0x49;
inline constexpr std::uint8_t ScanLeft = 0x4B;
inline constexpr std::uint8_t ScanRight = 0x4D;
inline constexpr std::uint8_t ScanEnd = 0x4F;
inline constexpr std::uint8_t ScanDown = 0x50;
inline constexpr std::uint8_t ScanPgDn = 0x51;
inline constexpr std::uint8_t ScanIns = 0x52;
inline constexpr std::uint8_t ScanDel = 0x53;

struct Key {
    char ch;            // the character, or 0 for a key without one
    std::uint8_t scan;  // its scan code (read second when ch is 0)
};

// Hosts put keys in; false when the buffer already holds 15 keys (refused).
bool PushKey(Key key);
// Empties the buffer and any half-read key (start-up and tests).
void ResetKeyboard();
// How many reads are waiting (a key without a character counts twice until read).
int PendingReads();

}  // namespace keyboard
