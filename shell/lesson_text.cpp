// The lesson text store and its loader.
//
// tikoda.txt is a sequence of records, one a line: blanks and empty lines,
// a line number (decimal with an optional sign, or '$' and hexadecimal
// digits), one separator byte, and up to 80 bytes of text up to the line's CR.
// A line whose first word is not a number is skipped (a comment). The data
// ends at the end of the file or at the first byte 0x1A.
#include "shell/lesson_text.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "platform/system.h"

LessonStore LessonLines;
std::string PupilName = " ";

namespace {

constexpr char CR = '\r';
constexpr char LF = '\n';
constexpr char EndOfData = '\x1A';
constexpr std::size_t NumberBytesThatCount = 32;

bool IsFiller(char c) { return static_cast<unsigned char>(c) <= 0x20; }

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A line number: an optional sign, then decimal digits, or '$' and hexadecimal
// digits. Values beyond any slot saturate, so they are never stored.
std::optional<long> ParseLineNumber(std::string_view token) {
    constexpr long Saturated = 1'000'000;
    std::size_t i = 0;
    bool negative = false;
    if (i < token.size() && (token[i] == '+' || token[i] == '-')) {
        negative = token[i] == '-';
        ++i;
    }
    int base = 10;
    if (i < token.size() && token[i] == '$') {
        base = 16;
        ++i;
    }
    if (i >= token.size()) return std::nullopt;
    long value = 0;
    for (; i < token.size(); ++i) {
        const int d = HexDigit(token[i]);
        if (d < 0 || d >= base) return std::nullopt;
        value = value * base + d;
        if (value > Saturated) value = Saturated;
    }
    return negative ? -value : value;
}

class Reader {
public:
    explicit Reader(std::string_view data) : data_(data.substr(0, data.find(EndOfData))) {}
    bool AtEnd() const { return pos_ >= data_.size(); }
    char Peek() const { return data_[pos_]; }
    void Skip() { ++pos_; }

    void SkipFiller() {
        while (!AtEnd() && IsFiller(Peek())) Skip();
    }
    std::string_view Token() {
        const std::size_t start = pos_;
        while (!AtEnd() && !IsFiller(Peek())) Skip();
        return data_.substr(start, pos_ - start);
    }
    std::string_view Text(std::size_t most) {
        const std::size_t start = pos_;
        while (!AtEnd() && Peek() != CR && pos_ - start < most) Skip();
        return data_.substr(start, pos_ - start);
    }
    // The rest of the line, its CR and a LF right after it.
    void SkipLine() {
        while (!AtEnd() && Peek() != CR) Skip();
        if (AtEnd()) return;
        Skip();
        if (!AtEnd() && Peek() == LF) Skip();
    }

private:
    std::string_view data_;
    std::size_t pos_ = 0;
};

// Where the failure happened, as the program's own code location: the
// offset of the loader in the binary, as two groups of four hex digits.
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

void ParseLessonText(std::string_view data, LessonStore& store, int recordLimit) {
    Reader in(data);
    int records = 1;
    for (;;) {
        in.SkipFiller();
        if (in.AtEnd()) return;
        const std::string_view token = in.Token();
        const auto number = ParseLineNumber(token.substr(0, NumberBytesThatCount));
        if (!number) {
            in.SkipLine();  // a comment: not a record
        } else {
            // The separator. A line that ends right after its number holds an empty text.
            if (!in.AtEnd() && in.Peek() != CR) in.Skip();
            const std::string_view text = in.Text(LessonLineMax);
            if (*number >= 1 && *number <= LessonLineCount) {
                store[static_cast<std::size_t>(*number)] = std::string(text);
            }
            in.SkipLine();
            ++records;
        }
        if (in.AtEnd() || records > recordLimit) return;
    }
}

int ReadLessonText(std::string_view fileName, LessonStore& store, int recordLimit) {
    const std::string name(fileName);
    const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno;
    std::vector<char> bytes;
    std::array<char, 65536> chunk;
    int error = 0;
    for (;;) {
        const ssize_t got = ::read(fd, chunk.data(), chunk.size());
        if (got < 0) {
            if (errno == EINTR) continue;
            error = errno;
            break;
        }
        if (got == 0) break;
        bytes.insert(bytes.end(), chunk.data(), chunk.data() + got);
        // The loader stops at the first end-of-data mark; nothing after it matters.
        if (std::string_view(chunk.data(), static_cast<std::size_t>(got)).find(EndOfData) !=
            std::string_view::npos)
            break;
    }
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error != 0) return error;
    ParseLessonText(std::string_view(bytes.data(), bytes.size()), store, recordLimit);
    return 0;
}

void LoadLessonText(std::string_view fileName, LessonStore& store, int recordLimit) {
    const int error = ReadLessonText(fileName, store, recordLimit);
    if (error == 0) return;
    const int code = (error > 0 && error <= 255) ? error : 255;
    char number[8];
    std::snprintf(number, sizeof number, "%03d", code);
    ConsoleWriteLine("Runtime error " + std::string(number) + " at " + CodeLocation() + ".");
    Halt(code);
}
