// The four colours of the graphics mode as red, green and blue: black (the
// background), light green, light red and yellow. Every host, the shots and
// the icon take them from here and pack them as their display wants them.
#pragma once

#include <array>
#include <cstdint>

namespace platform {

struct Rgb {
    std::uint8_t r, g, b;
};

inline constexpr std::array<Rgb, 4> Palette{{
    {0x00, 0x00, 0x00},
    {0x55, 0xFF, 0x55},
    {0xFF, 0x55, 0x55},
    {0xFF, 0xFF, 0x55},
}};

// A colour as one opaque 0xAARRGGBB word.
constexpr std::uint32_t PackArgb(Rgb c) {
    return 0xFF000000U | static_cast<std::uint32_t>(c.r) << 16 | static_cast<std::uint32_t>(c.g) << 8 | c.b;
}

}  // namespace platform
