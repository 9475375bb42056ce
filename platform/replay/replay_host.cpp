// The scripted replay host: virtual time, script keys, trace and shots.
#include "platform/replay/replay_host.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "platform/graph.h"
#include "platform/keyboard.h"
#include "platform/replay/replay_shots.h"
#include "platform/system.h"

namespace replay {

ReplayHost::ReplayHost(ReplaySettings settings) : settings_(std::move(settings)), reader_(settings_.script) {
    ReadNext();
    if (KeysLeft()) nextDue_ = schedule_.Due(next_.waitBefore);
}

void ReplayHost::ReadNext() {
    ScriptError error;
    switch (reader_.Next(next_, error)) {
        case ScriptReader::Step::Press:
            keysLeft_ = true;
            return;
        case ScriptReader::Step::End:
            finalShots_ = std::move(next_.shotsBefore);
            break;
        case ScriptReader::Step::Error:  // not in a checked script: it ends there
            break;
    }
    keysLeft_ = false;
}

void ReplayHost::Trace(const std::string& event) {
    if (settings_.trace == nullptr || traceFailed_) return;
    if (std::fprintf(settings_.trace, "t=%llu %s\n", static_cast<unsigned long long>(now_), event.c_str()) < 0) {
        TraceFailed(errno);
    }
}

void ReplayHost::TraceFailed(int error) {
    if (traceFailed_) return;
    traceFailed_ = true;
    std::fprintf(stderr,
                 "clock-tutorial-replay: cannot write the trace %s: %s (the trace is not whole; exit status %d)\n",
                 Escaped(settings_.traceName).c_str(), std::strerror(error != 0 ? error : EIO), ScriptErrorExit);
}

void ReplayHost::TakeShots(const std::vector<std::string>& names) {
    for (const std::string& name : names) {
        // A plain file name (the script's reader checked it), in the shots folder.
        const std::filesystem::path path = settings_.shotsDir / name;
        std::string reason;
        if (!WriteShot(path, ScreenPixels(), reason)) {
            std::fprintf(stderr, "clock-tutorial-replay: shot %s: cannot write %s: %s\n", Escaped(name).c_str(),
                         Escaped(path.string()).c_str(), reason.c_str());
            shotFailed_ = true;
        }
    }
    // A shot that could not be written ends the run as a script error.
    if (shotFailed_ && !finished_) Halt(ScriptErrorExit);
}

void ReplayHost::Press() {
    TakeShots(next_.shotsBefore);
    // Only one key of the script is ever waiting, so the buffer has room.
    const keyboard::Key key = next_.key;
    keyboard::PushKey(key);
    schedule_.Pressed(key);
    ReadNext();
    nextDue_.reset();
    busyPolls_ = 0;
}

void ReplayHost::KeyFullyRead() {
    busyPolls_ = 0;
    if (KeysLeft()) nextDue_ = schedule_.Due(next_.waitBefore);
}

void ReplayHost::OutOfKeys() { Halt(OutOfKeysExit); }

bool ReplayHost::OpenDisplay(std::string& reason) {
    if (settings_.failGraphics) {
        reason = "the replay was started with --fail-graphics";
        return false;
    }
    return true;
}

void ReplayHost::WaitForKey() {
    // The program waits only when nothing is waiting; a pressed key that is
    // gone without being read was emptied away with the buffer.
    if (schedule_.Waiting() && keyboard::PendingReads() == 0) {
        schedule_.Dropped(now_);
        KeyFullyRead();
    }
    if (nextDue_) {
        now_ = std::max(now_, *nextDue_);
        Press();
        return;
    }
    if (!schedule_.Waiting()) OutOfKeys();
}

void ReplayHost::PollKeys() {
    if (nextDue_ && *nextDue_ <= now_) {
        Press();
        return;
    }
    if (++busyPolls_ < BusyPollLimit) return;
    // Polled this often with no time passing: the program is waiting for a key.
    busyPolls_ = 0;
    if (nextDue_) {
        now_ = std::max(now_, *nextDue_);
        Press();
    } else if (!KeysLeft()) {
        now_ = std::max(now_, schedule_.LastRead() + IdleLimitMs);
        OutOfKeys();
    }
}

void ReplayHost::Wait(unsigned ms) {
    busyPolls_ = 0;
    const std::uint64_t end = now_ + ms;
    if (nextDue_ && *nextDue_ <= end) {
        Press();  // its shots show the screen of this Delay
    } else if (!KeysLeft() && schedule_.LastRead() + IdleLimitMs <= end) {
        now_ = std::max(now_, schedule_.LastRead() + IdleLimitMs);
        OutOfKeys();
    }
    now_ = end;
}

void ReplayHost::KeyRead(char ch) {
    Trace("key " + TraceKeyName(ch, schedule_.ScanCodeNext()));
    if (schedule_.Read(now_)) KeyFullyRead();
}

void ReplayHost::StartSound(unsigned hz) { Trace("sound " + std::to_string(hz)); }

void ReplayHost::StopSound() { Trace("nosound"); }

void ReplayHost::RandomDrawn(int n, int result) { Trace("random " + std::to_string(n) + " " + std::to_string(result)); }

void ReplayHost::PageStarted(int page) { Trace("page " + std::to_string(page)); }

std::uint32_t ReplayHost::RandomSeed() {
    if (settings_.seed) return *settings_.seed;
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(sinceEpoch).count());
}

void ReplayHost::Finish(int code) {
    if (finished_) return;
    finished_ = true;
    // Shots whose key never came show the screen as the program left it;
    // after a shot that could not be written, no other is tried.
    while (KeysLeft() && !shotFailed_) {
        TakeShots(next_.shotsBefore);
        ReadNext();
    }
    if (!shotFailed_) TakeShots(finalShots_);
    if (shotFailed_ || traceFailed_) code = ScriptErrorExit;
    Trace("exit " + std::to_string(code));
    if (settings_.trace != nullptr && !traceFailed_) {
        errno = 0;
        if (std::fflush(settings_.trace) != 0) TraceFailed(errno);
    }
    if (settings_.trace != nullptr && settings_.closeTrace) {
        errno = 0;
        // A file system may tell only at the close that the data did not fit.
        if (std::fclose(settings_.trace) != 0 && !traceFailed_) TraceFailed(errno);
        settings_.trace = nullptr;
    }
    if (shotFailed_ || traceFailed_) {
        std::fflush(nullptr);
        std::exit(ScriptErrorExit);
    }
}

}  // namespace replay
