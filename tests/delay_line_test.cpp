// Delays keep to one time line: a timer that fires late
// shortens the next Delay, so lateness does not add up over an animation.
#include <gtest/gtest.h>

#include <array>

#include "platform/delay_line.h"

namespace {

TEST(DelayLine, LatenessIsTakenOffTheNextDelay) {
    struct Step {
        double now;   // when the Delay starts (the last timer fired at this moment)
        unsigned ms;  // its length
        double wait;  // how long the host then waits
        bool keyWaitBefore = false;
    };
    constexpr std::array Steps{
        Step{0, 10, 10},      // the first Delay: all of it
        Step{11.5, 10, 8.5},  // its timer came 1.5 ms late: the next one is that much shorter
        Step{20.2, 10, 9.8},
        Step{55, 10, -15},           // 15 ms late, more than a Delay: no timer at all
        Step{55, 10, -5},            // ... nor for the next one, which ends before now too
        Step{55, 20, 15},            // back on the line
        Step{1000, 400, 400, true},  // after a key wait, a new line from now
        Step{1401, 400, 399},
    };
    platform::DelayLine line;
    for (const Step& s : Steps) {
        if (s.keyWaitBefore) line.Break();
        EXPECT_DOUBLE_EQ(line.Begin(s.now, s.ms), s.wait) << "at " << s.now;
    }
}

// 180 frames of 10 ms whose timers each fire 1 ms late still end at 1.8 s.
TEST(DelayLine, AnAnimationKeepsItsLength) {
    platform::DelayLine line;
    double now = 0;
    for (int frame = 0; frame < 180; ++frame) {
        const double wait = line.Begin(now, 10);
        now += (wait > 0 ? wait : 0) + 1;  // the timer fires 1 ms late
    }
    EXPECT_NEAR(now, 1801, 1e-9);
}

}  // namespace
