// Preloaded into the demo by bench_demo_run: stamps the moment the window is
// made and every buffer swap with the monotonic clock, into the file named
// by VELTRANE_SWAP_STAMPS, then hands each call on to the real library.
// The program itself is unchanged and unaware of it.

#include <dlfcn.h>
#include <time.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

FILE*& StampFile() {
    static FILE* file = [] {
        const char* path = std::getenv("VELTRANE_SWAP_STAMPS");
        return path != nullptr ? std::fopen(path, "w") : nullptr;
    }();
    return file;
}

void Stamp(char kind) {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    if (FILE* f = StampFile())
        std::fprintf(f, "%c %lld\n", kind,
                     static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
}

template <typename Fn>
Fn Next(const char* name) {
    return reinterpret_cast<Fn>(dlsym(RTLD_NEXT, name));
}

// Flushes what the process wrote, however it ends its run.
struct Closer {
    ~Closer() {
        FILE*& f = StampFile();
        if (f != nullptr) std::fclose(f);
        f = nullptr;
    }
} closer;

}  // namespace

// The window system library's calls, by their C names; the window is opaque.
extern "C" void* SDL_CreateWindow(const char* title, int x, int y, int w, int h, uint32_t flags) {
    using Fn = void* (*)(const char*, int, int, int, int, uint32_t);
    static const Fn next = Next<Fn>("SDL_CreateWindow");
    void* window = next != nullptr ? next(title, x, y, w, h, flags) : nullptr;
    Stamp('w');
    return window;
}

extern "C" void SDL_GL_SwapWindow(void* window) {
    using Fn = void (*)(void*);
    static const Fn next = Next<Fn>("SDL_GL_SwapWindow");
    if (next != nullptr) next(window);
    Stamp('s');
}
