// Fuzzing the programs' command lines: any bytes as the arguments (split at
// each 0 byte), read against a table of both kinds of option. The reading
// either gives options of the table, each value one argument's bytes (after
// its = or the next argument), or one refusal that shows no byte outside
// printable ASCII and quotes a bounded part of what it names. Nothing
// crashes or reads past the data (the sanitizers watch that).
#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/replay/command_line.h"
#include "platform/replay/replay_script.h"

namespace {

void Check(bool holds) {
    if (!holds) std::abort();
}

constexpr std::array Table{
    replay::CommandOption{"--record", "a file name"},
    replay::CommandOption{"--seed", "a whole number"},
    replay::CommandOption{"--no-hints", ""},
    replay::CommandOption{"--help", ""},
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> words;
    for (std::size_t at = 0; at <= bytes.size() && words.size() < 64;) {
        const std::size_t end = std::min(bytes.find('\0', at), bytes.size());
        words.emplace_back(bytes.substr(at, end - at));
        at = end + 1;
    }
    std::vector<const char*> args;
    for (const std::string& word : words) args.push_back(word.c_str());

    std::vector<replay::GivenOption> given;
    std::string error;
    if (!replay::ReadCommandLine(args, Table, given, error)) {
        Check(!error.empty() && error.size() <= 2 * (4 * replay::QuoteMaxBytes) + 200);
        for (const char c : error) Check(static_cast<unsigned char>(c) >= 0x20 && static_cast<unsigned char>(c) < 0x7F);
        return 0;
    }
    Check(given.size() <= words.size());
    for (const replay::GivenOption& option : given) {
        bool known = false;
        for (const replay::CommandOption& row : Table) {
            if (row.name != option.name) continue;
            known = true;
            Check(row.value.empty() == option.value.empty());
        }
        Check(known);
        Check(bytes.find(option.value) != std::string_view::npos);
    }
    return 0;
}
