// The default 8x8 font: one glyph of eight rows per byte of code page 862,
// the leftmost pixel of a row in its highest bit.
#pragma once

#include <array>
#include <cstdint>

namespace platform {

using Glyph = std::array<std::uint8_t, 8>;

const Glyph& FontGlyph(unsigned char ch);

}  // namespace platform
