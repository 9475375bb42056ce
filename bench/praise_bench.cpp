// The praise after a right answer in the real window, with no key pressed:
// 25 frames, 400 ms apart, so 10 s. Its wall time over 10 s.
#include <unistd.h>

#include <cstdio>

#include "kit/screen.h"
#include "lessons/page_end.h"
#include "platform/graph.h"
#include "platform/host.h"
#include "platform/sdl/sdl_host.h"
#include "store/lesson_text.h"
#include "support/bench_support.h"
#include "support/present_probe.h"

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::atoi(argv[1]) : 1;
    bench::PrivateX x;
    if (!x.Ok()) return 1;
    if (chdir(CT_LESSON_DIR) != 0) return 1;
    LoadLessonText("tikoda.txt", LessonLines, LessonLineCount);
    static sdlhost::SdlHost host;
    platform::InstallHost(&host);
    StartGraphics(AspectRatio);

    double worst = 0;
    for (int k = 0; k < runs; ++k) {
        bench::ClearFrames();
        const double start = bench::NowSeconds();
        ShowCorrect();
        const double ratio = (bench::NowSeconds() - start) / 10.0;
        worst = std::max(worst, ratio);
        std::printf("praise %d: %.4f of 10 s, %zu presents\n", k + 1, ratio, bench::Frames().size());
    }
    CloseGraph();
    host.Finish(0);
    std::printf("praise: %.4f (wall time of ShowCorrect without a key over 10 s; target <= 1.01)\n", worst);
    return 0;
}
