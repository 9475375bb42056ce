// Body text glyphs: every glyph lights exactly its designed segments and
// pixels, cells advance by 7 pixels, and the drawing state is left as promised.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/graph.h"
#include "support/pixels.h"
#include "support/test_host.h"
#include "vectext/vectext.h"

namespace {

// The glyph designs as the lesson writers' reference lists them: byte,
// segments "a,b–c,d" and pixels "a,b", offsets from the cell's top-left corner.
struct Design {
    unsigned char byte;
    // Ends are offsets of one digit each. The dash between two ends is no digit, so Points steps
    // over it and the ends simply come in pairs.
    std::string_view segments;
    std::string_view pixels;
    const char* name;
};

// Order matters: the first test compares this table with VecAlphabet index by index, and other
// tests pick rows by number, such as Designs[36] for the digit 1. A row put in the middle shifts
// those numbers.
constexpr std::array<Design, 53> Designs{{
    {0x80, "0,1–5,6 5,1–5,3 0,3–0,6", "4,4 2,3", "alef"},
    {0x81, "0,1–3,1 0,6–5,6 4,2–4,5", "", "bet"},
    {0x82, "2,1–4,1 5,2–5,6 3,4–4,4 2,4–2,6", "", "gimel"},
    {0x83, "0,1–5,1 4,1–4,6", "", "dalet"},
    {0x84, "0,1–4,1 5,2–5,6 0,3–0,6", "", "he"},
    {0x85, "4,1–5,1 5,1–5,6", "", "vav"},
    {0x86, "0,1–5,1 2,1–2,3 2,3–5,6", "", "zayin"},
    {0x87, "0,1–4,1 0,1–0,6 5,2–5,6", "", "het"},
    {0x88, "0,1–0,6 0,6–3,6 5,4–5,1 3,2–3,3", "4,5 4,1", "tet"},
    {0x89, "3,1–5,1 5,1–5,3", "", "yod"},
    {0x8B, "0,1–4,1 0,6–4,6 5,2–5,6", "", "kaf"},
    {0x8C, "0,1–4,1 5,2–5,5 4,6–2,6", "0,0", "lamed"},
    {0x8E, "0,6–0,3 0,3–3,1 3,1–4,1 5,2–5,6 5,6–3,6 0,1–2,2", "", "mem"},
    {0x90, "3,1–4,1 5,2–5,6 2,6–5,6", "", "nun"},
    {0x91, "0,1–4,1 0,1–0,4 5,2–5,4 2,6–3,6", "1,5 4,5", "samekh"},
    {0x92, "2,1–2,6 5,1–5,5 0,6–4,6", "", "ayin"},
    {0x94, "0,1–4,1 0,6–5,6 5,2–5,6 2,1–2,3", "3,3", "pe"},
    {0x96, "0,6–5,6 0,1–5,6 5,1–5,3", "4,4", "tsadi"},
    {0x97, "0,1–4,1 5,2–5,4 2,3–2,7", "4,4", "qof"},
    {0x98, "0,1–4,1 5,2–5,6", "", "resh"},
    {0x99, "1,1–1,5 3,1–3,5 5,1–5,5 1,6–4,6", "", "shin"},
    {0x9A, "0,1–4,1 1,1–1,6 5,2–5,6", "0,6", "tav"},
    {0x8A, "2,1–5,1 5,1–5,7", "3,3 3,5", "final kaf"},
    {0x8D, "0,1–4,1 5,2–5,6 5,6–0,6 0,6–0,3", "1,2", "final mem"},
    {0x8F, "3,1–5,1 5,1–5,7", "", "final nun"},
    {0x93, "1,1–4,1 5,2–5,7 2,2–2,3", "3,3", "final pe"},
    {0x95, "2,1–2,7 5,1–5,2 4,3–3,4", "", "final tsadi"},
    {0x20, "", "", "blank"},
    {0x2D, "2,3–4,3", "", "minus"},
    {0x2E, "", "4,6", "full stop"},
    {0x2C, "4,5–4,6", "3,7", "comma"},
    {0x21, "2,1–2,4", "2,6", "exclamation"},
    {0x3F, "2,1–3,1 3,3–3,4", "1,2 4,2 3,6", "question"},
    {0x22, "2,0–2,2 4,0–4,2", "", "double quote"},
    {0x3A, "", "4,2 4,4", "colon"},
    {0x25, "5,1–1,6", "1,1 1,2 2,1 2,2 4,5 4,6 5,5 5,6", "percent"},
    {0x31, "2,6–6,6 4,5–4,1 4,1–2,3", "", "1"},
    {0x32, "1,1–6,1 1,3–6,3 1,6–6,6 6,1–6,3 1,3–1,6", "", "2"},
    {0x33, "1,1–6,1 1,3–6,3 1,6–6,6 6,1–6,6", "", "3"},
    {0x34, "1,1–1,3 1,3–6,3 6,1–6,6", "", "4"},
    {0x35, "1,1–6,1 1,3–6,3 1,6–6,6 1,1–1,3 6,3–6,6", "", "5"},
    {0x36, "1,1–6,1 1,3–6,3 1,6–6,6 1,1–1,6 6,3–6,6", "", "6"},
    {0x37, "1,1–6,1 6,1–3,6", "", "7"},
    {0x38, "1,1–6,1 1,3–6,3 1,6–6,6 1,1–1,6 6,1–6,6", "", "8"},
    {0x39, "1,1–6,1 1,3–6,3 6,1–6,6", "1,2", "9"},
    {0x30, "2,1–5,1 2,6–5,6 1,2–1,5 6,2–6,5", "", "0"},
    {0x3D, "1,2–5,2 1,4–5,4", "", "equals"},
    {0x2B, "2,3–6,3 4,1–4,5", "", "plus"},
    {0x28, "3,1–2,2 1,3–1,4 2,5–3,6", "", "open paren"},
    {0x29, "4,1–5,2 6,3–6,4 5,5–4,6", "", "close paren"},
    {0x2F, "5,1–1,6", "", "slash"},
    {0x2A, "5,1–1,5 1,1–5,5 1,3–5,3", "", "asterisk"},
    {0x27, "4,0–4,1", "3,2", "apostrophe"},
}};

// Pairs "a,b" in text, in order; "a,b–c,d" gives two.
std::vector<std::array<int, 2>> Points(std::string_view text) {
    std::vector<std::array<int, 2>> out;
    // The bound adds to i instead of subtracting from the size, which is unsigned and would wrap
    // for an empty text. For "0,1–5,6" the loop finds a digit and a comma at 0, stores {0, 1},
    // jumps past the pair and goes on at the dash.
    for (std::size_t i = 0; i + 2 < text.size(); ++i) {
        if (text[i] >= '0' && text[i] <= '9' && text[i + 1] == ',') {
            out.push_back({text[i] - '0', text[i + 2] - '0'});
            i += 2;
        }
    }
    return out;
}

// Draws a design the plain way, with Line and PutPixel, at (x, y).
void DrawDesign(const Design& d, int x, int y, int color) {
    SetColor(color);
    SetLineStyle(SolidLn, 0, NormWidth);
    const auto seg = Points(d.segments);
    // Points returns a flat list, so ends i and i + 1 belong to one segment and the step is two.
    for (std::size_t i = 0; i + 1 < seg.size(); i += 2) {
        Line(x + seg[i][0], y + seg[i][1], x + seg[i + 1][0], y + seg[i + 1][1]);
    }
    for (const auto& p : Points(d.pixels)) PutPixel(x + p[0], y + p[1], color);
}

// Changes the fill settings but not the drawing colour, on which tests rely that set a colour once
// and then clear between two calls of OutTextVec.
void Clear(int color = 0) {
    SetFillStyle(color == 0 ? EmptyFill : SolidFill, color);
    Bar(0, 0, GetMaxX(), GetMaxY());
}

// The box of lit pixels: {left, top, right, bottom}, or all -1 when none.
std::array<int, 4> LitBox(const Pixels& s) {
    // The scan runs row by row from the top, so the first lit pixel fixes the top and the last one
    // the bottom, while left and right need a running minimum and maximum. A single pixel at (5,
    // 9) gives {5, 9, 5, 9}.
    std::array<int, 4> box{-1, -1, -1, -1};
    for (int y = 0; y < ScreenHeight; ++y) {
        for (int x = 0; x < ScreenWidth; ++x) {
            if (s[static_cast<std::size_t>(y * ScreenWidth + x)] == 0) continue;
            if (box[0] < 0 || x < box[0]) box[0] = x;
            if (box[1] < 0) box[1] = y;
            box[2] = std::max(box[2], x);
            box[3] = y;
        }
    }
    return box;
}

// One byte per design in table order, so that cell i of the drawn string shows Designs[i].
std::string AllDrawable() {
    std::string s;
    for (const auto& d : Designs) s += static_cast<char>(d.byte);
    return s;
}

TEST(VecText, AlphabetListsTheDesignsInOrder) {
    // A fatal check, because the loop below indexes both tables with the same i.
    ASSERT_EQ(VecAlphabet.size(), Designs.size());
    for (std::size_t i = 0; i < Designs.size(); ++i) {
        // Through unsigned char, since bytes from 0x80 up are negative where plain char is signed
        // and would not equal the table's byte.
        EXPECT_EQ(static_cast<unsigned char>(VecAlphabet[i]), Designs[i].byte) << "glyph " << i + 1;
    }
}

TEST(VecText, EveryGlyphLightsExactlyItsDesign) {
    TestHost host;
    for (const auto& d : Designs) {
        for (const int color : {1, 2, 3}) {
            // The same cleared screen comes before both drawings and whole screens are compared,
            // so a stray pixel outside the cell fails the test as well.
            Clear();
            SetColor(color);
            OutTextVec(150, 90, std::string(1, static_cast<char>(d.byte)));
            const Pixels drawn = Snapshot();
            Clear();
            DrawDesign(d, 150, 90, color);
            EXPECT_TRUE(drawn == Snapshot()) << d.name << " in colour " << color;
        }
    }
}

TEST(VecText, SegmentEndsAndPixelsAreLit) {
    // Independent of how lines are rasterised: the end points of every
    // segment and every single pixel lie at their offsets in the cell.
    TestHost host;
    SetColor(2);
    const std::string all = AllDrawable();
    OutTextVec(-7 * 20 + 3, 40, all);  // the first 20 cells lie left of the screen
    for (std::size_t i = 0; i < Designs.size(); ++i) {
        const int cx = -7 * 20 + 3 + 7 * static_cast<int>(i);
        // The string starts at -137. Cell 19 starts at -137 + 133 = -4 and is skipped, cell 20
        // starts at 3, so the glyphs from index 20 on are checked here.
        if (cx < 0 || cx + 6 > GetMaxX()) continue;
        for (const auto& p : Points(Designs[i].segments)) {
            EXPECT_EQ(GetPixel(cx + p[0], 40 + p[1]), 2) << Designs[i].name << " at " << p[0] << "," << p[1];
        }
        for (const auto& p : Points(Designs[i].pixels)) {
            EXPECT_EQ(GetPixel(cx + p[0], 40 + p[1]), 2) << Designs[i].name << " at " << p[0] << "," << p[1];
        }
    }
}

TEST(VecText, TwelveAtOneHundredFifty) {
    TestHost host;
    SetColor(3);
    OutTextVec(100, 50, "12");
    const Pixels drawn = Snapshot();
    // The 1's base runs from (102, 56) to (106, 56); the 2's top bar from (108, 51) to (113, 51).
    for (int x = 102; x <= 106; ++x) EXPECT_EQ(GetPixel(x, 56), 3) << x;
    // The base of the 1 begins at offset 2, so column 101 next to it has to stay dark.
    EXPECT_EQ(GetPixel(101, 56), 0);
    for (int x = 108; x <= 113; ++x) EXPECT_EQ(GetPixel(x, 51), 3) << x;
    Clear();
    // Rows 36 and 37 are the digits 1 and 2; the second cell starts 7 pixels on, at 107.
    DrawDesign(Designs[36], 100, 50, 3);
    DrawDesign(Designs[37], 107, 50, 3);
    EXPECT_TRUE(drawn == Snapshot());
}

TEST(VecText, CharactersOutsideTheAlphabetAreBlankCells) {
    TestHost host;
    SetColor(3);
    OutTextVec(10, 10, "1 2");
    const Pixels withBlank = Snapshot();
    using namespace std::string_view_literals;
    // The sv suffix keeps the length, so the text with a zero byte in the middle does not end
    // there. That literal is written in two pieces because "\02" would be read as one octal
    // escape.
    for (const std::string_view s : {"1a2"sv, "1;2"sv, "1#2"sv,
                                     "1\0"
                                     "2"sv}) {
        Clear();
        OutTextVec(10, 10, s);
        EXPECT_TRUE(withBlank == Snapshot()) << "middle byte " << static_cast<int>(static_cast<unsigned char>(s[1]));
    }
    // Bytes of code page 862 that are not letters, and Latin letters, draw nothing.
    Clear();
    // The literal is split after \xFF because a hex escape takes in all hex digits that follow,
    // and the A would become part of it.
    OutTextVec(10, 10,
               "\x9B\x9C\xA0\xFF"
               "AZaz;#@[~");
    // LitBox leaves -1 in the left edge when it finds no lit pixel, which makes this a check for
    // an empty screen.
    EXPECT_EQ(LitBox(Snapshot())[0], -1);
}

TEST(VecText, AStringStaysInsideItsCells) {
    TestHost host;
    SetColor(1);
    const std::string all = AllDrawable();
    const std::string s = all.substr(0, 40);  // 40 cells fit across the screen
    OutTextVec(20, 100, s);
    const auto box = LitBox(Snapshot());
    EXPECT_GE(box[0], 20);
    // 40 cells of 7 pixels from column 20 end at 20 + 280 - 1 = 299. The last cell holds the digit
    // 4, whose right stroke at offset 6 reaches that very column.
    EXPECT_LE(box[2], 20 + 7 * 40 - 1);
    EXPECT_GE(box[1], 100);
    EXPECT_LE(box[3], 107);
    // Row 0 (the lamed) and row 7 (descenders) are used; column 6 (digits) too.
    EXPECT_EQ(box[1], 100);
    EXPECT_EQ(box[3], 107);
}

TEST(VecText, EmptyStringDrawsNothingAndSetsSolidLine) {
    TestHost host;
    // A style unlike the expected one, so the test shows that it is reset even though there is no
    // character to draw.
    SetLineStyle(DashedLn, 0, ThickWidth);
    OutTextVec(50, 50, "");
    EXPECT_EQ(LitBox(Snapshot())[0], -1);
    EXPECT_EQ(GetLineSettings().style, SolidLn);
    EXPECT_EQ(GetLineSettings().thickness, NormWidth);
}

TEST(VecText, DrawsSolidInTheCurrentColourWhateverTheLineStyle) {
    TestHost host;
    SetColor(2);
    SetLineStyle(DottedLn, 0, ThickWidth);
    // Split so that the digit 8 is not taken into the hex escape before it.
    OutTextVec(30, 30,
               "\x8E"
               "8%");
    const Pixels drawn = Snapshot();
    Clear();
    // Rows 12, 43 and 35 are mem, 8 and percent, in cells at 30, 37 and 44.
    DrawDesign(Designs[12], 30, 30, 2);
    DrawDesign(Designs[43], 37, 30, 2);
    DrawDesign(Designs[35], 44, 30, 2);
    EXPECT_TRUE(drawn == Snapshot());
    EXPECT_EQ(GetColor(), 2);
    EXPECT_EQ(GetLineSettings().style, SolidLn);
    EXPECT_EQ(GetLineSettings().thickness, NormWidth);
}

TEST(VecText, LeavesPositionAndTextStyleAlone) {
    TestHost host;
    // The position and text settings differ from the defaults and from the place where the text is
    // drawn, so a change to them by OutTextVec would show.
    MoveTo(33, 44);
    SetTextJustify(CenterText, CenterText);
    SetTextStyle(DefaultFont, HorizDir, 2);
    OutTextVec(0, 0, "\x80\x81 12");
    EXPECT_EQ(GetX(), 33);
    EXPECT_EQ(GetY(), 44);
    const TextSettings t = GetTextSettings();
    EXPECT_EQ(t.horiz, CenterText);
    EXPECT_EQ(t.vert, CenterText);
    EXPECT_EQ(t.size, 2);
}

TEST(VecText, ColourZeroErasesExactlyWhatWasDrawn) {
    TestHost host;
    // Three values tell the cases apart: 1 is untouched background, 3 a drawn pixel, 0 an erased
    // one. On a background of 0 an erasure that hit too much would not be seen.
    Clear(1);
    const std::string all = AllDrawable();
    SetColor(3);
    OutTextVec(5, 20, all.substr(0, 30));
    // The remaining 23 glyphs go 10 rows lower; the cells above use rows 20 to 27, so the two
    // lines do not overlap.
    OutTextVec(5, 30, all.substr(30));
    const Pixels drawn = Snapshot();
    SetColor(0);
    OutTextVec(5, 20, all.substr(0, 30));
    OutTextVec(5, 30, all.substr(30));
    const Pixels erased = Snapshot();
    int lit = 0;
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        if (drawn[i] == 3) {
            ++lit;
            EXPECT_EQ(erased[i], 0) << "pixel " << i;
        } else {
            EXPECT_EQ(erased[i], 1) << "pixel " << i;
        }
    }
    // A floor for the number of drawn pixels: with nothing drawn the loop above would pass without
    // having tested any erasing.
    EXPECT_GT(lit, 300);
}

}  // namespace
