// The clock unit: five registry slots, the time arithmetic of a clock, and
// the drawing of its face, hands and the digital read-out.
#include "clock/clock.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <optional>
#include <string>

#include "platform/graph.h"
#include "vectext/vectext.h"

// Keeps a fixed table of clock records, steps their times and draws them with the graph unit.
// Create fills a free slot and hands back its id; ShowClock draws the face and stores a time,
// after which AdvanceClock can erase, step and redraw the hands. A lookup that finds no clock
// leaves ClockNotCreated in ClockResult, except in the two yes/no queries. Hiding a clock keeps
// its slot and time, while disposing of it frees the slot and draws nothing. The hand routines use
// the current colour, so showing, erasing and flashing share them.
std::int16_t ClockResult = ClockOk;
std::uint8_t SecondHandColor = 1;
std::uint8_t MinuteHandColor = 2;
std::uint8_t HourHandColor = 3;

namespace {

// While the clock is shown, Time is what its hands were last drawn from. Erasing redraws them from
// it, so it must not change before they are erased.
struct ClockRec {
    bool Shown = false;
    bool HasSeconds = false;
    ClockTime Time{};  // 12:00:00 until ShowClock stores a time
    int X = 0;
    int Y = 0;
    int Radius = 0;
};

constexpr std::size_t SlotCount = 5;
// Index i holds the clock with id i + 1; an empty optional is a free slot.
std::array<std::optional<ClockRec>, SlotCount> Slots;

// Scales vertical distances so that hands and ticks fit a round face on pixels that are not
// square. With 5/6, a length of 60 pixels across becomes 50 down.
double ClockAspect = 1.0;
bool ClockAspectKnown = false;

// Geometry.
constexpr double Pi = 3.14159265359;
constexpr double TwoPi = 2 * Pi;
constexpr double MinuteStep = TwoPi / 60;
constexpr double HourStep = TwoPi / 12;
constexpr double TickInner = 0.85;
constexpr double TickOuter = 0.95;
constexpr double NumeralRadius = 0.83;
constexpr double SecondHandLength = 0.7;
constexpr double MinuteHandLength = 0.65;
constexpr double HourHandLength = 0.5;

// Colours of the face and of the hands drawn by ShowClock and AdvanceClock.
constexpr int CircleColor = 2;
constexpr int MinuteTickColor = 1;
constexpr int HourTickColor = 2;
constexpr int NumeralColor = 3;
constexpr int HandColor = 3;
constexpr int EraseColor = 0;

// The clock in slot id, or nullptr when the slot is empty (or id names no slot).
ClockRec* Find(ClockId id) {
    // Id 0 must be turned away here, because id - 1 is used as the index below.
    if (id < 1 || static_cast<std::size_t>(id) > SlotCount) return nullptr;
    auto& slot = Slots[id - 1];
    return slot ? &*slot : nullptr;
}

// Rounds to the nearest integer, halves away from zero.
int RoundToPixel(double v) { return static_cast<int>(std::round(v)); }

struct Pixel {
    int x;
    int y;
};

// The point at angle a (clockwise from 12) and distance len from the centre.
Pixel PointAt(const ClockRec& c, double a, double len) {
    // Screen y grows downwards, so the cosine is subtracted: angle 0 points up, and a quarter turn
    // (minute 15) lands to the right of the centre.
    return {c.X + RoundToPixel(std::sin(a) * len), c.Y - RoundToPixel(std::cos(a) * len * ClockAspect)};
}

// A point of the face: the radius vector at angle a, scaled by f.
Pixel FacePoint(const ClockRec& c, double a, double f) {
    const double sx = std::sin(a) * c.Radius;
    const double sy = -std::cos(a) * c.Radius * ClockAspect;
    return {c.X + RoundToPixel(sx * f), c.Y + RoundToPixel(sy * f)};
}

void DrawTick(const ClockRec& c, double a) {
    const Pixel inner = FacePoint(c, a, TickInner);
    const Pixel outer = FacePoint(c, a, TickOuter);
    Line(inner.x, inner.y, outer.x, outer.y);
}

// The hands, in the current colour.
void DrawSecondHand(const ClockRec& c) {
    SetLineStyle(DottedLn, 0, NormWidth);
    const Pixel tip = PointAt(c, c.Time.second * MinuteStep, SecondHandLength * c.Radius);
    Line(c.X, c.Y, tip.x, tip.y);
}

void DrawMinuteHand(const ClockRec& c) {
    SetLineStyle(SolidLn, 0, NormWidth);
    const Pixel tip = PointAt(c, c.Time.minute * MinuteStep, MinuteHandLength * c.Radius);
    Line(c.X, c.Y, tip.x, tip.y);
}

void DrawHourHand(const ClockRec& c) {
    // The minutes move the hour hand between numerals: 3:30 gives 3.5 steps of 30 degrees, or 105
    // degrees.
    double h = c.Time.hour + c.Time.minute / 60.0;
    if (h >= 12) h -= 12;
    SetLineStyle(DashedLn, 0, ThickWidth);
    const Pixel tip = PointAt(c, h * HourStep, HourHandLength * c.Radius);
    Line(c.X, c.Y, tip.x, tip.y);
    // Puts back the thin solid line, so the thick dashes do not leak into what is drawn next.
    // DrawHands relies on this by drawing the hour hand last.
    SetLineStyle(SolidLn, 0, NormWidth);
}

void DrawHands(const ClockRec& c) {
    if (c.HasSeconds) DrawSecondHand(c);
    DrawMinuteHand(c);
    DrawHourHand(c);
}

// The time model: seconds (on a clock that has them) carry into minutes,
// minutes into hours, and hours run on a dial of 1..12.
void StepTime(ClockTime& t, ClockTime d, bool hasSeconds) {
    // For example, 11:59:50 plus 0:00:15 makes 65 seconds, which leaves 5 and carries 1; the
    // minutes reach 60, leave 0 and carry 1; the hour becomes 12. Without a second hand, d.second
    // is ignored.
    int carry = 0;
    if (hasSeconds) {
        const int s = t.second + d.second;
        carry = s / 60;
        t.second = static_cast<std::uint8_t>(s % 60);
    }
    const int m = t.minute + d.minute + carry;
    carry = m / 60;
    t.minute = static_cast<std::uint8_t>(m % 60);
    // The remainder 0 stands for twelve o'clock. A typed hour of 13..24 also comes back to 1..12
    // here, at the first step.
    int h = (t.hour + d.hour + carry) % 12;
    if (h == 0) h = 12;
    t.hour = static_cast<std::uint8_t>(h);
}

void Create(int x, int y, int radius, bool hasSeconds, ClockId& id) {
    // The ratio is asked for once, at the first creation, and then kept until InitClockUnit, so
    // the graphics mode must be set before any clock is created.
    if (!ClockAspectKnown) {
        int xasp = 0;
        int yasp = 0;
        GetAspectRatio(xasp, yasp);
        ClockAspect = static_cast<double>(xasp) / yasp;
        ClockAspectKnown = true;
    }
    ClockResult = ClockNoFreeSlot;
    // With every slot taken, id stays 1 although that slot belongs to another clock; callers must
    // look at ClockResult before using id.
    id = 1;
    for (std::size_t i = 0; i < SlotCount; ++i) {
        if (!Slots[i]) {
            id = static_cast<ClockId>(i + 1);
            ClockResult = ClockOk;
            break;
        }
    }
    if (ClockResult != ClockOk) return;
    // A negative radius would turn the face inside out; it does not fit either.
    const bool fits =
        radius >= 0 && x - radius >= 0 && x + radius <= GetMaxX() && y - radius >= 0 && y + radius <= GetMaxY();
    if (!fits) {
        ClockResult = ClockOffScreen;
        return;
    }
    // The slot is filled only after the fit check, so a refused clock leaves it free. Nothing is
    // drawn until ShowClock.
    Slots[id - 1] = ClockRec{.Shown = false, .HasSeconds = hasSeconds, .Time = {}, .X = x, .Y = y, .Radius = radius};
    ClockResult = ClockOk;
}

// One step of a hand's colour cycle: 1..GetMaxColor, then 1 again.
void NextFlashColor(std::uint8_t& color) {
    // Steps before use: with a highest colour of 3, a hand starting at 1 flashes in 2, 3, 1, 2 and
    // so on.
    ++color;
    if (color > GetMaxColor()) color = 1;
}

// Draws one hand over itself in its next colour and restores the caller's colour. The colour
// counter belongs to the unit, not to the clock, so flashing two clocks in turn advances the same
// cycle.
template <typename DrawHand>
void Flash(ClockId id, std::uint8_t& color, DrawHand drawHand) {
    const ClockRec* c = Find(id);
    if (!c) {
        ClockResult = ClockNotCreated;
        return;
    }
    const int remembered = GetColor();
    NextFlashColor(color);
    SetColor(color);
    drawHand(*c);
    SetColor(remembered);
}

}  // namespace

void InitClockUnit() {
    ClockAspectKnown = false;
    ClockAspect = 1.0;
    for (auto& slot : Slots) slot.reset();
    SecondHandColor = 1;
    MinuteHandColor = 2;
    HourHandColor = 3;
    ClockResult = ClockOk;
}

void CreateClock(int x, int y, int radius, ClockId& id) { Create(x, y, radius, false, id); }

void CreateClockWithSeconds(int x, int y, int radius, ClockId& id) { Create(x, y, radius, true, id); }

void GetClockTime(ClockId id, ClockTime& t) {
    const ClockRec* c = Find(id);
    if (!c) {
        ClockResult = ClockNotCreated;
        return;
    }
    // Success leaves ClockResult as it was; only a missing clock changes it.
    t = c->Time;
}

void DisposeClock(ClockId id) {
    if (!Find(id)) {
        ClockResult = ClockNotCreated;
        return;
    }
    // Frees the slot without touching the screen. HideClock needs the record, so a clock that
    // should also vanish must be hidden first.
    Slots[id - 1].reset();
    ClockResult = ClockOk;
}

int ClocksInUse() {
    int n = 0;
    for (const auto& slot : Slots) n += slot ? 1 : 0;
    return n;
}

void ShowClock(ClockId id, ClockTime t) {
    ClockRec* c = Find(id);
    if (!c) {
        ClockResult = ClockNotCreated;
        return;
    }
    const int remembered = GetColor();
    SetColor(CircleColor);
    // The ticks below set no line style of their own and rely on this one.
    SetLineStyle(SolidLn, 0, NormWidth);
    Circle(c->X, c->Y, c->Radius);
    c->Shown = true;

    SetColor(MinuteTickColor);
    double a = 0;
    for (int k = 0; k < 60; ++k) {
        DrawTick(*c, a);
        a += MinuteStep;
    }

    SetTextJustify(CenterText, CenterText);
    // The hour ticks come after the minute ticks because they cover every fifth one in their own
    // colour. The angle is advanced before drawing, so 1 sits at 30 degrees and 12 at the full
    // turn.
    a = 0;
    for (int h = 1; h <= 12; ++h) {
        a += HourStep;
        SetColor(HourTickColor);
        DrawTick(*c, a);
        Pixel n = FacePoint(*c, a, NumeralRadius);
        // Numerals of two digits are wider and start 3 pixels further left.
        if (h >= 10) n.x -= 3;
        SetColor(NumeralColor);
        OutTextVec(n.x - 4, n.y - 3, std::to_string(h));
    }
    SetTextJustify(LeftText, TopText);

    // The hands are drawn from the record, so the time has to be stored first.
    c->Time = t;
    SetColor(HandColor);
    DrawHands(*c);
    SetColor(remembered);
    ClockResult = ClockOk;
}

void AdvanceClock(ClockId id, ClockTime delta) {
    ClockRec* c = Find(id);
    if (!c) {
        ClockResult = ClockNotCreated;
        return;
    }
    if (!c->Shown) {
        ClockResult = ClockNotShown;
        return;
    }
    const int remembered = GetColor();
    // Erases by redrawing the same hands in colour 0. This must come before StepTime, or the old
    // hands would stay on the screen.
    SetColor(EraseColor);
    DrawHands(*c);
    StepTime(c->Time, delta, c->HasSeconds);
    SetColor(HandColor);
    DrawHands(*c);
    SetColor(remembered);
    ClockResult = ClockOk;
}

bool IsClockShown(ClockId id) {
    const ClockRec* c = Find(id);
    return c && c->Shown;
}

bool ClockHasSecondHand(ClockId id) {
    const ClockRec* c = Find(id);
    return c && c->HasSeconds;
}

void HideClock(ClockId id) {
    ClockRec* c = Find(id);
    if (!c) {
        ClockResult = ClockNotCreated;
        return;
    }
    if (!c->Shown) {
        ClockResult = ClockNotShown;
        return;
    }
    // Slot and time survive, so ShowClock can bring the clock back under the same id.
    c->Shown = false;
    SetFillStyle(EmptyFill, 1);
    Bar(c->X - c->Radius, c->Y - c->Radius, c->X + c->Radius, c->Y + c->Radius);
    ClockResult = ClockOk;
}

void FlashSecondHand(ClockId id) { Flash(id, SecondHandColor, DrawSecondHand); }
void FlashMinuteHand(ClockId id) { Flash(id, MinuteHandColor, DrawMinuteHand); }
void FlashHourHand(ClockId id) { Flash(id, HourHandColor, DrawHourHand); }

void SecondHandLine(int x1, int y1, int x2, int y2) {
    SetLineStyle(DottedLn, 0, NormWidth);
    Line(x1, y1, x2, y2);
}

void MinuteHandLine(int x1, int y1, int x2, int y2) {
    SetLineStyle(SolidLn, 0, NormWidth);
    Line(x1, y1, x2, y2);
}

// Unlike DrawHourHand, this leaves the thick dashed style set; whoever draws next must choose a
// style.
void HourHandLine(int x1, int y1, int x2, int y2) {
    SetLineStyle(DashedLn, 0, ThickWidth);
    Line(x1, y1, x2, y2);
}

void DrawDigitalTime(int x, int y, ClockTime t) {
    SetTextJustify(CenterText, CenterText);
    std::string text = std::to_string(t.hour) + ":";
    if (t.minute < 10) text += "0";
    text += std::to_string(t.minute);

    int hw = RoundToPixel(TextWidth(text) / 2.0);
    const int hh = RoundToPixel(TextHeight(text) / 2.0);
    // Allows for the missing digit so that the frame keeps its size from 9:59 to 10:00. With
    // characters 8 pixels wide, 9:59 gives 16 + 4 = 20, the same as half of 10:00.
    if (t.hour < 10) hw += TextWidth("1") / 2;
    const int a = RoundToPixel(hw * 1.3);
    const int b = 4 * hh;

    SetFillStyle(EmptyFill, GetColor());
    Bar(x - a, y - b, x + a, y + b);
    Ellipse(x, y - 1, 0, 360, a, b);
    Rectangle(x - hw - 1, y - hh - 2, x + hw + 1, y + hh);
    OutTextXY(x, y, text);
    // Text position goes back to left and top, as ShowClock also leaves it.
    SetTextJustify(LeftText, TopText);
}
