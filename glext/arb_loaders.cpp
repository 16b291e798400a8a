/*
 * Holds the entry-point pointers of eleven OpenGL ARB extensions and fills them one extension at a
 * time. Every pointer starts as nullptr, so code can test it before calling. ArbEntryPoints hands
 * out all of them as a single table of GLEXT_SLOT entries. Each ExtLoad_ function looks up its
 * extension's entry in extFlags and, only when that is set, runs GLEXT_FETCH on the pointers the
 * extension needs. The loaders read the flags and nothing else, so extension detection must fill
 * extFlags before any of them runs; a loader run earlier returns without fetching.
 */
#include "glext/arb_loaders.h"

#include "glext/version_loaders.h"  // glBlendColor, glBlendEquation
#include "glext/glext_local.h"

namespace glext {

// GL_ARB_fragment_program
PFNGLPROGRAMSTRINGARBPROC glProgramStringARB = nullptr;
// The program-object functions: besides this extension's loader, the vertex-program loader also
// fetches every one of them, so they are filled when either flag is set.
PFNGLBINDPROGRAMARBPROC glBindProgramARB = nullptr;
PFNGLDELETEPROGRAMSARBPROC glDeleteProgramsARB = nullptr;
PFNGLGENPROGRAMSARBPROC glGenProgramsARB = nullptr;
PFNGLPROGRAMENVPARAMETER4DARBPROC glProgramEnvParameter4dARB = nullptr;
PFNGLPROGRAMENVPARAMETER4DVARBPROC glProgramEnvParameter4dvARB = nullptr;
PFNGLPROGRAMENVPARAMETER4FARBPROC glProgramEnvParameter4fARB = nullptr;
PFNGLPROGRAMENVPARAMETER4FVARBPROC glProgramEnvParameter4fvARB = nullptr;
PFNGLPROGRAMLOCALPARAMETER4DARBPROC glProgramLocalParameter4dARB = nullptr;
PFNGLPROGRAMLOCALPARAMETER4DVARBPROC glProgramLocalParameter4dvARB = nullptr;
PFNGLPROGRAMLOCALPARAMETER4FARBPROC glProgramLocalParameter4fARB = nullptr;
PFNGLPROGRAMLOCALPARAMETER4FVARBPROC glProgramLocalParameter4fvARB = nullptr;
PFNGLGETPROGRAMENVPARAMETERDVARBPROC glGetProgramEnvParameterdvARB = nullptr;
PFNGLGETPROGRAMENVPARAMETERFVARBPROC glGetProgramEnvParameterfvARB = nullptr;
PFNGLGETPROGRAMLOCALPARAMETERDVARBPROC glGetProgramLocalParameterdvARB = nullptr;
PFNGLGETPROGRAMLOCALPARAMETERFVARBPROC glGetProgramLocalParameterfvARB = nullptr;
PFNGLGETPROGRAMIVARBPROC glGetProgramivARB = nullptr;
PFNGLGETPROGRAMSTRINGARBPROC glGetProgramStringARB = nullptr;
PFNGLISPROGRAMARBPROC glIsProgramARB = nullptr;

// GL_ARB_imaging
PFNGLCOLORTABLEPROC glColorTable = nullptr;
// Color tables, convolution filters, histogram and minmax. The imaging loader also fetches
// glBlendColor and glBlendEquation, but those two are defined outside this file (declared through
// version_loaders.h) and have no slot in this file's table.
PFNGLCOLORTABLEPARAMETERFVPROC glColorTableParameterfv = nullptr;
PFNGLCOLORTABLEPARAMETERIVPROC glColorTableParameteriv = nullptr;
PFNGLCOPYCOLORTABLEPROC glCopyColorTable = nullptr;
PFNGLGETCOLORTABLEPROC glGetColorTable = nullptr;
PFNGLGETCOLORTABLEPARAMETERFVPROC glGetColorTableParameterfv = nullptr;
PFNGLGETCOLORTABLEPARAMETERIVPROC glGetColorTableParameteriv = nullptr;
PFNGLCOLORSUBTABLEPROC glColorSubTable = nullptr;
PFNGLCOPYCOLORSUBTABLEPROC glCopyColorSubTable = nullptr;
PFNGLCONVOLUTIONFILTER1DPROC glConvolutionFilter1D = nullptr;
PFNGLCONVOLUTIONFILTER2DPROC glConvolutionFilter2D = nullptr;
PFNGLCONVOLUTIONPARAMETERFPROC glConvolutionParameterf = nullptr;
PFNGLCONVOLUTIONPARAMETERFVPROC glConvolutionParameterfv = nullptr;
PFNGLCONVOLUTIONPARAMETERIPROC glConvolutionParameteri = nullptr;
PFNGLCONVOLUTIONPARAMETERIVPROC glConvolutionParameteriv = nullptr;
PFNGLCOPYCONVOLUTIONFILTER1DPROC glCopyConvolutionFilter1D = nullptr;
PFNGLCOPYCONVOLUTIONFILTER2DPROC glCopyConvolutionFilter2D = nullptr;
PFNGLGETCONVOLUTIONFILTERPROC glGetConvolutionFilter = nullptr;
PFNGLGETCONVOLUTIONPARAMETERFVPROC glGetConvolutionParameterfv = nullptr;
PFNGLGETCONVOLUTIONPARAMETERIVPROC glGetConvolutionParameteriv = nullptr;
PFNGLGETSEPARABLEFILTERPROC glGetSeparableFilter = nullptr;
PFNGLSEPARABLEFILTER2DPROC glSeparableFilter2D = nullptr;
PFNGLGETHISTOGRAMPROC glGetHistogram = nullptr;
PFNGLGETHISTOGRAMPARAMETERFVPROC glGetHistogramParameterfv = nullptr;
PFNGLGETHISTOGRAMPARAMETERIVPROC glGetHistogramParameteriv = nullptr;
PFNGLGETMINMAXPROC glGetMinmax = nullptr;
PFNGLGETMINMAXPARAMETERFVPROC glGetMinmaxParameterfv = nullptr;
PFNGLGETMINMAXPARAMETERIVPROC glGetMinmaxParameteriv = nullptr;
PFNGLHISTOGRAMPROC glHistogram = nullptr;
PFNGLMINMAXPROC glMinmax = nullptr;
PFNGLRESETHISTOGRAMPROC glResetHistogram = nullptr;
PFNGLRESETMINMAXPROC glResetMinmax = nullptr;

// GL_ARB_matrix_palette
PFNGLCURRENTPALETTEMATRIXARBPROC glCurrentPaletteMatrixARB = nullptr;
// Palette matrix selection and per-vertex matrix indices in unsigned byte, short and int forms,
// plus the index array pointer.
PFNGLMATRIXINDEXUBVARBPROC glMatrixIndexubvARB = nullptr;
PFNGLMATRIXINDEXUSVARBPROC glMatrixIndexusvARB = nullptr;
PFNGLMATRIXINDEXUIVARBPROC glMatrixIndexuivARB = nullptr;
PFNGLMATRIXINDEXPOINTERARBPROC glMatrixIndexPointerARB = nullptr;

// GL_ARB_multisample
PFNGLSAMPLECOVERAGEARBPROC glSampleCoverageARB = nullptr;

// GL_ARB_multitexture
PFNGLACTIVETEXTUREARBPROC glActiveTextureARB = nullptr;
// The two selectors for the active server and client texture unit, then 32 coordinate setters: 1
// to 4 components, each in d, f, i and s types and each as scalar and v (array) form, 4 x 4 x 2 =
// 32.
PFNGLCLIENTACTIVETEXTUREARBPROC glClientActiveTextureARB = nullptr;
PFNGLMULTITEXCOORD1DARBPROC glMultiTexCoord1dARB = nullptr;
PFNGLMULTITEXCOORD1DVARBPROC glMultiTexCoord1dvARB = nullptr;
PFNGLMULTITEXCOORD1FARBPROC glMultiTexCoord1fARB = nullptr;
PFNGLMULTITEXCOORD1FVARBPROC glMultiTexCoord1fvARB = nullptr;
PFNGLMULTITEXCOORD1IARBPROC glMultiTexCoord1iARB = nullptr;
PFNGLMULTITEXCOORD1IVARBPROC glMultiTexCoord1ivARB = nullptr;
PFNGLMULTITEXCOORD1SARBPROC glMultiTexCoord1sARB = nullptr;
PFNGLMULTITEXCOORD1SVARBPROC glMultiTexCoord1svARB = nullptr;
PFNGLMULTITEXCOORD2DARBPROC glMultiTexCoord2dARB = nullptr;
PFNGLMULTITEXCOORD2DVARBPROC glMultiTexCoord2dvARB = nullptr;
PFNGLMULTITEXCOORD2FARBPROC glMultiTexCoord2fARB = nullptr;
PFNGLMULTITEXCOORD2FVARBPROC glMultiTexCoord2fvARB = nullptr;
PFNGLMULTITEXCOORD2IARBPROC glMultiTexCoord2iARB = nullptr;
PFNGLMULTITEXCOORD2IVARBPROC glMultiTexCoord2ivARB = nullptr;
PFNGLMULTITEXCOORD2SARBPROC glMultiTexCoord2sARB = nullptr;
PFNGLMULTITEXCOORD2SVARBPROC glMultiTexCoord2svARB = nullptr;
PFNGLMULTITEXCOORD3DARBPROC glMultiTexCoord3dARB = nullptr;
PFNGLMULTITEXCOORD3DVARBPROC glMultiTexCoord3dvARB = nullptr;
PFNGLMULTITEXCOORD3FARBPROC glMultiTexCoord3fARB = nullptr;
PFNGLMULTITEXCOORD3FVARBPROC glMultiTexCoord3fvARB = nullptr;
PFNGLMULTITEXCOORD3IARBPROC glMultiTexCoord3iARB = nullptr;
PFNGLMULTITEXCOORD3IVARBPROC glMultiTexCoord3ivARB = nullptr;
PFNGLMULTITEXCOORD3SARBPROC glMultiTexCoord3sARB = nullptr;
PFNGLMULTITEXCOORD3SVARBPROC glMultiTexCoord3svARB = nullptr;
PFNGLMULTITEXCOORD4DARBPROC glMultiTexCoord4dARB = nullptr;
PFNGLMULTITEXCOORD4DVARBPROC glMultiTexCoord4dvARB = nullptr;
PFNGLMULTITEXCOORD4FARBPROC glMultiTexCoord4fARB = nullptr;
PFNGLMULTITEXCOORD4FVARBPROC glMultiTexCoord4fvARB = nullptr;
PFNGLMULTITEXCOORD4IARBPROC glMultiTexCoord4iARB = nullptr;
PFNGLMULTITEXCOORD4IVARBPROC glMultiTexCoord4ivARB = nullptr;
PFNGLMULTITEXCOORD4SARBPROC glMultiTexCoord4sARB = nullptr;
PFNGLMULTITEXCOORD4SVARBPROC glMultiTexCoord4svARB = nullptr;

// GL_ARB_point_parameters
PFNGLPOINTPARAMETERFARBPROC glPointParameterfARB = nullptr;
// Scalar and array form of the point-parameter setter.
PFNGLPOINTPARAMETERFVARBPROC glPointParameterfvARB = nullptr;

// GL_ARB_texture_compression
PFNGLCOMPRESSEDTEXIMAGE3DARBPROC glCompressedTexImage3DARB = nullptr;
// Upload and sub-image upload of already compressed data for 1D, 2D and 3D textures, and the
// read-back of a compressed image.
PFNGLCOMPRESSEDTEXIMAGE2DARBPROC glCompressedTexImage2DARB = nullptr;
PFNGLCOMPRESSEDTEXIMAGE1DARBPROC glCompressedTexImage1DARB = nullptr;
PFNGLCOMPRESSEDTEXSUBIMAGE3DARBPROC glCompressedTexSubImage3DARB = nullptr;
PFNGLCOMPRESSEDTEXSUBIMAGE2DARBPROC glCompressedTexSubImage2DARB = nullptr;
PFNGLCOMPRESSEDTEXSUBIMAGE1DARBPROC glCompressedTexSubImage1DARB = nullptr;
PFNGLGETCOMPRESSEDTEXIMAGEARBPROC glGetCompressedTexImageARB = nullptr;

// GL_ARB_transpose_matrix
PFNGLLOADTRANSPOSEMATRIXFARBPROC glLoadTransposeMatrixfARB = nullptr;
// Load and multiply with row-major matrices, each in float and double.
PFNGLLOADTRANSPOSEMATRIXDARBPROC glLoadTransposeMatrixdARB = nullptr;
PFNGLMULTTRANSPOSEMATRIXFARBPROC glMultTransposeMatrixfARB = nullptr;
PFNGLMULTTRANSPOSEMATRIXDARBPROC glMultTransposeMatrixdARB = nullptr;

// GL_ARB_vertex_blend
PFNGLWEIGHTBVARBPROC glWeightbvARB = nullptr;
// Vertex weights in eight element types, the weight array pointer and the setter for the number of
// blended units: ten pointers.
PFNGLWEIGHTSVARBPROC glWeightsvARB = nullptr;
PFNGLWEIGHTIVARBPROC glWeightivARB = nullptr;
PFNGLWEIGHTFVARBPROC glWeightfvARB = nullptr;
PFNGLWEIGHTDVARBPROC glWeightdvARB = nullptr;
PFNGLWEIGHTUBVARBPROC glWeightubvARB = nullptr;
PFNGLWEIGHTUSVARBPROC glWeightusvARB = nullptr;
PFNGLWEIGHTUIVARBPROC glWeightuivARB = nullptr;
PFNGLWEIGHTPOINTERARBPROC glWeightPointerARB = nullptr;
PFNGLVERTEXBLENDARBPROC glVertexBlendARB = nullptr;

// GL_ARB_vertex_program
PFNGLVERTEXATTRIB1SARBPROC glVertexAttrib1sARB = nullptr;
// The attribute setters, the attribute array switches and the attribute queries. The
// program-object functions this extension also uses are those defined under the fragment-program
// heading, which its loader fetches as well.
PFNGLVERTEXATTRIB1FARBPROC glVertexAttrib1fARB = nullptr;
PFNGLVERTEXATTRIB1DARBPROC glVertexAttrib1dARB = nullptr;
PFNGLVERTEXATTRIB2SARBPROC glVertexAttrib2sARB = nullptr;
PFNGLVERTEXATTRIB2FARBPROC glVertexAttrib2fARB = nullptr;
PFNGLVERTEXATTRIB2DARBPROC glVertexAttrib2dARB = nullptr;
PFNGLVERTEXATTRIB3SARBPROC glVertexAttrib3sARB = nullptr;
PFNGLVERTEXATTRIB3FARBPROC glVertexAttrib3fARB = nullptr;
PFNGLVERTEXATTRIB3DARBPROC glVertexAttrib3dARB = nullptr;
PFNGLVERTEXATTRIB4SARBPROC glVertexAttrib4sARB = nullptr;
PFNGLVERTEXATTRIB4FARBPROC glVertexAttrib4fARB = nullptr;
PFNGLVERTEXATTRIB4DARBPROC glVertexAttrib4dARB = nullptr;
PFNGLVERTEXATTRIB4NUBARBPROC glVertexAttrib4NubARB = nullptr;
PFNGLVERTEXATTRIB1SVARBPROC glVertexAttrib1svARB = nullptr;
PFNGLVERTEXATTRIB1FVARBPROC glVertexAttrib1fvARB = nullptr;
PFNGLVERTEXATTRIB1DVARBPROC glVertexAttrib1dvARB = nullptr;
PFNGLVERTEXATTRIB2SVARBPROC glVertexAttrib2svARB = nullptr;
PFNGLVERTEXATTRIB2FVARBPROC glVertexAttrib2fvARB = nullptr;
PFNGLVERTEXATTRIB2DVARBPROC glVertexAttrib2dvARB = nullptr;
PFNGLVERTEXATTRIB3SVARBPROC glVertexAttrib3svARB = nullptr;
PFNGLVERTEXATTRIB3FVARBPROC glVertexAttrib3fvARB = nullptr;
PFNGLVERTEXATTRIB3DVARBPROC glVertexAttrib3dvARB = nullptr;
PFNGLVERTEXATTRIB4BVARBPROC glVertexAttrib4bvARB = nullptr;
PFNGLVERTEXATTRIB4SVARBPROC glVertexAttrib4svARB = nullptr;
PFNGLVERTEXATTRIB4IVARBPROC glVertexAttrib4ivARB = nullptr;
PFNGLVERTEXATTRIB4UBVARBPROC glVertexAttrib4ubvARB = nullptr;
PFNGLVERTEXATTRIB4USVARBPROC glVertexAttrib4usvARB = nullptr;
PFNGLVERTEXATTRIB4UIVARBPROC glVertexAttrib4uivARB = nullptr;
PFNGLVERTEXATTRIB4FVARBPROC glVertexAttrib4fvARB = nullptr;
PFNGLVERTEXATTRIB4DVARBPROC glVertexAttrib4dvARB = nullptr;
PFNGLVERTEXATTRIB4NBVARBPROC glVertexAttrib4NbvARB = nullptr;
PFNGLVERTEXATTRIB4NSVARBPROC glVertexAttrib4NsvARB = nullptr;
PFNGLVERTEXATTRIB4NIVARBPROC glVertexAttrib4NivARB = nullptr;
PFNGLVERTEXATTRIB4NUBVARBPROC glVertexAttrib4NubvARB = nullptr;
PFNGLVERTEXATTRIB4NUSVARBPROC glVertexAttrib4NusvARB = nullptr;
PFNGLVERTEXATTRIB4NUIVARBPROC glVertexAttrib4NuivARB = nullptr;
PFNGLVERTEXATTRIBPOINTERARBPROC glVertexAttribPointerARB = nullptr;
PFNGLENABLEVERTEXATTRIBARRAYARBPROC glEnableVertexAttribArrayARB = nullptr;
PFNGLDISABLEVERTEXATTRIBARRAYARBPROC glDisableVertexAttribArrayARB = nullptr;
PFNGLGETVERTEXATTRIBDVARBPROC glGetVertexAttribdvARB = nullptr;
PFNGLGETVERTEXATTRIBFVARBPROC glGetVertexAttribfvARB = nullptr;
PFNGLGETVERTEXATTRIBIVARBPROC glGetVertexAttribivARB = nullptr;
PFNGLGETVERTEXATTRIBPOINTERVARBPROC glGetVertexAttribPointervARB = nullptr;

// GL_ARB_window_pos
PFNGLWINDOWPOS2DARBPROC glWindowPos2dARB = nullptr;
// Raster positions set directly in window coordinates: 2 and 3 components, in d, f, i and s types,
// each scalar and v form, 2 x 4 x 2 = 16 pointers.
PFNGLWINDOWPOS2FARBPROC glWindowPos2fARB = nullptr;
PFNGLWINDOWPOS2IARBPROC glWindowPos2iARB = nullptr;
PFNGLWINDOWPOS2SARBPROC glWindowPos2sARB = nullptr;
PFNGLWINDOWPOS2DVARBPROC glWindowPos2dvARB = nullptr;
PFNGLWINDOWPOS2FVARBPROC glWindowPos2fvARB = nullptr;
PFNGLWINDOWPOS2IVARBPROC glWindowPos2ivARB = nullptr;
PFNGLWINDOWPOS2SVARBPROC glWindowPos2svARB = nullptr;
PFNGLWINDOWPOS3DARBPROC glWindowPos3dARB = nullptr;
PFNGLWINDOWPOS3FARBPROC glWindowPos3fARB = nullptr;
PFNGLWINDOWPOS3IARBPROC glWindowPos3iARB = nullptr;
PFNGLWINDOWPOS3SARBPROC glWindowPos3sARB = nullptr;
PFNGLWINDOWPOS3DVARBPROC glWindowPos3dvARB = nullptr;
PFNGLWINDOWPOS3FVARBPROC glWindowPos3fvARB = nullptr;
PFNGLWINDOWPOS3IVARBPROC glWindowPos3ivARB = nullptr;
PFNGLWINDOWPOS3SVARBPROC glWindowPos3svARB = nullptr;

namespace {
// One slot for every pointer defined above, in declaration order and under the same grouping;
// glBlendColor and glBlendEquation are not among them. A new pointer has to be defined above,
// listed here and fetched in its loader, or the table and the loaders no longer describe the same
// set.
const EntryPointSlot kSlots[] = {
    GLEXT_SLOT(glProgramStringARB),
    GLEXT_SLOT(glBindProgramARB),
    GLEXT_SLOT(glDeleteProgramsARB),
    GLEXT_SLOT(glGenProgramsARB),
    GLEXT_SLOT(glProgramEnvParameter4dARB),
    GLEXT_SLOT(glProgramEnvParameter4dvARB),
    GLEXT_SLOT(glProgramEnvParameter4fARB),
    GLEXT_SLOT(glProgramEnvParameter4fvARB),
    GLEXT_SLOT(glProgramLocalParameter4dARB),
    GLEXT_SLOT(glProgramLocalParameter4dvARB),
    GLEXT_SLOT(glProgramLocalParameter4fARB),
    GLEXT_SLOT(glProgramLocalParameter4fvARB),
    GLEXT_SLOT(glGetProgramEnvParameterdvARB),
    GLEXT_SLOT(glGetProgramEnvParameterfvARB),
    GLEXT_SLOT(glGetProgramLocalParameterdvARB),
    GLEXT_SLOT(glGetProgramLocalParameterfvARB),
    GLEXT_SLOT(glGetProgramivARB),
    GLEXT_SLOT(glGetProgramStringARB),
    GLEXT_SLOT(glIsProgramARB),
    GLEXT_SLOT(glColorTable),
    GLEXT_SLOT(glColorTableParameterfv),
    GLEXT_SLOT(glColorTableParameteriv),
    GLEXT_SLOT(glCopyColorTable),
    GLEXT_SLOT(glGetColorTable),
    GLEXT_SLOT(glGetColorTableParameterfv),
    GLEXT_SLOT(glGetColorTableParameteriv),
    GLEXT_SLOT(glColorSubTable),
    GLEXT_SLOT(glCopyColorSubTable),
    GLEXT_SLOT(glConvolutionFilter1D),
    GLEXT_SLOT(glConvolutionFilter2D),
    GLEXT_SLOT(glConvolutionParameterf),
    GLEXT_SLOT(glConvolutionParameterfv),
    GLEXT_SLOT(glConvolutionParameteri),
    GLEXT_SLOT(glConvolutionParameteriv),
    GLEXT_SLOT(glCopyConvolutionFilter1D),
    GLEXT_SLOT(glCopyConvolutionFilter2D),
    GLEXT_SLOT(glGetConvolutionFilter),
    GLEXT_SLOT(glGetConvolutionParameterfv),
    GLEXT_SLOT(glGetConvolutionParameteriv),
    GLEXT_SLOT(glGetSeparableFilter),
    GLEXT_SLOT(glSeparableFilter2D),
    GLEXT_SLOT(glGetHistogram),
    GLEXT_SLOT(glGetHistogramParameterfv),
    GLEXT_SLOT(glGetHistogramParameteriv),
    GLEXT_SLOT(glGetMinmax),
    GLEXT_SLOT(glGetMinmaxParameterfv),
    GLEXT_SLOT(glGetMinmaxParameteriv),
    GLEXT_SLOT(glHistogram),
    GLEXT_SLOT(glMinmax),
    GLEXT_SLOT(glResetHistogram),
    GLEXT_SLOT(glResetMinmax),
    GLEXT_SLOT(glCurrentPaletteMatrixARB),
    GLEXT_SLOT(glMatrixIndexubvARB),
    GLEXT_SLOT(glMatrixIndexusvARB),
    GLEXT_SLOT(glMatrixIndexuivARB),
    GLEXT_SLOT(glMatrixIndexPointerARB),
    GLEXT_SLOT(glSampleCoverageARB),
    GLEXT_SLOT(glActiveTextureARB),
    GLEXT_SLOT(glClientActiveTextureARB),
    GLEXT_SLOT(glMultiTexCoord1dARB),
    GLEXT_SLOT(glMultiTexCoord1dvARB),
    GLEXT_SLOT(glMultiTexCoord1fARB),
    GLEXT_SLOT(glMultiTexCoord1fvARB),
    GLEXT_SLOT(glMultiTexCoord1iARB),
    GLEXT_SLOT(glMultiTexCoord1ivARB),
    GLEXT_SLOT(glMultiTexCoord1sARB),
    GLEXT_SLOT(glMultiTexCoord1svARB),
    GLEXT_SLOT(glMultiTexCoord2dARB),
    GLEXT_SLOT(glMultiTexCoord2dvARB),
    GLEXT_SLOT(glMultiTexCoord2fARB),
    GLEXT_SLOT(glMultiTexCoord2fvARB),
    GLEXT_SLOT(glMultiTexCoord2iARB),
    GLEXT_SLOT(glMultiTexCoord2ivARB),
    GLEXT_SLOT(glMultiTexCoord2sARB),
    GLEXT_SLOT(glMultiTexCoord2svARB),
    GLEXT_SLOT(glMultiTexCoord3dARB),
    GLEXT_SLOT(glMultiTexCoord3dvARB),
    GLEXT_SLOT(glMultiTexCoord3fARB),
    GLEXT_SLOT(glMultiTexCoord3fvARB),
    GLEXT_SLOT(glMultiTexCoord3iARB),
    GLEXT_SLOT(glMultiTexCoord3ivARB),
    GLEXT_SLOT(glMultiTexCoord3sARB),
    GLEXT_SLOT(glMultiTexCoord3svARB),
    GLEXT_SLOT(glMultiTexCoord4dARB),
    GLEXT_SLOT(glMultiTexCoord4dvARB),
    GLEXT_SLOT(glMultiTexCoord4fARB),
    GLEXT_SLOT(glMultiTexCoord4fvARB),
    GLEXT_SLOT(glMultiTexCoord4iARB),
    GLEXT_SLOT(glMultiTexCoord4ivARB),
    GLEXT_SLOT(glMultiTexCoord4sARB),
    GLEXT_SLOT(glMultiTexCoord4svARB),
    GLEXT_SLOT(glPointParameterfARB),
    GLEXT_SLOT(glPointParameterfvARB),
    GLEXT_SLOT(glCompressedTexImage3DARB),
    GLEXT_SLOT(glCompressedTexImage2DARB),
    GLEXT_SLOT(glCompressedTexImage1DARB),
    GLEXT_SLOT(glCompressedTexSubImage3DARB),
    GLEXT_SLOT(glCompressedTexSubImage2DARB),
    GLEXT_SLOT(glCompressedTexSubImage1DARB),
    GLEXT_SLOT(glGetCompressedTexImageARB),
    GLEXT_SLOT(glLoadTransposeMatrixfARB),
    GLEXT_SLOT(glLoadTransposeMatrixdARB),
    GLEXT_SLOT(glMultTransposeMatrixfARB),
    GLEXT_SLOT(glMultTransposeMatrixdARB),
    GLEXT_SLOT(glWeightbvARB),
    GLEXT_SLOT(glWeightsvARB),
    GLEXT_SLOT(glWeightivARB),
    GLEXT_SLOT(glWeightfvARB),
    GLEXT_SLOT(glWeightdvARB),
    GLEXT_SLOT(glWeightubvARB),
    GLEXT_SLOT(glWeightusvARB),
    GLEXT_SLOT(glWeightuivARB),
    GLEXT_SLOT(glWeightPointerARB),
    GLEXT_SLOT(glVertexBlendARB),
    GLEXT_SLOT(glVertexAttrib1sARB),
    GLEXT_SLOT(glVertexAttrib1fARB),
    GLEXT_SLOT(glVertexAttrib1dARB),
    GLEXT_SLOT(glVertexAttrib2sARB),
    GLEXT_SLOT(glVertexAttrib2fARB),
    GLEXT_SLOT(glVertexAttrib2dARB),
    GLEXT_SLOT(glVertexAttrib3sARB),
    GLEXT_SLOT(glVertexAttrib3fARB),
    GLEXT_SLOT(glVertexAttrib3dARB),
    GLEXT_SLOT(glVertexAttrib4sARB),
    GLEXT_SLOT(glVertexAttrib4fARB),
    GLEXT_SLOT(glVertexAttrib4dARB),
    GLEXT_SLOT(glVertexAttrib4NubARB),
    GLEXT_SLOT(glVertexAttrib1svARB),
    GLEXT_SLOT(glVertexAttrib1fvARB),
    GLEXT_SLOT(glVertexAttrib1dvARB),
    GLEXT_SLOT(glVertexAttrib2svARB),
    GLEXT_SLOT(glVertexAttrib2fvARB),
    GLEXT_SLOT(glVertexAttrib2dvARB),
    GLEXT_SLOT(glVertexAttrib3svARB),
    GLEXT_SLOT(glVertexAttrib3fvARB),
    GLEXT_SLOT(glVertexAttrib3dvARB),
    GLEXT_SLOT(glVertexAttrib4bvARB),
    GLEXT_SLOT(glVertexAttrib4svARB),
    GLEXT_SLOT(glVertexAttrib4ivARB),
    GLEXT_SLOT(glVertexAttrib4ubvARB),
    GLEXT_SLOT(glVertexAttrib4usvARB),
    GLEXT_SLOT(glVertexAttrib4uivARB),
    GLEXT_SLOT(glVertexAttrib4fvARB),
    GLEXT_SLOT(glVertexAttrib4dvARB),
    GLEXT_SLOT(glVertexAttrib4NbvARB),
    GLEXT_SLOT(glVertexAttrib4NsvARB),
    GLEXT_SLOT(glVertexAttrib4NivARB),
    GLEXT_SLOT(glVertexAttrib4NubvARB),
    GLEXT_SLOT(glVertexAttrib4NusvARB),
    GLEXT_SLOT(glVertexAttrib4NuivARB),
    GLEXT_SLOT(glVertexAttribPointerARB),
    GLEXT_SLOT(glEnableVertexAttribArrayARB),
    GLEXT_SLOT(glDisableVertexAttribArrayARB),
    GLEXT_SLOT(glGetVertexAttribdvARB),
    GLEXT_SLOT(glGetVertexAttribfvARB),
    GLEXT_SLOT(glGetVertexAttribivARB),
    GLEXT_SLOT(glGetVertexAttribPointervARB),
    GLEXT_SLOT(glWindowPos2dARB),
    GLEXT_SLOT(glWindowPos2fARB),
    GLEXT_SLOT(glWindowPos2iARB),
    GLEXT_SLOT(glWindowPos2sARB),
    GLEXT_SLOT(glWindowPos2dvARB),
    GLEXT_SLOT(glWindowPos2fvARB),
    GLEXT_SLOT(glWindowPos2ivARB),
    GLEXT_SLOT(glWindowPos2svARB),
    GLEXT_SLOT(glWindowPos3dARB),
    GLEXT_SLOT(glWindowPos3fARB),
    GLEXT_SLOT(glWindowPos3iARB),
    GLEXT_SLOT(glWindowPos3sARB),
    GLEXT_SLOT(glWindowPos3dvARB),
    GLEXT_SLOT(glWindowPos3fvARB),
    GLEXT_SLOT(glWindowPos3ivARB),
    GLEXT_SLOT(glWindowPos3svARB),
};
}  // namespace

// The count is derived from the array's size, so it follows the list when slots are added or
// removed: with the 173 slots listed it is 173. The table points into kSlots, a namespace-scope
// constant, so it stays valid for the whole program.
EntryPointTable ArbEntryPoints() { return {kSlots, sizeof kSlots / sizeof kSlots[0]}; }

}  // namespace glext

// Returns without touching any pointer when the extension's flag is not set; the pointers then
// keep whatever they held, nullptr if nothing else has filled them. With the flag set it fetches
// all 19 program-object functions.
void ExtLoad_GL_ARB_fragment_program() {
    if (!extFlags[glext::kGL_ARB_fragment_program]) return;
    GLEXT_FETCH(glProgramStringARB);
    GLEXT_FETCH(glBindProgramARB);
    GLEXT_FETCH(glDeleteProgramsARB);
    GLEXT_FETCH(glGenProgramsARB);
    GLEXT_FETCH(glProgramEnvParameter4dARB);
    GLEXT_FETCH(glProgramEnvParameter4dvARB);
    GLEXT_FETCH(glProgramEnvParameter4fARB);
    GLEXT_FETCH(glProgramEnvParameter4fvARB);
    GLEXT_FETCH(glProgramLocalParameter4dARB);
    GLEXT_FETCH(glProgramLocalParameter4dvARB);
    GLEXT_FETCH(glProgramLocalParameter4fARB);
    GLEXT_FETCH(glProgramLocalParameter4fvARB);
    GLEXT_FETCH(glGetProgramEnvParameterdvARB);
    GLEXT_FETCH(glGetProgramEnvParameterfvARB);
    GLEXT_FETCH(glGetProgramLocalParameterdvARB);
    GLEXT_FETCH(glGetProgramLocalParameterfvARB);
    GLEXT_FETCH(glGetProgramivARB);
    GLEXT_FETCH(glGetProgramStringARB);
    GLEXT_FETCH(glIsProgramARB);
}

// Fetches 34 pointers: the 32 defined above for this extension and, first, glBlendColor and
// glBlendEquation, which are declared through version_loaders.h. Those two are thus filled here
// only while the imaging flag is set.
void ExtLoad_GL_ARB_imaging() {
    if (!extFlags[glext::kGL_ARB_imaging]) return;
    GLEXT_FETCH(glBlendColor);
    GLEXT_FETCH(glBlendEquation);
    GLEXT_FETCH(glColorTable);
    GLEXT_FETCH(glColorTableParameterfv);
    GLEXT_FETCH(glColorTableParameteriv);
    GLEXT_FETCH(glCopyColorTable);
    GLEXT_FETCH(glGetColorTable);
    GLEXT_FETCH(glGetColorTableParameterfv);
    GLEXT_FETCH(glGetColorTableParameteriv);
    GLEXT_FETCH(glColorSubTable);
    GLEXT_FETCH(glCopyColorSubTable);
    GLEXT_FETCH(glConvolutionFilter1D);
    GLEXT_FETCH(glConvolutionFilter2D);
    GLEXT_FETCH(glConvolutionParameterf);
    GLEXT_FETCH(glConvolutionParameterfv);
    GLEXT_FETCH(glConvolutionParameteri);
    GLEXT_FETCH(glConvolutionParameteriv);
    GLEXT_FETCH(glCopyConvolutionFilter1D);
    GLEXT_FETCH(glCopyConvolutionFilter2D);
    GLEXT_FETCH(glGetConvolutionFilter);
    GLEXT_FETCH(glGetConvolutionParameterfv);
    GLEXT_FETCH(glGetConvolutionParameteriv);
    GLEXT_FETCH(glGetSeparableFilter);
    GLEXT_FETCH(glSeparableFilter2D);
    GLEXT_FETCH(glGetHistogram);
    GLEXT_FETCH(glGetHistogramParameterfv);
    GLEXT_FETCH(glGetHistogramParameteriv);
    GLEXT_FETCH(glGetMinmax);
    GLEXT_FETCH(glGetMinmaxParameterfv);
    GLEXT_FETCH(glGetMinmaxParameteriv);
    GLEXT_FETCH(glHistogram);
    GLEXT_FETCH(glMinmax);
    GLEXT_FETCH(glResetHistogram);
    GLEXT_FETCH(glResetMinmax);
}

// Five fetches, skipped entirely when the matrix-palette flag is off.
void ExtLoad_GL_ARB_matrix_palette() {
    if (!extFlags[glext::kGL_ARB_matrix_palette]) return;
    GLEXT_FETCH(glCurrentPaletteMatrixARB);
    GLEXT_FETCH(glMatrixIndexubvARB);
    GLEXT_FETCH(glMatrixIndexusvARB);
    GLEXT_FETCH(glMatrixIndexuivARB);
    GLEXT_FETCH(glMatrixIndexPointerARB);
}

// The single coverage function, fetched only under the multisample flag.
void ExtLoad_GL_ARB_multisample() {
    if (!extFlags[glext::kGL_ARB_multisample]) return;
    GLEXT_FETCH(glSampleCoverageARB);
}

// All 34 multitexture pointers, in the order they are defined: the two unit selectors, then the
// coordinate setters from 1 to 4 components.
void ExtLoad_GL_ARB_multitexture() {
    if (!extFlags[glext::kGL_ARB_multitexture]) return;
    GLEXT_FETCH(glActiveTextureARB);
    GLEXT_FETCH(glClientActiveTextureARB);
    GLEXT_FETCH(glMultiTexCoord1dARB);
    GLEXT_FETCH(glMultiTexCoord1dvARB);
    GLEXT_FETCH(glMultiTexCoord1fARB);
    GLEXT_FETCH(glMultiTexCoord1fvARB);
    GLEXT_FETCH(glMultiTexCoord1iARB);
    GLEXT_FETCH(glMultiTexCoord1ivARB);
    GLEXT_FETCH(glMultiTexCoord1sARB);
    GLEXT_FETCH(glMultiTexCoord1svARB);
    GLEXT_FETCH(glMultiTexCoord2dARB);
    GLEXT_FETCH(glMultiTexCoord2dvARB);
    GLEXT_FETCH(glMultiTexCoord2fARB);
    GLEXT_FETCH(glMultiTexCoord2fvARB);
    GLEXT_FETCH(glMultiTexCoord2iARB);
    GLEXT_FETCH(glMultiTexCoord2ivARB);
    GLEXT_FETCH(glMultiTexCoord2sARB);
    GLEXT_FETCH(glMultiTexCoord2svARB);
    GLEXT_FETCH(glMultiTexCoord3dARB);
    GLEXT_FETCH(glMultiTexCoord3dvARB);
    GLEXT_FETCH(glMultiTexCoord3fARB);
    GLEXT_FETCH(glMultiTexCoord3fvARB);
    GLEXT_FETCH(glMultiTexCoord3iARB);
    GLEXT_FETCH(glMultiTexCoord3ivARB);
    GLEXT_FETCH(glMultiTexCoord3sARB);
    GLEXT_FETCH(glMultiTexCoord3svARB);
    GLEXT_FETCH(glMultiTexCoord4dARB);
    GLEXT_FETCH(glMultiTexCoord4dvARB);
    GLEXT_FETCH(glMultiTexCoord4fARB);
    GLEXT_FETCH(glMultiTexCoord4fvARB);
    GLEXT_FETCH(glMultiTexCoord4iARB);
    GLEXT_FETCH(glMultiTexCoord4ivARB);
    GLEXT_FETCH(glMultiTexCoord4sARB);
    GLEXT_FETCH(glMultiTexCoord4svARB);
}

// Both point-parameter functions, only while the flag is set.
void ExtLoad_GL_ARB_point_parameters() {
    if (!extFlags[glext::kGL_ARB_point_parameters]) return;
    GLEXT_FETCH(glPointParameterfARB);
    GLEXT_FETCH(glPointParameterfvARB);
}

// All seven compressed-texture functions, including the read-back.
void ExtLoad_GL_ARB_texture_compression() {
    if (!extFlags[glext::kGL_ARB_texture_compression]) return;
    GLEXT_FETCH(glCompressedTexImage3DARB);
    GLEXT_FETCH(glCompressedTexImage2DARB);
    GLEXT_FETCH(glCompressedTexImage1DARB);
    GLEXT_FETCH(glCompressedTexSubImage3DARB);
    GLEXT_FETCH(glCompressedTexSubImage2DARB);
    GLEXT_FETCH(glCompressedTexSubImage1DARB);
    GLEXT_FETCH(glGetCompressedTexImageARB);
}

// The four transpose-matrix functions, float and double for load and multiply.
void ExtLoad_GL_ARB_transpose_matrix() {
    if (!extFlags[glext::kGL_ARB_transpose_matrix]) return;
    GLEXT_FETCH(glLoadTransposeMatrixfARB);
    GLEXT_FETCH(glLoadTransposeMatrixdARB);
    GLEXT_FETCH(glMultTransposeMatrixfARB);
    GLEXT_FETCH(glMultTransposeMatrixdARB);
}

// All ten vertex-blend pointers under the one flag.
void ExtLoad_GL_ARB_vertex_blend() {
    if (!extFlags[glext::kGL_ARB_vertex_blend]) return;
    GLEXT_FETCH(glWeightbvARB);
    GLEXT_FETCH(glWeightsvARB);
    GLEXT_FETCH(glWeightivARB);
    GLEXT_FETCH(glWeightfvARB);
    GLEXT_FETCH(glWeightdvARB);
    GLEXT_FETCH(glWeightubvARB);
    GLEXT_FETCH(glWeightusvARB);
    GLEXT_FETCH(glWeightuivARB);
    GLEXT_FETCH(glWeightPointerARB);
    GLEXT_FETCH(glVertexBlendARB);
}

// Fetches 62 pointers: all 43 attribute functions defined for this extension and the 19
// program-object functions defined under the fragment-program heading. A driver that reports only
// vertex programs therefore still gets glBindProgramARB and the rest of the program functions.
void ExtLoad_GL_ARB_vertex_program() {
    if (!extFlags[glext::kGL_ARB_vertex_program]) return;
    GLEXT_FETCH(glVertexAttrib1sARB);
    GLEXT_FETCH(glVertexAttrib1fARB);
    GLEXT_FETCH(glVertexAttrib1dARB);
    GLEXT_FETCH(glVertexAttrib2sARB);
    GLEXT_FETCH(glVertexAttrib2fARB);
    GLEXT_FETCH(glVertexAttrib2dARB);
    GLEXT_FETCH(glVertexAttrib3sARB);
    GLEXT_FETCH(glVertexAttrib3fARB);
    GLEXT_FETCH(glVertexAttrib3dARB);
    GLEXT_FETCH(glVertexAttrib4sARB);
    GLEXT_FETCH(glVertexAttrib4fARB);
    GLEXT_FETCH(glVertexAttrib4dARB);
    GLEXT_FETCH(glVertexAttrib4NubARB);
    GLEXT_FETCH(glVertexAttrib1svARB);
    GLEXT_FETCH(glVertexAttrib1fvARB);
    GLEXT_FETCH(glVertexAttrib1dvARB);
    GLEXT_FETCH(glVertexAttrib2svARB);
    GLEXT_FETCH(glVertexAttrib2fvARB);
    GLEXT_FETCH(glVertexAttrib2dvARB);
    GLEXT_FETCH(glVertexAttrib3svARB);
    GLEXT_FETCH(glVertexAttrib3fvARB);
    GLEXT_FETCH(glVertexAttrib3dvARB);
    GLEXT_FETCH(glVertexAttrib4bvARB);
    GLEXT_FETCH(glVertexAttrib4svARB);
    GLEXT_FETCH(glVertexAttrib4ivARB);
    GLEXT_FETCH(glVertexAttrib4ubvARB);
    GLEXT_FETCH(glVertexAttrib4usvARB);
    GLEXT_FETCH(glVertexAttrib4uivARB);
    GLEXT_FETCH(glVertexAttrib4fvARB);
    GLEXT_FETCH(glVertexAttrib4dvARB);
    GLEXT_FETCH(glVertexAttrib4NbvARB);
    GLEXT_FETCH(glVertexAttrib4NsvARB);
    GLEXT_FETCH(glVertexAttrib4NivARB);
    GLEXT_FETCH(glVertexAttrib4NubvARB);
    GLEXT_FETCH(glVertexAttrib4NusvARB);
    GLEXT_FETCH(glVertexAttrib4NuivARB);
    GLEXT_FETCH(glVertexAttribPointerARB);
    GLEXT_FETCH(glEnableVertexAttribArrayARB);
    GLEXT_FETCH(glDisableVertexAttribArrayARB);
    // From here on come the program-object functions shared with the fragment-program loader; when
    // both flags are set, both loaders fetch them.
    GLEXT_FETCH(glProgramStringARB);
    GLEXT_FETCH(glBindProgramARB);
    GLEXT_FETCH(glDeleteProgramsARB);
    GLEXT_FETCH(glGenProgramsARB);
    GLEXT_FETCH(glProgramEnvParameter4dARB);
    GLEXT_FETCH(glProgramEnvParameter4dvARB);
    GLEXT_FETCH(glProgramEnvParameter4fARB);
    GLEXT_FETCH(glProgramEnvParameter4fvARB);
    GLEXT_FETCH(glProgramLocalParameter4dARB);
    GLEXT_FETCH(glProgramLocalParameter4dvARB);
    GLEXT_FETCH(glProgramLocalParameter4fARB);
    GLEXT_FETCH(glProgramLocalParameter4fvARB);
    GLEXT_FETCH(glGetProgramEnvParameterdvARB);
    GLEXT_FETCH(glGetProgramEnvParameterfvARB);
    GLEXT_FETCH(glGetProgramLocalParameterdvARB);
    GLEXT_FETCH(glGetProgramLocalParameterfvARB);
    GLEXT_FETCH(glGetProgramivARB);
    GLEXT_FETCH(glGetProgramStringARB);
    // The four attribute queries follow the shared program functions, and glIsProgramARB comes
    // last.
    GLEXT_FETCH(glGetVertexAttribdvARB);
    GLEXT_FETCH(glGetVertexAttribfvARB);
    GLEXT_FETCH(glGetVertexAttribivARB);
    GLEXT_FETCH(glGetVertexAttribPointervARB);
    GLEXT_FETCH(glIsProgramARB);
}

// All sixteen window-position functions, fetched only under the window-pos flag.
void ExtLoad_GL_ARB_window_pos() {
    if (!extFlags[glext::kGL_ARB_window_pos]) return;
    GLEXT_FETCH(glWindowPos2dARB);
    GLEXT_FETCH(glWindowPos2fARB);
    GLEXT_FETCH(glWindowPos2iARB);
    GLEXT_FETCH(glWindowPos2sARB);
    GLEXT_FETCH(glWindowPos2dvARB);
    GLEXT_FETCH(glWindowPos2fvARB);
    GLEXT_FETCH(glWindowPos2ivARB);
    GLEXT_FETCH(glWindowPos2svARB);
    GLEXT_FETCH(glWindowPos3dARB);
    GLEXT_FETCH(glWindowPos3fARB);
    GLEXT_FETCH(glWindowPos3iARB);
    GLEXT_FETCH(glWindowPos3sARB);
    GLEXT_FETCH(glWindowPos3dvARB);
    GLEXT_FETCH(glWindowPos3fvARB);
    GLEXT_FETCH(glWindowPos3ivARB);
    GLEXT_FETCH(glWindowPos3svARB);
}
