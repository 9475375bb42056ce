// Start-up, the page sequencer and shutdown.
#pragma once

// Runs the whole program on the installed host; returns the exit code (0).
int RunTutorial();
