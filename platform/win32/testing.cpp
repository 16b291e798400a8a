// The win32 layer's testing seam: linked only into tests.

#include "platform/win32/testing.h"

#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/win32/win32_local.h"

// Xlib: a resize made on the X window, as a window manager makes it. Last:
// its macros clash with names above.
#include <X11/Xlib.h>

using namespace platform::win32::detail;

namespace platform::win32::testing {
namespace {

// What tests script and read; the layer itself keeps none of it.
struct SeamState {
    std::map<std::string, int> failures;
    // Bounded: a test reads a few entries, a long run would grow it forever.
    std::vector<std::string> log;
    // The music's callbacks read the ticks too, on the thread that mixes.
    std::mutex tickLock;
    bool scriptedTicks = false;
    uint32_t ticks = 0;
    uint32_t tickStep = 0;
    bool recordBoxes = false;
    std::vector<MessageBoxRecord> boxes;
    int fakeWidth = 0, fakeHeight = 0, fakeBits = 0;
};

constexpr size_t kMaxLogEntries = 100000;

// Never destroyed, like the layer's state: global objects of the program
// still call the layer after main has returned.
SeamState& TestState() {
    static SeamState* state = new SeamState;
    return *state;
}

void Record(const char* name, const char* detail) {
    SeamState& t = TestState();
    if (t.log.size() > kMaxLogEntries) return;
    t.log.push_back(detail == nullptr || *detail == '\0' ? std::string(name)
                                                        : std::string(name) + ":" + detail);
}

bool Fail(const char* name) {
    SeamState& t = TestState();
    auto it = t.failures.find(name);
    if (it == t.failures.end() || it->second == 0) return false;
    if (it->second > 0) --it->second;
    Record(name, "failed");
    return true;
}

bool Ticks(DWORD* now) {
    SeamState& t = TestState();
    std::lock_guard<std::mutex> lock(t.tickLock);
    if (!t.scriptedTicks) return false;
    *now = t.ticks;
    t.ticks += t.tickStep;
    return true;
}

bool TakeMessageBox(const char* text, const char* caption, UINT type) {
    SeamState& t = TestState();
    if (!t.recordBoxes) return false;
    t.boxes.push_back({text, caption, type});
    return true;
}

bool Screen(int* width, int* height, int* bits) {
    const SeamState& t = TestState();
    if (t.fakeWidth > 0) *width = t.fakeWidth;
    if (t.fakeHeight > 0) *height = t.fakeHeight;
    if (t.fakeBits > 0) *bits = t.fakeBits;
    return t.fakeWidth > 0;
}

// The scripted entry points: the test's answers and what was asked. Never
// destroyed, like the layer's own state, so the hook stays safe to call.
struct ProcScript {
    ProcAddressScript answer;
    std::vector<ProcAddressLookup> lookups;
};
ProcScript& ScriptedProcs() {
    static ProcScript* script = new ProcScript;
    return *script;
}

bool ScriptedProcAddress(LPCSTR name, PROC* proc) {
    ProcScript& script = ScriptedProcs();
    if (!script.answer) return false;
    *proc = script.answer(name);
    script.lookups.push_back({name, *proc});
    return true;
}

const Seam kSeam = {Record, Fail, Ticks, TakeMessageBox, Screen, ScriptedProcAddress};

// Linking the seam is using it: its hooks are in place before main, so a
// test's log starts with the first call the program makes.
const bool kInstalled = (g_seam = &kSeam, true);

}  // namespace

void Reset() {
    State& s = LayerState();
    for (size_t i = 0; i < kMaxSlots; ++i) {
        if (s.contexts[i].used) SDL_GL_DeleteContext(s.contexts[i].gl);
        s.contexts[i] = Context{};
    }
    for (detail::Window& w : s.windows) {
        DestroySdlWindow(w);
        w = detail::Window{};
    }
    s.classes.clear();
    s.posted.clear();
    ScriptProcAddresses(nullptr);
    std::memset(s.keyDown, 0, sizeof(s.keyDown));
    std::memset(s.keyLatched, 0, sizeof(s.keyLatched));
    s.displayModeChanged = false;
    s.cursorCount = 0;
    s.priority = NORMAL_PRIORITY_CLASS;
    s.currentDc = nullptr;
    s.currentRc = nullptr;
    SeamState& t = TestState();
    t.failures.clear();
    {
        std::lock_guard<std::mutex> lock(t.tickLock);
        t.scriptedTicks = false;
    }
    t.recordBoxes = true;
    t.boxes.clear();
    t.fakeWidth = t.fakeHeight = t.fakeBits = 0;
    t.log.clear();
    if (s.videoUp) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
        }
    }
    std::lock_guard<std::mutex> lock(g_titleLock);
    g_pendingTitle = PendingTitle{};
}

void FailCall(const char* name, int times) { TestState().failures[name] = times; }
void ClearFailures() { TestState().failures.clear(); }

void SetTickCount(uint32_t ticks, uint32_t stepPerRead) {
    SeamState& t = TestState();
    std::lock_guard<std::mutex> lock(t.tickLock);
    t.scriptedTicks = true;
    t.ticks = ticks;
    t.tickStep = stepPerRead;
}

void AdvanceTicks(uint32_t ms) {
    SeamState& t = TestState();
    std::lock_guard<std::mutex> lock(t.tickLock);
    t.ticks += ms;
}

void RecordMessageBoxes(bool record) { TestState().recordBoxes = record; }
const std::vector<MessageBoxRecord>& MessageBoxes() { return TestState().boxes; }

void FakeScreen(int width, int height, int bitsPerPixel) {
    SeamState& t = TestState();
    t.fakeWidth = width;
    t.fakeHeight = height;
    t.fakeBits = bitsPerPixel;
}

const std::vector<std::string>& CallLog() { return TestState().log; }
void ClearCallLog() { TestState().log.clear(); }

namespace {
void Push(SDL_Event& e) {
    if (!EnsureVideo()) return;
    SDL_PushEvent(&e);
}
Uint32 MainSdlId() {
    detail::Window* w = WindowOf(MainWindow());
    return w && w->sdl ? SDL_GetWindowID(w->sdl) : 0;
}
void PushWindowEvent(Uint8 kind) {
    SDL_Event e = {};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = MainSdlId();
    e.window.event = kind;
    Push(e);
}
}  // namespace

void PushKey(int vk, bool down) {
    SDL_Event e = {};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.windowID = MainSdlId();
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = KeycodeFor(vk);
    Push(e);
}
void PushQuit() {
    SDL_Event e = {};
    e.type = SDL_QUIT;
    Push(e);
}
void PushWindowClose() { PushWindowEvent(SDL_WINDOWEVENT_CLOSE); }
void PushMinimize() { PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED); }
void PushRestore() { PushWindowEvent(SDL_WINDOWEVENT_RESTORED); }
void ResizeWindow(HWND window, int width, int height) {
    detail::Window* w = WindowOf(window);
    X11Window x11;
    if (w == nullptr || !X11WindowOf(w->sdl, &x11)) return;
    // On the X window itself, past SDL, and waited for: the server has the
    // new size when this returns.
    XResizeWindow(x11.display, x11.window, static_cast<unsigned>(width),
                  static_cast<unsigned>(height));
    XSync(x11.display, False);
}
bool Post(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return detail::Post(window, message, wParam, lParam);
}
void PushMouseMotion() {
    SDL_Event e = {};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = MainSdlId();
    Push(e);
}

void DiscardSystemEvents(int quietMs) {
    if (!EnsureVideo()) return;
    const Uint32 start = SDL_GetTicks();
    Uint32 quietSince = start;
    while (SDL_GetTicks() - quietSince < static_cast<Uint32>(quietMs) &&
           SDL_GetTicks() - start < 2000) {
        SDL_PumpEvents();
        if (SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
            SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
            quietSince = SDL_GetTicks();
        }
        SDL_Delay(5);
    }
}

bool IsWindow(HWND h) { return WindowOf(h) != nullptr; }
std::string WindowTitle(HWND h) {
    detail::Window* w = WindowOf(h);
    return w ? w->title : std::string();
}
DWORD PriorityClass() { return LayerState().priority; }
bool DisplayModeChanged() { return LayerState().displayModeChanged; }
int CursorCount() { return LayerState().cursorCount; }
int RegisteredClassCount() { return static_cast<int>(LayerState().classes.size()); }
size_t QueuedMessageCount() { return LayerState().posted.size(); }

void ScriptProcAddresses(const ProcAddressScript& answer) {
    ProcScript& script = ScriptedProcs();
    script.answer = answer;
    script.lookups.clear();
}
const std::vector<ProcAddressLookup>& ProcAddressLookups() { return ScriptedProcs().lookups; }

void FakeCurrentDc(HDC dc) { LayerState().currentDc = dc; }

}  // namespace platform::win32::testing
