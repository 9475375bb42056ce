// Runs the built replay host (build/clock-tutorial-replay) on a script, the
// way a test of the whole program does: the script goes in on standard input,
// the trace, the shots and standard error come back.
//
//   ReplayRun run = RunReplay("keys <Enter>\nshot first.png\nkeys <Esc>\n");
//   EXPECT_EQ(run.exitCode, 0);
//   EXPECT_EQ(TraceLines(run, "page"), (std::vector<std::string>{"t=0 page 0", ...}));
//
// Each run gets a folder of its own, named after the running test, under
// <build>/replay-runs/: the script, the trace, standard error and the shots
// (run.shotsDir). The folder is emptied when the same run comes again and is
// otherwise left in place for a look after a failure. A replay that runs for
// more than a minute of real time is stopped and fails the test.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct ReplayOptions {
    std::string dir = CT_LESSON_DIR;        // --dir: where tikoda.txt is looked for
    std::optional<std::uint32_t> seed = 1;  // --seed (none: the time of day)
    bool failGraphics = false;              // --fail-graphics
    bool hints = false;                     // without --no-hints: the original screens are the default
    std::vector<std::string> extraArgs;     // any further arguments, as given
};

struct ReplayRun {
    int exitCode = -1;               // the exit status; 128 + N when signal N ended it
    std::vector<std::string> trace;  // the trace lines, in order, without line ends
    std::string stderrText;          // everything written to standard error
    std::filesystem::path shotsDir;  // where `shot NAME` lines wrote their files
};

ReplayRun RunReplay(std::string_view script, const ReplayOptions& options = {});

// The bytes of a .bin shot: 64,000 palette indices, rows from top to bottom
// (empty when the file is missing; a test checks the size).
std::vector<std::uint8_t> ReadShotBin(const std::filesystem::path& path);

// The trace lines of one kind ("page", "key", "sound", "nosound", "random",
// "exit"), whole: TraceLines(run, "page") -> {"t=0 page 0", "t=1200 page 1"}.
std::vector<std::string> TraceLines(const ReplayRun& run, std::string_view kind);

// The same without the times: TraceEvents(run, "page") -> {"page 0", "page 1"}.
std::vector<std::string> TraceEvents(const ReplayRun& run, std::string_view kind);

// The pages visited, in order: {0, 1, 2, ...}.
std::vector<int> PagesVisited(const ReplayRun& run);

// The virtual time of a trace line ("t=1200 page 1" -> 1200; -1 if malformed).
long long TraceTime(std::string_view line);
