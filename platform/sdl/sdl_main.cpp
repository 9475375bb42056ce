// clock-tutorial: the tutorial in a window.
//
//   clock-tutorial [--record FILE]
//
// --record FILE (or --record=FILE) writes what the pupil types, with the
// times between the keys and the random seed, as a script that
// clock-tutorial-replay plays again (platform/replay/recorder.h). FILE must
// be a new file: an existing name is refused (exit 64), so is a recording
// that cannot be written. Other arguments are ignored.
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

}  // namespace

int main(int argc, char** argv) {
    std::optional<std::string> record;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--record" && i + 1 < argc) {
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
    platform::InstallHost(&host);
    if (std::string reason; record && !replay::StartRecording(host, *record, "clock-tutorial " CT_VERSION, reason)) {
        std::fprintf(stderr, "clock-tutorial: cannot write the recording %s: %s\n", record->c_str(), reason.c_str());
        return CommandLineError;
    }
    Halt(RunTutorial());
}
