// The lesson text store and its loader.
//
// tikoda.txt is a sequence of records, one a line: blanks and empty lines,
// a line number (decimal with an optional sign, or '$' and hexadecimal
// digits), one separator byte, and up to 80 bytes of text up to the line's CR.
// A line whose first word is not a number is skipped (a comment). The data
// ends at the end of the file or at the first byte 0x1A.
#include "store/lesson_text.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "kit/number_text.h"
#include "platform/file_read.h"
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

// The bytes of the lesson text, a run at a time, from memory or from a file
// read a piece at a time (so a file far larger than any lesson text is
// never held whole). The data ends at its end or at the first 0x1A.
class Source {
public:
    explicit Source(std::string_view data) : memory_(data) {}
    explicit Source(platform::FileReader& file) : file_(&file), buffer_(std::make_unique<Buffer>()) {}

    bool AtEnd() {
        if (ended_) return true;
        if (pos_ < end_) return false;
        // The end of what is in hand: the data's end, or a piece to read next.
        if (end_ < available_ || !Fill()) ended_ = true;
        return ended_;
    }
    // The bytes from here to the end of what is in hand (never empty before the end).
    std::string_view Ahead() {
        if (AtEnd()) return {};
        return {Current() + pos_, end_ - pos_};
    }
    void Skip(std::size_t count) { pos_ += count; }

private:
    using Buffer = std::array<char, 65536>;
    const char* Current() const { return file_ == nullptr ? memory_.data() : buffer_->data(); }
    // The next piece; false at the end. Its data ends before its first 0x1A.
    bool Fill() {
        if (file_ == nullptr) {
            if (filled_) return false;
            filled_ = true;
            available_ = memory_.size();
        } else {
            available_ = file_->Read(*buffer_);
        }
        pos_ = 0;
        const std::string_view piece(Current(), available_);
        end_ = std::min(piece.find(EndOfData), available_);
        return end_ > 0;
    }

    std::string_view memory_;
    platform::FileReader* file_ = nullptr;
    std::unique_ptr<Buffer> buffer_;
    bool filled_ = false;
    bool ended_ = false;
    std::size_t available_ = 0;
    std::size_t end_ = 0;  // where the data in hand ends: available_, or the first 0x1A
    std::size_t pos_ = 0;
};

class Reader {
public:
    explicit Reader(Source& in) : in_(in) {}
    bool AtEnd() { return in_.AtEnd(); }

    void SkipFiller() { SkipWhile(IsFiller); }
    // The run of bytes above 0x20; only its first 32 bytes are kept.
    std::string Token() {
        std::string token;
        Take(token, NumberBytesThatCount, [](char c) { return !IsFiller(c); });
        SkipWhile([](char c) { return !IsFiller(c); });
        return token;
    }
    // The separator: one byte, unless the line ends right after the number.
    void SkipSeparator() {
        if (const std::string_view ahead = in_.Ahead(); !ahead.empty() && ahead.front() != CR) in_.Skip(1);
    }
    std::string Text(std::size_t most) {
        std::string text;
        Take(text, most, [](char c) { return c != CR; });
        return text;
    }
    // The rest of the line, its CR and a LF right after it.
    void SkipLine() {
        SkipWhile([](char c) { return c != CR; });
        if (in_.AtEnd()) return;
        in_.Skip(1);
        if (const std::string_view ahead = in_.Ahead(); !ahead.empty() && ahead.front() == LF) in_.Skip(1);
    }

private:
    // How many bytes at the start of ahead keep to the rule.
    template <typename Rule>
    static std::size_t Run(std::string_view ahead, Rule rule) {
        return static_cast<std::size_t>(std::find_if_not(ahead.begin(), ahead.end(), rule) - ahead.begin());
    }
    // Skips the bytes that keep to the rule.
    template <typename Rule>
    void SkipWhile(Rule rule) {
        for (std::string_view ahead = in_.Ahead(); !ahead.empty(); ahead = in_.Ahead()) {
            const std::size_t count = Run(ahead, rule);
            in_.Skip(count);
            if (count < ahead.size()) return;
        }
    }
    // Appends the bytes that keep to the rule, up to most bytes in all.
    template <typename Rule>
    void Take(std::string& into, std::size_t most, Rule rule) {
        for (std::string_view ahead = in_.Ahead(); !ahead.empty() && into.size() < most; ahead = in_.Ahead()) {
            ahead = ahead.substr(0, most - into.size());
            const std::size_t count = Run(ahead, rule);
            into.append(ahead.substr(0, count));
            in_.Skip(count);
            if (count < ahead.size()) return;
        }
    }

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
    platform::FileReader file;
    if (const int error = file.Open(fileName, LessonFileMaxBytes); error != 0) return error;
    // Read into a scratch store, so that a read error leaves the store as it was.
    LessonStore read;
    Source source(file);
    Parse(source, read, recordLimit);
    if (const int error = file.Close(); error != 0) return error;
    store = std::move(read);
    return 0;
}

void LoadLessonText(std::string_view fileName, LessonStore& store, int recordLimit) {
    const int error = ReadLessonText(fileName, store, recordLimit);
    if (error != 0) RuntimeError(error);
}
