// script_keys: a replay script, read by the replay host's own reader, as the
// shell tests of the real window use it. Each key is typed GAP ms after the
// key before (as xdotool types them one by one), and every wait of the script
// is taken PACE times (the sanitizer build draws more slowly).
//
//   script_keys [--gap MS] [--pace N] --replay FILE
//       the script as the replay host is to run it, with those waits written
//       out (a shot keeps its place, the seed line stays)
//   script_keys [--gap MS] [--pace N] --window FILE
//       the same session for the window, one step a line:
//       "sleep SECONDS", "key NAME" (an X key name, as xdotool takes it) and
//       "shot NAME" (where the replay takes that shot)
//
// Exit status 0, or 64 with a message for a script that the replay host
// refuses, a key that has no X key name, or a wrong command line.
#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

#include "platform/keyboard.h"
#include "platform/replay/replay_script.h"

namespace {

constexpr int Usage = 64;

// The X key that gives this key in the window host (a US layout).
std::optional<KeySym> XKeyFor(keyboard::Key key) {
    if (key.ch != 0) {
        const auto c = static_cast<unsigned char>(key.ch);
        switch (c) {
            case 13:
                return XK_Return;
            case 27:
                return XK_Escape;
            case 8:
                return XK_BackSpace;
            case 9:
                return XK_Tab;
            case ' ':
                return XK_space;
            default:
                break;
        }
        // The printable ASCII characters are their own key symbols.
        if (c > ' ' && c < 0x7F) return static_cast<KeySym>(c);
        return std::nullopt;
    }
    if (key.scan >= keyboard::ScanF1 && key.scan < keyboard::ScanF1 + 10) {
        return static_cast<KeySym>(XK_F1 + (key.scan - keyboard::ScanF1));
    }
    switch (key.scan) {
        case keyboard::ScanF11:
            return XK_F11;
        case keyboard::ScanF12:
            return XK_F12;
        case keyboard::ScanHome:
            return XK_Home;
        case keyboard::ScanUp:
            return XK_Up;
        case keyboard::ScanPgUp:
            return XK_Prior;
        case keyboard::ScanLeft:
            return XK_Left;
        case keyboard::ScanRight:
            return XK_Right;
        case keyboard::ScanEnd:
            return XK_End;
        case keyboard::ScanDown:
            return XK_Down;
        case keyboard::ScanPgDn:
            return XK_Next;
        case keyboard::ScanIns:
            return XK_Insert;
        case keyboard::ScanDel:
            return XK_Delete;
        default:
            return std::nullopt;
    }
}

bool ReadNumber(std::string_view text, std::uint64_t& value) {
    if (text.empty() || text.size() > 9) return false;
    value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::uint64_t gap = 0;
    std::uint64_t pace = 1;
    std::string mode;
    std::string file;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--gap" && hasValue && ReadNumber(argv[i + 1], gap)) {
            ++i;
        } else if (arg == "--pace" && hasValue && ReadNumber(argv[i + 1], pace)) {
            ++i;
        } else if ((arg == "--replay" || arg == "--window") && hasValue && mode.empty()) {
            mode = arg.substr(2);
            file = argv[++i];
        } else {
            std::fprintf(stderr, "usage: script_keys [--gap MS] [--pace N] --replay|--window FILE\n");
            return Usage;
        }
    }
    if (mode.empty()) {
        std::fprintf(stderr, "usage: script_keys [--gap MS] [--pace N] --replay|--window FILE\n");
        return Usage;
    }

    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "script_keys: cannot read %s\n", file.c_str());
        return Usage;
    }
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    replay::Script script;
    if (const auto error = replay::ParseScript(text, script)) {
        std::fprintf(stderr, "%s:%d: %s\n", file.c_str(), error->line, error->message.c_str());
        return Usage;
    }

    std::ostringstream out;
    if (mode == "replay" && script.seed) out << "seed " << *script.seed << '\n';
    for (std::size_t i = 0; i < script.presses.size(); ++i) {
        const replay::ScriptPress& press = script.presses[i];
        const std::uint64_t wait = (i > 0 ? gap : 0) + press.waitBefore * pace;
        if (mode == "replay") {
            if (wait > 0) out << "wait " << wait << '\n';
            for (const std::string& shot : press.shotsBefore) out << "shot " << shot << '\n';
            out << "keys " << replay::ScriptKeyText(press.key) << '\n';
            continue;
        }
        if (wait > 0) {
            std::array<char, 32> seconds{};
            std::snprintf(seconds.data(), seconds.size(), "%llu.%03llu", static_cast<unsigned long long>(wait / 1000),
                          static_cast<unsigned long long>(wait % 1000));
            out << "sleep " << seconds.data() << '\n';
        }
        for (const std::string& shot : press.shotsBefore) out << "shot " << shot << '\n';
        const auto keysym = XKeyFor(press.key);
        const char* name = keysym ? XKeysymToString(*keysym) : nullptr;
        if (name == nullptr) {
            std::fprintf(stderr, "%s:%d: the key %s has no X key name\n", file.c_str(), press.line,
                         replay::ScriptKeyText(press.key).c_str());
            return Usage;
        }
        out << "key " << name << '\n';
    }
    for (const std::string& shot : script.finalShots) out << "shot " << shot << '\n';
    std::fputs(out.str().c_str(), stdout);
    return 0;
}
