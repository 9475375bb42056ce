// Throughput of the drawing layer, the routines the pages lean on most: a
// clock face of radius 40 with its hands, one minute's step of its hands,
// the flood fill of the sun's disc, and a 45-character line of vector text.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

#include "clock/clock.h"
#include "kit/screen.h"
#include "platform/graph.h"
#include "vectext/vectext.h"

namespace {

// Graphics on the default host (no window: only the pixels).
void StartDrawing() {
    StartGraphics(AspectRatio);
    InitClockUnit();
    ClearScreen();
    SetColor(GetMaxColor());
}

void BM_ShowClock(benchmark::State& state) {
    StartDrawing();
    ClockId id = 0;
    CreateClockWithSeconds(160, 100, 40, id);
    for (auto _ : state) ShowClock(id, ClockTime{3, 40, 15});
    DisposeClock(id);
}
BENCHMARK(BM_ShowClock);

void BM_AdvanceClock(benchmark::State& state) {
    StartDrawing();
    ClockId id = 0;
    CreateClockWithSeconds(160, 100, 40, id);
    ShowClock(id, ClockTime{12, 0, 0});
    for (auto _ : state) AdvanceClock(id, ClockTime{12, 1, 0});  // the key 2
    DisposeClock(id);
}
BENCHMARK(BM_AdvanceClock);

void BM_FloodFillSunDisc(benchmark::State& state) {
    StartDrawing();
    SetColor(2);
    Circle(100, 100, 10);  // the sun's disc, as DrawSun draws it
    int k = 0;
    for (auto _ : state) {
        // Alternate colours, so that every fill paints the whole disc again.
        SetFillStyle(SolidFill, (++k & 1) != 0 ? 1 : 3);
        FloodFill(100, 100, 2);
    }
}
BENCHMARK(BM_FloodFillSunDisc);

void BM_OutTextVec45(benchmark::State& state) {
    StartDrawing();
    // A body line of 45 characters: words of Hebrew letters, blanks, digits and a full stop.
    std::string line;
    for (int i = 0; line.size() < 44; ++i) {
        line += (i % 6 == 5) ? ' ' : VecAlphabet[static_cast<std::size_t>(i * 7) % 27];
    }
    line += '.';
    for (auto _ : state) OutTextVec(1, 100, line);
    state.SetLabel(std::to_string(line.size()) + " characters");
}
BENCHMARK(BM_OutTextVec45);

// The console table as usual, and the time of each benchmark kept for the summary.
class SummaryReporter : public benchmark::ConsoleReporter {
public:
    SummaryReporter() : ConsoleReporter(OO_Tabular) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration) times[run.benchmark_name()] = run.GetAdjustedRealTime();
        }
    }
    std::map<std::string, double> times;  // in the runs' time unit (ns)
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    auto us = [&](const char* name) { return reporter.times[name] / 1000.0; };
    std::printf(
        "drawing: ShowClock(r 40) %.1f us, AdvanceClock %.1f us, FloodFill(sun disc) %.1f us, "
        "OutTextVec(45 chars) %.1f us\n",
        us("BM_ShowClock"), us("BM_AdvanceClock"), us("BM_FloodFillSunDisc"), us("BM_OutTextVec45"));
    return 0;
}
