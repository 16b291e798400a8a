/*
 * Declares, inside glext, one extern pointer per ATI entry point by expanding GLEXT_ATI_LOADERS
 * through GLEXT_DECLARE_POINTERS. Each GLEXT_LOADS_GL_ATI_<extension> macro pairs a PFNGL...PROC
 * type with a name, and GLEXT_ATI_LOADERS names the ten extensions. Which macros are handed in as
 * X and LOADER decides whether the same lines become declarations, definitions, slot rows or
 * loader bodies. No list here calls SUB and the family passes nothing to SUBLIST, so every pointer
 * comes from an X entry in its own extension's list.
 */
#pragma once
// Entry points of the ATI extensions the loader knows.
// The pointers live in the loader's namespace because libGL exports
// functions of the same names; each is null until its loader has run.
// Each list is written once and expands as entry_point_list.h describes.

#include <GL/gl.h>  // PFNGL...PROC types
#include <GL/glext.h>

#include "glext/entry_point_list.h"

// A one-entry list still takes SUB, so it fits every expansion macro that passes two arguments.
// The SUB parameter goes unused.
#define GLEXT_LOADS_GL_ATI_draw_buffers(X, SUB)  \
    X(PFNGLDRAWBUFFERSATIPROC, glDrawBuffersATI)

// The entries appear in fetch order: GLEXT_DEFINE_LOADER pastes them into
// ExtLoad_GL_ATI_element_array as consecutive GLEXT_FETCH_ENTRY statements.
#define GLEXT_LOADS_GL_ATI_element_array(X, SUB)                     \
    X(PFNGLELEMENTPOINTERATIPROC, glElementPointerATI)               \
    X(PFNGLDRAWELEMENTARRAYATIPROC, glDrawElementArrayATI)           \
    X(PFNGLDRAWRANGEELEMENTARRAYATIPROC, glDrawRangeElementArrayATI)

// Getter and setter pairs share this list, so one flag decides whether all four are fetched.
#define GLEXT_LOADS_GL_ATI_envmap_bumpmap(X, SUB)                    \
    X(PFNGLTEXBUMPPARAMETERIVATIPROC, glTexBumpParameterivATI)       \
    X(PFNGLTEXBUMPPARAMETERFVATIPROC, glTexBumpParameterfvATI)       \
    X(PFNGLGETTEXBUMPPARAMETERIVATIPROC, glGetTexBumpParameterivATI) \
    X(PFNGLGETTEXBUMPPARAMETERFVATIPROC, glGetTexBumpParameterfvATI)

// The second field is both the pointer's identifier and, through #name in GLEXT_FETCH_ENTRY and
// GLEXT_SLOT_ENTRY, the string it is fetched and listed by. Renaming it changes both at once.
#define GLEXT_LOADS_GL_ATI_fragment_shader(X, SUB)                           \
    X(PFNGLGENFRAGMENTSHADERSATIPROC, glGenFragmentShadersATI)               \
    X(PFNGLBINDFRAGMENTSHADERATIPROC, glBindFragmentShaderATI)               \
    X(PFNGLDELETEFRAGMENTSHADERATIPROC, glDeleteFragmentShaderATI)           \
    X(PFNGLBEGINFRAGMENTSHADERATIPROC, glBeginFragmentShaderATI)             \
    X(PFNGLENDFRAGMENTSHADERATIPROC, glEndFragmentShaderATI)                 \
    X(PFNGLPASSTEXCOORDATIPROC, glPassTexCoordATI)                           \
    X(PFNGLSAMPLEMAPATIPROC, glSampleMapATI)                                 \
    X(PFNGLCOLORFRAGMENTOP1ATIPROC, glColorFragmentOp1ATI)                   \
    X(PFNGLCOLORFRAGMENTOP2ATIPROC, glColorFragmentOp2ATI)                   \
    X(PFNGLCOLORFRAGMENTOP3ATIPROC, glColorFragmentOp3ATI)                   \
    X(PFNGLALPHAFRAGMENTOP1ATIPROC, glAlphaFragmentOp1ATI)                   \
    X(PFNGLALPHAFRAGMENTOP2ATIPROC, glAlphaFragmentOp2ATI)                   \
    X(PFNGLALPHAFRAGMENTOP3ATIPROC, glAlphaFragmentOp3ATI)                   \
    X(PFNGLSETFRAGMENTSHADERCONSTANTATIPROC, glSetFragmentShaderConstantATI)

// Each list ends without a trailing backslash, so the blank line after it closes the macro.
#define GLEXT_LOADS_GL_ATI_map_object_buffer(X, SUB)         \
    X(PFNGLMAPOBJECTBUFFERATIPROC, glMapObjectBufferATI)     \
    X(PFNGLUNMAPOBJECTBUFFERATIPROC, glUnmapObjectBufferATI)

#define GLEXT_LOADS_GL_ATI_pn_triangles(X, SUB)    \
    X(PFNGLPNTRIANGLESIATIPROC, glPNTrianglesiATI) \
    X(PFNGLPNTRIANGLESFATIPROC, glPNTrianglesfATI)

// The type in each X entry becomes the declared type of the pointer. It must name a PROC typedef
// that GL/glext.h provides, or the expansion fails to compile.
#define GLEXT_LOADS_GL_ATI_separate_stencil(X, SUB)              \
    X(PFNGLSTENCILOPSEPARATEATIPROC, glStencilOpSeparateATI)     \
    X(PFNGLSTENCILFUNCSEPARATEATIPROC, glStencilFuncSeparateATI)

// Through GLEXT_SLOT_ENTRY, each line here can become a table row holding the name as a string, a
// lambda returning AsProc of the pointer, and a lambda that sets the pointer back to nullptr.
#define GLEXT_LOADS_GL_ATI_vertex_array_object(X, SUB)                   \
    X(PFNGLNEWOBJECTBUFFERATIPROC, glNewObjectBufferATI)                 \
    X(PFNGLISOBJECTBUFFERATIPROC, glIsObjectBufferATI)                   \
    X(PFNGLUPDATEOBJECTBUFFERATIPROC, glUpdateObjectBufferATI)           \
    X(PFNGLGETOBJECTBUFFERFVATIPROC, glGetObjectBufferfvATI)             \
    X(PFNGLGETOBJECTBUFFERIVATIPROC, glGetObjectBufferivATI)             \
    X(PFNGLFREEOBJECTBUFFERATIPROC, glFreeObjectBufferATI)               \
    X(PFNGLARRAYOBJECTATIPROC, glArrayObjectATI)                         \
    X(PFNGLGETARRAYOBJECTFVATIPROC, glGetArrayObjectfvATI)               \
    X(PFNGLGETARRAYOBJECTIVATIPROC, glGetArrayObjectivATI)               \
    X(PFNGLVARIANTARRAYOBJECTATIPROC, glVariantArrayObjectATI)           \
    X(PFNGLGETVARIANTARRAYOBJECTFVATIPROC, glGetVariantArrayObjectfvATI) \
    X(PFNGLGETVARIANTARRAYOBJECTIVATIPROC, glGetVariantArrayObjectivATI)

// This list uses no SUB, so none of the vertex_array_object entries are pulled in under this
// extension's flag.
#define GLEXT_LOADS_GL_ATI_vertex_attrib_array_object(X, SUB)                      \
    X(PFNGLVERTEXATTRIBARRAYOBJECTATIPROC, glVertexAttribArrayObjectATI)           \
    X(PFNGLGETVERTEXATTRIBARRAYOBJECTFVATIPROC, glGetVertexAttribArrayObjectfvATI) \
    X(PFNGLGETVERTEXATTRIBARRAYOBJECTIVATIPROC, glGetVertexAttribArrayObjectivATI)

// With 37 X entries, this is the longest ATI list. It still expands into one flat loader with no
// sub-groups.
#define GLEXT_LOADS_GL_ATI_vertex_streams(X, SUB)                          \
    X(PFNGLCLIENTACTIVEVERTEXSTREAMATIPROC, glClientActiveVertexStreamATI) \
    X(PFNGLVERTEXBLENDENVIATIPROC, glVertexBlendEnviATI)                   \
    X(PFNGLVERTEXBLENDENVFATIPROC, glVertexBlendEnvfATI)                   \
    X(PFNGLVERTEXSTREAM2SATIPROC, glVertexStream2sATI)                     \
    X(PFNGLVERTEXSTREAM2SVATIPROC, glVertexStream2svATI)                   \
    X(PFNGLVERTEXSTREAM2IATIPROC, glVertexStream2iATI)                     \
    X(PFNGLVERTEXSTREAM2IVATIPROC, glVertexStream2ivATI)                   \
    X(PFNGLVERTEXSTREAM2FATIPROC, glVertexStream2fATI)                     \
    X(PFNGLVERTEXSTREAM2FVATIPROC, glVertexStream2fvATI)                   \
    X(PFNGLVERTEXSTREAM2DATIPROC, glVertexStream2dATI)                     \
    X(PFNGLVERTEXSTREAM2DVATIPROC, glVertexStream2dvATI)                   \
    X(PFNGLVERTEXSTREAM3SATIPROC, glVertexStream3sATI)                     \
    X(PFNGLVERTEXSTREAM3SVATIPROC, glVertexStream3svATI)                   \
    X(PFNGLVERTEXSTREAM3IATIPROC, glVertexStream3iATI)                     \
    X(PFNGLVERTEXSTREAM3IVATIPROC, glVertexStream3ivATI)                   \
    X(PFNGLVERTEXSTREAM3FATIPROC, glVertexStream3fATI)                     \
    X(PFNGLVERTEXSTREAM3FVATIPROC, glVertexStream3fvATI)                   \
    X(PFNGLVERTEXSTREAM3DATIPROC, glVertexStream3dATI)                     \
    X(PFNGLVERTEXSTREAM3DVATIPROC, glVertexStream3dvATI)                   \
    X(PFNGLVERTEXSTREAM4SATIPROC, glVertexStream4sATI)                     \
    X(PFNGLVERTEXSTREAM4SVATIPROC, glVertexStream4svATI)                   \
    X(PFNGLVERTEXSTREAM4IATIPROC, glVertexStream4iATI)                     \
    X(PFNGLVERTEXSTREAM4IVATIPROC, glVertexStream4ivATI)                   \
    X(PFNGLVERTEXSTREAM4FATIPROC, glVertexStream4fATI)                     \
    X(PFNGLVERTEXSTREAM4FVATIPROC, glVertexStream4fvATI)                   \
    X(PFNGLVERTEXSTREAM4DATIPROC, glVertexStream4dATI)                     \
    X(PFNGLVERTEXSTREAM4DVATIPROC, glVertexStream4dvATI)                   \
    X(PFNGLNORMALSTREAM3BATIPROC, glNormalStream3bATI)                     \
    X(PFNGLNORMALSTREAM3BVATIPROC, glNormalStream3bvATI)                   \
    X(PFNGLNORMALSTREAM3SATIPROC, glNormalStream3sATI)                     \
    X(PFNGLNORMALSTREAM3SVATIPROC, glNormalStream3svATI)                   \
    X(PFNGLNORMALSTREAM3IATIPROC, glNormalStream3iATI)                     \
    X(PFNGLNORMALSTREAM3IVATIPROC, glNormalStream3ivATI)                   \
    X(PFNGLNORMALSTREAM3FATIPROC, glNormalStream3fATI)                     \
    X(PFNGLNORMALSTREAM3FVATIPROC, glNormalStream3fvATI)                   \
    X(PFNGLNORMALSTREAM3DATIPROC, glNormalStream3dATI)                     \
    X(PFNGLNORMALSTREAM3DVATIPROC, glNormalStream3dvATI)

// The loaders in the order ExtInit runs them.
#define GLEXT_ATI_LOADERS(LOADER, SUBLIST)    \
    LOADER(GL_ATI_draw_buffers)               \
    LOADER(GL_ATI_element_array)              \
    LOADER(GL_ATI_envmap_bumpmap)             \
    LOADER(GL_ATI_fragment_shader)            \
    LOADER(GL_ATI_map_object_buffer)          \
    LOADER(GL_ATI_pn_triangles)               \
    LOADER(GL_ATI_separate_stencil)           \
    LOADER(GL_ATI_vertex_array_object)        \
    LOADER(GL_ATI_vertex_attrib_array_object) \
    LOADER(GL_ATI_vertex_streams)

namespace glext {
// Expands to 80 extern declarations, one per X entry above. GLEXT_DECLARE_LOADER_ENTRIES passes
// GLEXT_SKIP_SUB, and GLEXT_ATI_LOADERS never uses its SUBLIST, so no name is declared twice.
GLEXT_DECLARE_POINTERS(GLEXT_ATI_LOADERS)
}  // namespace glext
