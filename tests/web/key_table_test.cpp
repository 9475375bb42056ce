// The shared key table names every key as the browser does (KeyboardEvent.code),
// so that the web host finds the same position, and so the same key, as the
// window host.
#include <gtest/gtest.h>

#include <array>
#include <string_view>

#include "platform/key_table.h"

namespace {

TEST(KeyTable, BrowserNamesFindTheirKeys) {
    struct Case {
        std::string_view code;
        int pos;
    };
    constexpr std::array Cases{
        Case{"KeyA", keytable::PosA},
        Case{"KeyV", keytable::PosV},
        Case{"KeyN", keytable::PosN},
        Case{"Comma", keytable::PosComma},
        Case{"Semicolon", keytable::PosSemicolon},
        Case{"Period", keytable::PosPeriod},
        Case{"Digit0", keytable::Pos0},
        Case{"Digit9", keytable::Pos9},
        Case{"Enter", keytable::PosReturn},
        Case{"NumpadEnter", keytable::PosKpEnter},
        Case{"Escape", keytable::PosEscape},
        Case{"Space", keytable::PosSpace},
        Case{"PageUp", keytable::PosPageUp},
        Case{"ArrowLeft", keytable::PosLeft},
        Case{"Numpad7", keytable::PosKp7},
        Case{"NumpadDecimal", keytable::PosKpPeriod},
        Case{"F12", keytable::PosF12},
        Case{"Backquote", keytable::PosGrave},
        // Keys a PC keyboard does not have, and names that are no key.
        Case{"IntlBackslash", -1},
        Case{"ShiftLeft", -1},
        Case{"keya", -1},
        Case{"", -1},
    };
    for (const Case& c : Cases) EXPECT_EQ(keytable::PosOfWebCode(c.code), c.pos) << c.code;
}

TEST(KeyTable, EveryRowHasItsOwnBrowserName) {
    for (std::size_t i = 0; i < keytable::KeyTable.size(); ++i) {
        const keytable::KeyRow& row = keytable::KeyTable[i];
        EXPECT_FALSE(row.webCode.empty()) << "row " << i;
        EXPECT_EQ(keytable::PosOfWebCode(row.webCode), row.pos) << row.webCode;
    }
}

// A page's keys read from the browser's names: PgUp goes back, Esc leaves,
// the keypad gives digits with NumLock.
TEST(KeyTable, BrowserKeysGiveWhatAPcGives) {
    const auto pgUp = keytable::TranslateKey(keytable::PosOfWebCode("PageUp"), {});
    ASSERT_TRUE(pgUp.has_value());
    EXPECT_EQ(pgUp->ch, 0);
    EXPECT_EQ(pgUp->scan, keyboard::ScanPgUp);
    const auto seven = keytable::TranslateKey(keytable::PosOfWebCode("Numpad7"), {.numLock = true});
    ASSERT_TRUE(seven.has_value());
    EXPECT_EQ(seven->ch, '7');
    EXPECT_FALSE(keytable::TranslateKey(keytable::PosOfWebCode("Unidentified"), {}).has_value());
}

}  // namespace
