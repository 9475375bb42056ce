// Graphics start-up and the screen helpers: what they paint, the fill style
// they leave for the next Bar, the beep and number-to-text.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "kit/screen.h"
#include "platform/graph.h"
#include "support/pixels.h"
#include "support/test_host.h"

namespace {

// Leaves a solid fill of the given colour as the current style. A test that paints first and then
// finds EmptyFill therefore knows that the helper it called set the style, not the setup.
void PaintAll(int color) {
    SetFillStyle(SolidFill, color);
    Bar(0, 0, 319, 199);
}

// Pixels inside the rectangle (corners included) must be 0, all others `outside`.
void ExpectOnlyRectangleCleared(const Pixels& px, int x1, int y1, int x2, int y2, int outside) {
    int wrong = 0;
    for (int y = 0; y < ScreenHeight; ++y) {
        for (int x = 0; x < ScreenWidth; ++x) {
            const bool inside = x >= x1 && x <= x2 && y >= y1 && y <= y2;
            const int want = inside ? 0 : outside;
            // The && runs ++wrong only on a mismatch, so every wrong pixel is counted but only the
            // first five are reported. A fully wrong screen gives five messages and a count of
            // 64000.
            if (px[static_cast<std::size_t>(y * ScreenWidth + x)] != want && ++wrong <= 5)
                ADD_FAILURE() << "pixel (" << x << ", " << y << ") should be " << want;
        }
    }
    EXPECT_EQ(wrong, 0);
}

TEST(ClearScreen, PaintsBackgroundAndLeavesEmptyFillInTheCurrentColour) {
    TestHost host;
    PaintAll(2);
    SetColor(1);
    ClearScreen();
    // The rectangle is the whole screen, so no pixel is compared with the last argument here.
    ExpectOnlyRectangleCleared(Snapshot(), 0, 0, 319, 199, 0);
    const FillSettings fill = GetFillSettings();
    EXPECT_EQ(fill.pattern, EmptyFill);
    EXPECT_EQ(fill.color, 1);
    EXPECT_EQ(GetColor(), 1);

    // A Bar drawn next without a fill style of its own paints background.
    PaintAll(3);
    // PaintAll left a solid fill in colour 3, and this call has to replace it. If it did not, the
    // Bar below would show up as a block of 3s.
    ClearScreen();
    SetColor(2);
    Bar(10, 10, 20, 20);
    ExpectOnlyRectangleCleared(Snapshot(), 0, 0, 319, 199, 0);
}

TEST(ClearArea, ClearsTheRectangleCornersIncludedAndLeavesEmptyFillInColourThree) {
    TestHost host;
    PaintAll(2);
    SetColor(1);
    ClearArea(10, 20, 30, 40);
    ExpectOnlyRectangleCleared(Snapshot(), 10, 20, 30, 40, 2);
    const FillSettings fill = GetFillSettings();
    EXPECT_EQ(fill.pattern, EmptyFill);
    // The drawing colour is 1 here, so a 3 shows that ClearArea does not take its fill colour from
    // it, as ClearScreen does.
    EXPECT_EQ(fill.color, 3);
    EXPECT_EQ(GetColor(), 1);

    // A Bar next paints background too.
    PaintAll(2);
    // Equal corners make a rectangle of one pixel, which leaves the area of the next Bar in colour
    // 2 until that Bar paints it.
    ClearArea(0, 0, 0, 0);
    Bar(50, 60, 70, 80);
    const Pixels px = Snapshot();
    EXPECT_EQ(px[60 * ScreenWidth + 50], 0);
    EXPECT_EQ(px[80 * ScreenWidth + 70], 0);
}

TEST(ClearArea, ReversedCornersBehaveAsBarDoes) {
    TestHost host;
    PaintAll(2);
    // This is the style ClearArea leaves behind, so the two snapshots can differ only in how
    // reversed corners are handled.
    SetFillStyle(EmptyFill, 3);
    Bar(30, 40, 10, 20);
    const Pixels byBar = Snapshot();
    PaintAll(2);
    ClearArea(30, 40, 10, 20);
    EXPECT_EQ(Snapshot(), byBar);
}

TEST(ClearBottomBar, ClearsRows170To199AndNothingAbove) {
    TestHost host;
    PaintAll(1);
    ClearBottomBar();
    ExpectOnlyRectangleCleared(Snapshot(), 0, 170, 319, 199, 1);
    EXPECT_EQ(GetFillSettings().pattern, EmptyFill);
    EXPECT_EQ(GetFillSettings().color, 3);
}

TEST(Beep, IsATenthOfASecondAt400Hertz) {
    TestHost host;
    Beep();
    // The order matters: the delay has to fall between the two speaker calls for the tone to last
    // 100 ms.
    EXPECT_EQ(host.events, (std::vector<std::string>{"sound 400", "delay 100", "nosound"}));
    EXPECT_EQ(host.now, 100u);
}

TEST(IntToStr, GivesTheShortestDecimalText) {
    struct Case {
        std::int32_t n;
        const char* text;
    };
    // The last row is the edge case: 2147483648 does not fit in an int32_t, so negating the number
    // before converting it would overflow.
    const Case cases[] = {
        {0, "0"},
        {-5, "-5"},
        {7, "7"},
        {10, "10"},
        {-100, "-100"},
        {32767, "32767"},
        {std::numeric_limits<std::int32_t>::max(), "2147483647"},
        {std::numeric_limits<std::int32_t>::min(), "-2147483648"},
    };
    for (const Case& c : cases) EXPECT_EQ(IntToStr(c.n), c.text);
}

TEST(StartGraphics, StoresXaspOverYasp) {
    TestHost host;
    // Starts at 0, outside the range checked below, so a call that never stores a value fails.
    double aspect = 0;
    StartGraphics(aspect);
    int xasp = 0;
    int yasp = 0;
    GetAspectRatio(xasp, yasp);
    ASSERT_NE(yasp, 0);
    // The cast comes before the division, because dividing the two ints would drop the fraction.
    EXPECT_DOUBLE_EQ(aspect, static_cast<double>(xasp) / yasp);
    EXPECT_GT(aspect, 0.5);
    EXPECT_LT(aspect, 2.0);
}

// A host whose display cannot be opened.
class NoDisplayHost : public TestHost {
public:
    bool OpenDisplay(std::string& reason) override {
        reason = "no display";
        return false;
    }
};

TEST(StartGraphicsDeathTest, FailureWritesTheMessageAndEndsWithCodeOne) {
    // The threadsafe style runs the test binary again for the child process instead of continuing
    // from a plain fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The pattern is matched against the child's stderr. It wants the message at the start of a
    // line, with text directly after the colon and a newline at the end.
    EXPECT_EXIT(
        {
            NoDisplayHost host;
            double aspect = 0;
            StartGraphics(aspect);
        },
        ::testing::ExitedWithCode(1), "(^|\n)Graphics error:[^ \n][^\n]*\n");
}

}  // namespace
