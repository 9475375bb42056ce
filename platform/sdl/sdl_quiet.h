// Standard error goes to /dev/null while a QuietConsole lives: some of the
// libraries below SDL (sound systems that find no device, display and GL
// libraries that find no display or no GPU) write their complaints there.
// The window host's own reasons come from SDL_GetError and are not lost.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace sdlquiet {

class QuietConsole {
public:
    QuietConsole() {
        std::fflush(stderr);
        saved_ = dup(STDERR_FILENO);
        const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
        if (null >= 0) close(null);
    }
    ~QuietConsole() {
        std::fflush(stderr);
        if (saved_ >= 0) {
            dup2(saved_, STDERR_FILENO);
            close(saved_);
        }
    }
    QuietConsole(const QuietConsole&) = delete;
    QuietConsole& operator=(const QuietConsole&) = delete;

private:
    int saved_ = -1;
};

}  // namespace sdlquiet
