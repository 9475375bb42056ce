// The recorder: what the pupil typed, as a replay script.
#include "platform/replay/recorder.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <utility>

#include "platform/replay/replay_script.h"
#include "platform/system.h"

namespace replay {

namespace {

// A file: each text in as many writes as it takes, or, when one of them
// fails, none of it (the file is cut back to where the text began).
class FileOutput final : public RecordingOutput {
public:
    explicit FileOutput(int fd) : fd_(fd) {}
    FileOutput(const FileOutput&) = delete;
    FileOutput& operator=(const FileOutput&) = delete;
    ~FileOutput() override {
        if (fd_ >= 0) ::close(fd_);
    }
    int Write(std::string_view text) override {
        if (fd_ < 0) return 0;  // no file: nothing is kept
        std::size_t done = 0;
        while (done < text.size()) {
            const ssize_t put = ::write(fd_, text.data() + done, text.size() - done);
            if (put < 0 && errno == EINTR) continue;
            if (put <= 0) {
                const int error = put < 0 ? errno : ENOSPC;
                // What went in of this text is taken back (a file that
                // cannot be cut, a FIFO, keeps it: its reader sees the cut).
                if (done > 0) {
                    const int cut = ::ftruncate(fd_, static_cast<off_t>(size_));
                    static_cast<void>(cut);
                }
                return error;
            }
            done += static_cast<std::size_t>(put);
        }
        size_ += done;
        return 0;
    }
    int Close() override {
        if (fd_ < 0) return 0;
        const int fd = fd_;
        fd_ = -1;
        // A file system may tell only at the close that the data did not fit.
        return ::close(fd) != 0 && errno != EINTR ? errno : 0;
    }

private:
    int fd_;
    std::uint64_t size_ = 0;  // what has been written whole
};

}  // namespace

Recorder::Recorder(platform::Host& inner, int fd, std::string_view program, std::string_view path,
                   const RecordedSettings& settings)
    : Recorder(inner, std::make_unique<FileOutput>(fd), program, path, settings) {}

Recorder::Recorder(platform::Host& inner, std::unique_ptr<RecordingOutput> output, std::string_view program,
                   std::string_view path, const RecordedSettings& settings)
    : inner_(inner), output_(std::move(output)), name_(program.substr(0, program.find(' '))), path_(path) {
    // "2026-12-19 08:05 UTC", written out by hand: strftime would first look
    // up the time zone and snprintf bring in all of printf, both slow to
    // start in a browser, where this is on the way to the first picture.
    std::string when;
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    if (gmtime_r(&now, &utc) != nullptr) {
        const auto two = [](int value) {
            return std::string{static_cast<char>('0' + value / 10 % 10), static_cast<char>('0' + value % 10)};
        };
        when = std::to_string(utc.tm_year + 1900) + '-' + two(utc.tm_mon + 1) + '-' + two(utc.tm_mday) + ' ' +
               two(utc.tm_hour) + ':' + two(utc.tm_min) + " UTC";
    }
    Line("# " + std::string(program) + ": a session recorded " + when);
    Line("# Play it again with: clock-tutorial-replay --script FILE (in the folder of tikoda.txt)");
    // The settings that change what happens, which the replay applies.
    // Written whichever they are, so that a replay told otherwise says so.
    Line("topic " + std::to_string(settings.topic));
    Line(settings.hints ? "hints on" : "hints off");
}

Recorder::~Recorder() = default;

// One line in one write, unbuffered: a session that ends by a crash keeps
// what came before it.
void Recorder::Line(const std::string& text) {
    if (failed_ || !output_) return;
    if (const int error = output_->Write(text + '\n'); error != 0) Failed(error, "");
}

void Recorder::Failed(int error, std::string_view when) {
    if (failed_) return;
    failed_ = true;
    ConsoleWriteLine(name_ + ": cannot write the recording " + Escaped(path_) + std::string(when) + ": " +
                     std::strerror(error) + " (the recording is not whole; the session goes on, exit status " +
                     std::to_string(RecordingErrorExit) + " at its end)");
}

// Stores one time per waiting read, not per key: an arrow key arriving in an empty buffer raises
// PendingReads from 0 to 2 and adds two equal entries. KeyRead takes one entry off for each read.
void Recorder::Pressed(int readsBefore, std::uint64_t at) {
    for (int n = keyboard::PendingReads(); n > readsBefore; --n) pressedAt_.push_back(at);
}

void Recorder::WaitForKey() {
    const int before = keyboard::PendingReads();
    const std::uint64_t start = inner_.NowMs();
    inner_.WaitForKey();
    const std::uint64_t waited = inner_.NowMs() - start;
    // A key pressed at the moment of a poll that found none would be taken
    // by that poll in the replay: it came a moment later.
    now_ += std::max<std::uint64_t>(waited, polledInVain_ ? 1 : 0);
    Pressed(before, now_);
}

void Recorder::PollKeys() {
    const int before = keyboard::PendingReads();
    inner_.PollKeys();
    Pressed(before, now_);
    if (keyboard::PendingReads() == 0) polledInVain_ = true;
}

// Counts the length asked for, not the time it really took, and moves now_ first so that keys from
// this call are stamped at its end.
void Recorder::Wait(unsigned ms) {
    const int before = keyboard::PendingReads();
    inner_.Wait(ms);
    now_ += ms;
    polledInVain_ = false;
    Pressed(before, now_);
}

void Recorder::KeyRead(char ch) {
    if (!pressedAt_.empty()) {
        const std::uint64_t pressedAt = pressedAt_.front();
        pressedAt_.pop_front();
        // A key without a character is written only at its second read, when its scan code is
        // known; the first read just keeps its press time.
        if (scanNext_) {
            scanNext_ = false;
            Written({0, static_cast<std::uint8_t>(ch)}, halfPressedAt_);
        } else if (ch == 0) {
            scanNext_ = true;
            halfPressedAt_ = pressedAt;
        } else {
            Written({ch, 0}, pressedAt);
        }
    }
    inner_.KeyRead(ch);
}

void Recorder::Written(keyboard::Key key, std::uint64_t pressedAt) {
    if (pressedAt > lastRead_) {
        // The replay reads waits of a day in all: one past that is cut.
        const std::uint64_t wait = pressedAt - lastRead_;
        const std::uint64_t room = ScriptWaitsMaxMs - waitsWritten_;
        if (wait > room && !waitsCut_) {
            waitsCut_ = true;
            Line("# a wait of " + std::to_string(wait) + " ms was cut to " + std::to_string(room) +
                 " ms: the waits of a recording add up to a day at most (" + std::to_string(ScriptWaitsMaxMs) +
                 " ms), as the replay reads them; from here on it does not play at the times of the session");
        }
        const std::uint64_t written = std::min(wait, room);
        if (written > 0) Line("wait " + std::to_string(written));
        waitsWritten_ += written;
    }
    Line("keys " + ScriptKeyText(key));
    lastRead_ = now_;
    polledInVain_ = false;
}

std::uint32_t Recorder::RandomSeed() {
    const std::uint32_t seed = inner_.RandomSeed();
    // Only the first seed goes into the script; later calls still return the inner host's seed.
    if (!seedWritten_) Line("seed " + std::to_string(seed));
    seedWritten_ = true;
    return seed;
}

void Recorder::Finish(int code) {
    if (finished_) return;
    finished_ = true;
    Line("# the session ended with exit code " + std::to_string(code));
    if (output_) {
        const int error = output_->Close();
        output_.reset();
        if (error != 0) Failed(error, " as it was closed");
    }
    if (!failed_) {
        inner_.Finish(code);
        return;
    }
    inner_.Finish(RecordingErrorExit);
    std::fflush(nullptr);
    std::exit(RecordingErrorExit);
}

}  // namespace replay
