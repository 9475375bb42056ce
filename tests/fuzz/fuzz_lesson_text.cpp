// Fuzzing the lesson text loader: any bytes as tikoda.txt. Every stored text
// is at most 80 bytes, slot 0 is never written, the record limit holds, and
// nothing crashes or reads past the data (the sanitizers watch that).
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "store/lesson_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static LessonStore store;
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
    return 0;
}
