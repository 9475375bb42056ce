// What the real program costs while it waits: the tutorial started as a
// pupil starts it, a name typed on the greeting page, and then the CPU time
// it uses in 10 s at the page end, over those 10 s.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "support/bench_support.h"

namespace {

// A rough fingerprint of the screen, to see that the page went on.
std::uint64_t Fingerprint(const bench::PrivateX& x) {
    std::uint64_t h = 1469598103934665603ULL;
    for (int y = 0; y < x.Height(); y += 3) {
        for (int xx = 0; xx < x.Width(); xx += 3) h = (h ^ x.Pixel(xx, y)) * 1099511628211ULL;
    }
    return h;
}

// CPU seconds per second while the tutorial waits at its first page end.
double IdleCost(const bench::PrivateX& x, const std::vector<std::string>& env, double seconds) {
    bench::SpawnOptions options;
    options.dir = CT_LESSON_DIR;
    options.env = env;
    const pid_t pid = bench::Spawn({CT_PROGRAM_BINARY}, options);
    const std::string window = bench::WindowOf(pid, 10);
    const bool band = bench::PollUntil([&] { return x.Pixel(512, 31) == 0x55FF55; }, 10, 0.01);
    if (window.empty() || !band) {
        std::printf("the greeting page did not appear\n");
        bench::StopChild(pid);
        return -1;
    }
    bench::SleepSeconds(0.5);
    const std::uint64_t before = Fingerprint(x);
    bench::RunAndRead({"xdotool", "key", "--window", window, "--delay", "50", "d", "n", "Return"});
    bench::SleepSeconds(1.0);
    if (Fingerprint(x) == before) {
        std::printf("the name did not reach the page\n");
        bench::StopChild(pid);
        return -1;
    }
    const double cpu0 = bench::CpuSecondsOf(pid);
    const double t0 = bench::NowSeconds();
    bench::SleepSeconds(seconds);
    const double cpu = bench::CpuSecondsOf(pid) - cpu0;
    const double wall = bench::NowSeconds() - t0;
    const bench::ChildEnd end = bench::StopChild(pid);
    std::printf("%s: %.4f s of CPU in %.2f s at the page end (%.3f s before it; %.3f s in all)\n",
                env.empty() ? "no sound card" : env.front().c_str(), cpu, wall, cpu0, end.cpuSeconds);
    bench::SleepSeconds(0.5);
    return cpu / wall;
}

}  // namespace

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::atof(argv[1]) : 10;
    bench::PrivateX x;
    if (!x.Ok()) return 1;
    // As on this machine (no sound card), and with SDL's disk driver standing
    // in for one: the sound thread then runs all the time, the tone paused.
    const double none = IdleCost(x, {}, seconds);
    const double card = IdleCost(x, {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=/dev/null"}, seconds);
    if (none < 0 || card < 0) return 1;
    std::printf(
        "idle: %.5f (CPU time over wall time at a page end, the worse of no sound card %.5f and one %.5f; "
        "target < 0.005)\n",
        std::max(none, card), none, card);
    return 0;
}
