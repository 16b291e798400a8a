#pragma once
// What the win32 layer keeps, shared between its implementation and its
// testing seam. Only the layer's own .cpp files include this.

// SDL2: the window and context handles the layer keeps.
#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include "platform/win32/win32.h"

// Xlib's display, named here without Xlib's headers and their macros.
struct _XDisplay;

namespace platform::win32::detail {

// Handle ids: a kind in the high bits, a slot index + 1 in the low ones.
constexpr uintptr_t kWindowTag = 0x1000;
constexpr uintptr_t kDcTag = 0x2000;
constexpr uintptr_t kRcTag = 0x3000;
constexpr uintptr_t kSlotMask = 0x0FFF;
constexpr size_t kMaxSlots = 64;

// Frame that AdjustWindowRectEx adds for an overlapped window (the sizes of a
// common desktop theme); CreateWindowExA takes it off again.
constexpr LONG kFrame = 8;
constexpr LONG kCaption = 31;

struct Window {
    bool used = false;
    std::string className;
    std::string title;
    DWORD style = 0;
    int x = 0, y = 0;            // client-area corner on screen
    int width = 0, height = 0;   // client-area size, as last read
    // The size the last WM_SIZE gave the window procedure: reading the size
    // (GetClientRect) must not stand for reporting it.
    int reportedWidth = 0, reportedHeight = 0;
    WNDPROC proc = nullptr;
    SDL_Window* sdl = nullptr;
    int pixelFormat = 0;
    bool visible = false;
    bool dcTaken = false;
};

struct Context {
    bool used = false;
    SDL_GLContext gl = nullptr;
    size_t window = 0;
};

// A title set from another thread, waiting for the window's thread. Fixed
// storage: the music's callback that sets it must not allocate.
struct PendingTitle {
    bool waiting = false;
    HWND window = nullptr;
    char text[256] = {};
};

struct State {
    std::map<std::string, WNDCLASSA> classes;
    Window windows[kMaxSlots];
    Context contexts[kMaxSlots];
    std::deque<MSG> posted;
    bool videoUp = false;
    // No video driver that shows something: tried once, not again.
    bool videoRefused = false;
    // The window was closed for an X protocol error or a signal asking the
    // program to end.
    bool closedForEnd = false;
    std::thread::id owner;

    // Key table: down now, and pressed since last read (so a short tap of a
    // key between two polls is still seen once).
    bool keyDown[256] = {};
    bool keyLatched[256] = {};

    bool displayModeChanged = false;
    int modeWidth = 0, modeHeight = 0;
    int cursorCount = 0;
    // When the pump last asked for the shown window's size.
    std::chrono::steady_clock::time_point sizeCheckedAt;
    DWORD priority = NORMAL_PRIORITY_CLASS;
    HDC currentDc = nullptr;
    HGLRC currentRc = nullptr;
};

// The testing seam's way into the layer. Null in the program, so that a call
// costs one test of a null pointer and keeps no record of itself; the seam,
// linked only into tests, installs its hooks before main runs and keeps
// everything a test scripts or reads on its own side.
struct Seam {
    // Records a call as "Name" or "Name:detail" (detail may be null).
    void (*record)(const char* name, const char* detail);
    // True when a test asked this call to fail; the seam records the failure.
    bool (*fail)(const char* name);
    // True, with the tick count in `now`, while a test scripts the ticks.
    // Any thread.
    bool (*ticks)(DWORD* now);
    // True when the seam took the message box, which is then not shown.
    bool (*messageBox)(const char* text, const char* caption, UINT type);
    // Replaces the desktop's size and depth by those a test fakes; true when
    // it fakes the width, and then every display mode counts as available.
    bool (*screen)(int* width, int* height, int* bits);
    // True, with its answer in `proc`, while a test scripts wglGetProcAddress:
    // the script then stands in for the layer's table and the driver.
    bool (*procAddress)(LPCSTR name, PROC* proc);
};
extern const Seam* g_seam;

template <typename H>
H MakeHandle(uintptr_t tag, size_t slot) {
    return reinterpret_cast<H>(tag | (slot + 1));
}

template <typename H>
bool SlotOf(H h, uintptr_t tag, size_t* slot) {
    const uintptr_t v = reinterpret_cast<uintptr_t>(h);
    if ((v & ~kSlotMask) != tag) return false;
    const uintptr_t i = v & kSlotMask;
    if (i == 0 || i > kMaxSlots) return false;
    *slot = i - 1;
    return true;
}

// The layer's one state.
State& LayerState();
// Titles handed over from other threads, applied by the next PeekMessageA.
extern std::mutex g_titleLock;
extern PendingTitle g_pendingTitle;

bool EnsureVideo();

// The signals that ask the program to end (message_box.cpp): SIGINT,
// SIGTERM, SIGHUP and SIGQUIT. CatchEndSignalsForTheRun, called by the
// layer's main before anything else, makes each of them end the run as a
// close does, at any moment: EndSignalSeen says one came (any thread).
void CatchEndSignalsForTheRun();
bool EndSignalSeen();

// An SDL error box that blocks until OK, or until one of those signals ends
// it; the box's process never outlives the program. A box ended by a signal
// makes the program's next message a close, and no box is shown after it,
// nor after a signal that came before it.
enum class BoxResult { kConfirmed, kEnded, kNotShown };
BoxResult ShowErrorBox(const char* caption, const char* text);

// Xlib's errors and the run's end (x11_watch.cpp). InstallX11Handlers puts
// the layer's protocol error and lost-connection handlers in place before
// SDL's video starts; in the program it also opens the layer's own
// connection to the X server DISPLAY names (OwnX11Connection, null where
// none answers), puts in the crash handler (on a stack of its own for the
// calling thread), which ends a crash on a closed X connection, after an X
// error or while SDL makes a GL context with the program's exit code, and
// gives the desktop its mode back before any other crash goes on as the
// crash it is, and starts the watcher thread, which from then on ends the program as soon as a
// server closes one of the connections the video start opens to that
// server, whatever the window's thread is doing, and a short grace after
// an X error if the window's thread has not ended the run by then.
// TakeBackX11ErrorHandler takes the protocol error handler back from SDL
// once its X11 driver has put its own in; WatchX11Server ends the start:
// the watcher keeps to the connections the video start opened;
// EndX11VideoStart ends a start that failed, with nothing to watch.
// MarkX11ContextMaking(window) and (0) surround SDL's making of a GL
// context for that X window: a crash inside it ends the program with its
// exit code and one line on standard error, which says whether the window
// had been destroyed. X11ErrorSeen says whether a protocol error has been
// seen; it is safe on any thread. A lost connection ends the process, so
// nothing here has to ask about it. GiveTheDesktopModeBack is the one way
// out every end takes: the layer's main calls it once WinMain has
// returned, and each of the ends above before it ends the process; it puts
// the desktop's mode back, within the end's deadline.
void InstallX11Handlers();
void TakeBackX11ErrorHandler();
void WatchX11Server();
void EndX11VideoStart();
::_XDisplay* OwnX11Connection();
void MarkX11ContextMaking(unsigned long window);
bool X11ErrorSeen();
void GiveTheDesktopModeBack();
// The X server's side of an SDL window (x11_size.cpp): its display and
// window; false when SDL does not show it on X.
struct X11Window {
    ::_XDisplay* display;
    unsigned long window;
};
bool X11WindowOf(SDL_Window* window, X11Window* x11);
// The size the X server gives the window; false when it is not an X window
// or the server cannot say.
bool X11WindowSize(SDL_Window* window, int* width, int* height);
// The desktop's settings of the screen (x11_mode.cpp), through the layer's
// own connection: recorded before SDL may switch the mode, and set again
// as the run ends (PutX11DesktopModeBack waits for the server, so only the
// end, under its deadline, calls it); nothing when none is recorded.
void RecordX11DesktopMode();
bool X11DesktopModeRecorded();
void PutX11DesktopModeBack();
Window* WindowOf(HWND h);
HWND MainWindow();
void DestroySdlWindow(Window& w);
// Queues a message for the window (null: for the thread), as the window
// system's own posting does; false for a stale window.
bool Post(HWND h, UINT message, WPARAM wParam, LPARAM lParam);
SDL_Keycode KeycodeFor(int virtualKey);

}  // namespace platform::win32::detail
