// Our Win32 subset over SDL2. Handles are small ids validated on every call;
// the SDL window and its GL context come to life when the pixel format is
// set, as a window only becomes drawable with OpenGL at that point on the
// original platform too. Everything here runs on the window's thread except
// GetTickCount and SetWindowTextA, which the music's callbacks may call on
// the thread that mixes.

#include "platform/win32/win32.h"

// SDL2: window, OpenGL context, display modes, events, message boxes, ticks.
#include <SDL.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>

#include "platform/win32/win32_local.h"

namespace platform::win32::detail {

// Never destroyed: global objects of the program (textures freed at exit)
// still ask the layer for the current context after main has returned.
State& LayerState() {
    static State* state = new State;
    return *state;
}

// The title handed over from another thread, applied at the next pump.
std::mutex g_titleLock;

PendingTitle g_pendingTitle;

// Constant-initialised, so it is null before any constructor runs.
const Seam* g_seam = nullptr;

namespace {
// Drivers that show nothing: SDL falls back to them when there is no
// display at all, and the demo would then run unseen.
bool ShowsNothing(const char* driver) {
    return driver == nullptr || std::strcmp(driver, "offscreen") == 0 ||
           std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "evdev") == 0;
}
}  // namespace

bool EnsureVideo() {
    State& s = LayerState();
    if (s.videoUp) return true;
    if (s.videoRefused) return false;
    // SDL's poll sentinel makes a poll stop at the end of what it had pumped
    // before, so an event pushed since would wait one frame; we take one
    // message per frame and want whatever is there.
    SDL_SetHint("SDL_POLL_SENTINEL", "0");
    // SDL's X11 driver talks to the server from its first call on: a
    // connection lost or an error while it starts must already find ours.
    InstallX11Handlers();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        EndX11VideoStart();
        std::fprintf(stderr, "video: %s\n", SDL_GetError());
        s.videoRefused = true;
        return false;
    }
    // A driver that shows nothing only when the user names it.
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if ((asked == nullptr || *asked == '\0') && ShowsNothing(SDL_GetCurrentVideoDriver())) {
        EndX11VideoStart();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        // With DISPLAY set, an X server was named and SDL's X11 driver could
        // not open it: none answers there, or one answered and closed the
        // connection while setting it up (a server dying, a client killed).
        const char* display = SDL_getenv("DISPLAY");
        if (display != nullptr && *display != '\0')
            std::fprintf(stderr,
                         "video: cannot open the X display \"%s\": no server answers there, "
                         "or it closed the connection\n",
                         display);
        else
            std::fprintf(stderr, "video: no display to show a window on\n");
        s.videoRefused = true;
        return false;
    }
    TakeBackX11ErrorHandler();
    WatchX11Server();
    s.videoUp = true;
    return true;
}

Window* WindowOf(HWND h) {
    size_t i;
    if (!SlotOf(h, kWindowTag, &i) || !LayerState().windows[i].used) return nullptr;
    return &LayerState().windows[i];
}

// The one window the program has: where thread-wide events (quit) go.
HWND MainWindow() {
    for (size_t i = 0; i < kMaxSlots; ++i)
        if (LayerState().windows[i].used) return MakeHandle<HWND>(kWindowTag, i);
    return nullptr;
}

// The keys the layer translates: Escape, the one key the program reads, and
// Space, which stands for any other key: it reaches the window procedure and
// changes nothing. Other keys are dropped like mouse motion.
SDL_Keycode KeycodeFor(int vk) {
    switch (vk) {
        case VK_ESCAPE: return SDLK_ESCAPE;
        case VK_SPACE: return SDLK_SPACE;
        default: return SDLK_UNKNOWN;
    }
}

void DestroySdlWindow(Window& w) {
    // After an X error the X window may be gone, and SDL, hiding it first,
    // would wait for ever for the notice that it was unmapped. The program
    // is ending then; the server releases the window with the connection.
    if (w.sdl != nullptr && !X11ErrorSeen()) SDL_DestroyWindow(w.sdl);
    w.sdl = nullptr;
}

bool Post(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    if (h != nullptr && WindowOf(h) == nullptr) return false;
    LayerState().posted.push_back(MSG{h, message, wParam, lParam, GetTickCount(), {0, 0}});
    return true;
}

}  // namespace platform::win32::detail

namespace platform::win32 {
namespace {

using namespace detail;

// The call log and the failures a test asks for live in the testing seam;
// without it these are a test of a null pointer.
void Log(const char* name, const char* detail = nullptr) {
    if (g_seam != nullptr) g_seam->record(name, detail);
}

void LogNumber(const char* name, unsigned number) {
    if (g_seam == nullptr) return;
    char text[16];
    std::snprintf(text, sizeof(text), "%u", number);
    g_seam->record(name, text);
}

bool ShouldFail(const char* name) { return g_seam != nullptr && g_seam->fail(name); }

Window* WindowOfDc(HDC h, size_t* index = nullptr) {
    size_t i;
    if (!SlotOf(h, kDcTag, &i)) return nullptr;
    Window& w = LayerState().windows[i];
    if (!w.used || !w.dcTaken) return nullptr;
    if (index) *index = i;
    return &w;
}

Context* ContextOf(HGLRC h) {
    size_t i;
    if (!SlotOf(h, kRcTag, &i) || !LayerState().contexts[i].used) return nullptr;
    return &LayerState().contexts[i];
}

HWND WindowForSdl(Uint32 id) {
    for (size_t i = 0; i < kMaxSlots; ++i) {
        Window& w = LayerState().windows[i];
        if (w.used && w.sdl != nullptr && SDL_GetWindowID(w.sdl) == id)
            return MakeHandle<HWND>(kWindowTag, i);
    }
    return nullptr;
}

LRESULT Send(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* w = WindowOf(h);
    if (w == nullptr || w->proc == nullptr) return 0;
    return w->proc(h, message, wParam, lParam);
}

void DesktopMode(int* width, int* height, int* bits) {
    *width = 640;
    *height = 480;
    *bits = 32;
    SDL_DisplayMode mode;
    if (EnsureVideo() && SDL_GetDesktopDisplayMode(0, &mode) == 0) {
        *width = mode.w;
        *height = mode.h;
        *bits = static_cast<int>(SDL_BITSPERPIXEL(mode.format));
        // X servers report 24-bit colour as 24 with 8 bits of padding per
        // pixel, which is what the original platform calls 32.
        if (*bits == 24) *bits = 32;
    }
    if (g_seam != nullptr) g_seam->screen(width, height, bits);
}

int VirtualKeyFor(SDL_Keycode k) {
    switch (k) {
        case SDLK_ESCAPE: return VK_ESCAPE;
        case SDLK_SPACE: return VK_SPACE;
        default: return 0;
    }
}

void ApplyPendingTitles() {
    PendingTitle pending;
    {
        std::lock_guard<std::mutex> lock(g_titleLock);
        if (!g_pendingTitle.waiting) return;
        pending = g_pendingTitle;
        g_pendingTitle.waiting = false;
    }
    SetWindowTextA(pending.window, pending.text);
}

// Turns one SDL event into a window message; false for events the program
// does not see (mouse motion and the like), so they never delay a key or a
// close request. Size changes are not taken from SDL's events (see
// PostSizeChange).
bool Translate(const SDL_Event& e, MSG* msg) {
    std::memset(msg, 0, sizeof(*msg));
    switch (e.type) {
        case SDL_QUIT:
            msg->hwnd = MainWindow();
            msg->message = WM_CLOSE;
            return msg->hwnd != nullptr;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const int vk = VirtualKeyFor(e.key.keysym.sym);
            if (vk == 0) return false;
            msg->hwnd = WindowForSdl(e.key.windowID);
            if (msg->hwnd == nullptr) msg->hwnd = MainWindow();
            msg->message = e.type == SDL_KEYDOWN ? WM_KEYDOWN : WM_KEYUP;
            msg->wParam = static_cast<WPARAM>(vk);
            msg->lParam = e.key.repeat ? (1 << 30) : 0;
            return true;
        }
        case SDL_WINDOWEVENT: {
            HWND h = WindowForSdl(e.window.windowID);
            if (h == nullptr) h = MainWindow();
            if (h == nullptr) return false;
            msg->hwnd = h;
            switch (e.window.event) {
                case SDL_WINDOWEVENT_CLOSE:
                    msg->message = WM_CLOSE;
                    return true;
                case SDL_WINDOWEVENT_MINIMIZED:
                    msg->message = WM_ACTIVATE;
                    msg->wParam = static_cast<WPARAM>(MAKELONG(WA_INACTIVE, 1));
                    return true;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    msg->message = WM_ACTIVATE;
                    msg->wParam = static_cast<WPARAM>(MAKELONG(WA_ACTIVE, 0));
                    return true;
                case SDL_WINDOWEVENT_FOCUS_LOST: {
                    Window* w = WindowOf(h);
                    const bool minimised =
                        w && w->sdl && (SDL_GetWindowFlags(w->sdl) & SDL_WINDOW_MINIMIZED);
                    msg->message = WM_ACTIVATE;
                    msg->wParam = static_cast<WPARAM>(MAKELONG(WA_INACTIVE, minimised ? 1 : 0));
                    return true;
                }
                default:
                    return false;
            }
        }
        default:
            return false;
    }
}

// The size of the window the picture is shown in, into width and height;
// left as they are while there is no SDL window or nothing can tell. An X
// window's size is the server's, never SDL's figure (X11WindowSize says
// why).
void ShownSize(const Window& w, int* width, int* height) {
    if (w.sdl == nullptr) return;
    int shownWidth = 0, shownHeight = 0;
    if (!X11WindowSize(w.sdl, &shownWidth, &shownHeight))
        SDL_GL_GetDrawableSize(w.sdl, &shownWidth, &shownHeight);
    if (shownWidth <= 0 || shownHeight <= 0) return;
    *width = shownWidth;
    *height = shownHeight;
}

// A change of the shown window's size since the last WM_SIZE becomes
// WM_SIZE. The pump looks for it rather than taking SDL's size events, for
// the reason ShownSize asks the server. Asking costs a round trip, a tenth
// of a millisecond on a busy server, so the pump asks every 50 ms of real
// time rather than at every frame.
void PostSizeChange() {
    constexpr auto kSizeCheckInterval = std::chrono::milliseconds(50);
    const HWND h = MainWindow();
    Window* w = WindowOf(h);
    if (w == nullptr || !w->visible || X11ErrorSeen()) return;
    const auto now = std::chrono::steady_clock::now();
    State& s = LayerState();
    if (now - s.sizeCheckedAt < kSizeCheckInterval) return;
    s.sizeCheckedAt = now;
    ShownSize(*w, &w->width, &w->height);
    if (w->width == w->reportedWidth && w->height == w->reportedHeight) return;
    w->reportedWidth = w->width;
    w->reportedHeight = w->height;
    Post(h, WM_SIZE, SIZE_RESTORED, MAKELONG(w->width, w->height));
}

void TakeKeyMessage(const MSG& m) {
    State& s = LayerState();
    if (m.wParam >= 256) return;
    if (m.message == WM_KEYDOWN) {
        s.keyDown[m.wParam] = true;
        s.keyLatched[m.wParam] = true;
    } else if (m.message == WM_KEYUP) {
        s.keyDown[m.wParam] = false;
    }
}

}  // namespace
}  // namespace platform::win32

using namespace platform::win32;
using namespace platform::win32::detail;

// ---- window classes -----------------------------------------------------

ATOM RegisterClassA(const WNDCLASSA* wc) {
    Log("RegisterClassA");
    if (ShouldFail("RegisterClassA") || wc == nullptr || wc->lpszClassName == nullptr) return 0;
    State& s = LayerState();
    if (s.classes.count(wc->lpszClassName)) return 0;  // already registered
    s.classes[wc->lpszClassName] = *wc;
    return static_cast<ATOM>(s.classes.size());
}

BOOL UnregisterClassA(LPCSTR className, HINSTANCE) {
    Log("UnregisterClassA");
    if (ShouldFail("UnregisterClassA") || className == nullptr) return FALSE;
    State& s = LayerState();
    auto it = s.classes.find(className);
    if (it == s.classes.end()) return FALSE;
    for (const Window& w : s.windows)
        if (w.used && w.className == className) return FALSE;  // still in use
    s.classes.erase(it);
    return TRUE;
}

// ---- windows ------------------------------------------------------------

BOOL AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL, DWORD) {
    if (rect == nullptr) return FALSE;
    if (style & WS_THICKFRAME || style & WS_CAPTION) {
        rect->left -= kFrame;
        rect->right += kFrame;
        rect->bottom += kFrame;
        rect->top -= (style & WS_CAPTION) == WS_CAPTION ? kCaption : kFrame;
    }
    return TRUE;
}

int GetSystemMetrics(int index) {
    int w, h, bits;
    DesktopMode(&w, &h, &bits);
    if (index == SM_CXSCREEN) return w;
    if (index == SM_CYSCREEN) return h;
    return 0;
}

HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x,
                     int y, int width, int height, HWND, HMENU, HINSTANCE, LPVOID) {
    Log("CreateWindowExA");
    if (ShouldFail("CreateWindowExA") || className == nullptr) return nullptr;
    State& s = LayerState();
    auto cls = s.classes.find(className);
    if (cls == s.classes.end()) return nullptr;
    for (size_t i = 0; i < kMaxSlots; ++i) {
        Window& w = s.windows[i];
        if (w.used) continue;
        w = Window{};
        w.used = true;
        w.className = className;
        w.title = windowName ? windowName : "";
        w.style = style;
        w.proc = cls->second.lpfnWndProc;
        // Take the frame of AdjustWindowRectEx off again: the window system
        // draws its own decorations around the client area.
        RECT frame = {0, 0, 0, 0};
        AdjustWindowRectEx(&frame, style, FALSE, exStyle);
        w.x = x - frame.left;
        w.y = y - frame.top;
        w.width = width - (frame.right - frame.left);
        w.height = height - (frame.bottom - frame.top);
        if (w.width < 0) w.width = 0;
        if (w.height < 0) w.height = 0;
        s.owner = std::this_thread::get_id();
        return MakeHandle<HWND>(kWindowTag, i);
    }
    return nullptr;
}

BOOL DestroyWindow(HWND h) {
    Log("DestroyWindow");
    Window* w = WindowOf(h);
    if (ShouldFail("DestroyWindow") || w == nullptr) return FALSE;
    Send(h, WM_DESTROY, 0, 0);
    Send(h, WM_NCDESTROY, 0, 0);
    DestroySdlWindow(*w);
    w->used = false;
    w->dcTaken = false;
    // Messages still queued for this window go nowhere.
    State& s = LayerState();
    for (MSG& m : s.posted)
        if (m.hwnd == h) m.hwnd = nullptr;
    return TRUE;
}

BOOL ShowWindow(HWND h, int command) {
    Log("ShowWindow");
    Window* w = WindowOf(h);
    if (w == nullptr) return FALSE;
    const BOOL wasVisible = w->visible;
    // After an X error the X window may be gone, and SDL would wait for
    // ever for the notice that it was shown or hidden.
    const bool sdlUsable = w->sdl != nullptr && !X11ErrorSeen();
    if (command == SW_HIDE) {
        w->visible = false;
        if (sdlUsable) SDL_HideWindow(w->sdl);
        return wasVisible;
    }
    w->visible = true;
    if (sdlUsable) SDL_ShowWindow(w->sdl);
    ShownSize(*w, &w->width, &w->height);
    // The original platform delivers these synchronously while showing.
    if (!wasVisible) {
        Send(h, WM_ACTIVATE, MAKELONG(WA_ACTIVE, 0), 0);
        w->reportedWidth = w->width;
        w->reportedHeight = w->height;
        Send(h, WM_SIZE, SIZE_RESTORED, MAKELONG(w->width, w->height));
    }
    return wasVisible;
}

BOOL SetForegroundWindow(HWND h) {
    Log("SetForegroundWindow");
    Window* w = WindowOf(h);
    if (w == nullptr) return FALSE;
    if (w->sdl && !X11ErrorSeen()) SDL_RaiseWindow(w->sdl);
    return TRUE;
}

HWND SetFocus(HWND h) {
    Log("SetFocus");
    Window* w = WindowOf(h);
    if (w == nullptr) return nullptr;
    // Keyboard focus for real: without a window manager (a bare X server)
    // nothing else would give it to us, and Escape would go elsewhere.
    if (w->sdl != nullptr && w->visible && !X11ErrorSeen()) SDL_SetWindowInputFocus(w->sdl);
    return h;
}

BOOL GetClientRect(HWND h, LPRECT rect) {
    Window* w = WindowOf(h);
    if (w == nullptr || rect == nullptr) return FALSE;
    ShownSize(*w, &w->width, &w->height);
    *rect = RECT{0, 0, w->width, w->height};
    return TRUE;
}

BOOL ClientToScreen(HWND h, LPPOINT p) {
    Window* w = WindowOf(h);
    if (w == nullptr || p == nullptr) return FALSE;
    int x = w->x, y = w->y;
    if (w->sdl) SDL_GetWindowPosition(w->sdl, &x, &y);
    p->x += x;
    p->y += y;
    return TRUE;
}

BOOL SetWindowTextA(HWND h, LPCSTR text) {
    State& s = LayerState();
    if (text == nullptr) return FALSE;
    if (s.owner != std::thread::id() && std::this_thread::get_id() != s.owner) {
        // Not the window's thread: hand the text over; the pump applies it.
        std::lock_guard<std::mutex> lock(g_titleLock);
        // Only the latest title matters; an older one still waiting is replaced.
        g_pendingTitle.waiting = true;
        g_pendingTitle.window = h;
        std::snprintf(g_pendingTitle.text, sizeof(g_pendingTitle.text), "%s", text);
        return TRUE;
    }
    Window* w = WindowOf(h);
    if (w == nullptr) return FALSE;
    w->title = text;
    if (w->sdl) SDL_SetWindowTitle(w->sdl, text);
    return TRUE;
}

HICON LoadIconA(HINSTANCE, LPCSTR) { return reinterpret_cast<HICON>(uintptr_t{0x4001}); }
HCURSOR LoadCursorA(HINSTANCE, LPCSTR) { return reinterpret_cast<HCURSOR>(uintptr_t{0x4002}); }

int ShowCursor(BOOL show) {
    State& s = LayerState();
    s.cursorCount += show ? 1 : -1;
    Log("ShowCursor", show ? "TRUE" : "FALSE");
    if (s.videoUp) SDL_ShowCursor(s.cursorCount >= 0 ? SDL_ENABLE : SDL_DISABLE);
    return s.cursorCount;
}

SHORT GetKeyState(int vk) {
    State& s = LayerState();
    if (vk < 0 || vk >= 256) return 0;
    const bool down = s.keyDown[vk] || s.keyLatched[vk];
    s.keyLatched[vk] = false;
    return down ? static_cast<SHORT>(0x8000) : 0;
}

int MessageBoxA(HWND, LPCSTR text, LPCSTR caption, UINT type) {
    Log("MessageBoxA", text ? text : "");
    if (g_seam != nullptr && g_seam->messageBox(text ? text : "", caption ? caption : "", type))
        return IDOK;
    // Blocks until OK, as on the original platform. Where no box can be shown
    // (no display, or the user already asked for the end) the text goes to
    // stderr instead; so it does after an X error, when the run is ending
    // on its own and a box would only hold the end up (and may never show
    // on a server that destroys windows).
    SDL_ClearError();
    if (X11ErrorSeen() ||
        ShowErrorBox(caption ? caption : "", text ? text : "") == BoxResult::kNotShown) {
        std::fprintf(stderr, "%s: %s\n", caption ? caption : "", text ? text : "");
        // And why SDL showed none, unless the layer has said already that
        // there is no display: a box missing on a display that answers (an X
        // server without the fonts SDL's box draws with, say) is otherwise a
        // mystery. Empty when no box was tried.
        const char* reason = SDL_GetError();
        if (!LayerState().videoRefused && reason != nullptr && *reason != '\0')
            std::fprintf(stderr, "message box not shown: %s\n", reason);
    }
    return IDOK;
}

// ---- messages -----------------------------------------------------------

BOOL PeekMessageA(LPMSG msg, HWND, UINT, UINT, UINT remove) {
    State& s = LayerState();
    ApplyPendingTitles();
    if (msg == nullptr) return FALSE;
    // An X error (the window destroyed from outside) or a signal that asks
    // the program to end (a terminal closed, Ctrl-C, a launcher's SIGTERM)
    // ends the run as a close command does, ahead of anything queued.
    if (!s.closedForEnd && (X11ErrorSeen() || EndSignalSeen())) {
        if (HWND h = MainWindow()) {
            s.closedForEnd = true;
            s.posted.push_front(MSG{h, WM_CLOSE, 0, 0, GetTickCount(), {0, 0}});
        }
    }
    PostSizeChange();
    if (!s.posted.empty()) {
        *msg = s.posted.front();
        if (remove & PM_REMOVE) {
            s.posted.pop_front();
            TakeKeyMessage(*msg);
        }
        return TRUE;
    }
    if (!s.videoUp) return FALSE;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        MSG m;
        if (!Translate(e, &m)) continue;
        if (!(remove & PM_REMOVE)) {
            s.posted.push_front(m);  // keep it for the next call
        } else {
            TakeKeyMessage(m);
        }
        *msg = m;
        return TRUE;
    }
    return FALSE;
}

BOOL TranslateMessage(const MSG*) { return FALSE; }

LRESULT DispatchMessageA(const MSG* msg) {
    if (msg == nullptr || msg->hwnd == nullptr) return 0;
    return Send(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

LRESULT DefWindowProcA(HWND h, UINT message, WPARAM wParam, LPARAM) {
    LogNumber("DefWindowProcA", message);
    // The default close handling destroys the window, as on the original.
    if (message == WM_CLOSE && WindowOf(h) != nullptr) DestroyWindow(h);
    if (message == WM_SYSCOMMAND && (wParam & 0xFFF0) == SC_CLOSE) Post(h, WM_CLOSE, 0, 0);
    return 0;
}

// ---- display settings ---------------------------------------------------

LONG ChangeDisplaySettingsA(DEVMODEA* mode, DWORD flags) {
    State& s = LayerState();
    if (mode == nullptr) {
        Log("ChangeDisplaySettingsA", "restore");
        if (ShouldFail("ChangeDisplaySettingsA")) return DISP_CHANGE_FAILED;
        // Leaving full screen returns the display to the desktop's mode.
        // After an X error SDL may wait for good on a window that is gone:
        // the run is ending then, and its end puts the desktop's mode back.
        if (!X11ErrorSeen())
            for (Window& w : s.windows)
                if (w.used && w.sdl) SDL_SetWindowFullscreen(w.sdl, 0);
        s.displayModeChanged = false;
        return DISP_CHANGE_SUCCESSFUL;
    }
    Log("ChangeDisplaySettingsA", "fullscreen");
    if (ShouldFail("ChangeDisplaySettingsA")) return DISP_CHANGE_FAILED;
    if (!(flags & CDS_FULLSCREEN)) return DISP_CHANGE_BADMODE;
    if (!EnsureVideo()) return DISP_CHANGE_FAILED;
    const int w = static_cast<int>(mode->dmPelsWidth);
    const int h = static_cast<int>(mode->dmPelsHeight);
    if (w <= 0 || h <= 0) return DISP_CHANGE_BADMODE;
    // The mode must exist at least as large as asked; SDL picks the closest.
    SDL_DisplayMode want = {};
    want.w = w;
    want.h = h;
    SDL_DisplayMode got;
    int fakeWidth = 0, fakeHeight = 0, fakeBits = 0;
    const bool faked = g_seam != nullptr && g_seam->screen(&fakeWidth, &fakeHeight, &fakeBits);
    if (!faked && SDL_GetClosestDisplayMode(0, &want, &got) == nullptr)
        return DISP_CHANGE_BADMODE;
    s.displayModeChanged = true;
    s.modeWidth = w;
    s.modeHeight = h;
    return DISP_CHANGE_SUCCESSFUL;
}

BOOL EnumDisplaySettingsA(LPCSTR, DWORD modeNum, DEVMODEA* mode) {
    if (mode == nullptr || modeNum != ENUM_CURRENT_SETTINGS) return FALSE;
    if (ShouldFail("EnumDisplaySettingsA")) return FALSE;
    int w, h, bits;
    DesktopMode(&w, &h, &bits);
    mode->dmPelsWidth = static_cast<DWORD>(w);
    mode->dmPelsHeight = static_cast<DWORD>(h);
    mode->dmBitsPerPel = static_cast<DWORD>(bits);
    mode->dmFields = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT;
    return TRUE;
}

// ---- GDI ----------------------------------------------------------------

HDC GetDC(HWND h) {
    Log("GetDC");
    size_t i;
    if (ShouldFail("GetDC") || !SlotOf(h, kWindowTag, &i) || !LayerState().windows[i].used) return nullptr;
    LayerState().windows[i].dcTaken = true;
    return MakeHandle<HDC>(kDcTag, i);
}

int ReleaseDC(HWND h, HDC dc) {
    Log("ReleaseDC");
    size_t wi, di;
    if (ShouldFail("ReleaseDC")) return 0;
    if (!SlotOf(h, kWindowTag, &wi) || !SlotOf(dc, kDcTag, &di) || wi != di) return 0;
    Window* w = WindowOfDc(dc);
    if (w == nullptr) return 0;
    w->dcTaken = false;
    return 1;
}

int ChoosePixelFormat(HDC dc, const PIXELFORMATDESCRIPTOR* pfd) {
    Log("ChoosePixelFormat");
    if (ShouldFail("ChoosePixelFormat") || WindowOfDc(dc) == nullptr || pfd == nullptr) return 0;
    if (!(pfd->dwFlags & PFD_SUPPORT_OPENGL) || pfd->iPixelType != PFD_TYPE_RGBA) return 0;
    return 1;
}

BOOL SetPixelFormat(HDC dc, int format, const PIXELFORMATDESCRIPTOR* pfd) {
    Log("SetPixelFormat");
    Window* w = WindowOfDc(dc);
    if (ShouldFail("SetPixelFormat") || w == nullptr || pfd == nullptr || format != 1)
        return FALSE;
    if (w->pixelFormat != 0) return FALSE;  // set once per window
    if (!EnsureVideo()) return FALSE;
    // After an X error SDL would make its window on a server that is
    // destroying ours: the run is ending.
    if (X11ErrorSeen()) return FALSE;
    State& s = LayerState();

    // A compatibility context, never core: the program is OpenGL 1.1 code.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, (pfd->dwFlags & PFD_DOUBLEBUFFER) ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, pfd->cDepthBits);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, pfd->cStencilBits);
    const int channel = pfd->cColorBits >= 24 || pfd->cColorBits == 0 ? 8 : 5;
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, channel);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, channel);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, channel);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, pfd->cAlphaBits);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN;
    int x = w->x, y = w->y;
    if ((w->style & WS_POPUP) && s.displayModeChanged) {
        flags |= SDL_WINDOW_FULLSCREEN;
        x = SDL_WINDOWPOS_UNDEFINED;
        y = SDL_WINDOWPOS_UNDEFINED;
    } else if (w->style & WS_POPUP) {
        flags |= SDL_WINDOW_BORDERLESS;
    }
    // Read before SDL has a window that may switch the mode.
    if (flags & SDL_WINDOW_FULLSCREEN) RecordX11DesktopMode();
    w->sdl = SDL_CreateWindow(w->title.c_str(), x, y, w->width, w->height, flags);
    if (w->sdl == nullptr) {
        std::fprintf(stderr, "window: %s\n", SDL_GetError());
        return FALSE;
    }
    if (flags & SDL_WINDOW_FULLSCREEN) {
        SDL_DisplayMode want = {}, got;
        want.w = s.modeWidth;
        want.h = s.modeHeight;
        if (SDL_GetClosestDisplayMode(0, &want, &got) != nullptr)
            SDL_SetWindowDisplayMode(w->sdl, &got);
    }
    w->pixelFormat = format;
    return TRUE;
}

BOOL SwapBuffers(HDC dc) {
    Window* w = WindowOfDc(dc);
    if (w == nullptr || w->sdl == nullptr) return FALSE;
    SDL_GL_SwapWindow(w->sdl);
    return TRUE;
}

// ---- WGL ----------------------------------------------------------------

namespace {
const char kWglExtensions[] =
    "WGL_ARB_extensions_string WGL_EXT_extensions_string WGL_EXT_swap_control";

const char* WINAPI ExtensionsStringArb(HDC) { return kWglExtensions; }
const char* WINAPI ExtensionsStringExt() { return kWglExtensions; }
BOOL WINAPI SwapIntervalExt(int interval) {
    return SDL_GL_SetSwapInterval(interval) == 0 ? TRUE : FALSE;
}
int WINAPI GetSwapIntervalExt() { return SDL_GL_GetSwapInterval(); }

// Through void(*)(): the generic function pointer type casts from any other.
template <typename F>
PROC AsProc(F f) {
    return reinterpret_cast<PROC>(reinterpret_cast<void (*)()>(f));
}

struct WglEntry {
    const char* name;
    PROC proc;
};
const WglEntry kWglTable[] = {
    {"wglGetExtensionsStringARB", AsProc(&ExtensionsStringArb)},
    {"wglGetExtensionsStringEXT", AsProc(&ExtensionsStringExt)},
    {"wglSwapIntervalEXT", AsProc(&SwapIntervalExt)},
    {"wglGetSwapIntervalEXT", AsProc(&GetSwapIntervalExt)},
};
}  // namespace

HGLRC wglCreateContext(HDC dc) {
    Log("wglCreateContext");
    size_t wi;
    Window* w = WindowOfDc(dc, &wi);
    if (ShouldFail("wglCreateContext") || w == nullptr || w->sdl == nullptr) return nullptr;
    // SDL makes the context under an X error handler of its own, which
    // takes the error of a window destroyed from outside and then reads the
    // window's attributes it never got: asked first, under the layer's
    // handler, such a window ends the run instead. One destroyed between
    // that question and SDL's may crash SDL: marked, that crash ends the
    // run too (the server is never held for it, which would freeze every
    // other client). After an X error the run is ending anyway.
    State& s = LayerState();
    int width = 0, height = 0;
    X11Window x11 = {};
    X11WindowOf(w->sdl, &x11);
    for (size_t i = 0; i < kMaxSlots; ++i) {
        Context& c = s.contexts[i];
        if (c.used) continue;
        X11WindowSize(w->sdl, &width, &height);
        if (X11ErrorSeen()) return nullptr;
        MarkX11ContextMaking(x11.window);
        c.gl = SDL_GL_CreateContext(w->sdl);
        MarkX11ContextMaking(0);
        if (c.gl == nullptr) {
            // SDL takes the X errors of making a context itself, so a window
            // destroyed from outside only shows as this failure. A question
            // about the window brings it to light as the X error that ends
            // the run, which is then the one thing said about it.
            X11WindowSize(w->sdl, &width, &height);
            if (!X11ErrorSeen()) std::fprintf(stderr, "context: %s\n", SDL_GetError());
            return nullptr;
        }
        c.used = true;
        c.window = wi;
        // Creating a context does not make it current on the original
        // platform; SDL does, so put back what was current.
        Context* cur = ContextOf(s.currentRc);
        Window* curWin = WindowOfDc(s.currentDc);
        if (cur && curWin && curWin->sdl)
            SDL_GL_MakeCurrent(curWin->sdl, cur->gl);
        else
            SDL_GL_MakeCurrent(w->sdl, nullptr);
        return MakeHandle<HGLRC>(kRcTag, i);
    }
    return nullptr;
}

BOOL wglDeleteContext(HGLRC rc) {
    Log("wglDeleteContext");
    Context* c = ContextOf(rc);
    if (ShouldFail("wglDeleteContext") || c == nullptr) return FALSE;
    State& s = LayerState();
    if (s.currentRc == rc) {
        Window& w = s.windows[c->window];
        if (w.sdl) SDL_GL_MakeCurrent(w.sdl, nullptr);
        s.currentRc = nullptr;
        s.currentDc = nullptr;
    }
    SDL_GL_DeleteContext(c->gl);
    *c = Context{};
    return TRUE;
}

BOOL wglMakeCurrent(HDC dc, HGLRC rc) {
    Log("wglMakeCurrent", rc ? "context" : "none");
    if (ShouldFail("wglMakeCurrent")) return FALSE;
    State& s = LayerState();
    if (rc == nullptr) {
        Context* cur = ContextOf(s.currentRc);
        if (cur != nullptr) {
            Window& w = s.windows[cur->window];
            if (w.sdl) SDL_GL_MakeCurrent(w.sdl, nullptr);
        }
        s.currentRc = nullptr;
        s.currentDc = nullptr;
        return TRUE;
    }
    Context* c = ContextOf(rc);
    Window* w = WindowOfDc(dc);
    if (c == nullptr || w == nullptr || w->sdl == nullptr) return FALSE;
    if (SDL_GL_MakeCurrent(w->sdl, c->gl) != 0) return FALSE;
    s.currentRc = rc;
    s.currentDc = dc;
    return TRUE;
}

HGLRC wglGetCurrentContext() {
    // Logged: the program asks it before each GL deletion, so the log shows
    // whether those deletions still had their context.
    const HGLRC rc = LayerState().currentRc;
    Log("wglGetCurrentContext", rc ? "context" : "none");
    return rc;
}
HDC wglGetCurrentDC() { return LayerState().currentDc; }

PROC wglGetProcAddress(LPCSTR name) {
    if (name == nullptr) return nullptr;
    PROC scripted;
    if (g_seam != nullptr && g_seam->procAddress(name, &scripted)) return scripted;
    if (ShouldFail("wglGetProcAddress") || ShouldFail(name)) return nullptr;
    // wgl* names come from our own table only: SDL would answer any name.
    if (std::strncmp(name, "wgl", 3) == 0) {
        for (const WglEntry& e : kWglTable)
            if (std::strcmp(e.name, name) == 0) return e.proc;
        return nullptr;
    }
    if (LayerState().currentRc == nullptr) return nullptr;
    return reinterpret_cast<PROC>(SDL_GL_GetProcAddress(name));
}

// ---- KERNEL32 -----------------------------------------------------------

DWORD GetTickCount() {
    DWORD scripted;
    if (g_seam != nullptr && g_seam->ticks(&scripted)) return scripted;
    // Monotonic milliseconds, wrapping at 32 bits like the original.
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
    return static_cast<DWORD>(ms.count());
}

HMODULE GetModuleHandleA(LPCSTR name) {
    return name == nullptr ? reinterpret_cast<HMODULE>(uintptr_t{0x5001}) : nullptr;
}

HANDLE GetCurrentProcess() { return reinterpret_cast<HANDLE>(~uintptr_t{0}); }

BOOL SetPriorityClass(HANDLE, DWORD priorityClass) {
    Log("SetPriorityClass", priorityClass == HIGH_PRIORITY_CLASS ? "high" : "normal");
    LayerState().priority = priorityClass;
    // Best effort: an unprivileged process may not raise its priority, and
    // the original platform's demo runs fine without it.
    setpriority(PRIO_PROCESS, 0, priorityClass == HIGH_PRIORITY_CLASS ? -5 : 0);
    return TRUE;
}


