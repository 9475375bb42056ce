// The recorder: what the pupil typed, as a replay script.
#include "platform/replay/recorder.h"

#include <algorithm>
#include <ctime>

#include "platform/replay/replay_script.h"

namespace replay {

Recorder::Recorder(platform::Host& inner, std::FILE* out, std::string_view program) : inner_(inner), out_(out) {
    char when[32] = "";
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    if (gmtime_r(&now, &utc) != nullptr) std::strftime(when, sizeof when, "%Y-%m-%d %H:%M UTC", &utc);
    Line("# " + std::string(program) + ": a session recorded " + when);
    Line("# Play it again with: clock-tutorial-replay --script FILE (in the folder of tikoda.txt)");
}

void Recorder::Line(const std::string& text) {
    std::fputs(text.c_str(), out_);
    std::fputc('\n', out_);
    std::fflush(out_);  // a session that ends by a crash keeps what came before
}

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
    if (pressedAt > lastRead_) Line("wait " + std::to_string(pressedAt - lastRead_));
    Line("keys " + ScriptKeyText(key));
    lastRead_ = now_;
    polledInVain_ = false;
}

std::uint32_t Recorder::RandomSeed() {
    const std::uint32_t seed = inner_.RandomSeed();
    if (!seedWritten_) Line("seed " + std::to_string(seed));
    seedWritten_ = true;
    return seed;
}

void Recorder::Finish(int code) {
    if (!finished_) Line("# the session ended with exit code " + std::to_string(code));
    finished_ = true;
    inner_.Finish(code);
}

}  // namespace replay
