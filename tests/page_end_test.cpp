// Page ends and the right/wrong prompts: the keys that go on, back or out,
// the clock that may still be turned, the frames of the praise and the
// reproach, their timing and the drawing state they leave.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "clock/clock.h"
#include "kit/screen.h"
#include "lessons/page_end.h"
#include "platform/graph.h"
#include "platform/keyboard.h"
#include "store/lesson_text.h"
#include "support/pixels.h"
#include "support/test_host.h"

namespace {

bool Blank(const Pixels& px) {
    return std::all_of(px.begin(), px.end(), [](std::uint8_t p) { return p == 0; });
}

constexpr auto Scan = &TestHost::ScanKey;  // a key without a character, as Queue takes it

// ---- PageEnd and ClockPageEnd ---------------------------------------------------

struct EndCase {
    const char* name;
    std::string keys;
    PageExit exit;
};

const EndCase EndCases[] = {
    {"PgUp", Scan(keyboard::ScanPgUp), PreviousPage},
    {"Esc", "\x1b", LeaveTutorial},
    {"PgDn", Scan(keyboard::ScanPgDn), NextPage},
    {"Up", Scan(keyboard::ScanUp), NextPage},
    {"Down", Scan(keyboard::ScanDown), NextPage},
    {"Left", Scan(keyboard::ScanLeft), NextPage},
    {"Right", Scan(keyboard::ScanRight), NextPage},
    {"Home", Scan(keyboard::ScanHome), NextPage},
    {"F1", Scan(keyboard::ScanF1), NextPage},
    {"F12", Scan(keyboard::ScanF12), NextPage},
    {"Enter", "\r", NextPage},
    {"Blank", " ", NextPage},
    {"Comma", ",", NextPage},
    {"LetterV", "v", NextPage},
    {"LetterA", "a", NextPage},
    {"Digit", "7", NextPage},
    {"Backspace", "\b", NextPage},
    // 'I' is 0x49 like PgUp's scan code, but it is a character: it goes on.
    {"CapitalI", "I", NextPage},
    // Keys typed ahead are discarded and do not act on the next page.
    {"PgUpThenTypedAhead", Scan(keyboard::ScanPgUp) + "\x1b" + "ab" + Scan(keyboard::ScanPgUp), PreviousPage},
    {"EscThenTypedAhead", "\x1b\x1b" + Scan(keyboard::ScanPgUp), LeaveTutorial},
};

class PageEndCases : public ::testing::TestWithParam<EndCase> {};

TEST_P(PageEndCases, TheKeySetsTheExit) {
    const EndCase& c = GetParam();
    TestHost host;
    host.Queue(c.keys, 0);
    PageExit exit = LeaveTutorial;
    if (c.exit == LeaveTutorial) exit = NextPage;
    PageEnd(exit);
    EXPECT_EQ(exit, c.exit);
    EXPECT_EQ(host.KeysLeft(), 0u);
    EXPECT_FALSE(KeyPressed());
}

INSTANTIATE_TEST_SUITE_P(Keys, PageEndCases, ::testing::ValuesIn(EndCases),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(PageEnd, KeysPressedLaterAreLeftForTheNextPage) {
    TestHost host;
    host.Press('a');
    host.Press('b', 300);
    PageExit exit = LeaveTutorial;
    PageEnd(exit);
    EXPECT_EQ(exit, NextPage);
    EXPECT_EQ(host.KeysLeft(), 1u);
    EXPECT_EQ(host.now, 0u);
}

class ClockPageEndCases : public ::testing::TestWithParam<EndCase> {};

TEST_P(ClockPageEndCases, TheFirstKeyThatDoesNotTurnTheClockSetsTheExit) {
    const EndCase& c = GetParam();
    TestHost host;
    ClockId id = 0;
    CreateClock(160, 80, 50, id);
    ShowClock(id, ClockTime{12, 0, 0});
    host.Type("123");
    host.Queue(c.keys, 0);
    PageExit exit = LeaveTutorial;
    if (c.exit == LeaveTutorial) exit = NextPage;
    ClockPageEnd(id, exit);
    EXPECT_EQ(exit, c.exit);
    EXPECT_EQ(host.KeysLeft(), 0u);
    EXPECT_EQ(ClocksInUse(), 0);  // the clock is disposed of
}

INSTANTIATE_TEST_SUITE_P(Keys, ClockPageEndCases, ::testing::ValuesIn(EndCases),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(ClockPageEnd, TurnsTheClockAnyNumberOfTimesAndLeavesItsPicture) {
    struct Case {
        std::string turns;
        char endKey;
    };
    const Case cases[] = {
        {"111", '\r'}, {std::string(24, '1'), ','},  // two full turns of the hour hand
        {"2222", 'v'}, {"1", 'x'},
        {"", '\r'},
    };
    for (const Case& c : cases) {
        TestHost host;
        ClockId id = 0;
        CreateClock(160, 80, 50, id);
        ShowClock(id, ClockTime{12, 0, 0});
        host.Type(c.turns);
        host.Press(c.endKey);
        PageExit exit = LeaveTutorial;
        ClockPageEnd(id, exit);
        EXPECT_EQ(exit, NextPage) << c.turns;
        EXPECT_EQ(host.Events("key").size(), c.turns.size() + 1) << c.turns;
        EXPECT_EQ(ClocksInUse(), 0);
        const Pixels left = Snapshot();
        EXPECT_FALSE(Blank(left));

        // The same clock turned by the steps the keys stand for.
        ClearScreen();
        ResetGraphState();
        CreateClock(160, 80, 50, id);
        ShowClock(id, ClockTime{12, 0, 0});
        for (char k : c.turns) AdvanceClock(id, k == '1' ? ClockTime{1, 0, 0} : ClockTime{12, 1, 0});
        EXPECT_EQ(left, Snapshot()) << c.turns;
        DisposeClock(id);
    }
}

// ---- ShowCorrect and ShowWrong ------------------------------------------------

// A test host that keeps the screen as it stood at every Delay.
class FrameHost : public TestHost {
public:
    std::vector<Pixels> frames;
    void Wait(unsigned ms) override {
        frames.push_back(Snapshot());
        TestHost::Wait(ms);
    }
};

class PromptTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = LessonLines;
        LessonLines[443] = "GOOD";
        LessonLines[444] = "NO";
    }
    void TearDown() override { LessonLines = saved_; }

private:
    LessonStore saved_;
};

TEST_F(PromptTest, ShowCorrectShimmersInColoursTwoZeroOneOnePixelApart) {
    FrameHost host;
    ShowCorrect();
    ASSERT_EQ(host.frames.size(), 25u);
    EXPECT_EQ(host.Events("delay"), std::vector<std::string>(25, "delay 400"));
    EXPECT_EQ(host.now, 10000u);

    // Each frame is drawn over the ones before it, nothing erased between.
    ClearScreen();
    SetTextStyle(DefaultFont, HorizDir, 2);
    SetTextJustify(CenterText, BottomText);
    for (int k = 1; k <= 25; ++k) {
        const int i = k + 1;
        const int colour = i % 3;
        const int offset = i % 3;
        SetColor(colour);
        OutTextXY(60 + offset, 199 - offset, "GOOD");
        const Pixels& frame = host.frames[static_cast<std::size_t>(k - 1)];
        EXPECT_EQ(frame, Snapshot()) << "frame " << k;
        EXPECT_EQ(std::count(frame.begin(), frame.end(), 3), 0) << "frame " << k;
    }
    // The first frame is in colour 2 at (62, 197); the third adds colour 1.
    const Pixels& first = host.frames[0];
    EXPECT_GT(std::count(first.begin(), first.end(), 2), 0);
    EXPECT_EQ(std::count(first.begin(), first.end(), 1), 0);
    EXPECT_GT(std::count(host.frames[2].begin(), host.frames[2].end(), 1), 0);
}

TEST_F(PromptTest, ShowWrongStandsStillInTheCallersColour) {
    FrameHost host;
    SetColor(2);
    ShowWrong();
    ASSERT_EQ(host.frames.size(), 25u);
    EXPECT_EQ(host.now, 10000u);

    ClearScreen();
    SetColor(2);
    SetTextJustify(CenterText, BottomText);
    OutTextXY(60, 190, "NO");
    const Pixels expected = Snapshot();
    for (std::size_t k = 0; k < host.frames.size(); ++k) EXPECT_EQ(host.frames[k], expected) << "frame " << k + 1;
}

TEST_F(PromptTest, TheDrawingStateThePromptsLeave) {
    struct Case {
        const char* name;
        void (*prompt)();
        int colour;
        int size;
    };
    const Case cases[] = {
        {"ShowCorrect", ShowCorrect, 3, 1},
        {"ShowWrong", ShowWrong, 1, 3},
    };
    for (const Case& c : cases) {
        for (bool keyWaiting : {false, true}) {
            TestHost host;
            if (keyWaiting) host.Press('k');
            SetColor(1);
            SetTextStyle(DefaultFont, HorizDir, 3);
            SetTextJustify(CenterText, CenterText);
            c.prompt();
            const TextSettings text = GetTextSettings();
            EXPECT_EQ(GetColor(), c.colour) << c.name;
            EXPECT_EQ(text.size, c.size) << c.name;
            EXPECT_EQ(text.font, DefaultFont) << c.name;
            EXPECT_EQ(text.direction, HorizDir) << c.name;
            EXPECT_EQ(text.horiz, LeftText) << c.name;
            EXPECT_EQ(text.vert, TopText) << c.name;
        }
    }
}

// When the pupil presses a key, the prompt stops before its next frame and
// the key is dropped; a key pressed after the prompt is left for the page.
struct CutCase {
    unsigned keyAt;  // ms after the prompt starts
    std::size_t frames;
    bool keyLeft;
};

class PromptCutShort : public PromptTest, public ::testing::WithParamInterface<CutCase> {};

TEST_P(PromptCutShort, ByAKey) {
    const CutCase& c = GetParam();
    for (void (*prompt)() : {ShowCorrect, ShowWrong}) {
        TestHost host;
        host.Press('k', c.keyAt);
        prompt();
        EXPECT_EQ(host.Events("delay").size(), c.frames) << "key at " << c.keyAt;
        EXPECT_EQ(host.KeysLeft(), c.keyLeft ? 1u : 0u) << "key at " << c.keyAt;
        EXPECT_EQ(host.Events("key").size(), c.keyLeft ? 0u : 1u) << "key at " << c.keyAt;
        EXPECT_FALSE(KeyPressed());
        if (c.frames == 0) {
            EXPECT_TRUE(Blank(Snapshot())) << "nothing is drawn";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Timing, PromptCutShort,
                         ::testing::Values(CutCase{0, 0, false}, CutCase{1, 1, false}, CutCase{400, 1, false},
                                           CutCase{401, 2, false}, CutCase{1000, 3, false}, CutCase{9600, 24, false},
                                           CutCase{9601, 25, false}, CutCase{10000, 25, false},
                                           CutCase{10001, 25, true}),
                         [](const auto& p) { return "KeyAt" + std::to_string(p.param.keyAt) + "ms"; });

}  // namespace
