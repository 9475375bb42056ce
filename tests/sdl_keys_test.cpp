// The window host's key table: what each physical key gives, as a PC with a
// US layout gives it, whatever layout the desktop has.
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string_view>

#include "platform/key_table.h"
#include "platform/keyboard.h"

namespace {

using keytable::Modifiers;
using keytable::TranslateKey;

// Modifier states for the cases below. Members that an initializer does not name keep their
// defaults, so each constant turns on just the keys it lists.
constexpr Modifiers Plain{};
constexpr Modifiers Shift{.shift = true};
constexpr Modifiers Ctrl{.ctrl = true};
constexpr Modifiers Alt{.alt = true};
constexpr Modifiers Caps{.capsLock = true};
// Shift and Caps Lock cancel out on a letter: either one alone turns a into 'A', both together
// give 'a' again.
constexpr Modifiers CapsShift{.shift = true, .capsLock = true};
constexpr Modifiers NumLock{.numLock = true};
// On the keypad digits Shift reverses Num Lock: keypad 8 gives '8' with Shift alone, but 0 and
// scan code 0x48 with both.
constexpr Modifiers NumLockShift{.shift = true, .numLock = true};

// One key press and what it must give. A ch of 0 is a key without a character, told apart by its
// scan code alone; that is a different result from no key at all.
struct KeyCase {
    std::string_view what;
    // A key position in the numbering of the keytable constants. The last rows of the table use
    // bare numbers for positions that must give nothing.
    int pos;
    Modifiers mods;
    int ch;    // -1: no key at all
    int scan;  // the scan code that comes with it (the second read when ch is 0)
};

// Cannot be 0, since 0 in ch already means a key that has only a scan code. Rows with this value
// put 0 in scan as a filler, which is not compared.
constexpr int NoKey = -1;

// clang-format off
constexpr std::array KeyCases{
    KeyCase{"a",                     keytable::PosA,          Plain,        'a',  0x1E},
    KeyCase{"Shift+a",               keytable::PosA,          Shift,        'A',  0x1E},
    KeyCase{"Caps Lock a",           keytable::PosA,          Caps,         'A',  0x1E},
    KeyCase{"Caps Lock Shift+a",     keytable::PosA,          CapsShift,    'a',  0x1E},
    KeyCase{"Caps Lock 1",           keytable::Pos1,          Caps,         '1',  0x02},
    KeyCase{"Shift+1",               keytable::Pos1,          Shift,        '!',  0x02},
    KeyCase{"Shift+comma",           keytable::PosComma,      Shift,        '<',  0x33},
    KeyCase{"semicolon",             keytable::PosSemicolon,  Plain,        ';',  0x27},
    KeyCase{"Shift+slash",           keytable::PosSlash,      Shift,        '?',  0x35},
    KeyCase{"Shift+apostrophe",      keytable::PosApostrophe, Shift,        '"',  0x28},
    KeyCase{"Ctrl+a",                keytable::PosA,          Ctrl,         1,    0x1E},
    KeyCase{"Ctrl+c",                keytable::PosC,          Ctrl,         3,    0x2E},
    KeyCase{"Ctrl+z",                keytable::PosZ,          Ctrl,         26,   0x2C},
    KeyCase{"Ctrl+[",                keytable::PosLeftBracket, Ctrl,        27,   0x1A},
    KeyCase{"Ctrl+1 gives nothing",  keytable::Pos1,          Ctrl,         NoKey, 0},
    KeyCase{"Alt+q",                 keytable::PosQ,          Alt,          0,    0x10},
    KeyCase{"Alt+Shift+q",           keytable::PosQ,          {.shift = true, .alt = true}, 0, 0x10},
    KeyCase{"Alt+1",                 keytable::Pos1,          Alt,          0,    0x78},
    KeyCase{"Enter",                 keytable::PosReturn,     Plain,        13,   0x1C},
    KeyCase{"Esc",                   keytable::PosEscape,     Plain,        27,   0x01},
    KeyCase{"Backspace",             keytable::PosBackspace,  Plain,        8,    0x0E},
    KeyCase{"Tab",                   keytable::PosTab,        Plain,        9,    0x0F},
    KeyCase{"Shift+Tab",             keytable::PosTab,        Shift,        0,    0x0F},
    KeyCase{"Space",                 keytable::PosSpace,      Plain,        ' ',  0x39},
    KeyCase{"F1",                    keytable::PosF1,         Plain,        0,    0x3B},
    KeyCase{"F10",                   keytable::PosF10,        Plain,        0,    0x44},
    KeyCase{"F11",                   keytable::PosF11,        Plain,        0,    0x85},
    KeyCase{"F12",                   keytable::PosF12,        Plain,        0,    0x86},
    KeyCase{"Home",                  keytable::PosHome,       Plain,        0,    0x47},
    KeyCase{"Up",                    keytable::PosUp,         Plain,        0,    0x48},
    KeyCase{"PgUp",                  keytable::PosPageUp,     Plain,        0,    0x49},
    KeyCase{"Left",                  keytable::PosLeft,       Plain,        0,    0x4B},
    KeyCase{"Right",                 keytable::PosRight,      Plain,        0,    0x4D},
    KeyCase{"End",                   keytable::PosEnd,        Plain,        0,    0x4F},
    KeyCase{"Down",                  keytable::PosDown,       Plain,        0,    0x50},
    KeyCase{"PgDn",                  keytable::PosPageDown,   Plain,        0,    0x51},
    KeyCase{"Ins",                   keytable::PosInsert,     Plain,        0,    0x52},
    KeyCase{"Del",                   keytable::PosDelete,     Plain,        0,    0x53},
    KeyCase{"Shift+PgUp",            keytable::PosPageUp,     Shift,        0,    0x49},
    KeyCase{"NumLock keypad 7",      keytable::PosKp7,        NumLock,      '7',  0x47},
    KeyCase{"keypad 7",              keytable::PosKp7,        Plain,        0,    0x47},
    KeyCase{"NumLock keypad 3",      keytable::PosKp3,        NumLock,      '3',  0x51},
    KeyCase{"keypad 3",              keytable::PosKp3,        Plain,        0,    0x51},
    KeyCase{"NumLock keypad 0",      keytable::PosKp0,        NumLock,      '0',  0x52},
    KeyCase{"keypad 0",              keytable::PosKp0,        Plain,        0,    0x52},
    KeyCase{"NumLock keypad point",  keytable::PosKpPeriod,   NumLock,      '.',  0x53},
    KeyCase{"Shift+keypad 8",        keytable::PosKp8,        Shift,        '8',  0x48},
    KeyCase{"NumLock Shift+keypad 8", keytable::PosKp8,       NumLockShift, 0,    0x48},
    KeyCase{"keypad 5",              keytable::PosKp5,        Plain,        NoKey, 0},
    KeyCase{"keypad Enter",          keytable::PosKpEnter,    Plain,        13,   0x1C},
    KeyCase{"keypad minus",          keytable::PosKpMinus,    Plain,        '-',  0x4A},
    KeyCase{"Shift alone",           225,                    Shift,        NoKey, 0},
    KeyCase{"Caps Lock key",         57,                     Plain,        NoKey, 0},
    KeyCase{"a key not on a PC",     104,                    Plain,        NoKey, 0},
};
// clang-format on

TEST(SdlKeys, KeysGiveWhatAPcGives) {
    // The rows pick out where the rules differ from key to key. Caps Lock changes a to 'A' but
    // leaves 1 as '1', and Alt+q keeps the scan code of q, 0x10, while Alt+1 changes from 0x02 to
    // 0x78.
    for (const KeyCase& c : KeyCases) {
        const std::optional<keyboard::Key> key = TranslateKey(c.pos, c.mods);
        if (c.ch == NoKey) {
            EXPECT_FALSE(key.has_value()) << c.what;
            // There is no key to look into here, so the checks below must be skipped.
            continue;
        }
        // Reading an empty optional is undefined behaviour, so a missing key ends the whole test
        // here, and the rows after it go unchecked.
        ASSERT_TRUE(key.has_value()) << c.what;
        // Where char is signed, a code above 127 would otherwise compare as a negative number.
        EXPECT_EQ(static_cast<unsigned char>(key->ch), c.ch) << c.what;
        EXPECT_EQ(key->scan, c.scan) << c.what;
    }
}

// The letters, by the rows of the keyboard: the scan codes count along each
// row; Ctrl gives the control character, Alt the 0 and the scan code.
TEST(SdlKeys, EveryLetterFollowsItsKeyboardRow) {
    struct Row {
        std::string_view letters;
        // Scan code of the leftmost letter in the row; the others follow by their place in the
        // string.
        int firstScan;
    };
    // The rows do not join up: the first ends with p at 0x19 and the second starts at 0x1E, so
    // each needs a start of its own.
    constexpr std::array<Row, 3> Rows{{{"qwertyuiop", 0x10}, {"asdfghjkl", 0x1E}, {"zxcvbnm", 0x2C}}};
    for (const Row& row : Rows) {
        for (std::size_t i = 0; i < row.letters.size(); ++i) {
            const char letter = row.letters[i];
            // Positions run in alphabetical order while scan codes run along the keyboard row. For
            // 'c' the position is PosA + 2 and the scan code is 0x2C + 2 = 0x2E, as the third
            // letter of the bottom row.
            const int pos = keytable::PosA + (letter - 'a');
            const int scan = row.firstScan + static_cast<int>(i);
            // Adds the letter to any failure message below, which would otherwise not say which
            // turn of the loop it came from.
            SCOPED_TRACE(std::string(1, letter));
            const auto plain = TranslateKey(pos, Plain);
            const auto shifted = TranslateKey(pos, Shift);
            const auto ctrl = TranslateKey(pos, Ctrl);
            const auto alt = TranslateKey(pos, Alt);
            // All four results are read below, so each must hold a key first.
            ASSERT_TRUE(plain && shifted && ctrl && alt);
            EXPECT_EQ(plain->ch, letter);
            EXPECT_EQ(plain->scan, scan);
            EXPECT_EQ(shifted->ch, letter - 'a' + 'A');
            // Control characters count from 1 in alphabetical order, whatever the row: 'a' gives
            // 1, 'c' gives 3 and 'z' gives 26.
            EXPECT_EQ(ctrl->ch, letter - 'a' + 1);
            EXPECT_EQ(alt->ch, 0);
            EXPECT_EQ(alt->scan, scan);
        }
    }
}

// The digit row and the function keys count up too, and so do their Shift,
// Ctrl and Alt codes.
TEST(SdlKeys, DigitsAndFunctionKeysCountUp) {
    // The 0 comes last, as it does on the keyboard: with i = 9 the character is '0', its scan code
    // 0x0B and its Alt code 0x81.
    constexpr std::string_view Digits = "1234567890";
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        const auto digit = TranslateKey(keytable::Pos1 + i, Plain);
        const auto alt = TranslateKey(keytable::Pos1 + i, Alt);
        ASSERT_TRUE(digit && alt);
        EXPECT_EQ(digit->ch, Digits[static_cast<std::size_t>(i)]);
        EXPECT_EQ(digit->scan, 0x02 + i);
        EXPECT_EQ(alt->ch, 0);
        EXPECT_EQ(alt->scan, 0x78 + i);

        // Ten keys share the loop with the digits, F1 to F10. F11 and F12 do not continue the
        // count, since F11 gives 0x85 and not 0x3B + 10 = 0x45, so they have rows in KeyCases
        // instead.
        const int f = keytable::PosF1 + i;
        const auto plain = TranslateKey(f, Plain);
        const auto shift = TranslateKey(f, Shift);
        const auto ctrl = TranslateKey(f, Ctrl);
        const auto altF = TranslateKey(f, Alt);
        ASSERT_TRUE(plain && shift && ctrl && altF);
        EXPECT_EQ(plain->ch, 0);
        EXPECT_EQ(plain->scan, 0x3B + i);
        // The Shift, Ctrl and Alt codes form three blocks of ten that follow one another: 0x54 to
        // 0x5D, 0x5E to 0x67 and 0x68 to 0x71. F10 with Shift gives 0x54 + 9 = 0x5D.
        EXPECT_EQ(shift->scan, 0x54 + i);
        EXPECT_EQ(ctrl->scan, 0x5E + i);
        EXPECT_EQ(altF->scan, 0x68 + i);
    }
}

// Each key position has one row, and no row gives a character whose code
// does not fit a byte.
TEST(SdlKeys, TableHasOneRowPerKey) {
    for (std::size_t i = 0; i < keytable::KeyTable.size(); ++i) {
        // Starting at i + 1 compares each pair of rows once and never a row with itself.
        for (std::size_t j = i + 1; j < keytable::KeyTable.size(); ++j) {
            EXPECT_NE(keytable::KeyTable[i].pos, keytable::KeyTable[j].pos) << "rows " << i << " and " << j;
        }
        for (const keytable::Code code : {keytable::KeyTable[i].normal, keytable::KeyTable[i].shift,
                                          keytable::KeyTable[i].ctrl, keytable::KeyTable[i].alt}) {
            // The limit leaves room for nine bits, one more than a byte: 0x1FF passes and 0x200
            // fails.
            EXPECT_LT(code.value, 0x200) << "row " << i;
            // This holds for all four codes of a row, so an entry for a combination that gives no
            // key must be nonzero too.
            EXPECT_NE(code.value, 0) << "row " << i << ": a character 0 would be read as a key without one";
        }
    }
}

}  // namespace
