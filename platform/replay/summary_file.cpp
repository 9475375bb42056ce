/*
 * Holds up to two summaries back until the program exits, then writes them. WriteSummaryAtEnd
 * opens the target at once, so a path that cannot be made is reported to the caller straight away,
 * and notes it in a table shared with the exit handler, which its first successful call registers.
 * The handler asks for each summary's text only at exit, writes it and reports failures on stderr.
 */
#include "platform/replay/summary_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/replay/recording.h"

namespace replay {
namespace {

struct Pending {
    int fd = -1;
    platform::SummaryForm form = platform::SummaryForm::Text;
    std::string path;
};

std::array<Pending, 2> pending;  // the text and the JSON
std::size_t used = 0;
std::string programName;

// Returns 0 or an errno value. A short write goes on with the rest, and an interrupted one is
// tried again.
int WriteAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        // Zero bytes written sets no errno, and trying again could loop for ever.
        if (n == 0) return EIO;
        text.remove_prefix(static_cast<std::size_t>(n));
    }
    return 0;
}

void WriteAtExit() {
    bool failed = false;
    for (std::size_t i = 0; i < used; ++i) {
        Pending& p = pending.at(i);
        int error = WriteAll(p.fd, platform::SessionSummary(p.form));
        // Standard output is left open. An error from close counts only when the write itself
        // succeeded, so the first cause is reported.
        if (p.fd != STDOUT_FILENO && ::close(p.fd) != 0 && error == 0) error = errno;
        if (error != 0) {
            std::fprintf(stderr, "%s: cannot write the summary %s: %s\n", programName.c_str(), p.path.c_str(),
                         std::strerror(error));
            failed = true;
        }
    }
    used = 0;
    if (failed) {
        std::fflush(nullptr);
        // An exit handler cannot call exit again to change the code. _Exit skips the remaining
        // handlers and flushes nothing itself, hence the fflush before it.
        std::_Exit(64);
    }
}

}  // namespace

bool WriteSummaryAtEnd(std::string_view path, platform::SummaryForm form, std::string_view program,
                       std::string& reason) {
    if (used == pending.size()) {
        reason = "more summaries than the two forms";
        return false;
    }
    int fd = STDOUT_FILENO;
    if (path != "-") {
        fd = OpenNewFile(path, reason);
        if (fd < 0) return false;
        // Written at the end with the program waiting for nothing else.
        const int flags = ::fcntl(fd, F_GETFL);
        if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    }
    if (used == 0 && std::atexit(WriteAtExit) != 0) {
        if (fd != STDOUT_FILENO) ::close(fd);
        reason = "no room to write it at the end";
        return false;
    }
    programName = program;
    pending.at(used++) = Pending{fd, form, std::string(path)};
    return true;
}

}  // namespace replay
