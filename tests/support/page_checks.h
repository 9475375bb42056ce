// Checks for the lesson pages run through the replay host, in two kinds:
// - pagecheck: reference pictures of single lines, clocks and read-outs drawn
//   here in the test process on an empty screen, compared with the program's
//   .bin shots; the random draws read back from the trace; and the scripts
//   that lead from the start to a page the way a pupil gets there (the one
//   way to the contents page, ToContents, serves both kinds);
// - pages: what a shot shows where the geometry says (ink in a rectangle, the
//   hands of a clock at a time, in a colour), and the ways to pages 2 to 12.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "clock/clock.h"
#include "platform/graph.h"
#include "store/lesson_text.h"
#include "support/pixels.h"
#include "support/replay_run.h"
#include "support/test_host.h"
#include "vectext/vectext.h"

namespace pagecheck {

// One script key so many times, blank between: Repeat("<Enter>", 2) -> "<Enter> <Enter>".
inline std::string Repeat(const std::string& key, int times) {
    std::string keys;
    for (int i = 0; i < times; ++i) keys += (i == 0 ? "" : " ") + key;
    return keys;
}

// The lesson text the program reads (the built tikoda.txt).
inline const std::string& Line(int n) {
    static const bool loaded = [] {
        const int rc = ReadLessonText(std::string(CT_LESSON_DIR) + "/tikoda.txt", LessonLines, LessonLineCount);
        EXPECT_EQ(rc, 0) << "the built tikoda.txt cannot be read";
        return true;
    }();
    static_cast<void>(loaded);
    return LessonLines[static_cast<std::size_t>(n)];
}

// What a drawing does on an empty screen in colour 3, left/top justified.
template <typename Draw>
Pixels Picture(Draw&& draw) {
    TestHost host;
    SetColor(3);
    draw();
    const auto px = ScreenPixels();
    return Pixels(px.begin(), px.end());
}

inline Pixels VecText(int x, int y, const std::string& s) {
    return Picture([&] { OutTextVec(x, y, s); });
}

inline Pixels FontText(int x, int y, const std::string& s, int colour = 3) {
    return Picture([&] {
        SetColor(colour);
        OutTextXY(x, y, s);
    });
}

inline Pixels CentredText(int x, int y, const std::string& s) {
    return Picture([&] {
        SetTextJustify(CenterText, CenterText);
        OutTextXY(x, y, s);
    });
}

inline Pixels ClockPicture(int x, int y, int radius, ClockTime t) {
    return Picture([&] {
        ClockId id = 0;
        CreateClock(x, y, radius, id);
        ShowClock(id, t);
        DisposeClock(id);
    });
}

inline Pixels ReadOutPicture(int x, int y, ClockTime t) {
    return Picture([&] { DrawDigitalTime(x, y, t); });
}

inline std::string Where(int x, int y) { return "(" + std::to_string(x) + ", " + std::to_string(y) + ")"; }

// Every pixel the picture draws is on the shot, in the same colour. A
// picture without ink fails: the line it stands for is missing.
inline ::testing::AssertionResult Shows(const Pixels& shot, const Pixels& picture) {
    if (shot.size() != static_cast<std::size_t>(ScreenBytes)) return ::testing::AssertionFailure() << "no shot";
    int ink = 0;
    int missing = 0;
    std::string first;
    for (int y = 0; y < ScreenHeight; ++y) {
        for (int x = 0; x < ScreenWidth; ++x) {
            const int want = At(picture, x, y);
            if (want == 0) continue;
            ++ink;
            if (At(shot, x, y) != want) {
                if (missing++ == 0) first = Where(x, y);
            }
        }
    }
    if (ink == 0) return ::testing::AssertionFailure() << "the reference draws nothing (an empty line?)";
    if (missing > 0) {
        return ::testing::AssertionFailure() << missing << " of " << ink << " pixels missing, the first at " << first;
    }
    return ::testing::AssertionSuccess();
}

// The shot equals the picture in the rectangle (corners included).
inline ::testing::AssertionResult SameIn(const Pixels& shot, const Pixels& picture, int x1, int y1, int x2, int y2) {
    if (shot.size() != static_cast<std::size_t>(ScreenBytes)) return ::testing::AssertionFailure() << "no shot";
    int differ = 0;
    std::string first;
    for (int y = y1; y <= y2; ++y) {
        for (int x = x1; x <= x2; ++x) {
            if (At(shot, x, y) != At(picture, x, y) && differ++ == 0) first = Where(x, y);
        }
    }
    if (differ > 0) return ::testing::AssertionFailure() << differ << " pixels differ, the first at " << first;
    return ::testing::AssertionSuccess();
}

inline ::testing::AssertionResult BlankIn(const Pixels& shot, int x1, int y1, int x2, int y2) {
    return SameIn(shot, Pixels(static_cast<std::size_t>(ScreenBytes), 0), x1, y1, x2, y2);
}

inline Pixels Shot(const ReplayRun& run, const std::string& name) { return ReadShotBin(run.shotsDir / name); }

// The draws of the random generator, in order: {n, result} of Random(n).
inline std::vector<std::pair<int, int>> RandomDraws(const ReplayRun& run) {
    std::vector<std::pair<int, int>> draws;
    for (const std::string& e : TraceEvents(run, "random")) {
        int n = 0;
        int r = 0;
        if (std::sscanf(e.c_str(), "random %d %d", &n, &r) == 2) draws.emplace_back(n, r);
    }
    return draws;
}

// The keys of a typed-time answer: the hour, Enter, the minute, Enter.
inline std::string TypedTime(int hour, int minute) {
    std::string keys = "keys";
    for (char c : std::to_string(hour)) keys += std::string(" ") + c;
    keys += " <Enter>";
    for (char c : std::to_string(minute)) keys += std::string(" ") + c;
    return keys + " <Enter>\n";
}

// The time RandomTime made from three draws starting at draws[i].
inline ClockTime DrawnTime(const std::vector<std::pair<int, int>>& draws, std::size_t i) {
    EXPECT_LT(i + 2, draws.size());
    if (i + 2 >= draws.size()) return {};
    EXPECT_EQ(draws[i].first, 12);
    EXPECT_EQ(draws[i + 1].first, 60);
    EXPECT_EQ(draws[i + 2].first, 60);
    return {static_cast<std::uint8_t>(draws[i].second + 1), static_cast<std::uint8_t>(draws[i + 1].second),
            static_cast<std::uint8_t>(draws[i + 2].second)};
}

// A pupil's way to the contents page: the name דן (the keys s, i) and Enter,
// then a key that is not a clock key to leave the greeting page. Each page
// empties the keyboard before its page end, so a key after it waits 1 ms.
inline const std::string ToContents = "keys s i <Enter>\nwait 1\nkeys x\nwait 1\n";
// The name as the greeting page stores it: eight blanks, nun sofit, dalet.
inline const std::string PupilDan = std::string(8, ' ') + "\x8F\x83";

// Contents digit 6 shows page 17.
inline const std::string ToPage17 = ToContents + "keys 6\n";
// PgUp on page 17 goes back to page 16, which starts with its question.
inline const std::string ToPage16 = ToPage17 + "keys <PgUp>\nwait 1\n";
// Page 16 answered with ',' twice (its question and one exercise), each
// answer given away and a key for its pause; 'N' ends the exercises and PgUp
// at the page end goes back to page 15, which starts with its first task.
inline const std::string ToPage15 = ToPage16 + "keys , x , x N\nwait 1\nkeys <PgUp>\nwait 1\n";
// Contents digit 7 shows page 18, 8 shows page 20.
inline const std::string ToPage18 = ToContents + "keys 7\nwait 1\n";
inline const std::string ToPage20 = ToContents + "keys 8\nwait 1\n";
inline const std::string ToPage21 = ToPage20 + "keys x\nwait 1\n";
// Page 21 skipped with the space bar at its first question.
inline const std::string ToPage22 = ToPage21 + "keys <Space>\nwait 1\nkeys x\nwait 1\n";

}  // namespace pagecheck

namespace pages {

// ---- the road to a page ----------------------------------------------------------
//
// A key is pressed the moment the key before it was read; after a read that is
// followed by a flush (the end of a page, a prompt cut short) the next key
// needs a wait, or the flush takes it.

// Page 1 waits for its digit after the one way there (pagecheck::ToContents).
using pagecheck::ToContents;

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
        case Hand::Second:
            return t.second * 6.0;
        case Hand::Minute:
            return t.minute * 6.0;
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
        case Hand::Second:
            return 0.7 * r;
        case Hand::Minute:
            return 0.65 * r;
        case Hand::Hour:
            return 0.5 * r;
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
    const bool pure =
        HandSamples(f, h, t, [&](Pixel p) {
            return s.Count(p.x - 1, p.y - 1, p.x + 1, p.y + 1) == s.Count(p.x - 1, p.y - 1, p.x + 1, p.y + 1, c);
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
