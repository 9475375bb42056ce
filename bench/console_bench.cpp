// What the real program says on its console where there is no sound card and
// no GPU (this machine, under Xvfb): through a short session with a beep, it
// must say nothing; without any display, only its own "Graphics error:" line.
// The figure is the number of bytes of anything else.
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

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

}  // namespace

int main() {
    const std::string out = "/tmp/ct-bench-console-" + std::to_string(getpid());
    bench::SpawnOptions options;
    options.dir = CT_LESSON_DIR;
    options.outFile = out + ".out";
    options.errFile = out + ".err";
    std::size_t noise = 0;
    int sessionCode = -1;
    {
        bench::PrivateX x;
        if (!x.Ok()) return 1;
        const pid_t pid = bench::Spawn({CT_PROGRAM_BINARY}, options);
        const std::string window = bench::WindowOf(pid, 10);
        bench::PollUntil([&] { return x.Pixel(512, 31) == 0x55FF55; }, 10, 0.01);
        bench::SleepSeconds(0.3);
        // A key outside the name's key map beeps; then a name, two turns of
        // the clock, and Esc leaves the tutorial.
        bench::RunAndRead({"xdotool", "key", "--window", window, "--delay", "150", "1", "d", "Return", "2", "2",
                           "Escape"});
        const bench::ChildEnd end = bench::WaitChild(pid, 10);
        sessionCode = end.status;
        noise += Noise("standard output of the session", ReadAll(options.outFile), "");
        noise += Noise("standard error of the session", ReadAll(options.errFile), "");
    }
    // No X server at all: graphics cannot start.
    setenv("DISPLAY", ":1999", 1);
    const bench::ChildEnd failed = bench::WaitChild(bench::Spawn({CT_PROGRAM_BINARY}, options), 10);
    const std::string err = ReadAll(options.errFile);
    const bool ownLine = err.rfind("Graphics error:", 0) == 0;
    noise += Noise("standard output without a display", ReadAll(options.outFile), "");
    noise += Noise("standard error without a display", err, "Graphics error:");
    std::remove(options.outFile.c_str());
    std::remove(options.errFile.c_str());
    std::printf("session: exit code %d; without a display: exit code %d, %s\n", sessionCode, failed.status,
                ownLine ? ("\"" + err.substr(0, err.find('\n')) + "\"").c_str() : "no Graphics error line");
    std::printf("console: %zu bytes from libraries (no sound card, no GPU, no display; target 0)\n", noise);
    return 0;
}
