#pragma once
// The win32 layer's testing seam, linked only into tests: make named calls
// fail, script the tick count, record message boxes instead of showing them,
// fake the screen, script entry points, post messages, push input events,
// resize the window, and read an ordered log of the calls the program made.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/win32/win32.h"

namespace platform::win32::testing {

struct MessageBoxRecord {
    std::string text;
    std::string caption;
    UINT type;
};

// Back to a clean layer: no failures, real ticks, boxes recorded (not
// shown), an empty log, the real screen. Destroys windows a test left.
void Reset();

// The next `times` calls of `name` (e.g. "ChoosePixelFormat") fail; -1: all.
void FailCall(const char* name, int times = -1);
void ClearFailures();

// The tick count: fixed at `ticks`, then `stepPerRead` more after each read.
void SetTickCount(uint32_t ticks, uint32_t stepPerRead = 0);
void AdvanceTicks(uint32_t ms);

// Message boxes are recorded while this is on (Reset turns it on).
void RecordMessageBoxes(bool record);
const std::vector<MessageBoxRecord>& MessageBoxes();

// The screen size and desktop depth the layer reports; 0 = the real ones.
void FakeScreen(int width, int height, int bitsPerPixel);

// Every layer call in order, as "Name" or "Name:detail" (the message box
// text, for instance), since the last Reset or ClearCallLog.
const std::vector<std::string>& CallLog();
void ClearCallLog();

// Entry points as a test scripts them. While a script is set,
// wglGetProcAddress answers every name with what `answer` returns (null: not
// found) instead of the layer's table and the driver, and logs the look-up
// with its answer. An empty script, or Reset, gives the real answers back.
using ProcAddressScript = std::function<PROC(const std::string& name)>;
void ScriptProcAddresses(const ProcAddressScript& answer);
struct ProcAddressLookup {
    std::string name;
    PROC answer;
};
// The look-ups since the script was set, in order.
const std::vector<ProcAddressLookup>& ProcAddressLookups();

// The device context wglGetCurrentDC reports, as if a context were current
// on it, for code that only asks which one is (Reset clears it).
void FakeCurrentDc(HDC dc);

// A message queued for the window (null: for the thread), as another
// program's posting would; false for a stale window.
bool Post(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Input as the window system would deliver it, translated by PeekMessageA.
void PushKey(int virtualKey, bool down);
void PushQuit();
void PushWindowClose();
void PushMinimize();
void PushRestore();
void PushMouseMotion();
// Resizes the shown window on the X server, as a window manager would: on
// the X window, not through SDL.
void ResizeWindow(HWND window, int width, int height);
// Throws away the window system's own events until none has come for
// `quietMs` (at most two seconds), so scripted input is all a test sees.
void DiscardSystemEvents(int quietMs = 100);

// What the layer holds.
bool IsWindow(HWND window);
std::string WindowTitle(HWND window);
DWORD PriorityClass();
bool DisplayModeChanged();
int CursorCount();
int RegisteredClassCount();
size_t QueuedMessageCount();

}  // namespace platform::win32::testing
