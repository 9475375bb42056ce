// How the window shows the 320x200 picture: as on a 4:3 monitor, each pixel
// 1.2 times as tall as it is wide, as large as fits, centred between black
// borders. The picture is first enlarged by whole factors without smoothing
// (every pixel becomes ScaleX by ScaleY pixels), then brought to its final
// size in one smooth pass, so that all pixel columns (and rows) come out the
// same width and only their edges are softened.
//
// Pure arithmetic without SDL, so that tests can check it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/graph.h"
#include "platform/palette.h"

namespace sdlpicture {

// The palette as the window's pixels take it, 0xAARRGGBB.
inline constexpr auto Palette = [] {
    std::array<std::uint32_t, platform::Palette.size()> packed{};
    for (std::size_t i = 0; i < packed.size(); ++i) packed[i] = platform::PackArgb(platform::Palette[i]);
    return packed;
}();

struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
    friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

struct Layout {
    Rect picture;    // where the picture lands in the output, in output pixels
    int scaleX = 1;  // the whole-number enlargement before the smooth pass
    int scaleY = 1;
};

// For an output of width x height pixels (the renderer's real pixels).
constexpr Layout ComputeLayout(int width, int height) {
    if (width < 1) width = 1;
    if (height < 1) height = 1;
    Layout layout;
    Rect& r = layout.picture;
    // 4:3, rounded to the nearest pixel.
    if (static_cast<long long>(width) * 3 >= static_cast<long long>(height) * 4) {
        r.h = height;
        r.w = static_cast<int>((static_cast<long long>(height) * 8 + 3) / 6);
    } else {
        r.w = width;
        r.h = static_cast<int>((static_cast<long long>(width) * 6 + 4) / 8);
    }
    if (r.w < 1) r.w = 1;
    if (r.h < 1) r.h = 1;
    r.x = (width - r.w) / 2;
    r.y = (height - r.h) / 2;
    // The smallest whole enlargement that is at least the final size, so that
    // the smooth pass only ever shrinks, by less than one enlarged pixel.
    layout.scaleX = (r.w + ScreenWidth - 1) / ScreenWidth;
    layout.scaleY = (r.h + ScreenHeight - 1) / ScreenHeight;
    return layout;
}

}  // namespace sdlpicture
