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
    QuietConsole() : outer_(active_) {
        std::fflush(stderr);
        saved_ = dup(STDERR_FILENO);
        const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
        if (null >= 0) close(null);
        active_ = this;
    }
    ~QuietConsole() { Restore(); }
    QuietConsole(const QuietConsole&) = delete;
    QuietConsole& operator=(const QuietConsole&) = delete;

    // Gives standard error back at once, for last words when a library ends
    // the process while the console is quiet.
    static void RestoreAll() {
        while (active_ != nullptr) active_->Restore();
    }

private:
    void Restore() {
        if (saved_ >= 0) {
            std::fflush(stderr);
            dup2(saved_, STDERR_FILENO);
            close(saved_);
            saved_ = -1;
        }
        if (active_ == this) active_ = outer_;
    }

    int saved_ = -1;
    QuietConsole* outer_;
    inline static QuietConsole* active_ = nullptr;
};

}  // namespace sdlquiet
