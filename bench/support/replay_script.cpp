/*
 * Turns a text script of waits and key presses into xdotool calls that type it into a window.
 * ReadScript adds up waits and closes one step at each line of keys, which ParseKeys translates
 * into X key names through two tables. PlayScript then sends the steps in order. FullRunScript
 * finds such a file among the folders left by the full-run test.
 */
#include "support/replay_script.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "support/bench_support.h"

namespace bench {

namespace {

// Script names without their brackets. "lt" is needed because a bare '<' opens a name.
const std::map<std::string, std::string> NamedKeys{
    {"Enter", "Return"},   {"Space", "space"},  {"Esc", "Escape"},  {"Backspace", "BackSpace"},
    {"Tab", "Tab"},        {"PgUp", "Prior"},   {"PgDn", "Next"},   {"Up", "Up"},
    {"Down", "Down"},      {"Left", "Left"},    {"Right", "Right"}, {"Home", "Home"},
    {"End", "End"},        {"Ins", "Insert"},   {"Del", "Delete"},  {"lt", "less"}};

const std::map<char, std::string> Punctuation{{',', "comma"}, {'.', "period"}, {'/', "slash"},
                                              {';', "semicolon"}, {'\'', "apostrophe"}, {'-', "minus"},
                                              {'=', "equal"}, {'[', "bracketleft"}, {']', "bracketright"}};

// "a <Enter>," gives a, Return, comma. On false, keys still holds what came before the fault.
bool ParseKeys(const std::string& text, std::vector<std::string>& keys) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == ' ' || c == '\t') continue;
        if (c == '<') {
            const std::size_t end = text.find('>', i);
            if (end == std::string::npos) return false;
            const std::string name = text.substr(i + 1, end - i - 1);
            // Jumps to the '>', and the loop's own step moves past it.
            i = end;
            if (const auto named = NamedKeys.find(name); named != NamedKeys.end()) {
                keys.push_back(named->second);
            } else if (name.size() >= 2 && name[0] == 'F') {
                keys.push_back(name);
            } else {
                return false;
            }
        } else if (const auto p = Punctuation.find(c); p != Punctuation.end()) {
            keys.push_back(p->second);
        } else if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
            keys.emplace_back(1, c);
        } else {
            return false;
        }
    }
    return true;
}

}  // namespace

// "wait 200", "wait 300", "keys ab" make one step of 500 ms with two keys. A wait after the last
// keys is dropped, and "shot" lines are skipped. An unknown line or key empties the whole result.
std::vector<ScriptStep> ReadScript(const std::string& file) {
    std::ifstream in(file);
    if (!in) return {};
    std::vector<ScriptStep> steps;
    ScriptStep step;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        if (line.rfind("wait ", 0) == 0) {
            step.waitMs += std::stoi(line.substr(5));
        } else if (line.rfind("keys ", 0) == 0) {
            if (!ParseKeys(line.substr(5), step.keys)) return {};
            steps.push_back(step);
            step = ScriptStep{};
        } else if (line.rfind("shot ", 0) != 0) {
            return {};
        }
    }
    return steps;
}

// RunAndRead returns when xdotool has ended, so each wait counts from the end of the previous
// step's typing; gapMs spaces the keys within a step.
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
    if (fs::exists(test)) RunAndRead({test.string(), "--gtest_brief=1"});
    // The test's last run is the whole one: the folder with the highest number.
    int best = 0;
    fs::path found;
    // With the error code a missing folder gives an empty loop, and so an empty path, instead of
    // an exception.
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(build / "replay-runs", ec)) {
        const std::string name = entry.path().filename().string();
        const std::size_t dash = name.rfind('-');
        if (name.rfind("FullRun.", 0) != 0 || dash == std::string::npos) continue;
        const int n = std::atoi(name.c_str() + dash + 1);
        // Numbers are compared, not text, so 12 beats 9; a folder without a script does not count.
        if (n > best && fs::exists(entry.path() / "script.txt")) {
            best = n;
            found = entry.path() / "script.txt";
        }
    }
    return found.string();
}

}  // namespace bench
