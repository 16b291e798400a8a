// A GL library for SDL to load in place of the system's (SDL_OPENGL_LIBRARY
// names it): everything is the system's libGL, but for the making of a GL
// context with attributes, which faults as a broken driver would. SDL makes
// its own first context (to read the extensions) the plain way, so the
// fault comes only as the program's window gets its context, the window
// alive.

#include <dlfcn.h>
#include <sys/mman.h>

#include <cstring>

namespace {

using SystemProcAddress = void (*(*)(const unsigned char*))();

void* SystemGl() {
    static void* gl = dlopen("libGL.so.1", RTLD_NOW | RTLD_GLOBAL);
    return gl;
}

// A read of memory that is mapped but may not be read: the fault a driver
// makes reading what is not there.
void* Fault(void*, void*, void*, int, const int*) {
    static volatile int* page = static_cast<volatile int*>(
        mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
    return reinterpret_cast<void*>(static_cast<long>(*page));
}

// The system's answer for every name but the one that makes a context with
// attributes. Called by both exported names (a call from one to the other
// would bind to the system's, loaded first).
void (*ProcAddress(const unsigned char* name))() {
    if (std::strcmp(reinterpret_cast<const char*>(name), "glXCreateContextAttribsARB") == 0)
        return reinterpret_cast<void (*)()>(&Fault);
    auto real = reinterpret_cast<SystemProcAddress>(dlsym(SystemGl(), "glXGetProcAddressARB"));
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
