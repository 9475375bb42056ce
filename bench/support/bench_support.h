// What the benchmarks share: a private X server (Xvfb, whose screen can be
// read straight from its memory-mapped framebuffer), starting and watching
// child processes, and the CPU and memory they use.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

namespace bench {

// A fresh folder under /tmp, removed with all it holds at the end of its scope.
class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

// Monotonic clock, in nanoseconds and in seconds.
std::int64_t NowNs();
double NowSeconds();

// A private X server of 1024x600 pixels (or the size given) at 24 bits on the
// first free display from :91 on, with an optional small window manager;
// DISPLAY names it while it lives. The framebuffer is read directly, so what a client has put on the
// screen can be seen at once, without asking the server.
class PrivateX {
public:
    explicit PrivateX(bool windowManager = true, int width = 1024, int height = 600);
    ~PrivateX();
    PrivateX(const PrivateX&) = delete;
    PrivateX& operator=(const PrivateX&) = delete;

    bool Ok() const { return ok_; }
    const std::string& DisplayName() const { return display_; }
    pid_t ServerPid() const { return server_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    std::uint32_t Pixel(int x, int y) const;  // 0xRRGGBB
    // Paints the root window one colour (so that a black window shows up).
    void SetRootColour(std::uint32_t rgb);
    // Saves the screen as a PPM picture (to look at after a failure).
    void SaveScreen(const std::string& file) const;

private:
    bool StartServer(int number, int width, int height);
    bool MapFramebuffer();

    bool ok_ = false;
    std::string display_;
    std::string dir_;
    pid_t server_ = -1;
    pid_t wm_ = -1;
    const std::uint8_t* map_ = nullptr;
    std::size_t mapSize_ = 0;
    const std::uint8_t* pixels_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    int bytesPerLine_ = 0;
};

// Starts a program; its standard output and error go to the files named
// (empty: /dev/null). With stopAtExit the child is traced so that it stops
// just before it ends, for ChildPeakKb to read its memory peak.
struct SpawnOptions {
    std::string dir;
    std::vector<std::string> env;  // NAME=VALUE, added to the child's environment
    std::string outFile;
    std::string errFile;
    bool traceExit = false;
};
pid_t Spawn(const std::vector<std::string>& argv, const SpawnOptions& options);

struct ChildEnd {
    int status = -1;        // exit code, or 128 + signal
    double cpuSeconds = 0;  // user + system, all threads
    long peakKb = 0;        // VmHWM just before the end (traced children), else 0
    bool timedOut = false;
};
// Waits for the child to end; after timeoutSeconds it is killed, or (without
// kill) left running and timedOut set.
ChildEnd WaitChild(pid_t pid, double timeoutSeconds, bool kill = true);
// Asks the child to end (SIGTERM), then waits for it.
ChildEnd StopChild(pid_t pid, double timeoutSeconds = 5);

// CPU time a running process has used so far, all its threads, in seconds.
double CpuSecondsOf(pid_t pid);

// Runs a command and gives its standard output (for xdotool and the like).
std::string RunAndRead(const std::vector<std::string>& argv);
// The first visible window of the process, as xdotool names it ("" when none
// appears within timeoutSeconds).
std::string WindowOf(pid_t pid, double timeoutSeconds);

// Polls until the predicate holds or the time is up; true when it held.
template <typename Pred>
bool PollUntil(Pred pred, double timeoutSeconds, double intervalSeconds = 0.0002);
void SleepSeconds(double s);

double Median(std::vector<double> v);
double Percentile(std::vector<double> v, double p);  // p in 0..1

}  // namespace bench

template <typename Pred>
bool bench::PollUntil(Pred pred, double timeoutSeconds, double intervalSeconds) {
    const double end = NowSeconds() + timeoutSeconds;
    while (true) {
        if (pred()) return true;
        if (NowSeconds() > end) return false;
        SleepSeconds(intervalSeconds);
    }
}
