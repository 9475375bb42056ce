// Ending the process and telling the host what the program does.
#pragma once

#include <string_view>

// Ends the program at once with the exit code, from wherever it is (a
// run-time error, a closed window, a script run out of keys). The host writes
// its last words (trace, shots) first.
[[noreturn]] void Halt(int code);

// Ends the program with the run-time error of a system error (an errno
// value): the console line "Runtime error NNN at XXXX:XXXX." (the number in
// three digits, the code location in hexadecimal) and NNN as the exit code.
// The number is the one Linux gives the error, whatever the C library numbers
// it (the browser's C library numbers "no such file" 44, not 2); one outside
// 1..255 is 255.
[[noreturn]] void RuntimeError(int error);

// The sequencer tells the host which page it calls next (the replay host traces it).
void NotePage(int page);

// Console text of the program ("Runtime error ...", "Graphics error:..."), on standard error.
void ConsoleWriteLine(std::string_view text);
