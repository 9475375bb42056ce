// The clock unit: its registry, the time a clock keeps, and what it draws.
// Expected pixels come from the clock's geometry (angles clockwise from 12,
// vertical offsets scaled by the aspect ratio, rounding halves away from zero),
// drawn here with the plain graphics operations.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "clock/clock.h"
#include "platform/graph.h"
#include "support/pixels.h"
#include "support/test_host.h"
#include "vectext/vectext.h"

namespace {

// Colour 0 goes through the empty pattern, other colours through a solid fill. The fill style
// stays changed afterwards, which later checks of the fill settings have to reckon with. The
// drawing colour and the line style are not touched.
void Clear(int color = 0) {
    SetFillStyle(color == 0 ? EmptyFill : SolidFill, color);
    Bar(0, 0, GetMaxX(), GetMaxY());
}

// The cast comes before the division because two ints with xasp below yasp would divide to 0 and
// flatten every vertical offset.
double Aspect() {
    int xasp = 0;
    int yasp = 0;
    GetAspectRatio(xasp, yasp);
    return static_cast<double>(xasp) / yasp;
}

constexpr double DegToRad = 3.14159265359 / 180;

// The centre and the horizontal radius. The vertical radius is not stored; it is r times Aspect()
// wherever it is needed.
struct Face {
    int x;
    int y;
    int r;
};

struct Pt {
    int x;
    int y;
};

// The point at `deg` degrees clockwise from 12 and `len` horizontal pixels from the centre.
Pt HandTip(const Face& f, double deg, double len) {
    // The angle starts at 12, so sine gives the horizontal part and cosine the vertical one,
    // subtracted because rows grow downwards. Only the offset is rounded, not the sum. For the
    // face {40, 90, 40}, 90 degrees and length 20 give the point 60,90.
    return {f.x + static_cast<int>(std::round(std::sin(deg * DegToRad) * len)),
            f.y - static_cast<int>(std::round(std::cos(deg * DegToRad) * len * Aspect()))};
}

// A point of the face at `deg` and a fraction of the radius.
Pt FacePoint(const Face& f, double deg, double frac) {
    const double sx = std::sin(deg * DegToRad) * f.r;
    // The minus sign sits inside the rounding here and outside it in HandTip. Both agree because
    // std::round treats positive and negative halves alike.
    const double sy = -std::cos(deg * DegToRad) * f.r * Aspect();
    return {f.x + static_cast<int>(std::round(sx * frac)), f.y + static_cast<int>(std::round(sy * frac))};
}

struct Angles {
    double second;  // < 0: no second hand
    double minute;
    double hour;
};

// The hands as the geometry places them, drawn with plain lines.
void DrawExpectedHands(const Face& f, Angles a, int color) {
    SetColor(color);
    // Only the second hand can be absent; the minute and hour angles are drawn whatever their
    // value.
    if (a.second >= 0) {
        SetLineStyle(DottedLn, 0, NormWidth);
        const Pt s = HandTip(f, a.second, 0.7 * f.r);
        Line(f.x, f.y, s.x, s.y);
    }
    SetLineStyle(SolidLn, 0, NormWidth);
    const Pt m = HandTip(f, a.minute, 0.65 * f.r);
    Line(f.x, f.y, m.x, m.y);
    SetLineStyle(DashedLn, 0, ThickWidth);
    const Pt h = HandTip(f, a.hour, 0.5 * f.r);
    Line(f.x, f.y, h.x, h.y);
    // Ends on the thin solid line, the same state the tests expect ShowClock to leave behind.
    SetLineStyle(SolidLn, 0, NormWidth);
}

// The cells of numeral h: around the point at 0.83 of the radius, the first
// cell's corner 4 left of and 3 above it, 3 further left for 10..12.
Box NumeralBox(const Face& f, int h) {
    Pt n = FacePoint(f, 30.0 * h, 0.83);
    if (h >= 10) n.x -= 3;
    const int cells = h >= 10 ? 2 : 1;
    // Each cell is 7 pixels wide and 8 rows high, and both corners belong to the box. A single
    // digit spans n.x - 4 to n.x + 2. For 10 to 12, after the shift by 3, the box runs from 7 left
    // of the numeral's point to 6 right of it.
    return {n.x - 4, n.y - 3, n.x - 4 + 7 * cells - 1, n.y - 3 + 7};
}

// Within 0.72 of the radius, where hands are drawn: ticks begin at 0.85 and
// the circle at 1. Numerals 10 and 11 of a small clock reach into it.
bool InReach(const Face& f, int x, int y) {
    // Dividing by the two radii turns the ellipse into a unit circle, so one comparison of squares
    // serves both axes. The longest hand ends at 0.7, and the margin up to 0.72 takes in the
    // rounding of its tip. A radius of 0 would divide by zero, so callers pass a real face.
    const double dx = static_cast<double>(x - f.x) / f.r;
    const double dy = static_cast<double>(y - f.y) / (f.r * Aspect());
    return dx * dx + dy * dy <= 0.72 * 0.72;
}

// Where only hands are drawn: within reach and outside every numeral.
bool InHandArea(const Face& f, int x, int y) {
    // Numerals have to be left out because the expected pictures hold hands alone, and a numeral
    // pixel within reach would count as a difference.
    if (!InReach(f, x, y)) return false;
    for (int h = 1; h <= 12; ++h) {
        if (NumeralBox(f, h).Holds(x, y)) return false;
    }
    return true;
}

using Mask = std::vector<std::uint8_t>;  // 1 where pixels are compared

// Takes any callable on (x, y) whose result converts to a byte; true becomes 1. Cells are stored
// row by row, at y * ScreenWidth + x, so that index i means the same pixel here and in the screen
// copies given to Differences.
template <typename Where>
Mask MaskOf(Where where) {
    Mask m(ScreenBytes);
    for (int y = 0; y < ScreenHeight; ++y) {
        for (int x = 0; x < ScreenWidth; ++x) m[static_cast<std::size_t>(y * ScreenWidth + x)] = where(x, y);
    }
    return m;
}

// Pixels that differ between a and b inside the mask.
int Differences(const Pixels& a, std::span<const std::uint8_t> b, const Mask& where) {
    int n = 0;
    // The conditional binds more loosely than &&, so the whole test before the question mark
    // decides between 1 and 0. The loop runs over the length of a and checks nothing else, so b
    // and the mask must be at least as long.
    for (std::size_t i = 0; i < a.size(); ++i) n += where[i] != 0 && a[i] != b[i] ? 1 : 0;
    return n;
}

// Compares only the hand area, so an expected picture needs no ticks, numerals or circle.
int HandDifferences(const Face& f, const Pixels& a, const Pixels& b) {
    return Differences(a, b, MaskOf([&f](int x, int y) { return InHandArea(f, x, y); }));
}

// Compares the stored fields without folding: 15:00 and 3:00 are different times here, which lets
// the tests tell a stored hour from a folded one.
bool SameTime(ClockTime a, ClockTime b) { return a.hour == b.hour && a.minute == b.minute && a.second == b.second; }

// std::to_string prints each field as a number, where streaming an 8-bit field directly would
// print a character. Nothing is padded, so five past nine reads 9:5:0.
std::string Show(ClockTime t) {
    return std::to_string(t.hour) + ":" + std::to_string(t.minute) + ":" + std::to_string(t.second);
}

// --- Registry ---------------------------------------------------------------

struct FitCase {
    int x;
    int y;
    int r;
    std::int16_t result;
};

// Holds no state; each case builds its own host, so the cases do not depend on one another.
class ClockFit : public ::testing::TestWithParam<FitCase> {};

TEST_P(ClockFit, FitsOnlyInsideTheScreen) {
    const FitCase c = GetParam();
    // The host is made anew in each pass, so slot 1 is the lowest free one both with and without a
    // second hand.
    for (const bool seconds : {false, true}) {
        TestHost host;
        // Starts at a value other than the expected 1, so the check below proves that creation
        // writes the id even when it fails.
        ClockId id = 4;
        if (seconds) {
            CreateClockWithSeconds(c.x, c.y, c.r, id);
        } else {
            CreateClock(c.x, c.y, c.r, id);
        }
        EXPECT_EQ(ClockResult, c.result) << c.x << "," << c.y << " r " << c.r;
        EXPECT_EQ(id, 1);
        EXPECT_EQ(ClocksInUse(), c.result == ClockOk ? 1 : 0);
    }
}

// The four limits are x - r, y - r, x + r and y + r, inclusive of 0 to 319 and 0 to 199. The
// negative radius needs a rule of its own: 100 + 5 and 100 - 5 both lie on the screen, so the
// limits alone would let it pass.
INSTANTIATE_TEST_SUITE_P(Edges, ClockFit,
                         ::testing::Values(FitCase{35, 35, 35, ClockOk},           // touches the top-left corner
                                           FitCase{34, 35, 35, ClockOffScreen},    // one pixel too far left
                                           FitCase{35, 34, 35, ClockOffScreen},    // one pixel too high
                                           FitCase{284, 100, 35, ClockOk},         // x + r = 319
                                           FitCase{285, 100, 35, ClockOffScreen},  // x + r = 320
                                           FitCase{100, 164, 35, ClockOk},         // y + r = 199 (r not scaled)
                                           FitCase{100, 165, 35, ClockOffScreen},  // y + r = 200
                                           FitCase{0, 0, 0, ClockOk}, FitCase{319, 199, 0, ClockOk},
                                           FitCase{100, 100, -5, ClockOffScreen}));  // a face inside out

TEST(ClockRegistry, FiveSlotsLowestFreeFirst) {
    TestHost host;
    for (int i = 1; i <= 5; ++i) {
        ClockId id = 0;
        CreateClock(50 * i, 100, 20, id);
        EXPECT_EQ(ClockResult, ClockOk);
        EXPECT_EQ(id, i);
    }
    EXPECT_EQ(ClocksInUse(), 5);
    ClockId id = 4;
    // Same centre and radius as the clock in slot 2, yet the error is the missing slot:
    // overlapping is not refused, as the creations at this place further down confirm. The id
    // comes back as 1 although another clock lives there, so a caller must look at ClockResult
    // before using it.
    CreateClockWithSeconds(100, 100, 20, id);
    EXPECT_EQ(ClockResult, ClockNoFreeSlot);
    EXPECT_EQ(id, 1);
    EXPECT_EQ(ClocksInUse(), 5);

    DisposeClock(3);
    EXPECT_EQ(ClockResult, ClockOk);
    // Slot 3 is already empty, so the second disposal reports an error and must not lower the
    // count again: 5 clocks less slots 3 and 5 leave 3.
    DisposeClock(3);
    EXPECT_EQ(ClockResult, ClockNotCreated);
    DisposeClock(5);
    EXPECT_EQ(ClocksInUse(), 3);
    CreateClock(100, 100, 20, id);
    EXPECT_EQ(id, 3);
    CreateClock(100, 100, 20, id);
    EXPECT_EQ(id, 5);
}

TEST(ClockRegistry, FailedCreationLeavesTheNamedSlotEmpty) {
    TestHost host;
    ClockId first = 0;
    CreateClock(100, 100, 20, first);
    ClockId id = 0;
    // 10 - 20 is negative, so the clock does not fit. The id names slot 2, the one it would have
    // had, but nothing is reserved, and the next successful creation gets 2 again.
    CreateClock(10, 10, 20, id);
    EXPECT_EQ(ClockResult, ClockOffScreen);
    EXPECT_EQ(id, 2);
    EXPECT_EQ(ClocksInUse(), 1);
    CreateClock(200, 100, 20, id);
    EXPECT_EQ(id, 2);
}

TEST(ClockRegistry, StartUpEmptiesEverythingAndResetsFlashColours) {
    TestHost host;
    ClockId id = 0;
    CreateClock(100, 100, 20, id);
    // The flash colours are shared by all clocks. The two flashes move the hour colour from 3 to 1
    // and the second colour from 1 to 2, so the values checked after InitClockUnit cannot simply
    // be left over.
    FlashHourHand(id);
    FlashSecondHand(id);
    InitClockUnit();
    EXPECT_EQ(ClocksInUse(), 0);
    EXPECT_EQ(SecondHandColor, 1);
    EXPECT_EQ(MinuteHandColor, 2);
    EXPECT_EQ(HourHandColor, 3);
    DisposeClock(1);
    EXPECT_EQ(ClockResult, ClockNotCreated);
}

TEST(ClockRegistry, ANewClockReadsTwelveAndIsNotShown) {
    TestHost host;
    ClockId id = 0;
    CreateClockWithSeconds(100, 100, 30, id);
    // Differs from 12:00:00 in every field, so a field that GetClockTime failed to write would
    // show up.
    ClockTime t{3, 4, 5};
    GetClockTime(id, t);
    EXPECT_TRUE(SameTime(t, {12, 0, 0})) << Show(t);
    ClockResult = 77;  // GetClockTime on a clock leaves the status word alone
    GetClockTime(id, t);
    EXPECT_EQ(ClockResult, 77);
    HideClock(id);
    EXPECT_EQ(ClockResult, ClockNotShown);
    // Nothing is drawn at creation.
    EXPECT_EQ(Snapshot(), Pixels(ScreenBytes, 0));
}

// Disposal frees the slot without erasing the face. HideClock is the call that clears it, and it
// needs the clock still to exist, so a caller who wants both must hide first.
TEST(ClockRegistry, DisposingLeavesTheScreenAlone) {
    TestHost host;
    ClockId id = 0;
    CreateClock(100, 100, 30, id);
    ShowClock(id, {4, 20, 0});
    const Pixels shown = Snapshot();
    DisposeClock(id);
    EXPECT_EQ(ClockResult, ClockOk);
    EXPECT_EQ(ClocksInUse(), 0);
    EXPECT_TRUE(shown == Snapshot());
}

// Every operation on a slot that owns no clock reports -6 and changes nothing.
TEST(ClockRegistry, OperationsOnAnEmptySlot) {
    struct Op {
        const char* name;
        std::function<void(ClockId)> run;
    };
    // Shared by reference with the GetClockTime entry and never reset, so the check after each
    // operation also shows that a failed read leaves the caller's time alone.
    ClockTime read{7, 8, 9};
    const std::vector<Op> ops{
        {"ShowClock",
         [](ClockId id) {
             ShowClock(id, {3, 0, 0});
         }},
        {"AdvanceClock",
         [](ClockId id) {
             AdvanceClock(id, {1, 0, 0});
         }},
        {"GetClockTime", [&read](ClockId id) { GetClockTime(id, read); }},
        {"HideClock", [](ClockId id) { HideClock(id); }},
        {"FlashSecondHand", [](ClockId id) { FlashSecondHand(id); }},
        {"FlashMinuteHand", [](ClockId id) { FlashMinuteHand(id); }},
        {"FlashHourHand", [](ClockId id) { FlashHourHand(id); }},
        {"DisposeClock", [](ClockId id) { DisposeClock(id); }},
    };
    for (const Op& op : ops) {
        for (const char* how : {"off screen", "disposed", "no such slot"}) {
            TestHost host;
            ClockId id = 0;
            // The first letter of the description selects the way the slot came to be empty.
            if (how[0] == 'o') {
                CreateClock(5, 5, 30, id);  // fails; id names slot 1, empty
            } else if (how[0] == 'd') {
                CreateClockWithSeconds(100, 100, 30, id);
                ShowClock(id, {2, 10, 0});
                DisposeClock(id);
            } else {
                // One past the five slots, so an id out of range has to be caught as well as an
                // empty slot.
                id = 6;
            }
            // A background of 1 with one odd pixel at the centre shows up both drawing and
            // clearing, which a blank screen would not.
            Clear(1);
            PutPixel(100, 100, 2);
            const Pixels before = Snapshot();
            SetColor(2);
            // An arbitrary value that no expected result shares, so the check proves that the
            // operation itself set the status.
            ClockResult = 77;
            op.run(id);
            EXPECT_EQ(ClockResult, ClockNotCreated) << op.name << ", " << how;
            EXPECT_TRUE(before == Snapshot()) << op.name << ", " << how;
            EXPECT_TRUE(SameTime(read, {7, 8, 9})) << op.name << ", " << how;
            EXPECT_EQ(SecondHandColor, 1) << op.name;
            EXPECT_EQ(MinuteHandColor, 2) << op.name;
            EXPECT_EQ(HourHandColor, 3) << op.name;
            EXPECT_EQ(GetColor(), 2) << op.name;
        }
    }
}

// --- Time model -------------------------------------------------------------

struct StepCase {
    bool seconds;
    ClockTime start;
    // An hour of 12 adds nothing, since twelve hours lead back to the same place on the dial. {12,
    // 0, 1} is therefore a step of one second, and an hour of 0 works the same way.
    ClockTime delta;
    ClockTime expected;
};

class ClockStep : public ::testing::TestWithParam<StepCase> {};

TEST_P(ClockStep, CarriesAndKeepsTheTwelveHourDial) {
    const StepCase c = GetParam();
    TestHost host;
    ClockId id = 0;
    if (c.seconds) {
        CreateClockWithSeconds(100, 100, 40, id);
    } else {
        CreateClock(100, 100, 40, id);
    }
    // ShowClock stores the start as given; the folding onto 1 to 12 is seen only after
    // AdvanceClock.
    ShowClock(id, c.start);
    AdvanceClock(id, c.delta);
    EXPECT_EQ(ClockResult, ClockOk);
    ClockTime t{};
    GetClockTime(id, t);
    EXPECT_TRUE(SameTime(t, c.expected)) << Show(c.start) << " + " << Show(c.delta) << " gave " << Show(t);
}

// Carries can exceed one. In the last case the seconds are 59 + 61 = 120, giving 0 and carrying 2;
// the minutes are 58 + 1 + 2 = 61, giving 1 and carrying 1; the hours are 1 + 12 + 1 = 14, which
// folds to 2. The result is 2:01:00.
INSTANTIATE_TEST_SUITE_P(
    Model, ClockStep,
    ::testing::Values(StepCase{true, {11, 59, 59}, {12, 0, 1}, {12, 0, 0}},     // one second carries to noon
                      StepCase{false, {11, 59, 59}, {12, 0, 1}, {11, 59, 59}},  // no second hand: seconds ignored
                      StepCase{false, {3, 59, 0}, {12, 0, 59}, {3, 59, 0}},
                      StepCase{false, {12, 30, 0}, {1, 0, 0}, {1, 30, 0}},
                      StepCase{false, {9, 45, 0}, {12, 30, 0}, {10, 15, 0}},
                      StepCase{false, {15, 0, 0}, {12, 1, 0}, {3, 1, 0}},      // a stored 15 folds onto the dial
                      StepCase{false, {11, 50, 0}, {12, 59, 0}, {12, 49, 0}},  // never hour 0
                      StepCase{true, {12, 59, 30}, {0, 0, 45}, {1, 0, 15}},    // two carries and 13 -> 1
                      StepCase{true, {24, 0, 0}, {12, 0, 0}, {12, 0, 0}},
                      StepCase{true, {5, 10, 20}, {12, 0, 0}, {5, 10, 20}},
                      StepCase{false, {12, 0, 0}, {11, 0, 0}, {11, 0, 0}},
                      StepCase{true, {1, 58, 59}, {12, 1, 61}, {2, 1, 0}}));  // a delta beyond the ranges

// --- Drawing ----------------------------------------------------------------

struct HandCase {
    const char* name;
    bool seconds;
    ClockTime time;
    Angles angles;  // degrees clockwise from 12
};

class ClockHands : public ::testing::TestWithParam<HandCase> {};

TEST_P(ClockHands, PointWhereTheTimeSays) {
    const HandCase c = GetParam();
    // One small face that touches the left edge, 40 - 40 = 0, and one large face, so that rounding
    // is tried at two scales.
    for (const Face f : {Face{40, 90, 40}, Face{160, 100, 80}}) {
        TestHost host;
        ClockId id = 0;
        if (c.seconds) {
            CreateClockWithSeconds(f.x, f.y, f.r, id);
        } else {
            CreateClock(f.x, f.y, f.r, id);
        }
        SetColor(1);
        // Deliberately not the style expected afterwards: a solid thin line after ShowClock must
        // have been set by it.
        SetLineStyle(DottedLn, 0, ThickWidth);
        ShowClock(id, c.time);
        EXPECT_EQ(ClockResult, ClockOk);
        // The drawing state it leaves: the caller's colour, solid line, left/top text.
        EXPECT_EQ(GetColor(), 1);
        EXPECT_EQ(GetLineSettings().style, SolidLn);
        EXPECT_EQ(GetLineSettings().thickness, NormWidth);
        EXPECT_EQ(GetTextSettings().horiz, LeftText);
        EXPECT_EQ(GetTextSettings().vert, TopText);
        ClockTime stored{};
        GetClockTime(id, stored);
        EXPECT_TRUE(SameTime(stored, c.time)) << Show(stored);  // kept as given, 15 included
        const Pixels drawn = Snapshot();

        Clear();
        DrawExpectedHands(f, c.angles, 3);
        EXPECT_EQ(HandDifferences(f, drawn, Snapshot()), 0) << c.name << " r " << f.r;
    }
}

// The minute hand stands at 6 degrees per minute and ignores the seconds. The hour hand stands at
// 30 degrees per hour on the dial plus half a degree per minute. At 9:59:59 that is 354 for the
// minute and 270 + 29.5 = 299.5 for the hour; for 15:20 the hour folds to 3, giving 90 + 10 = 100.
INSTANTIATE_TEST_SUITE_P(
    Times, ClockHands,
    ::testing::Values(HandCase{"3:00, hour straight right", false, {3, 0, 0}, {-1, 0, 90}},
                      HandCase{"6:30, hour between 6 and 7", false, {6, 30, 0}, {-1, 180, 195}},
                      HandCase{"12:45, hour at 0.75 of an hour", false, {12, 45, 0}, {-1, 270, 22.5}},
                      HandCase{"9:59:59, minute on its tick", true, {9, 59, 59}, {354, 354, 299.5}},
                      HandCase{"15:20 stored, folded once", true, {15, 20, 10}, {60, 120, 100}},
                      HandCase{"no second hand", false, {4, 10, 40}, {-1, 60, 125}}));

TEST(ClockFace, TicksNumeralsAndCircle) {
    for (const Face f : {Face{100, 100, 35}, Face{100, 100, 40}, Face{160, 100, 80}}) {
        TestHost host;
        ClockId id = 0;
        CreateClock(f.x, f.y, f.r, id);
        ShowClock(id, {12, 0, 0});  // both hands straight up, clear of every numeral
        const Pixels face = Snapshot();

        // The numerals alone, each where the geometry puts it.
        Clear();
        SetColor(3);
        for (int h = 1; h <= 12; ++h) {
            const Box b = NumeralBox(f, h);
            OutTextVec(b.x1, b.y1, std::to_string(h));
        }
        const Pixels numerals = Snapshot();
        for (int h = 1; h <= 12; ++h) {
            const Box b = NumeralBox(f, h);
            for (int y = b.y1; y <= b.y2; ++y) {
                for (int x = b.x1; x <= b.x2; ++x) {
                    // Asks only whether each pixel has the numeral colour. Ticks of colour 1 or 2
                    // may cross the box, so comparing the colours themselves would fail on them.
                    EXPECT_EQ(At(face, x, y) == 3, At(numerals, x, y) == 3)
                        << "numeral " << h << " r " << f.r << " at " << x << "," << y;
                }
            }
        }

        // Both ends of every tick: hour ticks (colour 2) over minute ticks
        // (colour 1), and a numeral over its own tick where they meet.
        for (int k = 0; k < 60; ++k) {
            for (const double frac : {0.85, 0.95}) {
                const Pt p = FacePoint(f, 6.0 * k, frac);
                // Follows the drawing order from the top down: a numeral pixel wins, then the hour
                // colour, then the minute colour.
                const int want = At(numerals, p.x, p.y) == 3 ? 3 : k % 5 == 0 ? 2 : 1;
                EXPECT_EQ(At(face, p.x, p.y), want) << "tick " << k << " at " << frac << " r " << f.r;
            }
        }
        // The circle's ends left and right.
        EXPECT_EQ(At(face, f.x - f.r, f.y), 2);
        EXPECT_EQ(At(face, f.x + f.r, f.y), 2);
    }
}

TEST(ClockFace, TwelveOClockTickForRadiusForty) {
    TestHost host;
    const Face f{120, 80, 40};
    ClockId id = 0;
    CreateClock(f.x, f.y, f.r, id);
    ShowClock(id, {6, 15, 0});  // hands away from 12
    // 34 and 38 are 0.85 and 0.95 of the radius 40. With the centre at row 80 the tick covers rows
    // 48 to 52, and outer is the smaller number because rows grow downwards.
    const int inner = f.y - static_cast<int>(std::round(34 * Aspect()));
    const int outer = f.y - static_cast<int>(std::round(38 * Aspect()));
    ASSERT_EQ(inner, f.y - 28);
    ASSERT_EQ(outer, f.y - 32);
    // The box of the numeral 12 starts at row 49 and overlaps this tick. Column 120 is the first
    // column of its second cell, and the test relies on no stroke falling there.
    for (int y = outer; y <= inner; ++y) EXPECT_EQ(GetPixel(f.x, y), 2) << y;
    EXPECT_EQ(GetPixel(f.x, inner + 1), 0);
}

TEST(ClockFace, ShowingAgainDrawsOverTheOldHands) {
    TestHost host;
    const Face f{160, 100, 80};
    ClockId id = 0;
    CreateClock(f.x, f.y, f.r, id);
    ShowClock(id, {3, 0, 0});
    // ShowClock does not erase the hands of an earlier call, so the expected picture holds both
    // sets. A caller who wants only the new time has to hide the clock or clear the screen first.
    ShowClock(id, {9, 30, 0});
    const Pixels drawn = Snapshot();
    Clear();
    DrawExpectedHands(f, {-1, 0, 90}, 3);
    DrawExpectedHands(f, {-1, 180, 285}, 3);
    EXPECT_EQ(HandDifferences(f, drawn, Snapshot()), 0);
}

// Turns a clock many times with the keys' three steps, as the pupil does on
// the greeting page, and checks after every step that the face (beyond the
// hands' reach) is untouched, and at the end that the hands are exactly those
// of the final time.
TEST(ClockFace, SteppingNeverTouchesTheFace) {
    for (const bool seconds : {true, false}) {
        TestHost host;
        const Face f{40, 90, 40};
        ClockId id = 0;
        if (seconds) {
            CreateClockWithSeconds(f.x, f.y, f.r, id);
        } else {
            CreateClock(f.x, f.y, f.r, id);
        }
        ShowClock(id, {12, 0, 0});
        const Pixels start = Snapshot();
        // The complement of InReach and not of InHandArea: the parts of numerals that lie within
        // the hands' reach are left out of this comparison.
        const Mask beyondReach = MaskOf([&f](int x, int y) { return !InReach(f, x, y); });
        constexpr std::array<ClockTime, 3> Steps{{{1, 0, 0}, {12, 1, 0}, {12, 0, 1}}};
        // A separate model of the time, kept in plain ints next to the clock, so that the final
        // reading is compared with something the clock did not compute.
        int h = 12;
        int m = 0;
        int s = 0;
        std::uint32_t pick = 12345;
        for (int i = 0; i < 900; ++i) {
            // A fixed seed makes the sequence of steps the same in every run. The unsigned product
            // wraps by definition, and the choice is taken from the upper bits because the low
            // bits of such a generator repeat after short periods.
            pick = pick * 1103515245u + 12345u;
            const int k = static_cast<int>((pick >> 16) % 3);
            AdvanceClock(id, Steps[static_cast<std::size_t>(k)]);
            ASSERT_EQ(ClockResult, ClockOk);
            // Maps 12 to 1 and 11 to 12, so the hour never becomes 0.
            if (k == 0) h = h % 12 + 1;
            if (k == 1 && ++m == 60) {
                m = 0;
                h = h % 12 + 1;
            }
            // The order of the conditions matters: s is incremented only for a second step on a
            // clock that has a second hand. Otherwise it stays 0, as the clock's own seconds are
            // expected to.
            if (k == 2 && seconds && ++s == 60) {
                s = 0;
                if (++m == 60) {
                    m = 0;
                    h = h % 12 + 1;
                }
            }
            // Checked inside the loop and fatal, so a failure names the first step that damaged
            // the face.
            ASSERT_EQ(Differences(start, ScreenPixels(), beyondReach), 0) << "step " << i;
        }
        ClockTime t{};
        GetClockTime(id, t);
        ASSERT_TRUE(
            SameTime(t, {static_cast<std::uint8_t>(h), static_cast<std::uint8_t>(m), static_cast<std::uint8_t>(s)}))
            << Show(t);
        EXPECT_EQ(GetColor(), 3);
        EXPECT_EQ(GetLineSettings().style, SolidLn);
        EXPECT_EQ(GetLineSettings().thickness, NormWidth);
        const Pixels stepped = Snapshot();
        Clear();
        // Draws the final time on a clean screen. Any remnant of an earlier hand, or any gap torn
        // into a current one, would make the stepped picture differ from this one.
        ShowClock(id, t);
        EXPECT_EQ(HandDifferences(f, stepped, Snapshot()), 0) << "seconds " << seconds;
    }
}

TEST(ClockFace, AClockWithoutSecondsIgnoresASecondStep) {
    TestHost host;
    ClockId id = 0;
    CreateClock(100, 100, 40, id);
    // A single second would carry through to 12:00:00 here, so both hands would move if the step
    // were counted.
    ShowClock(id, {11, 59, 59});
    const Pixels before = Snapshot();
    AdvanceClock(id, {12, 0, 1});
    EXPECT_EQ(ClockResult, ClockOk);
    EXPECT_TRUE(before == Snapshot());
}

TEST(ClockFace, AdvanceAndHideNeedAShownClock) {
    TestHost host;
    ClockId id = 0;
    CreateClockWithSeconds(100, 100, 40, id);
    AdvanceClock(id, {1, 0, 0});
    EXPECT_EQ(ClockResult, ClockNotShown);
    HideClock(id);
    EXPECT_EQ(ClockResult, ClockNotShown);
    EXPECT_EQ(Snapshot(), Pixels(ScreenBytes, 0));
    ClockTime t{};
    GetClockTime(id, t);
    EXPECT_TRUE(SameTime(t, {12, 0, 0}));

    // A background other than 0 makes the area cleared by HideClock visible.
    Clear(1);
    SetColor(2);
    ShowClock(id, {8, 40, 20});
    HideClock(id);
    EXPECT_EQ(ClockResult, ClockOk);
    const Pixels hidden = Snapshot();
    for (int y = 0; y < ScreenHeight; ++y) {
        for (int x = 0; x < ScreenWidth; ++x) {
            // The cleared area is the full square of r around the centre, 100 - 40 to 100 + 40 on
            // both axes. The height is not scaled, so the square reaches above and below the drawn
            // face.
            const bool inSquare = x >= 60 && x <= 140 && y >= 60 && y <= 140;
            ASSERT_EQ(At(hidden, x, y), inSquare ? 0 : 1) << x << "," << y;
        }
    }
    // HideClock puts back the drawing colour but not the fill pattern: Clear(1) had set a solid
    // fill, and it is now empty, with the fill colour still 1.
    EXPECT_EQ(GetFillSettings().pattern, EmptyFill);
    EXPECT_EQ(GetFillSettings().color, 1);
    EXPECT_EQ(GetColor(), 2);

    // A mark inside the square that was cleared: a second HideClock that cleared again would wipe
    // it out.
    PutPixel(100, 100, 3);
    const Pixels marked = Snapshot();
    HideClock(id);
    EXPECT_EQ(ClockResult, ClockNotShown);
    AdvanceClock(id, {1, 0, 0});
    EXPECT_EQ(ClockResult, ClockNotShown);
    EXPECT_TRUE(marked == Snapshot());
    // Hiding keeps the time, and the refused step of one hour has not changed it.
    GetClockTime(id, t);
    EXPECT_TRUE(SameTime(t, {8, 40, 20}));
}

// A pixel of a hand that no other hand covers, found on the screen of a
// freshly shown clock: the first lit pixel from `from` in direction (dx, dy).
Pt FirstLit(Pt from, int dx, int dy) {
    // The dotted and dashed hands have gaps, so the first pixel tried may be dark and the search
    // walks on, for at most 40 pixels.
    for (int i = 0; i < 40; ++i) {
        const Pt p{from.x + dx * i, from.y + dy * i};
        if (GetPixel(p.x, p.y) == 3) return p;
    }
    // The ASSERT macros return without a value and cannot be used in a function that returns a Pt,
    // so the failure is recorded and the starting point handed back.
    ADD_FAILURE() << "no hand pixel from " << from.x << "," << from.y;
    return from;
}

TEST(ClockFlash, ColourCyclesFromStartUp) {
    TestHost host;
    const Face f{160, 100, 80};
    ClockId id = 0;
    CreateClockWithSeconds(f.x, f.y, f.r, id);
    ShowClock(id, {3, 0, 30});  // hour right, minute up, second down
    // Starts 4 pixels from the centre, because the hands share pixels there and a shared pixel
    // would take the colour of whichever hand was flashed last.
    const Pt hour = FirstLit({f.x + 4, f.y}, 1, 0);
    const Pt minute = FirstLit({f.x, f.y - 4}, 0, -1);
    const Pt second = FirstLit({f.x, f.y + 4}, 0, 1);
    struct Cycle {
        const char* name;
        void (*flash)(ClockId);
        // A reference, so each check reads the current colour and not a copy taken when the table
        // was built.
        const std::uint8_t& color;
        Pt pixel;
        std::array<int, 4> expected;
    };
    const std::array<Cycle, 3> cycles{{
        {"second", FlashSecondHand, SecondHandColor, second, {2, 3, 1, 2}},
        {"minute", FlashMinuteHand, MinuteHandColor, minute, {3, 1, 2, 3}},
        {"hour", FlashHourHand, HourHandColor, hour, {1, 2, 3, 1}},
    }};
    SetColor(2);
    ClockResult = 77;
    for (const Cycle& c : cycles) {
        for (const int want : c.expected) {
            c.flash(id);
            EXPECT_EQ(c.color, want) << c.name;
            EXPECT_EQ(GetPixel(c.pixel.x, c.pixel.y), want) << c.name;
            EXPECT_EQ(GetColor(), 2) << c.name;
        }
    }
    // As with GetClockTime, a flash on an existing clock leaves the status word as it was.
    EXPECT_EQ(ClockResult, 77);
}

TEST(ClockFlash, DrawsTheSecondHandOfAClockWithoutOneAndIgnoresShown) {
    TestHost host;
    const Face f{160, 100, 80};
    ClockId id = 0;
    CreateClock(f.x, f.y, f.r, id);
    // The clock has not been shown, so the screen holds nothing but what the flashes draw. That is
    // why the whole screen can be compared below.
    FlashMinuteHand(id);  // not shown: the minute hand of 12:00 in colour 3
    FlashSecondHand(id);  // the second hand at 0 seconds, colour 2, over it
    const Pixels flashed = Snapshot();
    Clear();
    SetColor(3);
    SetLineStyle(SolidLn, 0, NormWidth);
    Line(f.x, f.y, HandTip(f, 0, 0.65 * f.r).x, HandTip(f, 0, 0.65 * f.r).y);
    // The order matters: both hands point straight up, and the dotted second hand of colour 2 must
    // go over the solid minute hand of colour 3.
    SetColor(2);
    SetLineStyle(DottedLn, 0, NormWidth);
    Line(f.x, f.y, HandTip(f, 0, 0.7 * f.r).x, HandTip(f, 0, 0.7 * f.r).y);
    EXPECT_TRUE(flashed == Snapshot());

    Clear();
    ShowClock(id, {4, 15, 40});
    FlashSecondHand(id);  // second hand at 240 degrees in colour 3
    const Pixels shown = Snapshot();
    Clear();
    // Leaves colour 3 selected, which the second hand below relies on. The hour angle for 4:15 is
    // 120 + 7.5 = 127.5, and 40 seconds make 240.
    DrawExpectedHands(f, {-1, 90, 127.5}, 3);
    SetLineStyle(DottedLn, 0, NormWidth);
    const Pt s = HandTip(f, 240, 0.7 * f.r);
    Line(f.x, f.y, s.x, s.y);
    EXPECT_EQ(HandDifferences(f, shown, Snapshot()), 0);
}

TEST(ClockHandLines, SamplesKeepTheirHandsStyle) {
    struct Sample {
        const char* name;
        void (*draw)(int, int, int, int);
        int style;
        int thickness;
    };
    for (const Sample& s :
         {Sample{"second", SecondHandLine, DottedLn, NormWidth}, Sample{"minute", MinuteHandLine, SolidLn, NormWidth},
          Sample{"hour", HourHandLine, DashedLn, ThickWidth}}) {
        TestHost host;
        SetColor(1);
        // Sets a style and a thickness that both differ from the expected ones, so settings left
        // over from here could not pass.
        SetLineStyle(s.style == SolidLn ? DashedLn : SolidLn, 0, s.thickness == NormWidth ? ThickWidth : NormWidth);
        s.draw(20, 30, 80, 45);
        // Unlike ShowClock, these functions leave their hand's own line style in force, so a
        // caller who draws on must set the style again.
        EXPECT_EQ(GetLineSettings().style, s.style) << s.name;
        EXPECT_EQ(GetLineSettings().thickness, s.thickness) << s.name;
        EXPECT_EQ(GetColor(), 1);
        const Pixels drawn = Snapshot();
        Clear();
        SetLineStyle(s.style, 0, s.thickness);
        Line(20, 30, 80, 45);
        EXPECT_TRUE(drawn == Snapshot()) << s.name;
    }
}

// --- Digital read-out ---------------------------------------------------------

struct DigitalCase {
    ClockTime time;
    const char* text;
};

class ClockDigital : public ::testing::TestWithParam<DigitalCase> {};

TEST_P(ClockDigital, TextInsideRectangleInsideEllipse) {
    const DigitalCase c = GetParam();
    TestHost host;
    const int x = 160;
    const int y = 100;
    Clear(1);
    SetColor(2);
    DrawDigitalTime(x, y, c.time);
    const Pixels drawn = Snapshot();
    EXPECT_EQ(GetTextSettings().horiz, LeftText);
    EXPECT_EQ(GetTextSettings().vert, TopText);
    EXPECT_EQ(GetFillSettings().pattern, EmptyFill);
    // The fill colour ends as 2, the drawing colour, and not as the 1 that Clear left in the
    // settings.
    EXPECT_EQ(GetFillSettings().color, 2);
    EXPECT_EQ(GetColor(), 2);

    // Every one of these times gets hw 20, hh 4, a 26, b 16.
    Clear(1);
    SetFillStyle(EmptyFill, 0);
    // The cleared bar has to come first or it would wipe out the outlines and the text. The size
    // is the same for four and five characters, so the frame does not depend on the length of the
    // text.
    Bar(x - 26, y - 16, x + 26, y + 16);
    SetColor(2);
    Ellipse(x, y - 1, 0, 360, 26, 16);
    Rectangle(x - 21, y - 6, x + 21, y + 4);
    SetTextJustify(CenterText, CenterText);
    OutTextXY(x, y, c.text);
    EXPECT_TRUE(drawn == Snapshot()) << c.text;

    // The cleared bar ends where it should, and the frame's corners are drawn.
    EXPECT_EQ(At(drawn, x - 27, y + 10), 1);
    EXPECT_EQ(At(drawn, x + 27, y + 10), 1);
    // This corner lies within the bar but outside the ellipse, so it shows the cleared background;
    // one row further down the old colour 1 remains.
    EXPECT_EQ(At(drawn, x + 25, y + 16), 0);
    EXPECT_EQ(At(drawn, x + 25, y + 17), 1);
    EXPECT_EQ(At(drawn, x - 21, y - 6), 2);
    EXPECT_EQ(At(drawn, x + 21, y + 4), 2);
    EXPECT_EQ(At(drawn, x - 26, y - 1), 2);
    EXPECT_EQ(At(drawn, x + 26, y - 1), 2);
}

// The cases fix the format: minutes always take two digits, hours are not padded, and seconds are
// dropped without rounding, so 12:00:59 reads 12:00.
INSTANTIATE_TEST_SUITE_P(Times, ClockDigital,
                         ::testing::Values(DigitalCase{{10, 30, 0}, "10:30"}, DigitalCase{{9, 5, 0}, "9:05"},
                                           DigitalCase{{12, 0, 59}, "12:00"}, DigitalCase{{1, 9, 0}, "1:09"}));

}  // namespace
