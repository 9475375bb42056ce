// clock-tutorial-replay: runs the tutorial headless on a script of keys.
//
//   clock-tutorial-replay [--dir DIR] [--script FILE] [--shots OUTDIR]
//                         [--trace FILE] [--seed N] [--fail-graphics]
//                         [--record FILE] [--topic N]
//
// DIR: the working directory of the program, where it finds tikoda.txt
// (default: the current one). FILE: the script, - for standard input (without
// --script the script is empty). OUTDIR: where shots are written (default:
// the current directory; made when missing). --trace FILE: the trace (- for
// standard output; without it none is written). --seed N: the random seed
// (default: the script's seed line, else the time of day). --fail-graphics:
// graphics start-up fails. --record FILE: the recorder writes the keys the
// program read as a new script, as the window program's --record does (the
// tests check with it that a recording plays the same session again).
// --topic N: after the greeting, topic N of the contents page (1..8) instead
// of the contents page, as the window program's --topic does.
// Paths are taken relative to the directory the replay was started in.
//
// Exit status: the program's own, 100 when it wanted a key after the last
// one of the script, 64 for a script or command-line error.
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/file_read.h"
#include "platform/host.h"
#include "platform/replay/recording.h"
#include "platform/replay/replay_host.h"
#include "platform/replay/replay_script.h"
#include "platform/system.h"
#include "shell/tutorial.h"

namespace {

constexpr std::string_view Usage =
    "usage: clock-tutorial-replay [--dir DIR] [--script FILE] [--shots OUTDIR] [--trace FILE] [--seed N] "
    "[--fail-graphics] [--record FILE] [--topic N] [--no-hints]\n";

struct Arguments {
    std::optional<std::string> dir;
    std::optional<std::string> script;
    std::optional<std::string> shots;
    std::optional<std::string> trace;
    std::optional<std::string> record;
    std::optional<std::uint32_t> seed;
    int topic = 0;
    bool failGraphics = false;
    bool hints = true;
    bool help = false;
};

void Complain(const std::string& message) { std::cerr << "clock-tutorial-replay: " << message << '\n'; }

std::optional<std::uint32_t> ParseSeed(std::string_view text) {
    if (text.empty() || text.size() > 10) return std::nullopt;
    std::uint64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + static_cast<unsigned>(c - '0');
    }
    if (value > UINT32_MAX) return std::nullopt;
    return static_cast<std::uint32_t>(value);
}

// false with a message on a bad command line.
bool ParseArguments(int argc, char** argv, Arguments& args) {
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        std::optional<std::string_view> inlineValue;
        if (const auto eq = arg.find('='); arg.starts_with("--") && eq != std::string_view::npos) {
            inlineValue = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
        }
        if (arg == "--fail-graphics" && !inlineValue) {
            args.failGraphics = true;
            continue;
        }
        if (arg == "--no-hints" && !inlineValue) {
            args.hints = false;
            continue;
        }
        if (arg == "--help" && !inlineValue) {
            args.help = true;
            continue;
        }
        std::optional<std::string>* target = nullptr;
        if (arg == "--dir") target = &args.dir;
        if (arg == "--script") target = &args.script;
        if (arg == "--shots") target = &args.shots;
        if (arg == "--trace") target = &args.trace;
        if (arg == "--record") target = &args.record;
        const bool isSeed = arg == "--seed";
        const bool isTopic = arg == "--topic";
        if (target == nullptr && !isSeed && !isTopic) {
            Complain("unknown argument \"" + std::string(argv[i]) + "\"");
            return false;
        }
        std::string value;
        if (inlineValue) {
            value = *inlineValue;
        } else if (i + 1 < argc) {
            value = argv[++i];
        } else {
            Complain(std::string(arg) + " needs a value");
            return false;
        }
        if (isTopic) {
            const auto topic = ParseSeed(value);
            if (!topic || !IsTopic(static_cast<int>(*topic))) {
                Complain("--topic needs a topic of the contents page, 1..8, not \"" + value + "\"");
                return false;
            }
            args.topic = static_cast<int>(*topic);
        } else if (isSeed) {
            args.seed = ParseSeed(value);
            if (!args.seed) {
                Complain("--seed needs a whole number 0..4294967295, not \"" + value + "\"");
                return false;
            }
        } else {
            *target = value;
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
        Complain("the script " + *name + " " + file.Reason());
        return false;
    }
    std::array<char, 65536> piece{};
    while (const std::size_t got = file.Read(piece)) text.append(piece.data(), got);
    if (file.Close() != 0) {
        Complain("the script " + *name + " " + file.Reason());
        return false;
    }
    return true;
}

// The end of a run that never started the program.
int FailBeforeStart(std::FILE* trace) {
    if (trace != nullptr) {
        std::fputs("t=0 exit 64\n", trace);
        std::fflush(trace);
    }
    return replay::ScriptErrorExit;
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
        trace = *args.trace == "-" ? stdout : std::fopen(args.trace->c_str(), "w");
        if (trace == nullptr) {
            Complain("cannot write the trace " + *args.trace + ": " + std::strerror(errno));
            return replay::ScriptErrorExit;
        }
    }

    replay::ReplaySettings settings;
    if (!ReadScript(args.script, settings.script)) return FailBeforeStart(trace);
    std::optional<std::uint32_t> scriptSeed;
    if (const auto error = replay::CheckScript(settings.script, scriptSeed)) {
        Complain("script line " + std::to_string(error->line) + ": " + error->message);
        return FailBeforeStart(trace);
    }

    std::error_code ec;
    const std::filesystem::path shots = std::filesystem::absolute(args.shots.value_or("."), ec);
    if (!ec) std::filesystem::create_directories(shots, ec);
    if (ec) {
        Complain("cannot make the shots folder " + args.shots.value_or(".") + ": " + ec.message());
        return FailBeforeStart(trace);
    }
    // The recording is named from the folder the replay started in.
    if (args.record && !args.record->empty()) {
        const std::filesystem::path record = std::filesystem::absolute(*args.record, ec);
        if (!ec) args.record = record.string();
    }
    if (args.dir) {
        std::filesystem::current_path(*args.dir, ec);
        if (ec) {
            Complain("cannot change to the folder " + *args.dir + ": " + ec.message());
            return FailBeforeStart(trace);
        }
    }

    settings.shotsDir = shots;
    settings.seed = args.seed ? args.seed : scriptSeed;
    settings.failGraphics = args.failGraphics;
    settings.trace = trace;
    static replay::ReplayHost host(std::move(settings));
    platform::InstallHost(&host);
    if (std::string reason;
        args.record && !replay::StartRecording(host, *args.record, "clock-tutorial-replay " CT_VERSION, reason)) {
        Complain("cannot write the recording " + *args.record + ": " + reason);
        return FailBeforeStart(trace);
    }
    StartOptions options;
    options.topic = args.topic;
    options.hints = args.hints;
    Halt(RunTutorial(options));
}
