// What a platform-layer call costs the program itself: the release layers,
// linked as the demo links them (no testing seam), called in a loop on a
// recorded window that never needs a window system. The figures are wall
// time per call and the memory the process grew by over all the calls;
// under callgrind, the difference between two call counts gives the
// instructions per call.
// Usage: bench_layer_calls [calls per kind]

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "platform/fmod3/fmod.h"
#include "platform/win32/win32.h"

namespace {

LRESULT CALLBACK Proc(HWND, UINT, WPARAM, LPARAM) { return 0; }

long ResidentKiB() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * 4;
}

template <typename F>
void Measure(const char* name, long calls, F call) {
    const auto start = std::chrono::steady_clock::now();
    for (long i = 0; i < calls; ++i) call();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("  %-36s %8.1f ns\n", name, 1e9 * seconds / double(calls));
}

}  // namespace

int main(int argc, char** argv) {
    const long calls = argc > 1 ? std::atol(argv[1]) : 1000000;
    if (calls <= 0) return 1;

    WNDCLASSA wc = {};
    wc.lpfnWndProc = Proc;
    wc.lpszClassName = "bench";
    if (RegisterClassA(&wc) == 0) return 1;
    HWND window = CreateWindowExA(0, "bench", "bench", WS_OVERLAPPEDWINDOW, 0, 0, 640, 480, nullptr,
                                  nullptr, nullptr, nullptr);
    if (window == nullptr) return 1;

    const long before = ResidentKiB();
    // A log kept for tests would fill first; its bound is 100,000 entries.
    std::printf("platform layer calls, per call:\n");
    Measure("GetDC + ReleaseDC, first 50,000", 50000, [&] { ReleaseDC(window, GetDC(window)); });
    std::printf("then %ld of each:\n", calls);
    Measure("GetDC + ReleaseDC", calls, [&] { ReleaseDC(window, GetDC(window)); });
    Measure("ShowCursor(TRUE) + ShowCursor(FALSE)", calls, [] {
        ShowCursor(TRUE);
        ShowCursor(FALSE);
    });
    Measure("DefWindowProcA(WM_ACTIVATE)", calls, [&] { DefWindowProcA(window, WM_ACTIVATE, 0, 0); });
    Measure("wglGetProcAddress(wglSwapIntervalEXT)", calls, [] { wglGetProcAddress("wglSwapIntervalEXT"); });
    Measure("GetTickCount", calls, [] { GetTickCount(); });
    Measure("FSOUND_StopSound (nothing playing)", calls, [] { FSOUND_StopSound(0); });
    std::printf("resident memory grown over the calls: %ld KiB\n", ResidentKiB() - before);

    DestroyWindow(window);
    UnregisterClassA("bench", nullptr);
    return 0;
}
