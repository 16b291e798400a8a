// The size of our window as the X server has it.
//
// For a full-screen window SDL reports the display mode's size, whether or
// not anything gave the window that size: without a window manager nothing
// does, and on a screen larger than the mode asked for the window keeps its
// own size. The GL driver draws into the window's real size, so the client
// area the program sizes its viewport from must be that one.

#include <SDL.h>
#include <SDL_syswm.h>

#include "platform/win32/win32_local.h"

namespace platform::win32::detail {

bool X11WindowSize(SDL_Window* window, int* width, int* height) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window == nullptr || !SDL_GetWindowWMInfo(window, &info) ||
        info.subsystem != SDL_SYSWM_X11 || info.info.x11.display == nullptr)
        return false;
    // After a lost connection this returns at once with a failure; on a
    // window someone destroyed it is a protocol error, which ends the run.
    ::Window root;
    int x, y;
    unsigned int w, h, border, depth;
    if (!XGetGeometry(info.info.x11.display, info.info.x11.window, &root, &x, &y, &w, &h, &border,
                      &depth))
        return false;
    *width = static_cast<int>(w);
    *height = static_cast<int>(h);
    return true;
}

}  // namespace platform::win32::detail
