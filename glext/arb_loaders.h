/*
 * Declares, as X-macro lists, the function pointer types and entry point names that the loader
 * fetches for eleven ARB extensions, and declares the matching pointers in namespace glext. Each
 * GLEXT_LOADS_ macro takes an X callback for single (type, name) pairs and a SUB callback for
 * splicing in a shared list. The two program lists are written once and spliced into both program
 * loaders, so the shared pointers are filled by whichever of those loaders runs later.
 * GLEXT_ARB_LOADERS names the shared lists first and then every loader in run order, and it is the
 * single list that GLEXT_DECLARE_POINTERS expands at the end of the file.
 */
#pragma once
// Entry points of the ARB extensions the loader knows. The 19 program entry
// points are shared by GL_ARB_fragment_program and GL_ARB_vertex_program;
// the vertex program loader runs later and has the last word. GL_ARB_imaging
// starts with the two blend entry points of OpenGL 1.4.
// The pointers live in the loader's namespace because libGL exports
// functions of the same names; each is null until its loader has run.
// Each list is written once and expands as entry_point_list.h describes.

#include <GL/gl.h>  // PFNGL...PROC types
#include <GL/glext.h>

#include "glext/entry_point_list.h"
#include "glext/gl_core_types.h"
#include "glext/version_loaders.h"  // GLEXT_BLEND_COLOR_EQUATION

// The program entry points both program loaders fetch: the vertex program
// loader fetches glIsProgramARB last, after queries of its own.
#define GLEXT_ARB_PROGRAM(X)                                                   \
    X(PFNGLPROGRAMSTRINGARBPROC, glProgramStringARB)                           \
    X(PFNGLBINDPROGRAMARBPROC, glBindProgramARB)                               \
    X(PFNGLDELETEPROGRAMSARBPROC, glDeleteProgramsARB)                         \
    X(PFNGLGENPROGRAMSARBPROC, glGenProgramsARB)                               \
    X(PFNGLPROGRAMENVPARAMETER4DARBPROC, glProgramEnvParameter4dARB)           \
    X(PFNGLPROGRAMENVPARAMETER4DVARBPROC, glProgramEnvParameter4dvARB)         \
    X(PFNGLPROGRAMENVPARAMETER4FARBPROC, glProgramEnvParameter4fARB)           \
    X(PFNGLPROGRAMENVPARAMETER4FVARBPROC, glProgramEnvParameter4fvARB)         \
    X(PFNGLPROGRAMLOCALPARAMETER4DARBPROC, glProgramLocalParameter4dARB)       \
    X(PFNGLPROGRAMLOCALPARAMETER4DVARBPROC, glProgramLocalParameter4dvARB)     \
    X(PFNGLPROGRAMLOCALPARAMETER4FARBPROC, glProgramLocalParameter4fARB)       \
    X(PFNGLPROGRAMLOCALPARAMETER4FVARBPROC, glProgramLocalParameter4fvARB)     \
    X(PFNGLGETPROGRAMENVPARAMETERDVARBPROC, glGetProgramEnvParameterdvARB)     \
    X(PFNGLGETPROGRAMENVPARAMETERFVARBPROC, glGetProgramEnvParameterfvARB)     \
    X(PFNGLGETPROGRAMLOCALPARAMETERDVARBPROC, glGetProgramLocalParameterdvARB) \
    X(PFNGLGETPROGRAMLOCALPARAMETERFVARBPROC, glGetProgramLocalParameterfvARB) \
    X(PFNGLGETPROGRAMIVARBPROC, glGetProgramivARB)                             \
    X(PFNGLGETPROGRAMSTRINGARBPROC, glGetProgramStringARB)

// glIsProgramARB sits in a one-entry list of its own, apart from the other 18 program entry
// points. This lets the fragment loader splice it right after them, while the vertex loader
// splices it only after its four glGetVertexAttrib queries. Merging it back into GLEXT_ARB_PROGRAM
// would change the order in which the vertex loader fetches its entry points.
#define GLEXT_ARB_IS_PROGRAM(X) X(PFNGLISPROGRAMARBPROC, glIsProgramARB)

// This loader has no entries of its own and is built only from the two shared sublists, 18 + 1 =
// 19 entry points in written order. Because GL_ARB_vertex_program comes after it in
// GLEXT_ARB_LOADERS, the same 19 pointers are written again by that loader. Swapping the two in
// the run order would change which loader's results remain in the shared pointers.
#define GLEXT_LOADS_GL_ARB_fragment_program(X, SUB) \
    SUB(true, GLEXT_ARB_PROGRAM)                    \
    SUB(true, GLEXT_ARB_IS_PROGRAM)

// The blend sublist comes from version_loaders.h and is expanded before the 32 entries listed
// here, giving 2 + 32 = 34 entry points. The 32 are 9 colour-table, 11 convolution, 2
// separable-filter and 10 histogram/minmax functions. Unlike the other lists in this file, none of
// these names carries an ARB suffix.
#define GLEXT_LOADS_GL_ARB_imaging(X, SUB)                             \
    SUB(true, GLEXT_BLEND_COLOR_EQUATION)                              \
    X(PFNGLCOLORTABLEPROC, glColorTable)                               \
    X(PFNGLCOLORTABLEPARAMETERFVPROC, glColorTableParameterfv)         \
    X(PFNGLCOLORTABLEPARAMETERIVPROC, glColorTableParameteriv)         \
    X(PFNGLCOPYCOLORTABLEPROC, glCopyColorTable)                       \
    X(PFNGLGETCOLORTABLEPROC, glGetColorTable)                         \
    X(PFNGLGETCOLORTABLEPARAMETERFVPROC, glGetColorTableParameterfv)   \
    X(PFNGLGETCOLORTABLEPARAMETERIVPROC, glGetColorTableParameteriv)   \
    X(PFNGLCOLORSUBTABLEPROC, glColorSubTable)                         \
    X(PFNGLCOPYCOLORSUBTABLEPROC, glCopyColorSubTable)                 \
    X(PFNGLCONVOLUTIONFILTER1DPROC, glConvolutionFilter1D)             \
    X(PFNGLCONVOLUTIONFILTER2DPROC, glConvolutionFilter2D)             \
    X(PFNGLCONVOLUTIONPARAMETERFPROC, glConvolutionParameterf)         \
    X(PFNGLCONVOLUTIONPARAMETERFVPROC, glConvolutionParameterfv)       \
    X(PFNGLCONVOLUTIONPARAMETERIPROC, glConvolutionParameteri)         \
    X(PFNGLCONVOLUTIONPARAMETERIVPROC, glConvolutionParameteriv)       \
    X(PFNGLCOPYCONVOLUTIONFILTER1DPROC, glCopyConvolutionFilter1D)     \
    X(PFNGLCOPYCONVOLUTIONFILTER2DPROC, glCopyConvolutionFilter2D)     \
    X(PFNGLGETCONVOLUTIONFILTERPROC, glGetConvolutionFilter)           \
    X(PFNGLGETCONVOLUTIONPARAMETERFVPROC, glGetConvolutionParameterfv) \
    X(PFNGLGETCONVOLUTIONPARAMETERIVPROC, glGetConvolutionParameteriv) \
    X(PFNGLGETSEPARABLEFILTERPROC, glGetSeparableFilter)               \
    X(PFNGLSEPARABLEFILTER2DPROC, glSeparableFilter2D)                 \
    X(PFNGLGETHISTOGRAMPROC, glGetHistogram)                           \
    X(PFNGLGETHISTOGRAMPARAMETERFVPROC, glGetHistogramParameterfv)     \
    X(PFNGLGETHISTOGRAMPARAMETERIVPROC, glGetHistogramParameteriv)     \
    X(PFNGLGETMINMAXPROC, glGetMinmax)                                 \
    X(PFNGLGETMINMAXPARAMETERFVPROC, glGetMinmaxParameterfv)           \
    X(PFNGLGETMINMAXPARAMETERIVPROC, glGetMinmaxParameteriv)           \
    X(PFNGLHISTOGRAMPROC, glHistogram)                                 \
    X(PFNGLMINMAXPROC, glMinmax)                                       \
    X(PFNGLRESETHISTOGRAMPROC, glResetHistogram)                       \
    X(PFNGLRESETMINMAXPROC, glResetMinmax)

// Five entries. Three of them set matrix indices from unsigned byte, short and int arrays (ubv,
// usv, uiv). The other two are the array pointer setter and glCurrentPaletteMatrixARB.
#define GLEXT_LOADS_GL_ARB_matrix_palette(X, SUB)                  \
    X(PFNGLCURRENTPALETTEMATRIXARBPROC, glCurrentPaletteMatrixARB) \
    X(PFNGLMATRIXINDEXUBVARBPROC, glMatrixIndexubvARB)             \
    X(PFNGLMATRIXINDEXUSVARBPROC, glMatrixIndexusvARB)             \
    X(PFNGLMATRIXINDEXUIVARBPROC, glMatrixIndexuivARB)             \
    X(PFNGLMATRIXINDEXPOINTERARBPROC, glMatrixIndexPointerARB)

// Keeps the (X, SUB) parameter pair even though it splices no sublist, matching the signature of
// every other GLEXT_LOADS_ macro. This list holds a single entry.
#define GLEXT_LOADS_GL_ARB_multisample(X, SUB)         \
    X(PFNGLSAMPLECOVERAGEARBPROC, glSampleCoverageARB)

// The two active-texture selectors are followed by 32 texcoord setters. The count is 4 component
// counts (1 to 4) × 4 value types (d, f, i, s) × scalar or vector form = 32, so 34 entries in all.
// For example, the 2-component float pair is glMultiTexCoord2fARB and glMultiTexCoord2fvARB.
#define GLEXT_LOADS_GL_ARB_multitexture(X, SUB)                  \
    X(PFNGLACTIVETEXTUREARBPROC, glActiveTextureARB)             \
    X(PFNGLCLIENTACTIVETEXTUREARBPROC, glClientActiveTextureARB) \
    X(PFNGLMULTITEXCOORD1DARBPROC, glMultiTexCoord1dARB)         \
    X(PFNGLMULTITEXCOORD1DVARBPROC, glMultiTexCoord1dvARB)       \
    X(PFNGLMULTITEXCOORD1FARBPROC, glMultiTexCoord1fARB)         \
    X(PFNGLMULTITEXCOORD1FVARBPROC, glMultiTexCoord1fvARB)       \
    X(PFNGLMULTITEXCOORD1IARBPROC, glMultiTexCoord1iARB)         \
    X(PFNGLMULTITEXCOORD1IVARBPROC, glMultiTexCoord1ivARB)       \
    X(PFNGLMULTITEXCOORD1SARBPROC, glMultiTexCoord1sARB)         \
    X(PFNGLMULTITEXCOORD1SVARBPROC, glMultiTexCoord1svARB)       \
    X(PFNGLMULTITEXCOORD2DARBPROC, glMultiTexCoord2dARB)         \
    X(PFNGLMULTITEXCOORD2DVARBPROC, glMultiTexCoord2dvARB)       \
    X(PFNGLMULTITEXCOORD2FARBPROC, glMultiTexCoord2fARB)         \
    X(PFNGLMULTITEXCOORD2FVARBPROC, glMultiTexCoord2fvARB)       \
    X(PFNGLMULTITEXCOORD2IARBPROC, glMultiTexCoord2iARB)         \
    X(PFNGLMULTITEXCOORD2IVARBPROC, glMultiTexCoord2ivARB)       \
    X(PFNGLMULTITEXCOORD2SARBPROC, glMultiTexCoord2sARB)         \
    X(PFNGLMULTITEXCOORD2SVARBPROC, glMultiTexCoord2svARB)       \
    X(PFNGLMULTITEXCOORD3DARBPROC, glMultiTexCoord3dARB)         \
    X(PFNGLMULTITEXCOORD3DVARBPROC, glMultiTexCoord3dvARB)       \
    X(PFNGLMULTITEXCOORD3FARBPROC, glMultiTexCoord3fARB)         \
    X(PFNGLMULTITEXCOORD3FVARBPROC, glMultiTexCoord3fvARB)       \
    X(PFNGLMULTITEXCOORD3IARBPROC, glMultiTexCoord3iARB)         \
    X(PFNGLMULTITEXCOORD3IVARBPROC, glMultiTexCoord3ivARB)       \
    X(PFNGLMULTITEXCOORD3SARBPROC, glMultiTexCoord3sARB)         \
    X(PFNGLMULTITEXCOORD3SVARBPROC, glMultiTexCoord3svARB)       \
    X(PFNGLMULTITEXCOORD4DARBPROC, glMultiTexCoord4dARB)         \
    X(PFNGLMULTITEXCOORD4DVARBPROC, glMultiTexCoord4dvARB)       \
    X(PFNGLMULTITEXCOORD4FARBPROC, glMultiTexCoord4fARB)         \
    X(PFNGLMULTITEXCOORD4FVARBPROC, glMultiTexCoord4fvARB)       \
    X(PFNGLMULTITEXCOORD4IARBPROC, glMultiTexCoord4iARB)         \
    X(PFNGLMULTITEXCOORD4IVARBPROC, glMultiTexCoord4ivARB)       \
    X(PFNGLMULTITEXCOORD4SARBPROC, glMultiTexCoord4sARB)         \
    X(PFNGLMULTITEXCOORD4SVARBPROC, glMultiTexCoord4svARB)

// Two entries: a scalar float setter and its float-vector form.
#define GLEXT_LOADS_GL_ARB_point_parameters(X, SUB)        \
    X(PFNGLPOINTPARAMETERFARBPROC, glPointParameterfARB)   \
    X(PFNGLPOINTPARAMETERFVARBPROC, glPointParameterfvARB)

// Seven entries. The three image uploads come in 3D, 2D, 1D order, then the three sub-image
// uploads in the same order, and finally the single read-back query.
#define GLEXT_LOADS_GL_ARB_texture_compression(X, SUB)                   \
    X(PFNGLCOMPRESSEDTEXIMAGE3DARBPROC, glCompressedTexImage3DARB)       \
    X(PFNGLCOMPRESSEDTEXIMAGE2DARBPROC, glCompressedTexImage2DARB)       \
    X(PFNGLCOMPRESSEDTEXIMAGE1DARBPROC, glCompressedTexImage1DARB)       \
    X(PFNGLCOMPRESSEDTEXSUBIMAGE3DARBPROC, glCompressedTexSubImage3DARB) \
    X(PFNGLCOMPRESSEDTEXSUBIMAGE2DARBPROC, glCompressedTexSubImage2DARB) \
    X(PFNGLCOMPRESSEDTEXSUBIMAGE1DARBPROC, glCompressedTexSubImage1DARB) \
    X(PFNGLGETCOMPRESSEDTEXIMAGEARBPROC, glGetCompressedTexImageARB)

// Four entries: load or multiply, each taking float (f) or double (d) matrices, 2 × 2 = 4.
#define GLEXT_LOADS_GL_ARB_transpose_matrix(X, SUB)                \
    X(PFNGLLOADTRANSPOSEMATRIXFARBPROC, glLoadTransposeMatrixfARB) \
    X(PFNGLLOADTRANSPOSEMATRIXDARBPROC, glLoadTransposeMatrixdARB) \
    X(PFNGLMULTTRANSPOSEMATRIXFARBPROC, glMultTransposeMatrixfARB) \
    X(PFNGLMULTTRANSPOSEMATRIXDARBPROC, glMultTransposeMatrixdARB)

// Weights are set only through vector forms, with eight element types: b, s, i, f, d, ub, us and
// ui. These are followed by the array pointer setter and glVertexBlendARB, for 10 entries.
#define GLEXT_LOADS_GL_ARB_vertex_blend(X, SUB)      \
    X(PFNGLWEIGHTBVARBPROC, glWeightbvARB)           \
    X(PFNGLWEIGHTSVARBPROC, glWeightsvARB)           \
    X(PFNGLWEIGHTIVARBPROC, glWeightivARB)           \
    X(PFNGLWEIGHTFVARBPROC, glWeightfvARB)           \
    X(PFNGLWEIGHTDVARBPROC, glWeightdvARB)           \
    X(PFNGLWEIGHTUBVARBPROC, glWeightubvARB)         \
    X(PFNGLWEIGHTUSVARBPROC, glWeightusvARB)         \
    X(PFNGLWEIGHTUIVARBPROC, glWeightuivARB)         \
    X(PFNGLWEIGHTPOINTERARBPROC, glWeightPointerARB) \
    X(PFNGLVERTEXBLENDARBPROC, glVertexBlendARB)

// Fetch order here is 39 attribute entries, then the 18 shared program entries, then 4 attribute
// queries, then glIsProgramARB, for 62 in total. The 39 are 12 scalar setters (1 to 4 components ×
// s, f, d), glVertexAttrib4NubARB, 9 vector setters for 1 to 3 components, 8 plain and 6
// normalized 4-component vector setters, and the pointer, enable and disable calls. The 19 spliced
// entries are the same pointers the fragment loader fills earlier.
#define GLEXT_LOADS_GL_ARB_vertex_program(X, SUB)                          \
    X(PFNGLVERTEXATTRIB1SARBPROC, glVertexAttrib1sARB)                     \
    X(PFNGLVERTEXATTRIB1FARBPROC, glVertexAttrib1fARB)                     \
    X(PFNGLVERTEXATTRIB1DARBPROC, glVertexAttrib1dARB)                     \
    X(PFNGLVERTEXATTRIB2SARBPROC, glVertexAttrib2sARB)                     \
    X(PFNGLVERTEXATTRIB2FARBPROC, glVertexAttrib2fARB)                     \
    X(PFNGLVERTEXATTRIB2DARBPROC, glVertexAttrib2dARB)                     \
    X(PFNGLVERTEXATTRIB3SARBPROC, glVertexAttrib3sARB)                     \
    X(PFNGLVERTEXATTRIB3FARBPROC, glVertexAttrib3fARB)                     \
    X(PFNGLVERTEXATTRIB3DARBPROC, glVertexAttrib3dARB)                     \
    X(PFNGLVERTEXATTRIB4SARBPROC, glVertexAttrib4sARB)                     \
    X(PFNGLVERTEXATTRIB4FARBPROC, glVertexAttrib4fARB)                     \
    X(PFNGLVERTEXATTRIB4DARBPROC, glVertexAttrib4dARB)                     \
    X(PFNGLVERTEXATTRIB4NUBARBPROC, glVertexAttrib4NubARB)                 \
    X(PFNGLVERTEXATTRIB1SVARBPROC, glVertexAttrib1svARB)                   \
    X(PFNGLVERTEXATTRIB1FVARBPROC, glVertexAttrib1fvARB)                   \
    X(PFNGLVERTEXATTRIB1DVARBPROC, glVertexAttrib1dvARB)                   \
    X(PFNGLVERTEXATTRIB2SVARBPROC, glVertexAttrib2svARB)                   \
    X(PFNGLVERTEXATTRIB2FVARBPROC, glVertexAttrib2fvARB)                   \
    X(PFNGLVERTEXATTRIB2DVARBPROC, glVertexAttrib2dvARB)                   \
    X(PFNGLVERTEXATTRIB3SVARBPROC, glVertexAttrib3svARB)                   \
    X(PFNGLVERTEXATTRIB3FVARBPROC, glVertexAttrib3fvARB)                   \
    X(PFNGLVERTEXATTRIB3DVARBPROC, glVertexAttrib3dvARB)                   \
    X(PFNGLVERTEXATTRIB4BVARBPROC, glVertexAttrib4bvARB)                   \
    X(PFNGLVERTEXATTRIB4SVARBPROC, glVertexAttrib4svARB)                   \
    X(PFNGLVERTEXATTRIB4IVARBPROC, glVertexAttrib4ivARB)                   \
    X(PFNGLVERTEXATTRIB4UBVARBPROC, glVertexAttrib4ubvARB)                 \
    X(PFNGLVERTEXATTRIB4USVARBPROC, glVertexAttrib4usvARB)                 \
    X(PFNGLVERTEXATTRIB4UIVARBPROC, glVertexAttrib4uivARB)                 \
    X(PFNGLVERTEXATTRIB4FVARBPROC, glVertexAttrib4fvARB)                   \
    X(PFNGLVERTEXATTRIB4DVARBPROC, glVertexAttrib4dvARB)                   \
    X(PFNGLVERTEXATTRIB4NBVARBPROC, glVertexAttrib4NbvARB)                 \
    X(PFNGLVERTEXATTRIB4NSVARBPROC, glVertexAttrib4NsvARB)                 \
    X(PFNGLVERTEXATTRIB4NIVARBPROC, glVertexAttrib4NivARB)                 \
    X(PFNGLVERTEXATTRIB4NUBVARBPROC, glVertexAttrib4NubvARB)               \
    X(PFNGLVERTEXATTRIB4NUSVARBPROC, glVertexAttrib4NusvARB)               \
    X(PFNGLVERTEXATTRIB4NUIVARBPROC, glVertexAttrib4NuivARB)               \
    X(PFNGLVERTEXATTRIBPOINTERARBPROC, glVertexAttribPointerARB)           \
    X(PFNGLENABLEVERTEXATTRIBARRAYARBPROC, glEnableVertexAttribArrayARB)   \
    X(PFNGLDISABLEVERTEXATTRIBARRAYARBPROC, glDisableVertexAttribArrayARB) \
    SUB(true, GLEXT_ARB_PROGRAM)                                           \
    X(PFNGLGETVERTEXATTRIBDVARBPROC, glGetVertexAttribdvARB)               \
    X(PFNGLGETVERTEXATTRIBFVARBPROC, glGetVertexAttribfvARB)               \
    X(PFNGLGETVERTEXATTRIBIVARBPROC, glGetVertexAttribivARB)               \
    X(PFNGLGETVERTEXATTRIBPOINTERVARBPROC, glGetVertexAttribPointervARB)   \
    SUB(true, GLEXT_ARB_IS_PROGRAM)

// Sixteen entries: 2 or 3 components × 4 value types (d, f, i, s) × scalar or vector form. The
// 2-component group is listed in full before the 3-component group, each giving all scalar forms
// before the vector forms.
#define GLEXT_LOADS_GL_ARB_window_pos(X, SUB)      \
    X(PFNGLWINDOWPOS2DARBPROC, glWindowPos2dARB)   \
    X(PFNGLWINDOWPOS2FARBPROC, glWindowPos2fARB)   \
    X(PFNGLWINDOWPOS2IARBPROC, glWindowPos2iARB)   \
    X(PFNGLWINDOWPOS2SARBPROC, glWindowPos2sARB)   \
    X(PFNGLWINDOWPOS2DVARBPROC, glWindowPos2dvARB) \
    X(PFNGLWINDOWPOS2FVARBPROC, glWindowPos2fvARB) \
    X(PFNGLWINDOWPOS2IVARBPROC, glWindowPos2ivARB) \
    X(PFNGLWINDOWPOS2SVARBPROC, glWindowPos2svARB) \
    X(PFNGLWINDOWPOS3DARBPROC, glWindowPos3dARB)   \
    X(PFNGLWINDOWPOS3FARBPROC, glWindowPos3fARB)   \
    X(PFNGLWINDOWPOS3IARBPROC, glWindowPos3iARB)   \
    X(PFNGLWINDOWPOS3SARBPROC, glWindowPos3sARB)   \
    X(PFNGLWINDOWPOS3DVARBPROC, glWindowPos3dvARB) \
    X(PFNGLWINDOWPOS3FVARBPROC, glWindowPos3fvARB) \
    X(PFNGLWINDOWPOS3IVARBPROC, glWindowPos3ivARB) \
    X(PFNGLWINDOWPOS3SVARBPROC, glWindowPos3svARB)

// The loaders in the order ExtInit runs them, and the program lists.
#define GLEXT_ARB_LOADERS(LOADER, SUBLIST) \
    SUBLIST(GLEXT_ARB_PROGRAM)             \
    SUBLIST(GLEXT_ARB_IS_PROGRAM)          \
    LOADER(GL_ARB_fragment_program)        \
    LOADER(GL_ARB_imaging)                 \
    LOADER(GL_ARB_matrix_palette)          \
    LOADER(GL_ARB_multisample)             \
    LOADER(GL_ARB_multitexture)            \
    LOADER(GL_ARB_point_parameters)        \
    LOADER(GL_ARB_texture_compression)     \
    LOADER(GL_ARB_transpose_matrix)        \
    LOADER(GL_ARB_vertex_blend)            \
    LOADER(GL_ARB_vertex_program)          \
    LOADER(GL_ARB_window_pos)

namespace glext {
// Expands the combined list into pointer declarations inside namespace glext. Every LOADER name in
// GLEXT_ARB_LOADERS has a GLEXT_LOADS_ macro of the same suffix in this file. The shared program
// lists are named once through SUBLIST, ahead of the two loaders that splice them. A new extension
// therefore needs both a GLEXT_LOADS_ list and a LOADER entry, placed so that
// GL_ARB_vertex_program stays after GL_ARB_fragment_program.
GLEXT_DECLARE_POINTERS(GLEXT_ARB_LOADERS)
}  // namespace glext
