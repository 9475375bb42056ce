// What the real program says on its console where there is no sound card and
// no GPU (this machine, under Xvfb): through a short session with a beep, and
// through one where GL is refused, it must say nothing; without any display,
// only its own "Graphics error:" line.
// The figure is the number of bytes of anything else.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/bench_support.h"

namespace {

std::string ReadAll(const std::string& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Bytes of what is not the program's own; prints the text when there is any.
std::size_t Noise(const std::string& what, const std::string& text, const std::string& own) {
    std::string rest = text;
    if (!own.empty() && rest.rfind(own, 0) == 0) {
        const std::size_t eol = rest.find('\n');
        rest.erase(0, eol == std::string::npos ? rest.size() : eol + 1);
    }
    if (!rest.empty()) std::printf("%s:\n%s\n", what.c_str(), rest.c_str());
    return rest.size();
}

// Runs the tutorial where graphics cannot start; it must say its own
// "Graphics error:" line and nothing else. The line, or "" when it is not there.
std::string FailedStart(const std::string& what, bench::SpawnOptions options, const std::vector<std::string>& env,
                        std::size_t& noise) {
    options.env = env;
    const bench::ChildEnd end = bench::WaitChild(bench::Spawn({CT_PROGRAM_BINARY}, options), 10);
    const std::string err = ReadAll(options.errFile);
    noise += Noise("standard output " + what, ReadAll(options.outFile), "");
    noise += Noise("standard error " + what, err, "Graphics error:");
    const bool own = err.rfind("Graphics error:", 0) == 0 && end.status == 1;
    std::printf("%s: exit code %d, %s\n", what.c_str(), end.status,
                own ? ("\"" + err.substr(0, err.find('\n')) + "\"").c_str() : "no Graphics error line");
    return own ? err : "";
}

}  // namespace

int main() {
    const bench::ScratchDir scratch;
    const std::string out = scratch.Path() + "/console";
    bench::SpawnOptions options;
    options.dir = CT_LESSON_DIR;
    options.outFile = out + ".out";
    options.errFile = out + ".err";
    std::size_t noise = 0;
    bool ownLines = true;
    {
        // A session: a key outside the name's key map beeps; then a name, two
        // turns of the clock, and Esc leaves the tutorial. Once as it is, once
        // where the display refuses GL (as an X server without direct
        // rendering does for indirect GL): the tutorial needs none.
        // Each on an X server of its own.
        for (const std::string what : {"a session with a beep", "a session with GL refused"}) {
            bench::PrivateX x;
            if (!x.Ok()) return 1;
            bench::SpawnOptions session = options;
            if (what.ends_with("refused")) session.env = {"LIBGL_ALWAYS_INDIRECT=1"};
            const pid_t pid = bench::Spawn({CT_PROGRAM_BINARY}, session);
            const std::string window = bench::WindowOf(pid, 10);
            const bool shown = bench::PollUntil([&] { return x.Pixel(512, 31) == 0x55FF55; }, 10, 0.01);
            bench::SleepSeconds(0.3);
            bench::RunAndRead(
                {"xdotool", "key", "--window", window, "--delay", "150", "1", "d", "Return", "2", "2", "Escape"});
            const bench::ChildEnd end = bench::WaitChild(pid, 10);
            std::printf("%s: %s, exit code %d\n", what.c_str(), shown ? "the greeting shown" : "no greeting",
                        end.status);
            ownLines &= shown && end.status == 0;
            noise += Noise("standard output of " + what, ReadAll(options.outFile), "");
            noise += Noise("standard error of " + what, ReadAll(options.errFile), "");
        }
    }
    // No X server at all.
    ownLines &= !FailedStart("without a display", options, {"DISPLAY=:1999"}, noise).empty();
    if (!ownLines) {
        std::printf(
            "a run did not end as it should (a session: the greeting, exit code 0; a failed start: its own "
            "line, 1)\n");
    }
    std::printf("console: %zu bytes from libraries (no sound card, no GPU, GL refused, no display; target 0)\n", noise);
    return ownLines ? 0 : 1;
}
