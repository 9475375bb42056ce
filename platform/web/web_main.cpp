// clock-tutorial for the browser: the web host and the tutorial. The page
// starts it once the module and the lesson text have loaded.
#include "platform/host.h"
#include "platform/system.h"
#include "platform/web/web_host.h"
#include "shell/tutorial.h"

int main() {
    // exit() leaves main's frame in place, so the host outlives every end.
    static webhost::WebHost host;
    platform::InstallHost(&host);
    Halt(RunTutorial());
}
