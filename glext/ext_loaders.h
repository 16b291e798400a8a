/*
 * Lists, as X-macros, the EXT entry points that ExtInit fetches. There is one
 * GLEXT_LOADS_<extension>(X, SUB) macro per extension, and it applies X to one (function-pointer
 * type, entry-point name) pair per line, 80 pairs in all. GLEXT_EXT_LOADERS names the thirteen
 * extensions, and GLEXT_DECLARE_POINTERS is handed that list so the pointer declarations come from
 * these same pairs. The PFN...EXTPROC types come from GL/glext.h, because gl.h alone gives none of
 * them.
 */
#pragma once
// Entry points of the EXT extensions the loader knows. Their suffixed names
// never share a pointer with the core names of the version loaders.
// The pointers live in the loader's namespace because libGL exports
// functions of the same names; each is null until its loader has run.
// Each list is written once and expands as entry_point_list.h describes.

#include <GL/gl.h>  // PFNGL...PROC types
#include <GL/glext.h>

#include "glext/entry_point_list.h"

// With an X that writes "T name;", this list yields PFNGLBLENDCOLOREXTPROC glBlendColorEXT; every
// list here puts the type first and the name second, so one X serves them all.
#define GLEXT_LOADS_GL_EXT_blend_color(X, SUB) \
    X(PFNGLBLENDCOLOREXTPROC, glBlendColorEXT)

// The suffix after GLEXT_LOADS_ is spelled exactly as the name in GLEXT_EXT_LOADERS and in
// glext.h's flag list, GL_EXT_blend_func_separate.
#define GLEXT_LOADS_GL_EXT_blend_func_separate(X, SUB)       \
    X(PFNGLBLENDFUNCSEPARATEEXTPROC, glBlendFuncSeparateEXT)

// Only glBlendEquationEXT is listed here; GL_EXT_blend_subtract, which glext.h also tests, has no
// list in this file.
#define GLEXT_LOADS_GL_EXT_blend_minmax(X, SUB)      \
    X(PFNGLBLENDEQUATIONEXTPROC, glBlendEquationEXT)

// A list may hold any number of X lines joined by trailing backslashes; the last line of each list
// must have none, or the macro swallows the next line.
#define GLEXT_LOADS_GL_EXT_compiled_vertex_array(X, SUB) \
    X(PFNGLLOCKARRAYSEXTPROC, glLockArraysEXT)           \
    X(PFNGLUNLOCKARRAYSEXTPROC, glUnlockArraysEXT)

// The float and double forms of the same call are separate pairs, since each has its own PFN type.
#define GLEXT_LOADS_GL_EXT_cull_vertex(X, SUB)           \
    X(PFNGLCULLPARAMETERFVEXTPROC, glCullParameterfvEXT) \
    X(PFNGLCULLPARAMETERDVEXTPROC, glCullParameterdvEXT)

// Placed between cull_vertex and fog_coord here, as in glext.h's test order, although its flag
// index there is 55 against 40 and 41 for its neighbours.
#define GLEXT_LOADS_GL_EXT_draw_range_elements(X, SUB)       \
    X(PFNGLDRAWRANGEELEMENTSEXTPROC, glDrawRangeElementsEXT)

// Five pairs: the scalar and vector forms of glFogCoord for float and double, then
// glFogCoordPointerEXT.
#define GLEXT_LOADS_GL_EXT_fog_coord(X, SUB)             \
    X(PFNGLFOGCOORDFEXTPROC, glFogCoordfEXT)             \
    X(PFNGLFOGCOORDFVEXTPROC, glFogCoordfvEXT)           \
    X(PFNGLFOGCOORDDEXTPROC, glFogCoorddEXT)             \
    X(PFNGLFOGCOORDDVEXTPROC, glFogCoorddvEXT)           \
    X(PFNGLFOGCOORDPOINTEREXTPROC, glFogCoordPointerEXT)

#define GLEXT_LOADS_GL_EXT_multi_draw_arrays(X, SUB)         \
    X(PFNGLMULTIDRAWARRAYSEXTPROC, glMultiDrawArraysEXT)     \
    X(PFNGLMULTIDRAWELEMENTSEXTPROC, glMultiDrawElementsEXT)

#define GLEXT_LOADS_GL_EXT_point_parameters(X, SUB)        \
    X(PFNGLPOINTPARAMETERFEXTPROC, glPointParameterfEXT)   \
    X(PFNGLPOINTPARAMETERFVEXTPROC, glPointParameterfvEXT)

// Seventeen pairs: a scalar and a vector (v) form for each of the eight component types b, d, f,
// i, s, ub, ui and us, then the pointer call; 8 × 2 + 1 = 17.
#define GLEXT_LOADS_GL_EXT_secondary_color(X, SUB)                   \
    X(PFNGLSECONDARYCOLOR3BEXTPROC, glSecondaryColor3bEXT)           \
    X(PFNGLSECONDARYCOLOR3BVEXTPROC, glSecondaryColor3bvEXT)         \
    X(PFNGLSECONDARYCOLOR3DEXTPROC, glSecondaryColor3dEXT)           \
    X(PFNGLSECONDARYCOLOR3DVEXTPROC, glSecondaryColor3dvEXT)         \
    X(PFNGLSECONDARYCOLOR3FEXTPROC, glSecondaryColor3fEXT)           \
    X(PFNGLSECONDARYCOLOR3FVEXTPROC, glSecondaryColor3fvEXT)         \
    X(PFNGLSECONDARYCOLOR3IEXTPROC, glSecondaryColor3iEXT)           \
    X(PFNGLSECONDARYCOLOR3IVEXTPROC, glSecondaryColor3ivEXT)         \
    X(PFNGLSECONDARYCOLOR3SEXTPROC, glSecondaryColor3sEXT)           \
    X(PFNGLSECONDARYCOLOR3SVEXTPROC, glSecondaryColor3svEXT)         \
    X(PFNGLSECONDARYCOLOR3UBEXTPROC, glSecondaryColor3ubEXT)         \
    X(PFNGLSECONDARYCOLOR3UBVEXTPROC, glSecondaryColor3ubvEXT)       \
    X(PFNGLSECONDARYCOLOR3UIEXTPROC, glSecondaryColor3uiEXT)         \
    X(PFNGLSECONDARYCOLOR3UIVEXTPROC, glSecondaryColor3uivEXT)       \
    X(PFNGLSECONDARYCOLOR3USEXTPROC, glSecondaryColor3usEXT)         \
    X(PFNGLSECONDARYCOLOR3USVEXTPROC, glSecondaryColor3usvEXT)       \
    X(PFNGLSECONDARYCOLORPOINTEREXTPROC, glSecondaryColorPointerEXT)

#define GLEXT_LOADS_GL_EXT_stencil_two_side(X, SUB)          \
    X(PFNGLACTIVESTENCILFACEEXTPROC, glActiveStencilFaceEXT)

// The longest list, 42 of the 80 pairs in this file; when adding to it, keep the backslash on
// every line but the last.
#define GLEXT_LOADS_GL_EXT_vertex_shader(X, SUB)                             \
    X(PFNGLBEGINVERTEXSHADEREXTPROC, glBeginVertexShaderEXT)                 \
    X(PFNGLENDVERTEXSHADEREXTPROC, glEndVertexShaderEXT)                     \
    X(PFNGLBINDVERTEXSHADEREXTPROC, glBindVertexShaderEXT)                   \
    X(PFNGLGENVERTEXSHADERSEXTPROC, glGenVertexShadersEXT)                   \
    X(PFNGLDELETEVERTEXSHADEREXTPROC, glDeleteVertexShaderEXT)               \
    X(PFNGLSHADEROP1EXTPROC, glShaderOp1EXT)                                 \
    X(PFNGLSHADEROP2EXTPROC, glShaderOp2EXT)                                 \
    X(PFNGLSHADEROP3EXTPROC, glShaderOp3EXT)                                 \
    X(PFNGLSWIZZLEEXTPROC, glSwizzleEXT)                                     \
    X(PFNGLWRITEMASKEXTPROC, glWriteMaskEXT)                                 \
    X(PFNGLINSERTCOMPONENTEXTPROC, glInsertComponentEXT)                     \
    X(PFNGLEXTRACTCOMPONENTEXTPROC, glExtractComponentEXT)                   \
    X(PFNGLGENSYMBOLSEXTPROC, glGenSymbolsEXT)                               \
    X(PFNGLSETINVARIANTEXTPROC, glSetInvariantEXT)                           \
    X(PFNGLSETLOCALCONSTANTEXTPROC, glSetLocalConstantEXT)                   \
    X(PFNGLVARIANTBVEXTPROC, glVariantbvEXT)                                 \
    X(PFNGLVARIANTSVEXTPROC, glVariantsvEXT)                                 \
    X(PFNGLVARIANTIVEXTPROC, glVariantivEXT)                                 \
    X(PFNGLVARIANTFVEXTPROC, glVariantfvEXT)                                 \
    X(PFNGLVARIANTDVEXTPROC, glVariantdvEXT)                                 \
    X(PFNGLVARIANTUBVEXTPROC, glVariantubvEXT)                               \
    X(PFNGLVARIANTUSVEXTPROC, glVariantusvEXT)                               \
    X(PFNGLVARIANTUIVEXTPROC, glVariantuivEXT)                               \
    X(PFNGLVARIANTPOINTEREXTPROC, glVariantPointerEXT)                       \
    X(PFNGLENABLEVARIANTCLIENTSTATEEXTPROC, glEnableVariantClientStateEXT)   \
    X(PFNGLDISABLEVARIANTCLIENTSTATEEXTPROC, glDisableVariantClientStateEXT) \
    X(PFNGLBINDLIGHTPARAMETEREXTPROC, glBindLightParameterEXT)               \
    X(PFNGLBINDMATERIALPARAMETEREXTPROC, glBindMaterialParameterEXT)         \
    X(PFNGLBINDTEXGENPARAMETEREXTPROC, glBindTexGenParameterEXT)             \
    X(PFNGLBINDTEXTUREUNITPARAMETEREXTPROC, glBindTextureUnitParameterEXT)   \
    X(PFNGLBINDPARAMETEREXTPROC, glBindParameterEXT)                         \
    X(PFNGLISVARIANTENABLEDEXTPROC, glIsVariantEnabledEXT)                   \
    X(PFNGLGETVARIANTBOOLEANVEXTPROC, glGetVariantBooleanvEXT)               \
    X(PFNGLGETVARIANTINTEGERVEXTPROC, glGetVariantIntegervEXT)               \
    X(PFNGLGETVARIANTFLOATVEXTPROC, glGetVariantFloatvEXT)                   \
    X(PFNGLGETVARIANTPOINTERVEXTPROC, glGetVariantPointervEXT)               \
    X(PFNGLGETINVARIANTBOOLEANVEXTPROC, glGetInvariantBooleanvEXT)           \
    X(PFNGLGETINVARIANTINTEGERVEXTPROC, glGetInvariantIntegervEXT)           \
    X(PFNGLGETINVARIANTFLOATVEXTPROC, glGetInvariantFloatvEXT)               \
    X(PFNGLGETLOCALCONSTANTBOOLEANVEXTPROC, glGetLocalConstantBooleanvEXT)   \
    X(PFNGLGETLOCALCONSTANTINTEGERVEXTPROC, glGetLocalConstantIntegervEXT)   \
    X(PFNGLGETLOCALCONSTANTFLOATVEXTPROC, glGetLocalConstantFloatvEXT)

// Three pairs; vertex_weighting is also the last name in GLEXT_EXT_LOADERS.
#define GLEXT_LOADS_GL_EXT_vertex_weighting(X, SUB)              \
    X(PFNGLVERTEXWEIGHTFEXTPROC, glVertexWeightfEXT)             \
    X(PFNGLVERTEXWEIGHTFVEXTPROC, glVertexWeightfvEXT)           \
    X(PFNGLVERTEXWEIGHTPOINTEREXTPROC, glVertexWeightPointerEXT)

// The loaders in the order ExtInit runs them.
#define GLEXT_EXT_LOADERS(LOADER, SUBLIST) \
    LOADER(GL_EXT_blend_color)             \
    LOADER(GL_EXT_blend_func_separate)     \
    LOADER(GL_EXT_blend_minmax)            \
    LOADER(GL_EXT_compiled_vertex_array)   \
    LOADER(GL_EXT_cull_vertex)             \
    LOADER(GL_EXT_draw_range_elements)     \
    LOADER(GL_EXT_fog_coord)               \
    LOADER(GL_EXT_multi_draw_arrays)       \
    LOADER(GL_EXT_point_parameters)        \
    LOADER(GL_EXT_secondary_color)         \
    LOADER(GL_EXT_stencil_two_side)        \
    LOADER(GL_EXT_vertex_shader)           \
    LOADER(GL_EXT_vertex_weighting)

namespace glext {
// Expanded inside namespace glext, so each pointer is named glext::glBlendColorEXT and so on; code
// outside the namespace must write the qualified name to reach it.
GLEXT_DECLARE_POINTERS(GLEXT_EXT_LOADERS)
}  // namespace glext
