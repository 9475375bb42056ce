// The lesson text store and its loader.
//
// tikoda.txt is a sequence of records, one a line: blanks and empty lines,
// a line number (decimal with an optional sign, or '$' and hexadecimal
// digits), one separator byte, and up to 80 bytes of text up to the line's CR.
// A line whose first word is not a number is skipped (a comment). The data
// ends at the end of the file or at the first byte 0x1A.
#include "store/lesson_text.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "kit/number_text.h"
#include "platform/system.h"

LessonStore LessonLines;

namespace {

constexpr char CR = '\r';
constexpr char LF = '\n';
constexpr char EndOfData = '\x1A';
constexpr std::size_t NumberBytesThatCount = 32;

bool IsFiller(char c) { return static_cast<unsigned char>(c) <= 0x20; }

// A line number in the number fields' notation (kit/number_text.h). Values
// beyond any slot saturate, so they are never stored.
std::optional<long> ParseLineNumber(std::string_view token) {
    constexpr long Saturated = 1'000'000;
    const numtext::Start start = numtext::ReadStart(token, 0);
    std::size_t i = start.digits;
    if (i >= token.size()) return std::nullopt;
    long value = 0;
    for (; i < token.size(); ++i) {
        const int d = numtext::DigitValue(token[i], start.base);
        if (d < 0) return std::nullopt;
        value = value * start.base + d;
        if (value > Saturated) value = Saturated;
    }
    return start.negative ? -value : value;
}

// The bytes of the lesson text, one at a time, from memory or from a file
// read a piece at a time (so a file far larger than any lesson text is
// never held whole). The data ends at its end or at the first 0x1A.
class Source {
public:
    explicit Source(std::string_view data) : memory_(data) {}
    // A file gives at most `most` bytes; more is the error EFBIG.
    Source(int fd, std::size_t most) : fd_(fd), budget_(most) {}
    int Error() const { return error_; }

    bool AtEnd() {
        if (ended_) return true;
        if (pos_ >= available_ && !Fill()) {
            ended_ = true;
            return true;
        }
        if (Current()[pos_] == EndOfData) ended_ = true;
        return ended_;
    }
    char Peek() const { return Current()[pos_]; }
    void Skip() { ++pos_; }

private:
    const char* Current() const { return fd_ < 0 ? memory_.data() : buffer_.data(); }
    bool Fill() {
        if (fd_ < 0) {
            if (filled_) return false;
            filled_ = true;
            available_ = memory_.size();
            pos_ = 0;
            return available_ > 0;
        }
        for (;;) {
            // One byte past the budget tells a file that grew beyond it.
            const std::size_t want = std::min(buffer_.size(), budget_ + 1);
            const ssize_t got = ::read(fd_, buffer_.data(), want);
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) error_ = errno;
            if (got <= 0) return false;
            if (static_cast<std::size_t>(got) > budget_) {
                error_ = EFBIG;
                return false;
            }
            budget_ -= static_cast<std::size_t>(got);
            available_ = static_cast<std::size_t>(got);
            pos_ = 0;
            return true;
        }
    }

    std::string_view memory_;
    int fd_ = -1;
    bool filled_ = false;
    bool ended_ = false;
    int error_ = 0;
    std::size_t budget_ = 0;
    std::array<char, 65536> buffer_{};
    std::size_t available_ = 0;
    std::size_t pos_ = 0;
};

class Reader {
public:
    explicit Reader(Source& in) : in_(in) {}
    bool AtEnd() { return in_.AtEnd(); }

    void SkipFiller() {
        while (!in_.AtEnd() && IsFiller(in_.Peek())) in_.Skip();
    }
    // The run of bytes above 0x20; only its first 32 bytes are kept.
    std::string Token() {
        std::string token;
        while (!in_.AtEnd() && !IsFiller(in_.Peek())) {
            if (token.size() < NumberBytesThatCount) token += in_.Peek();
            in_.Skip();
        }
        return token;
    }
    // The separator: one byte, unless the line ends right after the number.
    void SkipSeparator() {
        if (!in_.AtEnd() && in_.Peek() != CR) in_.Skip();
    }
    std::string Text(std::size_t most) {
        std::string text;
        while (!in_.AtEnd() && in_.Peek() != CR && text.size() < most) {
            text += in_.Peek();
            in_.Skip();
        }
        return text;
    }
    // The rest of the line, its CR and a LF right after it.
    void SkipLine() {
        while (!in_.AtEnd() && in_.Peek() != CR) in_.Skip();
        if (in_.AtEnd()) return;
        in_.Skip();
        if (!in_.AtEnd() && in_.Peek() == LF) in_.Skip();
    }

private:
    Source& in_;
};

void Parse(Source& source, LessonStore& store, int recordLimit) {
    Reader in(source);
    int records = 1;
    for (;;) {
        in.SkipFiller();
        if (in.AtEnd()) return;
        const std::string token = in.Token();
        const auto number = ParseLineNumber(token);
        if (!number) {
            in.SkipLine();  // a comment: not a record
        } else {
            in.SkipSeparator();
            std::string text = in.Text(LessonLineMax);
            if (*number >= 1 && *number <= LessonLineCount) {
                store[static_cast<std::size_t>(*number)] = std::move(text);
            }
            in.SkipLine();
            ++records;
        }
        if (in.AtEnd() || records > recordLimit) return;
    }
}

}  // namespace

void ParseLessonText(std::string_view data, LessonStore& store, int recordLimit) {
    Source source(data);
    Parse(source, store, recordLimit);
}

int ReadLessonText(std::string_view fileName, LessonStore& store, int recordLimit) {
    const std::string name(fileName);
    // Without blocking, so that a FIFO with no writer cannot hold the program
    // before it has looked at what it opened; only a regular file is read.
    const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return errno;
    struct stat info {};
    int error = 0;
    if (::fstat(fd, &info) != 0) {
        error = errno;
    } else if (S_ISDIR(info.st_mode)) {
        error = EISDIR;
    } else if (!S_ISREG(info.st_mode)) {
        error = ENXIO;  // a FIFO, a device or a socket
    } else if (info.st_size > LessonFileMaxBytes) {
        error = EFBIG;
    }
    if (error != 0) {
        ::close(fd);
        return error;
    }
    // Read into a scratch store, so that a read error leaves the store as it was.
    LessonStore read;
    Source source(fd, static_cast<std::size_t>(LessonFileMaxBytes));
    Parse(source, read, recordLimit);
    error = source.Error();
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error != 0) return error;
    store = std::move(read);
    return 0;
}

void LoadLessonText(std::string_view fileName, LessonStore& store, int recordLimit) {
    const int error = ReadLessonText(fileName, store, recordLimit);
    if (error != 0) RuntimeError(error);
}
