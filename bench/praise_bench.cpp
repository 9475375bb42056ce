// The praise after a right answer in the real window, with no key pressed:
// 25 frames, 400 ms apart, so 10 s. Its wall time over 10 s. Then, with a
// sound card (SDL's disk driver standing in for one), how late a beep is
// that comes after the card was closed for silence: the time Sound takes to
// open it again, plus one buffer of the device.
#include <SDL.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "kit/screen.h"
#include "lessons/page_end.h"
#include "platform/graph.h"
#include "platform/host.h"
#include "platform/sdl/sdl_host.h"
#include "platform/speaker.h"
#include "platform/timer.h"
#include "store/lesson_text.h"
#include "support/bench_support.h"
#include "support/present_probe.h"

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::atoi(argv[1]) : 1;
    bench::PrivateX x;
    if (!x.Ok()) return 1;
    if (chdir(CT_LESSON_DIR) != 0) return 1;
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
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
    // Beeps, each after more than a second of silence.
    std::vector<double> late;
    for (int k = 0; k < 5; ++k) {
        Delay(1200);
        const double start = bench::NowSeconds();
        Sound(400);
        late.push_back((bench::NowSeconds() - start) * 1000.0);
        Delay(100);
        NoSound();
    }
    SDL_AudioSpec have{};
    const double bufferMs =
        SDL_GetAudioDeviceSpec(0, 0, &have) == 0 && have.freq > 0 ? 512.0 * 1000.0 / have.freq : 512.0 / 48.0;
    CloseGraph();
    host.Finish(0);
    std::printf(
        "beep after a second of silence: the card opened again in %.2f ms (worst %.2f), plus a buffer of "
        "%.1f ms\n",
        bench::Median(late), bench::Percentile(late, 1.0), bufferMs);
    std::printf(
        "praise: %.4f (wall time of ShowCorrect without a key over 10 s; target <= 1.01); first beep after "
        "silence late by %.1f ms at most (target <= 20)\n",
        worst, bench::Percentile(late, 1.0) + bufferMs);
    return 0;
}
