// Body text: Hebrew letters (code page 862), digits and punctuation drawn with
// a built-in table of stroke glyphs, 7 pixels per character cell.
#pragma once

#include <string_view>

// The drawable characters; a character's glyph is the one at its position.
inline constexpr std::string_view VecAlphabet =
    "\x80\x81\x82\x83\x84\x85\x86\x87\x88\x89\x8B\x8C\x8E\x90\x91\x92\x94\x96\x97\x98\x99\x9A"
    "\x8A\x8D\x8F\x93\x95"
    " -.,!?\":%"
    "1234567890"
    "=+()/*'";

// Draws s with the first cell's top-left corner at (x, y) in the current
// colour; leaves the line style solid, normal width.
void OutTextVec(int x, int y, std::string_view s);
