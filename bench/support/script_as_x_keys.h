// A replay script translated to xdotool's names of the keys (the script is
// read by the replay host's own reader), so that the same road can be played
// to the real window; and the end-to-end test's script, found where the test
// leaves it.
#pragma once

#include <string>
#include <vector>

namespace bench {

struct ScriptStep {
    int waitMs = 0;                 // before the keys
    std::vector<std::string> keys;  // xdotool's names of the keys
};

// The script's steps with X's key names; empty when the file cannot be read
// or holds something else.
std::vector<ScriptStep> ScriptAsXKeys(const std::string& file);

// Plays the steps to the window: each key `gapMs` after the one before it,
// each wait in real time.
void PlayScript(const std::vector<ScriptStep>& steps, const std::string& window, int gapMs);

// The script of the end-to-end run through the whole tutorial, as the test
// last left it under <build>/replay-runs/ (the test is run first to bring it
// up to date); "" when there is none.
std::string FullRunScript();

}  // namespace bench
