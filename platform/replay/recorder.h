// The recorder: a host that stands in front of another one (the window) and
// writes what the pupil typed as a replay script, so that the replay host
// plays the same session again: the same keys read at the same moments of
// the program, the same pages, the same random numbers.
//
// The script counts time as the replay host does: each Delay its own length,
// a wait for a key as long as it really lasted. A key that came during a
// Delay is pressed at its end (the program could not see it sooner); a key
// that came while the program polled is pressed at that moment; a key that
// came while the program waited for it is pressed when the wait ended, and
// never at the moment of a poll that found no key. Each key is written when
// the program reads it, with the wait since the key before it was read, so
// the file holds the whole session up to the last key even when the program
// is killed. Keys the program never read are not written.
//
// The file begins with a note of the program and its version, the settings
// that change what happens in the session (a `topic` line, 0 for the
// contents page, and `hints on` or `hints off`) and the random generator's
// seed (a `seed` line); it ends with the exit code.
//
// Each line goes to the file whole or not at all: a write that fails part
// way (a full disk) is taken back to the line before, so that a recording
// cut short still ends with a whole line and plays up to it. The waits it
// writes add up to what the replay reads (ScriptWaitsMaxMs, a day): a wait
// that would go past that is cut, and a comment line says so.
//
// Every write is checked, and the close at the end. A recording that cannot
// be written (a full disk) is said at once, in one console line; the session
// goes on without it, and the program then ends with RecordingErrorExit
// whatever its own code (the recorder ends the process itself in Finish).
//
// StartRecording (recording.h) opens the file and puts a recorder in front
// of a host.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>

#include "platform/host.h"
#include "platform/keyboard.h"

namespace replay {

inline constexpr int RecordingErrorExit = 64;

// Where a recording's lines go: a file, or what a host keeps for the pupil
// (the browser's page). Each returns 0, or the errno number of its failure.
class RecordingOutput {
public:
    virtual ~RecordingOutput() = default;
    virtual int Write(std::string_view text) = 0;  // all of text, or (on a failure) none of it
    virtual int Close() = 0;                       // once, at the end
};

// The settings of the session that the recording's head holds.
struct RecordedSettings {
    int topic = 0;      // the topic it began at (0: the contents page)
    bool hints = true;  // whether the hint line was on
};

class Recorder final : public platform::Host {
public:
    // fd: open for writing, owned (closed in Finish). program: its name and
    // version for the note, its name also for the console line. path: the
    // file's name, for that line.
    Recorder(platform::Host& inner, int fd, std::string_view program, std::string_view path,
             const RecordedSettings& settings = {});
    Recorder(platform::Host& inner, std::unique_ptr<RecordingOutput> output, std::string_view program,
             std::string_view path, const RecordedSettings& settings = {});
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;
    ~Recorder() override;

    bool OpenDisplay(std::string& reason) override { return inner_.OpenDisplay(reason); }
    void CloseDisplay() override { inner_.CloseDisplay(); }
    void WaitForKey() override;
    void PollKeys() override;
    void Wait(unsigned ms) override;
    void KeyRead(char ch) override;
    void KeysOffered(const platform::KeyOffer& offer) override { inner_.KeysOffered(offer); }
    std::uint64_t NowMs() override { return inner_.NowMs(); }
    void StartSound(unsigned hz) override { inner_.StartSound(hz); }
    void StopSound() override { inner_.StopSound(); }
    void RandomDrawn(int n, int result) override { inner_.RandomDrawn(n, result); }
    void PageStarted(int page) override { inner_.PageStarted(page); }
    std::uint32_t RandomSeed() override;
    void Finish(int code) override;

private:
    void Pressed(int readsBefore, std::uint64_t at);  // the keys that came during a call
    void Written(keyboard::Key key, std::uint64_t pressedAt);
    void Line(const std::string& text);
    void Failed(int error, std::string_view when);

    platform::Host& inner_;
    std::unique_ptr<RecordingOutput> output_;  // none after Finish
    std::string name_;                         // the program's name, for the console line
    std::string path_;
    bool failed_ = false;
    std::uint64_t now_ = 0;                // the program's time as the replay host counts it
    std::uint64_t lastRead_ = 0;           // when the last key was fully read
    std::uint64_t waitsWritten_ = 0;       // the sum of the waits written
    bool waitsCut_ = false;                // a wait was cut to keep that sum to a day
    bool polledInVain_ = false;            // a poll found no key since then, at this moment
    std::deque<std::uint64_t> pressedAt_;  // one a waiting read, in the buffer's order
    bool scanNext_ = false;                // the next read is a scan code
    std::uint64_t halfPressedAt_ = 0;      // when the key whose scan code comes next was pressed
    bool seedWritten_ = false;
    bool finished_ = false;
};

}  // namespace replay
