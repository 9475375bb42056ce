// The picture brought to its size in the window by the CPU, for the window's
// own pixels (SDL's software path): every output pixel is the average of the
// picture pixels it covers, weighted by how much of it each covers. Where the
// picture is at least as large as 320x200 (always, in a window of at least
// 320x240), an output pixel covers at most two picture pixels a way, so all
// pixel columns and rows come out the same width, give or take the one
// softened pixel at their edges: the same picture as the enlargement by whole
// factors followed by one smooth pass, without the large texture.
//
// Pure arithmetic without SDL, so that tests can check it.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

namespace sdlscale {

// One output pixel along one axis: wa/256 of picture pixel a and the rest of b.
struct Tap {
    int a = 0;
    int b = 0;
    int wa = 256;
    friend constexpr bool operator==(const Tap&, const Tap&) = default;
};

// The taps of `out` output pixels that show `in` picture pixels. Picture
// pixel i covers the output from i*out/in to (i+1)*out/in.
inline std::vector<Tap> AxisTaps(int in, int out) {
    std::vector<Tap> taps(static_cast<std::size_t>(std::max(out, 0)));
    if (in < 1) return taps;
    for (int j = 0; j < out; ++j) {
        Tap& t = taps[static_cast<std::size_t>(j)];
        if (out < in) {
            // Smaller than the picture (a window below its least size): the
            // picture pixel under the output pixel's centre.
            t.a = t.b = std::min(in - 1, static_cast<int>((2LL * j + 1) * in / (2LL * out)));
            continue;
        }
        // In units of 1/in of an output pixel: output j is [j*in, (j+1)*in).
        const long long lo = static_cast<long long>(j) * in;
        const long long hi = lo + in;
        t.a = static_cast<int>(lo / out);
        const long long edge = static_cast<long long>(t.a + 1) * out;  // where picture pixel a ends
        if (edge >= hi || t.a + 1 >= in) {
            t.b = t.a;
            continue;
        }
        t.b = t.a + 1;
        t.wa = static_cast<int>(((edge - lo) * 256 + in / 2) / in);
    }
    return taps;
}

// The output pixels [first, last] that show anything of picture pixels
// [lo, hi] (first > last when none do).
inline std::array<int, 2> OutputSpan(std::span<const Tap> taps, int lo, int hi) {
    const auto touches = [&](const Tap& t) { return (t.a >= lo && t.a <= hi) || (t.b >= lo && t.b <= hi); };
    int first = 0;
    const int n = static_cast<int>(taps.size());
    // The taps rise along the axis: the span is one run.
    while (first < n && !touches(taps[static_cast<std::size_t>(first)])) ++first;
    int last = first - 1;
    while (last + 1 < n && touches(taps[static_cast<std::size_t>(last + 1)])) ++last;
    return {first, last};
}

// wa/256 of colour c0 and the rest of c1, each of the four bytes on its own
// (so for any 32-bit pixel format of 8-bit channels).
constexpr std::uint32_t Mix(std::uint32_t c0, std::uint32_t c1, int wa) {
    if (wa >= 256) return c0;
    const auto w0 = static_cast<std::uint32_t>(wa);
    const std::uint32_t w1 = 256U - w0;
    const std::uint32_t low = (((c0 & 0x00FF00FFU) * w0 + (c1 & 0x00FF00FFU) * w1 + 0x00800080U) >> 8) & 0x00FF00FFU;
    const std::uint32_t high =
        (((c0 >> 8) & 0x00FF00FFU) * w0 + ((c1 >> 8) & 0x00FF00FFU) * w1 + 0x00800080U) & 0xFF00FF00U;
    return low | high;
}

// Paints output pixels [x0, x0 + w) x [y0, y0 + h) of the picture (relative
// to its corner) from the picture's palette indices (width `pitch`) into
// `to`, whose first pixel is output (x0, y0) and whose rows are `toPitch`
// pixels apart. Rows with the same taps are copied.
inline void Paint(std::span<const std::uint8_t> indices, int pitch, std::span<const Tap> xs, std::span<const Tap> ys,
                  const std::array<std::uint32_t, 4>& palette, int x0, int y0, int w, int h, std::uint32_t* to,
                  std::ptrdiff_t toPitch) {
    const auto colour = [&](int row, int column) {
        return palette[indices[static_cast<std::size_t>(row) * static_cast<std::size_t>(pitch) +
                               static_cast<std::size_t>(column)] &
                       3U];
    };
    const auto rowColour = [&](int row, const Tap& x) { return Mix(colour(row, x.a), colour(row, x.b), x.wa); };
    const std::uint32_t* previous = nullptr;
    Tap previousTap{-1, -1, 0};
    for (int r = 0; r < h; ++r) {
        const Tap& y = ys[static_cast<std::size_t>(y0 + r)];
        std::uint32_t* line = to + r * toPitch;
        if (previous != nullptr && y == previousTap) {
            std::memcpy(line, previous, static_cast<std::size_t>(w) * sizeof(std::uint32_t));
            continue;
        }
        for (int c = 0; c < w; ++c) {
            const Tap& x = xs[static_cast<std::size_t>(x0 + c)];
            const std::uint32_t top = rowColour(y.a, x);
            line[c] = y.wa >= 256 ? top : Mix(top, rowColour(y.b, x), y.wa);
        }
        previous = line;
        previousTap = y;
    }
}

}  // namespace sdlscale
