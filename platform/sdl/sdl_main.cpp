// clock-tutorial: the tutorial in a window.
//
//   clock-tutorial [--record FILE] [--topic N] [--seed N] [--no-hints] [--summary FILE]
//
// --record FILE writes what the pupil types, with the times between the
// keys, the random seed and the session's settings, as a script that
// clock-tutorial-replay plays again (platform/replay/recorder.h). FILE must
// be a new file: an existing name is refused (exit 64), so is a recording
// that cannot be written. --topic N: after the greeting, topic N of the
// contents page (1..8) instead of the contents page. --seed N: the random
// generator's seed (0..4294967295) instead of the time of day, as the replay
// host's --seed. --no-hints: no hint line on a second try. --summary FILE:
// the session's summary, written when the program ends into a new file made
// as a recording is (- for standard output). Every option
// takes its value as --name VALUE or --name=VALUE; an unknown argument or a
// missing value is refused with one line and the usage (exit 64).
#include <array>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host.h"
#include "platform/replay/command_line.h"
#include "platform/replay/recorder.h"
#include "platform/replay/recording.h"
#include "platform/replay/replay_script.h"
#include "platform/replay/summary_file.h"
#include "platform/sdl/sdl_host.h"
#include "platform/summary.h"
#include "platform/system.h"
#include "shell/tutorial.h"

namespace {

constexpr int CommandLineError = replay::RecordingErrorExit;

constexpr std::string_view Usage =
    "usage: clock-tutorial [--record FILE] [--topic N] [--seed N] [--no-hints] [--summary FILE]\n";

constexpr std::array Options{
    replay::CommandOption{"--record", "a file name"},
    replay::CommandOption{"--topic", "a topic of the contents page, 1..8"},
    replay::CommandOption{"--seed", "a whole number 0..4294967295"},
    replay::CommandOption{"--no-hints", ""},
    replay::CommandOption{"--summary", "a file name"},
    replay::CommandOption{"--help", ""},
};

int Refuse(const std::string& message) {
    std::fprintf(stderr, "clock-tutorial: %s\n%.*s", message.c_str(), static_cast<int>(Usage.size()), Usage.data());
    return CommandLineError;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<replay::GivenOption> given;
    if (std::string error;
        !replay::ReadCommandLine({argv + 1, static_cast<std::size_t>(argc - 1)}, Options, given, error)) {
        return Refuse(error);
    }
    std::optional<std::string> record;
    std::optional<std::string> summaryName;
    std::optional<std::uint32_t> seed;
    StartOptions options;
    for (const replay::GivenOption& option : given) {
        if (option.name == "--help") {
            std::fwrite(Usage.data(), 1, Usage.size(), stdout);
            return 0;
        }
        if (option.name == "--record") record = option.value;
        if (option.name == "--summary") summaryName = option.value;
        if (option.name == "--no-hints") options.hints = false;
        if (option.name == "--topic") {
            const auto topic = replay::WholeNumber(option.value);
            if (!topic || !IsTopic(static_cast<int>(*topic)))
                return Refuse("--topic needs a topic of the contents page, 1..8, not " + replay::Quoted(option.value));
            options.topic = static_cast<int>(*topic);
        }
        if (option.name == "--seed") {
            seed = replay::WholeNumber(option.value);
            if (!seed) return Refuse("--seed needs a whole number 0..4294967295, not " + replay::Quoted(option.value));
        }
    }

    // The session's summary, as text: a new file made before the window
    // opens (- for standard output), written when the program ends.
    if (std::string reason; summaryName && !replay::WriteSummaryAtEnd(*summaryName, platform::SummaryForm::Text,
                                                                      "clock-tutorial", reason)) {
        std::fprintf(stderr, "clock-tutorial: cannot write the summary %s: %s\n", replay::Escaped(*summaryName).c_str(),
                     reason.c_str());
        return CommandLineError;
    }

    // The host lives in main's frame, which exit() does not unwind: every end
    // of the program closes the window through Finish first, and an end
    // forced from below (the display library giving up on a lost display)
    // must not wait on the dead display in a destructor.
    sdlhost::SdlHost host;
    if (seed) host.FixSeed(*seed);
    platform::InstallHost(&host);
    if (std::string reason; record && !replay::StartRecording(host, *record, "clock-tutorial " CT_VERSION,
                                                              {options.topic, options.hints}, reason)) {
        std::fprintf(stderr, "clock-tutorial: cannot write the recording %s: %s\n", replay::Escaped(*record).c_str(),
                     reason.c_str());
        return CommandLineError;
    }
    Halt(RunTutorial(options));
}
