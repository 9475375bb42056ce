// Checks of lesson pages run through the replay host: the keys that lead to a
// page, and what a .bin shot of the screen shows (ink in a rectangle, the
// hands of a clock at a time, in a colour).
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "clock/clock.h"
#include "support/replay_run.h"

namespace pages {

// ---- the road to a page ----------------------------------------------------------
//
// A key is pressed the moment the key before it was read; after a read that is
// followed by a flush (the end of a page, a prompt cut short) the next key
// needs a wait, or the flush takes it.

// Page 0: Enter in the name field, then a key at its end; page 1 then waits
// for its digit.
inline const std::string ToContents = "keys <Enter>\nwait 1\nkeys x\nwait 1\n";

inline const std::string ToPage2 = ToContents + "keys 1\n";
// Page 2's legend is cut short at once by the waiting key; page 3 follows 750 ms later.
inline const std::string ToPage3 = ToPage2 + "keys x\nwait 1\n";
inline const std::string ToPage4 = ToPage3 + "keys x\nwait 1\n";
inline const std::string ToPage10 = ToContents + "keys 3\n";
// The blank skips a question; PgUp at the page end goes back one page.
inline const std::string BackOnePage = "keys <Space>\nwait 1\nkeys <PgUp>\nwait 1\n";
inline const std::string ToPage9 = ToPage10 + BackOnePage;
inline const std::string ToPage8 = ToPage9 + BackOnePage;
inline const std::string ToPage7 = ToPage8 + BackOnePage;
inline const std::string ToPage11 = ToPage10 + "keys <Space>\nwait 1\nkeys x\nwait 1\n";
inline const std::string ToPage12 = ToContents + "keys 4\n";

// "keys" followed by n presses of one key.
inline std::string Presses(char key, int n) {
    return n > 0 ? "keys " + std::string(static_cast<std::size_t>(n), key) + "\n" : std::string();
}

// ---- shots ---------------------------------------------------------------------

struct Shot {
    std::vector<std::uint8_t> px;

    int At(int x, int y) const {
        if (x < 0 || x > 319 || y < 0 || y > 199 || px.size() != 64000) return -1;
        return px[static_cast<std::size_t>(y) * 320 + static_cast<std::size_t>(x)];
    }
    // Pixels of colour c (any ink when c is -1) in the rectangle, corners included.
    int Count(int x1, int y1, int x2, int y2, int c = -1) const {
        int n = 0;
        for (int y = y1; y <= y2; ++y) {
            for (int x = x1; x <= x2; ++x) {
                const int p = At(x, y);
                if (c < 0 ? p > 0 : p == c) ++n;
            }
        }
        return n;
    }
    bool Inked(int x1, int y1, int x2, int y2) const { return Count(x1, y1, x2, y2) > 0; }
    bool Blank(int x1, int y1, int x2, int y2) const { return Count(x1, y1, x2, y2) == 0; }
    // Ink there, and all of it in colour c.
    bool OnlyIn(int x1, int y1, int x2, int y2, int c) const {
        const int all = Count(x1, y1, x2, y2);
        return all > 0 && all == Count(x1, y1, x2, y2, c);
    }
};

inline Shot LoadShot(const ReplayRun& run, const std::string& name) {
    Shot s{ReadShotBin(run.shotsDir / name)};
    EXPECT_EQ(s.px.size(), 64000u) << "shot " << name << " in " << run.shotsDir;
    return s;
}

// ---- clock hands ---------------------------------------------------------------

struct Face {
    int x;
    int y;
    int r;
};

enum class Hand { Second, Minute, Hour };

// Angle in degrees clockwise from 12 and length of a hand showing t.
inline double HandAngle(Hand h, ClockTime t) {
    switch (h) {
        case Hand::Second: return t.second * 6.0;
        case Hand::Minute: return t.minute * 6.0;
        case Hand::Hour: {
            double hour = t.hour + t.minute / 60.0;
            if (hour >= 12) hour -= 12;
            return hour * 30.0;
        }
    }
    return 0;
}

inline double HandLength(Hand h, int r) {
    switch (h) {
        case Hand::Second: return 0.7 * r;
        case Hand::Minute: return 0.65 * r;
        case Hand::Hour: return 0.5 * r;
    }
    return 0;
}

constexpr double Aspect = 5.0 / 6.0;  // vertical offsets from a clock's centre are scaled by it

// The pixel at distance len along angle deg from the centre, as the clock
// unit computes it: (X + round(sin a * L), Y - round(cos a * L * 5/6)).
struct Pixel {
    int x;
    int y;
};
inline Pixel AlongHand(Face f, double deg, double len) {
    const double a = deg * 3.14159265359 / 180.0;
    return {f.x + static_cast<int>(std::round(std::sin(a) * len)),
            f.y - static_cast<int>(std::round(std::cos(a) * len * Aspect))};
}

// The hand's tip: the last pixel of its line (drawn for the solid minute hand).
inline Pixel HandTip(Face f, Hand h, ClockTime t) { return AlongHand(f, HandAngle(h, t), HandLength(h, f.r)); }

// Samples along the outer part of a hand (away from where the hands meet).
template <typename Check>
int HandSamples(Face f, Hand h, ClockTime t, Check check) {
    const double deg = HandAngle(h, t);
    const double len = HandLength(h, f.r);
    int hits = 0;
    for (int i = 0; i <= 9; ++i) {
        const Pixel p = AlongHand(f, deg, len * (0.45 + 0.05 * i));
        if (check(p)) ++hits;
    }
    return hits;
}

// The hand is drawn in colour c: near every sample point (within 2 pixels,
// which bridges the gaps of dotted and dashed lines) there is a pixel of c.
inline bool HandShown(const Shot& s, Face f, Hand h, ClockTime t, int c = 3) {
    return HandSamples(f, h, t, [&](Pixel p) { return s.Count(p.x - 2, p.y - 2, p.x + 2, p.y + 2, c) > 0; }) == 10;
}

// The same, and nothing of another colour lies right next to it.
inline bool HandShownOnlyIn(const Shot& s, Face f, Hand h, ClockTime t, int c) {
    const bool pure = HandSamples(f, h, t, [&](Pixel p) {
                          return s.Count(p.x - 1, p.y - 1, p.x + 1, p.y + 1) ==
                                 s.Count(p.x - 1, p.y - 1, p.x + 1, p.y + 1, c);
                      }) == 10;
    return pure && HandShown(s, f, h, t, c);
}

// No hand there: the pixels at and next to every sample point are background.
inline bool HandAbsent(const Shot& s, Face f, Hand h, ClockTime t) {
    return HandSamples(f, h, t, [&](Pixel p) { return s.Blank(p.x - 1, p.y - 1, p.x + 1, p.y + 1); }) == 10;
}

// A clock's minute and hour hands (and its second hand) at t, in colour 3,
// the minute hand's tip exactly where the clock unit puts it.
inline ::testing::AssertionResult ClockShows(const Shot& s, Face f, ClockTime t, bool withSeconds) {
    const Pixel tip = HandTip(f, Hand::Minute, t);
    if (s.At(tip.x, tip.y) != 3) {
        return ::testing::AssertionFailure() << "no minute hand tip at (" << tip.x << ", " << tip.y << ")";
    }
    if (!HandShown(s, f, Hand::Minute, t)) return ::testing::AssertionFailure() << "minute hand";
    if (!HandShown(s, f, Hand::Hour, t)) return ::testing::AssertionFailure() << "hour hand";
    if (withSeconds && !HandShown(s, f, Hand::Second, t)) return ::testing::AssertionFailure() << "second hand";
    return ::testing::AssertionSuccess();
}

// The face's circle: its leftmost and rightmost points in colour 2.
inline bool FaceDrawn(const Shot& s, Face f) { return s.At(f.x - f.r, f.y) == 2 && s.At(f.x + f.r, f.y) == 2; }

// The square that hiding a clock clears, wholly background.
inline bool SquareCleared(const Shot& s, Face f) { return s.Blank(f.x - f.r, f.y - f.r, f.x + f.r, f.y + f.r); }

}  // namespace pages
