#include "platform/sdl/sdl_x11.h"

#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstring>
#include <string_view>

namespace sdlx11 {

namespace {

// The property's values as atoms or windows (format 32); empty when absent.
template <typename Each>
void ForEachWord(Display* d, Window w, Atom property, Atom type, Each each) {
    Atom actual = None;
    int format = 0;
    unsigned long items = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(d, w, property, 0, 1024, False, type, &actual, &format, &items, &after, &data) == Success &&
        data != nullptr) {
        if (format == 32) {
            const auto* words = reinterpret_cast<const unsigned long*>(data);
            for (unsigned long i = 0; i < items; ++i) each(words[i]);
        }
        XFree(data);
    }
}

// X errors while asking (a window manager gone, its window with it) are
// answers, not the end of the program.
bool failed = false;
int NoteError(Display* /*d*/, XErrorEvent* /*e*/) {
    failed = true;
    return 0;
}

bool closingDisplay = false;
XErrorHandler xlibHandler = nullptr;  // Xlib's own

int OnError(Display* d, XErrorEvent* e) {
    if (closingDisplay || xlibHandler == nullptr) return 0;
    return xlibHandler(d, e);
}

}  // namespace

void InstallErrorHandler() {
    static const bool installed = [] {
        xlibHandler = XSetErrorHandler(OnError);
        return true;
    }();
    static_cast<void>(installed);
}

void SetLatinTitle(SDL_Window* window, const char* title) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return;
    Display* d = info.info.x11.display;
    XChangeProperty(d, info.info.x11.window, XA_WM_NAME, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(title), static_cast<int>(std::strlen(title)));
    XFlush(d);
}

void DisplayClosing(bool closing) { closingDisplay = closing; }

bool FullScreenRefused(const char* videoDriver) {
    if (videoDriver == nullptr || std::string_view(videoDriver) != "x11") return false;
    Display* d = XOpenDisplay(nullptr);
    if (d == nullptr) return false;
    const Window root = DefaultRootWindow(d);
    XSync(d, False);
    failed = false;
    const auto outer = XSetErrorHandler(NoteError);
    // A window manager of the desktop standard names its own window on the
    // root window, and lists the full-screen state among what it supports.
    Window manager = None;
    ForEachWord(d, root, XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", False), XA_WINDOW,
                [&](unsigned long w) { manager = static_cast<Window>(w); });
    // The window it names must name itself (else the manager has gone).
    Window self = None;
    if (manager != None) {
        ForEachWord(d, manager, XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", False), XA_WINDOW,
                    [&](unsigned long w) { self = static_cast<Window>(w); });
        XSync(d, False);
    }
    bool fullScreen = false;
    if (manager != None && self == manager && !failed) {
        const Atom state = XInternAtom(d, "_NET_WM_STATE_FULLSCREEN", False);
        ForEachWord(d, root, XInternAtom(d, "_NET_SUPPORTED", False), XA_ATOM,
                    [&](unsigned long a) { fullScreen = fullScreen || static_cast<Atom>(a) == state; });
    }
    XSync(d, False);
    XSetErrorHandler(outer);
    XCloseDisplay(d);
    return !fullScreen;
}

}  // namespace sdlx11
