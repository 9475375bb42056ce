// The whole tutorial in the replay host, by the end-to-end test's script (all
// pages, a new pupil's answers): the CPU time of one run, and its peak
// memory. The drawing routines' throughput (bench-drawing) must leave this
// well under half a second.
#include <cstdio>
#include <vector>

#include "support/bench_support.h"
#include "support/script_as_x_keys.h"

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::atoi(argv[1]) : 5;
    const std::string script = bench::FullRunScript();
    if (script.empty()) {
        std::printf("the end-to-end script was not found (tests/full_run_test leaves it under replay-runs/)\n");
        return 1;
    }
    const bench::ScratchDir shots;  // the script's shots land here
    std::vector<double> cpu;
    long peakKb = 0;
    bench::SpawnOptions options;
    options.dir = CT_LESSON_DIR;
    options.traceExit = true;
    for (int k = 0; k < runs; ++k) {
        const bench::ChildEnd end = bench::WaitChild(bench::Spawn({CT_REPLAY_BINARY, "--script", script, "--seed", "1",
                                                                   "--shots", shots.Path(), "--trace", "/dev/null"},
                                                                  options),
                                                     60);
        if (end.status != 0) {
            std::printf("the end-to-end run ended with %d\n", end.status);
            return 1;
        }
        cpu.push_back(end.cpuSeconds);
        peakKb = std::max(peakKb, end.peakKb);
    }
    std::printf("%d runs of %s: CPU %.4f .. %.4f s, peak %.1f MB\n", runs, script.c_str(), bench::Percentile(cpu, 0),
                bench::Percentile(cpu, 1), peakKb / 1024.0);
    std::printf("replay: %.4f s of CPU for the whole tutorial (median; target < 0.5 s), peak %.1f MB (target < 8)\n",
                bench::Median(cpu), peakKb / 1024.0);
    return 0;
}
