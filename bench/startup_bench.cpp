// Start-up in the real window: from starting the process to the greeting
// page's first frame on the screen, against the same figure of the bare SDL2
// program (bare_sdl.cpp: a full-screen window, one 320x200 picture), both
// with the renderer SDL picks by itself and with SDL's software one.
// The two alternate; both are watched from outside, on the X server's
// framebuffer, so the tutorial runs exactly as a pupil starts it.
#include <cstdio>
#include <fstream>
#include <vector>

#include "support/bench_support.h"

namespace {

constexpr std::uint32_t Root = 0x204060;  // the desktop, while no window covers it
constexpr std::uint32_t Band = 0x55FF55;  // the greeting page's title band (colour 1)
constexpr int Probe[3][2] = {{512, 31}, {60, 300}, {990, 580}};

bool AllAre(const bench::PrivateX& x, std::uint32_t colour) {
    for (const auto& p : Probe) {
        if (x.Pixel(p[0], p[1]) != colour) return false;
    }
    return true;
}

// The programs raced: the tutorial, the bare program with the renderer SDL
// picks, and the bare program with SDL's software renderer.
enum Contender { Tutorial, BarePicks, BareSoftware };
constexpr const char* Names[] = {"tutorial", "bare, SDL picks", "bare, software"};

// Seconds from the start of the process to the moment the screen shows what
// it waits for; negative when it never does.
double TimeToFrame(bench::PrivateX& x, Contender who, const std::string& program, const std::string& outFile) {
    bench::PollUntil([&] { return AllAre(x, Root); }, 10, 0.005);  // the last window has gone
    bench::SleepSeconds(0.1);
    bench::SpawnOptions options;
    options.dir = CT_LESSON_DIR;
    options.outFile = outFile;
    std::vector<std::string> argv{who == Tutorial ? program : std::string(CT_BARE_BINARY)};
    if (who == BareSoftware) argv.emplace_back("software");
    const std::int64_t start = bench::NowNs();
    const pid_t pid = bench::Spawn(argv, options);
    const bool seen = bench::PollUntil(
        [&] { return who == Tutorial ? x.Pixel(Probe[0][0], Probe[0][1]) == Band : AllAre(x, 0x000000); }, 20, 0.0001);
    const std::int64_t end = bench::NowNs();
    bench::StopChild(pid);
    if (who != Tutorial) {
        // The bare program says when its present returned: the screen must
        // not have gone black well before that (a window manager's frame,
        // say). The X server copies the frame before the present returns.
        std::ifstream in(outFile);
        long long presented = 0;
        if (!(in >> presented) || presented - end > 20'000'000) {
            std::printf("the screen went black before the bare program presented\n");
            return -1;
        }
    }
    return seen ? static_cast<double>(end - start) * 1e-9 : -1;
}

}  // namespace

int main(int argc, char** argv) {
    // Arguments, for comparing builds: ROUNDS [PROGRAM]
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 7;
    const std::string program = argc > 2 ? argv[2] : CT_PROGRAM_BINARY;
    bench::PrivateX x;  // full screen needs a window manager
    if (!x.Ok()) return 1;
    x.SetRootColour(Root);
    const bench::ScratchDir scratch;
    const std::string outFile = scratch.Path() + "/bare.txt";
    std::vector<double> times[3];
    for (int k = 0; k < rounds; ++k) {
        for (int i = 0; i < 3; ++i) {
            const auto who = static_cast<Contender>((k + i) % 3);  // each goes first in turn
            const double s = TimeToFrame(x, who, program, outFile);
            if (s < 0) {
                std::printf("%s: no frame seen\n", Names[who]);
                return 1;
            }
            times[who].push_back(s);
            std::printf("%-12s %.3f s\n", Names[who], s);
        }
    }
    const double t = bench::Median(times[Tutorial]);
    const double picks = bench::Median(times[BarePicks]);
    const double software = bench::Median(times[BareSoftware]);
    std::printf(
        "medians: tutorial %.3f s, bare program with the renderer SDL picks %.3f s (%.3f), "
        "with the software one %.3f s\n",
        t, picks, t / picks, software);
    std::printf(
        "start-up: %.3f (tutorial's first greeting frame over the bare software program's first frame; "
        "target <= 1.2; over the one SDL picks %.3f)\n",
        t / software, t / picks);
    return 0;
}
