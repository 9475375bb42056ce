// The replay script's reader and the trace's key notation.
#include "platform/replay/replay_script.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <limits>

namespace replay {

namespace {

// One row of the table that is read in both directions: NamedKey looks up by name, ScriptKeyText
// by scan code. A zero character in key marks a key without one, and ScriptKeyText relies on that.
struct NamedKeyRow {
    std::string_view name;
    keyboard::Key key;
};

// Keys with a character carry their PC scan code too, as a keyboard gives it.
constexpr std::array<NamedKeyRow, 28> NamedKeys{{
    {"Space", {' ', 0x39}},
    {"Enter", {'\r', 0x1C}},
    {"Esc", {'\x1B', 0x01}},
    {"Backspace", {'\b', 0x0E}},
    {"Tab", {'\t', 0x0F}},
    {"lt", {'<', 0x33}},
    {"PgUp", {0, keyboard::ScanPgUp}},
    {"PgDn", {0, keyboard::ScanPgDn}},
    {"Up", {0, keyboard::ScanUp}},
    {"Down", {0, keyboard::ScanDown}},
    {"Left", {0, keyboard::ScanLeft}},
    {"Right", {0, keyboard::ScanRight}},
    {"Home", {0, keyboard::ScanHome}},
    {"End", {0, keyboard::ScanEnd}},
    {"Ins", {0, keyboard::ScanIns}},
    {"Del", {0, keyboard::ScanDel}},
    {"F1", {0, 0x3B}},
    {"F2", {0, 0x3C}},
    {"F3", {0, 0x3D}},
    {"F4", {0, 0x3E}},
    {"F5", {0, 0x3F}},
    {"F6", {0, 0x40}},
    {"F7", {0, 0x41}},
    {"F8", {0, 0x42}},
    {"F9", {0, 0x43}},
    {"F10", {0, 0x44}},
    {"F11", {0, keyboard::ScanF11}},
    {"F12", {0, keyboard::ScanF12}},
}};

// Changes ASCII letters only, whatever the locale; other bytes pass through as they are.
constexpr char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (Lower(a[i]) != Lower(b[i])) return false;
    }
    return true;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Also drops a carriage return at either end, so a script with CRLF line ends reads like one with
// plain line feeds. The result is a view into the same text, not a copy.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (IsBlank(s.front()) || s.front() == '\r')) s.remove_prefix(1);
    while (!s.empty() && (IsBlank(s.back()) || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// A whole decimal number in 0..limit, nothing else.
std::optional<std::uint64_t> ParseNumber(std::string_view text, std::uint64_t limit) {
    if (text.empty()) return std::nullopt;
    std::uint64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // Each test refuses a different input: ec a sign, a leading letter or a value too big for 64
    // bits, ptr a tail such as the x of "12x", and the last one a number above the caller's limit,
    // such as 256 when it is 255.
    if (ec != std::errc{} || ptr != end || value > limit) return std::nullopt;
    return value;
}

// <cN> and <sN>: any character, any key without a character.
std::optional<keyboard::Key> CodedKey(std::string_view name) {
    // The size test comes first because name[0] and name[1] are read below.
    if (name.size() < 2 || (Lower(name[0]) != 'c' && Lower(name[0]) != 's')) return std::nullopt;
    const char first = name[1];
    if (first < '0' || first > '9') return std::nullopt;
    const auto code = ParseNumber(name.substr(1), 255);
    // Zero is refused because <c0> or <s0> would make a key with neither a character nor a scan
    // code.
    if (!code || *code == 0) return std::nullopt;
    const auto byte = static_cast<std::uint8_t>(*code);
    if (Lower(name[0]) == 'c') return keyboard::Key{static_cast<char>(byte), 0};
    return keyboard::Key{0, byte};
}

}  // namespace

// A script's bytes as a message shows them: a control byte (or any byte
// outside printable ASCII) as \xHH, so that a script cannot send escape
// sequences to the terminal that shows its errors.
std::string Escaped(std::string_view s) {
    std::string out;
    for (const char c : s) {
        // Where char is signed, a byte from 0x80 up would be negative and give a wrong index into
        // Hex below.
        const auto byte = static_cast<unsigned char>(c);
        // The backslash is escaped as well, so a \x in the result can only come from this function
        // and not from the script.
        if (byte >= 0x20 && byte < 0x7F && c != '\\') {
            out += c;
        } else {
            constexpr std::string_view Hex = "0123456789abcdef";
            out += "\\x";
            // High half first: byte 0x1B gives Hex[1] and Hex[11], shown as \x1b.
            out += Hex[byte >> 4];
            out += Hex[byte & 0xF];
        }
    }
    return out;
}

std::string Quoted(std::string_view s) {
    // The limit counts bytes before escaping, so 200 control bytes can still become 800
    // characters.
    if (s.size() <= QuoteMaxBytes) return "\"" + Escaped(s) + "\"";
    return "\"" + Escaped(s.substr(0, QuoteMaxBytes)) + "\"... (" + std::to_string(s.size()) + " bytes in all)";
}

namespace {

// A shot's name: a plain file name inside the shots folder, nothing that
// leads out of it or into a folder of its own; the reason when it is not.
std::optional<std::string> BadShotName(std::string_view name) {
    // More than four bytes means that something stands before the ending: ".png" alone is refused.
    // The endings are compared with regard to case.
    const bool named = name.size() > 4 && (name.ends_with(".png") || name.ends_with(".bin"));
    if (!named) return "shot needs a file name ending in .png or .bin, not " + Quoted(name);
    if (name.size() > ShotNameMaxBytes) {
        return "shot needs a file name of at most " + std::to_string(ShotNameMaxBytes) + " bytes, not " + Quoted(name);
    }
    if (name.find('/') != std::string_view::npos || name.find('\\') != std::string_view::npos) {
        return "shot needs a plain file name, without a folder (shots go into the --shots folder), not " + Quoted(name);
    }
    // Bytes from 0x80 up pass, so names in UTF-8 are accepted.
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F)
            return "shot needs a file name without control characters, not " + Quoted(name);
    }
    return std::nullopt;
}

// The first key of what is left of a `keys` line: false when only blanks
// are left; the reason when it is no key.
std::optional<std::string> FirstKey(std::string_view& text, keyboard::Key& key, bool& found) {
    // Cleared first, so that an empty rest and an error both leave it false; it is set only after
    // a key has been taken off the text.
    found = false;
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    const char c = text.front();
    if (c == '<') {
        const std::size_t close = text.find('>', 1);
        if (close == std::string_view::npos) return "a < without its > (write <lt> for the character <)";
        // For "<PgUp>x" close is 5: the name is the four bytes from 1, and removing close + 1
        // bytes below leaves "x". An empty <> gives an empty name, which NamedKey does not know.
        const std::string_view name = text.substr(1, close - 1);
        const auto named = NamedKey(name);
        if (!named) {
            const std::string shown = name.size() <= QuoteMaxBytes ? Escaped(name) + ">"
                                                                   : Escaped(name.substr(0, QuoteMaxBytes)) + "...> (" +
                                                                         std::to_string(name.size()) + " bytes)";
            return "unknown key <" + shown +
                   " (named keys: <Space> <Enter> <Esc> <Backspace> <Tab> <lt> <PgUp> <PgDn> <Up> "
                   "<Down> <Left> <Right> <Home> <End> <Ins> <Del> <F1>..<F12>, <cN>, <sN>)";
        }
        key = *named;
        text.remove_prefix(close + 1);
    } else {
        const auto byte = static_cast<unsigned char>(c);
        // Blanks were skipped above, so what fails here is a control byte or one beyond ASCII; a
        // space as a key has to be written <Space>.
        if (byte < 0x21 || byte > 0x7E) {
            return "the byte " + std::to_string(byte) + " is not a key (write <cN> for a character by its code)";
        }
        key = keyboard::Key{c, 0};
        text.remove_prefix(1);
    }
    found = true;
    return std::nullopt;
}

}  // namespace

// The table goes first, then the coded forms. They cannot clash, since a coded name needs a digit
// after its c or s: "Space" is no code, while "s59" gives scan code 0x3B, the same key as "F1".
std::optional<keyboard::Key> NamedKey(std::string_view name) {
    for (const NamedKeyRow& row : NamedKeys) {
        if (SameName(row.name, name)) return row.key;
    }
    return CodedKey(name);
}

// Gives out the keys left in keys_ and, when there are none, reads lines until one supplies a key.
// Waits and shots met on the way gather in press, which is emptied at the start of each call, so
// the caller may reuse one press or move its contents away.
ScriptReader::Step ScriptReader::Next(ScriptPress& press, ScriptError& error) {
    press.waitBefore = 0;
    press.shotsBefore.clear();
    // The error is kept as well as returned, so each later call gives the same one and reads
    // nothing more.
    const auto fail = [&](ScriptError e) {
        failed_ = std::move(e);
        error = *failed_;
        return Step::Error;
    };
    if (failed_) {
        error = *failed_;
        return Step::Error;
    }
    while (true) {
        // The keys left of the line being read come first.
        bool found = false;
        // Keys are checked only as they are reached: "keys ab<zz>" gives a, then b, and the error
        // on the third call.
        if (auto bad = FirstKey(keys_, press.key, found)) return fail(ScriptError{line_, std::move(*bad)});
        if (found) {
            press.line = line_;
            return Step::Press;
        }
        // Reached only with keys_ used up, so the last line's keys are all given before End.
        if (rest_.empty()) return Step::End;

        ++line_;
        const std::size_t end = rest_.find('\n');
        const std::string_view raw = rest_.substr(0, end);
        // Without a line feed, end is npos and end + 1 would wrap to 0: nothing would be removed
        // and the loop would read the last line for ever.
        rest_.remove_prefix(end == std::string_view::npos ? rest_.size() : end + 1);

        const std::string_view content = Trim(raw);
        // A # begins a comment only at the start of a line; in "keys a#b" it is a key.
        if (content.empty() || content.front() == '#') continue;

        std::size_t wordEnd = 0;
        while (wordEnd < content.size() && !IsBlank(content[wordEnd])) ++wordEnd;
        const std::string_view command = content.substr(0, wordEnd);
        const std::string_view argument = Trim(content.substr(wordEnd));

        if (command == "keys") {
            // Nothing is lost by the assignment, as keys_ held no more keys when this line was
            // read. The next turn of the loop takes the first key, or goes on to the next line
            // when there is none.
            keys_ = argument;
        } else if (command == "wait") {
            const auto ms = ParseNumber(argument, std::numeric_limits<std::uint32_t>::max());
            if (!ms) {
                return fail(ScriptError{
                    line_, "wait needs a whole number of milliseconds (0..4294967295), not " + Quoted(argument)});
            }
            // Waits before one key add up: "wait 100" and "wait 50" make 150. waits_ is the sum
            // over the whole script and is not reset between keys.
            press.waitBefore += *ms;
            waits_ += *ms;
            // Exactly 86400000 ms still passes. Each wait is below 2^32 and the sum is tested
            // after each one, so the 64-bit total cannot overflow.
            if (waits_ > ScriptWaitsMaxMs) {
                return fail(ScriptError{line_, "the waits add up to more than " + std::to_string(ScriptWaitsMaxMs) +
                                                   " ms (24 hours): the replay draws every frame of them, so a "
                                                   "script is kept to a day; shorten the long waits"});
            }
        } else if (command == "shot") {
            if (auto bad = BadShotName(argument)) return fail(ScriptError{line_, std::move(*bad)});
            press.shotsBefore.emplace_back(argument);
        } else if (command == "seed") {
            const auto seed = ParseNumber(argument, std::numeric_limits<std::uint32_t>::max());
            if (!seed)
                return fail(ScriptError{line_, "seed needs a whole number 0..4294967295, not " + Quoted(argument)});
            settings_.seed = static_cast<std::uint32_t>(*seed);
        } else if (command == "topic") {
            const auto topic = ParseNumber(argument, std::numeric_limits<std::uint32_t>::max());
            if (!topic) {
                return fail(ScriptError{
                    line_, "topic needs the number of a topic of the contents page, not " + Quoted(argument)});
            }
            settings_.topic = static_cast<std::uint32_t>(*topic);
            settings_.topicLine = line_;
        } else if (command == "hints") {
            // Unlike key names, these words and the commands are compared with regard to case.
            if (argument != "on" && argument != "off")
                return fail(ScriptError{line_, "hints needs on or off, not " + Quoted(argument)});
            settings_.hints = argument == "on";
        } else {
            return fail(ScriptError{
                line_, "unknown command " + Quoted(command) + " (commands: keys, wait, shot, seed, topic, hints)"});
        }
    }
}

namespace {

// Reads the script through: each key press goes to onPress; at the end the
// reader (for its seed) and the shots after the last key go to onEnd.
template <typename OnPress, typename OnEnd>
std::optional<ScriptError> ReadThrough(std::string_view text, OnPress onPress, OnEnd onEnd) {
    // One press serves the whole script; Next clears its shots and wait on each call, even after
    // onPress has moved them out.
    ScriptReader reader(text);
    ScriptPress press;
    ScriptError error;
    while (true) {
        switch (reader.Next(press, error)) {
            case ScriptReader::Step::Press:
                onPress(press);
                break;
            case ScriptReader::Step::End:
                onEnd(reader, press);
                return std::nullopt;
            case ScriptReader::Step::Error:
                // onEnd is not called on this path, so what it would have set keeps its earlier
                // value.
                return error;
        }
    }
}

}  // namespace

std::optional<ScriptError> CheckScript(std::string_view text, ScriptSettings& settings) {
    return ReadThrough(
        text, [](ScriptPress&) {}, [&](const ScriptReader& reader, ScriptPress&) { settings = reader.Settings(); });
}

std::optional<ScriptError> CheckScript(std::string_view text, std::optional<std::uint32_t>& seed) {
    // Starts empty and is filled only when the script reads without error, so after an error seed
    // is empty too.
    ScriptSettings settings;
    auto error = CheckScript(text, settings);
    seed = settings.seed;
    return error;
}

std::optional<int> CutRecordingLine(std::string_view text) {
    if (text.empty() || text.back() == '\n') return std::nullopt;
    const std::string_view first = text.substr(0, text.find('\n'));
    if (!first.starts_with(RecordingNoteStart) || first.find(RecordingNoteMark) == std::string_view::npos)
        return std::nullopt;
    return static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
}

std::optional<ScriptError> ParseScript(std::string_view text, Script& script) {
    // Drops what the caller's script held, since presses are appended below.
    script = Script{};
    return ReadThrough(
        text, [&](ScriptPress& press) { script.presses.push_back(std::move(press)); },
        [&](const ScriptReader& reader, ScriptPress& press) {
            script.finalShots = std::move(press.shotsBefore);
            script.seed = reader.Seed();
            script.topic = reader.Settings().topic;
            script.hints = reader.Settings().hints;
        });
}

std::string TraceKeyName(char ch, bool secondHalf) {
    const auto code = static_cast<unsigned char>(ch);
    // Tested before the character cases, or scan code 13 would be written <Enter> instead of
    // <s13>.
    if (secondHalf) return "<s" + std::to_string(code) + ">";
    switch (code) {
        case 0:
            return "<0>";
        case 8:
            return "<Backspace>";
        case 9:
            return "<Tab>";
        case 13:
            return "<Enter>";
        case 27:
            return "<Esc>";
        case ' ':
            return "<Space>";
        case '<':
            return "<lt>";
        default:
            break;
    }
    if (code >= 0x21 && code <= 0x7E) return std::string(1, ch);
    return "<c" + std::to_string(code) + ">";
}

std::string ScriptKeyText(keyboard::Key key) {
    if (key.ch != 0) return TraceKeyName(key.ch, false);
    for (const NamedKeyRow& row : NamedKeys) {
        // The test for no character matters: without it a key that has only scan code 0x0F would
        // match the row of Tab, and be written <Tab> instead of <s15>.
        if (row.key.ch == 0 && row.key.scan == key.scan) return "<" + std::string(row.name) + ">";
    }
    return TraceKeyName(static_cast<char>(key.scan), true);
}

}  // namespace replay
