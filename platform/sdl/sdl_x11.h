// What the window host asks the X server itself, where SDL does not say.
#pragma once

struct SDL_Window;

namespace sdlx11 {

// True when the window's display is an X server whose window manager will
// not make a window full screen: none at all, or one without the desktop
// standard's full-screen state (twm). SDL would then believe in a full
// screen that never comes and lay the picture out for a size the window
// does not have. False for any other display.
bool FullScreenRefused(const char* videoDriver);

// On X, the window's WM_NAME becomes title (Latin-1, as a STRING, as the
// old property is read by window managers that know no UTF-8: twm), while
// _NET_WM_NAME keeps the UTF-8 title SDL gave it. Nothing elsewhere.
void SetLatinTitle(SDL_Window* window, const char* title);

// X errors, for every connection of the process: before the display is
// closed, as Xlib's own handler does (a message, the end of the process);
// once the window host has begun to close it, none. SDL wakes its own wait
// through a second connection, by an event sent to the window; when the
// program ends on an event that came in that wait (the window closed), the
// wake-up may reach the server after the window is gone, and its error,
// read as SDL closes that connection, would end a program that is ending
// well with exit code 1. Installed before SDL's video starts (which keeps
// the handler it finds and puts it back at the end).
void InstallErrorHandler();
void DisplayClosing(bool closing);

}  // namespace sdlx11
