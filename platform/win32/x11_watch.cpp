// Xlib's error handling, in place before SDL's X11 driver starts.
//
// Xlib reports a protocol error (a request on a window that someone else
// destroyed, say) and a lost connection (the client killed, the server
// gone) through process-wide handlers. SDL's own protocol error handler
// tries to undo the full-screen mode switch from inside the handler, while
// Xlib still holds the display, and waits for itself for good; Xlib's
// defaults print and exit with code 1. Neither is how the program ends.
//
// Ours only write lock-free flags and return: no Xlib, SDL, allocation or
// stdio, so they are safe whatever Xlib holds when it calls them, and on
// any thread. The window's thread reads the flags at its next message pump
// and closes the window as the window system's close command would; the
// teardown then runs as usual. After a lost connection Xlib marks the
// display dead and every later call on it returns at once, so that
// teardown cannot block.
//
// Returning from a lost connection needs a second, per-display handler:
// without it Xlib exits with code 1 as soon as ours returns. It can only be
// attached once SDL hands out its display, with the first window; a
// connection lost before that (while SDL's video starts, or while SDL makes
// the window and asks the GL driver about the server) ends the process here,
// with the program's exit code. Nothing of ours exists on the server yet,
// and a dead server has nothing left to restore.

#include <SDL.h>
#include <SDL_syswm.h>
#include <unistd.h>

#include <atomic>

#include "platform/win32/win32_local.h"

namespace platform::win32::detail {
namespace {

static_assert(std::atomic<bool>::is_always_lock_free, "the handlers only store lock-free flags");

std::atomic<bool> g_protocolError{false};
std::atomic<bool> g_connectionLost{false};
std::atomic<Display*> g_watchedDisplay{nullptr};

int OnProtocolError(Display*, XErrorEvent*) {
    g_protocolError.store(true, std::memory_order_relaxed);
    return 0;
}

int OnConnectionLost(Display* display) {
    g_connectionLost.store(true, std::memory_order_relaxed);
    if (display == g_watchedDisplay.load(std::memory_order_relaxed)) return 0;
    // Xlib exits with code 1 once this returns. A test process lets it: its
    // X server gone is a failed run, never a passed one.
    if (g_seam != nullptr) return 0;
    _exit(0);
}

// Xlib calls this after the handler above instead of exiting; returning
// lets the program leave by its own road.
void OnConnectionLostExit(Display*, void*) {}

}  // namespace

void WatchX11Connection() {
    XSetErrorHandler(&OnProtocolError);
    XSetIOErrorHandler(&OnConnectionLost);
}

void WatchX11Errors() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr || SDL_strcmp(driver, "x11") != 0) return;
    XSetErrorHandler(&OnProtocolError);
}

void WatchX11Display(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window == nullptr || !SDL_GetWindowWMInfo(window, &info) ||
        info.subsystem != SDL_SYSWM_X11 || info.info.x11.display == nullptr)
        return;
    // Per display; SDL keeps one for all its windows. The exit handler is
    // in place before the lost-connection handler counts on it.
    Display* display = info.info.x11.display;
    if (g_watchedDisplay.load(std::memory_order_relaxed) == display) return;
    XSetIOErrorExitHandler(display, &OnConnectionLostExit, nullptr);
    g_watchedDisplay.store(display, std::memory_order_relaxed);
}

bool X11Failed() {
    return g_protocolError.load(std::memory_order_relaxed) ||
           g_connectionLost.load(std::memory_order_relaxed);
}

}  // namespace platform::win32::detail
