// Where the window puts the picture: 4:3, as large as fits, centred, and the
// whole-number enlargement that comes before the smooth pass.
#include <gtest/gtest.h>

#include <array>

#include "platform/sdl/sdl_picture.h"

namespace {

using sdlpicture::ComputeLayout;
using sdlpicture::Rect;

struct LayoutCase {
    int width, height;
    Rect picture;
    int scaleX, scaleY;
};

// clang-format off
constexpr std::array LayoutCases{
    LayoutCase{1920, 1080, {240, 0, 1440, 1080}, 5, 6},   // wide: borders left and right
    LayoutCase{1024,  600, {112, 0,  800,  600}, 3, 3},
    LayoutCase{1024,  768, {  0, 0, 1024,  768}, 4, 4},   // 4:3 exactly: no borders
    LayoutCase{ 640,  480, {  0, 0,  640,  480}, 2, 3},   // 640 = 2 x 320: no smoothing across
    LayoutCase{1280, 1024, {  0, 32, 1280, 960}, 4, 5},   // tall: borders top and bottom
    LayoutCase{ 800, 1000, {  0, 200, 800,  600}, 3, 3},
    LayoutCase{2880, 1800, {240, 0, 2400, 1800}, 8, 9},   // a high-DPI screen's real pixels
    LayoutCase{1001,  751, {  0, 0, 1001,  751}, 4, 4},   // 1001 x 3 / 4 = 750.75: rounded
    LayoutCase{   1,    1, {  0, 0,    1,    1}, 1, 1},
};
// clang-format on

TEST(SdlPicture, LayoutOfKnownScreens) {
    for (const LayoutCase& c : LayoutCases) {
        const auto layout = ComputeLayout(c.width, c.height);
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        EXPECT_EQ(layout.picture, c.picture);
        EXPECT_EQ(layout.scaleX, c.scaleX);
        EXPECT_EQ(layout.scaleY, c.scaleY);
    }
}

// For every output size: the picture fits, touches two opposite edges, is
// 4:3 to the pixel, centred to the pixel, and the enlargement is the smallest
// whole one that is at least the final size.
TEST(SdlPicture, EverySizeFitsCentredAt4To3) {
    for (int width = 50; width <= 3000; width += 37) {
        for (int height = 50; height <= 2000; height += 29) {
            const auto layout = ComputeLayout(width, height);
            const Rect& r = layout.picture;
            SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
            ASSERT_GE(r.x, 0);
            ASSERT_GE(r.y, 0);
            ASSERT_LE(r.x + r.w, width);
            ASSERT_LE(r.y + r.h, height);
            ASSERT_TRUE(r.w == width || r.h == height);
            ASSERT_LE(std::abs(r.w * 3 - r.h * 4), 4);  // within one pixel of 4:3
            const int left = r.x, right = width - r.x - r.w;
            const int top = r.y, bottom = height - r.y - r.h;
            ASSERT_LE(std::abs(left - right), 1);
            ASSERT_LE(std::abs(top - bottom), 1);
            ASSERT_GE(layout.scaleX * 320, r.w);
            ASSERT_LT((layout.scaleX - 1) * 320, r.w);
            ASSERT_GE(layout.scaleY * 200, r.h);
            ASSERT_LT((layout.scaleY - 1) * 200, r.h);
        }
    }
}

TEST(SdlPicture, PaletteIsTheFourColoursOfTheMode) {
    EXPECT_EQ(sdlpicture::Palette, (std::array<std::uint32_t, 4>{0xFF000000U, 0xFF55FF55U, 0xFFFF5555U, 0xFFFFFF55U}));
}

}  // namespace
