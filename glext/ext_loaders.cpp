/*
 * Defines the function pointers for thirteen EXT extensions, a file-local table of one row per
 * pointer, and one ExtLoad_GL_EXT_* loader per extension. Every pointer starts as nullptr. A
 * loader tests its extension's extFlags entry, returns at once when it is clear, and otherwise
 * runs GLEXT_FETCH on each of its pointers in definition order. ExtEntryPoints exposes the table
 * with its row count, so a caller can visit all 80 pointers by name. The names, types and order
 * repeat across the three parts, so adding an entry point means editing the definition, the table
 * row and the loader together.
 */
#include "glext/ext_loaders.h"

#include "glext/glext_local.h"

namespace glext {

// GL_EXT_blend_color
PFNGLBLENDCOLOREXTPROC glBlendColorEXT = nullptr;

// GL_EXT_blend_func_separate
PFNGLBLENDFUNCSEPARATEEXTPROC glBlendFuncSeparateEXT = nullptr;

// GL_EXT_blend_minmax
PFNGLBLENDEQUATIONEXTPROC glBlendEquationEXT = nullptr;

// GL_EXT_compiled_vertex_array
PFNGLLOCKARRAYSEXTPROC glLockArraysEXT = nullptr;
// Lock and unlock belong to one extension and pass through one loader call together. Setting the
// flag for one without the other is not possible here.
PFNGLUNLOCKARRAYSEXTPROC glUnlockArraysEXT = nullptr;

// GL_EXT_cull_vertex
PFNGLCULLPARAMETERFVEXTPROC glCullParameterfvEXT = nullptr;
// The fv and dv forms are separate pointers with separate PFN types, and each gets its own row and
// fetch.
PFNGLCULLPARAMETERDVEXTPROC glCullParameterdvEXT = nullptr;

// GL_EXT_draw_range_elements
PFNGLDRAWRANGEELEMENTSEXTPROC glDrawRangeElementsEXT = nullptr;

// GL_EXT_fog_coord
PFNGLFOGCOORDFEXTPROC glFogCoordfEXT = nullptr;
// Five fog-coordinate pointers: float and double in scalar and v forms, plus the array pointer, so
// 2 × 2 + 1 = 5.
PFNGLFOGCOORDFVEXTPROC glFogCoordfvEXT = nullptr;
PFNGLFOGCOORDDEXTPROC glFogCoorddEXT = nullptr;
PFNGLFOGCOORDDVEXTPROC glFogCoorddvEXT = nullptr;
PFNGLFOGCOORDPOINTEREXTPROC glFogCoordPointerEXT = nullptr;

// GL_EXT_multi_draw_arrays
PFNGLMULTIDRAWARRAYSEXTPROC glMultiDrawArraysEXT = nullptr;
// Both multi-draw pointers hang on kGL_EXT_multi_draw_arrays, including the elements form, whose
// name does not match the extension's.
PFNGLMULTIDRAWELEMENTSEXTPROC glMultiDrawElementsEXT = nullptr;

// GL_EXT_point_parameters
PFNGLPOINTPARAMETERFEXTPROC glPointParameterfEXT = nullptr;
// The scalar and vector point-parameter setters are fetched as a pair.
PFNGLPOINTPARAMETERFVEXTPROC glPointParameterfvEXT = nullptr;

// GL_EXT_secondary_color
PFNGLSECONDARYCOLOR3BEXTPROC glSecondaryColor3bEXT = nullptr;
// Seventeen pointers: eight component types (b, d, f, i, s, ub, ui, us), each in a scalar and a v
// form, then the array pointer, so 8 × 2 + 1 = 17.
PFNGLSECONDARYCOLOR3BVEXTPROC glSecondaryColor3bvEXT = nullptr;
PFNGLSECONDARYCOLOR3DEXTPROC glSecondaryColor3dEXT = nullptr;
PFNGLSECONDARYCOLOR3DVEXTPROC glSecondaryColor3dvEXT = nullptr;
PFNGLSECONDARYCOLOR3FEXTPROC glSecondaryColor3fEXT = nullptr;
PFNGLSECONDARYCOLOR3FVEXTPROC glSecondaryColor3fvEXT = nullptr;
PFNGLSECONDARYCOLOR3IEXTPROC glSecondaryColor3iEXT = nullptr;
PFNGLSECONDARYCOLOR3IVEXTPROC glSecondaryColor3ivEXT = nullptr;
PFNGLSECONDARYCOLOR3SEXTPROC glSecondaryColor3sEXT = nullptr;
PFNGLSECONDARYCOLOR3SVEXTPROC glSecondaryColor3svEXT = nullptr;
PFNGLSECONDARYCOLOR3UBEXTPROC glSecondaryColor3ubEXT = nullptr;
PFNGLSECONDARYCOLOR3UBVEXTPROC glSecondaryColor3ubvEXT = nullptr;
PFNGLSECONDARYCOLOR3UIEXTPROC glSecondaryColor3uiEXT = nullptr;
PFNGLSECONDARYCOLOR3UIVEXTPROC glSecondaryColor3uivEXT = nullptr;
PFNGLSECONDARYCOLOR3USEXTPROC glSecondaryColor3usEXT = nullptr;
PFNGLSECONDARYCOLOR3USVEXTPROC glSecondaryColor3usvEXT = nullptr;
PFNGLSECONDARYCOLORPOINTEREXTPROC glSecondaryColorPointerEXT = nullptr;

// GL_EXT_stencil_two_side
PFNGLACTIVESTENCILFACEEXTPROC glActiveStencilFaceEXT = nullptr;

// GL_EXT_vertex_shader
PFNGLBEGINVERTEXSHADEREXTPROC glBeginVertexShaderEXT = nullptr;
// Forty-two pointers, the largest group in this file. All of them are filled only by
// ExtLoad_GL_EXT_vertex_shader under kGL_EXT_vertex_shader.
PFNGLENDVERTEXSHADEREXTPROC glEndVertexShaderEXT = nullptr;
PFNGLBINDVERTEXSHADEREXTPROC glBindVertexShaderEXT = nullptr;
PFNGLGENVERTEXSHADERSEXTPROC glGenVertexShadersEXT = nullptr;
PFNGLDELETEVERTEXSHADEREXTPROC glDeleteVertexShaderEXT = nullptr;
PFNGLSHADEROP1EXTPROC glShaderOp1EXT = nullptr;
PFNGLSHADEROP2EXTPROC glShaderOp2EXT = nullptr;
PFNGLSHADEROP3EXTPROC glShaderOp3EXT = nullptr;
PFNGLSWIZZLEEXTPROC glSwizzleEXT = nullptr;
PFNGLWRITEMASKEXTPROC glWriteMaskEXT = nullptr;
PFNGLINSERTCOMPONENTEXTPROC glInsertComponentEXT = nullptr;
PFNGLEXTRACTCOMPONENTEXTPROC glExtractComponentEXT = nullptr;
PFNGLGENSYMBOLSEXTPROC glGenSymbolsEXT = nullptr;
PFNGLSETINVARIANTEXTPROC glSetInvariantEXT = nullptr;
PFNGLSETLOCALCONSTANTEXTPROC glSetLocalConstantEXT = nullptr;
// Eight Variant setters, one per element type, sit next to the single VariantPointer entry. Each
// has its own PFN type, so each must be listed separately.
PFNGLVARIANTBVEXTPROC glVariantbvEXT = nullptr;
PFNGLVARIANTSVEXTPROC glVariantsvEXT = nullptr;
PFNGLVARIANTIVEXTPROC glVariantivEXT = nullptr;
PFNGLVARIANTFVEXTPROC glVariantfvEXT = nullptr;
PFNGLVARIANTDVEXTPROC glVariantdvEXT = nullptr;
PFNGLVARIANTUBVEXTPROC glVariantubvEXT = nullptr;
PFNGLVARIANTUSVEXTPROC glVariantusvEXT = nullptr;
PFNGLVARIANTUIVEXTPROC glVariantuivEXT = nullptr;
PFNGLVARIANTPOINTEREXTPROC glVariantPointerEXT = nullptr;
PFNGLENABLEVARIANTCLIENTSTATEEXTPROC glEnableVariantClientStateEXT = nullptr;
PFNGLDISABLEVARIANTCLIENTSTATEEXTPROC glDisableVariantClientStateEXT = nullptr;
PFNGLBINDLIGHTPARAMETEREXTPROC glBindLightParameterEXT = nullptr;
PFNGLBINDMATERIALPARAMETEREXTPROC glBindMaterialParameterEXT = nullptr;
PFNGLBINDTEXGENPARAMETEREXTPROC glBindTexGenParameterEXT = nullptr;
PFNGLBINDTEXTUREUNITPARAMETEREXTPROC glBindTextureUnitParameterEXT = nullptr;
PFNGLBINDPARAMETEREXTPROC glBindParameterEXT = nullptr;
PFNGLISVARIANTENABLEDEXTPROC glIsVariantEnabledEXT = nullptr;
// The variant getters include a Pointerv form. The invariant and local-constant getters below stop
// at Boolean, Integer and Float.
PFNGLGETVARIANTBOOLEANVEXTPROC glGetVariantBooleanvEXT = nullptr;
PFNGLGETVARIANTINTEGERVEXTPROC glGetVariantIntegervEXT = nullptr;
PFNGLGETVARIANTFLOATVEXTPROC glGetVariantFloatvEXT = nullptr;
PFNGLGETVARIANTPOINTERVEXTPROC glGetVariantPointervEXT = nullptr;
PFNGLGETINVARIANTBOOLEANVEXTPROC glGetInvariantBooleanvEXT = nullptr;
PFNGLGETINVARIANTINTEGERVEXTPROC glGetInvariantIntegervEXT = nullptr;
PFNGLGETINVARIANTFLOATVEXTPROC glGetInvariantFloatvEXT = nullptr;
PFNGLGETLOCALCONSTANTBOOLEANVEXTPROC glGetLocalConstantBooleanvEXT = nullptr;
PFNGLGETLOCALCONSTANTINTEGERVEXTPROC glGetLocalConstantIntegervEXT = nullptr;
PFNGLGETLOCALCONSTANTFLOATVEXTPROC glGetLocalConstantFloatvEXT = nullptr;

// GL_EXT_vertex_weighting
PFNGLVERTEXWEIGHTFEXTPROC glVertexWeightfEXT = nullptr;
// The weight pointers are fetched or skipped as a set of three with the first one.
PFNGLVERTEXWEIGHTFVEXTPROC glVertexWeightfvEXT = nullptr;
PFNGLVERTEXWEIGHTPOINTEREXTPROC glVertexWeightPointerEXT = nullptr;

namespace {
// One row per pointer above, in the same order, made by GLEXT_SLOT from the pointer's name. The
// array is file-local, so it does not clash with the kSlots of ati_loaders.cpp.
const EntryPointSlot kSlots[] = {
    GLEXT_SLOT(glBlendColorEXT),
    GLEXT_SLOT(glBlendFuncSeparateEXT),
    GLEXT_SLOT(glBlendEquationEXT),
    GLEXT_SLOT(glLockArraysEXT),
    GLEXT_SLOT(glUnlockArraysEXT),
    GLEXT_SLOT(glCullParameterfvEXT),
    GLEXT_SLOT(glCullParameterdvEXT),
    GLEXT_SLOT(glDrawRangeElementsEXT),
    GLEXT_SLOT(glFogCoordfEXT),
    GLEXT_SLOT(glFogCoordfvEXT),
    GLEXT_SLOT(glFogCoorddEXT),
    GLEXT_SLOT(glFogCoorddvEXT),
    GLEXT_SLOT(glFogCoordPointerEXT),
    GLEXT_SLOT(glMultiDrawArraysEXT),
    GLEXT_SLOT(glMultiDrawElementsEXT),
    GLEXT_SLOT(glPointParameterfEXT),
    GLEXT_SLOT(glPointParameterfvEXT),
    GLEXT_SLOT(glSecondaryColor3bEXT),
    GLEXT_SLOT(glSecondaryColor3bvEXT),
    GLEXT_SLOT(glSecondaryColor3dEXT),
    GLEXT_SLOT(glSecondaryColor3dvEXT),
    GLEXT_SLOT(glSecondaryColor3fEXT),
    GLEXT_SLOT(glSecondaryColor3fvEXT),
    GLEXT_SLOT(glSecondaryColor3iEXT),
    GLEXT_SLOT(glSecondaryColor3ivEXT),
    GLEXT_SLOT(glSecondaryColor3sEXT),
    GLEXT_SLOT(glSecondaryColor3svEXT),
    GLEXT_SLOT(glSecondaryColor3ubEXT),
    GLEXT_SLOT(glSecondaryColor3ubvEXT),
    GLEXT_SLOT(glSecondaryColor3uiEXT),
    GLEXT_SLOT(glSecondaryColor3uivEXT),
    GLEXT_SLOT(glSecondaryColor3usEXT),
    GLEXT_SLOT(glSecondaryColor3usvEXT),
    GLEXT_SLOT(glSecondaryColorPointerEXT),
    GLEXT_SLOT(glActiveStencilFaceEXT),
    GLEXT_SLOT(glBeginVertexShaderEXT),
    GLEXT_SLOT(glEndVertexShaderEXT),
    GLEXT_SLOT(glBindVertexShaderEXT),
    GLEXT_SLOT(glGenVertexShadersEXT),
    GLEXT_SLOT(glDeleteVertexShaderEXT),
    GLEXT_SLOT(glShaderOp1EXT),
    GLEXT_SLOT(glShaderOp2EXT),
    GLEXT_SLOT(glShaderOp3EXT),
    GLEXT_SLOT(glSwizzleEXT),
    GLEXT_SLOT(glWriteMaskEXT),
    GLEXT_SLOT(glInsertComponentEXT),
    GLEXT_SLOT(glExtractComponentEXT),
    GLEXT_SLOT(glGenSymbolsEXT),
    GLEXT_SLOT(glSetInvariantEXT),
    GLEXT_SLOT(glSetLocalConstantEXT),
    GLEXT_SLOT(glVariantbvEXT),
    GLEXT_SLOT(glVariantsvEXT),
    GLEXT_SLOT(glVariantivEXT),
    GLEXT_SLOT(glVariantfvEXT),
    GLEXT_SLOT(glVariantdvEXT),
    GLEXT_SLOT(glVariantubvEXT),
    GLEXT_SLOT(glVariantusvEXT),
    GLEXT_SLOT(glVariantuivEXT),
    GLEXT_SLOT(glVariantPointerEXT),
    GLEXT_SLOT(glEnableVariantClientStateEXT),
    GLEXT_SLOT(glDisableVariantClientStateEXT),
    GLEXT_SLOT(glBindLightParameterEXT),
    GLEXT_SLOT(glBindMaterialParameterEXT),
    GLEXT_SLOT(glBindTexGenParameterEXT),
    GLEXT_SLOT(glBindTextureUnitParameterEXT),
    GLEXT_SLOT(glBindParameterEXT),
    GLEXT_SLOT(glIsVariantEnabledEXT),
    GLEXT_SLOT(glGetVariantBooleanvEXT),
    GLEXT_SLOT(glGetVariantIntegervEXT),
    GLEXT_SLOT(glGetVariantFloatvEXT),
    GLEXT_SLOT(glGetVariantPointervEXT),
    GLEXT_SLOT(glGetInvariantBooleanvEXT),
    GLEXT_SLOT(glGetInvariantIntegervEXT),
    GLEXT_SLOT(glGetInvariantFloatvEXT),
    GLEXT_SLOT(glGetLocalConstantBooleanvEXT),
    GLEXT_SLOT(glGetLocalConstantIntegervEXT),
    GLEXT_SLOT(glGetLocalConstantFloatvEXT),
    GLEXT_SLOT(glVertexWeightfEXT),
    GLEXT_SLOT(glVertexWeightfvEXT),
    GLEXT_SLOT(glVertexWeightPointerEXT),
};
}  // namespace

// The row count is computed from the array at compile time. With the 80 rows above it yields 80,
// and it tracks rows added or removed.
EntryPointTable ExtEntryPoints() { return {kSlots, sizeof kSlots / sizeof kSlots[0]}; }

}  // namespace glext

// The loaders sit at global scope and reach the flags and pointers through glext:: names. Each is
// named ExtLoad_ plus the extension, the form the loader macros paste together.
void ExtLoad_GL_EXT_blend_color() {
    // A clear flag returns before any fetch, so glBlendColorEXT is left as it was.
    if (!extFlags[glext::kGL_EXT_blend_color]) return;
    GLEXT_FETCH(glBlendColorEXT);
}

void ExtLoad_GL_EXT_blend_func_separate() {
    if (!extFlags[glext::kGL_EXT_blend_func_separate]) return;
    GLEXT_FETCH(glBlendFuncSeparateEXT);
}

// The guard is the blend_minmax flag even though the only entry point is glBlendEquationEXT.
// Pointers are grouped by the extension whose flag governs them, not by their names.
void ExtLoad_GL_EXT_blend_minmax() {
    if (!extFlags[glext::kGL_EXT_blend_minmax]) return;
    GLEXT_FETCH(glBlendEquationEXT);
}

void ExtLoad_GL_EXT_compiled_vertex_array() {
    if (!extFlags[glext::kGL_EXT_compiled_vertex_array]) return;
    GLEXT_FETCH(glLockArraysEXT);
    GLEXT_FETCH(glUnlockArraysEXT);
}

void ExtLoad_GL_EXT_cull_vertex() {
    if (!extFlags[glext::kGL_EXT_cull_vertex]) return;
    GLEXT_FETCH(glCullParameterfvEXT);
    GLEXT_FETCH(glCullParameterdvEXT);
}

// The single fetch runs only when kGL_EXT_draw_range_elements is set. It is independent of every
// other flag in this file.
void ExtLoad_GL_EXT_draw_range_elements() {
    if (!extFlags[glext::kGL_EXT_draw_range_elements]) return;
    GLEXT_FETCH(glDrawRangeElementsEXT);
}

// Five fetches in definition order, all under one guard.
void ExtLoad_GL_EXT_fog_coord() {
    if (!extFlags[glext::kGL_EXT_fog_coord]) return;
    GLEXT_FETCH(glFogCoordfEXT);
    GLEXT_FETCH(glFogCoordfvEXT);
    GLEXT_FETCH(glFogCoorddEXT);
    GLEXT_FETCH(glFogCoorddvEXT);
    GLEXT_FETCH(glFogCoordPointerEXT);
}

void ExtLoad_GL_EXT_multi_draw_arrays() {
    if (!extFlags[glext::kGL_EXT_multi_draw_arrays]) return;
    GLEXT_FETCH(glMultiDrawArraysEXT);
    GLEXT_FETCH(glMultiDrawElementsEXT);
}

void ExtLoad_GL_EXT_point_parameters() {
    if (!extFlags[glext::kGL_EXT_point_parameters]) return;
    GLEXT_FETCH(glPointParameterfEXT);
    GLEXT_FETCH(glPointParameterfvEXT);
}

// Seventeen fetches: the sixteen immediate forms in b, d, f, i, s, ub, ui, us order, each scalar
// before its v form, then the pointer form.
void ExtLoad_GL_EXT_secondary_color() {
    if (!extFlags[glext::kGL_EXT_secondary_color]) return;
    GLEXT_FETCH(glSecondaryColor3bEXT);
    GLEXT_FETCH(glSecondaryColor3bvEXT);
    GLEXT_FETCH(glSecondaryColor3dEXT);
    GLEXT_FETCH(glSecondaryColor3dvEXT);
    GLEXT_FETCH(glSecondaryColor3fEXT);
    GLEXT_FETCH(glSecondaryColor3fvEXT);
    GLEXT_FETCH(glSecondaryColor3iEXT);
    GLEXT_FETCH(glSecondaryColor3ivEXT);
    GLEXT_FETCH(glSecondaryColor3sEXT);
    GLEXT_FETCH(glSecondaryColor3svEXT);
    GLEXT_FETCH(glSecondaryColor3ubEXT);
    GLEXT_FETCH(glSecondaryColor3ubvEXT);
    GLEXT_FETCH(glSecondaryColor3uiEXT);
    GLEXT_FETCH(glSecondaryColor3uivEXT);
    GLEXT_FETCH(glSecondaryColor3usEXT);
    GLEXT_FETCH(glSecondaryColor3usvEXT);
    GLEXT_FETCH(glSecondaryColorPointerEXT);
}

// A single fetch under its own flag. The ATI separate-stencil entry points are loaded elsewhere
// under a different flag.
void ExtLoad_GL_EXT_stencil_two_side() {
    if (!extFlags[glext::kGL_EXT_stencil_two_side]) return;
    GLEXT_FETCH(glActiveStencilFaceEXT);
}

// Forty-two fetches, matching the definitions above one for one. If any of them is removed, its
// pointer is never filled by this loader.
void ExtLoad_GL_EXT_vertex_shader() {
    if (!extFlags[glext::kGL_EXT_vertex_shader]) return;
    GLEXT_FETCH(glBeginVertexShaderEXT);
    GLEXT_FETCH(glEndVertexShaderEXT);
    GLEXT_FETCH(glBindVertexShaderEXT);
    GLEXT_FETCH(glGenVertexShadersEXT);
    GLEXT_FETCH(glDeleteVertexShaderEXT);
    GLEXT_FETCH(glShaderOp1EXT);
    GLEXT_FETCH(glShaderOp2EXT);
    GLEXT_FETCH(glShaderOp3EXT);
    GLEXT_FETCH(glSwizzleEXT);
    GLEXT_FETCH(glWriteMaskEXT);
    GLEXT_FETCH(glInsertComponentEXT);
    GLEXT_FETCH(glExtractComponentEXT);
    GLEXT_FETCH(glGenSymbolsEXT);
    GLEXT_FETCH(glSetInvariantEXT);
    GLEXT_FETCH(glSetLocalConstantEXT);
    GLEXT_FETCH(glVariantbvEXT);
    GLEXT_FETCH(glVariantsvEXT);
    GLEXT_FETCH(glVariantivEXT);
    GLEXT_FETCH(glVariantfvEXT);
    GLEXT_FETCH(glVariantdvEXT);
    GLEXT_FETCH(glVariantubvEXT);
    GLEXT_FETCH(glVariantusvEXT);
    GLEXT_FETCH(glVariantuivEXT);
    GLEXT_FETCH(glVariantPointerEXT);
    GLEXT_FETCH(glEnableVariantClientStateEXT);
    GLEXT_FETCH(glDisableVariantClientStateEXT);
    GLEXT_FETCH(glBindLightParameterEXT);
    GLEXT_FETCH(glBindMaterialParameterEXT);
    GLEXT_FETCH(glBindTexGenParameterEXT);
    GLEXT_FETCH(glBindTextureUnitParameterEXT);
    GLEXT_FETCH(glBindParameterEXT);
    GLEXT_FETCH(glIsVariantEnabledEXT);
    GLEXT_FETCH(glGetVariantBooleanvEXT);
    GLEXT_FETCH(glGetVariantIntegervEXT);
    GLEXT_FETCH(glGetVariantFloatvEXT);
    GLEXT_FETCH(glGetVariantPointervEXT);
    GLEXT_FETCH(glGetInvariantBooleanvEXT);
    GLEXT_FETCH(glGetInvariantIntegervEXT);
    GLEXT_FETCH(glGetInvariantFloatvEXT);
    GLEXT_FETCH(glGetLocalConstantBooleanvEXT);
    GLEXT_FETCH(glGetLocalConstantIntegervEXT);
    GLEXT_FETCH(glGetLocalConstantFloatvEXT);
}

// The last loader in this file fetches three weight entry points in definition order.
void ExtLoad_GL_EXT_vertex_weighting() {
    if (!extFlags[glext::kGL_EXT_vertex_weighting]) return;
    GLEXT_FETCH(glVertexWeightfEXT);
    GLEXT_FETCH(glVertexWeightfvEXT);
    GLEXT_FETCH(glVertexWeightPointerEXT);
}
