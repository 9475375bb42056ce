// The command lines of the window program and the replay host: one reading
// for both. Each argument is an option of the program's table: --name VALUE
// or --name=VALUE for an option that takes a value, --name alone for one
// that does not. An argument not in the table, an option without its value
// (a value of its own that begins with "--" is taken as the next option, not
// as the value: --record --seed 7 is missing the recording's name), a value
// given to an option that takes none: all are refused with one line, which
// quotes the argument escaped (Quoted, replay_script.h), never raw.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace replay {

struct CommandOption {
    std::string_view name;   // with its dashes: "--record"
    std::string_view value;  // what the value is, for the message ("a file name"); empty: it takes none
};

struct GivenOption {
    std::string_view name;  // as in the table
    std::string value;      // empty for an option that takes none
};

// Reads args (argv without the program's name) against the table, in order:
// true with every option given, or false with the reason (a line without the
// program's name).
bool ReadCommandLine(std::span<const char* const> args, std::span<const CommandOption> table,
                     std::vector<GivenOption>& given, std::string& error);

// An option's whole number, 0..4294967295 in decimal digits alone (a seed,
// a topic before its own check), or nothing.
std::optional<std::uint32_t> WholeNumber(std::string_view text);

}  // namespace replay
