// The key table that the window host and the web host share: what a PC
// keyboard with a US layout gives for each physical key, plain, with Shift,
// with Ctrl and with Alt, as the program reads it (a character, or 0
// followed by the scan code).
//
// Keys are found by their position, never by the character that the
// desktop's or the browser's layout would make, so the keys work the same
// under any layout, a Hebrew one included. The window host names a position
// by its USB usage number (SDL's scancode, the enum Pos below); the web host
// by the name the browser gives it (KeyboardEvent.code, the table's second
// column). Alt goes before Ctrl and Ctrl before Shift, as on a PC; Caps Lock
// shifts the letters only; on the numeric keypad NumLock, or Shift with
// NumLock off, gives the digits, and otherwise the navigation keys. Keys
// that give nothing on a PC (Shift alone, the keypad's 5 without NumLock, Alt
// with a keypad digit) give no key here.
//
// This header needs neither SDL nor a browser, so that tests can use it
// directly; the window host checks at compile time that Pos agrees with
// SDL's scancodes.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/keyboard.h"

namespace keytable {

// Physical key positions, by their USB usage numbers (as SDL_Scancode numbers them).
enum Pos : int {
    PosA = 4,
    PosB,
    PosC,
    PosD,
    PosE,
    PosF,
    PosG,
    PosH,
    PosI,
    PosJ,
    PosK,
    PosL,
    PosM,
    PosN,
    PosO,
    PosP,
    PosQ,
    PosR,
    PosS,
    PosT,
    PosU,
    PosV,
    PosW,
    PosX,
    PosY,
    PosZ,
    Pos1 = 30,
    Pos2,
    Pos3,
    Pos4,
    Pos5,
    Pos6,
    Pos7,
    Pos8,
    Pos9,
    Pos0,
    PosReturn = 40,
    PosEscape,
    PosBackspace,
    PosTab,
    PosSpace,
    PosMinus = 45,
    PosEquals,
    PosLeftBracket,
    PosRightBracket,
    PosBackslash,
    PosSemicolon = 51,
    PosApostrophe,
    PosGrave,
    PosComma,
    PosPeriod,
    PosSlash,
    PosF1 = 58,
    PosF2,
    PosF3,
    PosF4,
    PosF5,
    PosF6,
    PosF7,
    PosF8,
    PosF9,
    PosF10,
    PosF11,
    PosF12,
    PosInsert = 73,
    PosHome,
    PosPageUp,
    PosDelete,
    PosEnd,
    PosPageDown,
    PosRight = 79,
    PosLeft,
    PosDown,
    PosUp,
    PosKpDivide = 84,
    PosKpMultiply,
    PosKpMinus,
    PosKpPlus,
    PosKpEnter,
    PosKp1 = 89,
    PosKp2,
    PosKp3,
    PosKp4,
    PosKp5,
    PosKp6,
    PosKp7,
    PosKp8,
    PosKp9,
    PosKp0,
    PosKpPeriod,
};

// One entry of the table: a character (with the key's scan code), a key
// without a character (0, then the scan code Ext gives), or nothing.
struct Code {
    int value = -1;  // -1 nothing, 0..255 a character, 0x100 + scan: no character
};
inline constexpr Code None{};
constexpr Code Ch(int c) { return Code{c}; }
constexpr Code Ext(int scan) { return Code{0x100 + scan}; }

// Keypad rows give the digit column with NumLock and the navigation column without.
enum class Kind : std::uint8_t { Plain, Letter, Keypad };

struct KeyRow {
    int pos;
    std::string_view webCode;  // KeyboardEvent.code of the key
    std::uint8_t scan;         // the PC scan code of the key
    Kind kind;
    Code normal, shift, ctrl, alt;
    Code navigation = None;  // keypad keys without NumLock
};

// clang-format off
inline constexpr std::array KeyTable{
    //      position         web code         scan  kind           normal     shift      ctrl        alt
    KeyRow{PosEscape,       "Escape",        0x01, Kind::Plain,   Ch(27),    Ch(27),    Ch(27),     Ext(0x01)},
    KeyRow{Pos1,            "Digit1",        0x02, Kind::Plain,   Ch('1'),   Ch('!'),   None,       Ext(0x78)},
    KeyRow{Pos2,            "Digit2",        0x03, Kind::Plain,   Ch('2'),   Ch('@'),   Ext(0x03),  Ext(0x79)},
    KeyRow{Pos3,            "Digit3",        0x04, Kind::Plain,   Ch('3'),   Ch('#'),   None,       Ext(0x7A)},
    KeyRow{Pos4,            "Digit4",        0x05, Kind::Plain,   Ch('4'),   Ch('$'),   None,       Ext(0x7B)},
    KeyRow{Pos5,            "Digit5",        0x06, Kind::Plain,   Ch('5'),   Ch('%'),   None,       Ext(0x7C)},
    KeyRow{Pos6,            "Digit6",        0x07, Kind::Plain,   Ch('6'),   Ch('^'),   Ch(0x1E),   Ext(0x7D)},
    KeyRow{Pos7,            "Digit7",        0x08, Kind::Plain,   Ch('7'),   Ch('&'),   None,       Ext(0x7E)},
    KeyRow{Pos8,            "Digit8",        0x09, Kind::Plain,   Ch('8'),   Ch('*'),   None,       Ext(0x7F)},
    KeyRow{Pos9,            "Digit9",        0x0A, Kind::Plain,   Ch('9'),   Ch('('),   None,       Ext(0x80)},
    KeyRow{Pos0,            "Digit0",        0x0B, Kind::Plain,   Ch('0'),   Ch(')'),   None,       Ext(0x81)},
    KeyRow{PosMinus,        "Minus",         0x0C, Kind::Plain,   Ch('-'),   Ch('_'),   Ch(0x1F),   Ext(0x82)},
    KeyRow{PosEquals,       "Equal",         0x0D, Kind::Plain,   Ch('='),   Ch('+'),   None,       Ext(0x83)},
    KeyRow{PosBackspace,    "Backspace",     0x0E, Kind::Plain,   Ch(8),     Ch(8),     Ch(0x7F),   Ext(0x0E)},
    KeyRow{PosTab,          "Tab",           0x0F, Kind::Plain,   Ch(9),     Ext(0x0F), Ext(0x94),  Ext(0xA5)},
    KeyRow{PosQ,            "KeyQ",          0x10, Kind::Letter,  Ch('q'),   Ch('Q'),   Ch(0x11),   Ext(0x10)},
    KeyRow{PosW,            "KeyW",          0x11, Kind::Letter,  Ch('w'),   Ch('W'),   Ch(0x17),   Ext(0x11)},
    KeyRow{PosE,            "KeyE",          0x12, Kind::Letter,  Ch('e'),   Ch('E'),   Ch(0x05),   Ext(0x12)},
    KeyRow{PosR,            "KeyR",          0x13, Kind::Letter,  Ch('r'),   Ch('R'),   Ch(0x12),   Ext(0x13)},
    KeyRow{PosT,            "KeyT",          0x14, Kind::Letter,  Ch('t'),   Ch('T'),   Ch(0x14),   Ext(0x14)},
    KeyRow{PosY,            "KeyY",          0x15, Kind::Letter,  Ch('y'),   Ch('Y'),   Ch(0x19),   Ext(0x15)},
    KeyRow{PosU,            "KeyU",          0x16, Kind::Letter,  Ch('u'),   Ch('U'),   Ch(0x15),   Ext(0x16)},
    KeyRow{PosI,            "KeyI",          0x17, Kind::Letter,  Ch('i'),   Ch('I'),   Ch(0x09),   Ext(0x17)},
    KeyRow{PosO,            "KeyO",          0x18, Kind::Letter,  Ch('o'),   Ch('O'),   Ch(0x0F),   Ext(0x18)},
    KeyRow{PosP,            "KeyP",          0x19, Kind::Letter,  Ch('p'),   Ch('P'),   Ch(0x10),   Ext(0x19)},
    KeyRow{PosLeftBracket,  "BracketLeft",   0x1A, Kind::Plain,   Ch('['),   Ch('{'),   Ch(0x1B),   Ext(0x1A)},
    KeyRow{PosRightBracket, "BracketRight",  0x1B, Kind::Plain,   Ch(']'),   Ch('}'),   Ch(0x1D),   Ext(0x1B)},
    KeyRow{PosReturn,       "Enter",         0x1C, Kind::Plain,   Ch(13),    Ch(13),    Ch(10),     Ext(0x1C)},
    KeyRow{PosA,            "KeyA",          0x1E, Kind::Letter,  Ch('a'),   Ch('A'),   Ch(0x01),   Ext(0x1E)},
    KeyRow{PosS,            "KeyS",          0x1F, Kind::Letter,  Ch('s'),   Ch('S'),   Ch(0x13),   Ext(0x1F)},
    KeyRow{PosD,            "KeyD",          0x20, Kind::Letter,  Ch('d'),   Ch('D'),   Ch(0x04),   Ext(0x20)},
    KeyRow{PosF,            "KeyF",          0x21, Kind::Letter,  Ch('f'),   Ch('F'),   Ch(0x06),   Ext(0x21)},
    KeyRow{PosG,            "KeyG",          0x22, Kind::Letter,  Ch('g'),   Ch('G'),   Ch(0x07),   Ext(0x22)},
    KeyRow{PosH,            "KeyH",          0x23, Kind::Letter,  Ch('h'),   Ch('H'),   Ch(0x08),   Ext(0x23)},
    KeyRow{PosJ,            "KeyJ",          0x24, Kind::Letter,  Ch('j'),   Ch('J'),   Ch(0x0A),   Ext(0x24)},
    KeyRow{PosK,            "KeyK",          0x25, Kind::Letter,  Ch('k'),   Ch('K'),   Ch(0x0B),   Ext(0x25)},
    KeyRow{PosL,            "KeyL",          0x26, Kind::Letter,  Ch('l'),   Ch('L'),   Ch(0x0C),   Ext(0x26)},
    KeyRow{PosSemicolon,    "Semicolon",     0x27, Kind::Plain,   Ch(';'),   Ch(':'),   None,       Ext(0x27)},
    KeyRow{PosApostrophe,   "Quote",         0x28, Kind::Plain,   Ch('\''),  Ch('"'),   None,       Ext(0x28)},
    KeyRow{PosGrave,        "Backquote",     0x29, Kind::Plain,   Ch('`'),   Ch('~'),   None,       Ext(0x29)},
    KeyRow{PosBackslash,    "Backslash",     0x2B, Kind::Plain,   Ch('\\'),  Ch('|'),   Ch(0x1C),   Ext(0x2B)},
    KeyRow{PosZ,            "KeyZ",          0x2C, Kind::Letter,  Ch('z'),   Ch('Z'),   Ch(0x1A),   Ext(0x2C)},
    KeyRow{PosX,            "KeyX",          0x2D, Kind::Letter,  Ch('x'),   Ch('X'),   Ch(0x18),   Ext(0x2D)},
    KeyRow{PosC,            "KeyC",          0x2E, Kind::Letter,  Ch('c'),   Ch('C'),   Ch(0x03),   Ext(0x2E)},
    KeyRow{PosV,            "KeyV",          0x2F, Kind::Letter,  Ch('v'),   Ch('V'),   Ch(0x16),   Ext(0x2F)},
    KeyRow{PosB,            "KeyB",          0x30, Kind::Letter,  Ch('b'),   Ch('B'),   Ch(0x02),   Ext(0x30)},
    KeyRow{PosN,            "KeyN",          0x31, Kind::Letter,  Ch('n'),   Ch('N'),   Ch(0x0E),   Ext(0x31)},
    KeyRow{PosM,            "KeyM",          0x32, Kind::Letter,  Ch('m'),   Ch('M'),   Ch(0x0D),   Ext(0x32)},
    KeyRow{PosComma,        "Comma",         0x33, Kind::Plain,   Ch(','),   Ch('<'),   None,       Ext(0x33)},
    KeyRow{PosPeriod,       "Period",        0x34, Kind::Plain,   Ch('.'),   Ch('>'),   None,       Ext(0x34)},
    KeyRow{PosSlash,        "Slash",         0x35, Kind::Plain,   Ch('/'),   Ch('?'),   None,       Ext(0x35)},
    KeyRow{PosSpace,        "Space",         0x39, Kind::Plain,   Ch(' '),   Ch(' '),   Ch(' '),    Ch(' ')},
    KeyRow{PosF1,           "F1",            0x3B, Kind::Plain,   Ext(0x3B), Ext(0x54), Ext(0x5E),  Ext(0x68)},
    KeyRow{PosF2,           "F2",            0x3C, Kind::Plain,   Ext(0x3C), Ext(0x55), Ext(0x5F),  Ext(0x69)},
    KeyRow{PosF3,           "F3",            0x3D, Kind::Plain,   Ext(0x3D), Ext(0x56), Ext(0x60),  Ext(0x6A)},
    KeyRow{PosF4,           "F4",            0x3E, Kind::Plain,   Ext(0x3E), Ext(0x57), Ext(0x61),  Ext(0x6B)},
    KeyRow{PosF5,           "F5",            0x3F, Kind::Plain,   Ext(0x3F), Ext(0x58), Ext(0x62),  Ext(0x6C)},
    KeyRow{PosF6,           "F6",            0x40, Kind::Plain,   Ext(0x40), Ext(0x59), Ext(0x63),  Ext(0x6D)},
    KeyRow{PosF7,           "F7",            0x41, Kind::Plain,   Ext(0x41), Ext(0x5A), Ext(0x64),  Ext(0x6E)},
    KeyRow{PosF8,           "F8",            0x42, Kind::Plain,   Ext(0x42), Ext(0x5B), Ext(0x65),  Ext(0x6F)},
    KeyRow{PosF9,           "F9",            0x43, Kind::Plain,   Ext(0x43), Ext(0x5C), Ext(0x66),  Ext(0x70)},
    KeyRow{PosF10,          "F10",           0x44, Kind::Plain,   Ext(0x44), Ext(0x5D), Ext(0x67),  Ext(0x71)},
    KeyRow{PosF11,          "F11",           0x57, Kind::Plain,   Ext(0x85), Ext(0x87), Ext(0x89),  Ext(0x8B)},
    KeyRow{PosF12,          "F12",           0x58, Kind::Plain,   Ext(0x86), Ext(0x88), Ext(0x8A),  Ext(0x8C)},
    // The grey navigation keys.
    KeyRow{PosHome,         "Home",          0x47, Kind::Plain,   Ext(0x47), Ext(0x47), Ext(0x77),  Ext(0x97)},
    KeyRow{PosUp,           "ArrowUp",       0x48, Kind::Plain,   Ext(0x48), Ext(0x48), Ext(0x8D),  Ext(0x98)},
    KeyRow{PosPageUp,       "PageUp",        0x49, Kind::Plain,   Ext(0x49), Ext(0x49), Ext(0x84),  Ext(0x99)},
    KeyRow{PosLeft,         "ArrowLeft",     0x4B, Kind::Plain,   Ext(0x4B), Ext(0x4B), Ext(0x73),  Ext(0x9B)},
    KeyRow{PosRight,        "ArrowRight",    0x4D, Kind::Plain,   Ext(0x4D), Ext(0x4D), Ext(0x74),  Ext(0x9D)},
    KeyRow{PosEnd,          "End",           0x4F, Kind::Plain,   Ext(0x4F), Ext(0x4F), Ext(0x75),  Ext(0x9F)},
    KeyRow{PosDown,         "ArrowDown",     0x50, Kind::Plain,   Ext(0x50), Ext(0x50), Ext(0x91),  Ext(0xA0)},
    KeyRow{PosPageDown,     "PageDown",      0x51, Kind::Plain,   Ext(0x51), Ext(0x51), Ext(0x76),  Ext(0xA1)},
    KeyRow{PosInsert,       "Insert",        0x52, Kind::Plain,   Ext(0x52), Ext(0x52), Ext(0x92),  Ext(0xA2)},
    KeyRow{PosDelete,       "Delete",        0x53, Kind::Plain,   Ext(0x53), Ext(0x53), Ext(0x93),  Ext(0xA3)},
    // The numeric keypad: digits with NumLock, navigation without.
    //      position         web code         scan  kind           NumLock    -          ctrl        alt
    //                                                                                                  without NumLock
    KeyRow{PosKp7,          "Numpad7",       0x47, Kind::Keypad,  Ch('7'),   None,      Ext(0x77),  None,  Ext(0x47)},
    KeyRow{PosKp8,          "Numpad8",       0x48, Kind::Keypad,  Ch('8'),   None,      Ext(0x8D),  None,  Ext(0x48)},
    KeyRow{PosKp9,          "Numpad9",       0x49, Kind::Keypad,  Ch('9'),   None,      Ext(0x84),  None,  Ext(0x49)},
    KeyRow{PosKp4,          "Numpad4",       0x4B, Kind::Keypad,  Ch('4'),   None,      Ext(0x73),  None,  Ext(0x4B)},
    KeyRow{PosKp5,          "Numpad5",       0x4C, Kind::Keypad,  Ch('5'),   None,      Ext(0x8F),  None,  None},
    KeyRow{PosKp6,          "Numpad6",       0x4D, Kind::Keypad,  Ch('6'),   None,      Ext(0x74),  None,  Ext(0x4D)},
    KeyRow{PosKp1,          "Numpad1",       0x4F, Kind::Keypad,  Ch('1'),   None,      Ext(0x75),  None,  Ext(0x4F)},
    KeyRow{PosKp2,          "Numpad2",       0x50, Kind::Keypad,  Ch('2'),   None,      Ext(0x91),  None,  Ext(0x50)},
    KeyRow{PosKp3,          "Numpad3",       0x51, Kind::Keypad,  Ch('3'),   None,      Ext(0x76),  None,  Ext(0x51)},
    KeyRow{PosKp0,          "Numpad0",       0x52, Kind::Keypad,  Ch('0'),   None,      Ext(0x92),  None,  Ext(0x52)},
    KeyRow{PosKpPeriod,     "NumpadDecimal", 0x53, Kind::Keypad,  Ch('.'),   None,      Ext(0x93),  None,  Ext(0x53)},
    KeyRow{PosKpDivide,     "NumpadDivide",  0x35, Kind::Plain,   Ch('/'),   Ch('/'),   Ext(0x95),  Ext(0xA4)},
    KeyRow{PosKpMultiply,   "NumpadMultiply",0x37, Kind::Plain,   Ch('*'),   Ch('*'),   Ext(0x96),  Ext(0x37)},
    KeyRow{PosKpMinus,      "NumpadSubtract",0x4A, Kind::Plain,   Ch('-'),   Ch('-'),   Ext(0x8E),  Ext(0x4A)},
    KeyRow{PosKpPlus,       "NumpadAdd",     0x4E, Kind::Plain,   Ch('+'),   Ch('+'),   Ext(0x90),  Ext(0x4E)},
    KeyRow{PosKpEnter,      "NumpadEnter",   0x1C, Kind::Plain,   Ch(13),    Ch(13),    Ch(10),     Ext(0xA6)},
};
// clang-format on

// The modifier keys and locks held at the moment of the key press.
struct Modifiers {
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
    bool capsLock = false;
    bool numLock = false;
};

// The key a press of the key at pos gives, or none.
constexpr std::optional<keyboard::Key> TranslateKey(int pos, Modifiers mods) {
    for (const KeyRow& row : KeyTable) {
        if (row.pos != pos) continue;
        Code code = None;
        if (mods.alt) {
            code = row.alt;
        } else if (mods.ctrl) {
            code = row.ctrl;
        } else if (row.kind == Kind::Keypad) {
            code = (mods.numLock != mods.shift) ? row.normal : row.navigation;
        } else {
            const bool shifted = (row.kind == Kind::Letter) ? (mods.shift != mods.capsLock) : mods.shift;
            code = shifted ? row.shift : row.normal;
        }
        if (code.value < 0) return std::nullopt;
        if (code.value >= 0x100) return keyboard::Key{0, static_cast<std::uint8_t>(code.value - 0x100)};
        return keyboard::Key{static_cast<char>(code.value), row.scan};
    }
    return std::nullopt;
}

// The position of the key that the browser names code, or -1 for a key the
// table does not have.
constexpr int PosOfWebCode(std::string_view code) {
    for (const KeyRow& row : KeyTable) {
        if (row.webCode == code) return row.pos;
    }
    return -1;
}

}  // namespace keytable
