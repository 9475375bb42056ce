// The small services over the host: Delay, the speaker, the random
// generator, Halt and the console, and the host used when none is installed.
#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/graph.h"
#include "platform/host.h"
#include "platform/keyboard.h"
#include "platform/random.h"
#include "platform/speaker.h"
#include "platform/system.h"
#include "platform/timer.h"
#include "support/test_host.h"

namespace {

TEST(Services, DelayAndSpeakerGoToTheHost) {
    TestHost host;
    Sound(400);
    Delay(100);
    NoSound();
    NotePage(7);
    EXPECT_EQ(host.events, (std::vector<std::string>{"sound 400", "delay 100", "nosound", "page 7"}));
    EXPECT_EQ(host.now, 100u);
}

TEST(Services, RandomIsReproducibleFromItsSeed) {
    TestHost host;
    host.seed = 12345;
    Randomize();
    std::vector<int> first;
    for (int i = 0; i < 50; ++i) first.push_back(Random(1000));
    SetRandomSeed(12345);
    std::vector<int> again;
    for (int i = 0; i < 50; ++i) again.push_back(Random(1000));
    EXPECT_EQ(first, again);
    SetRandomSeed(12346);
    std::vector<int> other;
    for (int i = 0; i < 50; ++i) other.push_back(Random(1000));
    EXPECT_NE(first, other);
}

TEST(Services, RandomStaysInRangeAndIsUniform) {
    TestHost host;
    SetRandomSeed(1);
    EXPECT_EQ(Random(0), 0);
    EXPECT_EQ(Random(-5), 0);
    EXPECT_EQ(Random(1), 0);
    std::array<int, 12> counts{};
    constexpr int Draws = 60000;
    for (int i = 0; i < Draws; ++i) {
        const int r = Random(12);
        ASSERT_GE(r, 0);
        ASSERT_LT(r, 12);
        ++counts[static_cast<std::size_t>(r)];
    }
    // Each of 12 values expected 5000 times; a chi-square of 11 degrees of
    // freedom beyond 40 has a probability far below one in ten thousand.
    double chi = 0;
    for (const int c : counts) chi += (c - 5000.0) * (c - 5000.0) / 5000.0;
    EXPECT_LT(chi, 40.0);
    const int big = Random(0x7FFFFFFF);
    EXPECT_GE(big, 0);
}

TEST(Services, HostSeesEveryDraw) {
    TestHost host;
    SetRandomSeed(3);
    const int a = Random(6);
    const int b = Random(0);
    EXPECT_EQ(host.Events("random"),
              (std::vector<std::string>{"random 6 " + std::to_string(a), "random 0 " + std::to_string(b)}));
}

TEST(Services, ConsoleLinesGoToStandardError) {
    testing::internal::CaptureStderr();
    ConsoleWriteLine("Graphics error:Graphics hardware not detected");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Graphics error:Graphics hardware not detected\n");
}

class FinishingHost : public TestHost {
public:
    void Finish(int code) override { std::fprintf(stderr, "finish %d\n", code); }
};

TEST(ServicesDeathTest, HaltTellsTheHostAndEndsWithTheCode) {
    EXPECT_EXIT(
        {
            FinishingHost host;
            std::printf("unflushed");
            Halt(2);
        },
        testing::ExitedWithCode(2), "finish 2");
}

// A run-time error: the console line, then the end through Halt (the host
// writes its last words), with the error's number as the exit code.
TEST(ServicesDeathTest, RuntimeErrorSaysItsNumberAndEndsWithIt) {
    struct Case {
        int error;
        int code;
    };
    for (const Case c : {Case{ENOENT, 2}, Case{EACCES, 13}, Case{EFBIG, 27}, Case{ENAMETOOLONG, 36}, Case{0, 255},
                         Case{-4, 255}, Case{300, 255}}) {
        char line[80];
        std::snprintf(line, sizeof line, "^Runtime error %03d at [0-9A-F]{4}:[0-9A-F]{4}\\.\nfinish %d\n$", c.code,
                      c.code);
        EXPECT_EXIT(
            {
                FinishingHost host;
                RuntimeError(c.error);
            },
            testing::ExitedWithCode(c.code), line)
            << "error " << c.error;
    }
}

TEST(ServicesDeathTest, WithoutHostAKeyWaitEndsTheProgram) {
    platform::InstallHost(nullptr);
    // The built-in host: the display opens, time stands still, there is no sound.
    int driver = CGA;
    int mode = CGAC0;
    InitGraph(driver, mode, "");
    EXPECT_EQ(GraphResult(), grOk);
    Delay(1000);
    Sound(440);
    NoSound();
    EXPECT_EQ(platform::CurrentHost().NowMs(), 0u);
    keyboard::ResetKeyboard();
    EXPECT_FALSE(KeyPressed());
    EXPECT_EXIT(ReadKey(), testing::ExitedWithCode(100), "");
    CloseGraph();
}

}  // namespace
