// How soon a key shows in the real window, seen from outside: the greeting
// page's clock at its page end, and the key 1 (an hour on: the hour hand
// moves) pressed a few hundred times through the X server's test extension,
// as a keyboard would. For each press, the time from the key event sent to
// the X server to the first change of the clock's pixels in the server's
// framebuffer. Each key waits for its own change, so every key is counted:
// one that changes nothing within a second counts as lost.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <unistd.h>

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

namespace {

// The clock's square on the 1024x600 screen (the picture is 800x600 at x
// 112; the clock at picture (40, 90) with radius 40).
std::uint64_t ClockPixels(const bench::PrivateX& x) {
    std::uint64_t h = 1469598103934665603ULL;
    for (int y = 90 * 3 - 40 * 3; y <= 90 * 3 + 40 * 3; ++y) {
        for (int xx = 112; xx <= 112 + 80 * 5 / 2 + 5; ++xx) h = (h ^ x.Pixel(xx, y)) * 1099511628211ULL;
    }
    return h;
}

}  // namespace

int main(int argc, char** argv) {
    const int presses = argc > 1 ? std::atoi(argv[1]) : 300;
    bench::PrivateX x;
    if (!x.Ok()) return 1;
    static sdlhost::SdlHost host;
    platform::InstallHost(&host);
    StartGraphics(AspectRatio);
    InitClockUnit();
    ClockId clock = 0;
    CreateClockWithSeconds(40, 90, 40, clock);  // the greeting page's clock
    ShowClock(clock, ClockTime{12, 0, 0});

    std::vector<double> ms;
    int lost = 0;
    // The presses come from another thread, through the X server, while this
    // one waits in the page end.
    std::thread typist([&] {
        const std::string window = bench::WindowOf(getpid(), 10);
        bench::RunAndRead({"xdotool", "windowfocus", "--sync", window});
        Display* d = XOpenDisplay(x.DisplayName().c_str());
        if (d == nullptr) return;
        const KeyCode one = XKeysymToKeycode(d, XK_1);
        const KeyCode enter = XKeysymToKeycode(d, XK_Return);
        const auto key = [&](KeyCode code, bool down) {
            XTestFakeKeyEvent(d, code, down ? True : False, CurrentTime);
            XFlush(d);
        };
        // The clock on the screen, still.
        std::uint64_t shown = 0;
        bench::PollUntil(
            [&] {
                const std::uint64_t now = ClockPixels(x);
                const bool still = now == shown;
                shown = now;
                return still;
            },
            10, 0.2);
        for (int k = 0; k < presses; ++k) {
            const std::uint64_t before = ClockPixels(x);
            const std::int64_t sent = bench::NowNs();
            key(one, true);
            const bool changed = bench::PollUntil([&] { return ClockPixels(x) != before; }, 1.0, 0.00002);
            const std::int64_t seen = bench::NowNs();
            key(one, false);
            if (changed) {
                ms.push_back(static_cast<double>(seen - sent) * 1e-6);
            } else {
                ++lost;
            }
            // The rest of the frame drawn, and a pause as between a child's presses.
            bench::SleepSeconds(0.03);
        }
        key(enter, true);
        key(enter, false);
        XCloseDisplay(d);
    });
    PageExit exit = NextPage;
    ClockPageEnd(clock, exit);
    typist.join();
    CloseGraph();
    host.Finish(0);
    std::printf("%d keys sent, %zu changed the clock, %d lost: median %.2f ms, 90%% %.2f ms, worst %.2f ms\n", presses,
                ms.size(), lost, bench::Median(ms), bench::Percentile(ms, 0.9), bench::Percentile(ms, 1.0));
    std::printf(
        "response: median %.2f ms, p90 %.2f ms, %d of %d keys lost (XTest key event to the changed pixels "
        "in the X framebuffer; target median < 5, p90 < 10, none lost)\n",
        bench::Median(ms), bench::Percentile(ms, 0.9), lost, presses);
    return lost == 0 ? 0 : 1;
}
