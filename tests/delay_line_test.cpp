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
        Step{45, 10, -5},            // 15 ms late, more than a Delay: no timer at all
        Step{45, 5, 0},              // ... nor for the next one, which ends now
        Step{45, 20, 20},            // back on the line
        Step{83, 10, -8},            // 18 ms late, within two Delays of 10: made up
        Step{5000, 10, 10},          // the program was stopped: a new line from now
        Step{5011, 10, 9},           // ... kept from there
        Step{5030.5, 10, -0.5},      // 10.5 late: within two frames, made up again
        Step{6000, 400, 400, true},  // after a key wait, a new line from now
        Step{6401, 400, 399},
        Step{7599, 400, -399},  // 799 late, under two Delays of 400: made up
        Step{8002, 400, 400},   // 802 late, over two: a new line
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

// A stall in the middle of a sun pass (180 frames of 10 ms): the program
// stopped for 5 s after frame 60. Every frame after it still lasts its 10 ms:
// none is drawn at once to make up for the stall.
TEST(DelayLine, AStallIsNotMadeUp) {
    platform::DelayLine line;
    double now = 0;
    int rushed = 0;  // frames after the stall that were given no time
    for (int frame = 0; frame < 180; ++frame) {
        if (frame == 60) now += 5000;
        const double wait = line.Begin(now, 10);
        if (frame >= 60 && wait < 5) ++rushed;
        now += wait > 0 ? wait : 0;
    }
    EXPECT_EQ(rushed, 0);
    EXPECT_NEAR(now, 6800, 1e-9);  // the pass, plus the stall
}

}  // namespace
