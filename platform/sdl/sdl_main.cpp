// clock-tutorial: the tutorial in a window.
//
//   clock-tutorial [--record FILE]
//
// --record FILE writes what the pupil types, with the times between the
// keys and the random seed, as a script that clock-tutorial-replay plays
// again (platform/replay/recorder.h). Other arguments are ignored.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/host.h"
#include "platform/replay/recorder.h"
#include "platform/sdl/sdl_host.h"
#include "platform/system.h"
#include "shell/tutorial.h"

namespace {

constexpr int CommandLineError = 64;

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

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
            std::fputs("clock-tutorial: --record needs a file name\n", stderr);
            return CommandLineError;
        }
    }
    std::unique_ptr<std::FILE, FileCloser> recording;
    if (record) {
        recording.reset(std::fopen(record->c_str(), "w"));
        if (!recording) {
            std::fprintf(stderr, "clock-tutorial: cannot write the recording %s: %s\n", record->c_str(),
                         std::strerror(errno));
            return CommandLineError;
        }
    }

    // The host lives in main's frame, which exit() does not unwind: every end
    // of the program closes the window through Finish first, and an end
    // forced from below (the display library giving up on a lost display)
    // must not wait on the dead display in a destructor.
    sdlhost::SdlHost host;
    std::optional<replay::Recorder> recorder;
    if (recording) {
        recorder.emplace(host, recording.get(), "clock-tutorial " CT_VERSION);
        platform::InstallHost(&*recorder);
    } else {
        platform::InstallHost(&host);
    }
    Halt(RunTutorial());
}
