// The sun and moon pictures and the arc animation: the pixels of the two
// sprites against their geometry, the pictures clipped by a viewport, and an
// animation that follows the arc one frame per degree, stops on a key and
// leaves the screen exactly as it found it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

#include "kit/screen.h"
#include "lessons/pictures.h"
#include "platform/graph.h"
#include "platform/keyboard.h"
#include "support/pixels.h"
#include "support/test_host.h"

namespace {

// The smallest box around the pixels that are not background (x1 > x2 when none is).
Box InkBox(const Pixels& s) {
    Box b{ScreenWidth, ScreenHeight, -1, -1};
    for (int y = 0; y < ScreenHeight; ++y)
        for (int x = 0; x < ScreenWidth; ++x)
            if (At(s, x, y) != 0) b = {std::min(b.x1, x), std::min(b.y1, y), std::max(b.x2, x), std::max(b.y2, y)};
    return b;
}

// Pixels set outside a box.
int InkOutside(const Pixels& s, const Box& box) {
    int n = 0;
    for (int y = 0; y < ScreenHeight; ++y)
        for (int x = 0; x < ScreenWidth; ++x)
            if (At(s, x, y) != 0 && !box.Holds(x, y)) ++n;
    return n;
}

// Every colour in every corner of the screen: a background the pictures must
// leave exactly as they found it.
void PaintBusyScreen() {
    for (int y = 0; y < ScreenHeight; ++y)
        for (int x = 0; x < ScreenWidth; ++x) PutPixel(x, y, (x / 3 + y / 2 + (x * y) % 5) % 4);
}

// A host that keeps the screen as it stands during each Delay: during an
// animation, one picture per frame.
class FrameHost : public TestHost {
public:
    void Wait(unsigned ms) override {
        frames.push_back(Snapshot());
        TestHost::Wait(ms);
    }
    std::vector<Pixels> frames;
};

class Pictures : public ::testing::Test {
protected:
    FrameHost host;
};

// The sun sprite's box: ray length 20 about (100, 100), vertical ray
// round(20 * 5/6) = 17.
constexpr Box SunBox{80, 83, 120, 117};
constexpr Box MoonBox{80, 90, 100, 110};

// The sprite's top-left corner for the angle alpha (degrees) of the arc.
Box SpriteAt(double alphaDegrees, int width, int height) {
    const double a = alphaDegrees * std::numbers::pi / 180.0;
    const int x = static_cast<int>(std::lround(std::cos(a) * 120.0)) + 130;
    const int y = 100 - static_cast<int>(std::lround(std::sin(a) * 100.0));
    return {x, y, x + width - 1, y + height - 1};
}

TEST_F(Pictures, MoonSpriteIsTheCrescentBetweenItsTwoArcs) {
    Sprite moon;
    MakeMoonSprite(moon);
    EXPECT_EQ(InkBox(Snapshot()).x2, -1) << "making the sprite leaves the screen as it was";
    PutImage(MoonBox.x1, MoonBox.y1, moon, XORPut);
    const Pixels s = Snapshot();

    // Outer edge: radius 12 about (92, 100), 10 pixels high; reaches x 80.
    // (Radius 13 about (93, 100) would put its top at (93, 89).)
    // Inner edge: radius 10 about (100, 100), 8 pixels high; reaches x 90.
    struct Probe {
        int x, y, color;
    };
    const Probe probes[] = {
        {80, 100, 3}, {79, 100, 0},                  // the outer edge's leftmost point
        {92, 90, 3},  {92, 89, 0},   {93, 89, 0},    // its top
        {92, 110, 3}, {92, 111, 0},  {93, 111, 0},   // its bottom
        {85, 100, 3}, {90, 100, 3},                  // the filled crescent up to the inner edge
        {100, 92, 3}, {100, 108, 3},                 // the inner edge meets the horns
        {91, 100, 0}, {95, 100, 0},  {100, 100, 0},  // the hollow
        {97, 98, 2},  {98, 98, 2},   {99, 98, 2},    // the cross
        {98, 97, 2},  {98, 99, 2},   {97, 97, 0},   {99, 99, 0},
    };
    for (const Probe& p : probes) EXPECT_EQ(At(s, p.x, p.y), p.color) << "at (" << p.x << ", " << p.y << ")";
    EXPECT_EQ(InkOutside(s, MoonBox), 0);
    EXPECT_EQ(InkBox(s), (Box{80, 90, 100, 110}));
}

TEST_F(Pictures, SunSpriteIsAFilledDiscWithEightRays) {
    Sprite sun;
    MakeSunSprite(sun);
    EXPECT_EQ(InkBox(Snapshot()).x2, -1) << "making the sprite leaves the screen as it was";
    PutImage(SunBox.x1, SunBox.y1, sun, XORPut);
    const Pixels s = Snapshot();
    // Disc of radius 10 (8 high) about (100, 100); rays to 20 across, 17 up
    // and down, and round(0.7071 * 20) = 14 by round(0.7071 * 17) = 12 on the diagonals.
    const int two[][2] = {
        {100, 100}, {91, 100},  {109, 100}, {100, 93},  {100, 107}, {95, 97}, {105, 103},  // the disc
        {80, 100},  {120, 100}, {100, 83},  {100, 117},                                    // straight rays
        {86, 88},   {114, 112}, {114, 88},  {86, 112},                                     // diagonal rays
    };
    for (const auto& p : two) EXPECT_EQ(At(s, p[0], p[1]), 2) << "at (" << p[0] << ", " << p[1] << ")";
    const int none[][2] = {{105, 86}, {82, 90}, {118, 115}, {95, 84}, {119, 95}};
    for (const auto& p : none) EXPECT_EQ(At(s, p[0], p[1]), 0) << "at (" << p[0] << ", " << p[1] << ")";
    EXPECT_EQ(InkBox(s), SunBox);
}

// The page makes its sprites on whatever the previous page left: each clears
// its box, leaves it cleared, touches nothing else and ends with colour 3; the
// saved pictures do not depend on what was there.
TEST_F(Pictures, SpritesAreMadeOnAnyBackground) {
    Sprite cleanMoon, cleanSun;
    MakeMoonSprite(cleanMoon);
    MakeSunSprite(cleanSun);

    PaintBusyScreen();
    const Pixels before = Snapshot();
    SetColor(1);
    Sprite moon, sun;
    MakeMoonSprite(moon);
    EXPECT_EQ(GetColor(), 3);
    SetColor(0);
    MakeSunSprite(sun);
    EXPECT_EQ(GetColor(), 3);

    const Pixels after = Snapshot();
    for (int y = 0; y < ScreenHeight; ++y)
        for (int x = 0; x < ScreenWidth; ++x) {
            const int expected = SunBox.Holds(x, y) ? 0 : At(before, x, y);
            ASSERT_EQ(At(after, x, y), expected) << "at (" << x << ", " << y << ")";
        }
    EXPECT_EQ(moon, cleanMoon);
    EXPECT_EQ(sun, cleanSun);
}

TEST_F(Pictures, DrawSunRestoresTheColourAndDrawMoonLeavesColour3) {
    for (int color = 0; color <= 3; ++color) {
        SetColor(color);
        DrawSun(5, 10, 40, 40);
        EXPECT_EQ(GetColor(), color);
        SetColor(color);
        DrawMoon(5, 10, 5, 120, 40);
        EXPECT_EQ(GetColor(), 3);
    }
}

// The rays are drawn solid whatever line style the caller left.
TEST_F(Pictures, DrawSunDrawsSolidRays) {
    SetLineStyle(DottedLn, 0, NormWidth);
    DrawSun(5, 10, 40, 40);
    for (int x = 30; x <= 50; ++x) EXPECT_EQ(GetPixel(x, 40), 2) << "x " << x;
    for (int y = 32; y <= 48; ++y) EXPECT_EQ(GetPixel(40, y), 2) << "y " << y;  // round(10 * 5/6) = 8
    EXPECT_EQ(GetLineSettings().style, SolidLn);
}

// Page 14's third frame: the sun cut by the left edge, the moon at the right.
TEST_F(Pictures, PicturesInAClippingViewportStayInside) {
    const Box frame{249, 100, 319, 150};
    SetViewPort(frame.x1, frame.y1, frame.x2, frame.y2, ClipOn);
    DrawSun(5, 10, 3, 25);
    DrawMoon(5, 10, 5, 70, 25);
    SetViewPort(0, 0, GetMaxX(), GetMaxY(), ClipOn);
    const Pixels s = Snapshot();
    EXPECT_EQ(InkOutside(s, frame), 0);
    // The sun about (252, 125): its disc reaches x 247, so the visible part
    // from the edge x 249 on is filled; rays to x 262 and 8 up and down.
    const int sun[][2] = {{249, 125}, {250, 124}, {250, 126}, {252, 122}, {252, 125},
                          {255, 127}, {262, 125}, {252, 117}, {252, 133}};
    for (const auto& p : sun) EXPECT_EQ(At(s, p[0], p[1]), 2) << "at (" << p[0] << ", " << p[1] << ")";
    // The moon's horns on the frame's right side (x 319), its outer edge at x 309.
    EXPECT_EQ(At(s, 309, 125), 3);
    EXPECT_EQ(At(s, 308, 125), 0);
    EXPECT_EQ(At(s, 312, 125), 3);
}

// One frame per degree from the right end over the top to the left end: the
// first two frames both at 0 degrees, frame f at f - 1 degrees after that.
TEST_F(Pictures, AnimationFollowsTheUpperHalfOfTheEllipse) {
    Sprite sun;
    MakeSunSprite(sun);
    AnimateSpriteArc(sun, 10);
    ASSERT_EQ(host.frames.size(), 180u);
    for (int f = 0; f < 180; ++f) {
        const Box expected = SpriteAt(f == 0 ? 0 : f - 1, 41, 35);
        const Pixels& s = host.frames[static_cast<std::size_t>(f)];
        ASSERT_EQ(InkBox(s), expected) << "frame " << f;
        ASSERT_EQ(At(s, expected.x1 + 20, expected.y1 + 17), 2) << "the disc of frame " << f;
    }
    EXPECT_EQ(host.frames[0].size(), static_cast<std::size_t>(ScreenBytes));
    EXPECT_EQ(InkBox(host.frames[91]), (Box{130, 0, 170, 34})) << "at the top at 90 degrees";
    EXPECT_EQ(InkBox(host.frames[179]), (Box{10, 97, 50, 131})) << "near the left end at 178 degrees";
    EXPECT_EQ(InkBox(Snapshot()).x2, -1) << "no sun left behind";
}

// By completion, by a key during the pass or by a key already waiting: the
// screen is restored byte for byte, the frames take their time, and the key
// stays in the buffer for the page end.
TEST(PicturesAnimation, LeavesTheScreenAsItWas) {
    struct Case {
        bool moon;
        unsigned frameMs;
        int keyAfterMs;  // -1: no key
        std::size_t frames;
    };
    const Case cases[] = {
        {false, 10, -1, 180},   {true, 20, -1, 180},  // whole passes
        {false, 10, 55, 6},     {true, 20, 55, 3},    // a key during the pass: its frame completes
        {false, 10, 0, 0},      {true, 20, 0, 0},     // a key waiting before the start: nothing drawn
        {false, 10, 1790, 179}, {true, 20, 3590, 180},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.moon ? "moon" : "sun") + " key after " + std::to_string(c.keyAfterMs));
        FrameHost local;
        Sprite sprite;
        if (c.moon)
            MakeMoonSprite(sprite);
        else
            MakeSunSprite(sprite);
        PaintBusyScreen();
        const Pixels before = Snapshot();
        if (c.keyAfterMs >= 0) local.Press('k', static_cast<unsigned>(c.keyAfterMs));
        AnimateSpriteArc(sprite, c.frameMs);
        EXPECT_EQ(local.frames.size(), c.frames);
        EXPECT_EQ(local.now, c.frames * c.frameMs);
        for (const std::string& e : local.events) EXPECT_EQ(e, "delay " + std::to_string(c.frameMs));
        EXPECT_TRUE(Snapshot() == before) << "the screen is not as it was";
        if (!local.frames.empty()) {
            EXPECT_FALSE(local.frames.back() == before) << "the last frame showed nothing";
        }
        if (c.keyAfterMs >= 0) {
            ASSERT_TRUE(KeyPressed());
            EXPECT_EQ(ReadKey(), 'k');
        } else {
            EXPECT_FALSE(KeyPressed());
        }
    }
}

// A frame shows the sprite by exclusive-or over whatever lies under it.
TEST_F(Pictures, AFrameShowsTheSpriteOverTheBackground) {
    Sprite moon;
    MakeMoonSprite(moon);
    PaintBusyScreen();
    const Pixels before = Snapshot();
    host.Press('k', 1);
    AnimateSpriteArc(moon, 20);
    ASSERT_EQ(host.frames.size(), 1u);
    const Pixels& shown = host.frames[0];
    // The first frame lies at (250, 100); the moon's outer edge is at its
    // left, 10 rows down, and the cross 17 across and 8 down.
    EXPECT_EQ(At(shown, 250, 110), At(before, 250, 110) ^ 3);
    EXPECT_EQ(At(shown, 267, 108), At(before, 267, 108) ^ 2);
    EXPECT_EQ(At(shown, 249, 110), At(before, 249, 110));
    const Box frame{250, 100, 270, 120};
    for (int y = 0; y < ScreenHeight; ++y) {
        for (int x = 0; x < ScreenWidth; ++x) {
            if (!frame.Holds(x, y)) {
                ASSERT_EQ(At(shown, x, y), At(before, x, y));
            }
        }
    }
}

}  // namespace
