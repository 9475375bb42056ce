// The sun and moon pictures, their sprites, and the arc a sprite crosses the
// sky along.
//
// A sprite is the screen rectangle the picture was drawn in, saved with
// GetImage on a cleared background. Putting it by exclusive-or shows the
// picture over anything; putting it again at the same place takes it away and
// leaves what was underneath, so the animation never redraws the background.
#include "lessons/pictures.h"

#include <array>
#include <cmath>
#include <new>
#include <numbers>

#include "kit/screen.h"
#include "platform/graph.h"
#include "platform/keyboard.h"
#include "platform/timer.h"

namespace {

constexpr double Pi = std::numbers::pi;
constexpr double SinQuarterPi = 0.70710678118654752440;  // sin(pi / 4)

// Reals that become pixel coordinates are rounded half away from zero.
int RoundToPixel(double v) { return static_cast<int>(std::lround(v)); }

// The four lines through the sun's centre: two diagonals, the vertical, the
// horizontal. Inside the filled disc they vanish; outside it they are the rays.
void SunRays(int x, int y, int rayLength, int h, int dx, int dy) {
    Line(x - dx, y - dy, x + dx, y + dy);
    Line(x + dx, y - dy, x - dx, y + dy);
    Line(x, y - h, x, y + h);
    Line(x - rayLength, y, x + rayLength, y);
}

// The filled disc of the sun in colour 2.
void SunDisc(int x, int y, int discRadius) {
    SetColor(2);
    Circle(x, y, discRadius);
    SetFillStyle(SolidFill, 2);
    FloodFill(x, y, 2);
}

// One edge of the crescent: the arc through the horns (x, y - halfHeight) and
// (x, y + halfHeight) that bulges to the left as far as (x - depth, y).
void MoonEdge(int halfHeight, int depth, int x, int y) {
    const double a = std::sqrt(static_cast<double>(halfHeight * halfHeight + depth * depth));
    const double theta = std::atan(static_cast<double>(halfHeight) / depth);
    // The radius of the circle through the three points, mathematically
    // (halfHeight^2 + depth^2) / (2 depth). Where that is an exact half (the
    // moon sprite's outer edge: 12.5) the lower radius is the one drawn, so a
    // hair is taken off before rounding; floating-point noise on either side
    // of the half cannot move the result.
    const double quotient = a / (2.0 * std::cos(theta));
    const int r = RoundToPixel(quotient - 1e-9);
    // The angle, in degrees, at which the horns lie seen from that centre.
    const int d = RoundToPixel(theta * 360.0 / Pi);
    Arc(x + r - depth, y, d, 360 - d, r);
}

// The small cross in the hollow of the crescent, in colour 2.
void MoonCross(int x, int y) {
    SetColor(2);
    Line(x - 3, y - 2, x - 1, y - 2);
    Line(x - 2, y - 3, x - 2, y - 1);
}

// Saves the box into a new buffer and takes the picture off the screen again.
// When no buffer can be had the sprite stays empty: the page then shows no
// picture but keeps its timing.
void SaveAndErase(int x1, int y1, int x2, int y2, Sprite& sprite) {
    sprite.clear();
    sprite.shrink_to_fit();
    try {
        sprite.resize(ImageSize(x1, y1, x2, y2));
    } catch (const std::bad_alloc&) {
        sprite.clear();
    }
    if (!sprite.empty()) {
        GetImage(x1, y1, x2, y2, sprite);
        PutImage(x1, y1, sprite, XORPut);
    }
}

// The arc a sprite crosses the sky along: the upper half of the ellipse
// about (130, 100), 120 pixels across and 120 * AspectRatio high.
constexpr int ArcCentreX = 130;
constexpr int ArcCentreY = 100;
constexpr double ArcRadiusX = 120.0;

}  // namespace

void DrawSun(int discRadius, int rayLength, int x, int y) {
    const int oldColor = GetColor();
    const int h = RoundToPixel(rayLength * AspectRatio);
    const int dx = RoundToPixel(SinQuarterPi * rayLength);
    const int dy = RoundToPixel(SinQuarterPi * h);
    SunDisc(x, y, discRadius);
    SetLineStyle(SolidLn, 0, NormWidth);
    SunRays(x, y, rayLength, h, dx, dy);
    SetColor(oldColor);
}

void DrawMoon(int halfHeight, int outerDepth, int innerDepth, int x, int y) {
    SetColor(GetMaxColor());
    MoonEdge(halfHeight, outerDepth, x, y);
    MoonEdge(halfHeight, innerDepth, x, y);
    SetFillStyle(SolidFill, GetMaxColor());
    FloodFill(x - outerDepth + 1, y, GetMaxColor());  // just inside the outer edge
    MoonCross(x, y);
    SetColor(GetMaxColor());
}

void MakeSunSprite(Sprite& sprite) {
    constexpr int X = 100, Y = 100, Ray = 20;
    const int h = RoundToPixel(AspectRatio * Ray);
    const int dx = RoundToPixel(SinQuarterPi * Ray);
    const int dy = RoundToPixel(SinQuarterPi * h);
    SetFillStyle(EmptyFill, 3);
    Bar(X - Ray, Y - h, X + Ray, Y + h);
    // The line style is not set here: every way into the page leaves it solid.
    SunDisc(X, Y, 10);
    SunRays(X, Y, Ray, h, dx, dy);
    SaveAndErase(X - Ray, Y - h, X + Ray, Y + h, sprite);
    SetColor(GetMaxColor());
}

void MakeMoonSprite(Sprite& sprite) {
    ClearArea(80, 90, 100, 110);
    DrawMoon(10, 20, 10, 100, 100);
    SaveAndErase(80, 90, 100, 110, sprite);
    SetColor(GetMaxColor());
}

void AnimateSpriteArc(const Sprite& image, unsigned frameDelay) {
    const double radiusY = ArcRadiusX * AspectRatio;
    // The sprite's top-left corner for the angle alpha.
    auto position = [radiusY](double alpha, int& x, int& y) {
        x = RoundToPixel(std::cos(alpha) * ArcRadiusX) + ArcCentreX;
        y = ArcCentreY - RoundToPixel(std::sin(alpha) * radiusY);
    };
    // Show and hide (PutImage refuses an empty sprite: nothing is drawn).
    auto put = [&image](int x, int y) { PutImage(x, y, image, XORPut); };

    const double step = Pi / 180.0;
    double alpha = 0.0;
    int i = 0;
    // The position on the screen and the next one, by the parity of i.
    std::array<int, 2> xs{};
    std::array<int, 2> ys{};
    position(alpha, xs[0], ys[0]);
    while (i < 180 && !KeyPressed()) {
        put(xs[i % 2], ys[i % 2]);
        ++i;
        position(alpha, xs[i % 2], ys[i % 2]);
        alpha += step;
        Delay(frameDelay);
        put(xs[1 - i % 2], ys[1 - i % 2]);
    }
}
