/*
 * Defines the function pointers for ten ATI extensions, a file-local table with one row per
 * pointer, and one ExtLoad_GL_ATI_* loader per extension that fills that extension's pointers.
 * Every pointer starts as nullptr. A loader first tests its extension's entry in extFlags, returns
 * at once when it is clear, and otherwise runs GLEXT_FETCH on each of its pointers in definition
 * order. AtiEntryPoints hands out the table with its row count, so a caller can visit all 80
 * pointers by name without naming them. The names, types and order repeat, entry for entry, the
 * lists in ati_loaders.h.
 */
#include "glext/ati_loaders.h"

#include "glext/glext_local.h"

namespace glext {

// GL_ATI_draw_buffers
PFNGLDRAWBUFFERSATIPROC glDrawBuffersATI = nullptr;

// GL_ATI_element_array
PFNGLELEMENTPOINTERATIPROC glElementPointerATI = nullptr;
// Each definition must use exactly the type that ati_loaders.h pairs with this name, because the
// header's extern declaration of the same name is in scope here and a differing type will not
// compile. Keep each group in the order of its GLEXT_LOADS_ list.
PFNGLDRAWELEMENTARRAYATIPROC glDrawElementArrayATI = nullptr;
PFNGLDRAWRANGEELEMENTARRAYATIPROC glDrawRangeElementArrayATI = nullptr;

// GL_ATI_envmap_bumpmap
PFNGLTEXBUMPPARAMETERIVATIPROC glTexBumpParameterivATI = nullptr;
PFNGLTEXBUMPPARAMETERFVATIPROC glTexBumpParameterfvATI = nullptr;
// The getters share a group and a flag with the setters, so all four are fetched together or all
// are skipped together.
PFNGLGETTEXBUMPPARAMETERIVATIPROC glGetTexBumpParameterivATI = nullptr;
PFNGLGETTEXBUMPPARAMETERFVATIPROC glGetTexBumpParameterfvATI = nullptr;

// GL_ATI_fragment_shader
PFNGLGENFRAGMENTSHADERSATIPROC glGenFragmentShadersATI = nullptr;
// The fourteen pointers in this group belong to one loader, ExtLoad_GL_ATI_fragment_shader, and
// only that loader stores to them in this file.
PFNGLBINDFRAGMENTSHADERATIPROC glBindFragmentShaderATI = nullptr;
PFNGLDELETEFRAGMENTSHADERATIPROC glDeleteFragmentShaderATI = nullptr;
PFNGLBEGINFRAGMENTSHADERATIPROC glBeginFragmentShaderATI = nullptr;
PFNGLENDFRAGMENTSHADERATIPROC glEndFragmentShaderATI = nullptr;
PFNGLPASSTEXCOORDATIPROC glPassTexCoordATI = nullptr;
PFNGLSAMPLEMAPATIPROC glSampleMapATI = nullptr;
PFNGLCOLORFRAGMENTOP1ATIPROC glColorFragmentOp1ATI = nullptr;
PFNGLCOLORFRAGMENTOP2ATIPROC glColorFragmentOp2ATI = nullptr;
PFNGLCOLORFRAGMENTOP3ATIPROC glColorFragmentOp3ATI = nullptr;
PFNGLALPHAFRAGMENTOP1ATIPROC glAlphaFragmentOp1ATI = nullptr;
PFNGLALPHAFRAGMENTOP2ATIPROC glAlphaFragmentOp2ATI = nullptr;
PFNGLALPHAFRAGMENTOP3ATIPROC glAlphaFragmentOp3ATI = nullptr;
PFNGLSETFRAGMENTSHADERCONSTANTATIPROC glSetFragmentShaderConstantATI = nullptr;

// GL_ATI_map_object_buffer
PFNGLMAPOBJECTBUFFERATIPROC glMapObjectBufferATI = nullptr;
PFNGLUNMAPOBJECTBUFFERATIPROC glUnmapObjectBufferATI = nullptr;

// GL_ATI_pn_triangles
PFNGLPNTRIANGLESIATIPROC glPNTrianglesiATI = nullptr;
PFNGLPNTRIANGLESFATIPROC glPNTrianglesfATI = nullptr;

// GL_ATI_separate_stencil
PFNGLSTENCILOPSEPARATEATIPROC glStencilOpSeparateATI = nullptr;
PFNGLSTENCILFUNCSEPARATEATIPROC glStencilFuncSeparateATI = nullptr;

// GL_ATI_vertex_array_object
PFNGLNEWOBJECTBUFFERATIPROC glNewObjectBufferATI = nullptr;
// The fv and iv getters are separate pointers with separate PFN types. Each needs its own
// definition, table row and fetch, because nothing in this file derives one of those three places
// from another.
PFNGLISOBJECTBUFFERATIPROC glIsObjectBufferATI = nullptr;
PFNGLUPDATEOBJECTBUFFERATIPROC glUpdateObjectBufferATI = nullptr;
PFNGLGETOBJECTBUFFERFVATIPROC glGetObjectBufferfvATI = nullptr;
PFNGLGETOBJECTBUFFERIVATIPROC glGetObjectBufferivATI = nullptr;
PFNGLFREEOBJECTBUFFERATIPROC glFreeObjectBufferATI = nullptr;
PFNGLARRAYOBJECTATIPROC glArrayObjectATI = nullptr;
PFNGLGETARRAYOBJECTFVATIPROC glGetArrayObjectfvATI = nullptr;
PFNGLGETARRAYOBJECTIVATIPROC glGetArrayObjectivATI = nullptr;
PFNGLVARIANTARRAYOBJECTATIPROC glVariantArrayObjectATI = nullptr;
PFNGLGETVARIANTARRAYOBJECTFVATIPROC glGetVariantArrayObjectfvATI = nullptr;
PFNGLGETVARIANTARRAYOBJECTIVATIPROC glGetVariantArrayObjectivATI = nullptr;

// GL_ATI_vertex_attrib_array_object
PFNGLVERTEXATTRIBARRAYOBJECTATIPROC glVertexAttribArrayObjectATI = nullptr;
// These two getters belong to vertex_attrib_array_object, not vertex_array_object, so they follow
// that extension's flag even though their names resemble the getters above.
PFNGLGETVERTEXATTRIBARRAYOBJECTFVATIPROC glGetVertexAttribArrayObjectfvATI = nullptr;
PFNGLGETVERTEXATTRIBARRAYOBJECTIVATIPROC glGetVertexAttribArrayObjectivATI = nullptr;

// GL_ATI_vertex_streams
PFNGLCLIENTACTIVEVERTEXSTREAMATIPROC glClientActiveVertexStreamATI = nullptr;
// Thirty-seven pointers: the client-active selector, two blend-env setters, eight VertexStream
// forms for each of sizes 2, 3 and 4, and ten NormalStream3 forms.
PFNGLVERTEXBLENDENVIATIPROC glVertexBlendEnviATI = nullptr;
PFNGLVERTEXBLENDENVFATIPROC glVertexBlendEnvfATI = nullptr;
PFNGLVERTEXSTREAM2SATIPROC glVertexStream2sATI = nullptr;
PFNGLVERTEXSTREAM2SVATIPROC glVertexStream2svATI = nullptr;
PFNGLVERTEXSTREAM2IATIPROC glVertexStream2iATI = nullptr;
PFNGLVERTEXSTREAM2IVATIPROC glVertexStream2ivATI = nullptr;
PFNGLVERTEXSTREAM2FATIPROC glVertexStream2fATI = nullptr;
PFNGLVERTEXSTREAM2FVATIPROC glVertexStream2fvATI = nullptr;
PFNGLVERTEXSTREAM2DATIPROC glVertexStream2dATI = nullptr;
PFNGLVERTEXSTREAM2DVATIPROC glVertexStream2dvATI = nullptr;
PFNGLVERTEXSTREAM3SATIPROC glVertexStream3sATI = nullptr;
PFNGLVERTEXSTREAM3SVATIPROC glVertexStream3svATI = nullptr;
PFNGLVERTEXSTREAM3IATIPROC glVertexStream3iATI = nullptr;
PFNGLVERTEXSTREAM3IVATIPROC glVertexStream3ivATI = nullptr;
PFNGLVERTEXSTREAM3FATIPROC glVertexStream3fATI = nullptr;
PFNGLVERTEXSTREAM3FVATIPROC glVertexStream3fvATI = nullptr;
PFNGLVERTEXSTREAM3DATIPROC glVertexStream3dATI = nullptr;
PFNGLVERTEXSTREAM3DVATIPROC glVertexStream3dvATI = nullptr;
PFNGLVERTEXSTREAM4SATIPROC glVertexStream4sATI = nullptr;
PFNGLVERTEXSTREAM4SVATIPROC glVertexStream4svATI = nullptr;
PFNGLVERTEXSTREAM4IATIPROC glVertexStream4iATI = nullptr;
PFNGLVERTEXSTREAM4IVATIPROC glVertexStream4ivATI = nullptr;
PFNGLVERTEXSTREAM4FATIPROC glVertexStream4fATI = nullptr;
PFNGLVERTEXSTREAM4FVATIPROC glVertexStream4fvATI = nullptr;
PFNGLVERTEXSTREAM4DATIPROC glVertexStream4dATI = nullptr;
PFNGLVERTEXSTREAM4DVATIPROC glVertexStream4dvATI = nullptr;
// NormalStream3 adds a b form that VertexStream lacks, so this group has ten entries against eight
// per VertexStream size.
PFNGLNORMALSTREAM3BATIPROC glNormalStream3bATI = nullptr;
PFNGLNORMALSTREAM3BVATIPROC glNormalStream3bvATI = nullptr;
PFNGLNORMALSTREAM3SATIPROC glNormalStream3sATI = nullptr;
PFNGLNORMALSTREAM3SVATIPROC glNormalStream3svATI = nullptr;
PFNGLNORMALSTREAM3IATIPROC glNormalStream3iATI = nullptr;
PFNGLNORMALSTREAM3IVATIPROC glNormalStream3ivATI = nullptr;
PFNGLNORMALSTREAM3FATIPROC glNormalStream3fATI = nullptr;
PFNGLNORMALSTREAM3FVATIPROC glNormalStream3fvATI = nullptr;
PFNGLNORMALSTREAM3DATIPROC glNormalStream3dATI = nullptr;
PFNGLNORMALSTREAM3DVATIPROC glNormalStream3dvATI = nullptr;

namespace {
// One row per pointer defined above, in the same order, built by GLEXT_SLOT from the pointer's
// name. A pointer that is defined but has no row here is missing from what AtiEntryPoints reports.
// The array is file-local, so ext_loaders.cpp can use the same name for its own table.
const EntryPointSlot kSlots[] = {
    GLEXT_SLOT(glDrawBuffersATI),
    GLEXT_SLOT(glElementPointerATI),
    GLEXT_SLOT(glDrawElementArrayATI),
    GLEXT_SLOT(glDrawRangeElementArrayATI),
    GLEXT_SLOT(glTexBumpParameterivATI),
    GLEXT_SLOT(glTexBumpParameterfvATI),
    GLEXT_SLOT(glGetTexBumpParameterivATI),
    GLEXT_SLOT(glGetTexBumpParameterfvATI),
    GLEXT_SLOT(glGenFragmentShadersATI),
    GLEXT_SLOT(glBindFragmentShaderATI),
    GLEXT_SLOT(glDeleteFragmentShaderATI),
    GLEXT_SLOT(glBeginFragmentShaderATI),
    GLEXT_SLOT(glEndFragmentShaderATI),
    GLEXT_SLOT(glPassTexCoordATI),
    GLEXT_SLOT(glSampleMapATI),
    GLEXT_SLOT(glColorFragmentOp1ATI),
    GLEXT_SLOT(glColorFragmentOp2ATI),
    GLEXT_SLOT(glColorFragmentOp3ATI),
    GLEXT_SLOT(glAlphaFragmentOp1ATI),
    GLEXT_SLOT(glAlphaFragmentOp2ATI),
    GLEXT_SLOT(glAlphaFragmentOp3ATI),
    GLEXT_SLOT(glSetFragmentShaderConstantATI),
    GLEXT_SLOT(glMapObjectBufferATI),
    GLEXT_SLOT(glUnmapObjectBufferATI),
    GLEXT_SLOT(glPNTrianglesiATI),
    GLEXT_SLOT(glPNTrianglesfATI),
    GLEXT_SLOT(glStencilOpSeparateATI),
    GLEXT_SLOT(glStencilFuncSeparateATI),
    GLEXT_SLOT(glNewObjectBufferATI),
    GLEXT_SLOT(glIsObjectBufferATI),
    GLEXT_SLOT(glUpdateObjectBufferATI),
    GLEXT_SLOT(glGetObjectBufferfvATI),
    GLEXT_SLOT(glGetObjectBufferivATI),
    GLEXT_SLOT(glFreeObjectBufferATI),
    GLEXT_SLOT(glArrayObjectATI),
    GLEXT_SLOT(glGetArrayObjectfvATI),
    GLEXT_SLOT(glGetArrayObjectivATI),
    GLEXT_SLOT(glVariantArrayObjectATI),
    GLEXT_SLOT(glGetVariantArrayObjectfvATI),
    GLEXT_SLOT(glGetVariantArrayObjectivATI),
    GLEXT_SLOT(glVertexAttribArrayObjectATI),
    GLEXT_SLOT(glGetVertexAttribArrayObjectfvATI),
    GLEXT_SLOT(glGetVertexAttribArrayObjectivATI),
    GLEXT_SLOT(glClientActiveVertexStreamATI),
    GLEXT_SLOT(glVertexBlendEnviATI),
    GLEXT_SLOT(glVertexBlendEnvfATI),
    GLEXT_SLOT(glVertexStream2sATI),
    GLEXT_SLOT(glVertexStream2svATI),
    GLEXT_SLOT(glVertexStream2iATI),
    GLEXT_SLOT(glVertexStream2ivATI),
    GLEXT_SLOT(glVertexStream2fATI),
    GLEXT_SLOT(glVertexStream2fvATI),
    GLEXT_SLOT(glVertexStream2dATI),
    GLEXT_SLOT(glVertexStream2dvATI),
    GLEXT_SLOT(glVertexStream3sATI),
    GLEXT_SLOT(glVertexStream3svATI),
    GLEXT_SLOT(glVertexStream3iATI),
    GLEXT_SLOT(glVertexStream3ivATI),
    GLEXT_SLOT(glVertexStream3fATI),
    GLEXT_SLOT(glVertexStream3fvATI),
    GLEXT_SLOT(glVertexStream3dATI),
    GLEXT_SLOT(glVertexStream3dvATI),
    GLEXT_SLOT(glVertexStream4sATI),
    GLEXT_SLOT(glVertexStream4svATI),
    GLEXT_SLOT(glVertexStream4iATI),
    GLEXT_SLOT(glVertexStream4ivATI),
    GLEXT_SLOT(glVertexStream4fATI),
    GLEXT_SLOT(glVertexStream4fvATI),
    GLEXT_SLOT(glVertexStream4dATI),
    GLEXT_SLOT(glVertexStream4dvATI),
    GLEXT_SLOT(glNormalStream3bATI),
    GLEXT_SLOT(glNormalStream3bvATI),
    GLEXT_SLOT(glNormalStream3sATI),
    GLEXT_SLOT(glNormalStream3svATI),
    GLEXT_SLOT(glNormalStream3iATI),
    GLEXT_SLOT(glNormalStream3ivATI),
    GLEXT_SLOT(glNormalStream3fATI),
    GLEXT_SLOT(glNormalStream3fvATI),
    GLEXT_SLOT(glNormalStream3dATI),
    GLEXT_SLOT(glNormalStream3dvATI),
};
}  // namespace

// sizeof kSlots / sizeof kSlots[0] is the row count, fixed at compile time. With the 80 rows above
// it yields 80, and it follows any row added or removed with no other edit.
EntryPointTable AtiEntryPoints() { return {kSlots, sizeof kSlots / sizeof kSlots[0]}; }

}  // namespace glext

// The loaders sit at global scope, outside glext, and reach the flags and pointers through glext::
// names. Macros such as GLEXT_DECLARE_LOADER and GLEXT_LOADER_ADDRESS paste ExtLoad_ onto the
// extension as GLEXT_ATI_LOADERS spells it, so this name has to match that spelling exactly.
void ExtLoad_GL_ATI_draw_buffers() {
    // The flag test comes before any fetch. When the flags mark the extension absent, the loader
    // does no look-up and leaves glDrawBuffersATI as it was.
    if (!extFlags[glext::kGL_ATI_draw_buffers]) return;
    GLEXT_FETCH(glDrawBuffersATI);
}

// The three fetches follow GLEXT_LOADS_GL_ATI_element_array in order, under the one guard.
void ExtLoad_GL_ATI_element_array() {
    if (!extFlags[glext::kGL_ATI_element_array]) return;
    GLEXT_FETCH(glElementPointerATI);
    GLEXT_FETCH(glDrawElementArrayATI);
    GLEXT_FETCH(glDrawRangeElementArrayATI);
}

// All four bump-map entry points hang on kGL_ATI_envmap_bumpmap, so a set getter pointer implies
// that the setters went through the same call.
void ExtLoad_GL_ATI_envmap_bumpmap() {
    if (!extFlags[glext::kGL_ATI_envmap_bumpmap]) return;
    GLEXT_FETCH(glTexBumpParameterivATI);
    GLEXT_FETCH(glTexBumpParameterfvATI);
    GLEXT_FETCH(glGetTexBumpParameterivATI);
    GLEXT_FETCH(glGetTexBumpParameterfvATI);
}

// Fourteen fetches, matching GLEXT_LOADS_GL_ATI_fragment_shader entry for entry.
// entry_point_list.h documents that list as this loader's fetch order.
void ExtLoad_GL_ATI_fragment_shader() {
    if (!extFlags[glext::kGL_ATI_fragment_shader]) return;
    GLEXT_FETCH(glGenFragmentShadersATI);
    GLEXT_FETCH(glBindFragmentShaderATI);
    GLEXT_FETCH(glDeleteFragmentShaderATI);
    GLEXT_FETCH(glBeginFragmentShaderATI);
    GLEXT_FETCH(glEndFragmentShaderATI);
    GLEXT_FETCH(glPassTexCoordATI);
    GLEXT_FETCH(glSampleMapATI);
    GLEXT_FETCH(glColorFragmentOp1ATI);
    GLEXT_FETCH(glColorFragmentOp2ATI);
    GLEXT_FETCH(glColorFragmentOp3ATI);
    GLEXT_FETCH(glAlphaFragmentOp1ATI);
    GLEXT_FETCH(glAlphaFragmentOp2ATI);
    GLEXT_FETCH(glAlphaFragmentOp3ATI);
    GLEXT_FETCH(glSetFragmentShaderConstantATI);
}

// The map and unmap pointers are fetched as a pair under one flag.
void ExtLoad_GL_ATI_map_object_buffer() {
    if (!extFlags[glext::kGL_ATI_map_object_buffer]) return;
    GLEXT_FETCH(glMapObjectBufferATI);
    GLEXT_FETCH(glUnmapObjectBufferATI);
}

void ExtLoad_GL_ATI_pn_triangles() {
    if (!extFlags[glext::kGL_ATI_pn_triangles]) return;
    GLEXT_FETCH(glPNTrianglesiATI);
    GLEXT_FETCH(glPNTrianglesfATI);
}

// The separate-stencil pair is guarded only by kGL_ATI_separate_stencil. The EXT stencil entry
// point in ext_loaders.cpp has its own flag and loader.
void ExtLoad_GL_ATI_separate_stencil() {
    if (!extFlags[glext::kGL_ATI_separate_stencil]) return;
    GLEXT_FETCH(glStencilOpSeparateATI);
    GLEXT_FETCH(glStencilFuncSeparateATI);
}

// Twelve fetches, in the order of the twelve definitions above.
void ExtLoad_GL_ATI_vertex_array_object() {
    if (!extFlags[glext::kGL_ATI_vertex_array_object]) return;
    GLEXT_FETCH(glNewObjectBufferATI);
    GLEXT_FETCH(glIsObjectBufferATI);
    GLEXT_FETCH(glUpdateObjectBufferATI);
    GLEXT_FETCH(glGetObjectBufferfvATI);
    GLEXT_FETCH(glGetObjectBufferivATI);
    GLEXT_FETCH(glFreeObjectBufferATI);
    GLEXT_FETCH(glArrayObjectATI);
    GLEXT_FETCH(glGetArrayObjectfvATI);
    GLEXT_FETCH(glGetArrayObjectivATI);
    GLEXT_FETCH(glVariantArrayObjectATI);
    GLEXT_FETCH(glGetVariantArrayObjectfvATI);
    GLEXT_FETCH(glGetVariantArrayObjectivATI);
}

// Only this extension's own flag is tested. Nothing here checks kGL_ATI_vertex_array_object, so
// these three can be fetched while the object-buffer pointers stay null if the flags say so.
void ExtLoad_GL_ATI_vertex_attrib_array_object() {
    if (!extFlags[glext::kGL_ATI_vertex_attrib_array_object]) return;
    GLEXT_FETCH(glVertexAttribArrayObjectATI);
    GLEXT_FETCH(glGetVertexAttribArrayObjectfvATI);
    GLEXT_FETCH(glGetVertexAttribArrayObjectivATI);
}

// Thirty-seven fetches: 1 client-active + 2 blend-env + 3 sizes × 8 VertexStream forms + 10
// NormalStream forms = 37. This is the largest ATI loader.
void ExtLoad_GL_ATI_vertex_streams() {
    if (!extFlags[glext::kGL_ATI_vertex_streams]) return;
    GLEXT_FETCH(glClientActiveVertexStreamATI);
    GLEXT_FETCH(glVertexBlendEnviATI);
    GLEXT_FETCH(glVertexBlendEnvfATI);
    GLEXT_FETCH(glVertexStream2sATI);
    GLEXT_FETCH(glVertexStream2svATI);
    GLEXT_FETCH(glVertexStream2iATI);
    GLEXT_FETCH(glVertexStream2ivATI);
    GLEXT_FETCH(glVertexStream2fATI);
    GLEXT_FETCH(glVertexStream2fvATI);
    GLEXT_FETCH(glVertexStream2dATI);
    GLEXT_FETCH(glVertexStream2dvATI);
    GLEXT_FETCH(glVertexStream3sATI);
    GLEXT_FETCH(glVertexStream3svATI);
    GLEXT_FETCH(glVertexStream3iATI);
    GLEXT_FETCH(glVertexStream3ivATI);
    GLEXT_FETCH(glVertexStream3fATI);
    GLEXT_FETCH(glVertexStream3fvATI);
    GLEXT_FETCH(glVertexStream3dATI);
    GLEXT_FETCH(glVertexStream3dvATI);
    GLEXT_FETCH(glVertexStream4sATI);
    GLEXT_FETCH(glVertexStream4svATI);
    GLEXT_FETCH(glVertexStream4iATI);
    GLEXT_FETCH(glVertexStream4ivATI);
    GLEXT_FETCH(glVertexStream4fATI);
    GLEXT_FETCH(glVertexStream4fvATI);
    GLEXT_FETCH(glVertexStream4dATI);
    GLEXT_FETCH(glVertexStream4dvATI);
    // The NormalStream fetches run b, s, i, f, d with a scalar and a v form each, giving 5 × 2 =
    // 10.
    GLEXT_FETCH(glNormalStream3bATI);
    GLEXT_FETCH(glNormalStream3bvATI);
    GLEXT_FETCH(glNormalStream3sATI);
    GLEXT_FETCH(glNormalStream3svATI);
    GLEXT_FETCH(glNormalStream3iATI);
    GLEXT_FETCH(glNormalStream3ivATI);
    GLEXT_FETCH(glNormalStream3fATI);
    GLEXT_FETCH(glNormalStream3fvATI);
    GLEXT_FETCH(glNormalStream3dATI);
    GLEXT_FETCH(glNormalStream3dvATI);
}
