// The time utilities and the three answer checks: random times, the 2-minute
// comparison, turning a clock by keys, the typed time, the two tries, the
// second-try prompts and the codes the checks report.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "clock/clock.h"
#include "kit/fields.h"
#include "kit/screen.h"
#include "lessons/answer_checks.h"
#include "platform/graph.h"
#include "platform/keyboard.h"
#include "platform/random.h"
#include "store/lesson_text.h"
#include "support/pixels.h"
#include "support/test_host.h"

namespace {

// The pixels of a rectangle, corners included.
Pixels Region(const Pixels& px, int x1, int y1, int x2, int y2) {
    // The pixels are copied row by row, so two regions compare equal only when they have the same
    // shape and content. Region(px, 0, 170, 319, 199) gives 320 * 30 = 9600 pixels.
    Pixels out;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x) out.push_back(px[static_cast<std::size_t>(y * ScreenWidth + x)]);
    return out;
}

// True when each pixel has colour 0, the background. An empty picture counts as blank too, so the
// rectangle asked for must hold pixels for the answer to mean anything.
bool Blank(const Pixels& px) {
    return std::all_of(px.begin(), px.end(), [](std::uint8_t p) { return p == 0; });
}

// A prompt lasts up to 10 s; a key pressed later than that reaches the next
// try ('|' in the keys of TestHost::Queue).
constexpr unsigned AfterPrompt = 10001;

// Counts the 400 Hz tones in the host's log; the cases below expect one for each entry a field
// refuses.
std::size_t Beeps(const TestHost& host) { return host.Events("sound 400").size(); }
// Counts the 400 ms steps of the prompts. A prompt that runs its full time takes 25 of them, 25 *
// 400 = 10000 ms, which is why AfterPrompt is 10001.
std::size_t PromptFrames(const TestHost& host) { return host.Events("delay 400").size(); }

// The casts let the case tables use plain numbers; they do no range check, so a value above 255
// would wrap.
ClockTime T(int h, int m, int s = 0) {
    return ClockTime{static_cast<std::uint8_t>(h), static_cast<std::uint8_t>(m), static_cast<std::uint8_t>(s)};
}

// Writes a time without padding, so 2:02:01 becomes "2:2:1". Expected strings have to be written
// the same way.
std::string Str(ClockTime t) {
    return std::to_string(t.hour) + ":" + std::to_string(t.minute) + ":" + std::to_string(t.second);
}

// Short lesson lines of the checks, so that the places are easy to see.
class AnswerTest : public ::testing::Test {
protected:
    // LessonLines is global, so the whole store is saved before lines are replaced. The tests find
    // 441 and 442 as the labels of ReadTime, 448 as the label of the digit field, and 445, 449 and
    // 450 as the second-try prompts of the clock, digit and typed-time checks.
    void SetUp() override {
        saved_ = LessonLines;
        LessonLines[441] = "HR";
        LessonLines[442] = "MN";
        LessonLines[443] = "YES";
        LessonLines[444] = "NO";
        LessonLines[445] = "TURN";
        LessonLines[448] = "DG";
        LessonLines[449] = "TYPE";
        LessonLines[450] = "AGAIN";
    }
    // Puts the saved lines back, so that the short texts do not reach tests outside this fixture.
    void TearDown() override { LessonLines = saved_; }

private:
    LessonStore saved_;
};

// A test host that keeps the screen as it stood at every key read.
class SnoopHost : public TestHost {
public:
    // Entry k is the screen at key read k, counted from 0, with Enter counted as a key. For
    // "3\r5\r" entry 2 belongs to the first key of the minute field.
    std::vector<Pixels> atKey;
    // The base class is called first so that its own handling of the key still takes place. The
    // picture is taken before the field echoes the key: the first entry shows the label but not
    // the typed character.
    void KeyRead(char ch) override {
        TestHost::KeyRead(ch);
        atKey.push_back(Snapshot());
    }
};

// ---- RandomTime and TimesClose --------------------------------------------

TEST(RandomTime, DrawsHourMinuteSecondInThisOrder) {
    // The host is made anew for each seed, so its log holds the draws of that seed alone.
    for (std::uint32_t seed : {1u, 2u, 77u, 4000u}) {
        TestHost host;
        SetRandomSeed(seed);
        ClockTime t = T(0, 0, 0);
        RandomTime(t);
        const auto draws = host.Events("random");
        ASSERT_EQ(draws.size(), 3u);
        int r[3] = {};
        int n[3] = {};
        // Each log entry reads "random n r": the limit asked for and the number drawn.
        for (int i = 0; i < 3; ++i)
            ASSERT_EQ(std::sscanf(draws[static_cast<std::size_t>(i)].c_str(), "random %d %d", &n[i], &r[i]), 2);
        EXPECT_EQ(n[0], 12);
        EXPECT_EQ(n[1], 60);
        EXPECT_EQ(n[2], 60);
        // The hour is drawn as 0..11 and moved up by one, so a draw of 0 gives 1 and 11 gives 12.
        // Minute and second are used as drawn.
        EXPECT_EQ(t.hour, r[0] + 1);
        EXPECT_EQ(t.minute, r[1]);
        EXPECT_EQ(t.second, r[2]);
        EXPECT_GE(t.hour, 1);
        EXPECT_LE(t.hour, 12);
    }
}

// Both times become hour * 60 + minute, and the distance may be at most the tolerance, the limit
// included. 12:59 is minute 779 and 1:00 is minute 60, so they are 719 apart although a dial shows
// them one minute from each other.
TEST(TimesClose, CountsMinutesSinceMidnightWithoutWrapAround) {
    struct Case {
        ClockTime a;
        ClockTime b;
        int tolerance;
        bool close;
    };
    const Case cases[] = {
        {T(3, 2), T(3, 0), 2, true},         {T(2, 58), T(3, 0), 2, true},
        {T(3, 3), T(3, 0), 2, false},        {T(2, 57), T(3, 0), 2, false},
        {T(3, 0), T(3, 3), 2, false},        {T(1, 0), T(12, 59), 2, false},  // 719 minutes apart
        {T(12, 59), T(1, 0), 2, false},      {T(13, 0), T(1, 0), 2, false},   // 720 apart
        {T(15, 0), T(3, 0), 2, false},       {T(13, 0), T(1, 0), 720, true},
        {T(3, 0, 59), T(3, 2, 0), 2, true},  // seconds do not count
        {T(3, 0, 0), T(3, 3, 59), 2, false}, {T(7, 7), T(7, 7), 0, true},
        {T(7, 7), T(7, 8), 0, false},        {T(24, 59), T(1, 0), 2, false},
    };
    for (const Case& c : cases) EXPECT_EQ(TimesClose(c.a, c.b, c.tolerance), c.close) << Str(c.a) << " vs " << Str(c.b);
}

// ---- TurnClockByKeys --------------------------------------------------------

TEST(TurnClockByKeys, OneTwoThreeTurnHourMinuteAndSecond) {
    TestHost host;
    ClockId id = 0;
    CreateClockWithSeconds(160, 80, 50, id);
    ShowClock(id, T(12, 0, 0));
    host.Press('1');
    // The carries are what is tested. From 12:00:00 one hour step gives 1:00:00, 61 minute steps
    // give 2:01:00, and 61 second steps give 2:02:01.
    for (int i = 0; i < 61; ++i) host.Press('2');
    for (int i = 0; i < 61; ++i) host.Press('3');
    host.Press('\r');
    // The results start with values that differ from the expected ones, so the checks pass only if
    // the call really sets them.
    InputCode code = CodeRight;
    char key = 'x';
    TurnClockByKeys(id, code, key);
    EXPECT_EQ(code, CodeEnter);
    EXPECT_EQ(key, '\r');
    ClockTime t;
    GetClockTime(id, t);
    EXPECT_EQ(Str(t), "2:2:1");
    DisposeClock(id);
}

// The hour runs on a 12-hour dial: 24 steps from 4 come back to 4, not to 28 or 16. The 120 second
// steps would add two minutes if they counted, but this clock has no second hand, so the minute
// stays 20.
TEST(TurnClockByKeys, TwentyFourHoursAreTwoFullTurnsAndSecondsNeedASecondHand) {
    TestHost host;
    ClockId id = 0;
    CreateClock(160, 80, 50, id);
    ShowClock(id, T(4, 20));
    for (int i = 0; i < 24; ++i) host.Press('1');
    for (int i = 0; i < 120; ++i) host.Press('3');
    host.Press('\r');
    InputCode code = CodeRight;
    char key = 0;
    TurnClockByKeys(id, code, key);
    ClockTime t;
    GetClockTime(id, t);
    EXPECT_EQ(t.hour, 4);
    EXPECT_EQ(t.minute, 20);
    DisposeClock(id);
}

TEST(TurnClockByKeys, EveryOtherKeyEndsTheTurning) {
    struct Case {
        std::string keys;
        InputCode code;
        char key;
    };
    // Keys 1, 2 and 3 turn the clock and the first other key ends the turning, even the neighbours
    // 0 and 4. Only the small v has its own code; the capital is an ordinary other key. In "12x"
    // two turns are used up before x ends it. The last case is PgDn, an extended key.
    const Case cases[] = {
        {"\r", CodeEnter, '\r'},
        {",", CodeComma, ','},
        {"v", CodeLetterV, 'v'},
        {"x", CodeOther, 'x'},
        {"V", CodeOther, 'V'},
        {" ", CodeOther, ' '},
        {"0", CodeOther, '0'},
        {"4", CodeOther, '4'},
        {"\x1b", CodeOther, '\x1b'},
        {"12x", CodeOther, 'x'},
        {std::string("\x01\x51", 2), CodeOther, '\0'},
    };
    for (const Case& c : cases) {
        TestHost host;
        ClockId id = 0;
        CreateClock(160, 80, 50, id);
        ShowClock(id, T(12, 0));
        host.Queue(c.keys, AfterPrompt);
        InputCode code = CodeRight;
        char key = '?';
        TurnClockByKeys(id, code, key);
        EXPECT_EQ(code, c.code) << c.keys;
        EXPECT_EQ(key, c.key) << c.keys;
        // An extended key arrives as a zero followed by its scan code. The turning takes only the
        // zero, so the caller can still find out which key it was.
        if (c.key == 0) {
            // The scan code of PgDn is still waiting for the page.
            EXPECT_TRUE(KeyPressed());
            EXPECT_EQ(static_cast<unsigned char>(ReadKey()), keyboard::ScanPgDn);
        }
        EXPECT_EQ(host.KeysLeft(), 0u);
        DisposeClock(id);
    }
}

// ---- ReadTime ---------------------------------------------------------------

TEST_F(AnswerTest, ReadTimeTakesHourThenMinuteAndKeepsTheSecond) {
    struct Case {
        std::string keys;
        InputCode code;
        ClockTime result;  // from 7:45:33
        std::size_t beeps;
    };
    // Hours 1..24 and minutes 0..59 are accepted. A field closes by itself at three characters, so
    // "$1E" (30) needs no Enter. The seven beeps come from seven refused entries: 25, 0, an empty
    // one and -1 for the hour, then 60, 300 and x for the minute.
    const Case cases[] = {
        {"3\r5\r", CodeEnter, T(3, 5, 33), 0},
        {"24\r59\r", CodeEnter, T(24, 59, 33), 0},
        {"+1\r00\r", CodeEnter, T(1, 0, 33), 0},
        {"$A\r$1E", CodeEnter, T(10, 30, 33), 0},
        {"25\r0\r\r-1\r2\r60\r300x\r9\r", CodeEnter, T(2, 9, 33), 7},
        {",", CodeComma, T(7, 45, 33), 0},
        {"v", CodeLetterV, T(7, 45, 33), 0},
        {" ", CodeOther, T(7, 45, 33), 0},
        {"3\r,", CodeComma, T(7, 45, 33), 0},  // an accepted hour is dropped
        {"3\rv", CodeLetterV, T(7, 45, 33), 0},
        {"3\r ", CodeOther, T(7, 45, 33), 0},
        {"99\r3\r1,", CodeComma, T(7, 45, 33), 1},
    };
    for (const Case& c : cases) {
        TestHost host;
        host.Queue(c.keys, AfterPrompt);
        // All three parts differ from the typed values, so a part that is wrongly changed or
        // wrongly kept shows up. Hour and minute are stored together, only after both were
        // accepted.
        ClockTime t = T(7, 45, 33);
        InputCode code = CodeRight;
        ReadTime(t, code);
        EXPECT_EQ(code, c.code) << c.keys;
        EXPECT_EQ(Str(t), Str(c.result)) << c.keys;
        EXPECT_EQ(Beeps(host), c.beeps) << c.keys;
        // No key may be left over: a field that closed too early would leave some in the queue.
        EXPECT_EQ(host.KeysLeft(), 0u) << c.keys;
    }
}

TEST_F(AnswerTest, ReadTimeClearsItsFieldAndDrawsItsLabels) {
    // The screen is filled with colour 1 first, so that the exact edges of the cleared rectangle
    // can be seen; on a black screen a wrong rectangle would go unnoticed.
    SnoopHost host;
    SetFillStyle(SolidFill, 1);
    Bar(0, 0, 319, 199);
    host.Type("3\r5\r");
    ClockTime t;
    InputCode code = CodeRight;
    ReadTime(t, code);
    // Four reads: 3, Enter, 5, Enter.
    ASSERT_EQ(host.atKey.size(), 4u);

    // The hour field: (140, 170)-(190, 190) cleared, the label at (160, 180).
    SetFillStyle(SolidFill, 1);
    // The expected screen is built by hand on the same fill and compared whole, so a stray pixel
    // anywhere fails the test.
    Bar(0, 0, 319, 199);
    ClearArea(140, 170, 190, 190);
    OutTextXY(160, 180, "HR");
    EXPECT_EQ(host.atKey[0], Snapshot());
    // The minute field: the typed 3 is gone, the minute label stands there.
    ClearArea(140, 170, 190, 190);
    OutTextXY(160, 180, "MN");
    EXPECT_EQ(host.atKey[2], Snapshot());
}

// ---- CheckClockAnswer ---------------------------------------------------------

struct ClockCase {
    // Becomes the end of the test's name, so it must be unique in the list and hold only
    // characters that googletest allows there.
    const char* name;
    ClockTime start;
    std::string keys;
    ClockTime target;
    InputCode code;
    std::size_t promptFrames;  // 25 for each prompt that ran its full time
    ClockTime end;             // the time the clock keeps
};

// The fixture comes first in the bases so that each parameter case also gets the short lesson
// lines and has them taken back afterwards.
class CheckClockAnswerCases : public AnswerTest, public ::testing::WithParamInterface<ClockCase> {};

TEST_P(CheckClockAnswerCases, JudgesTheClockWithinTwoMinutes) {
    const ClockCase& c = GetParam();
    TestHost host;
    ClockId id = 0;
    CreateClock(160, 80, 50, id);
    ShowClock(id, c.start);
    host.Queue(c.keys, AfterPrompt);
    // None of the cases expects CodeEnter, so a check that left the code alone would fail.
    InputCode code = CodeEnter;
    CheckClockAnswer(id, c.target, code);
    EXPECT_EQ(code, c.code);
    EXPECT_EQ(PromptFrames(host), c.promptFrames);
    EXPECT_EQ(host.KeysLeft(), 0u);
    ClockTime t;
    GetClockTime(id, t);
    // The second is not compared, because this clock is made without a second hand.
    EXPECT_EQ(t.hour, c.end.hour);
    EXPECT_EQ(t.minute, c.end.minute);
    EXPECT_TRUE(Blank(Region(Snapshot(), 0, 170, 319, 199)));  // the strip is left clear
    DisposeClock(id);
}

// Each '2' adds a minute: 2:55 with three of them is 2:58, two minutes early and still right,
// while 3:00 with three is 3:03 and wrong. The '|' holds the next key back until the first prompt
// is over. A right first try shows one prompt (25 steps), two judged tries show two (50), and a
// special key adds none, so a comma on the second try leaves 25.
INSTANTIATE_TEST_SUITE_P(
    Keys, CheckClockAnswerCases,
    ::testing::Values(ClockCase{"RightAtOnce", T(3, 0), "\r", T(3, 0), CodeRight, 25, T(3, 0)},
                      ClockCase{"TwoMinutesLateIsRight", T(3, 0), "22\r", T(3, 0), CodeRight, 25, T(3, 2)},
                      ClockCase{"TwoMinutesEarlyIsRight", T(2, 55), "222\r", T(3, 0), CodeRight, 25, T(2, 58)},
                      ClockCase{"HourKeys", T(12, 0), "111\r", T(3, 0), CodeRight, 25, T(3, 0)},
                      ClockCase{"ThreeMinutesLateTwice", T(3, 0), "222\r|\r", T(3, 0), CodeWrong, 50, T(3, 3)},
                      ClockCase{"NoWrapAroundAtTwelve", T(1, 0), "\r|\r", T(12, 59), CodeWrong, 50, T(1, 0)},
                      ClockCase{"RightOnTheSecondTry", T(2, 50), "\r|2222222222\r", T(3, 0), CodeRight, 50, T(3, 0)},
                      // Special keys end the question at once, without judging the clock.
                      ClockCase{"CommaOnARightClock", T(3, 0), ",", T(3, 0), CodeComma, 0, T(3, 0)},
                      ClockCase{"LetterV", T(3, 0), "2v", T(3, 0), CodeLetterV, 0, T(3, 1)},
                      ClockCase{"OtherKey", T(3, 0), "x", T(3, 0), CodeOther, 0, T(3, 0)},
                      ClockCase{"UpperV", T(3, 0), "V", T(3, 0), CodeOther, 0, T(3, 0)},
                      ClockCase{"EscIsAnOtherKey", T(3, 0), "\x1b", T(3, 0), CodeOther, 0, T(3, 0)},
                      ClockCase{"CommaOnTheSecondTry", T(4, 0), "\r|,", T(3, 0), CodeComma, 25, T(4, 0)}),
    [](const auto& p) { return std::string(p.param.name); });

// ---- CheckDigitAnswer ---------------------------------------------------------

TEST_F(AnswerTest, CheckDigitAnswerGivesTwoTries) {
    struct Case {
        std::string keys;
        InputCode code;
        std::size_t promptFrames;
    };
    // The field takes one character and closes without Enter. A capital V is therefore judged as a
    // wrong answer and uses up a try, while comma, small v and blank end the question at once.
    const Case cases[] = {
        {"7", CodeRight, 25},     {"5|7", CodeRight, 50}, {"5|6", CodeWrong, 50},
        {"\r|\r", CodeWrong, 50},  // Enter on the empty field is a wrong answer
        {"\r|7", CodeRight, 50},  {"V|7", CodeRight, 50}, {",", CodeComma, 0},
        {"v", CodeLetterV, 0},    {" ", CodeOther, 0},    {"5|,", CodeComma, 25},
    };
    for (const Case& c : cases) {
        TestHost host;
        host.Queue(c.keys, AfterPrompt);
        InputCode code = CodeEnter;
        CheckDigitAnswer('7', code);
        EXPECT_EQ(code, c.code) << c.keys;
        EXPECT_EQ(PromptFrames(host), c.promptFrames) << c.keys;
        EXPECT_EQ(host.KeysLeft(), 0u) << c.keys;
        EXPECT_TRUE(Blank(Region(Snapshot(), 0, 170, 319, 199))) << c.keys;
    }
}

TEST_F(AnswerTest, CheckDigitAnswerClearsItsFieldAndDrawsItsLabel) {
    SnoopHost host;
    SetFillStyle(SolidFill, 1);
    Bar(0, 0, 319, 199);
    host.Type("7");
    InputCode code = CodeEnter;
    CheckDigitAnswer('7', code);
    // One read only: the digit itself closes the field.
    ASSERT_EQ(host.atKey.size(), 1u);

    SetFillStyle(SolidFill, 1);
    Bar(0, 0, 319, 199);
    // This field is smaller than that of ReadTime: it starts at y 180, level with its label, and
    // ends at x 160.
    ClearArea(140, 180, 160, 190);
    OutTextXY(160, 180, "DG");
    EXPECT_EQ(host.atKey[0], Snapshot());
}

// ---- CheckTypedTime -----------------------------------------------------------

TEST_F(AnswerTest, CheckTypedTimeGivesTwoTries) {
    struct Case {
        std::string keys;
        ClockTime target;
        InputCode code;
        std::size_t promptFrames;
        std::size_t beeps;
    };
    // A refused entry costs a beep but not a try. In "25\r3\r60\r3000\r" 25 and 60 are refused,
    // then 300 fills the field and is refused, and the remaining 0 with Enter makes 3:00, right on
    // the first try. The typed time is compared without wrap-around, so 15:00 does not pass for
    // 3:00, nor 3:00 for 15:00.
    const Case cases[] = {
        {"3\r0\r", T(3, 0), CodeRight, 25, 0},
        {"3\r2\r", T(3, 0), CodeRight, 25, 0},
        {"2\r58\r", T(3, 0), CodeRight, 25, 0},
        {"15\r0\r|3\r0\r", T(3, 0), CodeRight, 50, 0},  // 15:00 is 720 minutes off
        {"3\r0\r|15\r0\r", T(15, 0), CodeRight, 50, 0},
        {"3\r3\r|2\r57\r", T(3, 0), CodeWrong, 50, 0},
        {"1\r0\r|1\r0\r", T(12, 59), CodeWrong, 50, 0},
        {"25\r3\r60\r3000\r", T(3, 0), CodeRight, 25, 3},  // out of range: beep, ask again
        {",", T(3, 0), CodeComma, 0, 0},
        {"3\rv", T(3, 0), CodeLetterV, 0, 0},
        {" ", T(3, 0), CodeOther, 0, 0},
        {"4\r0\r|3\r ", T(3, 0), CodeOther, 25, 0},
    };
    for (const Case& c : cases) {
        TestHost host;
        host.Queue(c.keys, AfterPrompt);
        InputCode code = CodeEnter;
        // With false no read-out stays behind after a right answer, which is why the whole screen
        // can be expected blank below.
        CheckTypedTime(100, 60, c.target, false, code);
        EXPECT_EQ(code, c.code) << c.keys;
        EXPECT_EQ(PromptFrames(host), c.promptFrames) << c.keys;
        EXPECT_EQ(Beeps(host), c.beeps) << c.keys;
        EXPECT_EQ(host.KeysLeft(), 0u) << c.keys;
        EXPECT_TRUE(Blank(Snapshot())) << c.keys;  // nothing left above the cleared strip
    }
}

TEST_F(AnswerTest, CheckTypedTimeShowsTheTypedTimeAfterARightAnswer) {
    TestHost host;
    // 3:01 lies within the two minutes, so it is right and yet differs from the target 3:00. That
    // tells the two possible read-outs apart.
    host.Type("3\r1\r");
    InputCode code = CodeEnter;
    CheckTypedTime(100, 60, T(3, 0), true, code);
    EXPECT_EQ(code, CodeRight);
    // Taken before the screen is cleared for the reference drawing.
    const Pixels shown = Snapshot();
    EXPECT_FALSE(Blank(shown));

    // Exactly the read-out of 3:01 (the typed time, not the target) at (100, 60).
    ClearScreen();
    // The reference starts from reset drawing settings, so that nothing the check had set can
    // change how it looks.
    ResetGraphState();
    DrawDigitalTime(100, 60, T(3, 1));
    EXPECT_EQ(shown, Snapshot());
}

// ---- The second-try prompts ---------------------------------------------------

TEST_F(AnswerTest, SecondTryPromptAppearsOnlyBetweenTheTries) {
    struct Case {
        const char* name;
        std::function<void(InputCode&)> check;
        std::string keys;          // two wrong answers
        // Also the number of keys in one try: one for the clock and the digit, four for the typed
        // time (4, Enter, 0, Enter).
        std::size_t secondTryKey;  // index of the first key read of the second try
        std::string prompt;
    };
    // Declared before the cases because the clock case holds it by reference: the clock is created
    // later, inside the loop, and the check must see the id it has by then.
    ClockId id = 0;
    const Case cases[] = {
        {"clock", [&](InputCode& code) { CheckClockAnswer(id, T(3, 0), code); }, "\r|\r", 1, "TURN"},
        {"digit", [](InputCode& code) { CheckDigitAnswer('7', code); }, "5|6", 1, "TYPE"},
        {"typed", [](InputCode& code) { CheckTypedTime(100, 60, T(3, 0), false, code); }, "4\r0\r|4\r0\r", 4, "AGAIN"},
    };
    for (const Case& c : cases) {
        SnoopHost host;
        // What the prompt looks like on its own.
        OutTextXY(250, 180, c.prompt);
        // The region starts at x 200, to the right of the label and the typed characters at 160,
        // so only the prompt is compared.
        const Pixels prompt = Region(Snapshot(), 200, 170, 319, 199);
        // The sample must go before the check runs, or it would be taken for a prompt during the
        // first try.
        ClearScreen();
        // If the prompt drew nothing here, blank and prompt would look the same and the comparison
        // below would prove nothing.
        ASSERT_FALSE(Blank(prompt));

        CreateClock(160, 80, 50, id);
        ShowClock(id, T(5, 0));
        host.Queue(c.keys, AfterPrompt);
        InputCode code = CodeEnter;
        c.check(code);
        EXPECT_EQ(code, CodeWrong) << c.name;
        // Both tries read the same number of keys, so the total is twice the index where the
        // second one starts.
        ASSERT_EQ(host.atKey.size(), c.secondTryKey * 2) << c.name;
        // The area is blank at each key of the first try and shows the whole prompt at each key of
        // the second. For the typed time that means keys 0..3 and 4..7, so the prompt must outlast
        // the change from hour to minute field.
        for (std::size_t k = 0; k < host.atKey.size(); ++k) {
            const Pixels right = Region(host.atKey[k], 200, 170, 319, 199);
            if (k < c.secondTryKey)
                EXPECT_TRUE(Blank(right)) << c.name << " key " << k;
            else
                EXPECT_EQ(right, prompt) << c.name << " key " << k;
        }
        EXPECT_TRUE(Blank(Region(Snapshot(), 0, 170, 319, 199))) << c.name;
        DisposeClock(id);
    }
}

}  // namespace
