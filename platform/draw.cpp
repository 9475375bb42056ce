// Lines, rectangles, circles, arcs and ellipses in the current colour and
// line style. Everything is rasterised in absolute 64-bit coordinates and
// clipped pixel by pixel, and only the part of a line that can reach the clip
// box is walked, so huge coordinates cost nothing and write nothing.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <numbers>
#include <vector>

#include "platform/graph.h"
#include "platform/surface_internal.h"

namespace {

__extension__ typedef __int128 Wide;  // exact products of two 64-bit coordinates

constexpr std::int64_t MaxRadius = 32767;
constexpr unsigned SolidPattern = 0xFFFF;

struct Point {
    std::int64_t x;
    std::int64_t y;
};

// Bresenham's line from (x1, y1) to (x2, y2), both ends included. The pixel
// after i steps along the major axis is i steps away on it and
// round(i * minor / major) steps on the minor axis (halves go on). Bit
// 15 - (i mod 16) of the pattern says whether that pixel is drawn; a thick
// line also paints the two neighbours across the minor axis.
void RasterLine(const draw::ClipBox& box, Point from, Point to, unsigned pattern, bool thick, int color) {
    const std::int64_t dx = to.x - from.x;
    const std::int64_t dy = to.y - from.y;
    const bool xMajor = std::llabs(dx) >= std::llabs(dy);
    const std::int64_t major = xMajor ? std::llabs(dx) : std::llabs(dy);
    const std::int64_t minor = xMajor ? std::llabs(dy) : std::llabs(dx);
    const std::int64_t majorStart = xMajor ? from.x : from.y;
    const std::int64_t minorStart = xMajor ? from.y : from.x;
    const std::int64_t majorStep = (xMajor ? dx : dy) < 0 ? -1 : 1;
    const std::int64_t minorStep = (xMajor ? dy : dx) < 0 ? -1 : 1;
    const std::int64_t low = xMajor ? box.left : box.top;
    const std::int64_t high = xMajor ? box.right : box.bottom;

    // The steps whose major coordinate lies inside the clip box.
    std::int64_t first = 0;
    std::int64_t last = major;
    if (majorStep > 0) {
        first = std::max<std::int64_t>(first, low - majorStart);
        last = std::min<std::int64_t>(last, high - majorStart);
    } else {
        first = std::max<std::int64_t>(first, majorStart - high);
        last = std::min<std::int64_t>(last, majorStart - low);
    }
    for (std::int64_t i = first; i <= last; ++i) {
        if ((pattern & (0x8000u >> (i % 16))) == 0) continue;
        const std::int64_t offset =
            major == 0 ? 0 : static_cast<std::int64_t>((Wide{2} * i * minor + major) / (Wide{2} * major));
        const std::int64_t m = majorStart + majorStep * i;
        const std::int64_t n = minorStart + minorStep * offset;
        for (std::int64_t k = thick ? -1 : 0; k <= (thick ? 1 : 0); ++k) {
            if (xMajor) {
                draw::PlotAbsolute(box, m, n + k, color);
            } else {
                draw::PlotAbsolute(box, n + k, m, color);
            }
        }
    }
}

bool ThickNow() { return GetLineSettings().thickness == ThickWidth; }

// The outline of the ellipse x^2/rx^2 + y^2/ry^2 = 1 (y upwards), as a closed
// 8-connected loop going counter-clockwise from (rx, 0). Each quadrant is a
// monotone walk from one axis to the other that takes, of the three possible
// steps, the one whose pixel lies nearest the curve.
std::vector<Point> EllipseOutline(std::int64_t rx, std::int64_t ry) {
    const std::int64_t a2 = rx * rx;
    const std::int64_t b2 = ry * ry;
    const auto error = [&](std::int64_t x, std::int64_t y) { return std::llabs(b2 * x * x + a2 * y * y - a2 * b2); };
    std::vector<Point> quarter{{rx, 0}};
    std::int64_t x = rx;
    std::int64_t y = 0;
    while (x > 0 || y < ry) {
        Point best{x, y};
        std::int64_t bestError = -1;
        const auto consider = [&](std::int64_t cx, std::int64_t cy) {
            const std::int64_t e = error(cx, cy);
            if (bestError < 0 || e < bestError) {
                bestError = e;
                best = {cx, cy};
            }
        };
        if (x > 0 && y < ry) consider(x - 1, y + 1);
        if (y < ry) consider(x, y + 1);
        if (x > 0) consider(x - 1, y);
        x = best.x;
        y = best.y;
        quarter.push_back(best);
    }
    std::vector<Point> loop;
    loop.reserve(quarter.size() * 4);
    for (const Point& p : quarter) loop.push_back({p.x, p.y});
    for (auto it = quarter.rbegin(); it != quarter.rend(); ++it) loop.push_back({-it->x, it->y});
    for (const Point& p : quarter) loop.push_back({-p.x, -p.y});
    for (auto it = quarter.rbegin(); it != quarter.rend(); ++it) loop.push_back({it->x, -it->y});
    return loop;
}

// The angle of an outline point, in degrees 0..360, measured like the angles
// of Arc: the parameter t of (rx cos t, ry sin t).
double PointAngle(const Point& p, std::int64_t rx, std::int64_t ry) {
    double angle = (rx > 0 && ry > 0) ? std::atan2(static_cast<double>(p.y) * static_cast<double>(rx),
                                                   static_cast<double>(p.x) * static_cast<double>(ry))
                                      : std::atan2(static_cast<double>(p.y), static_cast<double>(p.x));
    angle = angle * 180.0 / std::numbers::pi;
    if (angle < 0) angle += 360.0;
    return angle;
}

Point AnglePoint(double degrees, std::int64_t rx, std::int64_t ry) {
    const double t = degrees * std::numbers::pi / 180.0;
    return {std::lround(std::cos(t) * static_cast<double>(rx)), std::lround(std::sin(t) * static_cast<double>(ry))};
}

// The part of the ellipse around (cx, cy) from startAngle to endAngle,
// counter-clockwise, both end points included and joined to the outline so
// that the arc has no gap. Always solid; a thick line paints a cross at each pixel.
void RasterArc(std::int64_t cx, std::int64_t cy, int startAngle, int endAngle, std::int64_t rx, std::int64_t ry) {
    draw::Touched();
    if (rx < 0 || ry < 0 || rx > MaxRadius || ry > MaxRadius) return;
    const draw::ClipBox box = draw::CurrentClip();
    const int color = GetColor();
    const bool thick = ThickNow();
    // Outline points are in mathematical orientation (y up); the screen's y runs down.
    const auto plot = [&](const Point& p) {
        draw::PlotAbsolute(box, cx + p.x, cy - p.y, color);
        if (thick) {
            draw::PlotAbsolute(box, cx + p.x - 1, cy - p.y, color);
            draw::PlotAbsolute(box, cx + p.x + 1, cy - p.y, color);
            draw::PlotAbsolute(box, cx + p.x, cy - p.y - 1, color);
            draw::PlotAbsolute(box, cx + p.x, cy - p.y + 1, color);
        }
    };
    const auto join = [&](const Point& a, const Point& b) {
        if (std::llabs(a.x - b.x) <= 1 && std::llabs(a.y - b.y) <= 1) return;
        RasterLine(box, {cx + a.x, cy - a.y}, {cx + b.x, cy - b.y}, SolidPattern, thick, color);
    };

    const std::vector<Point> outline = EllipseOutline(rx, ry);
    const std::int64_t sweep = std::int64_t{endAngle} - startAngle;
    // A sweep of a whole turn or more is the whole ellipse; so is a backward
    // sweep of whole turns (from 360 back to 0 wraps once round).
    if (sweep >= 360 || (sweep < 0 && sweep % 360 == 0)) {
        for (const Point& p : outline) plot(p);
        return;
    }
    const double start = static_cast<double>(((std::int64_t{startAngle} % 360) + 360) % 360);
    const double span = static_cast<double>(((sweep % 360) + 360) % 360);

    std::vector<Point> part;
    for (const Point& p : outline) {
        double offset = PointAngle(p, rx, ry) - start;
        if (offset < 0) offset += 360.0;
        if (offset <= span + 1e-9) part.push_back(p);
    }
    const Point first = AnglePoint(start, rx, ry);
    const Point last = AnglePoint(start + span, rx, ry);
    for (const Point& p : part) plot(p);
    plot(first);
    plot(last);
    if (part.empty()) {
        join(first, last);
        return;
    }
    const auto nearest = [&](const Point& end) {
        Point best = part.front();
        std::int64_t bestDistance = -1;
        for (const Point& p : part) {
            const std::int64_t d = std::max(std::llabs(p.x - end.x), std::llabs(p.y - end.y));
            if (bestDistance < 0 || d < bestDistance) {
                bestDistance = d;
                best = p;
            }
        }
        return best;
    };
    join(first, nearest(first));
    join(last, nearest(last));
}

std::int64_t AspectRadius(int radius) {
    // round(radius * Xasp / Yasp), halves away from zero
    const std::int64_t num = std::int64_t{radius} * draw::AspectX * 2;
    const std::int64_t den = std::int64_t{draw::AspectY} * 2;
    return num >= 0 ? (num + den / 2) / den : -((-num + den / 2) / den);
}

}  // namespace

void Line(int x1, int y1, int x2, int y2) {
    const std::int64_t ox = draw::OriginX();
    const std::int64_t oy = draw::OriginY();
    const LineSettings settings = GetLineSettings();
    RasterLine(draw::CurrentClip(), {ox + x1, oy + y1}, {ox + x2, oy + y2}, settings.pattern,
               settings.thickness == ThickWidth, GetColor());
    draw::Touched();
}

void Rectangle(int x1, int y1, int x2, int y2) {
    Line(x1, y1, x2, y1);
    Line(x2, y1, x2, y2);
    Line(x2, y2, x1, y2);
    Line(x1, y2, x1, y1);
}

void Circle(int x, int y, int radius) {
    RasterArc(draw::OriginX() + x, draw::OriginY() + y, 0, 360, radius, AspectRadius(radius));
}

void Arc(int x, int y, int startAngle, int endAngle, int radius) {
    RasterArc(draw::OriginX() + x, draw::OriginY() + y, startAngle, endAngle, radius, AspectRadius(radius));
}

void Ellipse(int x, int y, int startAngle, int endAngle, int xRadius, int yRadius) {
    RasterArc(draw::OriginX() + x, draw::OriginY() + y, startAngle, endAngle, xRadius, yRadius);
}
