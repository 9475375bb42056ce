// Ending the program and the console lines it writes.
#include "platform/system.h"

#include <cstdio>
#include <cstdlib>

#include "platform/host.h"

void Halt(int code) {
    platform::CurrentHost().Finish(code);
    std::fflush(nullptr);
    std::exit(code);  // which flushes the C++ streams too, as a return from main would
}

void NotePage(int page) { platform::CurrentHost().PageStarted(page); }

void ConsoleWriteLine(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fputc('\n', stderr);
    std::fflush(stderr);
}
