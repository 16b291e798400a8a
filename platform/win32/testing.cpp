// The win32 layer's testing seam: linked only into tests.

#include "platform/win32/testing.h"

#include <cstring>

#include "platform/win32/win32_local.h"

using namespace platform::win32::detail;

// ---- testing seam -------------------------------------------------------

namespace platform::win32::testing {

void Reset() {
    State& s = S();
    for (size_t i = 0; i < kMaxSlots; ++i) {
        if (s.contexts[i].used) SDL_GL_DeleteContext(s.contexts[i].gl);
        s.contexts[i] = Context{};
    }
    for (Window& w : s.windows) {
        DestroySdlWindow(w);
        w = Window{};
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
    s.failures.clear();
    {
        std::lock_guard<std::mutex> lock(g_tickLock);
        s.scriptedTicks = false;
    }
    s.recordBoxes = true;
    s.boxes.clear();
    s.fakeWidth = s.fakeHeight = s.fakeBits = 0;
    s.log.clear();
    if (s.videoUp) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
        }
    }
    std::lock_guard<std::mutex> lock(g_titleLock);
    g_pendingTitle = PendingTitle{};
}

void FailCall(const char* name, int times) { S().failures[name] = times; }
void ClearFailures() { S().failures.clear(); }

void SetTickCount(uint32_t ticks, uint32_t stepPerRead) {
    std::lock_guard<std::mutex> lock(g_tickLock);
    State& s = S();
    s.scriptedTicks = true;
    s.ticks = ticks;
    s.tickStep = stepPerRead;
}

void AdvanceTicks(uint32_t ms) {
    std::lock_guard<std::mutex> lock(g_tickLock);
    S().ticks += ms;
}

void UseRealTicks() {
    std::lock_guard<std::mutex> lock(g_tickLock);
    S().scriptedTicks = false;
}

void RecordMessageBoxes(bool record) { S().recordBoxes = record; }
const std::vector<MessageBoxRecord>& MessageBoxes() { return S().boxes; }

void FakeScreen(int width, int height, int bitsPerPixel) {
    State& s = S();
    s.fakeWidth = width;
    s.fakeHeight = height;
    s.fakeBits = bitsPerPixel;
}

const std::vector<std::string>& CallLog() { return S().log; }
void ClearCallLog() { S().log.clear(); }

namespace {
void Push(SDL_Event& e) {
    if (!EnsureVideo()) return;
    SDL_PushEvent(&e);
}
Uint32 MainSdlId() {
    Window* w = WindowOf(MainWindow());
    return w && w->sdl ? SDL_GetWindowID(w->sdl) : 0;
}
void PushWindowEvent(Uint8 kind, int data1 = 0, int data2 = 0) {
    SDL_Event e = {};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = MainSdlId();
    e.window.event = kind;
    e.window.data1 = data1;
    e.window.data2 = data2;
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
void PushResize(int width, int height) {
    PushWindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, width, height);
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
    Window* w = WindowOf(h);
    return w ? w->title : std::string();
}
DWORD PriorityClass() { return S().priority; }
bool DisplayModeChanged() { return S().displayModeChanged; }
int CursorCount() { return S().cursorCount; }
int RegisteredClassCount() { return static_cast<int>(S().classes.size()); }
size_t QueuedMessageCount() { return S().posted.size(); }

namespace {
// The scripted entry points: the test's answers and what was asked. Never
// destroyed, like the layer's own state, so the hook stays safe to call.
struct ProcScript {
    ProcAddressScript answer;
    std::vector<ProcAddressLookup> lookups;
};
ProcScript& Script() {
    static ProcScript* script = new ProcScript;
    return *script;
}
PROC ScriptedProcAddress(LPCSTR name) {
    ProcScript& script = Script();
    const PROC answer = script.answer(name);
    script.lookups.push_back({name, answer});
    return answer;
}
}  // namespace

void ScriptProcAddresses(const ProcAddressScript& answer) {
    ProcScript& script = Script();
    script.answer = answer;
    script.lookups.clear();
    g_procAddressHook = script.answer ? ScriptedProcAddress : nullptr;
}
const std::vector<ProcAddressLookup>& ProcAddressLookups() { return Script().lookups; }

void FakeCurrentDc(HDC dc) { S().currentDc = dc; }

}  // namespace platform::win32::testing
