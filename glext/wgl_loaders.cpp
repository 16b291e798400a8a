/*
 * Defines the WGL extension entry-point pointers, all null at start, lists every one of them in a
 * slot table that WglEntryPoints hands out, and provides one ExtLoad_ function per WGL extension.
 * Each loader returns at once unless that extension's entry in extFlags is set, and otherwise
 * passes each of its pointers to GLEXT_FETCH, so the flags must be filled before any loader runs.
 * The two extension-string pointers have no loader here and appear only in the slot table.
 */
#include "glext/wgl_loaders.h"

#include "glext/glext_local.h"

namespace glext {

// Both extension-string variants are kept: the ARB one takes a device context, the EXT one takes
// none.
PFNWGLGETEXTENSIONSSTRINGARBPROC wglGetExtensionsStringARB = nullptr;
PFNWGLGETEXTENSIONSSTRINGEXTPROC wglGetExtensionsStringEXT = nullptr;

// WGL_ARB_make_current_read
PFNWGLMAKECONTEXTCURRENTARBPROC wglMakeContextCurrentARB = nullptr;
PFNWGLGETCURRENTREADDCARBPROC wglGetCurrentReadDCARB = nullptr;

// WGL_EXT_swap_control
PFNWGLSWAPINTERVALEXTPROC wglSwapIntervalEXT = nullptr;
PFNWGLGETSWAPINTERVALEXTPROC wglGetSwapIntervalEXT = nullptr;

// WGL_ARB_render_texture
PFNWGLBINDTEXIMAGEARBPROC wglBindTexImageARB = nullptr;
PFNWGLRELEASETEXIMAGEARBPROC wglReleaseTexImageARB = nullptr;
PFNWGLSETPBUFFERATTRIBARBPROC wglSetPbufferAttribARB = nullptr;

// WGL_ARB_pixel_format
PFNWGLGETPIXELFORMATATTRIBIVARBPROC wglGetPixelFormatAttribivARB = nullptr;
PFNWGLGETPIXELFORMATATTRIBFVARBPROC wglGetPixelFormatAttribfvARB = nullptr;
PFNWGLCHOOSEPIXELFORMATARBPROC wglChoosePixelFormatARB = nullptr;

// WGL_ARB_pbuffer
PFNWGLCREATEPBUFFERARBPROC wglCreatePbufferARB = nullptr;
PFNWGLGETPBUFFERDCARBPROC wglGetPbufferDCARB = nullptr;
PFNWGLRELEASEPBUFFERDCARBPROC wglReleasePbufferDCARB = nullptr;
PFNWGLDESTROYPBUFFERARBPROC wglDestroyPbufferARB = nullptr;
PFNWGLQUERYPBUFFERARBPROC wglQueryPbufferARB = nullptr;

// WGL_ARB_buffer_region
PFNWGLCREATEBUFFERREGIONARBPROC wglCreateBufferRegionARB = nullptr;
PFNWGLDELETEBUFFERREGIONARBPROC wglDeleteBufferRegionARB = nullptr;
PFNWGLSAVEBUFFERREGIONARBPROC wglSaveBufferRegionARB = nullptr;
PFNWGLRESTOREBUFFERREGIONARBPROC wglRestoreBufferRegionARB = nullptr;

namespace {
// Twenty-one slots, one for each pointer defined above and in the same order; a pointer added
// above needs its own slot here to appear in the table.
const EntryPointSlot kSlots[] = {
    GLEXT_SLOT(wglGetExtensionsStringARB),
    GLEXT_SLOT(wglGetExtensionsStringEXT),
    GLEXT_SLOT(wglMakeContextCurrentARB),
    GLEXT_SLOT(wglGetCurrentReadDCARB),
    GLEXT_SLOT(wglSwapIntervalEXT),
    GLEXT_SLOT(wglGetSwapIntervalEXT),
    GLEXT_SLOT(wglBindTexImageARB),
    GLEXT_SLOT(wglReleaseTexImageARB),
    GLEXT_SLOT(wglSetPbufferAttribARB),
    GLEXT_SLOT(wglGetPixelFormatAttribivARB),
    GLEXT_SLOT(wglGetPixelFormatAttribfvARB),
    GLEXT_SLOT(wglChoosePixelFormatARB),
    GLEXT_SLOT(wglCreatePbufferARB),
    GLEXT_SLOT(wglGetPbufferDCARB),
    GLEXT_SLOT(wglReleasePbufferDCARB),
    GLEXT_SLOT(wglDestroyPbufferARB),
    GLEXT_SLOT(wglQueryPbufferARB),
    GLEXT_SLOT(wglCreateBufferRegionARB),
    GLEXT_SLOT(wglDeleteBufferRegionARB),
    GLEXT_SLOT(wglSaveBufferRegionARB),
    GLEXT_SLOT(wglRestoreBufferRegionARB),
};
}  // namespace

// The count comes from the array size, so it follows the slot list without a hand-kept number;
// with the list as it stands it is 21.
EntryPointTable WglEntryPoints() { return {kSlots, sizeof kSlots / sizeof kSlots[0]}; }

}  // namespace glext

void ExtLoad_WGL_ARB_make_current_read() {
    // An unset flag leaves both pointers at their null initial value, and nothing is fetched for
    // this extension.
    if (!extFlags[glext::kWGL_ARB_make_current_read]) return;
    GLEXT_FETCH(wglMakeContextCurrentARB);
    GLEXT_FETCH(wglGetCurrentReadDCARB);
}

void ExtLoad_WGL_EXT_swap_control() {
    if (!extFlags[glext::kWGL_EXT_swap_control]) return;
    GLEXT_FETCH(wglSwapIntervalEXT);
    GLEXT_FETCH(wglGetSwapIntervalEXT);
}

void ExtLoad_WGL_ARB_render_texture() {
    // Render-texture pointers are fetched under their own flag, separately from the pbuffer loader
    // below, although they take pbuffer handles.
    if (!extFlags[glext::kWGL_ARB_render_texture]) return;
    GLEXT_FETCH(wglBindTexImageARB);
    GLEXT_FETCH(wglReleaseTexImageARB);
    GLEXT_FETCH(wglSetPbufferAttribARB);
}

void ExtLoad_WGL_ARB_pixel_format() {
    if (!extFlags[glext::kWGL_ARB_pixel_format]) return;
    GLEXT_FETCH(wglGetPixelFormatAttribivARB);
    GLEXT_FETCH(wglGetPixelFormatAttribfvARB);
    GLEXT_FETCH(wglChoosePixelFormatARB);
}

void ExtLoad_WGL_ARB_pbuffer() {
    // All five pbuffer pointers depend on this one flag; when it is unset they all stay null
    // together.
    if (!extFlags[glext::kWGL_ARB_pbuffer]) return;
    GLEXT_FETCH(wglCreatePbufferARB);
    GLEXT_FETCH(wglGetPbufferDCARB);
    GLEXT_FETCH(wglReleasePbufferDCARB);
    GLEXT_FETCH(wglDestroyPbufferARB);
    GLEXT_FETCH(wglQueryPbufferARB);
}

void ExtLoad_WGL_ARB_buffer_region() {
    // The four buffer-region pointers are fetched together under one flag, in the order they are
    // defined above.
    if (!extFlags[glext::kWGL_ARB_buffer_region]) return;
    GLEXT_FETCH(wglCreateBufferRegionARB);
    GLEXT_FETCH(wglDeleteBufferRegionARB);
    GLEXT_FETCH(wglSaveBufferRegionARB);
    GLEXT_FETCH(wglRestoreBufferRegionARB);
}
