#pragma once
// What the win32 layer keeps, shared between its implementation and its
// testing seam. Only the layer's own .cpp files include this.

// SDL2: the window and context handles the layer keeps.
#include <SDL.h>

#include <cstdint>
#include <map>
#include <mutex>
#include <deque>
#include <string>
#include <thread>
#include <vector>

#include "platform/win32/testing.h"
#include "platform/win32/win32.h"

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
    DWORD exStyle = 0;
    int x = 0, y = 0;            // client-area corner on screen
    int width = 0, height = 0;   // client-area size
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
// storage: the sound thread that sets it must not allocate.
struct PendingTitle {
    bool waiting = false;
    HWND window = nullptr;
    char text[256] = {};
};

struct State {
    std::map<std::string, WNDCLASSA> classes;
    std::vector<std::string> classNames;  // storage for lpszClassName copies
    Window windows[kMaxSlots];
    Context contexts[kMaxSlots];
    std::deque<MSG> posted;
    bool videoUp = false;
    std::thread::id owner;

    // Key table: down now, and pressed since last read (so a short tap of a
    // key between two polls is still seen once).
    bool keyDown[256] = {};
    bool keyLatched[256] = {};

    bool displayModeChanged = false;
    int modeWidth = 0, modeHeight = 0, modeBits = 0;
    int cursorCount = 0;
    DWORD priority = NORMAL_PRIORITY_CLASS;
    HDC currentDc = nullptr;
    HGLRC currentRc = nullptr;

    // Testing seam.
    std::map<std::string, int> failures;
    bool scriptedTicks = false;
    uint32_t ticks = 0;
    uint32_t tickStep = 0;
    bool recordBoxes = false;
    std::vector<testing::MessageBoxRecord> boxes;
    int fakeWidth = 0, fakeHeight = 0, fakeBits = 0;
    std::vector<std::string> log;
};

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
State& S();
// Titles handed over from other threads, applied by the next PeekMessageA.
extern std::mutex g_titleLock;
extern PendingTitle g_pendingTitle;
extern std::mutex g_tickLock;

bool EnsureVideo();
Window* WindowOf(HWND h);
HWND MainWindow();
void DestroySdlWindow(Window& w);
SDL_Keycode KeycodeFor(int virtualKey);

// Set only by the testing seam while a test scripts entry points: it answers
// wglGetProcAddress in place of the layer's table and the driver.
extern PROC (*g_procAddressHook)(LPCSTR name);

}  // namespace platform::win32::detail
