// Fuzzing the lesson text loader: any bytes as tikoda.txt, read both from
// memory and through the file reader (from a file in memory, opened by name as
// the program opens its own). Both give the same store; every stored text is
// at most 80 bytes, slot 0 is never written, the record limit holds, and
// nothing crashes or reads past the data (the sanitizers watch that).
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "store/lesson_text.h"

namespace {

// A file in memory and its name under /proc/self/fd.
struct MemoryFile {
    int fd = ::memfd_create("tikoda.txt", MFD_CLOEXEC);
    std::string name = "/proc/self/fd/" + std::to_string(fd);
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static LessonStore store;
    static LessonStore fromFile;
    static const MemoryFile file;
    for (auto& line : store) line.clear();
    // The first byte picks a record limit now and then, to reach the limit's paths.
    const int limit = size > 0 && data[0] == '#' ? 3 : LessonLineCount;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    ParseLessonText(text, store, limit);
    if (!store[0].empty()) std::abort();
    int filled = 0;
    for (const auto& line : store) {
        if (line.size() > static_cast<std::size_t>(LessonLineMax)) std::abort();
        if (!line.empty()) ++filled;
    }
    if (filled > limit) std::abort();

    if (file.fd < 0 || ::ftruncate(file.fd, 0) != 0) std::abort();
    if (size > 0 && ::pwrite(file.fd, data, size, 0) != static_cast<ssize_t>(size)) std::abort();
    for (auto& line : fromFile) line = "not read";
    if (ReadLessonText(file.name, fromFile, limit) != 0) std::abort();
    if (fromFile != store) std::abort();
    return 0;
}
