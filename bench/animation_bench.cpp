// The sun's and the moon's pass across the sky in the real window: the wall
// time of one AnimateSpriteArc pass (180 frames) over 180 times its frame
// delay. Presenting the frames happens inside the delays, so the ratio stays
// near 1 however long a present takes, as long as it takes less than a frame.
#include <cstdio>
#include <vector>

#include "kit/screen.h"
#include "lessons/pictures.h"
#include "platform/graph.h"
#include "platform/host.h"
#include "platform/sdl/sdl_host.h"
#include "support/bench_support.h"
#include "support/present_probe.h"

namespace {

struct Pass {
    double ratio;
    std::size_t frames;
    double meanPresentMs;
    double maxPresentMs;
};

Pass TimePass(const Sprite& sprite, unsigned frameMs) {
    bench::ClearFrames();
    const double start = bench::NowSeconds();
    AnimateSpriteArc(sprite, frameMs);
    const double wall = bench::NowSeconds() - start;
    Pass pass{wall / (180.0 * frameMs / 1000.0), bench::Frames().size(), 0, 0};
    for (const bench::Frame& f : bench::Frames()) {
        const double ms = static_cast<double>(f.endNs - f.startNs) * 1e-6;
        pass.meanPresentMs += ms;
        pass.maxPresentMs = std::max(pass.maxPresentMs, ms);
    }
    if (pass.frames > 0) pass.meanPresentMs /= static_cast<double>(pass.frames);
    return pass;
}

}  // namespace

int main(int argc, char** argv) {
    const int passes = argc > 1 ? std::atoi(argv[1]) : 3;
    bench::PrivateX x;
    if (!x.Ok()) return 1;
    static sdlhost::SdlHost host;
    platform::InstallHost(&host);
    StartGraphics(AspectRatio);

    Sprite sun;
    Sprite moon;
    MakeSunSprite(sun);
    MakeMoonSprite(moon);

    std::vector<double> sunRatios;
    std::vector<double> moonRatios;
    for (int k = 0; k < passes; ++k) {
        for (const bool isSun : {true, false}) {
            const Pass p = TimePass(isSun ? sun : moon, isSun ? 10 : 20);
            (isSun ? sunRatios : moonRatios).push_back(p.ratio);
            std::printf("%s pass %d: %.4f of 180 frame delays, %zu presents, %.2f ms each (at most %.2f)\n",
                        isSun ? "sun " : "moon", k + 1, p.ratio, p.frames, p.meanPresentMs, p.maxPresentMs);
        }
    }
    CloseGraph();
    host.Finish(0);
    std::printf("animation: sun %.4f, moon %.4f (median pass over its frame delays; target <= 1.02)\n",
                bench::Median(sunRatios), bench::Median(moonRatios));
    return 0;
}
