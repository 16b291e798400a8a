// Frames per second of an empty frame (clear + swap) through the display
// kernel, full screen at 640x480: the ceiling every scene works under.
// Usage: bench_empty_frame [seconds]

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "kernel/demo_kernel.h"

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::atof(argv[1]) : 3.0;
    dru_cDemoKernel kernel;
    if (!kernel.Create("bench", 640, 480, -1, -1, 32)) {
        std::fprintf(stderr, "no window\n");
        return 1;
    }
    for (int i = 0; i < 30; ++i) kernel.Update();  // warm-up
    const auto start = std::chrono::steady_clock::now();
    long frames = 0;
    double elapsed = 0.0;
    while (elapsed < seconds) {
        kernel.Update();
        ++frames;
        elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    std::printf("empty frame: %ld frames in %.2f s = %.1f frames/s (%.3f ms/frame)\n", frames,
                elapsed, frames / elapsed, 1000.0 * elapsed / frames);
    kernel.DestroyDisplayWindow();
    return 0;
}
