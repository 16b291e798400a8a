#pragma once
// The test's own connection to an X server: finds the program's windows,
// reads their titles and pixels. Include it last: the X headers define
// macros (None, Status) that clash with names in other headers.

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

#include <X11/Xlib.h>

namespace e2e {

class DemoProcess;

class XScreen {
public:
    // `display` as ":N", the server of a test's own; never the DISPLAY of the
    // test run, which may be the screen of the person running the tests.
    explicit XScreen(const std::string& display);
    ~XScreen();
    XScreen(const XScreen&) = delete;
    XScreen& operator=(const XScreen&) = delete;

    Display* Connection() const { return display_; }
    std::string DisplayName() const;

    // A window whose name is exactly `name`, or 0. Windows are looked for in
    // the whole tree: a window manager puts each program's window into a
    // frame of its own.
    Window FindWindow(const char* name);
    // The window the process `pid` made, or 0: its title changes as the demo
    // runs, its process does not.
    Window FindWindowOf(pid_t pid);
    // A window's name; empty when it has none or is gone.
    std::string Title(Window window);
    // Waits (up to 30 s, while the program runs) for the program's window.
    Window WaitForWindowOf(DemoProcess& demo);
    // The same, until the window is on screen (mapped), polling every few
    // milliseconds: the program has made its GL context by then.
    Window WaitForShownWindowOf(DemoProcess& demo);
    Window WaitForWindow(DemoProcess& demo, const char* name);
    // As a client watching the root for new windows does: once asked to
    // watch (before the program starts), waits (up to 30 s, while the
    // program runs) for a window of that size to be created, and returns it
    // the moment the server tells of it, or 0.
    void WatchForNewWindows();
    Window WaitForNewWindow(DemoProcess& demo, int width, int height);
    // Waits until the program's window shows a drawn picture and saves it
    // for a person to look at; the window, or 0.
    Window WaitForPicture(DemoProcess& demo, const std::string& png);
    // How many of the server's core fonts match `pattern` (a font name with
    // wildcards), and where the server looks for fonts, as a sentence.
    std::string FontsMatching(const char* pattern, int* count = nullptr);
    // The window's pixels as red, green, blue bytes, top row first; empty
    // when it is not on screen.
    std::vector<uint8_t> Grab(Window window, int& width, int& height);
    // Gives the screen's outputs a 640x480 mode (the common 60 Hz timing),
    // as `xrandr --newmode` and `--addmode` do, so that a program started
    // afterwards may switch to it; false where the server has no RandR.
    bool AddMode640x480();
    // The size of the mode the screen's first active CRTC shows; false where
    // RandR cannot say.
    bool ModeSize(int& width, int& height);

private:
    std::vector<Window> AllWindows();
    Display* display_ = nullptr;
};

// The cue count of the demo's title "sync_buffer= %d  CurrentTime = ...";
// -1 when the title is not one (the production's name before the first cue).
int CueCount(const std::string& title);

// xdotool with `args` against the X server `display` (":N"); true when it
// succeeded. Never against the test run's DISPLAY.
bool Xdotool(const std::string& display, const std::string& args);

}  // namespace e2e
