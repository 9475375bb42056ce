// Pages 5, 6, 13 and 14: the clock at 3:30:05, the sun and moon crossing the
// sky until a key, the three quarter-hour clocks, and the two questions of the
// sun-and-moon page with their explanations and answers.
//
// Most tests run a page in this process with lesson lines replaced by markers
// (each line holds its own number, right-aligned as the real text is), so
// that the screen at every key the page reads can be checked line by line.
// The last tests run page 6 through the whole program in the replay host.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <numbers>
#include <string>
#include <string_view>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
// The address sanitizer's own count of the bytes in use (its allocator
// replaces malloc's, whose statistics then say nothing).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

#include "clock/clock.h"
#include "kit/screen.h"
#include "lessons/pages.h"
#include "platform/graph.h"
#include "platform/keyboard.h"
#include "store/lesson_text.h"
#include "support/pixels.h"
#include "support/replay_run.h"
#include "support/test_host.h"
#include "vectext/vectext.h"

namespace {

int InkIn(const Pixels& s, const Box& b) {
    int n = 0;
    for (int y = b.y1; y <= b.y2; ++y)
        for (int x = b.x1; x <= b.x2; ++x)
            if (At(s, x, y) != 0) ++n;
    return n;
}

constexpr char Esc = 27;

// ---- markers ------------------------------------------------------------------

enum class Font { Vec, F1 };

// A line's marker: its number at the right end of the room, as the real text
// is placed (45 cells of vector text, 39 of the default font, from x 1).
std::string Marker(int line, Font font) {
    const std::string digits = std::to_string(line);
    const std::size_t width = font == Font::Vec ? 45 : 39;
    return std::string(width - digits.size(), ' ') + digits;
}

// Where a page draws a line.
struct Placed {
    int line;
    int x, y;
    Font font;
    int color = 3;
};

// The pixels of one line drawn alone on a cleared screen.
Pixels Rendered(const Placed& p) {
    ClearScreen();
    SetViewPort(0, 0, GetMaxX(), GetMaxY(), ClipOn);
    SetTextStyle(DefaultFont, HorizDir, 1);
    SetTextJustify(LeftText, TopText);
    SetColor(p.color);
    if (p.font == Font::Vec) {
        OutTextVec(p.x, p.y, LessonLines[static_cast<std::size_t>(p.line)]);
    } else {
        OutTextXY(p.x, p.y, LessonLines[static_cast<std::size_t>(p.line)]);
    }
    SetColor(3);
    Pixels px = Snapshot();
    ClearScreen();
    return px;
}

// The cells of a line's marker digits (rows 1..7 of vector text, which
// leaves row 0 to anything drawn just above it; all 8 rows of the font).
Box MarkerCells(const Placed& p) {
    const std::string& s = LessonLines[static_cast<std::size_t>(p.line)];
    const int cell = p.font == Font::Vec ? 7 : 8;
    const int first = static_cast<int>(s.find_first_not_of(' '));
    const int top = p.font == Font::Vec ? p.y + 1 : p.y;
    return {p.x + first * cell, top, p.x + static_cast<int>(s.size()) * cell - 1, p.y + 7};
}

// True when the screen shows the line exactly where and in the colour the page draws it.
::testing::AssertionResult Shows(const Pixels& screen, const Placed& p) {
    const Pixels ref = Rendered(p);
    const Box cells = MarkerCells(p);
    for (int y = cells.y1; y <= cells.y2; ++y)
        for (int x = cells.x1; x <= cells.x2; ++x)
            if (At(screen, x, y) != At(ref, x, y))
                return ::testing::AssertionFailure() << "line " << p.line << " differs at (" << x << ", " << y << ")";
    return ::testing::AssertionSuccess();
}

// A host that keeps the screen as it stands whenever the program reads a key
// (flushed keys included): one picture per queued key, in order.
class SnapHost : public TestHost {
public:
    void KeyRead(char ch) override {
        TestHost::KeyRead(ch);
        shots.push_back(Snapshot());
    }
    std::vector<Pixels> shots;
};

class SkyPages : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = LessonLines;
        for (int n = 1; n <= LessonLineCount; ++n) LessonLines[static_cast<std::size_t>(n)] = Marker(n, Font::Vec);
        for (int n :
             {62, 63, 77, 78, 234, 235, 236, 251, 254, 261, 264, 265, 266, 441, 442, 443, 444, 445, 448, 449, 450})
            LessonLines[static_cast<std::size_t>(n)] = Marker(n, Font::F1);
    }
    void TearDown() override { LessonLines = saved_; }

    SnapHost host;

private:
    LessonStore saved_;
};

// ---- page 5 -------------------------------------------------------------------

TEST_F(SkyPages, Page5ShowsItsLinesAroundTheClockAndWaitsForOneKey) {
    host.PressScan(keyboard::ScanPgUp);
    host.Press('x', 1);
    PageExit exit = NextPage;
    ClockAtThreeThirtyPage(exit);
    EXPECT_EQ(exit, PreviousPage);
    EXPECT_EQ(host.KeysLeft(), 1u) << "one key ends the page";
    EXPECT_EQ(ClocksInUse(), 0);
    EXPECT_EQ(GetColor(), 3);
    ASSERT_FALSE(host.shots.empty());
    const Pixels& s = host.shots[0];
    std::vector<Placed> lines{
        {50, 1, 1, Font::Vec}, {57, 1, 70, Font::Vec, 2}, {77, 1, 180, Font::F1}, {63, 1, 190, Font::F1}};
    for (int n = 51; n <= 56; ++n) lines.push_back({n, 1, 10 + (n - 51) * 10, Font::Vec});
    for (int n = 58; n <= 61; ++n) lines.push_back({n, 1, 140 + (n - 58) * 10, Font::Vec});
    for (const Placed& p : lines) EXPECT_TRUE(Shows(s, p));
    EXPECT_GT(InkIn(s, {115, 81, 185, 139}), 100) << "the clock at (150, 110)";
}

// ---- page 6 -------------------------------------------------------------------

// Page 6's text: full-width lines, so that the sun and the moon cross them.
void FullWidthDayNightLines() {
    for (int n = 64; n <= 76; ++n)
        LessonLines[static_cast<std::size_t>(n)] = std::string(45, static_cast<char>('0' + n % 10));
}

std::vector<Placed> DayNightLines() {
    std::vector<Placed> lines{{62, 1, 10, Font::F1, 2}, {77, 1, 180, Font::F1}, {78, 1, 190, Font::F1}};
    for (int n = 64; n <= 76; ++n) lines.push_back({n, 1, 20 + (n - 64) * 10, Font::Vec});
    return lines;
}

// The screen holds page 6's text and nothing else: no sun, no moon.
void ExpectOnlyDayNightText(const Pixels& s) {
    const std::vector<Placed> lines = DayNightLines();
    for (const Placed& p : lines) EXPECT_TRUE(Shows(s, p));
    int stray = 0;
    for (int y = 0; y < ScreenHeight; ++y)
        for (int x = 0; x < ScreenWidth; ++x) {
            const bool inText = std::any_of(lines.begin(), lines.end(), [&](const Placed& p) {
                const Box b = MarkerCells(p);
                return b.Holds(x, y) || (p.font == Font::Vec && y == p.y && x >= b.x1 && x <= b.x2);
            });
            if (!inText && At(s, x, y) != 0) ++stray;
        }
    EXPECT_EQ(stray, 0) << "pixels outside the text";
}

int CountEvents(const TestHost& h, std::string_view event) {
    return static_cast<int>(std::count(h.events.begin(), h.events.end(), std::string(event)));
}

// A key during a pass ends it after the frame under way; a pass that finds
// the key waiting draws nothing; the page end takes the key.
TEST_F(SkyPages, Page6AnimatesUntilAKey) {
    struct Case {
        const char* name;
        unsigned keyAt;
        int sunFrames, moonFrames;
        std::uint64_t readAt;
    };
    const Case cases[] = {
        {"while the sun moves", 905, 91, 0, 910},         {"in the sun's last frame", 1795, 180, 0, 1800},
        {"while the moon moves", 1805, 180, 1, 1820},     {"near the moon's end", 5395, 180, 180, 5400},
        {"in the second sun pass", 5405, 181, 180, 5410},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SnapHost local;
        FullWidthDayNightLines();
        local.Press('q', c.keyAt);
        PageExit exit = PreviousPage;
        DayNightPage(exit);
        const Pixels end = Snapshot();
        EXPECT_EQ(exit, NextPage);
        EXPECT_EQ(CountEvents(local, "delay 10"), c.sunFrames);
        EXPECT_EQ(CountEvents(local, "delay 20"), c.moonFrames);
        ASSERT_EQ(local.shots.size(), 1u);
        EXPECT_EQ(local.Events("key"), (std::vector<std::string>{"key 113"}));
        EXPECT_EQ(local.now, c.readAt) << "the key is read when its frame is over";
        ExpectOnlyDayNightText(local.shots[0]);
        ExpectOnlyDayNightText(end);
        EXPECT_EQ(GetColor(), 3);
    }
}

TEST_F(SkyPages, Page6EndsByTheKeyThatStoppedIt) {
    struct Case {
        char ch;
        std::uint8_t scan;
        PageExit exit;
    };
    for (const Case c : {Case{'q', 0, NextPage}, Case{0, keyboard::ScanPgUp, PreviousPage}, Case{Esc, 0, LeaveTutorial},
                         Case{0, keyboard::ScanPgDn, NextPage}}) {
        SnapHost local;
        if (c.ch == 0) {
            local.PressScan(c.scan, 333);
        } else {
            local.Press(c.ch, 333);
        }
        local.Press('z', 0);  // typed ahead during the page end: dropped
        PageExit exit = PreviousPage;
        DayNightPage(exit);
        EXPECT_EQ(exit, c.exit) << "scan " << int(c.scan);
        EXPECT_EQ(local.KeysLeft(), 0u);
        EXPECT_FALSE(KeyPressed());
    }
}

std::size_t LiveHeapBytes() {
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}

// Each visit makes two sprites and frees them: a thousand visits, back and
// forth, leave the heap as it was.
TEST_F(SkyPages, Page6VisitedAThousandTimesUsesNoMoreMemory) {
    const auto visit = [this](unsigned keyAt) {
        host.Press('q', keyAt);
        PageExit exit = NextPage;
        DayNightPage(exit);
        host.events.clear();
        host.shots.clear();
        host.offers.clear();
    };
    for (int i = 0; i < 20; ++i) visit(15);
    const std::size_t before = LiveHeapBytes();
    for (int i = 0; i < 1000; ++i) visit(i % 2 == 0 ? 15 : 1815);
    const std::size_t after = LiveHeapBytes();
    EXPECT_LT(after, before + 16 * 1024) << "before " << before << ", after " << after;
    EXPECT_EQ(ClocksInUse(), 0);
}

// ---- page 13 ------------------------------------------------------------------

TEST_F(SkyPages, Page13ShowsThreeClocksWithTheirLines) {
    struct Case {
        char ch;
        std::uint8_t scan;
        PageExit exit;
    };
    for (const Case c :
         {Case{'x', 0, NextPage}, Case{0, keyboard::ScanPgUp, PreviousPage}, Case{Esc, 0, LeaveTutorial}}) {
        host.shots.clear();
        host.Press('a');  // typed while the page is drawn: dropped
        if (c.ch == 0) {
            host.PressScan(c.scan, 1);
        } else {
            host.Press(c.ch, 1);
        }
        PageExit exit = PreviousPage;
        QuarterHoursPage(exit);
        EXPECT_EQ(exit, c.exit);
        EXPECT_EQ(host.KeysLeft(), 0u);
        EXPECT_EQ(ClocksInUse(), 0);
        ASSERT_GE(host.shots.size(), 2u);
        const Pixels& s = host.shots[1];  // the page-end key
        std::vector<Placed> lines{{224, 1, 60, Font::Vec},  {225, 1, 70, Font::Vec},  {226, 1, 80, Font::Vec},
                                  {227, 1, 90, Font::Vec},  {228, 1, 110, Font::Vec}, {229, 1, 120, Font::Vec},
                                  {230, 1, 140, Font::Vec}, {234, 1, 180, Font::F1},  {235, 1, 190, Font::F1}};
        for (int n = 220; n <= 223; ++n) lines.push_back({n, 1, 10 + (n - 220) * 10, Font::Vec});
        for (int n = 231; n <= 233; ++n) lines.push_back({n, 1, 150 + (n - 231) * 10, Font::Vec});
        for (const Placed& p : lines) EXPECT_TRUE(Shows(s, p));
        EXPECT_GT(InkIn(s, {95, 46, 165, 104}), 100) << "clock A at (130, 75)";
        EXPECT_GT(InkIn(s, {0, 61, 70, 119}), 100) << "clock B at (35, 90)";
        EXPECT_GT(InkIn(s, {0, 134, 70, 192}), 100) << "clock C at (35, 163)";
    }
}

// ---- page 14 ------------------------------------------------------------------

struct Press {
    char ch;
    unsigned after = 1;
};
using Presses = std::vector<Press>;

Presses operator+(Presses a, const Presses& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// How a question is answered. Each prompt is cut short by a key 1 ms after
// the answer; the prompt drops that key.
enum class Outcome { Right, Wrong, Comma, Explain, Skip };
struct Answer {
    const char* name;
    Presses keys;
    Outcome outcome;
    int secondTry;  // index into keys of the key read at the second try, or -1
};

const Presses Right{{'3'}, {'z'}};
Presses Wrong(char c) { return {{c}, {'z'}}; }
const Presses Pause{{'p'}};

const std::vector<Answer> Answers{
    {"3", Right, Outcome::Right, -1},
    {"1 then 3", Wrong('1') + Right, Outcome::Right, 2},
    {"Enter then 3", Wrong('\r') + Right, Outcome::Right, 2},
    {"7 then a", Wrong('7') + Wrong('a') + Pause, Outcome::Wrong, 2},
    {"4 then 0", Wrong('4') + Wrong('0') + Pause, Outcome::Wrong, 2},
    {"comma", Presses{{','}} + Pause, Outcome::Comma, -1},
    {"v", Presses{{'v'}} + Pause, Outcome::Explain, -1},
    {"space", Presses{{' '}}, Outcome::Skip, -1},
};

constexpr Box Frames[3] = {{89, 100, 159, 150}, {169, 100, 239, 150}, {249, 100, 319, 150}};

std::vector<Placed> VecRun(int first, int last, int y) {
    std::vector<Placed> v;
    for (int n = first; n <= last; ++n, y += 10) v.push_back({n, 1, y, Font::Vec});
    return v;
}

void ExpectShown(const Pixels& s, const std::vector<Placed>& lines) {
    for (const Placed& p : lines) EXPECT_TRUE(Shows(s, p));
}

void ExpectNotShown(const Pixels& s, const std::vector<Placed>& lines) {
    for (const Placed& p : lines) EXPECT_FALSE(Shows(s, p));
}

// The second part as the pupil first sees it: the upper half cleared, clock B
// at six, the three frames with their pictures and nothing outside them.
void ExpectSecondPart(const Pixels& s) {
    EXPECT_EQ(InkIn(s, {0, 1, 319, 89}), 0) << "the upper half is cleared, clock A with it";
    ExpectShown(s, {{255, 1, 90, Font::Vec}, {256, 1, 150, Font::Vec}, {257, 1, 170, Font::Vec}});
    EXPECT_GT(InkIn(s, {0, 101, 70, 159}), 100) << "clock B at (35, 130)";
    int outside = 0;
    for (int y = 98; y <= 149; ++y)
        for (int x = 71; x <= 319; ++x) {
            const bool inFrame =
                std::any_of(std::begin(Frames), std::end(Frames), [&](const Box& f) { return f.Holds(x, y); });
            if (!inFrame && At(s, x, y) != 0) ++outside;
        }
    EXPECT_EQ(outside, 0) << "pixels outside the frames";
    // The frames' edges, the sun of frame 1, the moon of frame 2, and in frame
    // 3 the sun cut by the left edge (its horizontal ray over the edge) and
    // the moon's outer edge 10 pixels left of the right edge.
    EXPECT_EQ(At(s, 89, 110), 3);
    EXPECT_EQ(At(s, 239, 140), 3);
    EXPECT_EQ(At(s, 300, 100), 3);
    EXPECT_EQ(At(s, 124, 125), 2);
    EXPECT_EQ(At(s, 194, 125), 3);
    EXPECT_EQ(At(s, 193, 125), 0);
    EXPECT_EQ(At(s, 252, 125), 2);
    EXPECT_EQ(At(s, 249, 125), 2);
    EXPECT_EQ(At(s, 249, 110), 3);
    EXPECT_EQ(At(s, 309, 125), 3);
    EXPECT_EQ(At(s, 308, 125), 0);
}

// Every way of answering the two questions, each against each other way.
TEST_F(SkyPages, Page14QuestionsTheirAnswersAndExplanations) {
    for (const Answer& q1 : Answers) {
        for (const Answer& q2 : Answers) {
            SCOPED_TRACE(std::string("question 1: ") + q1.name + ", question 2: " + q2.name);
            SnapHost local;
            const Presses keys = q1.keys + q2.keys + Presses{{'x'}};
            for (const Press& k : keys) local.Press(k.ch, k.after);
            PageExit exit = PreviousPage;
            SunMoonFramesPage(exit);
            EXPECT_EQ(exit, NextPage);
            EXPECT_EQ(local.KeysLeft(), 0u);
            EXPECT_EQ(local.outOfKeys, 0);
            EXPECT_EQ(ClocksInUse(), 0);
            const ViewPortSettings vp = GetViewSettings();
            EXPECT_TRUE(vp.x1 == 0 && vp.y1 == 0 && vp.x2 == 319 && vp.y2 == 199 && vp.clip);
            ASSERT_EQ(local.shots.size(), keys.size());
            const std::size_t q2First = q1.keys.size();
            const Pixels& first = local.shots[0];
            const Pixels& last = local.shots.back();

            // Question 1 as asked: the heading, clock A at eight, its lines.
            ExpectShown(first, {{236, 1, 1, Font::F1}});
            ExpectShown(first, VecRun(237, 244, 10));
            EXPECT_GT(InkIn(first, {50, 11, 120, 69}), 100) << "clock A at (85, 40)";
            if (q1.secondTry >= 0) {
                ExpectShown(local.shots[static_cast<std::size_t>(q1.secondTry)], {{449, 250, 180, Font::F1}});
            }
            const Pixels& pause1 = local.shots[q2First - 1];
            switch (q1.outcome) {
                case Outcome::Explain:
                    EXPECT_EQ(InkIn(pause1, {0, 1, 319, 29}), 0) << "the upper half is cleared";
                    EXPECT_EQ(InkIn(pause1, {50, 11, 120, 69}), 0) << "clock A is gone";
                    ExpectShown(pause1, VecRun(245, 250, 30));
                    ExpectShown(pause1, {{251, 1, 90, Font::F1}});
                    break;
                case Outcome::Wrong:
                case Outcome::Comma:
                    ExpectShown(pause1, VecRun(237, 242, 10));
                    EXPECT_GT(InkIn(pause1, {50, 11, 120, 69}), 100) << "clock A stays";
                    ExpectShown(pause1, VecRun(252, 253, 70));
                    ExpectShown(pause1, {{254, 1, 90, Font::F1}});
                    break;
                case Outcome::Right:
                case Outcome::Skip:
                    break;
            }
            if (q1.outcome != Outcome::Explain) ExpectNotShown(pause1, VecRun(245, 250, 30));
            if (q1.outcome != Outcome::Wrong && q1.outcome != Outcome::Comma) {
                ExpectNotShown(pause1, VecRun(252, 253, 70));
            }

            // Question 2: whatever happened before, it starts on the cleared upper half.
            ExpectSecondPart(local.shots[q2First]);
            if (q2.secondTry >= 0) {
                ExpectShown(local.shots[q2First + static_cast<std::size_t>(q2.secondTry)], {{449, 250, 180, Font::F1}});
            }
            const Pixels& pause2 = local.shots[keys.size() - 2];
            switch (q2.outcome) {
                case Outcome::Explain:
                    ExpectShown(pause2, VecRun(258, 260, 160));
                    ExpectShown(pause2, {{261, 1, 190, Font::F1}});
                    break;
                case Outcome::Wrong:
                case Outcome::Comma:
                    ExpectShown(pause2, VecRun(262, 263, 170));
                    ExpectShown(pause2, {{264, 1, 190, Font::F1}});
                    EXPECT_EQ(InkIn(pause2, {0, 160, 319, 169}), 0);
                    break;
                case Outcome::Right:
                case Outcome::Skip:
                    break;
            }

            // The page end: the pictures stay, the bottom shows the two footers.
            ExpectShown(last, {{255, 1, 90, Font::Vec}, {256, 1, 150, Font::Vec}});
            ExpectShown(last, {{265, 1, 180, Font::F1}, {266, 1, 190, Font::F1}});
            EXPECT_EQ(InkIn(last, {71, 160, 319, 179}), 0) << "the bottom is cleared";
            EXPECT_EQ(At(last, 252, 125), 2);
        }
    }
}

TEST_F(SkyPages, Page14EndsByItsLastKey) {
    struct Case {
        char ch;
        std::uint8_t scan;
        PageExit exit;
    };
    for (const Case c :
         {Case{'x', 0, NextPage}, Case{0, keyboard::ScanPgUp, PreviousPage}, Case{Esc, 0, LeaveTutorial}}) {
        SnapHost local;
        local.Press(' ');
        local.Press(' ', 1);
        local.Press('a', 0);  // typed ahead while the footers are drawn: dropped
        if (c.ch == 0) {
            local.PressScan(c.scan, 1);
        } else {
            local.Press(c.ch, 1);
        }
        PageExit exit = NextPage;
        SunMoonFramesPage(exit);
        EXPECT_EQ(exit, c.exit);
        EXPECT_EQ(local.KeysLeft(), 0u);
    }
}

// ---- page 6 in the whole program ------------------------------------------------

// From the start to page 6: Enter in the name field, a key to leave page 0,
// then topic 2 on the contents page.
constexpr std::string_view ToPage6 = "keys <Enter>\nwait 1\nkeys x\nwait 1\nkeys 2\n";

long long PageStart(const ReplayRun& run, int page) {
    for (const std::string& line : TraceLines(run, "page"))
        if (line.ends_with(" page " + std::to_string(page))) return TraceTime(line);
    return -1;
}

// The sprite's top-left corner for the angle alpha (degrees) of the arc.
void Corner(double alphaDegrees, int& x, int& y) {
    const double a = alphaDegrees * std::numbers::pi / 180.0;
    x = static_cast<int>(std::lround(std::cos(a) * 120.0)) + 130;
    y = 100 - static_cast<int>(std::lround(std::sin(a) * 100.0));
}

// A key during a pass: the shot at the key shows the sprite at its place on
// the arc; when the program ends, the sprite is gone and nothing else changed.
TEST(SkyReplay, Page6StopsOnAKeyAndLeavesNoPicture) {
    struct Case {
        const char* name;
        int waitMs;  // after page 6 starts
        long long readAfter;
        bool moon;
        int frame;  // the frame on the screen when the key came
    };
    const Case cases[] = {
        {"sun at the top", 905, 910, false, 90},    {"sun at the start", 5, 10, false, 0},
        {"moon at the start", 1805, 1820, true, 0}, {"moon at the top", 1800 + 1810, 1800 + 1820, true, 90},
        {"sun again", 5405, 5410, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string script = std::string(ToPage6) + "wait " + std::to_string(c.waitMs) +
                                   "\nshot during.bin\nkeys <Esc>\nshot after.bin\n";
        const ReplayRun run = RunReplay(script);
        ASSERT_EQ(run.exitCode, 0) << run.stderrText;
        EXPECT_EQ(PagesVisited(run), (std::vector<int>{0, 1, 6}));
        const long long start = PageStart(run, 6);
        ASSERT_GE(start, 0);
        const std::vector<std::string> keys = TraceLines(run, "key");
        ASSERT_FALSE(keys.empty());
        EXPECT_EQ(keys.back(), "t=" + std::to_string(start + c.readAfter) + " key <Esc>");

        const std::vector<std::uint8_t> during = ReadShotBin(run.shotsDir / "during.bin");
        const std::vector<std::uint8_t> after = ReadShotBin(run.shotsDir / "after.bin");
        ASSERT_EQ(during.size(), static_cast<std::size_t>(ScreenBytes));
        ASSERT_EQ(after.size(), static_cast<std::size_t>(ScreenBytes));
        int x = 0, y = 0;
        Corner(c.frame == 0 ? 0 : c.frame - 1, x, y);
        const Box sprite = c.moon ? Box{x, y, x + 20, y + 20} : Box{x, y, x + 40, y + 34};
        // The difference of the two screens is the picture, at its place.
        int outside = 0;
        for (int py = 0; py < ScreenHeight; ++py)
            for (int px = 0; px < ScreenWidth; ++px)
                if (!sprite.Holds(px, py) && At(during, px, py) != At(after, px, py)) ++outside;
        EXPECT_EQ(outside, 0);
        const auto diff = [&](int dx, int dy) { return At(during, x + dx, y + dy) ^ At(after, x + dx, y + dy); };
        if (c.moon) {
            EXPECT_EQ(diff(0, 10), 3) << "the moon's outer edge";
            EXPECT_EQ(diff(17, 8), 2) << "the moon's cross";
            EXPECT_EQ(diff(15, 10), 0) << "the moon's hollow";
        } else {
            EXPECT_EQ(diff(20, 17), 2) << "the sun's disc";
            EXPECT_EQ(diff(0, 17), 2) << "the sun's left ray";
            EXPECT_EQ(diff(20, 0), 2) << "the sun's upper ray";
            EXPECT_EQ(diff(5, 5), 0) << "between the rays";
        }
        // After the pass, only the text: the heading in colour 2, the rest in 3.
        int strange = 0;
        for (int py = 0; py < ScreenHeight; ++py)
            for (int px = 0; px < ScreenWidth; ++px) {
                const int v = At(after, px, py);
                const int textColor = py >= 10 && py <= 17 ? 2 : 3;
                if (v != 0 && v != textColor) ++strange;
            }
        EXPECT_EQ(strange, 0) << "pixels in colours the text does not have";
    }
}

TEST(SkyReplay, Page6GoesBackToPage5OrOnToPage7) {
    const ReplayRun back = RunReplay(std::string(ToPage6) + "wait 100\nkeys <PgUp>\nwait 1\nkeys <Esc>\n");
    EXPECT_EQ(back.exitCode, 0) << back.stderrText;
    EXPECT_EQ(PagesVisited(back), (std::vector<int>{0, 1, 6, 5}));
    const ReplayRun on = RunReplay(std::string(ToPage6) + "wait 2005\nkeys q\n");
    const std::vector<int> pages = PagesVisited(on);
    ASSERT_GE(pages.size(), 4u);
    EXPECT_EQ(pages[3], 7);
    EXPECT_EQ(PageStart(on, 7) - PageStart(on, 6), 2020) << "the key came in the moon's first frames";
}

// Topic 5 shows page 14; both questions answered right; PgUp goes to page 13.
TEST(SkyReplay, Page14ThroughTheContentsPage) {
    const ReplayRun run = RunReplay(
        "keys <Enter>\nwait 1\nkeys x\nwait 1\nkeys 5\n"
        "keys 3\nwait 1\nkeys z\nwait 1\nkeys 3\nwait 1\nkeys z\n"
        "wait 1\nshot end14.png\nkeys <PgUp>\nwait 1\nshot page13.png\nkeys <Esc>\n");
    EXPECT_EQ(run.exitCode, 0) << run.stderrText;
    EXPECT_EQ(PagesVisited(run), (std::vector<int>{0, 1, 14, 13}));
    EXPECT_TRUE(std::filesystem::exists(run.shotsDir / "end14.png"));
    // Each right answer shows the praise until the key 1 ms later: one frame of 400 ms.
    EXPECT_EQ(PageStart(run, 13) - PageStart(run, 14), 400 + 1 + 400 + 1);
}

// The second question's line (y 90) names each picture above its own frame:
// a child names a picture by the words over it, and the digit she types
// decides. Each label is the run of letters around its digit, its words a
// blank apart, the labels further apart; on the second try (a wrong first
// answer) all of them still stand, with the question above clock B.
TEST(SkyReplay, Page14NamesEachPictureAboveItsOwnFrame) {
    const ReplayRun run = RunReplay(
        "keys <Enter>\nwait 1\nkeys x\nwait 1\nkeys 5\n"
        "keys 3\nwait 1\nkeys z\nwait 1\nkeys 1\nwait 1\nkeys z\nwait 1\nshot second.bin\n");
    const Pixels shot = ReadShotBin(run.shotsDir / "second.bin");
    ASSERT_EQ(shot.size(), static_cast<std::size_t>(ScreenBytes)) << run.stderrText;
    constexpr int Top = 90;
    auto columnInked = [&](int x) {
        for (int y = Top; y < Top + 8; ++y)
            if (At(shot, x, y) != 0) return true;
        return false;
    };
    // The runs of ink along the line, split where more than two blanks' width (14 pixels) is empty.
    std::vector<Box> runs;
    int gap = 1000;
    for (int x = 0; x < ScreenWidth; ++x) {
        if (!columnInked(x)) {
            ++gap;
            continue;
        }
        if (gap > 14 || runs.empty())
            runs.push_back({x, Top, x, Top + 7});
        else
            runs.back().x2 = x;
        gap = 0;
    }
    // The digit's glyph alone, drawn in one of the line's 7-pixel cells.
    auto digitAt = [&](char digit, int x) {
        TestHost host;
        SetColor(3);
        OutTextVec(x, Top, std::string(1, digit));
        const Pixels glyph = Snapshot();
        for (int dx = 0; dx < 7; ++dx)
            for (int dy = 0; dy < 8; ++dy)
                if ((At(glyph, x + dx, Top + dy) != 0) != (At(shot, x + dx, Top + dy) != 0)) return false;
        return true;
    };
    ASSERT_FALSE(runs.empty()) << "line 255 is not on the screen";
    EXPECT_EQ(runs.size(), 4u) << "the question and three labels";
    EXPECT_LE(runs[0].x2, 70) << "the question stands above clock B (x 0-70)";
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE("picture " + std::to_string(n));
        const Box& frame = Frames[static_cast<std::size_t>(n - 1)];
        int found = 0;
        for (int x = 1; x + 6 < ScreenWidth; x += 7) {
            if (!digitAt(static_cast<char>('0' + n), x)) continue;
            ++found;
            const auto label =
                std::find_if(runs.begin(), runs.end(), [&](const Box& r) { return r.x1 <= x && x <= r.x2; });
            ASSERT_NE(label, runs.end());
            EXPECT_GE(label->x1, frame.x1) << "its label starts left of its frame";
            EXPECT_LE(label->x2, frame.x2) << "its label ends right of its frame";
        }
        EXPECT_EQ(found, 1) << "the digit " << n << " in the line";
    }
}

}  // namespace
