// What the rasterisers of draw.cpp share with the surface in graph.cpp.
// Coordinates here are absolute screen pixels, 64-bit so that no caller's
// value can overflow on the way to the clip test.
#pragma once

#include <cstdint>

namespace draw {

// The aspect ratio of the mode: pixels are 1.2 times as tall as wide on a 4:3 monitor.
inline constexpr int AspectX = 5000;
inline constexpr int AspectY = 6000;

// Inclusive absolute rectangle that may be written: the viewport when
// clipping is on, always intersected with the screen.
struct ClipBox {
    std::int64_t left;
    std::int64_t top;
    std::int64_t right;
    std::int64_t bottom;
};

ClipBox CurrentClip();
std::int64_t OriginX();  // the viewport's corner
std::int64_t OriginY();
void PlotAbsolute(const ClipBox& box, std::int64_t x, std::int64_t y, int color);
void Touched();  // a drawing call that may have changed pixels

}  // namespace draw
