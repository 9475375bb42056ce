// Memory: the peak resident size of the real program through a whole run of
// the tutorial in the real window, over that of the bare SDL2 program
// (bare_sdl.cpp, one 320x200 picture) with SDL's software renderer, and
// beside it the bare program with the renderer SDL picks; and the replay
// host's peak through the end-to-end run.
// Peaks are read from the kernel (VmHWM) as each process ends.
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "support/bench_support.h"
#include "support/script_as_x_keys.h"

namespace {

const std::string RoadFile = std::string(CT_SOURCE_DIR) + "/bench/full_run_realtime.txt";

// The road must lead through every page to the end whatever times are drawn.
bool RoadHolds() {
    const bench::ScratchDir shots;
    for (const int seed : {1, 2, 3}) {
        const std::string trace = "/tmp/ct-bench-road-" + std::to_string(getpid()) + ".txt";
        bench::SpawnOptions options;
        options.dir = CT_LESSON_DIR;
        const bench::ChildEnd end =
            bench::WaitChild(bench::Spawn({CT_REPLAY_BINARY, "--script", RoadFile, "--seed", std::to_string(seed),
                                           "--trace", trace, "--shots", shots.Path()},
                                          options),
                             30);
        std::ifstream in(trace);
        std::string line;
        int pages = 0;
        while (std::getline(in, line)) pages += line.find(" page ") != std::string::npos ? 1 : 0;
        std::remove(trace.c_str());
        if (end.status != 0 || pages != 24) {
            std::printf("the road of %s does not hold with seed %d: exit %d, %d pages\n", RoadFile.c_str(), seed,
                        end.status, pages);
            return false;
        }
    }
    return true;
}

}  // namespace

int main() {
    if (!RoadHolds()) return 1;
    const auto road = bench::ScriptAsXKeys(RoadFile);
    bench::PrivateX x;
    if (!x.Ok() || road.empty()) return 1;
    constexpr std::uint32_t Root = 0x204060;  // the desktop, so that a black frame shows
    x.SetRootColour(Root);
    bench::SpawnOptions traced;
    traced.dir = CT_LESSON_DIR;
    traced.traceExit = true;

    // The tutorial, from the start to the end of the last page.
    const double start = bench::NowSeconds();
    const pid_t tutorial = bench::Spawn({CT_PROGRAM_BINARY}, traced);
    const std::string window = bench::WindowOf(tutorial, 10);
    bench::PollUntil([&] { return x.Pixel(512, 31) == 0x55FF55; }, 10, 0.01);
    bench::SleepSeconds(0.3);
    bench::PlayScript(road, window, 50);
    bench::ChildEnd run = bench::WaitChild(tutorial, 20, false);
    if (run.timedOut) {
        const std::string screen = "/tmp/ct-bench-memory-screen.ppm";
        x.SaveScreen(screen);
        std::printf("the tutorial still runs after the last key; the screen as it stood: %s\n", screen.c_str());
        run = bench::StopChild(tutorial);
        return 1;
    }
    if (run.status != 0) {
        std::printf("the tutorial did not come to its end (exit %d)\n", run.status);
        return 1;
    }
    std::printf("tutorial: whole run in %.1f s, peak %.1f MB\n", bench::NowSeconds() - start, run.peakKb / 1024.0);

    // The bare program, once its frame is on the screen: with the renderer
    // SDL picks, and with the software one.
    auto barePeak = [&](const std::vector<std::string>& argv) {
        bench::PollUntil([&] { return x.Pixel(512, 300) == Root; }, 10, 0.01);  // the last window has gone
        const pid_t pid = bench::Spawn(argv, traced);
        bench::PollUntil([&] { return x.Pixel(512, 300) == 0 && x.Pixel(60, 31) == 0; }, 10, 0.01);
        bench::SleepSeconds(0.5);
        return bench::StopChild(pid).peakKb;
    };
    const long picksKb = barePeak({CT_BARE_BINARY});
    const long softwareKb = barePeak({CT_BARE_BINARY, "software"});
    std::printf("bare program: peak %.1f MB with the renderer SDL picks, %.1f MB with the software one\n",
                picksKb / 1024.0, softwareKb / 1024.0);

    // The replay host through the end-to-end run.
    const std::string script = bench::FullRunScript();
    const bench::ScratchDir shots;
    long replayKb = 0;
    if (!script.empty()) {
        const bench::ChildEnd replay = bench::WaitChild(
            bench::Spawn({CT_REPLAY_BINARY, "--script", script, "--seed", "1", "--shots", shots.Path()}, traced), 30);
        replayKb = replay.peakKb;
        std::printf("replay host: end-to-end run, exit %d, peak %.1f MB\n", replay.status, replayKb / 1024.0);
    } else {
        std::printf("replay host: the end-to-end script was not found\n");
    }
    const auto ratio = [&](long kb) {
        return kb > 0 ? static_cast<double>(run.peakKb) / static_cast<double>(kb) : 0.0;
    };
    std::printf(
        "memory: %.2f (the whole run's peak over the bare software program's; target <= 1.5; %.2f over the "
        "one SDL picks); replay host %.1f MB (target < 8)\n",
        ratio(softwareKb), ratio(picksKb), replayKb / 1024.0);
    return 0;
}
