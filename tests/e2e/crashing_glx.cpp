// A GL library for SDL to load in place of the system's (SDL_OPENGL_LIBRARY
// names it): everything is the system's libGL, but for one call that
// crashes as a broken driver would. Built once for each crash
// (VELTRANE_CRASH_AT):
// - kMakingTheContext: the making of a GL context with attributes faults.
//   SDL makes its own first context (to read the extensions) the plain way,
//   so the fault comes only as the program's window gets its context, the
//   window alive.
// - kFaultAtASwap: a swap of the frame's buffers a second into the run
//   faults, on the thread that draws.
// - kOverflowAtASwap: that swap recurses until the thread's stack is
//   gone.

#include <dlfcn.h>
#include <sys/mman.h>

#include <chrono>
#include <cstring>

namespace {

enum Crash { kMakingTheContext, kFaultAtASwap, kOverflowAtASwap };
constexpr Crash kCrash = VELTRANE_CRASH_AT;
// From the first swap to the one that crashes: the window shown, in the
// screen's new mode, for a second.
constexpr auto kShownBeforeTheCrash = std::chrono::seconds(1);

using SystemProcAddress = void (*(*)(const unsigned char*))();

void* SystemGl() {
    static void* gl = dlopen("libGL.so.1", RTLD_NOW | RTLD_GLOBAL);
    return gl;
}

SystemProcAddress SystemProcAddressOf() {
    return reinterpret_cast<SystemProcAddress>(dlsym(SystemGl(), "glXGetProcAddressARB"));
}

// A read of memory that is mapped but may not be read: the fault a driver
// makes reading what is not there.
void* Fault(void*, void*, void*, int, const int*) {
    static volatile int* page = static_cast<volatile int*>(
        mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
    return reinterpret_cast<void*>(static_cast<long>(*page));
}

// A frame of its own on the stack for every level, which no compiler folds
// into a loop; `levels` is never reached.
int Recurse(long levels, volatile char* above) {
    volatile char frame[1024];
    frame[0] = above[0];
    if (levels == 0) return frame[0];
    return Recurse(levels - 1, frame) + frame[1];
}

void Swap(void* display, unsigned long drawable) {
    static const auto first = std::chrono::steady_clock::now();
    if (std::chrono::steady_clock::now() - first >= kShownBeforeTheCrash) {
        volatile char top[1] = {0};
        if (kCrash == kOverflowAtASwap) Recurse(1L << 40, top);
        Fault(nullptr, nullptr, nullptr, 0, nullptr);
    }
    static auto real = reinterpret_cast<void (*)(void*, unsigned long)>(
        SystemProcAddressOf()(reinterpret_cast<const unsigned char*>("glXSwapBuffers")));
    real(display, drawable);
}

// The system's answer for every name but the one that crashes. Called by
// both exported names (a call from one to the other would bind to the
// system's, loaded first).
void (*ProcAddress(const unsigned char* name))() {
    const char* asked = reinterpret_cast<const char*>(name);
    if (kCrash == kMakingTheContext && std::strcmp(asked, "glXCreateContextAttribsARB") == 0)
        return reinterpret_cast<void (*)()>(&Fault);
    if (kCrash != kMakingTheContext && std::strcmp(asked, "glXSwapBuffers") == 0)
        return reinterpret_cast<void (*)()>(&Swap);
    SystemProcAddress real = SystemProcAddressOf();
    return real != nullptr ? real(name) : nullptr;
}

}  // namespace

extern "C" {

int glXQueryExtension(void* display, int* error, int* event) {
    auto real = reinterpret_cast<int (*)(void*, int*, int*)>(dlsym(SystemGl(), "glXQueryExtension"));
    return real != nullptr ? real(display, error, event) : 0;
}

void (*glXGetProcAddressARB(const unsigned char* name))() { return ProcAddress(name); }

void (*glXGetProcAddress(const unsigned char* name))() { return ProcAddress(name); }

}  // extern "C"
