// The changed box that the hosts present: what differs from what the display
// shows, from the first present on, through pixels drawn and drawn back.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/graph.h"
#include "platform/shown_screen.h"
#include "support/test_host.h"

namespace {

using platform::ScreenBox;
using platform::ShownScreen;

TEST(ShownScreen, TheFirstPresentAndOneAfterForgetAreTheWholeScreen) {
    TestHost host;
    ShownScreen shown;
    EXPECT_TRUE(shown.MayHaveChanged());
    EXPECT_EQ(shown.TakeChanges(), (ScreenBox{0, 0, ScreenWidth - 1, ScreenHeight - 1}));
    EXPECT_FALSE(shown.MayHaveChanged());
    EXPECT_EQ(shown.TakeChanges(), std::nullopt);
    shown.Forget();
    EXPECT_TRUE(shown.MayHaveChanged());
    EXPECT_EQ(shown.TakeChanges(), (ScreenBox{0, 0, ScreenWidth - 1, ScreenHeight - 1}));
}

struct Dot {
    int x, y, color;
};
struct BoxCase {
    const char* name;
    std::vector<Dot> dots;  // drawn in turn after the display shows a screen with a yellow pixel at (100, 50)
    std::optional<ScreenBox> box;
};

class ChangedBox : public testing::TestWithParam<BoxCase> {};

TEST_P(ChangedBox, IsTheBoxAroundWhatDiffers) {
    TestHost host;
    PutPixel(100, 50, 3);
    ShownScreen shown;
    ASSERT_TRUE(shown.TakeChanges());
    for (const Dot& d : GetParam().dots) PutPixel(d.x, d.y, d.color);
    EXPECT_TRUE(shown.MayHaveChanged());
    EXPECT_EQ(shown.TakeChanges(), GetParam().box);
    EXPECT_EQ(shown.TakeChanges(), std::nullopt);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, ChangedBox, testing::Values(
    BoxCase{"OnePixel", {{7, 9, 1}}, ScreenBox{7, 9, 7, 9}},
    BoxCase{"TopLeftCorner", {{0, 0, 2}}, ScreenBox{0, 0, 0, 0}},
    BoxCase{"BottomRightCorner", {{319, 199, 2}}, ScreenBox{319, 199, 319, 199}},
    BoxCase{"TwoFarApart", {{300, 10, 1}, {20, 190, 2}}, ScreenBox{20, 10, 300, 190}},
    BoxCase{"TwoInOneRow", {{40, 60, 1}, {45, 60, 1}}, ScreenBox{40, 60, 45, 60}},
    BoxCase{"TheShownPixelTakenAway", {{100, 50, 0}}, ScreenBox{100, 50, 100, 50}},
    BoxCase{"DrawnAndDrawnBack", {{8, 8, 1}, {8, 8, 0}}, std::nullopt},
    BoxCase{"TheColourItHad", {{100, 50, 3}}, std::nullopt}),
    [](const testing::TestParamInfo<BoxCase>& param) { return std::string(param.param.name); });
// clang-format on

// What was presented counts as shown everywhere: a later change is measured
// against it, not against the screen before it.
TEST(ShownScreen, LaterChangesAreMeasuredAgainstWhatWasLastShown) {
    TestHost host;
    ShownScreen shown;
    ASSERT_TRUE(shown.TakeChanges());
    PutPixel(10, 20, 1);
    PutPixel(200, 120, 1);
    EXPECT_EQ(shown.TakeChanges(), (ScreenBox{10, 20, 200, 120}));
    PutPixel(150, 100, 2);  // a row between the two, in their box's columns
    EXPECT_EQ(shown.TakeChanges(), (ScreenBox{150, 100, 150, 100}));
    PutPixel(10, 20, 0);
    EXPECT_EQ(shown.TakeChanges(), (ScreenBox{10, 20, 10, 20}));
}

}  // namespace
