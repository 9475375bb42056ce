// Page 12, run through the replay host: three clocks set to 3:05, 2:45 and
// 2:00:02, each task judged within 2 minutes (seconds not counted), and what
// the page shows after a right answer, two wrong ones, the comma, v or another
// key; the pauses, and keys without a character pressed at them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "store/lesson_text.h"
#include "support/page_checks.h"
#include "support/replay_run.h"

namespace {

using namespace pages;

constexpr Face ClockA{40, 35, 35};
constexpr Face ClockB{83, 100, 35};
constexpr Face ClockC{40, 140, 35};  // with a second hand
constexpr ClockTime Start{12, 0, 0};

// After a prompt cut short by a key, the next key must wait for its flush.
const std::string StopPrompt = "wait 500\nkeys q\nwait 1\n";

// Keys that turn a clock from 12:00:00 on by h hours, m minutes and s seconds.
std::string Turn(int h, int m, int s) { return Presses('1', h) + Presses('2', m) + Presses('3', s); }

// The space bar ends a task with nothing shown: it skips the tasks before the one tested.
std::string SkipTasks(int tasks) {
    std::string keys;
    for (int i = 0; i < tasks; ++i) keys += "keys <Space>\n";
    return keys;
}

TEST(ClockSettingPage, EachTaskIsRightWithinTwoMinutesOfItsTarget) {
    struct Case {
        int task;
        int h, m, s;
        bool right;
    };
    const Case cases[] = {
        {1, 3, 4, 0, true},   {1, 3, 7, 0, true},  {1, 3, 8, 0, false},
        {1, 0, 185, 0, true},  // 3:05 with the key 2 alone: the minutes carry into the hour
        {2, 2, 47, 0, true},  {2, 2, 43, 0, true}, {2, 2, 48, 0, false},
        {3, 2, 1, 59, true},  // seconds are not compared
        {3, 1, 58, 30, true}, {3, 2, 3, 0, false}, {3, 0, 0, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("task " + std::to_string(c.task) + " set on by " + std::to_string(c.h) + ":" +
                     std::to_string(c.m) + ":" + std::to_string(c.s));
        const ReplayRun run = RunReplay(ToPage12 + SkipTasks(c.task - 1) + Turn(c.h, c.m, c.s) + "keys <Enter>\n" +
                                        StopPrompt + "shot next.bin\n");
        EXPECT_EQ(run.exitCode, 100) << run.stderrText;
        EXPECT_EQ(PagesVisited(run).back(), 12);
        const Shot s = LoadShot(run, "next.bin");
        const Face f = c.task == 1 ? ClockA : c.task == 2 ? ClockB : ClockC;
        if (!c.right) {
            // The second try on the clock as the pupil set it.
            EXPECT_TRUE(ClockShows(s, f,
                                   {static_cast<std::uint8_t>((c.h + 11) % 12 + 1 + c.m / 60),
                                    static_cast<std::uint8_t>(c.m % 60), static_cast<std::uint8_t>(c.s)},
                                   c.task == 3));
            EXPECT_TRUE(s.Inked(250, 180, 319, 187)) << "second-try prompt";
            continue;
        }
        // Praise, the clock is wiped, and the next task waits for its keys.
        if (c.task == 1) {
            EXPECT_TRUE(SquareCleared(s, ClockA));
            EXPECT_TRUE(ClockShows(s, ClockB, Start, false));
        } else if (c.task == 2) {
            EXPECT_TRUE(ClockShows(s, ClockC, Start, true));
            EXPECT_EQ(s.Count(80, 65, 118, 89, 2), 0) << "clock B is gone";
        } else {
            EXPECT_TRUE(SquareCleared(s, ClockC));
            EXPECT_TRUE(s.Inked(1, 180, 312, 197)) << "the page's last lines";
        }
    }
}

TEST(ClockSettingPage, TaskOneGivenAwayShowsThreeFiveToTheEnd) {
    const std::string wrongTwice = "keys 1 <Enter>\n" + StopPrompt + "keys 2 <Enter>\n" + StopPrompt;
    const ReplayRun wrong =
        RunReplay(ToPage12 + wrongTwice + "shot pause.bin\nkeys y\n" + SkipTasks(2) + "shot end.bin\n");
    const ReplayRun given =
        RunReplay(ToPage12 + "keys 1 1 ,\nshot pause.bin\nkeys y\n" + SkipTasks(2) + "shot end.bin\n");
    for (const ReplayRun* run : {&wrong, &given}) {
        EXPECT_EQ(run->exitCode, 100) << run->stderrText;
        const Shot pause = LoadShot(*run, "pause.bin");
        EXPECT_TRUE(ClockShows(pause, ClockA, {3, 5, 0}, false));
        EXPECT_TRUE(pause.Blank(76, 10, 319, 29)) << "the heading and lines 175, 176 are cleared";
        EXPECT_TRUE(pause.Inked(76, 30, 315, 57)) << "lines 180 to 182 beside the clock";
        EXPECT_TRUE(pause.Blank(76, 58, 319, 199)) << "nothing below yet";
        EXPECT_TRUE(pause.Blank(0, 71, 75, 199));
        // Clock A at 3:05 and its lines stay until the page ends.
        const Shot end = LoadShot(*run, "end.bin");
        EXPECT_TRUE(ClockShows(end, ClockA, {3, 5, 0}, false));
        EXPECT_TRUE(end.Inked(76, 30, 315, 47)) << "lines 180 and 181";
        EXPECT_TRUE(end.Blank(76, 48, 319, 69)) << "line 182 goes with its key, before the next task asks for keys";
        EXPECT_TRUE(end.Inked(1, 180, 312, 197));
    }
    EXPECT_EQ(LoadShot(wrong, "pause.bin").px, LoadShot(given, "pause.bin").px);
}

TEST(ClockSettingPage, LetterVInTaskOneShowsNothingMore) {
    const ReplayRun v = RunReplay(ToPage12 + "keys 1 v\nshot task2.bin\n");
    const ReplayRun blank = RunReplay(ToPage12 + "keys 1 <Space>\nshot task2.bin\n");
    EXPECT_EQ(v.exitCode, 100) << v.stderrText;
    const Shot s = LoadShot(v, "task2.bin");
    EXPECT_TRUE(SquareCleared(s, ClockA));
    EXPECT_TRUE(s.Inked(119, 20, 315, 67)) << "the lines of the first task stay";
    EXPECT_TRUE(ClockShows(s, ClockB, Start, false));
    EXPECT_EQ(s.px, LoadShot(blank, "task2.bin").px);
}

TEST(ClockSettingPage, TaskTwoExplainedOrGivenAway) {
    const std::string wrongTwice = "keys 2 <Enter>\n" + StopPrompt + "keys 2 <Enter>\n" + StopPrompt;
    struct Case {
        const char* name;
        std::string keys;
        bool explained;
    };
    const Case cases[] = {
        {"v", "keys 1 v\n", true}, {"comma", "keys 1 ,\n", false}, {"wrong twice", wrongTwice, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ReplayRun run = RunReplay(ToPage12 + SkipTasks(1) + c.keys + "shot pause.bin\nkeys y\nshot task3.bin\n");
        EXPECT_EQ(run.exitCode, 100) << run.stderrText;
        const Shot s = LoadShot(run, "pause.bin");
        if (c.explained) {
            EXPECT_TRUE(s.Inked(1, 90, 315, 147)) << "lines 187 to 189 and 200 to 202";
            EXPECT_TRUE(s.Inked(1, 150, 312, 157)) << "line 203";
            EXPECT_EQ(s.Count(0, 70, 319, 169, 2), 0) << "no clock";
            EXPECT_TRUE(s.Blank(0, 70, 319, 89));
        } else {
            EXPECT_TRUE(ClockShows(s, ClockB, {2, 45, 0}, false));
            EXPECT_TRUE(s.Blank(119, 70, 319, 99)) << "lines 183 to 186 are cleared";
            EXPECT_TRUE(s.Inked(119, 100, 315, 117)) << "lines 204 and 205";
            EXPECT_TRUE(s.Inked(119, 120, 312, 127)) << "line 215";
        }
        EXPECT_TRUE(s.Blank(0, 160, 319, 199));
        // After the pause: clock B is gone and task 3 begins.
        const Shot next = LoadShot(run, "task3.bin");
        EXPECT_EQ(next.Count(80, 65, 118, 89, 2), 0) << "clock B is gone";
        EXPECT_TRUE(ClockShows(next, ClockC, Start, true));
    }
}

TEST(ClockSettingPage, TaskThreeExplainedOrGivenAway) {
    const std::string wrongTwice = "keys 3 <Enter>\n" + StopPrompt + "keys 1 <Enter>\n" + StopPrompt;
    struct Case {
        const char* name;
        std::string keys;
        bool explained;
    };
    const Case cases[] = {
        {"v", "keys 2 v\n", true}, {"comma", "keys 2 ,\n", false}, {"wrong twice", wrongTwice, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ReplayRun run = RunReplay(ToPage12 + SkipTasks(2) + c.keys + "shot pause.bin\nkeys y\nshot end.bin\n");
        EXPECT_EQ(run.exitCode, 100) << run.stderrText;
        const Shot s = LoadShot(run, "pause.bin");
        EXPECT_TRUE(ClockShows(s, ClockC, {2, 0, 2}, true));
        if (c.explained) {
            EXPECT_TRUE(s.Inked(76, 120, 315, 167)) << "lines 210 to 214 beside the clock";
            EXPECT_TRUE(s.Inked(1, 180, 312, 187)) << "line 215 at y 180";
            EXPECT_TRUE(s.Blank(0, 188, 319, 199));
        } else {
            EXPECT_TRUE(s.Inked(76, 120, 315, 127)) << "line 208 stays";
            EXPECT_TRUE(s.Blank(76, 130, 319, 159)) << "line 209 is cleared";
            EXPECT_TRUE(s.Inked(76, 160, 315, 167)) << "line 216";
            EXPECT_TRUE(s.Inked(1, 170, 315, 177)) << "line 217";
            EXPECT_TRUE(s.Inked(1, 190, 312, 197)) << "line 215 at y 190";
        }
        // The page's last lines replace the bottom strip; clock C stays.
        const Shot end = LoadShot(run, "end.bin");
        EXPECT_TRUE(ClockShows(end, ClockC, {2, 0, 2}, true));
        EXPECT_TRUE(end.Blank(0, 170, 319, 179));
        EXPECT_TRUE(end.Inked(1, 180, 312, 197));
    }
}

TEST(ClockSettingPage, OtherKeysShowNothingAndOnlyThePageEndLeaves) {
    const ReplayRun run = RunReplay(ToPage12 + "keys <Esc> <Space> x\nshot end.bin\nkeys <PgUp>\n");
    EXPECT_EQ(run.exitCode, 100) << run.stderrText;
    EXPECT_EQ(PagesVisited(run), (std::vector<int>{0, 1, 12, 11}));
    const Shot s = LoadShot(run, "end.bin");
    EXPECT_TRUE(SquareCleared(s, ClockA));
    EXPECT_TRUE(SquareCleared(s, ClockC));
    EXPECT_EQ(s.Count(0, 0, 75, 199, 2) + s.Count(76, 65, 118, 135, 2), 0) << "no clock face is left";
    EXPECT_TRUE(s.Inked(1, 180, 312, 197));
}

TEST(ClockSettingPage, SecondCodeOfAKeyPressedAtAPauseEndsTheNextTask) {
    // The pause after task 1 reads the 0 of the arrow; task 2 reads its scan
    // code as its first key and ends at once. After the last pause the page
    // end reads the scan code of PgUp as an ordinary key and goes on.
    const ReplayRun run = RunReplay(ToPage12 + "keys , <Right>\nshot task3.bin\nkeys , <PgUp>\n");
    EXPECT_EQ(run.exitCode, 100) << run.stderrText;
    EXPECT_EQ(PagesVisited(run), (std::vector<int>{0, 1, 12, 13}));
    const std::vector<std::string> keys = TraceEvents(run, "key");
    ASSERT_GE(keys.size(), 11u);
    const auto onPage12 = keys.begin() + 5;  // after s, i, Enter, x and 4, the way to page 12
    EXPECT_EQ(std::vector<std::string>(onPage12, onPage12 + 6),
              (std::vector<std::string>{"key ,", "key <0>", "key <s77>", "key ,", "key <0>", "key <s73>"}));
    const Shot s = LoadShot(run, "task3.bin");
    EXPECT_TRUE(ClockShows(s, ClockA, {3, 5, 0}, false));
    EXPECT_TRUE(ClockShows(s, ClockC, Start, true));
    EXPECT_EQ(s.Count(80, 65, 118, 89, 2), 0) << "clock B came and went";
}

TEST(ClockSettingPage, LineFourSixtyMarksPartOfLine177InColourThree) {
    LessonStore lines;
    ASSERT_EQ(ReadLessonText(std::string(CT_LESSON_DIR) + "/tikoda.txt", lines, LessonLineCount), 0);
    const std::string& under = lines[177];
    const std::string& over = lines[460];
    ASSERT_FALSE(over.find_first_not_of(' ') == std::string::npos) << "line 460 marks nothing";
    ASSERT_LE(over.size(), under.size());

    const ReplayRun run = RunReplay(ToPage12 + "shot start.bin\nkeys <Esc>\n");
    const Shot s = LoadShot(run, "start.bin");
    // Cell k of the line covers x 1 + 7k .. 7 + 7k at y 40..47.
    for (std::size_t k = 0; k < under.size(); ++k) {
        const bool marked = k < over.size() && over[k] != ' ';
        if (marked) {
            EXPECT_EQ(over[k], under[k]) << "column " << k << ": line 460 holds another character";
        }
        const int x = 1 + 7 * static_cast<int>(k);
        const int inColour2 = s.Count(x, 40, x + 6, 47, 2);
        const int inColour3 = s.Count(x, 40, x + 6, 47, 3);
        if (under[k] == ' ') continue;
        EXPECT_EQ(marked ? inColour2 : inColour3, 0) << "column " << k;
        EXPECT_GT(marked ? inColour3 : inColour2, 0) << "column " << k;
    }
}

}  // namespace
