// The square-wave tone: the audio callback makes the wave from the frequency
// that the program's thread sets.
#include "platform/sdl/sdl_audio.h"

#include <SDL.h>
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>

#include "platform/sdl/sdl_quiet.h"

namespace sdlaudio {

namespace {

using Clock = std::chrono::steady_clock;

constexpr int WantedRate = 48000;
constexpr Sint16 Amplitude = 5000;  // of 32767: clearly heard, not loud
constexpr auto SilenceBeforeClosing = std::chrono::seconds(1);

bool subsystemUp = false;  // SDL's audio is up and found a device
SDL_AudioDeviceID device = 0;
int sampleRate = WantedRate;
std::atomic<unsigned> toneHz{0};
double phase = 0.0;  // 0..1 within one period; the audio thread's own
Clock::time_point silentSince;

void FillAudio(void* /*user*/, Uint8* stream, int length) {
    auto* samples = reinterpret_cast<Sint16*>(stream);
    const int count = length / static_cast<int>(sizeof(Sint16));
    const unsigned hz = toneHz.load(std::memory_order_relaxed);
    const double step = static_cast<double>(hz) / sampleRate;
    for (int i = 0; i < count; ++i) {
        if (hz == 0) {
            samples[i] = 0;
            continue;
        }
        samples[i] = phase < 0.5 ? Amplitude : static_cast<Sint16>(-Amplitude);
        phase += step;
        if (phase >= 1.0) phase -= static_cast<double>(static_cast<long long>(phase));
    }
}

// Without a session's runtime folder (XDG_RUNTIME_DIR), the PulseAudio client
// library makes a pulse-* folder in the temporary directory and a link to it
// under ~/.config/pulse, to look there for a server, even when none runs. A
// server of this user's own would have made that folder already; when there is
// none, a runtime path that cannot exist keeps the library from making them,
// and a server named by PULSE_SERVER, or the system-wide one, still plays.
// An empty XDG_RUNTIME_DIR names no folder: it is taken away, as unset (the
// library would otherwise make /pulse at the root of the file system).
void KeepSoundLibraryFromMakingFolders() {
    const auto set = [](const char* name) {
        const char* value = std::getenv(name);
        return value != nullptr && *value != 0;
    };
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr && *runtime == 0) {
        ::unsetenv("XDG_RUNTIME_DIR");
    }
    if (set("XDG_RUNTIME_DIR") || set("PULSE_RUNTIME_PATH")) return;
    const char* home = std::getenv("HOME");
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const std::string homeDir = home != nullptr ? home : "";
    const std::string configDir = config != nullptr && *config != 0 ? config : homeDir + "/.config";
    struct stat info {};
    if (::stat((configDir + "/pulse").c_str(), &info) == 0 || ::stat((homeDir + "/.pulse").c_str(), &info) == 0) return;
    ::setenv("PULSE_RUNTIME_PATH", "/proc/no-pulse-runtime", 1);  // nothing can be made in /proc
}

bool OpenDevice() {
    SDL_AudioSpec want{};
    want.freq = WantedRate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 512;  // about 10 ms: a Beep starts and stops on time
    want.callback = FillAudio;
    SDL_AudioSpec have{};
    device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device == 0) return false;
    sampleRate = have.freq > 0 ? have.freq : WantedRate;
    silentSince = Clock::now();
    return true;  // paused until the first tone
}

void CloseDevice() {
    if (device == 0) return;
    const sdlquiet::QuietConsole quiet;
    SDL_CloseAudioDevice(device);
    device = 0;
}

}  // namespace

bool OpenAudio() {
    if (subsystemUp) return device != 0 || OpenDevice();
    KeepSoundLibraryFromMakingFolders();
    const sdlquiet::QuietConsole quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    if (!OpenDevice()) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    subsystemUp = true;
    return true;
}

void CloseAudio() {
    CloseDevice();
    toneHz = 0;
    if (subsystemUp) {
        const sdlquiet::QuietConsole quiet;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        subsystemUp = false;
    }
}

void PlayTone(unsigned hz) {
    if (hz == 0) {
        StopTone();
        return;
    }
    toneHz = hz;
    if (device == 0 && subsystemUp) {
        const sdlquiet::QuietConsole quiet;
        if (!OpenDevice()) return;
    }
    if (device != 0) SDL_PauseAudioDevice(device, 0);
}

void StopTone() {
    const bool was = toneHz.exchange(0) != 0;
    if (device == 0) return;
    SDL_PauseAudioDevice(device, 1);
    if (was) silentSince = Clock::now();
}

int MsUntilIdle() {
    if (device == 0 || toneHz != 0) return -1;
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(silentSince + SilenceBeforeClosing - Clock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

void CloseIfIdle() {
    if (MsUntilIdle() == 0) CloseDevice();
}

}  // namespace sdlaudio
