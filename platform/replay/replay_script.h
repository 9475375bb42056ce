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
//                             the recorder writes it; --seed takes its place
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

// One key press, with what the script says before it.
// The most that a script's waits may add up to: a day. The replay plays a
// wait by running the program through it, every frame of an animation drawn
// (a day of the sun's animation is some 8.6 million frames, about half a
// minute of CPU), so a script that would take longer is refused.
inline constexpr std::uint64_t ScriptWaitsMaxMs = 24ULL * 60 * 60 * 1000;

// Messages show a script's bytes with every byte outside printable ASCII
// (and the backslash) as \xHH.
std::string Escaped(std::string_view s);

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
};

struct ScriptError {
    int line = 0;         // 1-based line of the script
    std::string message;  // what is wrong, without the line number
};

// Reads the whole script. An error leaves script in an unspecified state.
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
