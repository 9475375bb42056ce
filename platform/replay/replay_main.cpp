// clock-tutorial-replay: runs the tutorial headless on a script of keys.
//
//   clock-tutorial-replay [--dir DIR] [--script FILE] [--shots OUTDIR]
//                         [--trace FILE] [--seed N] [--fail-graphics]
//                         [--record FILE] [--topic N] [--no-hints]
//                         [--summary FILE] [--summary-json FILE]
//
// DIR: the working directory of the program, where it finds tikoda.txt
// (default: the current one). FILE: the script, - for standard input (without
// --script the script is empty). OUTDIR: where shots are written (default:
// the current directory; made when missing). --trace FILE: the trace (- for
// standard output; without it none is written): a new file, or a regular
// file named again (replaced), never written through a link; a trace that
// cannot be written whole ends the run with 64. --seed N: the random seed
// (default: the script's seed line, else the time of day). --fail-graphics:
// graphics start-up fails. --record FILE: the recorder writes the keys the
// program read as a new script, as the window program's --record does (the
// tests check with it that a recording plays the same session again).
// --topic N: after the greeting, topic N of the contents page (1..8) instead
// of the contents page, as the window program's --topic does. --no-hints: no
// hint line on a second try. A script's own settings (its seed, topic and
// hints lines, as a recording's head holds them) are applied; the same
// setting on the command line must agree with the script's, or the run
// stops with 64 before the program starts. --summary FILE, --summary-json
// FILE: the session's summary, as text and as JSON lines, written when the
// program ends, each into a new file made as a recording is (- for standard
// output).
// Every option takes its value as --name VALUE or --name=VALUE.
// Paths are taken relative to the directory the replay was started in.
//
// Exit status: the program's own, 100 when it wanted a key after the last
// one of the script, 64 for a script or command-line error.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/file_read.h"
#include "platform/host.h"
#include "platform/replay/command_line.h"
#include "platform/replay/recording.h"
#include "platform/replay/replay_host.h"
#include "platform/replay/replay_script.h"
#include "platform/replay/summary_file.h"
#include "platform/summary.h"
#include "platform/system.h"
#include "shell/tutorial.h"

namespace {

constexpr std::string_view Usage =
    "usage: clock-tutorial-replay [--dir DIR] [--script FILE] [--shots OUTDIR] [--trace FILE] [--seed N] "
    "[--fail-graphics] [--record FILE] [--topic N] [--no-hints] [--summary FILE] [--summary-json FILE]\n";

constexpr std::array Options{
    replay::CommandOption{"--dir", "a folder"},
    replay::CommandOption{"--script", "a file (- for standard input)"},
    replay::CommandOption{"--shots", "a folder"},
    replay::CommandOption{"--trace", "a file (- for standard output)"},
    replay::CommandOption{"--seed", "a whole number 0..4294967295"},
    replay::CommandOption{"--fail-graphics", ""},
    replay::CommandOption{"--record", "a file name"},
    replay::CommandOption{"--topic", "a topic of the contents page, 1..8"},
    replay::CommandOption{"--no-hints", ""},
    replay::CommandOption{"--summary", "a file name"},
    replay::CommandOption{"--summary-json", "a file name"},
    replay::CommandOption{"--help", ""},
};

struct Arguments {
    std::optional<std::string> dir;
    std::optional<std::string> script;
    std::optional<std::string> shots;
    std::optional<std::string> trace;
    std::optional<std::string> record;
    std::optional<std::string> summary;
    std::optional<std::string> summaryJson;
    std::optional<std::uint32_t> seed;
    std::optional<int> topic;
    std::optional<bool> hints;  // --no-hints: false
    bool failGraphics = false;
    bool help = false;
};

void Complain(const std::string& message) { std::cerr << "clock-tutorial-replay: " << message << '\n'; }

// false with a message on a bad command line.
bool ParseArguments(int argc, char** argv, Arguments& args) {
    std::vector<replay::GivenOption> given;
    std::string error;
    if (!replay::ReadCommandLine({argv + 1, static_cast<std::size_t>(argc - 1)}, Options, given, error)) {
        Complain(error);
        return false;
    }
    for (const replay::GivenOption& option : given) {
        const std::string_view name = option.name;
        const std::string& value = option.value;
        if (name == "--fail-graphics") args.failGraphics = true;
        if (name == "--no-hints") args.hints = false;
        if (name == "--help") args.help = true;
        if (name == "--dir") args.dir = value;
        if (name == "--script") args.script = value;
        if (name == "--shots") args.shots = value;
        if (name == "--trace") args.trace = value;
        if (name == "--record") args.record = value;
        if (name == "--summary") args.summary = value;
        if (name == "--summary-json") args.summaryJson = value;
        if (name == "--topic") {
            const auto topic = replay::WholeNumber(value);
            if (!topic || !IsTopic(static_cast<int>(*topic))) {
                Complain("--topic needs a topic of the contents page, 1..8, not " + replay::Quoted(value));
                return false;
            }
            args.topic = static_cast<int>(*topic);
        }
        if (name == "--seed") {
            args.seed = replay::WholeNumber(value);
            if (!args.seed) {
                Complain("--seed needs a whole number 0..4294967295, not " + replay::Quoted(value));
                return false;
            }
        }
    }
    return true;
}

// The script: a regular file (or standard input) of at most 16 MiB.
bool ReadScript(const std::optional<std::string>& name, std::string& text) {
    if (!name) return true;
    platform::FileReader file;
    if (*name == "-") {
        file.OpenDescriptor(STDIN_FILENO);
    } else if (file.Open(*name) != 0) {
        Complain("the script " + replay::Escaped(*name) + " " + file.Reason());
        return false;
    }
    std::array<char, 65536> piece{};
    while (const std::size_t got = file.Read(piece)) text.append(piece.data(), got);
    if (file.Close() != 0) {
        Complain("the script " + replay::Escaped(*name) + " " + file.Reason());
        return false;
    }
    return true;
}

// The trace: standard output for -, else a new file or a regular file of
// that name (replaced: naming it again is the choice), never through a
// link, and nothing that makes it wait. nullptr with the reason.
std::FILE* OpenTrace(const std::string& name, std::string& reason) {
    if (name == "-") return stdout;
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
    if (fd < 0) {
        const int error = errno;
        reason = error == ELOOP ? "it is a symbolic link (a trace is not written through one: give another name)"
                                : std::strerror(error);
        return nullptr;
    }
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && ::ftruncate(fd, 0) != 0) {
        reason = std::strerror(errno);
        ::close(fd);
        return nullptr;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    std::FILE* trace = ::fdopen(fd, "w");
    if (trace == nullptr) {
        reason = std::strerror(errno);
        ::close(fd);
    }
    return trace;
}

// The end of a run that never started the program.
int FailBeforeStart(std::FILE* trace) {
    if (trace != nullptr) {
        std::fputs("t=0 exit 64\n", trace);
        std::fflush(trace);
    }
    return replay::ScriptErrorExit;
}

// A setting given both on the command line and in the script: they must
// agree. false with the message when they do not.
bool Agree(bool bothGiven, bool same, const std::string& option, const std::string& scriptLine) {
    if (!bothGiven || same) return true;
    Complain(option + " does not agree with the script's \"" + scriptLine +
             "\": a recording plays with the settings it was made with (leave " + option + " out)");
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    Arguments args;
    if (!ParseArguments(argc, argv, args)) {
        std::cerr << Usage;
        return replay::ScriptErrorExit;
    }
    if (args.help) {
        std::cout << Usage;
        return 0;
    }

    std::FILE* trace = nullptr;
    if (args.trace) {
        std::string reason;
        trace = OpenTrace(*args.trace, reason);
        if (trace == nullptr) {
            Complain("cannot write the trace " + replay::Escaped(*args.trace) + ": " + reason);
            return replay::ScriptErrorExit;
        }
    }

    replay::ReplaySettings settings;
    if (!ReadScript(args.script, settings.script)) return FailBeforeStart(trace);
    // A recording cut short (a full disk) plays up to its last whole line.
    if (const auto cut = replay::CutRecordingLine(settings.script)) {
        const std::size_t end = settings.script.rfind('\n');
        const std::string_view lost = std::string_view(settings.script).substr(end + 1);
        Complain("the script " + replay::Escaped(args.script.value_or("-")) + " is a recording cut short: its line " +
                 std::to_string(*cut) + " " + replay::Quoted(lost) +
                 " has no line end and is left out; it plays up to line " + std::to_string(*cut - 1));
        settings.script.resize(end + 1);
    }
    replay::ScriptSettings scripts;
    if (const auto error = replay::CheckScript(settings.script, scripts)) {
        Complain("script line " + std::to_string(error->line) + ": " + error->message);
        return FailBeforeStart(trace);
    }
    if (scripts.topic && *scripts.topic != 0 && !IsTopic(static_cast<int>(*scripts.topic))) {
        Complain("script line " + std::to_string(scripts.topicLine) +
                 ": topic needs a topic of the contents page, 1..8 (0: none), not " + std::to_string(*scripts.topic));
        return FailBeforeStart(trace);
    }
    const int scriptTopic = static_cast<int>(scripts.topic.value_or(0));
    const int topic = args.topic.value_or(scriptTopic);
    const bool hints = args.hints.value_or(scripts.hints.value_or(true));
    const std::uint32_t seed = args.seed.value_or(scripts.seed.value_or(0));
    if (!Agree(args.seed && scripts.seed, seed == scripts.seed.value_or(0), "--seed " + std::to_string(seed),
               "seed " + std::to_string(scripts.seed.value_or(0))) ||
        !Agree(args.topic && scripts.topic, topic == scriptTopic, "--topic " + std::to_string(topic),
               "topic " + std::to_string(scriptTopic)) ||
        !Agree(args.hints && scripts.hints, hints == scripts.hints.value_or(hints), "--no-hints", "hints on")) {
        return FailBeforeStart(trace);
    }

    std::error_code ec;
    const std::filesystem::path shots = std::filesystem::absolute(args.shots.value_or("."), ec);
    if (!ec) std::filesystem::create_directories(shots, ec);
    if (ec) {
        Complain("cannot make the shots folder " + replay::Escaped(args.shots.value_or(".")) + ": " + ec.message());
        return FailBeforeStart(trace);
    }
    // The recording and the summaries are named from the folder the replay
    // started in (a summary named - goes to standard output).
    for (std::optional<std::string>* name : {&args.record, &args.summary, &args.summaryJson}) {
        if (*name && !(*name)->empty() && **name != "-") {
            const std::filesystem::path absolute = std::filesystem::absolute(**name, ec);
            if (!ec) *name = absolute.string();
        }
    }
    // The summaries are made before the program starts.
    for (const auto& [name, form] : {std::pair{&args.summary, platform::SummaryForm::Text},
                                     std::pair{&args.summaryJson, platform::SummaryForm::Json}}) {
        if (!*name) continue;
        if (std::string reason; !replay::WriteSummaryAtEnd(**name, form, "clock-tutorial-replay", reason)) {
            Complain("cannot write the summary " + replay::Escaped(**name) + ": " + reason);
            return FailBeforeStart(trace);
        }
    }
    if (args.dir) {
        std::filesystem::current_path(*args.dir, ec);
        if (ec) {
            Complain("cannot change to the folder " + replay::Escaped(*args.dir) + ": " + ec.message());
            return FailBeforeStart(trace);
        }
    }

    StartOptions options;
    options.topic = topic;
    options.hints = hints;

    settings.shotsDir = shots;
    settings.seed = args.seed ? args.seed : scripts.seed;
    settings.failGraphics = args.failGraphics;
    settings.trace = trace;
    settings.traceName = args.trace.value_or("");
    settings.closeTrace = trace != nullptr && trace != stdout;
    static replay::ReplayHost host(std::move(settings));
    platform::InstallHost(&host);
    if (std::string reason;
        args.record && !replay::StartRecording(host, *args.record, "clock-tutorial-replay " CT_VERSION,
                                               {options.topic, options.hints}, reason)) {
        Complain("cannot write the recording " + replay::Escaped(*args.record) + ": " + reason);
        return FailBeforeStart(trace);
    }
    Halt(RunTutorial(options));
}
