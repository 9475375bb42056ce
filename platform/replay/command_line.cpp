// The two programs' command lines.
#include "platform/replay/command_line.h"

#include <cstdint>
#include <optional>

#include "platform/replay/replay_script.h"

namespace replay {

// On failure, given still holds the options read before the refused argument. Each name in given
// is a view of the table's text, so that text must outlive it, while values are copied.
bool ReadCommandLine(std::span<const char* const> args, std::span<const CommandOption> table,
                     std::vector<GivenOption>& given, std::string& error) {
    given.clear();
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        std::string_view name = arg;
        std::optional<std::string_view> attached;
        // The split is at the first equals sign, so --record=a=b gives the name --record and the
        // value a=b.
        if (const auto eq = arg.find('='); arg.starts_with("--") && eq != std::string_view::npos) {
            name = arg.substr(0, eq);
            attached = arg.substr(eq + 1);
        }
        const CommandOption* option = nullptr;
        for (const CommandOption& row : table) {
            if (row.name == name) option = &row;
        }
        if (option == nullptr) {
            error = "unknown argument " + Quoted(arg);
            return false;
        }
        const std::string what(option->name);
        if (option->value.empty()) {
            if (attached) {
                error = what + " takes no value, not " + Quoted(*attached);
                return false;
            }
            given.push_back({option->name, {}});
            continue;
        }
        std::string_view value;
        if (attached) {
            // An attached value may itself begin with two dashes, as in --record=--x; only a
            // separate one is refused for that.
            value = *attached;
        } else if (i + 1 < args.size() && !std::string_view(args[i + 1]).starts_with("--")) {
            // Stepping i here keeps the loop from reading the value again as an option.
            value = args[++i];
        } else if (i + 1 < args.size()) {
            error = what + " needs " + std::string(option->value) + ", not the option " + Quoted(args[i + 1]);
            return false;
        } else {
            error = what + " needs " + std::string(option->value);
            return false;
        }
        // Both --name= and a separate empty argument end here.
        if (value.empty()) {
            error = what + " needs " + std::string(option->value) + ", not an empty one";
            return false;
        }
        given.push_back({option->name, std::string(value)});
    }
    return true;
}

std::optional<std::uint32_t> WholeNumber(std::string_view text) {
    // Ten digits stay below 10000000000, so the 64-bit sum cannot overflow; leading zeros count
    // towards the ten.
    if (text.empty() || text.size() > 10) return std::nullopt;
    std::uint64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + static_cast<unsigned>(c - '0');
    }
    // 4294967295 passes, while 4294967296, also ten digits, is refused here before the cast could
    // wrap it to 0.
    if (value > UINT32_MAX) return std::nullopt;
    return static_cast<std::uint32_t>(value);
}

}  // namespace replay
