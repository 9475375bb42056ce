// The two programs' command lines: one reading of --name VALUE and
// --name=VALUE, and one refusal of what is not in a program's table.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/replay/command_line.h"

namespace {

constexpr std::array Table{
    replay::CommandOption{"--record", "a file name"},
    replay::CommandOption{"--seed", "a whole number"},
    replay::CommandOption{"--no-hints", ""},
};

struct Case {
    std::vector<const char*> args;
    std::string read;  // the options read, "name=value;..." , or the refusal
};

std::string Read(const std::vector<const char*>& args) {
    std::vector<replay::GivenOption> given;
    std::string error;
    if (!replay::ReadCommandLine(args, Table, given, error)) return "refused: " + error;
    std::string read;
    for (const auto& option : given) read += std::string(option.name) + "=" + option.value + ";";
    return read;
}

TEST(CommandLine, BothFormsAreReadAndEverythingElseIsRefused) {
    const Case cases[] = {
        {{}, ""},
        {{"--seed", "7", "--record=s.txt", "--no-hints"}, "--seed=7;--record=s.txt;--no-hints=;"},
        {{"--seed=7", "--record", "s.txt"}, "--seed=7;--record=s.txt;"},
        {{"--record=a=b"}, "--record=a=b;"},  // only the first = ends the name
        {{"--record", "-"}, "--record=-;"},   // a single dash is a value
        {{"--recrod", "s.txt"}, "refused: unknown argument \"--recrod\""},
        {{"s.txt"}, "refused: unknown argument \"s.txt\""},
        {{"-r"}, "refused: unknown argument \"-r\""},
        {{"--seed"}, "refused: --seed needs a whole number"},
        {{"--record="}, "refused: --record needs a file name, not an empty one"},
        {{"--record", "--seed", "7"}, "refused: --record needs a file name, not the option \"--seed\""},
        {{"--no-hints=yes"}, "refused: --no-hints takes no value, not \"yes\""},
        // A control byte of an argument is shown escaped, never sent to the terminal.
        {{"--\x1b]0;x\x07"}, "refused: unknown argument \"--\\x1b]0;x\\x07\""},
    };
    for (const Case& c : cases) EXPECT_EQ(Read(c.args), c.read) << (c.args.empty() ? "" : c.args[0]);
}

TEST(CommandLine, AHugeArgumentIsQuotedInPartWithItsLength) {
    const std::string huge = "--" + std::string(1 << 20, 'x');
    const std::string read = Read({huge.c_str()});
    EXPECT_LT(read.size(), 400u);
    EXPECT_TRUE(read.ends_with("... (1048578 bytes in all)")) << read;
}

}  // namespace

TEST(CommandLine, AWholeNumberIsDigitsAloneUpTo4294967295) {
    struct Case {
        std::string_view text;
        std::optional<std::uint32_t> value;
    };
    const Case cases[] = {
        {"0", 0u},
        {"007", 7u},
        {"4294967295", 4294967295u},
        {"4294967296", std::nullopt},
        {"", std::nullopt},
        {"-1", std::nullopt},
        {"+7", std::nullopt},
        {"7 ", std::nullopt},
        {"12345678901", std::nullopt},
        {"0x10", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(replay::WholeNumber(c.text), c.value) << '"' << c.text << '"';
}
