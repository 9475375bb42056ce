// The stroke glyphs of body text and the routine that draws them.
//
// Each glyph is written as it is designed: its line segments "a,b-c,d" and
// its single pixels "a,b", offsets inside the 7x8 cell from its top-left
// corner. The rows are parsed into point lists when the program is compiled;
// a malformed row, a point outside the cell or a row whose byte does not
// match its place in VecAlphabet stops the build.
#include "vectext/vectext.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/graph.h"

namespace {

constexpr int CellWidth = 7;
constexpr int CellHeight = 8;
constexpr std::size_t MaxSegments = 6;
constexpr std::size_t MaxPixels = 8;

struct GlyphRow {
    unsigned char byte;
    std::string_view segments;  // "a,b-c,d a,b-c,d ..."
    std::string_view pixels;    // "a,b a,b ..."
};

// One row per character, in the order of VecAlphabet.
constexpr std::array<GlyphRow, 53> GlyphRows{{
    {0x80, "0,1-5,6 5,1-5,3 0,3-0,6", "4,4 2,3"},                   //  1 alef
    {0x81, "0,1-3,1 0,6-5,6 4,2-4,5", ""},                          //  2 bet
    {0x82, "2,1-4,1 5,2-5,6 3,4-4,4 2,4-2,6", ""},                  //  3 gimel
    {0x83, "0,1-5,1 4,1-4,6", ""},                                  //  4 dalet
    {0x84, "0,1-4,1 5,2-5,6 0,3-0,6", ""},                          //  5 he
    {0x85, "4,1-5,1 5,1-5,6", ""},                                  //  6 vav
    {0x86, "0,1-5,1 2,1-2,3 2,3-5,6", ""},                          //  7 zayin
    {0x87, "0,1-4,1 0,1-0,6 5,2-5,6", ""},                          //  8 het
    {0x88, "0,1-0,6 0,6-3,6 5,4-5,1 3,2-3,3", "4,5 4,1"},           //  9 tet
    {0x89, "3,1-5,1 5,1-5,3", ""},                                  // 10 yod
    {0x8B, "0,1-4,1 0,6-4,6 5,2-5,6", ""},                          // 11 kaf
    {0x8C, "0,1-4,1 5,2-5,5 4,6-2,6", "0,0"},                       // 12 lamed
    {0x8E, "0,6-0,3 0,3-3,1 3,1-4,1 5,2-5,6 5,6-3,6 0,1-2,2", ""},  // 13 mem
    {0x90, "3,1-4,1 5,2-5,6 2,6-5,6", ""},                          // 14 nun
    {0x91, "0,1-4,1 0,1-0,4 5,2-5,4 2,6-3,6", "1,5 4,5"},           // 15 samekh
    {0x92, "2,1-2,6 5,1-5,5 0,6-4,6", ""},                          // 16 ayin
    {0x94, "0,1-4,1 0,6-5,6 5,2-5,6 2,1-2,3", "3,3"},               // 17 pe
    {0x96, "0,6-5,6 0,1-5,6 5,1-5,3", "4,4"},                       // 18 tsadi
    {0x97, "0,1-4,1 5,2-5,4 2,3-2,7", "4,4"},                       // 19 qof
    {0x98, "0,1-4,1 5,2-5,6", ""},                                  // 20 resh
    {0x99, "1,1-1,5 3,1-3,5 5,1-5,5 1,6-4,6", ""},                  // 21 shin
    {0x9A, "0,1-4,1 1,1-1,6 5,2-5,6", "0,6"},                       // 22 tav
    {0x8A, "2,1-5,1 5,1-5,7", "3,3 3,5"},                           // 23 final kaf
    {0x8D, "0,1-4,1 5,2-5,6 5,6-0,6 0,6-0,3", "1,2"},               // 24 final mem
    {0x8F, "3,1-5,1 5,1-5,7", ""},                                  // 25 final nun
    {0x93, "1,1-4,1 5,2-5,7 2,2-2,3", "3,3"},                       // 26 final pe
    {0x95, "2,1-2,7 5,1-5,2 4,3-3,4", ""},                          // 27 final tsadi
    {0x20, "", ""},                                                 // 28 blank
    {'-', "2,3-4,3", ""},                                           // 29
    {'.', "", "4,6"},                                               // 30
    {',', "4,5-4,6", "3,7"},                                        // 31
    {'!', "2,1-2,4", "2,6"},                                        // 32
    {'?', "2,1-3,1 3,3-3,4", "1,2 4,2 3,6"},                        // 33
    {'"', "2,0-2,2 4,0-4,2", ""},                                   // 34
    {':', "", "4,2 4,4"},                                           // 35
    {'%', "5,1-1,6", "1,1 1,2 2,1 2,2 4,5 4,6 5,5 5,6"},            // 36
    {'1', "2,6-6,6 4,5-4,1 4,1-2,3", ""},                           // 37
    {'2', "1,1-6,1 1,3-6,3 1,6-6,6 6,1-6,3 1,3-1,6", ""},           // 38
    {'3', "1,1-6,1 1,3-6,3 1,6-6,6 6,1-6,6", ""},                   // 39
    {'4', "1,1-1,3 1,3-6,3 6,1-6,6", ""},                           // 40
    {'5', "1,1-6,1 1,3-6,3 1,6-6,6 1,1-1,3 6,3-6,6", ""},           // 41
    {'6', "1,1-6,1 1,3-6,3 1,6-6,6 1,1-1,6 6,3-6,6", ""},           // 42
    {'7', "1,1-6,1 6,1-3,6", ""},                                   // 43
    {'8', "1,1-6,1 1,3-6,3 1,6-6,6 1,1-1,6 6,1-6,6", ""},           // 44
    {'9', "1,1-6,1 1,3-6,3 6,1-6,6", "1,2"},                        // 45
    {'0', "2,1-5,1 2,6-5,6 1,2-1,5 6,2-6,5", ""},                   // 46
    {'=', "1,2-5,2 1,4-5,4", ""},                                   // 47
    {'+', "2,3-6,3 4,1-4,5", ""},                                   // 48
    {'(', "3,1-2,2 1,3-1,4 2,5-3,6", ""},                           // 49
    {')', "4,1-5,2 6,3-6,4 5,5-4,6", ""},                           // 50
    {'/', "5,1-1,6", ""},                                           // 51
    {'*', "5,1-1,5 1,1-5,5 1,3-5,3", ""},                           // 52
    {'\'', "4,0-4,1", "3,2"},                                       // 53
}};

struct Point {
    std::int8_t a = 0;
    std::int8_t b = 0;
};

struct Segment {
    Point from;
    Point to;
};

struct Glyph {
    std::array<Segment, MaxSegments> segments{};
    std::size_t segmentCount = 0;
    std::array<Point, MaxPixels> pixels{};
    std::size_t pixelCount = 0;
    bool valid = true;
};

// Reads "a,b" at text[pos]; a and b are single digits inside the cell.
constexpr bool ReadPoint(std::string_view text, std::size_t& pos, Point& p) {
    if (pos + 3 > text.size()) return false;
    const char a = text[pos];
    const char comma = text[pos + 1];
    const char b = text[pos + 2];
    if (a < '0' || a >= '0' + CellWidth || comma != ',' || b < '0' || b >= '0' + CellHeight) return false;
    p = {static_cast<std::int8_t>(a - '0'), static_cast<std::int8_t>(b - '0')};
    pos += 3;
    return true;
}

// Items are separated by single blanks; after an item comes a blank or the end.
constexpr bool AtItemEnd(std::string_view text, std::size_t& pos) {
    if (pos == text.size()) return true;
    if (text[pos] != ' ') return false;
    ++pos;
    return pos < text.size();
}

constexpr Glyph ParseGlyph(const GlyphRow& row) {
    Glyph g;
    std::size_t pos = 0;
    while (g.valid && pos < row.segments.size()) {
        Segment s;
        g.valid = g.segmentCount < MaxSegments && ReadPoint(row.segments, pos, s.from) && pos < row.segments.size() &&
                  row.segments[pos++] == '-' && ReadPoint(row.segments, pos, s.to) && AtItemEnd(row.segments, pos);
        if (g.valid) g.segments[g.segmentCount++] = s;
    }
    pos = 0;
    while (g.valid && pos < row.pixels.size()) {
        Point p;
        g.valid = g.pixelCount < MaxPixels && ReadPoint(row.pixels, pos, p) && AtItemEnd(row.pixels, pos);
        if (g.valid) g.pixels[g.pixelCount++] = p;
    }
    return g;
}

constexpr std::array<Glyph, GlyphRows.size()> ParseGlyphs() {
    std::array<Glyph, GlyphRows.size()> glyphs{};
    for (std::size_t i = 0; i < GlyphRows.size(); ++i) glyphs[i] = ParseGlyph(GlyphRows[i]);
    return glyphs;
}

constexpr std::array<Glyph, GlyphRows.size()> Glyphs = ParseGlyphs();

constexpr bool RowsMatchAlphabet() {
    if (VecAlphabet.size() != GlyphRows.size()) return false;
    for (std::size_t i = 0; i < GlyphRows.size(); ++i) {
        if (static_cast<unsigned char>(VecAlphabet[i]) != GlyphRows[i].byte) return false;
        if (!Glyphs[i].valid) return false;
    }
    return true;
}
static_assert(RowsMatchAlphabet(), "every glyph row parses and stands at its character's place");

void DrawGlyph(const Glyph& g, int x, int y, int color) {
    for (std::size_t i = 0; i < g.segmentCount; ++i) {
        const Segment& s = g.segments[i];
        Line(x + s.from.a, y + s.from.b, x + s.to.a, y + s.to.b);
    }
    for (std::size_t i = 0; i < g.pixelCount; ++i) {
        PutPixel(x + g.pixels[i].a, y + g.pixels[i].b, color);
    }
}

}  // namespace

void OutTextVec(int x, int y, std::string_view s) {
    const int color = GetColor();
    SetLineStyle(SolidLn, 0, NormWidth);
    for (const char ch : s) {
        const std::size_t k = VecAlphabet.find(ch);
        if (k != std::string_view::npos) DrawGlyph(Glyphs[k], x, y, color);
        x += CellWidth;
    }
}
