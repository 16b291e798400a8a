// The desktop's display mode, put back when the program's X connection is
// lost while its server lives.
//
// SDL switches the screen to the program's mode when the full-screen window
// shows (the screen's size and its CRTC's mode), and back when it goes.
// Should another client kill the program's connection (as a window
// manager's force-quit does), or a proxy drop it, SDL never switches back,
// and the server keeps the mode: so the screen's size and its CRTCs'
// settings are read before the switch, and the process, ending for the lost
// connection, sets them again through a new connection of its own, in the
// order SDL switches back (the CRTCs that changed off, the size, the CRTCs
// on). A dead server refuses that connection at once; a server that hangs
// would hold it for good, so it is made on a thread of its own and the
// process ends after a short bound, put back or not.

#include <SDL.h>
// Xlib and RandR: the screen's CRTCs, read and set.
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>
#include <pthread.h>
#include <signal.h>
#include <time.h>

#include <atomic>
#include <cstdio>

#include "platform/win32/win32_local.h"

namespace platform::win32::detail {
namespace {

// How long the process waits for the desktop's mode to be set again.
constexpr int kPutBackMs = 1000;

constexpr int kMostCrtcs = 8;
constexpr int kMostOutputs = 8;
struct CrtcSetting {
    RRCrtc crtc;
    RRMode mode;
    int x, y;
    Rotation rotation;
    RROutput outputs[kMostOutputs];
    int outputCount;
};
// Fixed storage, written on the window's thread before the switch and read
// only after `g_recorded` says it is complete.
struct DesktopSettings {
    char display[256];
    int width, height, widthMm, heightMm;
    CrtcSetting crtcs[kMostCrtcs];
    int count;
};
DesktopSettings g_desktop;
std::atomic<bool> g_recorded{false};
std::atomic<bool> g_putBack{false};

bool Changed(const CrtcSetting& desktop, const XRRCrtcInfo& now) {
    return now.mode != desktop.mode || now.x != desktop.x || now.y != desktop.y ||
           now.rotation != desktop.rotation;
}

void PutBackOn(Display* x) {
    const ::Window root = DefaultRootWindow(x);
    XRRScreenResources* resources = XRRGetScreenResourcesCurrent(x, root);
    if (resources == nullptr) return;
    bool changed[kMostCrtcs] = {};
    for (int i = 0; i < g_desktop.count; ++i) {
        const CrtcSetting& c = g_desktop.crtcs[i];
        if (XRRCrtcInfo* now = XRRGetCrtcInfo(x, resources, c.crtc)) {
            changed[i] = Changed(c, *now);
            XRRFreeCrtcInfo(now);
        }
        if (changed[i])
            XRRSetCrtcConfig(x, resources, c.crtc, CurrentTime, 0, 0, None, c.rotation, nullptr, 0);
    }
    if (DisplayWidth(x, DefaultScreen(x)) != g_desktop.width ||
        DisplayHeight(x, DefaultScreen(x)) != g_desktop.height)
        XRRSetScreenSize(x, root, g_desktop.width, g_desktop.height, g_desktop.widthMm,
                         g_desktop.heightMm);
    for (int i = 0; i < g_desktop.count; ++i) {
        CrtcSetting& c = g_desktop.crtcs[i];
        if (changed[i])
            XRRSetCrtcConfig(x, resources, c.crtc, CurrentTime, c.x, c.y, c.mode, c.rotation,
                             c.outputs, c.outputCount);
    }
    XRRFreeScreenResources(resources);
    XSync(x, False);
}

void* PutBack(void*) {
    if (Display* x = XOpenDisplay(g_desktop.display)) PutBackOn(x);
    g_putBack.store(true);
    return nullptr;
}

}  // namespace

void RecordX11DesktopMode(SDL_Window* window) {
    X11Window x11;
    if (g_recorded.load() || !X11WindowOf(window, &x11)) return;
    Display* x = x11.display;
    int event, error;
    if (!XRRQueryExtension(x, &event, &error)) return;
    XRRScreenResources* resources = XRRGetScreenResourcesCurrent(x, DefaultRootWindow(x));
    if (resources == nullptr) return;
    std::snprintf(g_desktop.display, sizeof(g_desktop.display), "%s", DisplayString(x));
    const int screen = DefaultScreen(x);
    g_desktop.width = DisplayWidth(x, screen);
    g_desktop.height = DisplayHeight(x, screen);
    g_desktop.widthMm = DisplayWidthMM(x, screen);
    g_desktop.heightMm = DisplayHeightMM(x, screen);
    g_desktop.count = 0;
    for (int i = 0; i < resources->ncrtc && g_desktop.count < kMostCrtcs; ++i) {
        XRRCrtcInfo* info = XRRGetCrtcInfo(x, resources, resources->crtcs[i]);
        if (info == nullptr) continue;
        if (info->mode != None && info->noutput <= kMostOutputs) {
            CrtcSetting& c = g_desktop.crtcs[g_desktop.count++];
            c.crtc = resources->crtcs[i];
            c.mode = info->mode;
            c.x = info->x;
            c.y = info->y;
            c.rotation = info->rotation;
            c.outputCount = info->noutput;
            for (int k = 0; k < info->noutput; ++k) c.outputs[k] = info->outputs[k];
        }
        XRRFreeCrtcInfo(info);
    }
    XRRFreeScreenResources(resources);
    g_recorded.store(true);
}

void ForgetX11DesktopMode() { g_recorded.store(false); }

void RestoreX11DesktopMode() {
    if (!g_recorded.load()) return;
    // The thread takes no signal meant for the program.
    sigset_t all, before;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, &before);
    pthread_t thread;
    const bool started = pthread_create(&thread, nullptr, &PutBack, nullptr) == 0;
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    if (!started) return;
    pthread_detach(thread);
    for (int waited = 0; waited < kPutBackMs && !g_putBack.load(); ++waited) {
        const timespec millisecond = {0, 1000000};
        nanosleep(&millisecond, nullptr);
    }
}

}  // namespace platform::win32::detail
