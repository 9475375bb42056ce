// Ending the process and telling the host what the program does.
#pragma once

#include <string_view>

// Ends the program at once with the exit code, from wherever it is (the
// run-time error of a missing lesson text file, a closed window, a script run
// out of keys). The host writes its last words (trace, shots) first.
[[noreturn]] void Halt(int code);

// The sequencer tells the host which page it calls next (the replay host traces it).
void NotePage(int page);

// Console text of the program ("Runtime error ...", "Graphics error:..."), on standard error.
void ConsoleWriteLine(std::string_view text);
