// The size of our window as the X server has it.
//
// For a full-screen window SDL reports the display mode's size, whether or
// not anything gave the window that size: without a window manager nothing
// does, and on a screen larger than the mode asked for the window keeps its
// own size. Nor does SDL say anything when a window manager gives a
// full-screen window the size SDL already believed it had. The GL driver
// draws into the window's real size, so the client area the program sizes
// its viewport from, and every change of it, must be the server's.

#include <SDL.h>
// SDL's X11 handles (with Xlib) for an SDL window.
#include <SDL_syswm.h>

#include "platform/win32/win32_local.h"

namespace platform::win32::detail {

bool X11WindowOf(SDL_Window* window, X11Window* x11) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window == nullptr || !SDL_GetWindowWMInfo(window, &info) ||
        info.subsystem != SDL_SYSWM_X11 || info.info.x11.display == nullptr)
        return false;
    x11->display = info.info.x11.display;
    x11->window = info.info.x11.window;
    return true;
}

bool X11WindowSize(SDL_Window* window, int* width, int* height) {
    X11Window x11;
    if (!X11WindowOf(window, &x11)) return false;
    // On a window someone destroyed this is a protocol error, which ends the
    // run; a lost connection ends the process before it returns.
    ::Window root;
    int x, y;
    unsigned int w, h, border, depth;
    if (!XGetGeometry(x11.display, x11.window, &root, &x, &y, &w, &h, &border, &depth))
        return false;
    *width = static_cast<int>(w);
    *height = static_cast<int>(h);
    return true;
}

}  // namespace platform::win32::detail
