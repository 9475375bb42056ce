// clock-tutorial: the tutorial in a window. It takes no arguments.
#include "platform/host.h"
#include "platform/sdl/sdl_host.h"
#include "platform/system.h"
#include "shell/tutorial.h"

int main(int /*argc*/, char** /*argv*/) {
    static sdlhost::SdlHost host;
    platform::InstallHost(&host);
    Halt(RunTutorial());
}
