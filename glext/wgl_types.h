/*
 * Declares the function-pointer types for the WGL extension entry points and an opaque pbuffer
 * handle type, in the loader's namespace; the loaders' pointer variables are declared with these
 * types. Every type uses the WINAPI calling convention, which must match the driver's functions
 * for a call through the pointer to leave the stack balanced on 32-bit builds.
 */
#pragma once
// Function-pointer types of the WGL extension entry points the loader
// fetches, with the signatures the WGL extension registry gives them. The
// GL headers do not declare WGL, so they are ours, in the loader's namespace.

#include <GL/gl.h>  // GLsizei, GLfloat for the NV memory allocator

#include "platform/win32/win32.h"

namespace glext {

// A pointer to a struct that is never defined gives HPBUFFERARB its own distinct type, so a
// pbuffer handle cannot be passed where an HDC or HANDLE is expected without a cast.
typedef struct HPBUFFERARB__* HPBUFFERARB;

// WGL_ARB_extensions_string, WGL_EXT_extensions_string
typedef const char*(WINAPI* PFNWGLGETEXTENSIONSSTRINGARBPROC)(HDC hdc);
// Unlike the ARB variant above, the EXT variant takes no device context argument.
typedef const char*(WINAPI* PFNWGLGETEXTENSIONSSTRINGEXTPROC)();

// WGL_ARB_make_current_read
typedef BOOL(WINAPI* PFNWGLMAKECONTEXTCURRENTARBPROC)(HDC hDrawDC, HDC hReadDC, HGLRC hglrc);
typedef HDC(WINAPI* PFNWGLGETCURRENTREADDCARBPROC)();

// WGL_EXT_swap_control
typedef BOOL(WINAPI* PFNWGLSWAPINTERVALEXTPROC)(int interval);
// The swap-interval getter returns the interval as a plain int with no failure result.
typedef int(WINAPI* PFNWGLGETSWAPINTERVALEXTPROC)();

// WGL_ARB_render_texture
typedef BOOL(WINAPI* PFNWGLBINDTEXIMAGEARBPROC)(HPBUFFERARB hPbuffer, int iBuffer);
typedef BOOL(WINAPI* PFNWGLRELEASETEXIMAGEARBPROC)(HPBUFFERARB hPbuffer, int iBuffer);
// The attribute list is a pointer to int pairs, so its end has to be marked inside the array
// itself.
typedef BOOL(WINAPI* PFNWGLSETPBUFFERATTRIBARBPROC)(HPBUFFERARB hPbuffer,
                                                     const int* piAttribList);

// WGL_ARB_pixel_format
typedef BOOL(WINAPI* PFNWGLGETPIXELFORMATATTRIBIVARBPROC)(HDC hdc, int iPixelFormat,
                                                           int iLayerPlane, UINT nAttributes,
                                                           const int* piAttributes,
                                                           int* piValues);
// Same arguments as the integer query above, but the values come back as floats.
typedef BOOL(WINAPI* PFNWGLGETPIXELFORMATATTRIBFVARBPROC)(HDC hdc, int iPixelFormat,
                                                           int iLayerPlane, UINT nAttributes,
                                                           const int* piAttributes,
                                                           float* pfValues);
// Writes at most nMaxFormats matching formats to piFormats and the number found to nNumFormats;
// the integer and float attribute lists are zero-terminated.
typedef BOOL(WINAPI* PFNWGLCHOOSEPIXELFORMATARBPROC)(HDC hdc, const int* piAttribIList,
                                                      const float* pfAttribFList,
                                                      UINT nMaxFormats, int* piFormats,
                                                      UINT* nNumFormats);

// WGL_ARB_pbuffer
typedef HPBUFFERARB(WINAPI* PFNWGLCREATEPBUFFERARBPROC)(HDC hDC, int iPixelFormat, int iWidth,
                                                         int iHeight, const int* piAttribList);
typedef HDC(WINAPI* PFNWGLGETPBUFFERDCARBPROC)(HPBUFFERARB hPbuffer);
// Releasing a pbuffer's device context returns int rather than BOOL, unlike the other pbuffer
// calls.
typedef int(WINAPI* PFNWGLRELEASEPBUFFERDCARBPROC)(HPBUFFERARB hPbuffer, HDC hDC);
typedef BOOL(WINAPI* PFNWGLDESTROYPBUFFERARBPROC)(HPBUFFERARB hPbuffer);
typedef BOOL(WINAPI* PFNWGLQUERYPBUFFERARBPROC)(HPBUFFERARB hPbuffer, int iAttribute,
                                                 int* piValue);

// WGL_ARB_buffer_region
typedef HANDLE(WINAPI* PFNWGLCREATEBUFFERREGIONARBPROC)(HDC hDC, int iLayerPlane, UINT uType);
// Deleting a buffer region returns nothing, so a failure cannot be detected through this pointer.
typedef void(WINAPI* PFNWGLDELETEBUFFERREGIONARBPROC)(HANDLE hRegion);
typedef BOOL(WINAPI* PFNWGLSAVEBUFFERREGIONARBPROC)(HANDLE hRegion, int x, int y, int width,
                                                     int height);
typedef BOOL(WINAPI* PFNWGLRESTOREBUFFERREGIONARBPROC)(HANDLE hRegion, int x, int y, int width,
                                                        int height, int xSrc, int ySrc);

// WGL_NV_vertex_array_range (fetched under the GL extension of that name)
typedef void*(WINAPI* PFNWGLALLOCATEMEMORYNVPROC)(GLsizei size, GLfloat readfreq,
                                                   GLfloat writefreq, GLfloat priority);
// The NV allocator pair takes GL scalar types, which is why gl.h is included in this header.
typedef void(WINAPI* PFNWGLFREEMEMORYNVPROC)(void* pointer);

}  // namespace glext
