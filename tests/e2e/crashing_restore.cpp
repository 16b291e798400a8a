// A library for the demo to load before its own (LD_PRELOAD names it): the
// screen's CRTCs are set as usual on the window's thread, where SDL
// switches the mode, but setting one on any other thread aborts. The
// program gives the desktop its mode back after a crash on its watcher
// thread, so that giving back crashes in turn.

#include <X11/extensions/Xrandr.h>
#include <dlfcn.h>
#include <unistd.h>

#include <cstdlib>

extern "C" Status XRRSetCrtcConfig(Display* display, XRRScreenResources* resources, RRCrtc crtc,
                                   Time timestamp, int x, int y, RRMode mode, Rotation rotation,
                                   RROutput* outputs, int noutputs) {
    if (gettid() != getpid()) std::abort();
    using SetCrtcConfig = Status (*)(Display*, XRRScreenResources*, RRCrtc, Time, int, int, RRMode,
                                     Rotation, RROutput*, int);
    static auto real = reinterpret_cast<SetCrtcConfig>(dlsym(RTLD_NEXT, "XRRSetCrtcConfig"));
    return real(display, resources, crtc, timestamp, x, y, mode, rotation, outputs, noutputs);
}
