// How soon a key shows in the real window: the greeting page's clock at its
// page end, the key 2 pressed a few hundred times (through the X server, as
// a keyboard would), and for each press the time from its arrival in SDL's
// event queue to the end of the present that shows the minute hand moved.
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "clock/clock.h"
#include "kit/screen.h"
#include "lessons/page_end.h"
#include "platform/graph.h"
#include "platform/host.h"
#include "platform/sdl/sdl_host.h"
#include "support/bench_support.h"
#include "support/present_probe.h"

int main(int argc, char** argv) {
    const int presses = argc > 1 ? std::atoi(argv[1]) : 300;
    const int gapMs = 20;
    bench::PrivateX x;
    if (!x.Ok()) return 1;
    static sdlhost::SdlHost host;
    platform::InstallHost(&host);
    StartGraphics(AspectRatio);
    InitClockUnit();
    ClockId clock = 0;
    CreateClockWithSeconds(40, 90, 40, clock);  // the greeting page's clock
    ShowClock(clock, ClockTime{12, 0, 0});
    bench::WatchKeys();

    // The presses come from another process while this one waits in the page end.
    std::thread typist([presses, gapMs] {
        const std::string window = bench::WindowOf(getpid(), 10);
        std::vector<std::string> command{"xdotool", "key", "--window", window, "--delay", std::to_string(gapMs)};
        for (int k = 0; k < presses; ++k) command.emplace_back("2");
        command.emplace_back("Return");
        bench::RunAndRead(command);
    });
    bench::ClearFrames();
    PageExit exit = NextPage;
    ClockPageEnd(clock, exit);
    typist.join();

    // Each key but the last (Enter) moved the hand; its frame is the first
    // present that ended after it arrived, unless the next key came first (a
    // step that left every pixel as it was has no frame of its own).
    const auto& keys = bench::KeyArrivals();
    const auto& frames = bench::Frames();
    std::vector<double> ms;
    std::size_t f = 0;
    for (std::size_t k = 0; k + 1 < keys.size(); ++k) {
        while (f < frames.size() && frames[f].endNs < keys[k]) ++f;
        if (f == frames.size()) break;
        if (frames[f].endNs > keys[k + 1]) continue;
        ms.push_back(static_cast<double>(frames[f].endNs - keys[k]) * 1e-6);
    }
    CloseGraph();
    host.Finish(0);
    std::printf("%zu keys arrived, %zu presents, %zu responses: median %.2f ms, 90%% %.2f ms, worst %.2f ms\n",
                keys.size(), frames.size(), ms.size(), bench::Median(ms), bench::Percentile(ms, 0.9),
                bench::Percentile(ms, 1.0));
    if (keys.size() < static_cast<std::size_t>(presses) + 1) std::printf("some keys were lost\n");
    std::printf("response: %.2f ms (median, key event to the changed frame presented; target < 5 ms)\n",
                bench::Median(ms));
    return 0;
}
