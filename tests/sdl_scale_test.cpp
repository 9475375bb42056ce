// The window's own pixels, painted by the CPU: each output pixel is the
// average of the picture pixels it covers, and painting only the output
// span of a changed box leaves the window as painting it all would.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "platform/sdl/sdl_scale.h"

namespace {

using sdlscale::AxisTaps;
using sdlscale::Tap;

// How much of output pixel j picture pixel i covers, from the geometry:
// picture pixel i spans [i*out/in, (i+1)*out/in).
double Coverage(int in, int out, int i, int j) {
    const double lo = static_cast<double>(i) * out / in;
    const double hi = static_cast<double>(i + 1) * out / in;
    return std::max(0.0, std::min(hi, j + 1.0) - std::max(lo, static_cast<double>(j)));
}

// Picture sizes along one axis into the output sizes of real layouts
// (1024x600, 1920x1080, 3840x2160, 900x500, 640x480, exact sizes).
TEST(SdlScale, EachOutputPixelWeighsThePicturePixelsItCovers) {
    const std::array<std::array<int, 2>, 9> axes{{{320, 800},
                                                  {200, 600},
                                                  {320, 1440},
                                                  {200, 1080},
                                                  {320, 2880},
                                                  {200, 2160},
                                                  {320, 667},
                                                  {200, 500},
                                                  {320, 320}}};
    for (const auto& [in, out] : axes) {
        SCOPED_TRACE(std::to_string(in) + " into " + std::to_string(out));
        const std::vector<Tap> taps = AxisTaps(in, out);
        ASSERT_EQ(taps.size(), static_cast<std::size_t>(out));
        for (int j = 0; j < out; ++j) {
            const Tap& t = taps[static_cast<std::size_t>(j)];
            // Every picture pixel that covers any of it is a or b, in its share.
            for (int i = 0; i < in; ++i) {
                const double share = Coverage(in, out, i, j);
                double weight = 0;
                if (i == t.a) weight += t.wa / 256.0;
                if (i == t.b) weight += (256 - t.wa) / 256.0;
                ASSERT_NEAR(weight, share, 1.0 / 256) << "output " << j << ", picture pixel " << i;
            }
        }
    }
}

TEST(SdlScale, SmallerThanThePictureTakesThePixelUnderEachCentre) {
    const std::vector<Tap> taps = AxisTaps(320, 100);
    for (int j = 0; j < 100; ++j) {
        const Tap& t = taps[static_cast<std::size_t>(j)];
        EXPECT_EQ(t.a, static_cast<int>((j + 0.5) * 3.2));
        EXPECT_EQ(t.b, t.a);
        EXPECT_EQ(t.wa, 256);
    }
}

TEST(SdlScale, MixIsExactForOneColourAndWeighsEachChannel) {
    for (const std::uint32_t c : {0xFF000000U, 0xFF55FF55U, 0xFFFF5555U, 0xFFFFFF55U}) {
        for (int w = 0; w <= 256; ++w) EXPECT_EQ(sdlscale::Mix(c, c, w), c);
    }
    EXPECT_EQ(sdlscale::Mix(0xFF55FF55U, 0xFF000000U, 128), 0xFF2B802BU);  // half of each, rounded
    EXPECT_EQ(sdlscale::Mix(0xFFFFFF55U, 0xFFFF5555U, 64), 0xFFFF8055U);   // a quarter of yellow's green
}

struct Painted {
    int w, h;
    std::vector<Tap> xs, ys;
    std::vector<std::uint32_t> pixels;
    void Paint(const std::vector<std::uint8_t>& picture, int x0, int y0, int pw, int ph) {
        sdlscale::Paint(picture, 320, xs, ys, {0xFF000000U, 0xFF55FF55U, 0xFFFF5555U, 0xFFFFFF55U}, x0, y0, pw, ph,
                        pixels.data() + static_cast<std::ptrdiff_t>(y0) * w + x0, w);
    }
};

// A changed box painted alone, through its output span, gives the same
// window as the whole picture painted again: at every size, for boxes of
// every shape, the edge pixels that mix a changed pixel with its neighbour
// included.
TEST(SdlScale, PaintingTheSpanOfAChangedBoxEqualsPaintingEverything) {
    std::mt19937 random(7);
    std::vector<std::uint8_t> before(320 * 200);
    for (auto& p : before) p = static_cast<std::uint8_t>(random() & 3U);
    for (const auto& [w, h] : std::array<std::array<int, 2>, 4>{{{800, 600}, {667, 500}, {2880, 2160}, {333, 250}}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        Painted partial{w, h, AxisTaps(320, w), AxisTaps(200, h), std::vector<std::uint32_t>(std::size_t(w) * h)};
        Painted whole = partial;
        partial.Paint(before, 0, 0, w, h);
        for (int round = 0; round < 20; ++round) {
            const int left = static_cast<int>(random() % 320);
            const int top = static_cast<int>(random() % 200);
            const int right = std::min(319, left + static_cast<int>(random() % 40));
            const int bottom = std::min(199, top + static_cast<int>(random() % 40));
            std::vector<std::uint8_t> after = before;
            for (int y = top; y <= bottom; ++y) {
                for (int x = left; x <= right; ++x)
                    after[std::size_t(y) * 320 + x] = static_cast<std::uint8_t>(random() & 3U);
            }
            const auto xs = sdlscale::OutputSpan(partial.xs, left, right);
            const auto ys = sdlscale::OutputSpan(partial.ys, top, bottom);
            ASSERT_LE(xs[0], xs[1]);
            ASSERT_LE(ys[0], ys[1]);
            partial.Paint(after, xs[0], ys[0], xs[1] - xs[0] + 1, ys[1] - ys[0] + 1);
            whole.Paint(after, 0, 0, w, h);
            ASSERT_EQ(partial.pixels, whole.pixels)
                << "box (" << left << "," << top << ")-(" << right << "," << bottom << ")";
            before = after;
        }
    }
}

}  // namespace
