// The replay host's script: key presses, waits and shots, one command a line.
//
//   # comment                 blank lines and lines starting with # are skipped
//   keys TEXT                 each character of TEXT is one key press; blanks
//                             are ignored; <Name> is a named key (below)
//   wait MS                   the next key is pressed MS milliseconds later
//   shot NAME                 saves the screen at the moment the next key is
//                             pressed (NAME ends in .png or .bin; a plain
//                             file name, made in the shots folder)
//   seed N                    the random generator's seed (0..4294967295), as
//                             the recorder writes it
//   topic N                   the session began at topic N of the contents
//                             page (the recorder writes it for --topic N)
//   hints off                 the session showed no hint line (--no-hints);
//                             hints on, or no hints line: it did, as usual
//
// seed, topic and hints are the settings that change what happens in a
// session; the recorder writes them at its head, and the replay host applies
// them (a setting on its command line as well must agree with the script's).
// A later line of one of them takes the place of an earlier one.
//
// Named keys: <Space> <Enter> <Esc> <Backspace> <Tab> <lt> (the character <),
// and the keys without a character <PgUp> <PgDn> <Up> <Down> <Left> <Right>
// <Home> <End> <Ins> <Del> <F1>..<F12>. Names are read without regard to case.
// Two more forms give any key: <cN> the character with the decimal code N
// (1..255), <sN> a key without a character whose scan code is N (1..255).
//
// The trace writes a key the program read in the same notation (TraceKeyName).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/keyboard.h"

namespace replay {

// The most that a script's waits may add up to: a day. The replay plays a
// wait by running the program through it, every frame of an animation drawn
// (a day of page 6's sun and moon is some 6 million frames, about 15 s of
// CPU), so a script that would take longer is refused.
inline constexpr std::uint64_t ScriptWaitsMaxMs = 24ULL * 60 * 60 * 1000;

// Messages show a script's bytes with every byte outside printable ASCII
// (and the backslash) as \xHH.
std::string Escaped(std::string_view s);

// The most of a text a message quotes: about a screenful once escaped.
inline constexpr std::size_t QuoteMaxBytes = 200;
// A text as a message quotes it: escaped, in double quotes, its first
// QuoteMaxBytes bytes only and then its length, when it is longer.
std::string Quoted(std::string_view s);

// The longest shot name: the longest file name a file system takes.
inline constexpr std::size_t ShotNameMaxBytes = 255;

// The settings a script gives (its seed, topic and hints lines), if any.
struct ScriptSettings {
    std::optional<std::uint32_t> seed;
    std::optional<std::uint32_t> topic;  // as written: the replay host checks it is a topic
    int topicLine = 0;                   // the line of the topic
    std::optional<bool> hints;           // hints on / off
};

// One key press, with what the script says before it.
struct ScriptPress {
    keyboard::Key key{};
    std::uint64_t waitBefore = 0;          // the sum of the waits since the key before
    std::vector<std::string> shotsBefore;  // shots taken at the moment it is pressed
    int line = 0;                          // the script line it comes from
};

struct Script {
    std::vector<ScriptPress> presses;
    std::vector<std::string> finalShots;  // shots after the last key: taken at the end
    std::optional<std::uint32_t> seed;    // the script's seed line, if it has one
    std::optional<std::uint32_t> topic;   // its topic line
    std::optional<bool> hints;            // its hints line
};

struct ScriptError {
    int line = 0;         // 1-based line of the script
    std::string message;  // what is wrong, without the line number
};

// Reads a script one key press at a time, as the replay plays it: it holds
// its place in the text (which it does not own) and the press it is reading,
// nothing of the presses before, so a long script costs its text alone.
class ScriptReader {
public:
    enum class Step { Press, End, Error };
    explicit ScriptReader(std::string_view text) : rest_(text) {}

    // Reads on to the next key press. Press: press holds it (its key, its
    // line, the waits and shots written since the key before). End: the
    // script is read; press holds the shots after the last key (shotsBefore)
    // and the waits after it. Error: error says what and where, and the
    // reader reads no further.
    Step Next(ScriptPress& press, ScriptError& error);

    // The last seed line read so far.
    std::optional<std::uint32_t> Seed() const { return settings_.seed; }
    // The settings read so far.
    const ScriptSettings& Settings() const { return settings_; }

private:
    std::string_view rest_;  // the text after the lines read
    std::string_view keys_;  // the keys of the `keys` line being read not yet given
    int line_ = 0;           // the last line read
    std::uint64_t waits_ = 0;
    ScriptSettings settings_;
    std::optional<ScriptError> failed_;
};

// Reads the whole script through, keeping nothing but its settings: the
// error that would stop it, if any.
std::optional<ScriptError> CheckScript(std::string_view text, ScriptSettings& settings);
std::optional<ScriptError> CheckScript(std::string_view text, std::optional<std::uint32_t>& seed);

// A recording cut short (a full disk, a copy that stopped): the text is a
// recording (its first line the recorder's note) whose last line has no line
// end. Then the line number of that cut line, which the replay leaves out;
// otherwise nothing (a script written by hand may end without a line end).
std::optional<int> CutRecordingLine(std::string_view text);

// The first line of every recording, up to the program's name.
inline constexpr std::string_view RecordingNoteStart = "# ";
inline constexpr std::string_view RecordingNoteMark = ": a session recorded";

// Reads the whole script into its presses (for tools and tests; the replay
// reads as it plays). An error leaves script in an unspecified state.
std::optional<ScriptError> ParseScript(std::string_view text, Script& script);

// The key a <Name> stands for (name without the angle brackets), if any.
std::optional<keyboard::Key> NamedKey(std::string_view name);

// How the trace writes a character that ReadKey returned. secondHalf: the
// read is the scan code of a key without a character, written <sN>.
// Printable ASCII characters stand for themselves, except the blank <Space>
// and < <lt>; 13 <Enter>, 27 <Esc>, 8 <Backspace>, 9 <Tab>; the 0 of a key
// without a character <0>; any other character <cN> with its decimal code.
std::string TraceKeyName(char ch, bool secondHalf);

// How a script (and the recorder) writes one key press: a key with a
// character as the trace writes it, a key without one by its name (<PgUp>)
// or as <sN>. ParseScript reads it back as the same key.
std::string ScriptKeyText(keyboard::Key key);

}  // namespace replay
