// Cost of the GL extension loader on the real driver: one ExtInit (96 GL
// and 10 WGL whole-word searches, the version parse, every advertised
// loader's look-ups) on the context the display kernel made.
// Usage: bench_ext_init [runs]

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "glext/glext.h"
#include "kernel/demo_kernel.h"

#include <GL/gl.h>

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::atoi(argv[1]) : 200;
    dru_cDemoKernel kernel;
    if (!kernel.Create("bench", 640, 480, 0, 0, -1)) {
        std::fprintf(stderr, "no window\n");
        return 1;
    }
    const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    int found = 0;
    for (int i = 12; i < 108; ++i) found += extFlags[i];
    const auto start = std::chrono::steady_clock::now();
    int result = 0;
    for (int i = 0; i < runs; ++i) result |= ExtInit();
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("ExtInit: %d runs, %.1f us each (result %d); GL_EXTENSIONS %zu bytes, "
                "%d of 96 known names found, version \"%s\"\n",
                runs, 1e6 * seconds / runs, result, extensions ? std::strlen(extensions) : 0,
                found, reinterpret_cast<const char*>(glGetString(GL_VERSION)));
    kernel.DestroyDisplayWindow();
    return 0;
}
