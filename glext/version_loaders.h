/*
 * Lists, as X-macros, the entry points that OpenGL 1.2, 1.3 and 1.4 add, with one GLEXT_LOADS_
 * list per version, and the pointer declarations at the end are generated from those lists. The
 * 1.4 list pulls in GLEXT_BLEND_COLOR_EQUATION through SUB, so the two blend names are written
 * once for every list that needs them. GLEXT_VERSION_LOADERS names that shared group and the three
 * loaders, and GLEXT_DECLARE_POINTERS expands it inside namespace glext. version_loaders.cpp holds
 * the matching definitions, slot table and fetch calls, which must list the same names in the same
 * version groups.
 */
#pragma once
// Entry points that OpenGL 1.2, 1.3 and 1.4 add to 1.1, fetched under their
// core names when the version string allows them. glBlendColor and
// glBlendEquation are also fetched by the GL_ARB_imaging loader; the 1.4
// loader runs later and has the last word.
// The pointers live in the loader's namespace because libGL exports
// functions of the same names; each is null until its loader has run.
// Each list is written once and expands as entry_point_list.h describes.

#include <GL/gl.h>  // PFNGL...PROC types
#include <GL/glext.h>

#include "glext/entry_point_list.h"
#include "glext/gl_core_types.h"

// Fetched first by both the GL_ARB_imaging loader and the OpenGL 1.4 loader.
#define GLEXT_BLEND_COLOR_EQUATION(X)          \
    X(PFNGLBLENDCOLORPROC, glBlendColor)       \
    X(PFNGLBLENDEQUATIONPROC, glBlendEquation)

// Four entries; ExtLoad_GL_VERSION_1_2 fetches the same four in this order under kGL_VERSION_1_2.
// LOADER(GL_VERSION_1_2) refers to this list by its suffix alone, so the name after GLEXT_LOADS_
// must stay identical to it.
#define GLEXT_LOADS_GL_VERSION_1_2(X, SUB)             \
    X(PFNGLTEXIMAGE3DPROC, glTexImage3D)               \
    X(PFNGLTEXSUBIMAGE3DPROC, glTexSubImage3D)         \
    X(PFNGLCOPYTEXSUBIMAGE3DPROC, glCopyTexSubImage3D) \
    X(PFNGLDRAWRANGEELEMENTSPROC, glDrawRangeElements)

// Forty-six entries: the two texture-unit selectors, 32 multitexture coordinates, four
// transpose-matrix calls, seven compressed-texture calls and glSampleCoverage. The kGL_VERSION_1_3
// flag that gates them also gates GL_NV_half_float's multitexture group.
#define GLEXT_LOADS_GL_VERSION_1_3(X, SUB)                         \
    X(PFNGLACTIVETEXTUREPROC, glActiveTexture)                     \
    X(PFNGLCLIENTACTIVETEXTUREPROC, glClientActiveTexture)         \
    X(PFNGLMULTITEXCOORD1DPROC, glMultiTexCoord1d)                 \
    X(PFNGLMULTITEXCOORD1DVPROC, glMultiTexCoord1dv)               \
    X(PFNGLMULTITEXCOORD1FPROC, glMultiTexCoord1f)                 \
    X(PFNGLMULTITEXCOORD1FVPROC, glMultiTexCoord1fv)               \
    X(PFNGLMULTITEXCOORD1IPROC, glMultiTexCoord1i)                 \
    X(PFNGLMULTITEXCOORD1IVPROC, glMultiTexCoord1iv)               \
    X(PFNGLMULTITEXCOORD1SPROC, glMultiTexCoord1s)                 \
    X(PFNGLMULTITEXCOORD1SVPROC, glMultiTexCoord1sv)               \
    X(PFNGLMULTITEXCOORD2DPROC, glMultiTexCoord2d)                 \
    X(PFNGLMULTITEXCOORD2DVPROC, glMultiTexCoord2dv)               \
    X(PFNGLMULTITEXCOORD2FPROC, glMultiTexCoord2f)                 \
    X(PFNGLMULTITEXCOORD2FVPROC, glMultiTexCoord2fv)               \
    X(PFNGLMULTITEXCOORD2IPROC, glMultiTexCoord2i)                 \
    X(PFNGLMULTITEXCOORD2IVPROC, glMultiTexCoord2iv)               \
    X(PFNGLMULTITEXCOORD2SPROC, glMultiTexCoord2s)                 \
    X(PFNGLMULTITEXCOORD2SVPROC, glMultiTexCoord2sv)               \
    X(PFNGLMULTITEXCOORD3DPROC, glMultiTexCoord3d)                 \
    X(PFNGLMULTITEXCOORD3DVPROC, glMultiTexCoord3dv)               \
    X(PFNGLMULTITEXCOORD3FPROC, glMultiTexCoord3f)                 \
    X(PFNGLMULTITEXCOORD3FVPROC, glMultiTexCoord3fv)               \
    X(PFNGLMULTITEXCOORD3IPROC, glMultiTexCoord3i)                 \
    X(PFNGLMULTITEXCOORD3IVPROC, glMultiTexCoord3iv)               \
    X(PFNGLMULTITEXCOORD3SPROC, glMultiTexCoord3s)                 \
    X(PFNGLMULTITEXCOORD3SVPROC, glMultiTexCoord3sv)               \
    X(PFNGLMULTITEXCOORD4DPROC, glMultiTexCoord4d)                 \
    X(PFNGLMULTITEXCOORD4DVPROC, glMultiTexCoord4dv)               \
    X(PFNGLMULTITEXCOORD4FPROC, glMultiTexCoord4f)                 \
    X(PFNGLMULTITEXCOORD4FVPROC, glMultiTexCoord4fv)               \
    X(PFNGLMULTITEXCOORD4IPROC, glMultiTexCoord4i)                 \
    X(PFNGLMULTITEXCOORD4IVPROC, glMultiTexCoord4iv)               \
    X(PFNGLMULTITEXCOORD4SPROC, glMultiTexCoord4s)                 \
    X(PFNGLMULTITEXCOORD4SVPROC, glMultiTexCoord4sv)               \
    X(PFNGLLOADTRANSPOSEMATRIXFPROC, glLoadTransposeMatrixf)       \
    X(PFNGLLOADTRANSPOSEMATRIXDPROC, glLoadTransposeMatrixd)       \
    X(PFNGLMULTTRANSPOSEMATRIXFPROC, glMultTransposeMatrixf)       \
    X(PFNGLMULTTRANSPOSEMATRIXDPROC, glMultTransposeMatrixd)       \
    X(PFNGLCOMPRESSEDTEXIMAGE3DPROC, glCompressedTexImage3D)       \
    X(PFNGLCOMPRESSEDTEXIMAGE2DPROC, glCompressedTexImage2D)       \
    X(PFNGLCOMPRESSEDTEXIMAGE1DPROC, glCompressedTexImage1D)       \
    X(PFNGLCOMPRESSEDTEXSUBIMAGE3DPROC, glCompressedTexSubImage3D) \
    X(PFNGLCOMPRESSEDTEXSUBIMAGE2DPROC, glCompressedTexSubImage2D) \
    X(PFNGLCOMPRESSEDTEXSUBIMAGE1DPROC, glCompressedTexSubImage1D) \
    X(PFNGLGETCOMPRESSEDTEXIMAGEPROC, glGetCompressedTexImage)     \
    X(PFNGLSAMPLECOVERAGEPROC, glSampleCoverage)

// SUB with the literal true makes the blend pair unconditional within this list, the same as
// writing its two X entries here, while the names stay in the one shared list. The pair comes
// first, then 43 X entries, 45 in all, matching the order in ExtLoad_GL_VERSION_1_4. Whether any
// of them is fetched still depends on that loader's own version check.
#define GLEXT_LOADS_GL_VERSION_1_4(X, SUB)                     \
    SUB(true, GLEXT_BLEND_COLOR_EQUATION)                      \
    X(PFNGLFOGCOORDFPROC, glFogCoordf)                         \
    X(PFNGLFOGCOORDFVPROC, glFogCoordfv)                       \
    X(PFNGLFOGCOORDDPROC, glFogCoordd)                         \
    X(PFNGLFOGCOORDDVPROC, glFogCoorddv)                       \
    X(PFNGLFOGCOORDPOINTERPROC, glFogCoordPointer)             \
    X(PFNGLMULTIDRAWARRAYSPROC, glMultiDrawArrays)             \
    X(PFNGLMULTIDRAWELEMENTSPROC, glMultiDrawElements)         \
    X(PFNGLPOINTPARAMETERFPROC, glPointParameterf)             \
    X(PFNGLPOINTPARAMETERFVPROC, glPointParameterfv)           \
    X(PFNGLSECONDARYCOLOR3BPROC, glSecondaryColor3b)           \
    X(PFNGLSECONDARYCOLOR3BVPROC, glSecondaryColor3bv)         \
    X(PFNGLSECONDARYCOLOR3DPROC, glSecondaryColor3d)           \
    X(PFNGLSECONDARYCOLOR3DVPROC, glSecondaryColor3dv)         \
    X(PFNGLSECONDARYCOLOR3FPROC, glSecondaryColor3f)           \
    X(PFNGLSECONDARYCOLOR3FVPROC, glSecondaryColor3fv)         \
    X(PFNGLSECONDARYCOLOR3IPROC, glSecondaryColor3i)           \
    X(PFNGLSECONDARYCOLOR3IVPROC, glSecondaryColor3iv)         \
    X(PFNGLSECONDARYCOLOR3SPROC, glSecondaryColor3s)           \
    X(PFNGLSECONDARYCOLOR3SVPROC, glSecondaryColor3sv)         \
    X(PFNGLSECONDARYCOLOR3UBPROC, glSecondaryColor3ub)         \
    X(PFNGLSECONDARYCOLOR3UBVPROC, glSecondaryColor3ubv)       \
    X(PFNGLSECONDARYCOLOR3UIPROC, glSecondaryColor3ui)         \
    X(PFNGLSECONDARYCOLOR3UIVPROC, glSecondaryColor3uiv)       \
    X(PFNGLSECONDARYCOLOR3USPROC, glSecondaryColor3us)         \
    X(PFNGLSECONDARYCOLOR3USVPROC, glSecondaryColor3usv)       \
    X(PFNGLSECONDARYCOLORPOINTERPROC, glSecondaryColorPointer) \
    X(PFNGLBLENDFUNCSEPARATEPROC, glBlendFuncSeparate)         \
    X(PFNGLWINDOWPOS2DPROC, glWindowPos2d)                     \
    X(PFNGLWINDOWPOS2FPROC, glWindowPos2f)                     \
    X(PFNGLWINDOWPOS2IPROC, glWindowPos2i)                     \
    X(PFNGLWINDOWPOS2SPROC, glWindowPos2s)                     \
    X(PFNGLWINDOWPOS2DVPROC, glWindowPos2dv)                   \
    X(PFNGLWINDOWPOS2FVPROC, glWindowPos2fv)                   \
    X(PFNGLWINDOWPOS2IVPROC, glWindowPos2iv)                   \
    X(PFNGLWINDOWPOS2SVPROC, glWindowPos2sv)                   \
    X(PFNGLWINDOWPOS3DPROC, glWindowPos3d)                     \
    X(PFNGLWINDOWPOS3FPROC, glWindowPos3f)                     \
    X(PFNGLWINDOWPOS3IPROC, glWindowPos3i)                     \
    X(PFNGLWINDOWPOS3SPROC, glWindowPos3s)                     \
    X(PFNGLWINDOWPOS3DVPROC, glWindowPos3dv)                   \
    X(PFNGLWINDOWPOS3FVPROC, glWindowPos3fv)                   \
    X(PFNGLWINDOWPOS3IVPROC, glWindowPos3iv)                   \
    X(PFNGLWINDOWPOS3SVPROC, glWindowPos3sv)

// The loaders in the order ExtInit runs them, and the list shared with
// GL_ARB_imaging.
#define GLEXT_VERSION_LOADERS(LOADER, SUBLIST) \
    SUBLIST(GLEXT_BLEND_COLOR_EQUATION)        \
    LOADER(GL_VERSION_1_2)                     \
    LOADER(GL_VERSION_1_3)                     \
    LOADER(GL_VERSION_1_4)

namespace glext {
GLEXT_DECLARE_POINTERS(GLEXT_VERSION_LOADERS)
}  // namespace glext
