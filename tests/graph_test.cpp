// The graphics surface: start-up and its failure, lines and their styles,
// circles and arcs against their geometry, flood fills that stay inside
// closed outlines, clipping, images and default-font text.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/font.h"
#include "platform/graph.h"
#include "support/pixels.h"
#include "support/test_host.h"

namespace {

using PixelSet = std::set<std::pair<int, int>>;

// Takes absolute screen coordinates, whatever viewport is set, and does no range check, so callers
// stay within 0..ScreenWidth-1 and 0..ScreenHeight-1. Pixels lie row by row: on a screen 320 wide,
// (100, 50) is index 50 * 320 + 100 = 16100.
int ScreenAt(int x, int y) { return ScreenPixels()[static_cast<std::size_t>(y * ScreenWidth + x)]; }

// The screen pixels of the given colour.
PixelSet PixelsOf(int color) {
    PixelSet set;
    for (int y = 0; y < ScreenHeight; ++y)
        for (int x = 0; x < ScreenWidth; ++x)
            if (ScreenAt(x, y) == color) set.insert({x, y});
    return set;
}

// The screen holds one byte per pixel, so the tests write "the screen is blank" as CountOf(0) ==
// ScreenBytes.
int CountOf(int color) { return static_cast<int>(PixelsOf(color).size()); }

// The vertical radius that Circle and Arc use: r * 5 / 6 rounded.
int AspectRadius(int r) { return static_cast<int>(std::lround(r * 5.0 / 6.0)); }

// How far (in pixels, to first order) a point lies from the ellipse.
double DistanceFromEllipse(double dx, double dy, double rx, double ry) {
    // f is 0 on the ellipse, negative inside and positive outside. Dividing its size by the length
    // of its gradient turns it into pixels: for radii 40 and 33 the point (41, 0) gives f = 0.0506
    // and gx = 0.0513, so about 0.99.
    const double f = dx * dx / (rx * rx) + dy * dy / (ry * ry) - 1.0;
    const double gx = 2 * dx / (rx * rx);
    const double gy = 2 * dy / (ry * ry);
    // At the centre both gradient parts are 0 while f is -1, so the floating-point division gives
    // infinity. The fill test relies on that: the centre then counts as more than a pixel from the
    // outline.
    return std::abs(f) / std::sqrt(gx * gx + gy * gy);
}

// A host whose display never opens. The text given to the constructor comes back as the reason,
// which lets a test follow it through InitGraph into GraphErrorMsg.
class FailingHost : public TestHost {
public:
    explicit FailingHost(std::string why) : why_(std::move(why)) {}
    bool OpenDisplay(std::string& reason) override {
        reason = why_;
        return false;
    }

private:
    std::string why_;
};

// --- Start-up ---------------------------------------------------------------

TEST(GraphStart, InitGraphGivesTheDefaultState) {
    TestHost host;
    // Each setting is first moved away from its default, so a value that InitGraph failed to
    // restore would show up in the checks below.
    SetColor(1);
    SetLineStyle(DashedLn, 0, ThickWidth);
    SetFillStyle(EmptyFill, 2);
    SetTextStyle(DefaultFont, HorizDir, 3);
    SetTextJustify(CenterText, CenterText);
    SetViewPort(10, 10, 20, 20, ClipOn);
    MoveTo(5, 6);
    // Relative to the viewport just set, this lands on screen pixel (13, 13), inside its 10..20
    // range. The screen is therefore not blank before InitGraph, and the final count proves that
    // it was cleared.
    PutPixel(3, 3, 2);
    int driver = CGA;
    int mode = CGAC0;
    InitGraph(driver, mode, "");
    ASSERT_EQ(GraphResult(), grOk);

    EXPECT_EQ(GetColor(), 3);
    EXPECT_EQ(GetMaxColor(), 3);
    EXPECT_EQ(GetMaxX(), 319);
    EXPECT_EQ(GetMaxY(), 199);
    const LineSettings line = GetLineSettings();
    EXPECT_EQ(line.style, SolidLn);
    EXPECT_EQ(line.thickness, NormWidth);
    const FillSettings fill = GetFillSettings();
    EXPECT_EQ(fill.pattern, SolidFill);
    EXPECT_EQ(fill.color, 3);
    const TextSettings text = GetTextSettings();
    EXPECT_EQ(text.font, DefaultFont);
    EXPECT_EQ(text.direction, HorizDir);
    EXPECT_EQ(text.size, 1);
    EXPECT_EQ(text.horiz, LeftText);
    EXPECT_EQ(text.vert, TopText);
    const ViewPortSettings view = GetViewSettings();
    EXPECT_EQ(view.x1, 0);
    EXPECT_EQ(view.y1, 0);
    EXPECT_EQ(view.x2, 319);
    EXPECT_EQ(view.y2, 199);
    EXPECT_TRUE(view.clip);
    EXPECT_EQ(GetX(), 0);
    EXPECT_EQ(GetY(), 0);
    EXPECT_EQ(CountOf(0), ScreenBytes);
}

TEST(GraphStart, ResetGraphStateClearsScreenAndState) {
    TestHost host;
    SetColor(1);
    SetViewPort(10, 10, 20, 20, ClipOn);
    SetFillStyle(SolidFill, 2);
    // Drawn through the viewport, the bar covers (10, 10) to (15, 15), which gives the reset
    // something to clear.
    Bar(0, 0, 5, 5);
    ResetGraphState();
    EXPECT_EQ(GetColor(), 3);
    EXPECT_EQ(GetViewSettings().x1, 0);
    EXPECT_EQ(GetFillSettings().color, 3);
    EXPECT_EQ(CountOf(0), ScreenBytes);
}

TEST(GraphStart, FailedDisplayReportsNotDetected) {
    const struct {
        const char* reason;
        const char* message;
    } cases[] = {
        {"", "Graphics hardware not detected"},
        {"no video device", "Graphics hardware not detected (no video device)"},
    };
    // The host is made anew for each case. An empty reason must leave the message without
    // brackets; any other reason is appended in them.
    for (const auto& c : cases) {
        FailingHost host(c.reason);
        int driver = CGA;
        int mode = CGAC0;
        InitGraph(driver, mode, "");
        EXPECT_EQ(GraphResult(), grNotDetected);
        EXPECT_EQ(GraphErrorMsg(grNotDetected), c.message);
        EXPECT_EQ(GraphResult(), grOk) << "reading the result resets it";
    }
}

TEST(GraphStart, AspectRatioIsFiveToSix) {
    TestHost host;
    int xasp = 0;
    int yasp = 0;
    GetAspectRatio(xasp, yasp);
    // The same 5 to 6 ratio makes the vertical radius of a circle smaller than the horizontal one:
    // radius 40 gives 33 rows.
    EXPECT_EQ(xasp, 5000);
    EXPECT_EQ(yasp, 6000);
}

TEST(GraphStart, GenerationMovesWithDrawingOnly) {
    TestHost host;
    // Only a change of this number is tested, never its value or the size of its step, so one call
    // may raise it by any amount.
    std::uint64_t before = ScreenGeneration();
    SetColor(2);
    SetLineStyle(DottedLn, 0, NormWidth);
    MoveTo(4, 4);
    EXPECT_EQ(ScreenGeneration(), before) << "state changes draw nothing";
    // Lambdas without captures convert to plain function pointers. Order matters little, but the
    // flood fill turns the background to colour 3 before the text is drawn in 3 at (10, 10): the
    // generation must move even where no pixel changes its value.
    const std::vector<void (*)()> drawings = {
        [] { PutPixel(1, 1, 3); }, [] { Line(0, 0, 9, 9); },       [] { Rectangle(2, 2, 8, 8); },
        [] { Circle(50, 50, 9); }, [] { Arc(50, 50, 0, 90, 9); },  [] { Ellipse(50, 50, 0, 360, 9, 4); },
        [] { Bar(0, 0, 3, 3); },   [] { FloodFill(100, 100, 3); }, [] { OutTextXY(10, 10, "A"); },
        [] { OutText("B"); },
    };
    for (std::size_t i = 0; i < drawings.size(); ++i) {
        drawings[i]();
        EXPECT_NE(ScreenGeneration(), before) << "drawing " << i;
        before = ScreenGeneration();
    }
}

// --- Lines ------------------------------------------------------------------

TEST(GraphLine, BresenhamLinesHitBothEndsAndFollowTheIdealLine) {
    const struct {
        int x1, y1, x2, y2;
    } lines[] = {
        {10, 10, 60, 10}, {60, 20, 10, 20}, {30, 5, 30, 90},    {5, 5, 95, 95}, {100, 100, 10, 40},
        {0, 199, 319, 0}, {50, 50, 53, 90}, {200, 30, 150, 38}, {7, 7, 7, 7},
    };
    for (const auto& l : lines) {
        TestHost host;
        Line(l.x1, l.y1, l.x2, l.y2);
        const PixelSet drawn = PixelsOf(3);
        const int dx = l.x2 - l.x1;
        const int dy = l.y2 - l.y1;
        // The longer of the two extents sets the number of steps. From (50, 50) to (53, 90) dx is
        // 3 and dy is 40, so 40 steps and 41 pixels, both ends included.
        const int steps = std::max(std::abs(dx), std::abs(dy));
        SCOPED_TRACE(testing::Message() << "line " << l.x1 << "," << l.y1 << " - " << l.x2 << "," << l.y2);
        EXPECT_TRUE(drawn.contains({l.x1, l.y1}));
        EXPECT_TRUE(drawn.contains({l.x2, l.y2}));
        EXPECT_EQ(static_cast<int>(drawn.size()), steps + 1) << "one pixel per step of the major axis";
        for (const auto& [x, y] : drawn) {
            // Distance along the minor axis from the ideal line: at most half a pixel.
            if (std::abs(dx) >= std::abs(dy)) {
                // The single-point line (7, 7) has dx = dy = 0 and comes to this branch, hence the
                // guard against dividing by zero. For (200, 30) to (150, 38), x = 175 gives 30 + 8
                // * (-25) / (-50) = 34.
                const double ideal = l.y1 + (steps == 0 ? 0.0 : dy * double(x - l.x1) / dx);
                EXPECT_LE(std::abs(y - ideal), 0.5) << x << "," << y;
            } else {
                // This branch runs only when |dy| is greater than |dx|, so dy cannot be 0 here.
                const double ideal = l.x1 + dx * double(y - l.y1) / dy;
                EXPECT_LE(std::abs(x - ideal), 0.5) << x << "," << y;
            }
        }
    }
}

TEST(GraphLine, DottedAndDashedPatternsRunAlongTheLine) {
    const struct {
        int style;
        unsigned bits;
    } styles[] = {{DottedLn, 0xCCCC}, {DashedLn, 0xF8F8}, {SolidLn, 0xFFFF}};
    for (const auto& s : styles) {
        TestHost host;
        SetLineStyle(s.style, 0, NormWidth);
        Line(100, 50, 147, 50);  // 48 pixels: three rounds of the pattern
        Line(20, 130, 20, 100);  // upwards: the pattern starts at the first point
        for (int i = 0; i < 48; ++i) {
            // The pattern is read from its top bit down and starts again after 16 pixels. 0xF8F8
            // gives five pixels on and three off, 0xCCCC two on and two off; pixel 16 uses bit 15
            // again.
            const bool on = (s.bits >> (15 - i % 16)) & 1;
            EXPECT_EQ(ScreenAt(100 + i, 50), on ? 3 : 0) << "style " << s.style << " pixel " << i;
        }
        // From y = 130 up to y = 100 there are 31 pixels, so the last index is 30, and it counts
        // away from the starting point, not down the screen.
        for (int i = 0; i <= 30; ++i) {
            const bool on = (s.bits >> (15 - i % 16)) & 1;
            EXPECT_EQ(ScreenAt(20, 130 - i), on ? 3 : 0) << "style " << s.style << " pixel " << i;
        }
    }
}

TEST(GraphLine, ThickDashedHourHandIsThreePixelsWide) {
    TestHost host;
    // The same two lines one pixel wide, then thick: a mostly horizontal one
    // gains the pixels above and below, a mostly vertical one those left and right.
    const auto draw = [] {
        Line(100, 100, 120, 104);
        Line(200, 100, 203, 80);
    };
    SetLineStyle(DashedLn, 0, NormWidth);
    draw();
    const PixelSet centre = PixelsOf(3);
    // Clears the thin lines and puts all state back, so the thick pass differs from the first in
    // nothing but the thickness.
    ResetGraphState();
    SetLineStyle(DashedLn, 0, ThickWidth);
    draw();
    PixelSet expected;
    for (const auto& [x, y] : centre) {
        // x >= 150 tells the two lines apart: the flat one covers x 100..120, the steep one
        // 200..203. Each centre pixel grows by one to both sides across its line, so (200, 100)
        // yields x = 199, 200 and 201; the set absorbs overlaps.
        for (int k = -1; k <= 1; ++k) expected.insert(x >= 150 ? std::pair{x + k, y} : std::pair{x, y + k});
    }
    EXPECT_EQ(PixelsOf(3), expected);
    // The first five pixels are a dash, the next three a gap.
    EXPECT_EQ(ScreenAt(100, 99), 3);
    EXPECT_EQ(ScreenAt(100, 101), 3);
    EXPECT_EQ(ScreenAt(105, 100), 0);
    EXPECT_EQ(ScreenAt(105, 101), 0);
    // Pixel 8 opens the second dash. The ideal line is at 100 + 4 * 8 / 20 = 101.6 there, so its
    // centre pixel is (108, 102).
    EXPECT_EQ(ScreenAt(108, 102), 3);
}

TEST(GraphLine, RectangleIsFourLinesInTheCurrentStyle) {
    TestHost host;
    SetColor(1);
    Rectangle(89, 100, 159, 150);
    // x 89..159 is 71 pixels and y 100..150 is 51. The corners belong to the horizontal edges,
    // leaving 49 for each vertical one: 142 + 98 = 240 distinct pixels.
    EXPECT_EQ(CountOf(1), 2 * 71 + 2 * 49);
    EXPECT_EQ(ScreenAt(89, 100), 1);
    EXPECT_EQ(ScreenAt(159, 150), 1);
    EXPECT_EQ(ScreenAt(120, 125), 0);
    // A new host starts again from the default state and a blank screen: colour 3 is expected
    // below although colour 1 was set above.
    TestHost dotted;
    SetLineStyle(DottedLn, 0, NormWidth);
    Rectangle(10, 10, 41, 20);
    // The top edge must start its pattern at the left corner. From there x = 12 is pixel 2 of
    // 0xCCCC, a gap; counted from the right corner it would be pixel 29, which is lit.
    EXPECT_EQ(ScreenAt(12, 10), 0) << "the top edge is dotted";
    EXPECT_EQ(ScreenAt(14, 10), 3);
}

// --- Circles, arcs, ellipses --------------------------------------------------

TEST(GraphCircle, OutlineLiesOnTheEllipseAndHoldsAFill) {
    for (const int r : {1, 2, 3, 5, 10, 12, 35, 60, 99}) {
        SCOPED_TRACE(testing::Message() << "radius " << r);
        TestHost host;
        const int cx = 160;
        const int cy = 100;
        const int ry = AspectRadius(r);
        SetColor(2);
        SetLineStyle(DottedLn, 0, NormWidth);  // a circle is solid whatever the line style
        Circle(cx, cy, r);
        const PixelSet outline = PixelsOf(2);
        // The four tips of the ellipse must be hit exactly, while the other outline pixels may lie
        // up to 0.75 pixels off the curve.
        for (const auto& p : {std::pair{cx + r, cy}, {cx - r, cy}, {cx, cy - ry}, {cx, cy + ry}})
            EXPECT_TRUE(outline.contains(p)) << p.first << "," << p.second;
        for (const auto& [x, y] : outline) {
            EXPECT_LE(DistanceFromEllipse(x - cx, y - cy, r, ry), 0.75) << x << "," << y;
        }
        // At radius 1 the vertical radius is also 1 and the centre is the only pixel strictly
        // inside, so fills are tried from radius 2 on.
        if (r >= 2) {
            SetFillStyle(SolidFill, 1);
            // Outline and fill use different colours, 2 and 1, so the filled pixels can be
            // collected without the border.
            FloodFill(cx, cy, 2);
            const PixelSet inside = PixelsOf(1);
            EXPECT_FALSE(inside.empty());
            for (const auto& [x, y] : inside) {
                const double dx = x - cx;
                const double dy = y - cy;
                ASSERT_LT(dx * dx / (r * r) + dy * dy / (ry * ry), 1.0) << "leaked to " << x << "," << y;
            }
            // Everything strictly inside the ellipse by a pixel was filled.
            for (int y = cy - ry; y <= cy + ry; ++y) {
                for (int x = cx - r; x <= cx + r; ++x) {
                    // Pixels nearer to the curve may belong to the outline or to the fill, so
                    // nothing is demanded of them. With radii 35 and 29 the point (34, 0) is 69 /
                    // 68 = 1.015 pixels away and must be filled.
                    const bool deepInside =
                        DistanceFromEllipse(x - cx, y - cy, r, ry) > 1.0 &&
                        (double(x - cx) * (x - cx) / (r * r) + double(y - cy) * (y - cy) / (ry * ry)) < 1.0;
                    if (deepInside) {
                        EXPECT_EQ(ScreenAt(x, y), 1) << x << "," << y;
                    }
                }
            }
        }
    }
}

TEST(GraphCircle, ArcCoversItsAnglesCounterClockwiseFromThreeOClock) {
    const int cx = 160;
    const int cy = 100;
    const int r = 40;
    // The expected end points follow from radii 40 and 33: at 45 degrees 40 * cos gives 28.3 and
    // 33 * sin gives 23.3, hence (28, 23).
    const int ry = AspectRadius(r);  // 33
    const struct {
        int start, end;
        bool (*inside)(int dx, int dy);         // dy upwards
        std::vector<std::pair<int, int>> ends;  // (dx, dy) points that must be drawn
    } arcs[] = {
        {0, 90, [](int dx, int dy) { return dx >= 0 && dy >= 0; }, {{40, 0}, {0, 33}}},
        {90, 180, [](int dx, int dy) { return dx <= 0 && dy >= 0; }, {{0, 33}, {-40, 0}}},
        {180, 360, [](int, int dy) { return dy <= 0; }, {{-40, 0}, {40, 0}, {0, -33}}},
        {270, 90, [](int dx, int) { return dx >= 0; }, {{0, -33}, {0, 33}, {40, 0}}},  // wraps through 0
        {-90, 90, [](int dx, int) { return dx >= 0; }, {{0, -33}, {0, 33}}},
        {45, 135, [](int, int dy) { return dy >= 23; }, {{28, 23}, {-28, 23}, {0, 33}}},
    };
    for (const auto& a : arcs) {
        SCOPED_TRACE(testing::Message() << "arc " << a.start << ".." << a.end);
        TestHost host;
        Arc(cx, cy, a.start, a.end, r);
        const PixelSet drawn = PixelsOf(3);
        for (const auto& [x, y] : drawn) {
            // Screen rows grow downwards but the angles turn counter-clockwise, so dy is flipped
            // here, and flipped back for the end points. The point (0, 33) of the table is screen
            // pixel (160, 67).
            EXPECT_TRUE(a.inside(x - cx, cy - y)) << x << "," << y;
            EXPECT_LE(DistanceFromEllipse(x - cx, y - cy, r, ry), 0.75) << x << "," << y;
        }
        for (const auto& [dx, dy] : a.ends) EXPECT_TRUE(drawn.contains({cx + dx, cy - dy})) << dx << "," << dy;
    }
}

TEST(GraphCircle, ArcIsGapFree) {
    for (const auto& [start, end, r] :
         {std::tuple{53, 307, 12}, {90, 270, 10}, {10, 20, 80}, {300, 30, 50}, {0, 1, 90}}) {
        TestHost host;
        Arc(160, 100, start, end, r);
        // At least one pixel must be drawn, since the search starts from the first element. The
        // shortest case, one degree at radius 90, still rises 75 * sin(1) = 1.3 pixels.
        const PixelSet drawn = PixelsOf(3);
        // The pixels form one 8-connected piece.
        PixelSet reached{*drawn.begin()};
        // Pixels waiting to have their neighbours looked at. One is added only when it enters
        // `reached` for the first time, so the loop ends, and a gap in the arc leaves `reached`
        // smaller than `drawn`.
        std::vector<std::pair<int, int>> todo{*drawn.begin()};
        while (!todo.empty()) {
            // The pair must be copied, not referenced, because pop_back removes the element it
            // came from.
            const auto [x, y] = todo.back();
            todo.pop_back();
            for (int ddy = -1; ddy <= 1; ++ddy)
                for (int ddx = -1; ddx <= 1; ++ddx)
                    if (drawn.contains({x + ddx, y + ddy}) && reached.insert({x + ddx, y + ddy}).second)
                        todo.push_back({x + ddx, y + ddy});
        }
        EXPECT_EQ(reached.size(), drawn.size()) << "arc " << start << ".." << end << " radius " << r;
    }
}

TEST(GraphCircle, MoonArcsMeetSoTheCrescentFillStaysInside) {
    TestHost host;
    SetColor(3);
    // The ends must touch the inner arc. At 53 degrees this one is at x = 92 + 12 * 0.60 = 99.2
    // and y = 100 - 10 * 0.80 = 92, next to the inner arc's top end at (100, 92). A gap there
    // would let the fill out.
    Arc(92, 100, 53, 307, 12);   // outer edge: radii 12 and 10 around (92, 100)
    Arc(100, 100, 90, 270, 10);  // inner edge: radii 10 and 8 around (100, 100)
    SetFillStyle(SolidFill, 3);
    // The seed lies one pixel inside the leftmost point, x = 80. Border and fill share colour 3,
    // so the checks below judge both together by their position.
    FloodFill(81, 100, 3);
    SetColor(3);
    for (const auto& [x, y] : PixelsOf(3)) {
        ASSERT_TRUE(x >= 80 && x <= 100 && y >= 90 && y <= 110) << "leaked to " << x << "," << y;
        const double ix = x - 100.0;
        const double iy = y - 100.0;
        // The value is 1 on the inner ellipse and less inside it; 0.75 leaves room for rounded
        // edge pixels. (91, 100) gives 0.81 and passes, whereas (95, 100), in the hollow, would
        // give 0.25.
        EXPECT_GE(ix * ix / 100.0 + iy * iy / 64.0, 0.75) << "filled the hollow at " << x << "," << y;
    }
    EXPECT_EQ(ScreenAt(81, 100), 3);
    EXPECT_EQ(ScreenAt(85, 100), 3);
    EXPECT_EQ(ScreenAt(89, 100), 3);
    EXPECT_EQ(ScreenAt(95, 100), 0) << "the hollow of the crescent";
    EXPECT_EQ(ScreenAt(98, 98), 0);
}

TEST(GraphCircle, EllipseFullAndPartial) {
    TestHost host;
    Ellipse(160, 99, 0, 360, 26, 16);
    const PixelSet full = PixelsOf(3);
    for (const auto& p : {std::pair{186, 99}, {134, 99}, {160, 83}, {160, 115}}) EXPECT_TRUE(full.contains(p));
    for (const auto& [x, y] : full) EXPECT_LE(DistanceFromEllipse(x - 160, y - 99, 26, 16), 0.75);
    SetFillStyle(SolidFill, 1);
    FloodFill(160, 99, 3);
    EXPECT_EQ(ScreenAt(0, 0), 0) << "the full ellipse is closed";
    EXPECT_EQ(ScreenAt(160, 99), 1);

    TestHost half;
    Ellipse(160, 99, 0, 180, 26, 16);
    // Angles 0 to 180 are the upper half, and rows grow downwards, so no pixel may lie below the
    // centre row 99.
    for (const auto& [x, y] : PixelsOf(3)) EXPECT_LE(y, 99);
}

TEST(GraphCircle, WholeTurnsDrawTheWholeCircle) {
    TestHost host;
    Circle(160, 100, 30);
    const Pixels circle = Snapshot();
    // In each pair the angles differ by a whole number of turns but not by zero, backwards for
    // (360, 0) and twice round for (0, 720). None may shrink to an empty arc, and the pixels must
    // equal those of Circle.
    for (const auto& [start, end] : {std::pair{0, 360}, {90, 450}, {360, 0}, {-180, 180}, {0, 720}}) {
        ResetGraphState();
        Arc(160, 100, start, end, 30);
        EXPECT_EQ(Snapshot(), circle) << start << ".." << end;
    }
}

TEST(GraphCircle, ThickCircleIsWider) {
    TestHost host;
    SetLineStyle(SolidLn, 0, ThickWidth);
    Circle(160, 100, 30);
    EXPECT_EQ(ScreenAt(190, 100), 3);
    EXPECT_EQ(ScreenAt(189, 100), 3);
    EXPECT_EQ(ScreenAt(191, 100), 3);
    // The vertical radius is 30 * 5 / 6 = 25, so the thin outline would have its top at y = 75; a
    // thick one also covers rows 74 and 76.
    EXPECT_EQ(ScreenAt(160, 74), 3);
    EXPECT_EQ(ScreenAt(160, 76), 3);
}

// --- Areas ------------------------------------------------------------------

TEST(GraphArea, BarFillsWithTheFillStyleWhateverTheCornerOrder) {
    for (const auto& [x1, y1, x2, y2] : {std::tuple{10, 20, 30, 25}, {30, 25, 10, 20}, {30, 20, 10, 25}}) {
        TestHost host;
        SetFillStyle(SolidFill, 2);
        Bar(x1, y1, x2, y2);
        // Both corners are included: x 10..30 is 21 columns and y 20..25 is 6 rows, 126 pixels in
        // any corner order.
        EXPECT_EQ(CountOf(2), 21 * 6);
        EXPECT_EQ(ScreenAt(10, 20), 2);
        EXPECT_EQ(ScreenAt(30, 25), 2);
        SetFillStyle(EmptyFill, 3);
        // The corners are swapped here as well. Colour 3 is set but must not appear, because the
        // empty pattern ignores it.
        Bar(x2, y2, x1, y1);
        EXPECT_EQ(CountOf(0), ScreenBytes) << "the empty pattern paints the background";
    }
}

TEST(GraphArea, FloodFillIsFourConnectedAndBoundedByTheBorderColour) {
    TestHost host;
    // A diagonal wall of colour 2 from corner to corner of a box: 8-connected,
    // so a 4-connected fill cannot cross it.
    SetColor(2);
    Rectangle(50, 50, 90, 90);
    Line(50, 50, 90, 90);
    // Pixels of another colour inside do not stop the fill.
    PutPixel(80, 60, 1);
    SetFillStyle(SolidFill, 3);
    // The seed is above the diagonal (x greater than y). Only colour 2 stops the fill, so the
    // pixel of colour 1 is painted over.
    FloodFill(80, 55, 2);
    EXPECT_EQ(ScreenAt(80, 60), 3);
    EXPECT_EQ(ScreenAt(89, 51), 3);
    EXPECT_EQ(ScreenAt(51, 89), 0) << "crossed the diagonal";
    EXPECT_EQ(ScreenAt(40, 40), 0) << "left the box";
    // The inside of the box is 39 x 39 pixels, and the diagonal takes 39 of them. Half of the
    // remaining 1482 is 741 = 39 * 38 / 2.
    EXPECT_EQ(CountOf(3), 39 * 38 / 2) << "the triangle above the diagonal, without border pixels";

    // The empty pattern paints the region with 0.
    SetFillStyle(EmptyFill, 1);
    FloodFill(80, 55, 2);
    EXPECT_EQ(CountOf(3), 0);
    // A seed on the border colour fills nothing.
    SetFillStyle(SolidFill, 1);
    // The count of colour 1 can be compared with 0 because the lone pixel of that colour was
    // already painted over by the first fill.
    FloodFill(50, 50, 2);
    EXPECT_EQ(CountOf(1), 0);
}

TEST(GraphArea, FloodFillOfTheWholeScreenAndOfAMaze) {
    TestHost host;
    // A serpentine corridor one pixel wide: deep for any recursive fill.
    SetColor(2);
    for (int y = 1; y < ScreenHeight; y += 2) {
        Line(0, y, ScreenWidth - 1, y);
        // Opens each wall at one end, in turn right and left: y = 1 at x = 319, y = 3 at x = 0.
        // The fill must run the full width of every even row to get to the next one.
        PutPixel((y / 2) % 2 == 0 ? ScreenWidth - 1 : 0, y, 0);
    }
    SetFillStyle(SolidFill, 1);
    FloodFill(0, 0, 2);
    // Everything that is not wall must have been reached, the openings included.
    EXPECT_EQ(CountOf(1), ScreenBytes - CountOf(2));
}

// --- Clipping -----------------------------------------------------------------

// Every pixel outside the rectangle must still be 0.
void ExpectNothingOutside(int x1, int y1, int x2, int y2) {
    // Counts every stray pixel but reports only the first five, so a badly clipped shape does not
    // flood the test log.
    int wrong = 0;
    for (int y = 0; y < ScreenHeight; ++y)
        for (int x = 0; x < ScreenWidth; ++x)
            if ((x < x1 || x > x2 || y < y1 || y > y2) && ScreenAt(x, y) != 0 && ++wrong <= 5)
                ADD_FAILURE() << "drawn outside at " << x << "," << y;
    EXPECT_EQ(wrong, 0);
}

TEST(GraphClip, ViewportCoordinatesAreRelativeAndClipped) {
    TestHost host;
    SetViewPort(100, 50, 149, 99, ClipOn);
    EXPECT_EQ(GetX(), 0);
    PutPixel(0, 0, 1);
    EXPECT_EQ(ScreenAt(100, 50), 1);
    EXPECT_EQ(GetPixel(0, 0), 1);
    PutPixel(-1, 0, 1);
    PutPixel(50, 0, 1);
    // From here on the shapes cross the viewport edges from different sides. The viewport is 50 x
    // 50, so valid relative coordinates are 0..49 and this line is screen row 75.
    Line(-1000, 25, 1000, 25);
    Line(-30, -30, 80, 80);
    Circle(0, 0, 40);
    Arc(49, 49, 0, 360, 30);
    SetLineStyle(DashedLn, 0, ThickWidth);
    Line(25, -100, 25, 300);
    // Its edges run at -1 and 50, just outside the valid range on all four sides.
    Rectangle(-1, -1, 50, 50);
    SetTextStyle(DefaultFont, HorizDir, 3);
    OutTextXY(40, 40, "Hello");
    OutTextXY(-20, -5, "AB");
    SetFillStyle(SolidFill, 2);
    Bar(-10, -10, 5, 60);
    ExpectNothingOutside(100, 50, 149, 99);
    EXPECT_EQ(ScreenAt(149, 75), 3) << "the clipped line reaches the edge";
    EXPECT_EQ(ScreenAt(100, 99), 2) << "the clipped bar reaches the edge";
}

TEST(GraphClip, FloodFillAndImagesStayInTheViewport) {
    TestHost host;
    SetViewPort(100, 50, 149, 99, ClipOn);
    SetFillStyle(SolidFill, 1);
    FloodFill(10, 10, 3);
    // No pixel has border colour 3, so only the viewport's own edges can stop the fill.
    EXPECT_EQ(CountOf(1), 50 * 50) << "an empty viewport fills exactly";
    ExpectNothingOutside(100, 50, 149, 99);
    FloodFill(60, 10, 3);  // a seed outside the viewport fills nothing
    EXPECT_EQ(CountOf(1), 50 * 50);

    // A 20 x 20 image of colour 3 put partly above-left of the viewport.
    SetViewPort(0, 0, 319, 199, ClipOn);
    SetFillStyle(SolidFill, 2);
    Bar(0, 0, 19, 19);
    std::vector<std::uint8_t> image(ImageSize(0, 0, 19, 19));
    GetImage(0, 0, 19, 19, image);
    Bar(0, 0, 19, 19);
    // Wipes the screen with the empty pattern over the full viewport, so that the counts of colour
    // 2 below come from PutImage alone.
    SetFillStyle(EmptyFill, 0);
    Bar(0, 0, 319, 199);
    SetViewPort(100, 50, 149, 99, ClipOn);
    PutImage(-10, -5, image, XORPut);
    // At (-10, -5) the first 10 columns and 5 rows are cut off, leaving 10 x 15. Exclusive-or with
    // background 0 gives the image's own colour.
    EXPECT_EQ(CountOf(2), 10 * 15);
    ExpectNothingOutside(100, 50, 109, 64);
    PutImage(40, 45, image, XORPut);  // bottom-right corner: 10 x 5 visible
    EXPECT_EQ(CountOf(2), 10 * 15 + 10 * 5);
    // Adding the image's width to this x would exceed the int range, and the position must simply
    // count as off the screen.
    PutImage(INT_MAX - 5, INT_MIN, image, XORPut);
    EXPECT_EQ(CountOf(2), 10 * 15 + 10 * 5);
}

TEST(GraphClip, ScreenEdgesClipWithClippingOff) {
    TestHost host;
    SetViewPort(300, 180, 319, 199, false);
    Line(0, 0, 100, 0);  // runs past the right edge of the screen
    Circle(10, 10, 50);
    SetFillStyle(SolidFill, 1);
    // Relative to the origin (300, 180) the bar runs from (-100, -220) to (700, 580), so the
    // screen edges are the only limit left.
    Bar(-400, -400, 400, 400);
    FloodFill(-5, -5, 3);
    EXPECT_EQ(ScreenAt(310, 180), 1);
    EXPECT_EQ(ScreenAt(0, 0), 1) << "without clipping the bar covers the screen";
}

TEST(GraphClip, HugeCoordinatesAreSafe) {
    TestHost host;
    // The extent is 2^32 - 1, more than an int can hold, yet the clipped line must still pass
    // exactly through the pixels with x equal to y. Many calls below have no check of their own:
    // they pass by returning without a crash.
    Line(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
    EXPECT_EQ(ScreenAt(10, 10), 3) << "the diagonal through the screen";
    EXPECT_EQ(ScreenAt(11, 10), 0);
    Line(INT_MAX, INT_MIN, INT_MIN, INT_MAX);
    Line(-100000, 5, 100000, 5);
    for (int x = 0; x < ScreenWidth; ++x) EXPECT_EQ(ScreenAt(x, 5), 3);
    SetLineStyle(DashedLn, 0, ThickWidth);
    Line(INT_MIN, 0, INT_MAX, 0);
    Circle(INT_MAX, INT_MIN, INT_MAX);
    Circle(160, 100, INT_MIN);
    Arc(INT_MIN, 100, INT_MIN, INT_MAX, 32767);
    Ellipse(160, 100, INT_MAX, INT_MIN, INT_MAX, INT_MAX);
    Ellipse(160, 100, 0, 360, 32767, 0);
    Bar(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
    FloodFill(INT_MAX, INT_MIN, 2);
    PutPixel(INT_MIN, INT_MAX, 3);
    EXPECT_EQ(GetPixel(INT_MIN, INT_MAX), 0);
    SetTextStyle(DefaultFont, HorizDir, 3);
    SetTextJustify(RightText, BottomText);
    OutTextXY(INT_MIN, INT_MAX, "ABC");
    OutTextXY(INT_MAX, INT_MIN, std::string(1000, 'x'));
    MoveTo(INT_MAX - 2, 0);
    SetTextJustify(LeftText, TopText);
    OutText("AB");
    // The text is 16 pixels wide, which would carry the position past INT_MAX. It may stop
    // anywhere from its start upwards but must not wrap to a negative value.
    EXPECT_GE(GetX(), INT_MAX - 2);
    EXPECT_EQ(ImageSize(INT_MIN, 0, INT_MAX, 0), 0u);
    std::vector<std::uint8_t> small(8);
    // Eight bytes are far too few for this box, so the call has to refuse without writing past the
    // buffer.
    GetImage(INT_MIN, INT_MIN, INT_MAX, INT_MAX, small);
}

// --- Images -------------------------------------------------------------------

TEST(GraphImage, XorTwiceRestoresTheScreen) {
    TestHost host;
    SetColor(2);
    Circle(100, 100, 10);
    SetFillStyle(SolidFill, 2);
    FloodFill(100, 100, 2);
    // The line crosses both the source and the target box and the text stands in the target, so
    // the exclusive-or is tested with non-zero pixels on both sides.
    SetColor(1);
    Line(0, 95, 319, 105);
    OutTextXY(150, 96, "XOR");
    const unsigned size = ImageSize(80, 90, 120, 110);
    // One byte per pixel plus four: 41 x 21 = 861, so 865 bytes.
    EXPECT_EQ(size, 4u + 41u * 21u);
    std::vector<std::uint8_t> image(size);
    GetImage(80, 90, 120, 110, image);
    const Pixels before = Snapshot();
    PutImage(140, 90, image, XORPut);
    // Each pixel is the exclusive-or of the screen and the image.
    for (int y = 0; y <= 20; ++y)
        for (int x = 0; x <= 40; ++x)
            ASSERT_EQ(ScreenAt(140 + x, 90 + y),
                      before[(90 + y) * ScreenWidth + 140 + x] ^ before[(90 + y) * ScreenWidth + 80 + x]);
    PutImage(140, 90, image, XORPut);
    EXPECT_EQ(Snapshot(), before);
    PutImage(80, 90, image, XORPut);  // on itself: the box becomes background
    for (int y = 90; y <= 110; ++y)
        for (int x = 80; x <= 120; ++x) ASSERT_EQ(ScreenAt(x, y), 0);
}

TEST(GraphImage, ShortBuffersAreRefused) {
    TestHost host;
    SetFillStyle(SolidFill, 3);
    Bar(0, 0, 9, 9);
    // 4 + 100 bytes are needed and one is held back. The 0xAA filling would reveal even a single
    // byte written.
    std::vector<std::uint8_t> image(ImageSize(0, 0, 9, 9) - 1, 0xAA);
    GetImage(0, 0, 9, 9, image);
    for (const std::uint8_t b : image) ASSERT_EQ(b, 0xAA) << "nothing written into a short buffer";

    std::vector<std::uint8_t> good(ImageSize(0, 0, 9, 9));
    GetImage(0, 0, 9, 9, good);
    const Pixels before = Snapshot();
    PutImage(50, 50, std::span<const std::uint8_t>(good).first(good.size() - 1), XORPut);
    // Three bytes are fewer than the four that an image needs besides its pixels, so not even that
    // part is complete.
    PutImage(50, 50, std::span<const std::uint8_t>(good).first(3), XORPut);
    PutImage(50, 50, std::span<const std::uint8_t>(), XORPut);
    EXPECT_EQ(Snapshot(), before);
    PutImage(50, 50, good, XORPut);
    EXPECT_EQ(ScreenAt(59, 59), 3);
}

// --- Text ---------------------------------------------------------------------

// The screen after drawing `text` with its top-left corner at (x, y), left/top.
Pixels PlainText(int x, int y, int size, std::string_view text) {
    // Wipes the screen and restores colour 3 and left/top alignment, so a caller must take its own
    // snapshot first and set its own state again afterwards.
    ResetGraphState();
    SetTextStyle(DefaultFont, HorizDir, size);
    OutTextXY(x, y, text);
    return Snapshot();
}

TEST(GraphText, GlyphPixelsAtEachMagnification) {
    TestHost host;
    for (const int size : {1, 2, 3}) {
        const Pixels px = PlainText(40, 30, size, "A\x80");
        for (int ch = 0; ch < 2; ++ch) {
            const platform::Glyph& glyph = platform::FontGlyph(ch == 0 ? 'A' : 0x80);
            for (int row = 0; row < 8 * size; ++row)
                for (int col = 0; col < 8 * size; ++col) {
                    // Bit 7 of a glyph row is its leftmost pixel, and each glyph pixel becomes a
                    // square of size x size. At size 3, column 7 belongs to glyph column 7 / 3 =
                    // 2, which is bit 5.
                    const bool on = (glyph[row / size] >> (7 - col / size)) & 1;
                    ASSERT_EQ(px[(30 + row) * ScreenWidth + 40 + ch * 8 * size + col], on ? 3 : 0)
                        << "size " << size << " char " << ch << " at " << col << "," << row;
                }
        }
        // Nothing outside the text's cells.
        int inCells = 0;
        for (int y = 30; y < 30 + 8 * size; ++y)
            for (int x = 40; x < 40 + 16 * size; ++x) inCells += px[y * ScreenWidth + x] != 0;
        // If the whole screen has as many lit pixels as the two cells, none can lie outside them.
        int all = 0;
        for (const auto p : px) all += p != 0;
        EXPECT_EQ(all, inCells);
    }
}

TEST(GraphText, JustificationMovesTheTextBox) {
    TestHost host;
    const struct {
        int horiz, vert, size;
        int left, top;  // where the text "Abc" drawn at (100, 80) lands
    } cases[] = {
        {LeftText, TopText, 1, 100, 80},    {CenterText, CenterText, 1, 88, 76}, {CenterText, BottomText, 1, 88, 72},
        {RightText, TopText, 1, 76, 80},    {CenterText, CenterText, 2, 76, 72}, {CenterText, BottomText, 3, 64, 56},
        {LeftText, BottomText, 2, 100, 64}, {RightText, CenterText, 3, 28, 68},
    };
    for (const auto& c : cases) {
        // The expected corner is the anchor less all or half of the text box. "Abc" at size 3 is
        // 72 x 24, so right and centred gives x = 100 - 72 = 28 and y = 80 - 12 = 68.
        const Pixels expected = PlainText(c.left, c.top, c.size, "Abc");
        ResetGraphState();
        SetTextStyle(DefaultFont, HorizDir, c.size);
        SetTextJustify(c.horiz, c.vert);
        SetColor(3);
        OutTextXY(100, 80, "Abc");
        EXPECT_EQ(Snapshot(), expected) << "justify " << c.horiz << "," << c.vert << " size " << c.size;
    }
}

TEST(GraphText, SizesAndTheCurrentPosition) {
    TestHost host;
    EXPECT_EQ(TextWidth(""), 0);
    EXPECT_EQ(TextWidth("10:30"), 40);
    EXPECT_EQ(TextHeight("10:30"), 8);
    SetTextStyle(DefaultFont, HorizDir, 3);
    EXPECT_EQ(TextWidth("ab"), 48);
    EXPECT_EQ(TextHeight("ab"), 24);

    SetTextStyle(DefaultFont, HorizDir, 1);
    MoveTo(10, 20);
    OutText("ab");
    // Two characters of 8 pixels move the position from 10 to 26; the row stays.
    EXPECT_EQ(GetX(), 26);
    EXPECT_EQ(GetY(), 20);
    OutText("c");
    const Pixels joined = Snapshot();
    EXPECT_EQ(joined, PlainText(10, 20, 1, "abc")) << "OutText continues where it stopped";

    SetTextJustify(CenterText, TopText);
    MoveTo(100, 20);
    OutText("ab");
    EXPECT_EQ(GetX(), 100) << "only left-justified text moves the position";
}

TEST(GraphText, TextUsesTheCurrentColour) {
    TestHost host;
    SetColor(1);
    OutTextXY(0, 0, "W");
    EXPECT_GT(CountOf(1), 0);
    EXPECT_EQ(CountOf(2) + CountOf(3), 0);
}

TEST(GraphFont, ShowsAsciiAndTheHebrewLetters) {
    // Every printable ASCII character but the blank and every Hebrew letter
    // (alef 0x80 .. tav 0x9A) has a glyph of its own.
    std::set<platform::Glyph> seen;
    auto empty = [](const platform::Glyph& g) {
        for (const auto row : g)
            if (row != 0) return false;
        return true;
    };
    EXPECT_TRUE(empty(platform::FontGlyph(' ')));
    for (int c = 0x21; c <= 0x7E; ++c) {
        EXPECT_FALSE(empty(platform::FontGlyph(static_cast<unsigned char>(c)))) << c;
        // Equal glyphs collapse in the set, so its final size shows whether all of them differ.
        seen.insert(platform::FontGlyph(static_cast<unsigned char>(c)));
    }
    for (int c = 0x80; c <= 0x9A; ++c) {
        EXPECT_FALSE(empty(platform::FontGlyph(static_cast<unsigned char>(c)))) << c;
        seen.insert(platform::FontGlyph(static_cast<unsigned char>(c)));
    }
    // 94 ASCII characters from 0x21 to 0x7E and 27 letters from 0x80 to 0x9A make 121 different
    // glyphs.
    EXPECT_EQ(seen.size(), std::size_t{0x7E - 0x21 + 1 + 27});
}

}  // namespace
