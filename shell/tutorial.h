// Start-up, the page sequencer and shutdown.
#pragma once

#include <cstdint>

int ContentsPage();  // page 1: returns the page to show next

// Runs the whole program on the installed host; returns the exit code (0).
int RunTutorial();
