// Running the replay binary for end-to-end tests.
#include "support/replay_run.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <thread>

// POSIX leaves declaring environ to the program; Spawn hands it on, so the replay runs in the
// test's own environment.
extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr auto RealTimeLimit = std::chrono::seconds(60);

// A file that cannot be opened gives an empty string and no error, so after a replay that never
// wrote its trace, RunReplay returns an empty list of lines.
std::string ReadWhole(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// <build>/replay-runs/<Suite.Test>-<n>, n counting the runs of this test.
fs::path RunFolder() {
    std::string name = "outside-tests";
    if (const auto* info = ::testing::UnitTest::GetInstance()->current_test_info()) {
        name = std::string(info->test_suite_name()) + "." + info->name();
    }
    // Parameterized tests have slashes in their names, which would split the folder into levels:
    // Sizes/Draw.Fits/0 becomes Sizes_Draw.Fits_0.
    for (char& c : name) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                           c == '-' || c == '_';
        if (!plain) c = '_';
    }
    // The counts last as long as the process and start again at 1 in the next one, which is how a
    // repeated run finds its old folder and empties it.
    static std::map<std::string, int> runsOfTest;
    const int n = ++runsOfTest[name];
    const fs::path folder = fs::path(CT_BINARY_DIR) / "replay-runs" / (name + "-" + std::to_string(n));
    std::error_code ec;
    // With ec a failed removal does not throw; create_directories still does, and it makes the
    // parent folders too.
    fs::remove_all(folder, ec);
    fs::create_directories(folder / "shots");
    return folder;
}

// Runs argv with stdin from /dev/null and stdout, stderr into files; the exit status.
int Spawn(const std::vector<std::string>& args, const fs::path& out, const fs::path& err) {
    // The pointers lead into the strings of args, which must stay unchanged until posix_spawn
    // returns. The list has to end with a null pointer.
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    // posix_spawn returns the error number itself, so that value and not errno goes to strerror.
    // argv[0] is taken as a path, without a search of PATH.
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        ADD_FAILURE() << "cannot start " << args[0] << ": " << std::strerror(spawned);
        return -1;
    }

    // waitpid has no time limit of its own, so the child is polled. The pause doubles from 100
    // microseconds to 3200 and then stays at 5000: short runs return quickly, long ones cost
    // little.
    const auto start = std::chrono::steady_clock::now();
    auto pause = std::chrono::microseconds(100);
    int status = 0;
    while (true) {
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) break;
        // An interrupted call is no failure; it goes on to the time check and is tried again.
        if (done < 0 && errno != EINTR) {
            ADD_FAILURE() << "waitpid: " << std::strerror(errno);
            return -1;
        }
        if (std::chrono::steady_clock::now() - start > RealTimeLimit) {
            kill(pid, SIGKILL);
            // This wait blocks until the killed child is reaped and fills status, which normally
            // gives 128 + 9 = 137 below.
            waitpid(pid, &status, 0);
            ADD_FAILURE() << "the replay ran for more than a minute of real time and was stopped";
            break;
        }
        std::this_thread::sleep_for(pause);
        pause = std::min(pause * 2, std::chrono::microseconds(5000));
    }
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return -1;
}

// Cuts at the first blank: "t=1200 page 1" gives "page 1", a line without a blank gives nothing.
// The result points into the caller's text and must not outlive it.
std::string_view EventOf(std::string_view line) {
    const auto blank = line.find(' ');
    if (blank == std::string_view::npos) return {};
    return line.substr(blank + 1);
}

// For an event of one word find returns npos, which substr takes as "to the end": "t=5 nosound"
// gives "nosound".
std::string_view KindOf(std::string_view line) {
    const std::string_view event = EventOf(line);
    return event.substr(0, event.find(' '));
}

}  // namespace

// The script's stream is a temporary, closed before Spawn starts the reader. A bad exit status
// does not cut the work short: the trace and standard error are collected whatever happened, so
// tests can examine failing runs too.
ReplayRun RunReplay(std::string_view script, const ReplayOptions& options) {
    const fs::path folder = RunFolder();
    { std::ofstream(folder / "script.txt", std::ios::binary) << script; }
    ReplayRun run;
    run.shotsDir = folder / "shots";
    const fs::path tracePath = folder / "trace.txt";

    std::vector<std::string> args = {
        CT_REPLAY_BINARY,      "--dir",   options.dir,       "--script", (folder / "script.txt").string(), "--shots",
        run.shotsDir.string(), "--trace", tracePath.string()};
    if (options.seed) {
        args.emplace_back("--seed");
        args.push_back(std::to_string(*options.seed));
    }
    if (options.failGraphics) args.emplace_back("--fail-graphics");
    if (!options.hints) args.emplace_back("--no-hints");
    args.insert(args.end(), options.extraArgs.begin(), options.extraArgs.end());

    const fs::path errPath = folder / "stderr.txt";
    // Standard output stays in the run's folder only; ReplayRun does not carry it.
    run.exitCode = Spawn(args, folder / "stdout.txt", errPath);
    run.stderrText = ReadWhole(errPath);

    std::istringstream trace(ReadWhole(tracePath));
    for (std::string line; std::getline(trace, line);) run.trace.push_back(line);
    return run;
}

std::vector<std::uint8_t> ReadShotBin(const fs::path& path) {
    const std::string bytes = ReadWhole(path);
    return {bytes.begin(), bytes.end()};
}

// The whole word must match, so "sound" does not pick up "nosound" lines.
std::vector<std::string> TraceLines(const ReplayRun& run, std::string_view kind) {
    std::vector<std::string> out;
    for (const std::string& line : run.trace) {
        if (KindOf(line) == kind) out.push_back(line);
    }
    return out;
}

std::vector<std::string> TraceEvents(const ReplayRun& run, std::string_view kind) {
    std::vector<std::string> out;
    for (const std::string& line : TraceLines(run, kind)) out.emplace_back(EventOf(line));
    return out;
}

std::vector<int> PagesVisited(const ReplayRun& run) {
    std::vector<int> pages;
    // Skips the five characters of "page ", so "page 12" gives 12. An event with no number there
    // makes substr or stoi throw.
    for (const std::string& event : TraceEvents(run, "page")) pages.push_back(std::stoi(event.substr(5)));
    return pages;
}

long long TraceTime(std::string_view line) {
    if (!line.starts_with("t=")) return -1;
    long long value = 0;
    std::size_t i = 2;
    // At least one digit is required; otherwise "t= page 1" would pass as time 0. After the digits
    // only a blank or the end may follow: "t=7" gives 7, "t=7x" gives -1.
    if (i >= line.size() || line[i] < '0' || line[i] > '9') return -1;
    for (; i < line.size() && line[i] >= '0' && line[i] <= '9'; ++i) value = value * 10 + (line[i] - '0');
    if (i < line.size() && line[i] != ' ') return -1;
    return value;
}
