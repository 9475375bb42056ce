// The recorder: a session recorded with --record plays again, through the
// replay host, as the very same session (the whole trace alike: keys read at
// the same virtual moments, pages, sounds, random draws and the exit code).
// The replay host runs the first session too, so the test needs no window;
// the recorder stands in front of it exactly as it does before the window.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host.h"
#include "platform/keyboard.h"
#include "platform/replay/recorder.h"
#include "platform/replay/replay_script.h"
#include "support/replay_run.h"

namespace {

// "2026-12-19 08:05 UTC": a date and a minute of the day.
bool IsUtcMinute(std::string_view when) {
    const std::string_view form = "dddd-dd-dd dd:dd UTC";
    if (when.size() != form.size()) return false;
    for (std::size_t i = 0; i < form.size(); ++i) {
        const bool digit = when[i] >= '0' && when[i] <= '9';
        if (form[i] == 'd' ? !digit : when[i] != form[i]) return false;
    }
    const auto number = [&](std::size_t at) { return (when[at] - '0') * 10 + (when[at + 1] - '0'); };
    return number(5) >= 1 && number(5) <= 12 && number(8) >= 1 && number(8) <= 31 && number(11) <= 23 &&
           number(14) <= 59;
}

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A name for a new recording (a recording never writes over a file: one
// left by an earlier run is removed first).
fs::path RecordingFile(const std::string& name) {
    const fs::path dir = fs::path(CT_BINARY_DIR) / "replay-runs" / "recordings";
    fs::create_directories(dir);
    fs::remove(dir / (name + ".txt"));
    return dir / (name + ".txt");
}

struct Session {
    const char* name;
    const char* script;
    int exitCode;
};

// Each session leans on one way keys and time can meet.
const Session Sessions[] = {
    // A name with a correction, keys typed ahead while a page draws, Esc at a page end.
    {"name-and-esc", "keys Dx<Backspace>ana<Enter> x x\nwait 1\nkeys <Esc>\n", 0},
    // Page 2 animates until a key comes: keys pressed inside its Delays, a
    // key without a character (PgUp back to the contents page), an F-key.
    {"animation-keys",
     "keys <Enter>\nwait 1\nkeys x\nwait 2345\nkeys 1\nwait 777\nkeys <PgUp>\nwait 5\n"
     "keys <F1> 1\nwait 4321\nkeys x\n",
     100},
    // Random times on pages 17 and 16, a wrong answer's beep, the special keys.
    {"random-times",
     "keys <Enter>\nwait 1\nkeys x\nwait 1\nkeys 6\nwait 1\nkeys <PgUp>\nwait 1\n"
     "keys 3 <Enter> 1 2 <Enter>\nwait 1500\nkeys 4 4 4\nwait 10000\nkeys nnv,<Space>\n",
     100},
    // A right answer on page 22 and keys typed into its praise: the first
    // stops it, the praise drops the rest, the next question goes on.
    {"praise-cut-short",
     "keys <Enter>\nwait 1\nkeys x\nwait 1\nkeys 8\nwait 1\nkeys <Enter>\nwait 1\n"
     "keys 5<Enter> 11 1993\nwait 1\nkeys <Enter>\nwait 1\nkeys 2\nwait 2500\nkeys x y z\n"
     "wait 3\nkeys 1<Enter> 6<Enter> 93<Enter>\nwait 11000\nkeys <Enter>\nwait 1\nkeys <Enter>\n",
     0},
};

TEST(Recorder, RecordedSessionPlaysAgainAlike) {
    for (const Session& s : Sessions) {
        SCOPED_TRACE(s.name);
        const fs::path recording = RecordingFile(s.name);
        ReplayOptions first;
        first.seed = 4711;
        first.extraArgs = {"--record", recording.string()};
        const ReplayRun original = RunReplay(s.script, first);
        ASSERT_EQ(original.exitCode, s.exitCode) << original.stderrText;

        const std::string text = ReadFile(recording);
        // The header names the program and the minute the session began, in UTC.
        const std::string head = "# clock-tutorial-replay " CT_VERSION ": a session recorded ";
        ASSERT_TRUE(text.starts_with(head)) << text;
        EXPECT_TRUE(IsUtcMinute(text.substr(head.size(), text.find('\n') - head.size()))) << text;
        EXPECT_NE(text.find("\nseed 4711\n"), std::string::npos) << text;

        ReplayOptions again;
        again.seed.reset();  // the recording's own seed line
        const ReplayRun replayed = RunReplay(text, again);
        EXPECT_EQ(replayed.exitCode, s.exitCode) << replayed.stderrText;
        EXPECT_EQ(replayed.trace, original.trace);
    }
}

TEST(Recorder, SeedOfTheTimeOfDayIsWrittenDown) {
    // Without --seed the session draws from a seed of the time of day; the
    // recording keeps it, so its random draws come again.
    const fs::path recording = RecordingFile("time-of-day");
    ReplayOptions first;
    first.seed.reset();
    first.extraArgs = {"--record", recording.string()};
    const ReplayRun original = RunReplay(Sessions[2].script, first);
    ASSERT_FALSE(TraceLines(original, "random").empty());
    ReplayOptions again;
    again.seed.reset();
    const ReplayRun replayed = RunReplay(ReadFile(recording), again);
    EXPECT_EQ(replayed.trace, original.trace);
}

TEST(Recorder, UnwritableRecordingEndsBeforeTheProgram) {
    const std::string nowhere = (fs::path(CT_BINARY_DIR) / "no-such-folder" / "r.txt").string();
    ReplayOptions options;
    options.extraArgs = {"--record", nowhere};
    const ReplayRun run = RunReplay("keys <Esc>\n", options);
    EXPECT_EQ(run.exitCode, 64);
    EXPECT_NE(run.stderrText.find("cannot write the recording"), std::string::npos) << run.stderrText;
    EXPECT_EQ(run.trace, std::vector<std::string>{"t=0 exit 64"});
}

TEST(Recorder, ScriptSeedLineIsReadAndCheckedAndAnOptionMustAgree) {
    constexpr const char* Script =
        "seed 99\nkeys <Enter>\nwait 1\nkeys x\nwait 1\nkeys 6\nwait 1\nkeys <PgUp>\n"
        "wait 1\nkeys 3\n";
    ReplayOptions byScript;
    byScript.seed.reset();
    ReplayOptions byOption;
    byOption.seed = 99;
    ReplayOptions otherSeed;
    otherSeed.seed = 1234;
    const auto draws = [](const ReplayRun& run) { return TraceLines(run, "random"); };
    EXPECT_EQ(draws(RunReplay(Script, byScript)), draws(RunReplay(Script, byOption)));
    const ReplayRun disagreeing = RunReplay(Script, otherSeed);
    EXPECT_EQ(disagreeing.exitCode, 64);
    EXPECT_NE(disagreeing.stderrText.find("--seed 1234 does not agree with the script's \"seed 99\""),
              std::string::npos)
        << disagreeing.stderrText;
    EXPECT_EQ(disagreeing.trace, std::vector<std::string>{"t=0 exit 64"});

    const ReplayRun bad = RunReplay("seed -1\n", byScript);
    EXPECT_EQ(bad.exitCode, 64);
    EXPECT_NE(bad.stderrText.find("script line 1: seed needs a whole number"), std::string::npos) << bad.stderrText;
}

TEST(Recorder, ARecordingIsANewFileOrNothing) {
    // A recording never writes over anything, follows no link and never
    // waits on what it opened; each refusal is 64 before the program starts.
    const fs::path dir = fs::path(CT_BINARY_DIR) / "replay-runs" / "recording-names";
    fs::remove_all(dir);
    fs::create_directories(dir / "folder");
    const std::string sent = "# a recording made before, not sent yet\n";
    std::ofstream(dir / "old.txt") << sent;
    fs::create_symlink(dir / "elsewhere.txt", dir / "link.txt");
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    struct Case {
        std::string arg;
        const char* reason;
    };
    const Case cases[] = {
        {"--record=" + (dir / "old.txt").string(), "a file of that name is there already"},
        {"--record=" + (dir / "link.txt").string(), "it is a symbolic link"},
        {"--record=" + (dir / "fifo").string(), "it is not a regular file"},
        {"--record=/dev/full", "it is not a regular file"},
        {"--record=" + (dir / "folder").string(), "it is a folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arg);
        ReplayOptions options;
        options.extraArgs = {c.arg};
        const ReplayRun run = RunReplay("keys <Esc>\n", options);
        EXPECT_EQ(run.exitCode, 64);
        EXPECT_NE(run.stderrText.find("cannot write the recording"), std::string::npos) << run.stderrText;
        EXPECT_NE(run.stderrText.find(c.reason), std::string::npos) << run.stderrText;
        EXPECT_EQ(std::count(run.stderrText.begin(), run.stderrText.end(), '\n'), 1) << run.stderrText;
        EXPECT_EQ(run.trace, std::vector<std::string>{"t=0 exit 64"});
    }
    EXPECT_EQ(ReadFile(dir / "old.txt"), sent);
    EXPECT_FALSE(fs::exists(dir / "elsewhere.txt"));
}

TEST(Recorder, WindowProgramRefusesARecordingItCannotWrite) {
    // All fail before any window opens, so no display is needed.
    const fs::path old = RecordingFile("window-old");
    std::ofstream(old) << "kept\n";
    for (const std::string& args : {std::string(" --record"), std::string(" --record="),
                                    std::string(" --record /nonexistent-folder/r.txt"), " --record=" + old.string()}) {
        const std::string command = std::string(CT_PROGRAM_BINARY) + args + " 2>/dev/null";
        const int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status)) << args;
        EXPECT_EQ(WEXITSTATUS(status), 64) << args;
    }
    EXPECT_EQ(ReadFile(old), "kept\n");
}

// A window host reduced to what matters here: a key the pupil presses comes
// out of the wait for a key, in the same millisecond as the poll before it.
class KeyAtOnceHost final : public platform::Host {
public:
    bool OpenDisplay(std::string& /*reason*/) override { return true; }
    void CloseDisplay() override {}
    void WaitForKey() override { keyboard::PushKey({'a', 0x1E}); }
    void PollKeys() override {}
    void Wait(unsigned /*ms*/) override {}
    std::uint64_t NowMs() override { return 0; }
    void StartSound(unsigned /*hz*/) override {}
    void StopSound() override {}
    std::uint32_t RandomSeed() override { return 1; }
};

// The script's key lines after the note at its top.
std::string RecordedKeys(bool pollFirst) {
    std::array<int, 2> pipeEnds{};
    EXPECT_EQ(::pipe(pipeEnds.data()), 0);
    KeyAtOnceHost window;
    {
        replay::Recorder recorder(window, pipeEnds[1], "test", "pipe");  // closes its end when it goes
        platform::InstallHost(&recorder);
        keyboard::ResetKeyboard();
        if (pollFirst) {
            EXPECT_FALSE(KeyPressed());
        }
        EXPECT_EQ(ReadKey(), 'a');
        platform::InstallHost(nullptr);
    }
    std::string keys;
    std::array<char, 256> piece{};
    for (ssize_t got = 0; (got = ::read(pipeEnds[0], piece.data(), piece.size())) > 0;) {
        keys.append(piece.data(), static_cast<std::size_t>(got));
    }
    ::close(pipeEnds[0]);
    // Without the note and the settings at its top.
    std::string lines;
    std::istringstream in(keys);
    for (std::string line; std::getline(in, line);) {
        if (!line.starts_with("#") && !line.starts_with("topic ") && !line.starts_with("hints ")) lines += line + '\n';
    }
    return lines;
}

TEST(Recorder, KeyAfterAPollThatFoundNoneComesAMomentLater) {
    // In the replay a key pressed at the moment of that poll would be taken
    // by it (and by a FlushKeys, dropped); the pupil pressed it after.
    EXPECT_EQ(RecordedKeys(true), "wait 1\nkeys a\n");
    EXPECT_EQ(RecordedKeys(false), "keys a\n");
}

// The settings that change what happens are in the recording's head, and
// the replay plays the recording with them; told otherwise on its command
// line, it says so and stops before the program starts.
TEST(Recorder, ARecordingHoldsItsTopicAndHintsAndPlaysWithThem) {
    // Topic 2 (page 6) after the greeting, a key in its animation, Esc.
    constexpr const char* Script = "keys Dana<Enter>\nwait 1\nkeys x\nwait 2500\nkeys x\nwait 1\nkeys <Esc>\n";
    const fs::path recording = RecordingFile("topic-and-hints");
    ReplayOptions first;
    first.seed = 5;
    first.hints = true;
    first.extraArgs = {"--topic", "2", "--record", recording.string()};
    const ReplayRun original = RunReplay(Script, first);
    ASSERT_EQ(original.exitCode, 0) << original.stderrText;
    ASSERT_NE(std::find(original.trace.begin(), original.trace.end(), "t=0 page 0"), original.trace.end());
    const std::string text = ReadFile(recording);
    EXPECT_NE(text.find("\ntopic 2\nhints on\n"), std::string::npos) << text;

    ReplayOptions plain;  // the recording's own settings, nothing on the command line
    plain.seed.reset();
    plain.hints = true;
    const ReplayRun replayed = RunReplay(text, plain);
    EXPECT_EQ(replayed.exitCode, 0) << replayed.stderrText;
    EXPECT_EQ(replayed.trace, original.trace);
    EXPECT_EQ(TraceEvents(replayed, "page"), (std::vector<std::string>{"page 0", "page 6", "page 7"}));

    struct Case {
        std::vector<std::string> args;
        bool hints;
        const char* says;  // empty: it agrees and plays
    };
    const Case cases[] = {
        {{"--topic", "2"}, true, ""},
        {{"--seed=5"}, true, ""},
        {{"--topic", "3"}, true, "--topic 3 does not agree with the script's \"topic 2\""},
        {{"--seed", "6"}, true, "--seed 6 does not agree with the script's \"seed 5\""},
        {{}, false, "--no-hints does not agree with the script's \"hints on\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        ReplayOptions options;
        options.seed.reset();
        options.hints = c.hints;
        options.extraArgs = c.args;
        const ReplayRun run = RunReplay(text, options);
        if (*c.says == 0) {
            EXPECT_EQ(run.trace, original.trace) << run.stderrText;
            continue;
        }
        EXPECT_EQ(run.exitCode, 64);
        EXPECT_NE(run.stderrText.find(c.says), std::string::npos) << run.stderrText;
        EXPECT_EQ(std::count(run.stderrText.begin(), run.stderrText.end(), '\n'), 1) << run.stderrText;
        EXPECT_EQ(run.trace, std::vector<std::string>{"t=0 exit 64"});
    }
}

// A recording cut short in its last line (a full disk, a copy that
// stopped) plays up to the line before, and says so; a script written by
// hand that ends without a line end is read whole, as before.
TEST(Recorder, ARecordingCutInItsLastLinePlaysUpToIt) {
    const fs::path recording = RecordingFile("cut");
    ReplayOptions first;
    first.seed = 8;
    first.extraArgs = {"--record", recording.string()};
    const ReplayRun original = RunReplay(Sessions[0].script, first);
    ASSERT_EQ(original.exitCode, 0) << original.stderrText;
    const std::string text = ReadFile(recording);
    // Cut in the middle of the line of the last key, <Esc>.
    const std::size_t esc = text.rfind("keys <Esc>\n");
    ASSERT_NE(esc, std::string::npos) << text;
    const std::string cut = text.substr(0, esc + 7);
    ReplayOptions again;
    again.seed.reset();
    const ReplayRun replayed = RunReplay(cut, again);
    EXPECT_EQ(replayed.exitCode, 100) << replayed.stderrText;  // the keys ran out where the Esc was
    EXPECT_NE(replayed.stderrText.find("is a recording cut short: its line"), std::string::npos) << replayed.stderrText;
    EXPECT_NE(replayed.stderrText.find("\"keys <E\" has no line end"), std::string::npos) << replayed.stderrText;
    const ReplayRun upToIt = RunReplay(text.substr(0, esc), again);
    EXPECT_EQ(replayed.trace, upToIt.trace);

    const ReplayRun byHand = RunReplay("keys <Esc", again);
    EXPECT_EQ(byHand.exitCode, 64);
    EXPECT_NE(byHand.stderrText.find("script line 1: a < without its >"), std::string::npos) << byHand.stderrText;
}

// A host whose pupil presses each key after a long time away.
class AwayHost final : public platform::Host {
public:
    explicit AwayHost(std::uint64_t away) : away_(away) {}
    bool OpenDisplay(std::string& /*reason*/) override { return true; }
    void CloseDisplay() override {}
    void WaitForKey() override {
        now_ += away_;
        keyboard::PushKey({'a', 0x1E});
    }
    void PollKeys() override {}
    void Wait(unsigned /*ms*/) override {}
    std::uint64_t NowMs() override { return now_; }
    void StartSound(unsigned /*hz*/) override {}
    void StopSound() override {}
    std::uint32_t RandomSeed() override { return 1; }

private:
    std::uint64_t away_;
    std::uint64_t now_ = 0;
};

// A session idle for more than a day is written as the replay reads it: the
// waits add up to a day at most, and a comment says where a wait was cut.
TEST(Recorder, WaitsAreCutToADayInAll) {
    const fs::path path = RecordingFile("idle-days");
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    ASSERT_GE(fd, 0);
    constexpr std::uint64_t Hour = 3600 * 1000;
    AwayHost away(20 * Hour);
    {
        replay::Recorder recorder(away, fd, "test", path.string());
        platform::InstallHost(&recorder);
        keyboard::ResetKeyboard();
        for (int i = 0; i < 3; ++i) EXPECT_EQ(ReadKey(), 'a');
        platform::InstallHost(nullptr);
    }
    const std::string text = ReadFile(path);
    EXPECT_NE(text.find("\nwait 72000000\nkeys a\n# a wait of 72000000 ms was cut to 14400000 ms"), std::string::npos)
        << text;
    EXPECT_NE(text.find("\nwait 14400000\nkeys a\nkeys a\n"), std::string::npos) << text;
    std::optional<std::uint32_t> seed;
    const auto error = replay::CheckScript(text, seed);
    EXPECT_FALSE(error.has_value()) << error->message;
}

}  // namespace
