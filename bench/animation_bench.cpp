// The sun's and the moon's pass across the sky in the real window (page 6's
// animation), on screens of 1024x600, 1920x1080 and 3840x2160: the wall time
// of one AnimateSpriteArc pass (180 frames) over 180 times its frame delay,
// and the CPU the program (all its threads) and the X server used meanwhile,
// over that wall time. Presenting the frames happens inside the delays, so
// the ratio stays near 1 as long as a frame takes less than its delay.
//
//   bench-animation [PASSES]              every screen size, each in a process
//                                         of its own
//   bench-animation --size WxH [PASSES]   one screen size
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "kit/screen.h"
#include "lessons/pictures.h"
#include "platform/graph.h"
#include "platform/host.h"
#include "platform/sdl/sdl_host.h"
#include "platform/timer.h"
#include "support/bench_support.h"
#include "support/present_probe.h"

namespace {

struct Pass {
    double ratio;
    double cpu;     // the program's CPU over the pass's wall time
    double server;  // the X server's
    std::size_t frames;
    double meanPresentMs;
    double maxPresentMs;
};

double OwnCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

Pass TimePass(const bench::PrivateX& x, const Sprite& sprite, unsigned frameMs) {
    bench::ClearFrames();
    const double cpu0 = OwnCpuSeconds();
    const double server0 = bench::CpuSecondsOf(x.ServerPid());
    const double start = bench::NowSeconds();
    AnimateSpriteArc(sprite, frameMs);
    const double wall = bench::NowSeconds() - start;
    Pass pass{wall / (180.0 * frameMs / 1000.0),
              (OwnCpuSeconds() - cpu0) / wall,
              (bench::CpuSecondsOf(x.ServerPid()) - server0) / wall,
              bench::Frames().size(),
              0,
              0};
    for (const bench::Frame& f : bench::Frames()) {
        const double ms = static_cast<double>(f.endNs - f.startNs) * 1e-6;
        pass.meanPresentMs += ms;
        pass.maxPresentMs = std::max(pass.maxPresentMs, ms);
    }
    if (pass.frames > 0) pass.meanPresentMs /= static_cast<double>(pass.frames);
    return pass;
}

int OneSize(int width, int height, int passes) {
    bench::PrivateX x(true, width, height);
    if (!x.Ok()) return 1;
    static sdlhost::SdlHost host;
    platform::InstallHost(&host);
    StartGraphics(AspectRatio);

    Sprite sun;
    Sprite moon;
    MakeSunSprite(sun);
    MakeMoonSprite(moon);
    Delay(500);  // the window full screen and shown

    std::vector<double> ratios[2];
    std::vector<double> cpu;
    std::vector<double> server;
    for (int k = 0; k < passes; ++k) {
        for (const bool isSun : {true, false}) {
            const Pass p = TimePass(x, isSun ? sun : moon, isSun ? 10 : 20);
            ratios[isSun ? 0 : 1].push_back(p.ratio);
            cpu.push_back(p.cpu);
            server.push_back(p.server);
            std::printf(
                "%dx%d %s pass %d: %.4f of 180 frame delays, CPU %.3f (X server %.3f), %zu frames, "
                "%.2f ms each (at most %.2f)\n",
                width, height, isSun ? "sun " : "moon", k + 1, p.ratio, p.cpu, p.server, p.frames, p.meanPresentMs,
                p.maxPresentMs);
        }
    }
    CloseGraph();
    host.Finish(0);
    std::printf("%dx%d: sun %.4f, moon %.4f, CPU %.3f of a core (X server %.3f)\n", width, height,
                bench::Median(ratios[0]), bench::Median(ratios[1]), bench::Median(cpu), bench::Median(server));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 2 && std::strcmp(argv[1], "--size") == 0) {
        int width = 0;
        int height = 0;
        if (std::sscanf(argv[2], "%dx%d", &width, &height) != 2) return 64;
        return OneSize(width, height, argc > 3 ? std::atoi(argv[3]) : 3);
    }
    const std::string passes = argc > 1 ? argv[1] : "3";
    const bench::ScratchDir scratch;
    std::vector<std::string> summaries;
    for (const char* size : {"1024x600", "1920x1080", "3840x2160"}) {
        const std::string out = scratch.Path() + "/" + size + ".txt";
        bench::SpawnOptions options;
        options.outFile = out;
        options.errFile = out + ".err";
        const bench::ChildEnd end = bench::WaitChild(bench::Spawn({argv[0], "--size", size, passes}, options), 300);
        std::FILE* f = std::fopen(out.c_str(), "r");
        std::string last;
        if (f != nullptr) {
            char line[512];
            while (std::fgets(line, sizeof line, f) != nullptr) {
                std::fputs(line, stdout);
                last = line;
            }
            std::fclose(f);
        }
        if (end.status != 0) {
            std::printf("%s: the benchmark failed (exit %d); it said:\n", size, end.status);
            if (std::FILE* err = std::fopen((out + ".err").c_str(), "r")) {
                char line[512];
                while (std::fgets(line, sizeof line, err) != nullptr) std::fputs(line, stdout);
                std::fclose(err);
            }
            return 1;
        }
        if (!last.empty() && last.back() == '\n') last.pop_back();
        summaries.push_back(last);
    }
    std::printf("animation: ");
    for (std::size_t i = 0; i < summaries.size(); ++i) std::printf("%s%s", i ? "; " : "", summaries[i].c_str());
    std::printf(" (median pass over its frame delays, target <= 1.02; CPU target < 0.10 at 1920x1080)\n");
    return 0;
}
