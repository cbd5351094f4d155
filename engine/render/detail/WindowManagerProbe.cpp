// The window-manager probe: on X11 an ICCCM window manager owns the WM_Sn selection of its screen.
#include "engine/render/detail/WindowManagerProbe.h"

#include <SDL.h>
#include <SDL_syswm.h>

#if defined(SDL_VIDEO_DRIVER_X11) && __has_include(<X11/Xlib.h>)
#include <X11/Xlib.h>
#define QV_X11_PROBE 1
#endif

#include <string>

namespace qv::detail {

// Asks the X server who owns the window manager selection of the window's screen; a window outside
// X11 or a failed query answers true, so false needs a definite lack of an owner.
bool HasWindowManager(SDL_Window* sdlWindow) {
#ifdef QV_X11_PROBE
    SDL_SysWMinfo info;
    // SDL reads this version to know the struct's layout, so it must be set before the query.
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(sdlWindow, &info) || info.subsystem != SDL_SYSWM_X11)
        return true;
    Display* display = info.info.x11.display;
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, info.info.x11.window, &attributes)) return true;
    const std::string name = "WM_S" + std::to_string(XScreenNumberOfScreen(attributes.screen));
    const Atom selection = XInternAtom(display, name.c_str(), False);
    return XGetSelectionOwner(display, selection) != None;
#else
    (void)sdlWindow;
    return true;
#endif
}

}  // namespace qv::detail
