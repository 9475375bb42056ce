// Fuzzing the lesson text loader: any bytes as tikoda.txt, read from memory
// and through the file reader (from a file in memory, opened by name as the
// program opens its own), which reads a piece of 64 KiB at a time. Both give
// what a plain reader of the file's rules, a byte at a time, gives (below);
// every stored text is at most 80 bytes, slot 0 is never written, the record
// limit holds, and nothing crashes or reads past the data (the sanitizers
// watch that).
//
// The file reader's pieces meet only in a file longer than 65,536 bytes, far
// more than the fuzzer's inputs. So each input is also placed across the
// first or the second meeting of pieces (65,536 or 131,072 bytes in, at a
// point the input's bytes choose), after copies of itself: the reader's runs
// of bytes, lines and records then break where the pieces do.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "kit/number_text.h"
#include "store/lesson_text.h"

namespace {

// A file in memory and its name under /proc/self/fd.
struct MemoryFile {
    int fd = ::memfd_create("tikoda.txt", MFD_CLOEXEC);
    std::string name = "/proc/self/fd/" + std::to_string(fd);
};

void Check(bool holds) {
    if (!holds) std::abort();
}

// The rules of tikoda.txt, a byte at a time: records one a line, blanks
// (bytes up to 0x20) before them; a line number of at most 32 bytes that
// count, in the number fields' notation, saturating; one separator byte
// unless the line ends there; up to 80 bytes of text up to the CR; the rest
// of the line, its CR and a LF after it. A line whose first word is no
// number is a comment. The data ends at the first 0x1A.
void ReadByTheRules(std::string_view data, LessonStore& store, int limit) {
    data = data.substr(0, data.find('\x1A'));
    const std::size_t n = data.size();
    std::size_t i = 0;
    const auto skipLine = [&] {
        while (i < n && data[i] != '\r') ++i;
        if (i < n) ++i;
        if (i < n && data[i] == '\n') ++i;
    };
    int records = 1;
    while (true) {
        while (i < n && static_cast<unsigned char>(data[i]) <= 0x20) ++i;
        if (i == n) return;
        const std::size_t start = i;
        while (i<n&& static_cast<unsigned char>(data[i])> 0x20) ++i;
        const std::string_view token = data.substr(start, std::min<std::size_t>(i - start, 32));
        // The number: a sign, a '$' for hexadecimal, then digits only.
        const numtext::Start sign = numtext::ReadStart(token, 0);
        bool number = sign.digits < token.size();
        long value = 0;
        for (std::size_t k = sign.digits; number && k < token.size(); ++k) {
            const int d = numtext::DigitValue(token[k], sign.base);
            number = d >= 0;
            value = std::min(value * sign.base + d, 1'000'000L);
        }
        if (sign.negative) value = -value;
        if (!number) {
            skipLine();
        } else {
            if (i < n && data[i] != '\r') ++i;
            const std::size_t textStart = i;
            while (i < n && data[i] != '\r' && i - textStart < static_cast<std::size_t>(LessonLineMax)) ++i;
            if (value >= 1 && value <= LessonLineCount) {
                store[static_cast<std::size_t>(value)] = std::string(data.substr(textStart, i - textStart));
            }
            skipLine();
            ++records;
        }
        if (i == n || records > limit) return;
    }
}

// The same text through the file reader, which must give what the rules give.
void CheckFile(const MemoryFile& file, std::string_view text, int limit) {
    static LessonStore fromFile;
    static LessonStore byRules;
    for (auto& line : byRules) line.clear();
    ReadByTheRules(text, byRules, limit);
    Check(::ftruncate(file.fd, 0) == 0);
    Check(text.empty() || ::pwrite(file.fd, text.data(), text.size(), 0) == static_cast<ssize_t>(text.size()));
    for (auto& line : fromFile) line = "not read";
    Check(ReadLessonText(file.name, fromFile, limit) == 0);
    Check(fromFile == byRules);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static LessonStore store;
    static LessonStore byRules;
    static const MemoryFile file;
    Check(file.fd >= 0);
    for (auto& line : store) line.clear();
    for (auto& line : byRules) line.clear();
    // The first byte picks a record limit now and then, to reach the limit's paths.
    const int limit = size > 0 && data[0] == '#' ? 3 : LessonLineCount;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    ParseLessonText(text, store, limit);
    ReadByTheRules(text, byRules, limit);
    Check(store == byRules);
    Check(store[0].empty());
    int filled = 0;
    for (const auto& line : store) {
        Check(line.size() <= static_cast<std::size_t>(LessonLineMax));
        if (!line.empty()) ++filled;
    }
    Check(filled <= limit);
    CheckFile(file, text, limit);

    // Across a meeting of pieces: blanks or copies of the input up to a
    // point before 65,536 or 131,072 bytes that its last bytes choose, then
    // the input, which the pieces' edge then cuts. No record limit here, so
    // that the copies' records do not end the reading before the edge.
    if (size == 0) return 0;
    constexpr std::size_t Piece = 65536;
    const std::size_t choice = data[size - 1] | (size > 1 ? data[size - 2] << 8 : 0);
    const std::size_t edge = (choice & 1) != 0 ? 2 * Piece : Piece;
    const bool blanks = (choice & 2) != 0;
    const std::size_t before = edge - std::min(size, (choice >> 2) % (size + 1) + 1);
    static std::string placed;
    placed.clear();
    if (blanks) {
        placed.assign(before, ' ');
        for (std::size_t at = 78; at + 1 < before; at += 80) placed.replace(at, 2, "\r\n");
    }
    while (placed.size() < before) placed.append(text.substr(0, before - placed.size()));
    placed.append(text);
    CheckFile(file, placed, 1 << 30);
    return 0;
}
