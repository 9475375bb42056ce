// The whole program through the replay binary: its ends (exit codes, console
// lines, the trace's last line) and a run of the sequencer to its end.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/graph.h"
#include "support/replay_run.h"

namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

// "Runtime error NNN at XXXX:XXXX." with upper-case hexadecimal digits, one line.
bool IsRuntimeErrorLine(std::string_view text, std::string_view code) {
    const std::string start = "Runtime error " + std::string(code) + " at ";
    if (!text.starts_with(start) || text.size() != start.size() + 11) return false;
    const std::string_view where = text.substr(start.size());
    for (std::size_t i = 0; i < 9; ++i) {
        const char c = where[i];
        const bool ok = i == 4 ? c == ':' : ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'));
        if (!ok) return false;
    }
    return where.substr(9) == ".\n";
}

// A folder without tikoda.txt.
fs::path EmptyFolder() {
    const fs::path dir = fs::path(CT_BINARY_DIR) / "replay-runs" / "empty-folder";
    fs::create_directories(dir);
    fs::remove(dir / "tikoda.txt");
    return dir;
}

TEST(ReplayEnd, MissingLessonTextIsRuntimeError2) {
    ReplayOptions options;
    options.dir = EmptyFolder().string();
    const ReplayRun run = RunReplay("keys <Enter>\n", options);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(IsRuntimeErrorLine(run.stderrText, "002")) << run.stderrText;
    EXPECT_TRUE(PagesVisited(run).empty());
    ASSERT_FALSE(run.trace.empty());
    EXPECT_EQ(run.trace.back(), "t=0 exit 2");
}

TEST(ReplayEnd, FailedGraphicsStartIsGraphicsError1) {
    ReplayOptions options;
    options.failGraphics = true;
    const ReplayRun run = RunReplay("keys <Enter>\n", options);
    EXPECT_EQ(run.exitCode, 1);
    // One line: "Graphics error:" and at once the library's message for the failure.
    const std::string expectedStart = "Graphics error:" + GraphErrorMsg(grNotDetected);
    EXPECT_TRUE(run.stderrText.starts_with(expectedStart)) << run.stderrText;
    EXPECT_TRUE(run.stderrText.ends_with("\n"));
    EXPECT_EQ(std::count(run.stderrText.begin(), run.stderrText.end(), '\n'), 1) << run.stderrText;
    EXPECT_TRUE(PagesVisited(run).empty());
    EXPECT_EQ(run.trace, Lines{"t=0 exit 1"});
}

TEST(ReplayEnd, ScriptErrorStopsBeforeTheProgramWith64) {
    const ReplayRun run = RunReplay("keys <Enter>\n\nkeys <Return>\n");
    EXPECT_EQ(run.exitCode, 64);
    EXPECT_NE(run.stderrText.find("script line 3: unknown key <Return>"), std::string::npos) << run.stderrText;
    EXPECT_EQ(run.trace, Lines{"t=0 exit 64"});
}

TEST(ReplayEnd, CommandLineErrorsAre64) {
    for (const Lines& args : {Lines{"--frobnicate"}, Lines{"--seed", "many"}, Lines{"--seed"}}) {
        ReplayOptions options;
        options.seed.reset();
        options.extraArgs = args;
        const ReplayRun run = RunReplay("", options);
        EXPECT_EQ(run.exitCode, 64) << args.front();
        EXPECT_NE(run.stderrText.find("usage: clock-tutorial-replay"), std::string::npos) << run.stderrText;
    }
}

// The greeting page, the contents page's topic 8 and the pages after it up to
// the last, answered as a pupil would: the sequencer runs on past page 23 and
// the program ends with 0. Waits of 1 ms keep each key out of the flush that
// ends the field or page before it; 11 s let the praise run out.
constexpr std::string_view ToTheEnd = R"(# page 0: no name, then the key that ends the page
keys <Enter>
wait 1
keys x
wait 1
# the contents page: topic 8 is page 20
keys 8
wait 1
keys <Enter>
wait 1
# page 21: day, month, year
keys 5<Enter> 11 1993
wait 1
keys <Enter>
wait 1
# page 22: the two questions
keys 2
wait 11000
keys 1<Enter> 6<Enter> 93<Enter>
wait 11000
keys <Enter>
wait 1
shot last.bin
keys <Enter>
)";

TEST(ReplayEnd, SequencerRunsToItsEndWithExit0) {
    const auto start = std::chrono::steady_clock::now();
    const ReplayRun run = RunReplay(ToTheEnd);
    const auto realTime = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(run.exitCode, 0) << run.stderrText;
    EXPECT_EQ(PagesVisited(run), (std::vector<int>{0, 1, 20, 21, 22, 23}));
    ASSERT_FALSE(run.trace.empty());
    EXPECT_EQ(run.trace.back(), "t=22007 exit 0");
    EXPECT_EQ(run.stderrText, "");
    // The last page was on the screen when its key came.
    const auto last = ReadShotBin(run.shotsDir / "last.bin");
    ASSERT_EQ(last.size(), 64000U);
    EXPECT_GT(std::count_if(last.begin(), last.end(), [](std::uint8_t p) { return p != 0; }), 100);
    // 22 s of virtual time take a moment of real time (generous for sanitizer builds).
    EXPECT_LT(realTime, std::chrono::seconds(2));
}

TEST(ReplayEnd, EscOnTheGreetingPageEndsWith0) {
    const ReplayRun run = RunReplay("keys <Enter>\nwait 1\nkeys <Esc>\n");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(PagesVisited(run), std::vector<int>{0});
    EXPECT_EQ(TraceEvents(run, "key"), (Lines{"key <Enter>", "key <Esc>"}));
    EXPECT_EQ(run.trace.back(), "t=1 exit 0");
}

TEST(ReplayEnd, OutOfKeysIs100) {
    // Waiting in the name field of the greeting page.
    const ReplayRun waiting = RunReplay("wait 300\nkeys ab\nshot field.png\n");
    EXPECT_EQ(waiting.exitCode, 100);
    EXPECT_EQ(TraceLines(waiting, "key"), (Lines{"t=300 key a", "t=300 key b"}));
    EXPECT_EQ(waiting.trace.back(), "t=300 exit 100");
    EXPECT_TRUE(fs::exists(waiting.shotsDir / "field.png"));

    // Page 2 animates until a key comes: the run ends 60,000 ms after the last read.
    const ReplayRun animating = RunReplay("keys <Enter>\nwait 1\nkeys x\nwait 1\nkeys 1\n");
    EXPECT_EQ(animating.exitCode, 100);
    EXPECT_EQ(PagesVisited(animating), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(animating.trace.back(), "t=60002 exit 100");
}

TEST(ReplayEnd, SeedFixesTheRandomDraws) {
    // Page 17, back to page 16, its first answer 3: then it draws a random time.
    constexpr std::string_view Script =
        "keys <Enter>\nwait 1\nkeys x\nwait 1\nkeys 6\nwait 1\nkeys <PgUp>\nwait 1\nkeys 3\n";
    ReplayOptions options;
    options.seed = 1234;
    const ReplayRun first = RunReplay(Script, options);
    const ReplayRun second = RunReplay(Script, options);
    options.seed = 99;
    const ReplayRun other = RunReplay(Script, options);
    EXPECT_EQ(PagesVisited(first), (std::vector<int>{0, 1, 17, 16}));
    EXPECT_FALSE(TraceLines(first, "random").empty());
    EXPECT_EQ(first.trace, second.trace);
    EXPECT_NE(TraceLines(first, "random"), TraceLines(other, "random"));
}

}  // namespace
