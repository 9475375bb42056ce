// The keyboard input fields: flushing, the raw text field, the number field,
// the integer conversion behind it and the Hebrew name field.
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kit/fields.h"
#include "kit/screen.h"
#include "platform/graph.h"
#include "platform/keyboard.h"
#include "support/pixels.h"
#include "support/test_host.h"

namespace {

// A refused key or entry shows up in the host's event log as "sound 400". The field tests count
// these, so a case can tell a silent end of input from one that was refused on the way.
std::size_t Beeps(const TestHost& host) { return host.Events("sound 400").size(); }

// ---- FlushKeys ------------------------------------------------------------

TEST(FlushKeys, DiscardsWaitingKeysButNotLaterOnes) {
    TestHost host;
    host.Type("abc");
    // PgUp has no character, so it waits as two key codes, 0 and then 73 (0x49). The flush has to
    // take both; a 73 left behind would be read later as the letter I.
    host.PressScan(keyboard::ScanPgUp);
    host.Press('z', 500);  // pressed half a second after the last read
    FlushKeys();
    EXPECT_EQ(host.Events("key"), (std::vector<std::string>{"key 97", "key 98", "key 99", "key 0", "key 73"}));
    EXPECT_FALSE(KeyPressed());
    // The z is not due until 500 ms after the last read, so it is still queued although KeyPressed
    // reports nothing.
    EXPECT_EQ(host.KeysLeft(), 1u);
    EXPECT_EQ(host.now, 0u);  // flushing never waits
}

// ---- ReadText -------------------------------------------------------------

struct TextCase {
    const char* name;
    std::string keys;
    int maxLen;
    std::string text;
    InputCode code;
    // Counts the key that ends the input as well: "12\r" is three reads, and so is "123" in a
    // field of three, which ends on its last character.
    std::size_t keysRead;
};

// Parameterised fixture without state of its own; each TextCase becomes a separate test, named
// after its name field.
class ReadTextCases : public ::testing::TestWithParam<TextCase> {};

TEST_P(ReadTextCases, EndsAsTheKeyTells) {
    const TextCase& c = GetParam();
    TestHost host;
    host.Queue(c.keys, 0);
    host.Type("#");  // one key more, which must not be read
    MoveTo(10, 20);
    // Neither starting value is an expected result of a case, so text that was appended to or a
    // code that was never set makes the test fail.
    std::string text = "old";
    InputCode code = CodeRight;
    ReadText(text, c.maxLen, code);
    EXPECT_EQ(text, c.text);
    EXPECT_EQ(code, c.code);
    EXPECT_EQ(host.Events("key").size(), c.keysRead);
    EXPECT_EQ(Beeps(host), 0u);
    // Each ordinary key was drawn where the one before it ended.
    EXPECT_EQ(GetX(), 10 + 8 * static_cast<int>(c.text.size()));
}

// The code tells how the field ended, and the ending key is not stored: "4," gives "4" with
// CodeComma. A full field reports CodeEnter although no Enter was pressed. In the key strings \x01
// stands for key code 0, which the field stores as an ordinary character.
INSTANTIATE_TEST_SUITE_P(
    Keys, ReadTextCases,
    ::testing::Values(
        TextCase{"Enter", "12\r", 3, "12", CodeEnter, 3}, TextCase{"EnterAtOnce", "\r", 3, "", CodeEnter, 1},
        TextCase{"FullField", "123", 3, "123", CodeEnter, 3},
        TextCase{"LengthOneNeedsNoEnter", "x", 1, "x", CodeEnter, 1}, TextCase{"Comma", "4,", 3, "4", CodeComma, 2},
        TextCase{"LowerV", "7v", 3, "7", CodeLetterV, 2}, TextCase{"UpperVIsOrdinary", "V\r", 3, "V", CodeEnter, 2},
        TextCase{"Blank", "ab ", 3, "ab", CodeOther, 3},
        TextCase{"EscAndBackspaceAreOrdinary", "\x1b\b\r", 3, "\x1b\b", CodeEnter, 3},
        // F1 is two keys of its own: the 0 and the scan code 59 (';').
        TextCase{"KeyWithoutCharacter", std::string("\x01\x3b\r", 3), 3, std::string("\0;", 2), CodeEnter, 3}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(ReadText, DrawsTheKeysAtTheCurrentPositionInTheCurrentColour) {
    TestHost host;
    host.Type("4A\r");
    SetColor(2);
    MoveTo(40, 60);
    std::string text;
    InputCode code = CodeRight;
    ReadText(text, 3, code);
    // Keep the typed screen before it is cleared, then draw the same text directly and compare
    // pixel by pixel. The direct drawing sets no colour again, so it relies on colour 2 still
    // being current after ClearScreen.
    const Pixels typed = Snapshot();

    ClearScreen();
    OutTextXY(40, 60, "4A");
    EXPECT_EQ(typed, Snapshot());
    // Two blank screens would also compare equal; this makes sure that something was drawn, and in
    // colour 2.
    EXPECT_TRUE(std::count(typed.begin(), typed.end(), 2) > 0);
}

// ---- TextToInt ------------------------------------------------------------

struct ConversionCase {
    std::string_view text;
    std::optional<std::int16_t> value;  // none: refused
};

TEST(TextToInt, ConvertsTheNumberFormsAndRefusesTheRest) {
    // The range is checked on the signed result, and hexadecimal digits give a magnitude, not a
    // bit pattern: "$8000" is 32768 and refused, while "-$8000" is -32768 and just fits. Blanks
    // are skipped in front but refused behind.
    const ConversionCase cases[] = {
        {"7", 7},
        {"+7", 7},
        {"-12", -12},
        {"0", 0},
        {"-0", 0},
        {"007", 7},
        {"  42", 42},
        {" -3", -3},
        {"$1F", 31},
        {"$ff", 255},
        {"+$10", 16},
        {"-$A", -10},
        {"32767", 32767},
        {"-32768", -32768},
        {"$7FFF", 32767},
        {"-$8000", -32768},
        {"", {}},
        {" ", {}},
        {"+", {}},
        {"-", {}},
        {"$", {}},
        {"-$", {}},
        {"a", {}},
        {"7a", {}},
        {"12 ", {}},
        {"1-", {}},
        {"--1", {}},
        {"+-1", {}},
        {"$-1", {}},
        {"$G", {}},
        {"0x10", {}},
        {"1.5", {}},
        {"1,5", {}},
        {"32768", {}},
        {"-32769", {}},
        {"$8000", {}},
        {"$FFFF", {}},
        {"$FFFFF", {}},
        {"99999999999999999999999", {}},
        {"-$FFFFFFFFFFFFFFFFFFFF", {}},
        {std::string_view("1\0", 2), {}},
    };
    for (const auto& c : cases) {
        // 99 is no expected value here, so the test sees that a refused text stores 0 and does not
        // leave the variable as it was.
        std::int16_t value = 99;
        const bool ok = TextToInt(c.text, value);
        EXPECT_EQ(ok, c.value.has_value()) << '"' << c.text << '"';
        EXPECT_EQ(value, c.value.value_or(0)) << '"' << c.text << '"';
    }
}

// Every text of up to four characters made of the characters that matter
// converts exactly as a plain reading of the rules says, or is refused.
TEST(TextToInt, AgreesWithAPlainReadingForEveryShortText) {
    // Blank, both signs, the hexadecimal mark, the lowest and highest digits of each base in both
    // cases, and two letters that are digits in neither base.
    constexpr std::string_view alphabet = " +-$09afAFgx";
    const auto reference = [](std::string_view t) -> std::optional<int> {
        while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
        bool negative = false;
        if (!t.empty() && (t.front() == '+' || t.front() == '-')) {
            negative = t.front() == '-';
            t.remove_prefix(1);
        }
        int base = 10;
        if (!t.empty() && t.front() == '$') {
            base = 16;
            t.remove_prefix(1);
        }
        // from_chars accepts a minus sign itself. Without this line "+-9" would lose its plus and
        // then be read as -9, and "$-9" would pass too.
        if (t.empty() || t.front() == '+' || t.front() == '-') return {};
        long v = 0;
        const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v, base);
        // from_chars stops at the first character that does not fit, so "9x" would give 9;
        // comparing the end pointer refuses such leftovers.
        if (ec != std::errc() || end != t.data() + t.size()) return {};
        v = negative ? -v : v;
        // Texts of four characters cannot reach these limits, since the largest is 9999; the
        // limits themselves are tested by the table in the test before.
        if (v < -32768 || v > 32767) return {};
        return static_cast<int>(v);
    };
    std::string text;
    int checked = 0;
    for (std::size_t len = 0; len <= 4; ++len) {
        // One alphabet index per position, counted up like an odometer whose first wheel turns
        // fastest.
        std::vector<std::size_t> digit(len, 0);
        for (;;) {
            text.clear();
            for (std::size_t d : digit) text.push_back(alphabet[d]);
            std::int16_t value = 99;
            const bool ok = TextToInt(text, value);
            const auto expected = reference(text);
            ASSERT_EQ(ok, expected.has_value()) << '"' << text << '"';
            ASSERT_EQ(value, expected.value_or(0)) << '"' << text << '"';
            ++checked;
            // Wheels that run past the last character go back to 0 and carry into the next: {11,
            // 0} becomes {0, 1}. When the carry leaves the last wheel, k equals len and this
            // length is done. With len 0 that happens at once, after the empty text was checked.
            std::size_t k = 0;
            while (k < len && ++digit[k] == alphabet.size()) digit[k++] = 0;
            if (k == len) break;
        }
    }
    // Twelve characters give 1 + 12 + 144 + 1728 + 20736 = 22621 texts; a count well below that
    // would mean the loop ended early.
    EXPECT_GT(checked, 20000);
}

// ---- ReadNumber -----------------------------------------------------------

struct NumberCase {
    const char* name;
    std::string keys;
    int maxLen;
    // What the caller's variable holds afterwards. It starts at 42, so 42 means that a special key
    // left it alone, and 0 that an earlier entry was refused.
    std::int16_t value;
    InputCode code;
    std::size_t beeps;
};

// Parameterised fixture for NumberCase, again with no state of its own.
class ReadNumberCases : public ::testing::TestWithParam<NumberCase> {};

TEST_P(ReadNumberCases, GivesAValidNumberOrASpecialKey) {
    const NumberCase& c = GetParam();
    TestHost host;
    host.Queue(c.keys, 0);
    std::int16_t value = 42;
    InputCode code = CodeRight;
    ReadNumber(100, 50, value, c.maxLen, code);
    EXPECT_EQ(value, c.value);
    EXPECT_EQ(code, c.code);
    EXPECT_EQ(Beeps(host), c.beeps);
    // An empty queue shows that the field read on through its refused entries up to the key that
    // ended it.
    EXPECT_EQ(host.KeysLeft(), 0u);
}

// A refused entry costs one beep and starts the field again: "a", "+" and "-" make three before
// the 5 counts. "$FFFFF" fills its six places, so it is converted without Enter and refused as too
// large; the comma then ends the second try.
INSTANTIATE_TEST_SUITE_P(Keys, ReadNumberCases,
                         ::testing::Values(NumberCase{"Digit", "7\r", 4, 7, CodeEnter, 0},
                                           NumberCase{"PlusSign", "+7\r", 4, 7, CodeEnter, 0},
                                           NumberCase{"MinusSign", "-12\r", 4, -12, CodeEnter, 0},
                                           NumberCase{"Hexadecimal", "$1F\r", 4, 31, CodeEnter, 0},
                                           NumberCase{"FullFieldNeedsNoEnter", "9999", 4, 9999, CodeEnter, 0},
                                           NumberCase{"FullHexField", "$fff", 4, 4095, CodeEnter, 0},
                                           NumberCase{"EmptyEnterBeepsAndAsksAgain", "\r7\r", 4, 7, CodeEnter, 1},
                                           NumberCase{"LetterBeepsAndAsksAgain", "a\r+\r-\r5\r", 4, 5, CodeEnter, 3},
                                           NumberCase{"CommaKeepsTheValue", ",", 4, 42, CodeComma, 0},
                                           NumberCase{"VKeepsTheValue", "12v", 4, 42, CodeLetterV, 0},
                                           NumberCase{"BlankKeepsTheValue", " ", 4, 42, CodeOther, 0},
                                           // The refused entry stored 0 before the special key came.
                                           NumberCase{"SpecialKeyAfterARefusedEntry", "x\r,", 4, 0, CodeComma, 1},
                                           NumberCase{"TooLargeForSixteenBits", "$FFFFF,", 6, 0, CodeComma, 1},
                                           NumberCase{"LongestNumberThatFits", "-32768", 6, -32768, CodeEnter, 0}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(ReadNumber, ClearsHeightTimesLengthTooAndAgainAfterARefusal) {
    struct Field {
        int magnification;
        int maxLen;
    };
    for (const Field f : {Field{1, 4}, Field{2, 3}}) {
        TestHost host;
        // Paint the whole screen in colour 2 first, so that the area the field clears stands out
        // against it.
        SetFillStyle(SolidFill, 2);
        Bar(0, 0, 319, 199);
        SetTextStyle(DefaultFont, HorizDir, f.magnification);
        host.Type("ab\r1\r");  // refused, then 1
        std::int16_t value = 0;
        InputCode code = CodeRight;
        const int x = 100;
        const int y = 50;
        ReadNumber(x, y, value, f.maxLen, code);
        EXPECT_EQ(value, 1);
        const Pixels typed = Snapshot();

        // What the field must look like: the cleared square with only the 1.
        const int side = 8 * f.magnification * f.maxLen;
        SetFillStyle(SolidFill, 2);
        Bar(0, 0, 319, 199);
        SetFillStyle(EmptyFill, 0);
        Bar(x, y, x + side, y + side);
        OutTextXY(x, y, "1");
        EXPECT_EQ(typed, Snapshot()) << "magnification " << f.magnification;
        // Bar includes its far corner, so the square covers side + 1 pixels each way. At
        // magnification 1 the pixel (132, 82) is cleared and (133, 83) keeps the background.
        EXPECT_EQ(typed[static_cast<std::size_t>((y + side) * ScreenWidth + x + side)], 0);
        EXPECT_EQ(typed[static_cast<std::size_t>((y + side + 1) * ScreenWidth + x + side + 1)], 2);
    }
}

// ---- ReadName -------------------------------------------------------------

constexpr char Qof = '\x97';
constexpr char Resh = '\x98';
// The codes follow the alphabet from alef at 0x80, so gimel, the third letter, is 0x82. Final
// forms have codes of their own.
constexpr char Alef = '\x80';
constexpr char Shin = '\x99';
constexpr char Dalet = '\x83';
constexpr char Gimel = '\x82';
constexpr char Kaf = '\x8B';
constexpr char FinalPe = '\x93';
constexpr char FinalTsadi = '\x95';

struct NameCase {
    const char* name;
    std::string keys;
    int maxLen;
    // Padded with blanks on the left to exactly maxLen characters, with the letter typed last in
    // front of the earlier ones.
    std::string stored;
    std::size_t beeps;
};

class ReadNameCases : public ::testing::TestWithParam<NameCase> {};

TEST_P(ReadNameCases, StoresTheLettersInDisplayOrderRightAligned) {
    const NameCase& c = GetParam();
    TestHost host;
    host.Queue(c.keys, 0);
    std::string name = "old";
    ReadName(200, 100, c.maxLen, name);
    EXPECT_EQ(name, c.stored);
    EXPECT_EQ(Beeps(host), c.beeps);
    EXPECT_EQ(host.KeysLeft(), 0u);  // keys typed ahead are flushed
}

// The keys e, r, t give qof, resh, alef, stored as alef, resh, qof behind the padding. In
// "e\bqQ1r\r" the backspace, q, Q and 1 each beep and take no place, so resh still lands next to
// qof.
INSTANTIATE_TEST_SUITE_P(
    Keys, ReadNameCases,
    ::testing::Values(NameCase{"ThreeLetters", "ert\r", 10, std::string(7, ' ') + Alef + Resh + Qof, 0},
                      NameCase{"FourLettersLastTypedFirst", "asdf\r", 10,
                               std::string(6, ' ') + Kaf + Gimel + Dalet + Shin, 0},
                      NameCase{"EnterAtOnce", "\r", 10, std::string(10, ' '), 0},
                      NameCase{"FullFieldNeedsNoEnterAndFlushes", "ert.xyz", 3, std::string{Alef, Resh, Qof}, 0},
                      NameCase{"FullFieldOfFour", "ert.\r", 4, std::string{FinalTsadi, Alef, Resh, Qof}, 0},
                      NameCase{"RefusedKeysBeepAndKeepThePlace", "e\bqQ1r\r", 3, std::string(" ") + Resh + Qof, 4},
                      // The 0 of F1 beeps; its scan code 59 is the semicolon's, final pe.
                      NameCase{"F1EntersFinalPe", std::string("\x01\x3b\r", 3), 5, std::string(4, ' ') + FinalPe, 1}),
    [](const auto& p) { return std::string(p.param.name); });

// The name grows from right to left: a character 8 pixels wide plus a gap of 1 puts the letters at
// x = 200, 191 and 182.
TEST(ReadName, DrawsEachLetterNinePixelsLeftOfTheOneBefore) {
    TestHost host;
    host.Type("ert\r");
    std::string name;
    ReadName(200, 100, 10, name);
    const Pixels typed = Snapshot();

    ClearScreen();
    OutTextXY(200, 100, std::string(1, Qof));
    OutTextXY(191, 100, std::string(1, Resh));
    OutTextXY(182, 100, std::string(1, Alef));
    EXPECT_EQ(typed, Snapshot());

    // Each letter really lands in its own cell: qof's cell is not empty.
    bool qofDrawn = false;
    for (int yy = 100; yy < 108; ++yy)
        for (int xx = 200; xx < 208; ++xx) qofDrawn |= typed[static_cast<std::size_t>(yy * ScreenWidth + xx)] != 0;
    // Without this check a font lacking these letters would leave both screens blank, and the
    // comparison above would still pass.
    EXPECT_TRUE(qofDrawn);
}

TEST(ReadName, StepsByTheWidthOfTheKeyAtLargerMagnification) {
    TestHost host;
    SetTextStyle(DefaultFont, HorizDir, 2);
    host.Type("er\r");
    std::string name;
    ReadName(200, 100, 10, name);
    const Pixels typed = Snapshot();

    ClearScreen();
    OutTextXY(200, 100, std::string(1, Qof));
    OutTextXY(183, 100, std::string(1, Resh));  // 16 + 1 to the left
    EXPECT_EQ(typed, Snapshot());
}

TEST(ReadName, EveryMappedKeyEntersItsLetter) {
    // The loop uses one index for both strings, so their lengths must agree before it starts. 27
    // is the 22 Hebrew letters and the 5 final forms.
    ASSERT_EQ(NameKeyMap.keys.size(), 27u);
    ASSERT_EQ(NameKeyMap.letters.size(), 27u);
    for (std::size_t i = 0; i < NameKeyMap.keys.size(); ++i) {
        TestHost host;
        host.Press(NameKeyMap.keys[i]);
        std::string name;
        // A field of length one ends on its single letter without Enter and has no padding, so the
        // stored name is just the mapped letter.
        ReadName(200, 100, 1, name);
        EXPECT_EQ(name, std::string(1, NameKeyMap.letters[i])) << "key " << NameKeyMap.keys[i];
    }
}

}  // namespace
