// The program's entry point: opens the full-screen window, the data file and
// the script, runs frames back to back until Escape, the window's closing or
// the script's quit flag, then tears everything down in a fixed order.
// Everything runs on the thread that calls WinMain.

#include <cstdint>

#include "demo/globals.h"
#include "demo/script.h"
#include "kernel/demo_kernel.h"
#include "platform/win32/win32.h"

namespace {

constexpr char kWindowTitle[] = "Veltrane";
constexpr uint32_t kWidth = 640;
constexpr uint32_t kHeight = 480;
// -1, -1 centres a windowed window; full screen ignores it.
constexpr int32_t kPositionX = -1;
constexpr int32_t kPositionY = -1;
// Any depth but -1 means full screen.
constexpr int32_t kBitsPerPixel = 32;
// Opened relative to the working directory.
constexpr char kDataFile[] = "Data.bin";

constexpr char kErrorCaption[] = "ERROR";
constexpr char kNoWindowText[] = "Can't create an OpenGL window.";
constexpr char kNoDataText[] = "Can't load demo's data file";
constexpr char kNoScriptText[] = "Can't initialize demo's script";

// Blocks until the user confirms it.
void ShowError(const char* text) { MessageBoxA(nullptr, text, kErrorCaption, MB_OK); }

bool EscapeIsDown() { return (GetKeyState(VK_ESCAPE) & 0x8000) != 0; }

// One pass per frame, no pacing. Escape is polled before the frame, so the
// frame whose message pump takes the key still completes. The quit flag
// ends a normal run; a kernel that stopped playing ends one whose clock
// jumped past the whole script (a window minimised or a process stalled
// for minutes), where the end part never ran and nothing else would.
void RunMainLoop(dru_cDemoKernel& kernel) {
    ShowCursor(FALSE);
    for (;;) {
        if (EscapeIsDown()) break;
        if (!kernel.Update()) break;  // the window is gone
        if (quitFlag != 0) break;
        if (!kernel.IsPlaying()) break;
    }
    ShowCursor(TRUE);
}

// Start-up, the main loop and teardown up to the window's destruction; the
// caller's kernel object outlives this and destroys whatever is left.
void RunDemo(dru_cDemoKernel& kernel) {
    // A failed creation has released what it made, except after a failure of
    // the extension loader, whose window the kernel's destructor takes down.
    if (!kernel.Create(kWindowTitle, kWidth, kHeight, kPositionX, kPositionY, kBitsPerPixel)) {
        ShowError(kNoWindowText);
        return;
    }

    // Published whatever Open says: a failed Open leaves it closed and empty.
    const bool opened = demoArchive.Open(kDataFile);
    dataArchive = &demoArchive;
    if (!opened) {
        ShowError(kNoDataText);
        kernel.DestroyDisplayWindow();
        return;
    }

    if (InitDemoScript()) {
        RunMainLoop(kernel);
    } else {
        ShowError(kNoScriptText);
    }

    // Parts end while the context is current (unless the window was closed),
    // and the music frees its module before the archive frees the bytes the
    // sound library was given.
    kernel.RemoveAllParts();
    demoArchive.Close();
    kernel.DestroyDisplayWindow();
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    dru_cDemoKernel kernel;
    RunDemo(kernel);
    return 0;
}
