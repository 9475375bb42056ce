// clock-tutorial: the tutorial in a window.
//
//   clock-tutorial [--record FILE] [--topic N] [--seed N]
//
// --record FILE (or --record=FILE) writes what the pupil types, with the
// times between the keys and the random seed, as a script that
// clock-tutorial-replay plays again (platform/replay/recorder.h). FILE must
// be a new file: an existing name is refused (exit 64), so is a recording
// that cannot be written. --topic N: after the greeting, topic N of the
// contents page (1..8) instead of the contents page. --seed N: the random
// generator's seed (0..4294967295) instead of the time of day, as the replay
// host's --seed. Other arguments are ignored.
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "platform/host.h"
#include "platform/replay/recorder.h"
#include "platform/replay/recording.h"
#include "platform/sdl/sdl_host.h"
#include "platform/system.h"
#include "shell/tutorial.h"

namespace {

constexpr int CommandLineError = replay::RecordingErrorExit;

// A whole number 0..most in decimal, or nothing.
std::optional<std::uint32_t> WholeNumber(std::string_view text, std::uint64_t most) {
    if (text.empty() || text.size() > 10) return std::nullopt;
    std::uint64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + static_cast<unsigned>(c - '0');
    }
    if (value > most) return std::nullopt;
    return static_cast<std::uint32_t>(value);
}

}  // namespace

int main(int argc, char** argv) {
    std::optional<std::string> record;
    std::optional<std::uint32_t> seed;
    int topic = 0;  // --topic N: after the greeting, that topic
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--topic" || arg == "--seed") {
            const bool isTopic = arg == "--topic";
            const auto value = i + 1 < argc ? WholeNumber(argv[++i], UINT32_MAX) : std::nullopt;
            if (isTopic && value && IsTopic(static_cast<int>(*value))) {
                topic = static_cast<int>(*value);
            } else if (!isTopic && value) {
                seed = value;
            } else {
                std::fputs(isTopic ? "clock-tutorial: --topic needs a topic of the contents page, 1..8\n"
                                   : "clock-tutorial: --seed needs a whole number 0..4294967295\n",
                           stderr);
                return CommandLineError;
            }
        } else if (arg == "--record" && i + 1 < argc) {
            record = argv[++i];
        } else if (arg.starts_with("--record=")) {
            record = std::string(arg.substr(9));
        } else if (arg == "--record") {
            record = "";
        }
    }
    if (record && record->empty()) {
        std::fputs("clock-tutorial: --record needs a file name\n", stderr);
        return CommandLineError;
    }

    // The host lives in main's frame, which exit() does not unwind: every end
    // of the program closes the window through Finish first, and an end
    // forced from below (the display library giving up on a lost display)
    // must not wait on the dead display in a destructor.
    sdlhost::SdlHost host;
    if (seed) host.FixSeed(*seed);
    platform::InstallHost(&host);
    if (std::string reason; record && !replay::StartRecording(host, *record, "clock-tutorial " CT_VERSION, reason)) {
        std::fprintf(stderr, "clock-tutorial: cannot write the recording %s: %s\n", record->c_str(), reason.c_str());
        return CommandLineError;
    }
    Halt(RunTutorial(topic));
}
