// soak_keys: the key storms of the soak runs, and a peak-memory meter.
//
//   soak_keys script SEED [PRESSES]   a replay script of about PRESSES random key
//                                     presses (default 1500) on standard output
//   soak_keys peak-rss FILE CMD...    runs CMD, writes its peak resident memory
//                                     in kilobytes to FILE, exits as CMD did
//   soak_keys wild-text               a lesson text file whose 461 lines are
//                                     80 bytes each of every byte value but CR
//                                     and 0x1A: texts far wider than the screen,
//                                     bytes that no glyph shows
//
// A script is the same for the same seed on every machine: the generator is a
// fixed 64-bit mixer, not the standard library's distributions. It is biased
// so that a run gets deep into the tutorial: forward keys are common, PgUp is
// rarer, and Esc (which ends the tutorial at a page end) comes only at the
// end, except in every fifth seed, where it is rare but can come anywhere.
#include <sys/resource.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

class Mixer {
public:
    // The seed goes through the finaliser first, so that neighbouring seeds do
    // not give streams that are one step apart.
    explicit Mixer(std::uint64_t seed) : state_(Finish(seed ^ 0x632BE59BD9B4E019ULL)) {}
    // splitmix64
    std::uint64_t Next() { return Finish(state_ += 0x9E3779B97F4A7C15ULL); }
    static std::uint64_t Finish(std::uint64_t z) {
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // 0..n-1
    unsigned Below(unsigned n) { return n == 0 ? 0 : static_cast<unsigned>(Next() % n); }
    unsigned Between(unsigned low, unsigned high) { return low + Below(high - low + 1); }
    bool OneIn(unsigned n) { return Below(n) == 0; }

private:
    std::uint64_t state_;
};

constexpr std::array<std::string_view, 16> NamedWithoutCharacter{
    "<PgDn>", "<Up>", "<Down>", "<Left>", "<Right>", "<Home>", "<End>", "<Ins>",
    "<Del>",  "<F1>", "<F2>",   "<F5>",   "<F8>",    "<F10>",  "<F11>", "<F12>",
};

// Writes the script: `keys` lines of a few presses each, `wait` lines between.
class ScriptWriter {
public:
    explicit ScriptWriter(std::FILE* out) : out_(out) {}
    void Press(std::string_view key) {
        if (lineKeys_ == 0) std::fputs("keys ", out_);
        std::fwrite(key.data(), 1, key.size(), out_);
        ++presses_;
        if (++lineKeys_ >= 16) EndLine();
    }
    void Printable(char c) {
        if (c == ' ') {
            Press("<Space>");
        } else if (c == '<') {
            Press("<lt>");
        } else {
            const char text[2] = {c, '\0'};
            Press(text);
        }
    }
    void Wait(unsigned ms) {
        EndLine();
        std::fprintf(out_, "wait %u\n", ms);
        waited_ += ms;
    }
    void EndLine() {
        if (lineKeys_ == 0) return;
        std::fputc('\n', out_);
        lineKeys_ = 0;
    }
    unsigned long Presses() const { return presses_; }
    unsigned long long Waited() const { return waited_; }

private:
    std::FILE* out_;
    unsigned lineKeys_ = 0;
    unsigned long presses_ = 0;
    unsigned long long waited_ = 0;
};

// Most waits are short, so that keys pile up in the type-ahead buffer; some
// let a prompt or an animation run; a few outlast a prompt's ten seconds.
unsigned RandomWait(Mixer& mix) {
    const unsigned kind = mix.Below(100);
    if (kind < 55) return mix.Between(1, 60);
    if (kind < 85) return mix.Between(60, 700);
    if (kind < 97) return mix.Between(700, 4000);
    return mix.Between(4000, 12000);
}

void OneMove(Mixer& mix, ScriptWriter& script, bool escAnywhere) {
    const unsigned kind = mix.Below(1000);
    if (kind < 250) {
        // any printable character
        script.Printable(static_cast<char>(mix.Between(0x20, 0x7E)));
    } else if (kind < 400) {
        // turning a clock: a burst of 1, 2 and 3
        for (unsigned n = mix.Between(1, 30); n > 0; --n) script.Printable(static_cast<char>('1' + mix.Below(3)));
    } else if (kind < 520) {
        // an answer: a burst of digits, often with a colon or Enter
        for (unsigned n = mix.Between(1, 6); n > 0; --n) script.Printable(static_cast<char>('0' + mix.Below(10)));
        if (mix.OneIn(3)) script.Printable(':');
        if (mix.OneIn(2)) script.Press("<Enter>");
    } else if (kind < 680) {
        script.Press("<Enter>");
    } else if (kind < 740) {
        // the keys the exercises know: comma, v, n, blank
        static constexpr std::string_view special = ",vn ";
        script.Printable(special[mix.Below(special.size())]);
    } else if (kind < 860) {
        // back a page, or a few, each after a pause that outlasts the flush of typed-ahead keys
        for (unsigned n = mix.OneIn(3) ? mix.Between(2, 4) : 1; n > 0; --n) {
            script.Press("<PgUp>");
            if (n > 1) script.Wait(mix.Between(1, 300));
        }
    } else if (kind < 950) {
        script.Press(NamedWithoutCharacter[mix.Below(NamedWithoutCharacter.size())]);
    } else if (kind < 980) {
        script.Press(mix.OneIn(2) ? "<Backspace>" : "<Tab>");
    } else if (kind < 998) {
        // Hebrew letters and other bytes above 127 cannot be typed; letters can
        for (unsigned n = mix.Between(1, 10); n > 0; --n) script.Printable(static_cast<char>('a' + mix.Below(26)));
    } else if (escAnywhere) {
        script.Press("<Esc>");
    } else {
        script.Press("<Enter>");
    }
}

int WriteScript(std::uint64_t seed, unsigned long presses) {
    Mixer mix(seed);
    const bool escAnywhere = seed % 5 == 0;
    std::printf("# soak seed %llu, %lu presses%s\n", static_cast<unsigned long long>(seed), presses,
                escAnywhere ? ", Esc anywhere" : "");
    ScriptWriter script(stdout);
    while (script.Presses() < presses) {
        if (mix.OneIn(2)) script.Wait(RandomWait(mix));
        OneMove(mix, script, escAnywhere);
    }
    // Mostly the run ends with Esc at a page end; otherwise the keys run out.
    if (!mix.OneIn(4)) {
        script.Wait(200);
        script.Press("<Esc>");
    }
    script.EndLine();
    std::printf("# presses %lu, waits %llu ms\n", script.Presses(), script.Waited());
    return 0;
}

int PeakRss(const char* file, char** command) {
    const pid_t child = fork();
    if (child < 0) {
        std::perror("soak_keys: fork");
        return 125;
    }
    if (child == 0) {
        execvp(command[0], command);
        std::fprintf(stderr, "soak_keys: cannot run %s: %s\n", command[0], std::strerror(errno));
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    while (wait4(child, &status, 0, &usage) < 0) {
        if (errno != EINTR) {
            std::perror("soak_keys: wait4");
            return 125;
        }
    }
    std::FILE* out = std::fopen(file, "w");
    if (out == nullptr) {
        std::fprintf(stderr, "soak_keys: cannot write %s\n", file);
        return 125;
    }
    std::fprintf(out, "%ld\n", usage.ru_maxrss);
    std::fclose(out);
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    return 128 + WTERMSIG(status);
}

int WriteWildText() {
    for (int n = 1; n <= 461; ++n) {
        std::printf("%d ", n);
        for (int i = 0; i < 80; ++i) {
            int b = (n * 7 + i * 13) % 256;
            if (b == '\r' || b == 0x1A) b = 'A';  // a line end, the end of the data
            std::putchar(b);
        }
        std::fputs("\r\n", stdout);
    }
    return 0;
}

bool ParseWhole(std::string_view text, unsigned long long& value) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc{} && end == text.data() + text.size();
}

int Usage() {
    std::fputs(
        "usage: soak_keys script SEED [PRESSES]\n       soak_keys peak-rss FILE CMD [ARGS...]\n"
        "       soak_keys wild-text\n",
        stderr);
    return 64;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return Usage();
    const std::string_view mode = argv[1];
    if (mode == "script" && (argc == 3 || argc == 4)) {
        unsigned long long seed = 0;
        unsigned long long presses = 1500;
        if (!ParseWhole(argv[2], seed) || (argc == 4 && !ParseWhole(argv[3], presses))) return Usage();
        return WriteScript(seed, static_cast<unsigned long>(presses));
    }
    if (mode == "peak-rss" && argc >= 4) return PeakRss(argv[2], argv + 3);
    if (mode == "wild-text" && argc == 2) return WriteWildText();
    return Usage();
}
