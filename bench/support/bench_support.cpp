// The benchmarks' private X server, child processes and their costs.
#include "support/bench_support.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/ptrace.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <future>
#include <map>
#include <mutex>
#include <optional>
#include <sstream>
#include <thread>

namespace bench {

namespace {

// Each byte is widened to 32 bits before its shift; as a plain int, a top byte of 0x80 or more
// would run into the sign bit. The bytes 00 00 04 00 give 1024.
std::uint32_t BigEndian32(const std::uint8_t* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

// Runs in the forked child. The file is opened close-on-exec, but the copy made by dup2 loses that
// flag, so the program started next keeps fd and not f. If the file cannot be opened, fd stays as
// it was inherited.
void Redirect(const std::string& file, int fd) {
    const int f = open(file.empty() ? "/dev/null" : file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (f >= 0) {
        dup2(f, fd);
        close(f);
    }
}

// Needs at least one argument. The pointers are borrowed from argv, which lives on until exec
// replaces the process. On failure _exit is used, not exit, so that the exit handlers and buffered
// output copied from the parent are not run a second time.
[[noreturn]] void ExecOrDie(const std::vector<std::string>& argv) {
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
}

// Reads the kernel's high-water mark of resident memory. strtol skips the blanks and stops at the
// unit, so "VmHWM:   5120 kB" gives 5120. A process that is gone, or has already given up its
// memory, has no such line and gives 0.
long PeakKbFromProc(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    }
    return 0;
}

bool FileExists(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0;
}

}  // namespace

// mkdtemp fills in the X's in place, so templ holds the real name afterwards. If it fails, path_
// stays empty and the destructor removes nothing.
ScratchDir::ScratchDir() {
    char templ[] = "/tmp/ct-bench-XXXXXX";
    if (mkdtemp(templ) != nullptr) path_ = templ;
}

ScratchDir::~ScratchDir() {
    std::error_code ec;
    // The overload with an error code reports a failed removal through ec, where the plain one
    // would throw out of the destructor.
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
}

// The monotonic clock does not jump when the time of day is set, and its origin is the system's,
// so readings of two processes can be compared.
std::int64_t NowNs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<std::int64_t>(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

double NowSeconds() { return static_cast<double>(NowNs()) * 1e-9; }

void SleepSeconds(double s) {
    if (s <= 0) return;
    timespec ts{};
    ts.tv_sec = static_cast<time_t>(s);
    ts.tv_nsec = static_cast<long>((s - static_cast<double>(ts.tv_sec)) * 1e9);
    // When a signal cuts the sleep short, nanosleep writes the time left back into ts, so the next
    // round sleeps only the rest.
    while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
    }
}

double Median(std::vector<double> v) { return Percentile(std::move(v), 0.5); }

// Interpolates between the two nearest ranks. For {1, 2, 4, 8} and p = 0.5, at is 1.5, lo is 1 and
// hi is 2, giving 2 + (4 - 2) * 0.5 = 3. hi is held at the last index so that p = 1 does not read
// past the end; an empty list gives 0.
double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const double at = p * static_cast<double>(v.size() - 1);
    const auto lo = static_cast<std::size_t>(std::floor(at));
    const auto hi = std::min(lo + 1, v.size() - 1);
    return v[lo] + (v[hi] - v[lo]) * (at - static_cast<double>(lo));
}

// ---- Child processes -------------------------------------------------------

namespace {

pid_t ForkAndExec(const std::vector<std::string>& argv, const SpawnOptions& options) {
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t pid = fork();
    if (pid == 0) {
        // The kernel kills the child when the thread that forked it ends, so that thread has to
        // outlive the child. The setting is kept across the exec.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // The folder is changed before the files are opened, so relative names in outFile and
        // errFile are taken from options.dir. Status 126 tells this failure from the 127 of a
        // failed exec.
        if (!options.dir.empty() && chdir(options.dir.c_str()) != 0) _exit(126);
        Redirect(options.outFile, STDOUT_FILENO);
        Redirect(options.errFile, STDERR_FILENO);
        for (const std::string& e : options.env) {
            // Split at the first '=', so a value may hold more of them: "A=b=c" sets A to "b=c".
            // An entry without one is passed over.
            const std::size_t eq = e.find('=');
            if (eq != std::string::npos) setenv(e.substr(0, eq).c_str(), e.c_str() + eq + 1, 1);
        }
        // Makes the forking thread the tracer and the coming exec stop with SIGTRAP, which is the
        // stop Trace waits for first.
        if (options.traceExit) ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
        ExecOrDie(argv);
    }
    return pid;
}

ChildEnd Ended(int status, const rusage& usage) {
    ChildEnd end;
    // A signal's number is added to 128, as shells do: a child ended by SIGKILL (9) gives 137.
    end.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    end.cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                     static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
    return end;
}

// A traced child is served by a thread of its own, its tracer: it lets the
// child go on at every stop, and reads its peak at the stop just before the
// end. The child's end is handed over through this table.
struct TracedChild {
    // Joined by WaitChild once end is filled in.
    std::thread tracer;
    // Empty while the child runs; its being set is what tells WaitChild that the child has been
    // reaped.
    std::optional<ChildEnd> end;
};
// Guards tracedChildren, which the tracer threads share with the callers of Spawn and WaitChild.
std::mutex tracedLock;
std::map<pid_t, TracedChild> tracedChildren;

// The fork is done on this thread because the kernel takes ptrace requests for a child only from
// the thread that traces it.
void Trace(std::promise<pid_t> started, std::vector<std::string> argv, SpawnOptions options) {
    const pid_t pid = ForkAndExec(argv, options);
    int status = 0;
    // The child stops once its program is loaded: from then on it stops again
    // just before it ends.
    if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFSTOPPED(status)) {
        // TRACEEXIT asks for a stop while the ending child still has its memory; EXITKILL has the
        // child killed should its tracer go away.
        ptrace(PTRACE_SETOPTIONS, pid, nullptr,
               reinterpret_cast<void*>(static_cast<long>(PTRACE_O_TRACEEXIT | PTRACE_O_EXITKILL)));
        ptrace(PTRACE_CONT, pid, nullptr, nullptr);
    }
    // Spawn is held up until here, so it returns only after the first stop has been dealt with.
    started.set_value(pid);
    if (pid <= 0) return;
    long peak = 0;
    while (true) {
        rusage usage{};
        if (wait4(pid, &status, 0, &usage) != pid) return;
        if (WIFSTOPPED(status)) {
            // A signal meant for the child also shows up as a stop and has to be handed on when it
            // continues, or SIGTERM from StopChild would be lost. Zero delivers nothing; it is
            // used for SIGTRAP, which comes from the tracing.
            int forward = WSTOPSIG(status);
            // An event stop carries the event's number above the signal: with SIGTRAP 5 and
            // PTRACE_EVENT_EXIT 6, status >> 8 is 0x605. The peak is read now because the /proc
            // entry goes once the child is reaped.
            if (status >> 8 == (SIGTRAP | (PTRACE_EVENT_EXIT << 8))) {
                peak = PeakKbFromProc(pid);
                forward = 0;
            } else if (forward == SIGTRAP) {
                forward = 0;
            }
            ptrace(PTRACE_CONT, pid, nullptr, reinterpret_cast<void*>(static_cast<long>(forward)));
            continue;
        }
        ChildEnd end = Ended(status, usage);
        end.peakKb = peak;
        const std::lock_guard lock(tracedLock);
        // A short-lived child can end before Spawn has stored the thread; the index then creates
        // the entry, and Spawn adds the tracer to it.
        tracedChildren[pid].end = end;
        return;
    }
}

}  // namespace

// With traceExit the work goes to a new thread, which gets its own copies of argv and options, and
// the future brings back the pid. Zero or less means that no child was started.
pid_t Spawn(const std::vector<std::string>& argv, const SpawnOptions& options) {
    if (!options.traceExit) return ForkAndExec(argv, options);
    std::promise<pid_t> started;
    std::future<pid_t> pid = started.get_future();
    std::thread tracer(Trace, std::move(started), argv, options);
    const pid_t child = pid.get();
    if (child <= 0) {
        tracer.join();
        return child;
    }
    const std::lock_guard lock(tracedLock);
    // Sets only the thread, so an end that Trace has already stored is kept.
    tracedChildren[child].tracer = std::move(tracer);
    return child;
}

// Looks every 2 ms without blocking. A traced child is reaped by its tracer and collected from the
// table, since a wait4 here would compete with the tracer for the status. Any other child is
// reaped here, and its peak is the highest value seen while polling: 0 if it ended before the
// first look.
ChildEnd WaitChild(pid_t pid, double timeoutSeconds, bool killLate) {
    const double deadline = NowSeconds() + timeoutSeconds;
    bool timedOut = false;
    bool isTraced = false;
    {
        const std::lock_guard lock(tracedLock);
        isTraced = tracedChildren.count(pid) != 0;
    }
    long polledPeak = 0;
    while (true) {
        if (isTraced) {
            std::unique_lock lock(tracedLock);
            TracedChild& child = tracedChildren[pid];
            if (child.end) {
                ChildEnd end = *child.end;
                // The thread is moved out before the entry is erased, because destroying a thread
                // that can still be joined ends the whole program. The lock is dropped before the
                // join so that other children's tracers are not held up.
                std::thread tracer = std::move(child.tracer);
                tracedChildren.erase(pid);
                lock.unlock();
                tracer.join();
                end.timedOut = timedOut;
                return end;
            }
        } else {
            int status = 0;
            rusage usage{};
            const pid_t got = wait4(pid, &status, WNOHANG, &usage);
            if (got == pid) {
                ChildEnd end = Ended(status, usage);
                end.peakKb = polledPeak;
                end.timedOut = timedOut;
                return end;
            }
            // Not a child of this process, or already reaped: the default end, with status -1.
            if (got < 0) return ChildEnd{};
            polledPeak = std::max(polledPeak, PeakKbFromProc(pid));
        }
        if (NowSeconds() > deadline && !timedOut) {
            timedOut = true;
            // Without killLate the child is left alone and can be waited for again later.
            if (!killLate) {
                ChildEnd running;
                running.timedOut = true;
                return running;
            }
            // The loop goes on after the kill to reap the child; timedOut stays set, so the signal
            // is sent once and the result still tells of the timeout.
            kill(pid, SIGKILL);
        }
        SleepSeconds(0.002);
    }
}

// A child that ignores SIGTERM is killed after the timeout, as killLate is true by default.
ChildEnd StopChild(pid_t pid, double timeoutSeconds) {
    kill(pid, SIGTERM);
    return WaitChild(pid, timeoutSeconds);
}

double CpuSecondsOf(pid_t pid) {
    // Each thread's time on the CPU in nanoseconds (the first field of its
    // schedstat), summed.
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    DIR* dir = opendir(tasks.c_str());
    if (dir == nullptr) return 0;
    double total = 0;
    while (const dirent* entry = readdir(dir)) {
        if (entry->d_name[0] == '.') continue;
        std::ifstream in(tasks + "/" + entry->d_name + "/schedstat");
        double ns = 0;
        // A thread may end between the listing and the opening of its file; it then adds nothing.
        // Threads that ended earlier are not in the folder and are not counted.
        if (in >> ns) total += ns * 1e-9;
    }
    closedir(dir);
    return total;
}

// The output is read to its end before the wait: a child that fills the pipe would otherwise block
// while the parent waited for it. The exit status is dropped, so a command that cannot be started
// just gives "".
std::string RunAndRead(const std::vector<std::string>& argv) {
    int fds[2];
    if (pipe(fds) != 0) return "";
    std::fflush(stdout);
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(fds[1], STDOUT_FILENO);
        close(fds[0]);
        close(fds[1]);
        Redirect("", STDERR_FILENO);
        ExecOrDie(argv);
    }
    // While the parent held this end open, read would not see the end of the output and the loop
    // below would hang.
    close(fds[1]);
    std::string out;
    char buf[512];
    ssize_t n = 0;
    while ((n = read(fds[0], buf, sizeof buf)) > 0) out.append(buf, static_cast<std::size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return out;
}

std::string WindowOf(pid_t pid, double timeoutSeconds) {
    std::string window;
    PollUntil(
        [&] {
            // Taking one word from the output gives the first window listed; with no output the
            // extraction fails and the polling goes on.
            std::istringstream out(RunAndRead({"xdotool", "search", "--onlyvisible", "--pid", std::to_string(pid)}));
            return static_cast<bool>(out >> window);
        },
        timeoutSeconds, 0.05);
    return window;
}

// ---- The private X server ---------------------------------------------------

PrivateX::PrivateX(bool windowManager, int width, int height) {
    // Tries displays :91 to :139 and stops at the first on which a server comes up with a usable
    // framebuffer.
    for (int number = 91; number < 140 && !ok_; ++number) ok_ = StartServer(number, width, height);
    if (!ok_) {
        std::fprintf(stderr, "bench: no X server could be started\n");
        return;
    }
    // Must come before the window manager is started, which finds the display through the
    // environment it inherits.
    setenv("DISPLAY", display_.c_str(), 1);
    if (windowManager) {
        wm_ = Spawn({"evilwm", "-fn", "fixed"}, SpawnOptions{});
        // Ready once it has announced itself on the root window.
        Display* d = XOpenDisplay(display_.c_str());
        if (d != nullptr) {
            const Atom check = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", False);
            PollUntil(
                [&] {
                    Atom type = None;
                    int format = 0;
                    unsigned long items = 0;
                    unsigned long after = 0;
                    unsigned char* data = nullptr;
                    const bool found = XGetWindowProperty(d, DefaultRootWindow(d), check, 0, 1, False, XA_WINDOW, &type,
                                                          &format, &items, &after, &data) == Success &&
                                       items > 0;
                    // Xlib allocates the answer anew at each poll, so it is freed each time.
                    if (data != nullptr) XFree(data);
                    return found;
                },
                5, 0.02);
            XCloseDisplay(d);
        }
    }
}

bool PrivateX::StartServer(int number, int width, int height) {
    const std::string name = ":" + std::to_string(number);
    // A lock file or a socket shows that the number is taken. A server that takes it after this
    // check is caught below, when Xvfb gives up.
    if (FileExists("/tmp/.X" + std::to_string(number) + "-lock") ||
        FileExists("/tmp/.X11-unix/X" + std::to_string(number))) {
        return false;
    }
    char templ[] = "/tmp/ct-bench-x-XXXXXX";
    if (mkdtemp(templ) == nullptr) return false;
    dir_ = templ;
    SpawnOptions options;
    options.errFile = dir_ + "/xvfb.log";
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    server_ = Spawn({"Xvfb", name, "-screen", "0", screen, "-nolisten", "tcp", "-fbdir", dir_}, options);
    const bool up = PollUntil(
        [&] {
            int status = 0;
            // True here only ends the polling. The dead server has been reaped by this call, so
            // the kill with signal 0 below finds no process and the attempt counts as failed.
            if (waitpid(server_, &status, WNOHANG) == server_) return true;  // gone: not up
            Display* d = XOpenDisplay(name.c_str());
            if (d == nullptr) return false;
            XCloseDisplay(d);
            return true;
        },
        10, 0.02);
    if (!up || kill(server_, 0) != 0) {
        server_ = -1;
        return false;
    }
    display_ = name;
    return MapFramebuffer();
}

bool PrivateX::MapFramebuffer() {
    const int fd = open((dir_ + "/Xvfb_screen0").c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    fstat(fd, &st);
    mapSize_ = static_cast<std::size_t>(st.st_size);
    // A shared mapping shows the server's later drawing as it happens, and it stays valid after
    // the descriptor is closed.
    void* map = mmap(nullptr, mapSize_, PROT_READ, MAP_SHARED, fd, 0);
    close(fd);
    if (map == MAP_FAILED) return false;
    map_ = static_cast<const std::uint8_t*>(map);
    // An XWD file: a header of big-endian words, the colour map, the pixels.
    const std::uint32_t headerSize = BigEndian32(map_);
    width_ = static_cast<int>(BigEndian32(map_ + 4 * 4));
    height_ = static_cast<int>(BigEndian32(map_ + 5 * 4));
    const std::uint32_t bitsPerPixel = BigEndian32(map_ + 11 * 4);
    bytesPerLine_ = static_cast<int>(BigEndian32(map_ + 12 * 4));
    const std::uint32_t colours = BigEndian32(map_ + 19 * 4);
    // Each entry of the colour map takes 12 bytes, and the pixels follow the last one.
    pixels_ = map_ + headerSize + colours * 12;
    // Pixel reads four bytes for each pixel, so other depths are refused, as is a file too short
    // for all rows. A 1024x600 screen with 4096 bytes a line needs 2,457,600 bytes after the
    // colour map.
    return bitsPerPixel == 32 &&
           static_cast<std::size_t>(pixels_ - map_) + static_cast<std::size_t>(bytesPerLine_ * height_) <= mapSize_;
}

PrivateX::~PrivateX() {
    // The window manager goes first, while its server still runs. The test for p > 0 matters: kill
    // with -1 would signal every process the user may signal.
    for (const pid_t p : {wm_, server_}) {
        if (p > 0) {
            kill(p, SIGTERM);
            WaitChild(p, 5);
        }
    }
    if (map_ != nullptr) munmap(const_cast<std::uint8_t*>(map_), mapSize_);
    if (!dir_.empty()) {
        std::remove((dir_ + "/Xvfb_screen0").c_str());
        std::remove((dir_ + "/xvfb.log").c_str());
        // rmdir removes only an empty folder, so the two files have to go first.
        rmdir(dir_.c_str());
    }
}

// A point off the screen gives 0, which cannot be told from black. With 4096 bytes a line, (512,
// 31) lies at 31 * 4096 + 512 * 4 = 129024. The mask drops the unused top byte.
std::uint32_t PrivateX::Pixel(int x, int y) const {
    if (pixels_ == nullptr || x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    const std::uint8_t* p = pixels_ + static_cast<std::ptrdiff_t>(y) * bytesPerLine_ + x * 4;
    std::uint32_t v = 0;
    std::memcpy(&v, p, sizeof v);  // the server's own (little-endian) order
    return v & 0xFFFFFFU;
}

void PrivateX::SaveScreen(const std::string& file) const {
    std::ofstream out(file, std::ios::binary);
    out << "P6\n" << width_ << " " << height_ << "\n255\n";
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            const std::uint32_t c = Pixel(x, y);
            // Each cast keeps the low eight bits: 0x55FF55 is written as 55, FF, 55.
            const char rgb[3] = {static_cast<char>(c >> 16), static_cast<char>(c >> 8), static_cast<char>(c)};
            out.write(rgb, 3);
        }
    }
}

void PrivateX::SetRootColour(std::uint32_t rgb) {
    Display* d = XOpenDisplay(display_.c_str());
    if (d == nullptr) return;
    const Window root = DefaultRootWindow(d);
    XSetWindowBackground(d, root, rgb);  // a TrueColor visual: the pixel is the colour
    // Setting the background changes no pixel by itself; clearing the window paints it. Closing
    // the display then sends the queued requests.
    XClearWindow(d, root);
    XCloseDisplay(d);
}

}  // namespace bench
