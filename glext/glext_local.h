#pragma once
// What only the extension loader and its tests see: the query steps, the
// look-up, the loaders that ExtInit runs, and a table of every entry-point
// pointer so that tests can read and clear them by name.

#include <cstddef>
#include <cstdint>

#include "glext/arb_loaders.h"
#include "glext/ati_loaders.h"
#include "glext/entry_point_list.h"
#include "glext/ext_loaders.h"
#include "glext/glext.h"
#include "glext/nv_loaders.h"
#include "glext/version_loaders.h"
#include "glext/wgl_loaders.h"
#include "platform/win32/win32.h"

// The GL loader families in the order ExtInit runs them; ExtInitWGL runs the
// WGL family after all of them.
#define GLEXT_GL_FAMILIES(F) \
    F(GLEXT_ARB_LOADERS)     \
    F(GLEXT_EXT_LOADERS)     \
    F(GLEXT_ATI_LOADERS)     \
    F(GLEXT_NV_LOADERS)      \
    F(GLEXT_VERSION_LOADERS)
#define GLEXT_ALL_FAMILIES(F) GLEXT_GL_FAMILIES(F) F(GLEXT_WGL_LOADERS)

// Whole-word tests against the GL and WGL extension strings; the GL one
// also appends a found name to extFoundList.
int32_t ExtQueryGLExtension(const char* name);
int32_t ExtQueryWGLExtension(const char* name);
// Version flags and the 96 GL flags; the 10 WGL flags.
void ExtQueryGLExtensions();
void ExtQueryWGLExtensions();
// The WGL half of ExtInit: string functions, WGL flags, WGL loaders.
int32_t ExtInitWGL();
// wglGetProcAddress that records a failure in extError.
PROC ExtGetProcAddress(const char* name);

// The loaders, ExtLoad_<extension>, each guarded by the flag of its
// extension or version.
GLEXT_ALL_FAMILIES(GLEXT_DECLARE_LOADERS)

namespace glext {

// Any function pointer as the PROC a look-up answers.
template <typename F>
PROC AsProc(F function) {
    return reinterpret_cast<PROC>(reinterpret_cast<void (*)()>(function));
}

// A look-up result goes through void (*)(), the one function type that
// converts to any other without a cast-function-type warning.
template <typename T>
void Fetch(T& pointer, const char* name) {
    pointer = reinterpret_cast<T>(reinterpret_cast<void (*)()>(ExtGetProcAddress(name)));
}

struct EntryPointSlot {
    const char* name;
    PROC (*read)();
    void (*clear)();
};

struct EntryPointTable {
    const EntryPointSlot* slots;
    size_t count;
};

// Every entry-point pointer once, with its name.
EntryPointTable EntryPoints();

// Back to program start: flags, copy, error and found list zero, every
// pointer null. ExtInit itself never does this.
void ResetForTesting();

}  // namespace glext
