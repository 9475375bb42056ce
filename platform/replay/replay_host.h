// The scripted replay host: the program runs headless on virtual time, its
// keys come from a script, and everything it does is written to a trace.
//
// Key timing: a key is pressed at the moment the program has read the key
// before it (for a key without a character, its second read), plus the waits
// written between them; the first key at time 0 plus the waits before it. A
// pressed key waits in the type-ahead buffer until the program takes it.
// Delay moves the clock on at once; a wait for a key jumps to its press. A key
// pressed inside a Delay (or exactly at its end) is in the buffer when the
// Delay returns, and the shots before it show the screen of that Delay.
//
// The run ends with 100 when the program wants a key after the script's last
// one, or when 60,000 ms have passed since the last key was read with none
// left. A program that polls KeyPressed a great many times while no time
// passes is waiting for a key all the same: after BusyPollLimit such polls the
// replay treats it as such a wait (the next key is pressed, or, with none
// left, the run ends as if the 60,000 ms had passed).
//
// Every write of the trace is checked, and its close: a trace that cannot
// be written whole (a full disk) is said at once, in one console line, and
// the run ends with ScriptErrorExit.
//
// At the end (any exit) the shots still waiting are taken: those after the
// script's last key, and those of keys the program never came to. A shot that
// cannot be written ends the run with ScriptErrorExit (at once, or at the end
// when it was one of those).
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/host.h"
#include "platform/replay/key_schedule.h"
#include "platform/replay/replay_script.h"

namespace replay {

inline constexpr std::uint64_t IdleLimitMs = 60000;
inline constexpr int OutOfKeysExit = 100;
inline constexpr int ScriptErrorExit = 64;
inline constexpr std::uint64_t BusyPollLimit = 1000000;

struct ReplaySettings {
    std::string script;                    // the script's text, checked (CheckScript); read as it plays
    std::filesystem::path shotsDir = ".";  // where shots go
    std::optional<std::uint32_t> seed;     // none: the time of day
    bool failGraphics = false;
    std::FILE* trace = nullptr;  // nullptr: no trace (written as it goes, never kept)
    std::string traceName;       // the trace's name, for a message
    bool closeTrace = false;     // the host closes the trace at the end (else it is only flushed)
};

class ReplayHost final : public platform::Host {
public:
    explicit ReplayHost(ReplaySettings settings);
    ReplayHost(const ReplayHost&) = delete;  // its reader looks into its own settings
    ReplayHost& operator=(const ReplayHost&) = delete;

    bool OpenDisplay(std::string& reason) override;
    void CloseDisplay() override {}
    void WaitForKey() override;
    void PollKeys() override;
    void Wait(unsigned ms) override;
    void KeyRead(char ch) override;
    std::uint64_t NowMs() override { return now_; }
    void StartSound(unsigned hz) override;
    void StopSound() override;
    void RandomDrawn(int n, int result) override;
    void PageStarted(int page) override;
    std::uint32_t RandomSeed() override;
    void Finish(int code) override;

private:
    void Trace(const std::string& event);
    void TakeShots(const std::vector<std::string>& names);
    void ReadNext();      // the script's next press into next_ (or its end)
    void Press();         // presses the next key of the script now
    void KeyFullyRead();  // the last read of the pressed key happened now
    bool KeysLeft() const { return keysLeft_; }
    [[noreturn]] void OutOfKeys();

    ReplaySettings settings_;
    ScriptReader reader_;  // over settings_.script
    std::uint64_t now_ = 0;
    KeySchedule schedule_;
    ScriptPress next_;  // the next press of the script, when keysLeft_
    bool keysLeft_ = false;
    std::vector<std::string> finalShots_;   // once the script is read: the shots after its last key
    std::optional<std::uint64_t> nextDue_;  // when it is pressed, once known
    std::uint64_t busyPolls_ = 0;
    bool finished_ = false;
    bool shotFailed_ = false;   // the run then ends with ScriptErrorExit
    bool traceFailed_ = false;  // so does it then
    void TraceFailed(int error);
};

}  // namespace replay
