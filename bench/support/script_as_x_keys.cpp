/*
 * Converts a replay script, parsed by the replay library, into steps of X key names and types them
 * into a window with xdotool. ScriptAsXKeys has each press named by XdotoolName and gathers
 * presses that follow without a wait into one step. PlayScript sleeps before each step and sends
 * its keys in a single call. FullRunScript picks the script with the highest run number from the
 * full-run test's folders.
 */
#include "support/script_as_x_keys.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "platform/replay/replay_script.h"
#include "support/bench_support.h"

namespace bench {

namespace {

// xdotool's names of the keys a script names <Name> (a key with a letter,
// digit or punctuation character is named by it, below).
const std::map<std::string, std::string> NamedKeys{
    {"<Enter>", "Return"}, {"<Space>", "space"}, {"<Esc>", "Escape"},  {"<Backspace>", "BackSpace"},
    {"<Tab>", "Tab"},      {"<PgUp>", "Prior"},  {"<PgDn>", "Next"},   {"<Up>", "Up"},
    {"<Down>", "Down"},    {"<Left>", "Left"},   {"<Right>", "Right"}, {"<Home>", "Home"},
    {"<End>", "End"},      {"<Ins>", "Insert"},  {"<Del>", "Delete"},  {"<lt>", "less"}};

// Characters that a script writes as themselves but X knows by a word.
const std::map<char, std::string> Punctuation{{',', "comma"},     {'.', "period"},      {'/', "slash"},
                                              {';', "semicolon"}, {'\'', "apostrophe"}, {'-', "minus"},
                                              {'=', "equal"},     {'[', "bracketleft"}, {']', "bracketright"}};

// xdotool's name of a key, or "" for one it cannot type.
std::string XdotoolName(keyboard::Key key) {
    const std::string text = replay::ScriptKeyText(key);
    if (const auto named = NamedKeys.find(text); named != NamedKeys.end()) return named->second;
    // "<F10>" loses its brackets and becomes "F10"; the length test keeps out a bare "<F>".
    if (text.size() > 3 && text.starts_with("<F") && text.ends_with(">")) return text.substr(1, text.size() - 2);
    if (text.size() != 1) return "";
    const char c = text[0];
    if (const auto p = Punctuation.find(c); p != Punctuation.end()) return p->second;
    if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return text;
    return "";
}

}  // namespace

// All or nothing: an unreadable file, a parse error or a single key without a name gives an empty
// list, so no script is typed with keys left out.
std::vector<ScriptStep> ScriptAsXKeys(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return {};
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    replay::Script script;
    if (replay::ParseScript(text, script)) return {};
    // Keys pressed one right after the other go to xdotool together.
    std::vector<ScriptStep> steps;
    for (const replay::ScriptPress& press : script.presses) {
        const std::string name = XdotoolName(press.key);
        if (name.empty()) return {};
        // The first press opens a step even without a wait. Waits of 0, 0 and 500 before a, b and
        // c give two steps: a and b at once, then c after 500.
        if (steps.empty() || press.waitBefore > 0) {
            steps.emplace_back();
            // Held to the largest int before the cast, which a longer wait would not fit.
            steps.back().waitMs = static_cast<int>(std::min<std::uint64_t>(press.waitBefore, INT32_MAX));
        }
        steps.back().keys.push_back(name);
    }
    return steps;
}

// Each call blocks until xdotool is done, so a step's wait begins after the previous keys were
// sent.
void PlayScript(const std::vector<ScriptStep>& steps, const std::string& window, int gapMs) {
    for (const ScriptStep& step : steps) {
        SleepSeconds(step.waitMs / 1000.0);
        std::vector<std::string> command{"xdotool", "key", "--window", window, "--delay", std::to_string(gapMs)};
        command.insert(command.end(), step.keys.begin(), step.keys.end());
        RunAndRead(command);
    }
}

std::string FullRunScript() {
    namespace fs = std::filesystem;
    const fs::path build = CT_LESSON_DIR;
    const fs::path test = build / "tests" / "full_run_test";
    // Runs the test first, if it is built, so that its folders are there to search; its output is
    // thrown away.
    if (fs::exists(test)) RunAndRead({test.string(), "--gtest_brief=1"});
    // The test's last run is the whole one: the folder with the highest number.
    int best = 0;
    fs::path found;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(build / "replay-runs", ec)) {
        const std::string name = entry.path().filename().string();
        const std::size_t dash = name.rfind('-');
        // Other tests' folders, and names with no dash before a number, are passed over.
        if (name.rfind("FullRun.", 0) != 0 || dash == std::string::npos) continue;
        const int n = std::atoi(name.c_str() + dash + 1);
        // best starts at 0, so a run must be numbered 1 or more to be chosen. With none the result
        // is "".
        if (n > best && fs::exists(entry.path() / "script.txt")) {
            best = n;
            found = entry.path() / "script.txt";
        }
    }
    return found.string();
}

}  // namespace bench
