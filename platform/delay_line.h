// The pace of an animation: Delays that follow each other keep to one time
// line. A host's timer fires late (a sleeper on a busy machine by a little,
// a browser's timer by a millisecond or so, much more under load or in a
// hidden tab), so Delays that follow each other do not each start from the
// moment the last one returned: each ends at the end of the one before plus
// its own length. Lateness, and the drawing between two Delays, is then taken
// off the next Delay instead of adding up over an animation, and a Delay
// whose end has already passed waits no more. A key wait ends the line.
//
// A stall is not made up: when the line is late by more than two of the
// Delay's own length (the program was stopped, the machine suspended, the
// browser's tab hidden), the Delay starts a new line from now, so that every
// frame after the stall keeps its time on the screen instead of all the
// frames that were missed being drawn at once.
//
// Pure arithmetic over milliseconds, so that tests can check it.
#pragma once

namespace platform {

class DelayLine {
public:
    // A Delay of ms starts at now; returns how long to wait (none when <= 0).
    constexpr double Begin(double now, unsigned ms) {
        if (chained_ && now - lastDeadline_ > StallFrames * ms) chained_ = false;
        const double deadline = (chained_ ? lastDeadline_ : now) + ms;
        lastDeadline_ = deadline;
        chained_ = true;
        return deadline - now;
    }
    // The program waited for a key: the next Delay starts a new line.
    constexpr void Break() { chained_ = false; }

    // How many of its own lengths a Delay may start late and still be made up.
    static constexpr double StallFrames = 2;

private:
    bool chained_ = false;
    double lastDeadline_ = 0;
};

}  // namespace platform
