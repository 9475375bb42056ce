// What the real program costs while it waits: the tutorial started as a
// pupil starts it, a name typed on the greeting page, and then the CPU time
// it uses in 10 s at the page end, over those 10 s.
#include <cstdio>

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

}  // namespace

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::atof(argv[1]) : 10;
    bench::PrivateX x;
    if (!x.Ok()) return 1;
    bench::SpawnOptions options;
    options.dir = CT_LESSON_DIR;
    const pid_t pid = bench::Spawn({CT_PROGRAM_BINARY}, options);
    const std::string window = bench::WindowOf(pid, 10);
    const bool band = bench::PollUntil([&] { return x.Pixel(512, 31) == 0x55FF55; }, 10, 0.01);
    if (window.empty() || !band) {
        std::printf("the greeting page did not appear\n");
        return 1;
    }
    bench::SleepSeconds(0.5);
    const std::uint64_t before = Fingerprint(x);
    bench::RunAndRead({"xdotool", "key", "--window", window, "--delay", "50", "d", "n", "Return"});
    bench::SleepSeconds(1.0);
    if (Fingerprint(x) == before) {
        std::printf("the name did not reach the page\n");
        return 1;
    }
    const double cpu0 = bench::CpuSecondsOf(pid);
    const double t0 = bench::NowSeconds();
    bench::SleepSeconds(seconds);
    const double cpu = bench::CpuSecondsOf(pid) - cpu0;
    const double wall = bench::NowSeconds() - t0;
    const bench::ChildEnd end = bench::StopChild(pid);
    std::printf("%.4f s of CPU in %.2f s at the page end (the run used %.3f s of CPU in all)\n", cpu, wall,
                end.cpuSeconds);
    std::printf("idle: %.5f (CPU time over wall time while waiting at a page end; target < 0.005)\n", cpu / wall);
    return 0;
}
