// Start-up, the page sequencer and shutdown.
#pragma once

#include <optional>
#include <string_view>

struct StartOptions {
    // A topic of the contents page (1..8, as the page numbers them): after
    // the greeting the tutorial goes there instead of to the contents page
    // (0: the contents page, as usual).
    int topic = 0;
    // The lesson text's bytes where the host has them already (the browser
    // fetched them); without them the program reads tikoda.txt.
    std::optional<std::string_view> lessonText;
    // Instead, the error (an errno value) of a host that could not get the
    // text: the program ends with its run-time error where it would read
    // the file (the browser: no tikoda.txt beside the page, or none it may read).
    int lessonTextError = 0;
    // The hint line on a second try (off: every screen as without hints).
    bool hints = true;
};

// True when n is a topic of the contents page (1..8): what a host's --topic takes.
bool IsTopic(int n);

// Runs the whole program on the installed host; returns the exit code (0).
int RunTutorial(const StartOptions& options = {});
// The same with nothing but a topic to start at (0: the contents page).
int RunTutorial(int topic);
