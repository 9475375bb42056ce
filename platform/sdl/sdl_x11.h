// What the window host asks the X server itself, where SDL does not say.
#pragma once

namespace sdlx11 {

// True when the window's display is an X server whose window manager will
// not make a window full screen: none at all, or one without the desktop
// standard's full-screen state (twm). SDL would then believe in a full
// screen that never comes and lay the picture out for a size the window
// does not have. False for any other display.
bool FullScreenRefused(const char* videoDriver);

}  // namespace sdlx11
