// The desktop's display mode, read before SDL switches it and set again as
// the run ends.
//
// SDL switches the screen to the program's mode when the full-screen window
// shows (the screen's size and its CRTC's mode), and back when it goes; but
// a run that ends any other way (its connection killed by another client,
// an X error that SDL does not survive, a crash after it) leaves the server
// in the program's mode. So the screen's size and every CRTC's setting are
// read, through the layer's own connection, before SDL can switch, and set
// again through it as the run ends, however it ends.
//
// The end may be cut short at any step (a server that stops answering, the
// end's deadline), so no step leaves an output without a mode: the screen
// first grows to hold the CRTCs both as they are and as they were, then
// each CRTC takes its own mode again, then the screen takes its own size.
// The server does nothing for a CRTC set as it already is, so after SDL
// has switched back, setting them again changes nothing.

#include <SDL.h>
// Xlib and RandR: the screen's size and CRTCs, read and set.
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include <algorithm>
#include <atomic>

#include "platform/win32/win32_local.h"

namespace platform::win32::detail {
namespace {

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
    int width, height, widthMm, heightMm;
    CrtcSetting crtcs[kMostCrtcs];
    int count;
};
DesktopSettings g_desktop;
std::atomic<bool> g_recorded{false};

// The root window's size: the screen's, as the server has it now.
bool ScreenSize(Display* x, unsigned* width, unsigned* height) {
    ::Window root;
    int left, top;
    unsigned border, depth;
    return XGetGeometry(x, DefaultRootWindow(x), &root, &left, &top, width, height, &border,
                        &depth) != 0;
}

void SetScreenSize(Display* x, int width, int height) {
    XRRSetScreenSize(x, DefaultRootWindow(x), width, height, g_desktop.widthMm,
                     g_desktop.heightMm);
}

}  // namespace

void RecordX11DesktopMode() {
    Display* x = OwnX11Connection();
    int event, error;
    if (x == nullptr || g_recorded.load() || !XRRQueryExtension(x, &event, &error)) return;
    unsigned width, height;
    if (!ScreenSize(x, &width, &height)) return;
    XRRScreenResources* resources = XRRGetScreenResourcesCurrent(x, DefaultRootWindow(x));
    if (resources == nullptr) return;
    g_desktop.width = static_cast<int>(width);
    g_desktop.height = static_cast<int>(height);
    g_desktop.widthMm = DisplayWidthMM(x, DefaultScreen(x));
    g_desktop.heightMm = DisplayHeightMM(x, DefaultScreen(x));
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
            std::copy(info->outputs, info->outputs + info->noutput, c.outputs);
        }
        XRRFreeCrtcInfo(info);
    }
    XRRFreeScreenResources(resources);
    g_recorded.store(true);
}

bool X11DesktopModeRecorded() { return g_recorded.load(); }

void PutX11DesktopModeBack() {
    Display* x = OwnX11Connection();
    if (x == nullptr || !g_recorded.load()) return;
    XRRScreenResources* resources = XRRGetScreenResourcesCurrent(x, DefaultRootWindow(x));
    if (resources == nullptr) return;
    unsigned width = 0, height = 0;
    ScreenSize(x, &width, &height);
    const int wideWidth = std::max(static_cast<int>(width), g_desktop.width);
    const int wideHeight = std::max(static_cast<int>(height), g_desktop.height);
    if (wideWidth != static_cast<int>(width) || wideHeight != static_cast<int>(height))
        SetScreenSize(x, wideWidth, wideHeight);
    for (int i = 0; i < g_desktop.count; ++i) {
        CrtcSetting& c = g_desktop.crtcs[i];
        XRRSetCrtcConfig(x, resources, c.crtc, CurrentTime, c.x, c.y, c.mode, c.rotation,
                         c.outputs, c.outputCount);
    }
    if (wideWidth != g_desktop.width || wideHeight != g_desktop.height)
        SetScreenSize(x, g_desktop.width, g_desktop.height);
    XRRFreeScreenResources(resources);
    XSync(x, False);
}

}  // namespace platform::win32::detail
