/*
 * Defines the pointers that version_loaders.h declares for OpenGL 1.2 to 1.4, records each one in
 * the kSlots table that VersionEntryPoints returns, and fills them in through
 * ExtLoad_GL_VERSION_1_2, _1_3 and _1_4. Each loader reads its version flag in extFlags once, then
 * either returns at once or fetches every pointer of that version with GLEXT_FETCH. Each name is
 * written four times, in the header list, the definitions, kSlots and the fetch calls, so a name
 * added in one place must be added in all four, within the same version group.
 */
#include "glext/version_loaders.h"

#include "glext/glext_local.h"

namespace glext {

// OpenGL 1.2
PFNGLTEXIMAGE3DPROC glTexImage3D = nullptr;
// Each pointer is constant-initialised to nullptr, so it is already null before any dynamic
// initialiser or loader runs, whatever order static initialisation takes across files.
PFNGLTEXSUBIMAGE3DPROC glTexSubImage3D = nullptr;
PFNGLCOPYTEXSUBIMAGE3DPROC glCopyTexSubImage3D = nullptr;
// Inside namespace glext, an unqualified glDrawRangeElements names this pointer, not libGL's
// exported function; code outside the namespace must qualify it to reach the pointer.
PFNGLDRAWRANGEELEMENTSPROC glDrawRangeElements = nullptr;

// OpenGL 1.3
PFNGLACTIVETEXTUREPROC glActiveTexture = nullptr;
PFNGLCLIENTACTIVETEXTUREPROC glClientActiveTexture = nullptr;
PFNGLMULTITEXCOORD1DPROC glMultiTexCoord1d = nullptr;
PFNGLMULTITEXCOORD1DVPROC glMultiTexCoord1dv = nullptr;
PFNGLMULTITEXCOORD1FPROC glMultiTexCoord1f = nullptr;
PFNGLMULTITEXCOORD1FVPROC glMultiTexCoord1fv = nullptr;
PFNGLMULTITEXCOORD1IPROC glMultiTexCoord1i = nullptr;
PFNGLMULTITEXCOORD1IVPROC glMultiTexCoord1iv = nullptr;
PFNGLMULTITEXCOORD1SPROC glMultiTexCoord1s = nullptr;
PFNGLMULTITEXCOORD1SVPROC glMultiTexCoord1sv = nullptr;
PFNGLMULTITEXCOORD2DPROC glMultiTexCoord2d = nullptr;
PFNGLMULTITEXCOORD2DVPROC glMultiTexCoord2dv = nullptr;
PFNGLMULTITEXCOORD2FPROC glMultiTexCoord2f = nullptr;
PFNGLMULTITEXCOORD2FVPROC glMultiTexCoord2fv = nullptr;
PFNGLMULTITEXCOORD2IPROC glMultiTexCoord2i = nullptr;
PFNGLMULTITEXCOORD2IVPROC glMultiTexCoord2iv = nullptr;
PFNGLMULTITEXCOORD2SPROC glMultiTexCoord2s = nullptr;
PFNGLMULTITEXCOORD2SVPROC glMultiTexCoord2sv = nullptr;
PFNGLMULTITEXCOORD3DPROC glMultiTexCoord3d = nullptr;
PFNGLMULTITEXCOORD3DVPROC glMultiTexCoord3dv = nullptr;
PFNGLMULTITEXCOORD3FPROC glMultiTexCoord3f = nullptr;
PFNGLMULTITEXCOORD3FVPROC glMultiTexCoord3fv = nullptr;
PFNGLMULTITEXCOORD3IPROC glMultiTexCoord3i = nullptr;
PFNGLMULTITEXCOORD3IVPROC glMultiTexCoord3iv = nullptr;
PFNGLMULTITEXCOORD3SPROC glMultiTexCoord3s = nullptr;
PFNGLMULTITEXCOORD3SVPROC glMultiTexCoord3sv = nullptr;
PFNGLMULTITEXCOORD4DPROC glMultiTexCoord4d = nullptr;
PFNGLMULTITEXCOORD4DVPROC glMultiTexCoord4dv = nullptr;
PFNGLMULTITEXCOORD4FPROC glMultiTexCoord4f = nullptr;
PFNGLMULTITEXCOORD4FVPROC glMultiTexCoord4fv = nullptr;
PFNGLMULTITEXCOORD4IPROC glMultiTexCoord4i = nullptr;
PFNGLMULTITEXCOORD4IVPROC glMultiTexCoord4iv = nullptr;
PFNGLMULTITEXCOORD4SPROC glMultiTexCoord4s = nullptr;
PFNGLMULTITEXCOORD4SVPROC glMultiTexCoord4sv = nullptr;
PFNGLLOADTRANSPOSEMATRIXFPROC glLoadTransposeMatrixf = nullptr;
PFNGLLOADTRANSPOSEMATRIXDPROC glLoadTransposeMatrixd = nullptr;
PFNGLMULTTRANSPOSEMATRIXFPROC glMultTransposeMatrixf = nullptr;
PFNGLMULTTRANSPOSEMATRIXDPROC glMultTransposeMatrixd = nullptr;
PFNGLCOMPRESSEDTEXIMAGE3DPROC glCompressedTexImage3D = nullptr;
PFNGLCOMPRESSEDTEXIMAGE2DPROC glCompressedTexImage2D = nullptr;
PFNGLCOMPRESSEDTEXIMAGE1DPROC glCompressedTexImage1D = nullptr;
PFNGLCOMPRESSEDTEXSUBIMAGE3DPROC glCompressedTexSubImage3D = nullptr;
PFNGLCOMPRESSEDTEXSUBIMAGE2DPROC glCompressedTexSubImage2D = nullptr;
PFNGLCOMPRESSEDTEXSUBIMAGE1DPROC glCompressedTexSubImage1D = nullptr;
PFNGLGETCOMPRESSEDTEXIMAGEPROC glGetCompressedTexImage = nullptr;
PFNGLSAMPLECOVERAGEPROC glSampleCoverage = nullptr;

// OpenGL 1.4
PFNGLBLENDCOLORPROC glBlendColor = nullptr;
PFNGLBLENDEQUATIONPROC glBlendEquation = nullptr;
PFNGLFOGCOORDFPROC glFogCoordf = nullptr;
PFNGLFOGCOORDFVPROC glFogCoordfv = nullptr;
PFNGLFOGCOORDDPROC glFogCoordd = nullptr;
PFNGLFOGCOORDDVPROC glFogCoorddv = nullptr;
PFNGLFOGCOORDPOINTERPROC glFogCoordPointer = nullptr;
PFNGLMULTIDRAWARRAYSPROC glMultiDrawArrays = nullptr;
PFNGLMULTIDRAWELEMENTSPROC glMultiDrawElements = nullptr;
// These are the float forms; the integer glPointParameteriNV pair comes from the
// GL_NV_point_sprite list in nv_loaders.h.
PFNGLPOINTPARAMETERFPROC glPointParameterf = nullptr;
PFNGLPOINTPARAMETERFVPROC glPointParameterfv = nullptr;
PFNGLSECONDARYCOLOR3BPROC glSecondaryColor3b = nullptr;
PFNGLSECONDARYCOLOR3BVPROC glSecondaryColor3bv = nullptr;
PFNGLSECONDARYCOLOR3DPROC glSecondaryColor3d = nullptr;
PFNGLSECONDARYCOLOR3DVPROC glSecondaryColor3dv = nullptr;
PFNGLSECONDARYCOLOR3FPROC glSecondaryColor3f = nullptr;
PFNGLSECONDARYCOLOR3FVPROC glSecondaryColor3fv = nullptr;
PFNGLSECONDARYCOLOR3IPROC glSecondaryColor3i = nullptr;
PFNGLSECONDARYCOLOR3IVPROC glSecondaryColor3iv = nullptr;
PFNGLSECONDARYCOLOR3SPROC glSecondaryColor3s = nullptr;
PFNGLSECONDARYCOLOR3SVPROC glSecondaryColor3sv = nullptr;
PFNGLSECONDARYCOLOR3UBPROC glSecondaryColor3ub = nullptr;
PFNGLSECONDARYCOLOR3UBVPROC glSecondaryColor3ubv = nullptr;
PFNGLSECONDARYCOLOR3UIPROC glSecondaryColor3ui = nullptr;
PFNGLSECONDARYCOLOR3UIVPROC glSecondaryColor3uiv = nullptr;
PFNGLSECONDARYCOLOR3USPROC glSecondaryColor3us = nullptr;
PFNGLSECONDARYCOLOR3USVPROC glSecondaryColor3usv = nullptr;
PFNGLSECONDARYCOLORPOINTERPROC glSecondaryColorPointer = nullptr;
PFNGLBLENDFUNCSEPARATEPROC glBlendFuncSeparate = nullptr;
PFNGLWINDOWPOS2DPROC glWindowPos2d = nullptr;
PFNGLWINDOWPOS2FPROC glWindowPos2f = nullptr;
PFNGLWINDOWPOS2IPROC glWindowPos2i = nullptr;
PFNGLWINDOWPOS2SPROC glWindowPos2s = nullptr;
PFNGLWINDOWPOS2DVPROC glWindowPos2dv = nullptr;
PFNGLWINDOWPOS2FVPROC glWindowPos2fv = nullptr;
PFNGLWINDOWPOS2IVPROC glWindowPos2iv = nullptr;
PFNGLWINDOWPOS2SVPROC glWindowPos2sv = nullptr;
PFNGLWINDOWPOS3DPROC glWindowPos3d = nullptr;
PFNGLWINDOWPOS3FPROC glWindowPos3f = nullptr;
PFNGLWINDOWPOS3IPROC glWindowPos3i = nullptr;
PFNGLWINDOWPOS3SPROC glWindowPos3s = nullptr;
PFNGLWINDOWPOS3DVPROC glWindowPos3dv = nullptr;
PFNGLWINDOWPOS3FVPROC glWindowPos3fv = nullptr;
PFNGLWINDOWPOS3IVPROC glWindowPos3iv = nullptr;
PFNGLWINDOWPOS3SVPROC glWindowPos3sv = nullptr;

namespace {
// One slot for each pointer defined above, 95 in all: 4 for 1.2, 46 for 1.3 and 45 for 1.4, in the
// same order as the definitions. The anonymous namespace gives the array internal linkage, so
// another file can define its own kSlots without a clash.
const EntryPointSlot kSlots[] = {
    GLEXT_SLOT(glTexImage3D),
    GLEXT_SLOT(glTexSubImage3D),
    GLEXT_SLOT(glCopyTexSubImage3D),
    GLEXT_SLOT(glDrawRangeElements),
    GLEXT_SLOT(glActiveTexture),
    GLEXT_SLOT(glClientActiveTexture),
    GLEXT_SLOT(glMultiTexCoord1d),
    GLEXT_SLOT(glMultiTexCoord1dv),
    GLEXT_SLOT(glMultiTexCoord1f),
    GLEXT_SLOT(glMultiTexCoord1fv),
    GLEXT_SLOT(glMultiTexCoord1i),
    GLEXT_SLOT(glMultiTexCoord1iv),
    GLEXT_SLOT(glMultiTexCoord1s),
    GLEXT_SLOT(glMultiTexCoord1sv),
    GLEXT_SLOT(glMultiTexCoord2d),
    GLEXT_SLOT(glMultiTexCoord2dv),
    GLEXT_SLOT(glMultiTexCoord2f),
    GLEXT_SLOT(glMultiTexCoord2fv),
    GLEXT_SLOT(glMultiTexCoord2i),
    GLEXT_SLOT(glMultiTexCoord2iv),
    GLEXT_SLOT(glMultiTexCoord2s),
    GLEXT_SLOT(glMultiTexCoord2sv),
    GLEXT_SLOT(glMultiTexCoord3d),
    GLEXT_SLOT(glMultiTexCoord3dv),
    GLEXT_SLOT(glMultiTexCoord3f),
    GLEXT_SLOT(glMultiTexCoord3fv),
    GLEXT_SLOT(glMultiTexCoord3i),
    GLEXT_SLOT(glMultiTexCoord3iv),
    GLEXT_SLOT(glMultiTexCoord3s),
    GLEXT_SLOT(glMultiTexCoord3sv),
    GLEXT_SLOT(glMultiTexCoord4d),
    GLEXT_SLOT(glMultiTexCoord4dv),
    GLEXT_SLOT(glMultiTexCoord4f),
    GLEXT_SLOT(glMultiTexCoord4fv),
    GLEXT_SLOT(glMultiTexCoord4i),
    GLEXT_SLOT(glMultiTexCoord4iv),
    GLEXT_SLOT(glMultiTexCoord4s),
    GLEXT_SLOT(glMultiTexCoord4sv),
    GLEXT_SLOT(glLoadTransposeMatrixf),
    GLEXT_SLOT(glLoadTransposeMatrixd),
    GLEXT_SLOT(glMultTransposeMatrixf),
    GLEXT_SLOT(glMultTransposeMatrixd),
    GLEXT_SLOT(glCompressedTexImage3D),
    GLEXT_SLOT(glCompressedTexImage2D),
    GLEXT_SLOT(glCompressedTexImage1D),
    GLEXT_SLOT(glCompressedTexSubImage3D),
    GLEXT_SLOT(glCompressedTexSubImage2D),
    GLEXT_SLOT(glCompressedTexSubImage1D),
    GLEXT_SLOT(glGetCompressedTexImage),
    GLEXT_SLOT(glSampleCoverage),
    GLEXT_SLOT(glBlendColor),
    GLEXT_SLOT(glBlendEquation),
    GLEXT_SLOT(glFogCoordf),
    GLEXT_SLOT(glFogCoordfv),
    GLEXT_SLOT(glFogCoordd),
    GLEXT_SLOT(glFogCoorddv),
    GLEXT_SLOT(glFogCoordPointer),
    GLEXT_SLOT(glMultiDrawArrays),
    GLEXT_SLOT(glMultiDrawElements),
    GLEXT_SLOT(glPointParameterf),
    GLEXT_SLOT(glPointParameterfv),
    GLEXT_SLOT(glSecondaryColor3b),
    GLEXT_SLOT(glSecondaryColor3bv),
    GLEXT_SLOT(glSecondaryColor3d),
    GLEXT_SLOT(glSecondaryColor3dv),
    GLEXT_SLOT(glSecondaryColor3f),
    GLEXT_SLOT(glSecondaryColor3fv),
    GLEXT_SLOT(glSecondaryColor3i),
    GLEXT_SLOT(glSecondaryColor3iv),
    GLEXT_SLOT(glSecondaryColor3s),
    GLEXT_SLOT(glSecondaryColor3sv),
    GLEXT_SLOT(glSecondaryColor3ub),
    GLEXT_SLOT(glSecondaryColor3ubv),
    GLEXT_SLOT(glSecondaryColor3ui),
    GLEXT_SLOT(glSecondaryColor3uiv),
    GLEXT_SLOT(glSecondaryColor3us),
    GLEXT_SLOT(glSecondaryColor3usv),
    GLEXT_SLOT(glSecondaryColorPointer),
    GLEXT_SLOT(glBlendFuncSeparate),
    GLEXT_SLOT(glWindowPos2d),
    GLEXT_SLOT(glWindowPos2f),
    GLEXT_SLOT(glWindowPos2i),
    GLEXT_SLOT(glWindowPos2s),
    GLEXT_SLOT(glWindowPos2dv),
    GLEXT_SLOT(glWindowPos2fv),
    GLEXT_SLOT(glWindowPos2iv),
    GLEXT_SLOT(glWindowPos2sv),
    GLEXT_SLOT(glWindowPos3d),
    GLEXT_SLOT(glWindowPos3f),
    GLEXT_SLOT(glWindowPos3i),
    GLEXT_SLOT(glWindowPos3s),
    GLEXT_SLOT(glWindowPos3dv),
    GLEXT_SLOT(glWindowPos3fv),
    GLEXT_SLOT(glWindowPos3iv),
    GLEXT_SLOT(glWindowPos3sv),
};
}  // namespace

// The count is computed as sizeof kSlots / sizeof kSlots[0], which is 95 here, so it follows any
// edit to the array; the returned pointer stays valid for the whole program because kSlots has
// static storage.
EntryPointTable VersionEntryPoints() { return {kSlots, sizeof kSlots / sizeof kSlots[0]}; }

}  // namespace glext

// Defined at global scope, outside namespace glext. extFlags must be filled before this runs: when
// kGL_VERSION_1_2 is false, it returns and leaves the four pointers unchanged, which means null on
// a first run.
void ExtLoad_GL_VERSION_1_2() {
    // Example: for a context whose flags mark only OpenGL 1.1, this test is true, so nothing below
    // is fetched and glTexImage3D stays null.
    if (!extFlags[glext::kGL_VERSION_1_2]) return;
    GLEXT_FETCH(glTexImage3D);
    GLEXT_FETCH(glTexSubImage3D);
    GLEXT_FETCH(glCopyTexSubImage3D);
    GLEXT_FETCH(glDrawRangeElements);
}

// Fetches all 46 OpenGL 1.3 pointers, or none when the kGL_VERSION_1_3 flag is false; the only
// choice made here is all or none, and what happens when a single lookup finds nothing is up to
// GLEXT_FETCH.
void ExtLoad_GL_VERSION_1_3() {
    // The same kGL_VERSION_1_3 flag also enables GL_NV_half_float's multitexture group in
    // nv_loaders.h.
    if (!extFlags[glext::kGL_VERSION_1_3]) return;
    GLEXT_FETCH(glActiveTexture);
    GLEXT_FETCH(glClientActiveTexture);
    // The 32 glMultiTexCoord forms follow a fixed order: 1 to 4 components, each in d, f, i and s,
    // with the scalar form before the vector form.
    GLEXT_FETCH(glMultiTexCoord1d);
    GLEXT_FETCH(glMultiTexCoord1dv);
    GLEXT_FETCH(glMultiTexCoord1f);
    GLEXT_FETCH(glMultiTexCoord1fv);
    GLEXT_FETCH(glMultiTexCoord1i);
    GLEXT_FETCH(glMultiTexCoord1iv);
    GLEXT_FETCH(glMultiTexCoord1s);
    GLEXT_FETCH(glMultiTexCoord1sv);
    GLEXT_FETCH(glMultiTexCoord2d);
    GLEXT_FETCH(glMultiTexCoord2dv);
    GLEXT_FETCH(glMultiTexCoord2f);
    GLEXT_FETCH(glMultiTexCoord2fv);
    GLEXT_FETCH(glMultiTexCoord2i);
    GLEXT_FETCH(glMultiTexCoord2iv);
    GLEXT_FETCH(glMultiTexCoord2s);
    GLEXT_FETCH(glMultiTexCoord2sv);
    GLEXT_FETCH(glMultiTexCoord3d);
    GLEXT_FETCH(glMultiTexCoord3dv);
    GLEXT_FETCH(glMultiTexCoord3f);
    GLEXT_FETCH(glMultiTexCoord3fv);
    GLEXT_FETCH(glMultiTexCoord3i);
    GLEXT_FETCH(glMultiTexCoord3iv);
    GLEXT_FETCH(glMultiTexCoord3s);
    GLEXT_FETCH(glMultiTexCoord3sv);
    GLEXT_FETCH(glMultiTexCoord4d);
    GLEXT_FETCH(glMultiTexCoord4dv);
    GLEXT_FETCH(glMultiTexCoord4f);
    GLEXT_FETCH(glMultiTexCoord4fv);
    GLEXT_FETCH(glMultiTexCoord4i);
    GLEXT_FETCH(glMultiTexCoord4iv);
    GLEXT_FETCH(glMultiTexCoord4s);
    GLEXT_FETCH(glMultiTexCoord4sv);
    // Four transpose-matrix calls, load and multiply, each in float and double.
    GLEXT_FETCH(glLoadTransposeMatrixf);
    GLEXT_FETCH(glLoadTransposeMatrixd);
    GLEXT_FETCH(glMultTransposeMatrixf);
    GLEXT_FETCH(glMultTransposeMatrixd);
    // Seven compressed-texture entries: image and sub-image in 3D, 2D and 1D, then the getter.
    GLEXT_FETCH(glCompressedTexImage3D);
    GLEXT_FETCH(glCompressedTexImage2D);
    GLEXT_FETCH(glCompressedTexImage1D);
    GLEXT_FETCH(glCompressedTexSubImage3D);
    GLEXT_FETCH(glCompressedTexSubImage2D);
    GLEXT_FETCH(glCompressedTexSubImage1D);
    GLEXT_FETCH(glGetCompressedTexImage);
    GLEXT_FETCH(glSampleCoverage);
}

// Fetches the 45 OpenGL 1.4 pointers, starting with the two that GLEXT_BLEND_COLOR_EQUATION also
// lists, in that list's order.
void ExtLoad_GL_VERSION_1_4() {
    if (!extFlags[glext::kGL_VERSION_1_4]) return;
    // If ExtLoad_GL_VERSION_1_4 were moved ahead of the GL_ARB_imaging loader, that loader's fetch
    // of glBlendColor and glBlendEquation would overwrite the values stored here.
    GLEXT_FETCH(glBlendColor);
    GLEXT_FETCH(glBlendEquation);
    // Five fog-coordinate entries: float and double, immediate and vector, then the array pointer.
    GLEXT_FETCH(glFogCoordf);
    GLEXT_FETCH(glFogCoordfv);
    GLEXT_FETCH(glFogCoordd);
    GLEXT_FETCH(glFogCoorddv);
    GLEXT_FETCH(glFogCoordPointer);
    GLEXT_FETCH(glMultiDrawArrays);
    GLEXT_FETCH(glMultiDrawElements);
    GLEXT_FETCH(glPointParameterf);
    GLEXT_FETCH(glPointParameterfv);
    // Seventeen secondary-colour entries: 3 components in b, d, f, i, s, ub, ui and us, each
    // scalar then vector, ending with glSecondaryColorPointer; the half-float pair is a separate
    // group in nv_loaders.h.
    GLEXT_FETCH(glSecondaryColor3b);
    GLEXT_FETCH(glSecondaryColor3bv);
    GLEXT_FETCH(glSecondaryColor3d);
    GLEXT_FETCH(glSecondaryColor3dv);
    GLEXT_FETCH(glSecondaryColor3f);
    GLEXT_FETCH(glSecondaryColor3fv);
    GLEXT_FETCH(glSecondaryColor3i);
    GLEXT_FETCH(glSecondaryColor3iv);
    GLEXT_FETCH(glSecondaryColor3s);
    GLEXT_FETCH(glSecondaryColor3sv);
    GLEXT_FETCH(glSecondaryColor3ub);
    GLEXT_FETCH(glSecondaryColor3ubv);
    GLEXT_FETCH(glSecondaryColor3ui);
    GLEXT_FETCH(glSecondaryColor3uiv);
    GLEXT_FETCH(glSecondaryColor3us);
    GLEXT_FETCH(glSecondaryColor3usv);
    GLEXT_FETCH(glSecondaryColorPointer);
    GLEXT_FETCH(glBlendFuncSeparate);
    // Sixteen window-position forms: 2 and 3 components, each in double, float, int and short,
    // immediate and vector.
    GLEXT_FETCH(glWindowPos2d);
    GLEXT_FETCH(glWindowPos2f);
    GLEXT_FETCH(glWindowPos2i);
    GLEXT_FETCH(glWindowPos2s);
    GLEXT_FETCH(glWindowPos2dv);
    GLEXT_FETCH(glWindowPos2fv);
    GLEXT_FETCH(glWindowPos2iv);
    GLEXT_FETCH(glWindowPos2sv);
    GLEXT_FETCH(glWindowPos3d);
    GLEXT_FETCH(glWindowPos3f);
    GLEXT_FETCH(glWindowPos3i);
    GLEXT_FETCH(glWindowPos3s);
    GLEXT_FETCH(glWindowPos3dv);
    GLEXT_FETCH(glWindowPos3fv);
    GLEXT_FETCH(glWindowPos3iv);
    GLEXT_FETCH(glWindowPos3sv);
}
