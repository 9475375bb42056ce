// Ending the program, its run-time errors and the console lines it writes.
#include "platform/system.h"

#include <dlfcn.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/host.h"
#include "platform/summary.h"

namespace {

// The number Linux gives a system error (the README's table of exit codes).
int LinuxErrorNumber(int error) {
    struct Known {
        int error;
        int code;
    };
    static constexpr std::array<Known, 14> known{{{ENOENT, 2},
                                                  {EIO, 5},
                                                  {ENXIO, 6},
                                                  {EBADF, 9},
                                                  {ENOMEM, 12},
                                                  {EACCES, 13},
                                                  {ENOTDIR, 20},
                                                  {EISDIR, 21},
                                                  {EINVAL, 22},
                                                  {ENFILE, 23},
                                                  {EMFILE, 24},
                                                  {EFBIG, 27},
                                                  {ELOOP, 40},
                                                  {ENAMETOOLONG, 36}}};
    for (const Known& k : known) {
        if (k.error == error) return k.code;
    }
    return (error > 0 && error <= 255) ? error : 255;
}

// Where the run-time error happened, as the program's own code location: the
// offset of this function in the binary, as two groups of four hex digits.
std::string CodeLocation() {
    Dl_info info{};
    std::uintptr_t offset = 0;
    const auto self = reinterpret_cast<std::uintptr_t>(&CodeLocation);
    if (dladdr(reinterpret_cast<void*>(self), &info) != 0 && info.dli_fbase != nullptr) {
        offset = self - reinterpret_cast<std::uintptr_t>(info.dli_fbase);
    }
    char text[16];
    std::snprintf(text, sizeof text, "%04X:%04X", static_cast<unsigned>((offset >> 16) & 0xFFFF),
                  static_cast<unsigned>(offset & 0xFFFF));
    return text;
}

}  // namespace

void Halt(int code) {
    platform::SessionEnded(platform::CurrentHost().NowMs());
    platform::CurrentHost().Finish(code);
    std::fflush(nullptr);
    std::exit(code);  // which flushes the C++ streams too, as a return from main would
}

void NotePage(int page) { platform::CurrentHost().PageStarted(page); }

void ConsoleWriteLine(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fputc('\n', stderr);
    std::fflush(stderr);
}

void RuntimeError(int error) {
    const int code = LinuxErrorNumber(error);
    char number[8];
    std::snprintf(number, sizeof number, "%03d", code);
    ConsoleWriteLine("Runtime error " + std::string(number) + " at " + CodeLocation() + ".");
    Halt(code);
}
