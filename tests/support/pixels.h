// The screen as a test holds it: a copy of the 320x200 surface (palette
// indices, rows from top to bottom), one pixel of it, a box on it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/graph.h"

using Pixels = std::vector<std::uint8_t>;

// The surface as it stands now.
inline Pixels Snapshot() {
    const auto px = ScreenPixels();
    return Pixels(px.begin(), px.end());
}

inline int At(const Pixels& s, int x, int y) { return s[static_cast<std::size_t>(y * ScreenWidth + x)]; }

// A rectangle, corners included.
struct Box {
    int x1, y1, x2, y2;
    bool operator==(const Box&) const = default;
    bool Holds(int x, int y) const { return x >= x1 && x <= x2 && y >= y1 && y <= y2; }
};
