/*
 * Gives tests their own Xlib connection to a server, retrying the open for up to a second. Windows
 * are found by walking the tree breadth first and matching the exact title or `_NET_WM_PID`. The
 * waiting methods poll until a 30 s deadline passes or the demo process stops, and return 0 in
 * either case. Pixels are read into RGB bytes and saved as a PNG once they look drawn.
 * `WatchForNewWindows` must run before the program starts, because `WaitForNewWindow` only sees
 * the CreateNotify events that the root selection asks for.
 */
#include "tests/e2e/x_screen.h"

#include <poll.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <thread>

#include "tests/e2e/demo_process.h"
#include "tests/support/png_writer.h"

// Last: see x_screen.h.
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xrandr.h>

namespace e2e {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// A drawn picture: a good part of the pixels lit and many colours, which
// neither an empty window nor the server's two-colour background has.
bool LooksLikeAPicture(const std::vector<uint8_t>& rgb) {
    // Counts a pixel as lit when any channel is above 8. For a 100x100 window (30000 bytes), it
    // needs over 2000 lit pixels and 64 distinct colours; the set stops growing at 64 so each grab
    // costs little.
    if (rgb.empty()) return false;
    size_t lit = 0;
    std::set<uint32_t> colours;
    for (size_t i = 0; i + 2 < rgb.size(); i += 3) {
        lit += (rgb[i] | rgb[i + 1] | rgb[i + 2]) > 8;
        if (colours.size() < 64) colours.insert(rgb[i] << 16 | rgb[i + 1] << 8 | rgb[i + 2]);
    }
    return lit * 5 > rgb.size() / 3 && colours.size() >= 64;
}

}  // namespace

// `XSetErrorHandler` replaces Xlib's handler for the whole process, not just this connection, and
// any X error is then ignored.
XScreen::XScreen(const std::string& display) {
    // The program's windows come and go under the test: a request on a
    // window that just went away is an error to retry, not a reason for
    // Xlib to end the test process.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    // A server whose last client has just left resets itself and refuses
    // connections for a moment: a test that follows another one at once
    // tries again before it counts the server as missing.
    if (display.empty()) return;
    // Tries every 20 ms for one second. If no attempt succeeds, `display_` stays null and
    // `DisplayName` returns an empty string.
    const auto until = Clock::now() + 1s;
    for (;;) {
        display_ = XOpenDisplay(display.c_str());
        if (display_ != nullptr || Clock::now() >= until) break;
        std::this_thread::sleep_for(20ms);
    }
}

XScreen::~XScreen() {
    if (display_ != nullptr) XCloseDisplay(display_);
}

bool XScreen::AddMode640x480() {
    int event, error;
    // Returns false without a connection or without RandR, before any request is sent.
    if (display_ == nullptr || !XRRQueryExtension(display_, &event, &error)) return false;
    const Window root = DefaultRootWindow(display_);
    XRRScreenResources* resources = XRRGetScreenResources(display_, root);
    if (resources == nullptr) return false;
    char name[] = "640x480";
    XRRModeInfo mode = {};
    mode.width = 640;
    mode.height = 480;
    // 25180000 Hz over 800 x 525 pixel clocks per frame gives about 59.95 frames a second.
    mode.dotClock = 25180000;
    mode.hSyncStart = 656;
    mode.hSyncEnd = 752;
    mode.hTotal = 800;
    mode.vSyncStart = 490;
    mode.vSyncEnd = 492;
    mode.vTotal = 525;
    mode.name = name;
    // `sizeof(name)` is 8 with the terminating null, so the length given is 7.
    mode.nameLength = sizeof(name) - 1;
    const RRMode id = XRRCreateMode(display_, root, &mode);
    const int outputs = resources->noutput;
    for (int i = 0; i < outputs; ++i)
        XRRAddOutputMode(display_, resources->outputs[i], id);
    XRRFreeScreenResources(resources);
    // Waits until the server has handled the new mode, so a program started right after sees it on
    // the outputs.
    XSync(display_, False);
    // Errors from the requests above go to the ignoring handler, so true only means a mode id came
    // back and there was at least one output.
    return id != 0 && outputs > 0;
}

bool XScreen::ModeSize(int& width, int& height) {
    int event, error;
    if (display_ == nullptr || !XRRQueryExtension(display_, &event, &error)) return false;
    XRRScreenResources* resources =
        XRRGetScreenResourcesCurrent(display_, DefaultRootWindow(display_));
    if (resources == nullptr) return false;
    bool found = false;
    // Stops at the first CRTC showing a mode; CRTCs with mode None are switched off and skipped.
    for (int i = 0; i < resources->ncrtc && !found; ++i) {
        XRRCrtcInfo* crtc = XRRGetCrtcInfo(display_, resources, resources->crtcs[i]);
        if (crtc == nullptr) continue;
        if (crtc->mode != None) {
            width = static_cast<int>(crtc->width);
            height = static_cast<int>(crtc->height);
            found = true;
        }
        XRRFreeCrtcInfo(crtc);
    }
    XRRFreeScreenResources(resources);
    return found;
}

std::string XScreen::DisplayName() const { return display_ ? DisplayString(display_) : ""; }

std::vector<Window> XScreen::AllWindows() {
    std::vector<Window> windows;
    // Breadth first: a program's window sits under the root, or under the
    // frame a window manager made for it.
    std::vector<Window> parents = {DefaultRootWindow(display_)};
    // Indexes instead of iterating, because `parents` grows inside the loop and an insert may
    // reallocate it.
    for (size_t i = 0; i < parents.size(); ++i) {
        Window rootReturn, parent, *children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(display_, parents[i], &rootReturn, &parent, &children, &count)) continue;
        windows.insert(windows.end(), children, children + count);
        parents.insert(parents.end(), children, children + count);
        if (children != nullptr) XFree(children);
    }
    return windows;
}

std::string XScreen::Title(Window window) {
    // The name's bytes whatever its encoding: the message box stores it as
    // UTF-8, which XFetchName does not hand out.
    XTextProperty title = {};
    std::string text;
    // Copies `nitems` bytes, so a title in any encoding comes back whole, not cut at a null.
    if (XGetWMName(display_, window, &title) && title.value != nullptr) {
        text.assign(reinterpret_cast<const char*>(title.value), title.nitems);
        XFree(title.value);
    }
    return text;
}

Window XScreen::FindWindow(const char* name) {
    for (Window w : AllWindows())
        if (Title(w) == name) return w;
    return 0;
}

Window XScreen::FindWindowOf(pid_t pid) {
    // With only-if-exists, the atom is None (0) when no client has made it, so no window can carry
    // it.
    const Atom pidAtom = XInternAtom(display_, "_NET_WM_PID", True);
    if (pidAtom == 0) return 0;
    for (Window w : AllWindows()) {
        Atom type;
        int format;
        unsigned long count, after;
        unsigned char* value = nullptr;
        // Asks for one 32-bit item. Xlib hands format-32 data back as an array of `long`, hence
        // the `unsigned long` read.
        if (XGetWindowProperty(display_, w, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format,
                               &count, &after, &value) != Success)
            continue;
        const bool ours = value != nullptr && format == 32 && count == 1 &&
                          static_cast<pid_t>(*reinterpret_cast<unsigned long*>(value)) == pid;
        if (value != nullptr) XFree(value);
        if (ours) return w;
    }
    return 0;
}

Window XScreen::WaitForWindowOf(DemoProcess& demo) {
    const auto until = Clock::now() + 30s;
    while (demo.Running() && Clock::now() < until) {
        if (Window w = FindWindowOf(demo.Pid())) return w;
        std::this_thread::sleep_for(50ms);
    }
    return 0;
}

void XScreen::WatchForNewWindows() {
    if (display_ == nullptr) return;
    // Makes the server report a CreateNotify for each new child of the root, but only from here
    // on.
    XSelectInput(display_, DefaultRootWindow(display_), SubstructureNotifyMask);
    XSync(display_, False);
}

Window XScreen::WaitForNewWindow(DemoProcess& demo, int width, int height) {
    if (display_ == nullptr) return 0;
    const auto until = Clock::now() + 30s;
    while (demo.Running() && Clock::now() < until) {
        while (XPending(display_) > 0) {
            XEvent event;
            XNextEvent(display_, &event);
            // Events of other types or sizes are taken off the queue and dropped.
            if (event.type == CreateNotify && event.xcreatewindow.width == width &&
                event.xcreatewindow.height == height)
                return event.xcreatewindow.window;
        }
        // Woken as soon as the server writes: no sleep between the window's
        // creation and its return.
        pollfd readable = {ConnectionNumber(display_), POLLIN, 0};
        // The 10 ms limit makes the loop recheck the deadline and `demo.Running()` even when no
        // events come.
        poll(&readable, 1, 10);
    }
    return 0;
}

Window XScreen::WaitForShownWindowOf(DemoProcess& demo) {
    const auto until = Clock::now() + 30s;
    while (demo.Running() && Clock::now() < until) {
        if (Window w = FindWindowOf(demo.Pid())) {
            XWindowAttributes attributes;
            if (XGetWindowAttributes(display_, w, &attributes) &&
                attributes.map_state == IsViewable)
                return w;
        }
        // Polls every 2 ms, so the mapped window is found soon after it is shown.
        std::this_thread::sleep_for(2ms);
    }
    return 0;
}

Window XScreen::WaitForWindow(DemoProcess& demo, const char* name) {
    const auto until = Clock::now() + 30s;
    while (demo.Running() && Clock::now() < until) {
        if (Window w = FindWindow(name)) return w;
        std::this_thread::sleep_for(100ms);
    }
    return 0;
}

std::vector<uint8_t> XScreen::Grab(Window window, int& width, int& height) {
    std::vector<uint8_t> rgb;
    XWindowAttributes attributes;
    // Fails on a window that is already gone; the error goes to the ignoring handler.
    if (!XGetWindowAttributes(display_, window, &attributes)) return rgb;
    // A window that is not (yet, or any more) on screen cannot be read.
    if (attributes.map_state != IsViewable) return rgb;
    width = attributes.width;
    height = attributes.height;
    XImage* image = XGetImage(display_, window, 0, 0, width, height, AllPlanes, ZPixmap);
    if (image == nullptr) return rgb;
    rgb.reserve(static_cast<size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const unsigned long p = XGetPixel(image, x, y);
            // Takes red, green and blue as the bytes at bits 16, 8 and 0, as a 24-bit visual lays
            // them out: pixel 0x336699 gives 51, 102, 153.
            rgb.push_back(static_cast<uint8_t>((p & image->red_mask) >> 16));
            rgb.push_back(static_cast<uint8_t>((p & image->green_mask) >> 8));
            rgb.push_back(static_cast<uint8_t>(p & image->blue_mask));
        }
    XDestroyImage(image);
    return rgb;
}

std::string XScreen::FontsMatching(const char* pattern, int* count) {
    int matching = 0;
    // 100000 only caps the count. The names are freed at once, since only their number is
    // reported.
    char** names = XListFonts(display_, pattern, 100000, &matching);
    if (names != nullptr) XFreeFontNames(names);
    if (count != nullptr) *count = matching;
    std::string text = std::to_string(matching) + " fonts match " + pattern + "; font path:";
    int entries = 0;
    char** path = XGetFontPath(display_, &entries);
    for (int i = 0; i < entries; ++i) text += std::string(" ") + path[i];
    if (path != nullptr) XFreeFontPath(path);
    return text;
}

Window XScreen::WaitForPicture(DemoProcess& demo, const std::string& png) {
    // The 30 s for the picture start only after the window has been found, which may itself take
    // up to 30 s.
    const Window window = WaitForWindowOf(demo);
    if (window == 0) return 0;
    const auto until = Clock::now() + 30s;
    while (demo.Running() && Clock::now() < until) {
        int w = 0, h = 0;
        const std::vector<uint8_t> rgb = Grab(window, w, h);
        if (LooksLikeAPicture(rgb)) {
            // A PNG is written only for a grab that passed the check, with 3 bytes per pixel.
            testsupport::WritePng(png.c_str(), w, h, rgb.data(), 3);
            return window;
        }
        std::this_thread::sleep_for(200ms);
    }
    return 0;
}

int CueCount(const std::string& title) {
    int count = -1;
    // A space in the format matches any run of whitespace, so "sync_buffer= 12  CurrentTime = 3"
    // gives 12. Any title without an integer after "sync_buffer=" gives -1; the text after the
    // number is not checked.
    return std::sscanf(title.c_str(), "sync_buffer= %d  CurrentTime =", &count) == 1 ? count : -1;
}

bool Xdotool(const std::string& display, const std::string& args) {
    if (display.empty()) return false;
    // `args` goes into the shell line as it is, so it may hold several words and its own quoting.
    // `timeout 10` stops a hung xdotool, which then counts as a failure.
    const std::string command =
        "DISPLAY=" + display + " timeout 10 xdotool " + args + " >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

}  // namespace e2e
