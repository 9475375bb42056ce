// Checks for the lesson pages run through the replay host: reference
// pictures of single lines, clocks and read-outs drawn here in the test
// process on an empty screen, compared with the program's .bin shots; the
// random draws read back from the trace; and the scripts that lead from the
// start to a page the way a pupil gets there.
#pragma once

#include <gtest/gtest.h>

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
