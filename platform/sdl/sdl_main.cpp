// clock-tutorial: the tutorial in a window. It takes no arguments.
#include "platform/host.h"
#include "platform/sdl/sdl_host.h"
#include "platform/system.h"
#include "shell/tutorial.h"

int main(int /*argc*/, char** /*argv*/) {
    // The host lives in main's frame, which exit() does not unwind: every end
    // of the program closes the window through Finish first, and an end
    // forced from below (the display library giving up on a lost display)
    // must not wait on the dead display in a destructor.
    sdlhost::SdlHost host;
    platform::InstallHost(&host);
    Halt(RunTutorial());
}
