#pragma once
// WGL entry points, fetched when the WGL extension string advertises their
// extension. Of all the loaders only these decide ExtInit's result: a
// missing one makes window creation fail. The two extension-string
// functions are fetched by ExtInitWGL itself, before the loaders.
// The pointers live in the loader's namespace because libGL exports
// functions of the same names; each is null until its loader has run.
// Each list is written once and expands as entry_point_list.h describes.

#include "glext/entry_point_list.h"
#include "glext/wgl_types.h"

// The extension-string functions, fetched by ExtInitWGL itself.
#define GLEXT_WGL_EXTENSIONS_STRING(X)                             \
    X(PFNWGLGETEXTENSIONSSTRINGARBPROC, wglGetExtensionsStringARB) \
    X(PFNWGLGETEXTENSIONSSTRINGEXTPROC, wglGetExtensionsStringEXT)

#define GLEXT_LOADS_WGL_ARB_make_current_read(X, SUB)            \
    X(PFNWGLMAKECONTEXTCURRENTARBPROC, wglMakeContextCurrentARB) \
    X(PFNWGLGETCURRENTREADDCARBPROC, wglGetCurrentReadDCARB)

#define GLEXT_LOADS_WGL_EXT_swap_control(X, SUB)           \
    X(PFNWGLSWAPINTERVALEXTPROC, wglSwapIntervalEXT)       \
    X(PFNWGLGETSWAPINTERVALEXTPROC, wglGetSwapIntervalEXT)

#define GLEXT_LOADS_WGL_ARB_render_texture(X, SUB)           \
    X(PFNWGLBINDTEXIMAGEARBPROC, wglBindTexImageARB)         \
    X(PFNWGLRELEASETEXIMAGEARBPROC, wglReleaseTexImageARB)   \
    X(PFNWGLSETPBUFFERATTRIBARBPROC, wglSetPbufferAttribARB)

#define GLEXT_LOADS_WGL_ARB_pixel_format(X, SUB)                         \
    X(PFNWGLGETPIXELFORMATATTRIBIVARBPROC, wglGetPixelFormatAttribivARB) \
    X(PFNWGLGETPIXELFORMATATTRIBFVARBPROC, wglGetPixelFormatAttribfvARB) \
    X(PFNWGLCHOOSEPIXELFORMATARBPROC, wglChoosePixelFormatARB)

#define GLEXT_LOADS_WGL_ARB_pbuffer(X, SUB)                  \
    X(PFNWGLCREATEPBUFFERARBPROC, wglCreatePbufferARB)       \
    X(PFNWGLGETPBUFFERDCARBPROC, wglGetPbufferDCARB)         \
    X(PFNWGLRELEASEPBUFFERDCARBPROC, wglReleasePbufferDCARB) \
    X(PFNWGLDESTROYPBUFFERARBPROC, wglDestroyPbufferARB)     \
    X(PFNWGLQUERYPBUFFERARBPROC, wglQueryPbufferARB)

#define GLEXT_LOADS_WGL_ARB_buffer_region(X, SUB)                  \
    X(PFNWGLCREATEBUFFERREGIONARBPROC, wglCreateBufferRegionARB)   \
    X(PFNWGLDELETEBUFFERREGIONARBPROC, wglDeleteBufferRegionARB)   \
    X(PFNWGLSAVEBUFFERREGIONARBPROC, wglSaveBufferRegionARB)       \
    X(PFNWGLRESTOREBUFFERREGIONARBPROC, wglRestoreBufferRegionARB)

// The loaders in the order ExtInitWGL runs them, and its own two functions.
#define GLEXT_WGL_LOADERS(LOADER, SUBLIST) \
    SUBLIST(GLEXT_WGL_EXTENSIONS_STRING)   \
    LOADER(WGL_ARB_make_current_read)      \
    LOADER(WGL_EXT_swap_control)           \
    LOADER(WGL_ARB_render_texture)         \
    LOADER(WGL_ARB_pixel_format)           \
    LOADER(WGL_ARB_pbuffer)                \
    LOADER(WGL_ARB_buffer_region)

namespace glext {
GLEXT_DECLARE_POINTERS(GLEXT_WGL_LOADERS)
}  // namespace glext
