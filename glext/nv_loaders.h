/*
 * Groups the NV extension entry points into one X-macro list per extension, and the pointer
 * declarations at the end of the file are generated from those lists. Each GLEXT_LOADS_ list takes
 * X for an entry that always belongs to it and SUB for a nested group paired with an extFlags
 * expression; GL_NV_half_float is the only list here that uses SUB. GLEXT_NV_LOADERS names every
 * loader together with the five half-float groups, and GLEXT_DECLARE_POINTERS expands it inside
 * namespace glext. The SUB conditions read extFlags, so those flags must be filled in before the
 * half-float list is acted on.
 */
#pragma once
// Entry points of the NV extensions the loader knows, including the two WGL
// memory functions of GL_NV_vertex_array_range, which that GL extension's
// flag guards. The half-float forms of multitexture, fog coordinates,
// secondary colour, vertex weights and vertex-program attributes exist only
// where the driver offers that feature: each group has its own condition.
// The pointers live in the loader's namespace because libGL exports
// functions of the same names; each is null until its loader has run.
// Each list is written once and expands as entry_point_list.h describes.

#include <GL/gl.h>  // PFNGL...PROC types
#include <GL/glext.h>

#include "glext/entry_point_list.h"
#include "glext/wgl_types.h"

namespace glext {

// GL_NV_element_array never entered the registry headers; these are the
// signatures its drivers exported.
typedef void(APIENTRYP PFNGLELEMENTPOINTERNVPROC)(GLenum type, const void* pointer);
// APIENTRYP from GL/gl.h supplies the platform calling convention and the pointer star, so these
// hand-written typedefs match the driver functions the same way the glext.h ones do; without it,
// calls on 32-bit Windows would use the wrong convention. This draw call carries no index pointer,
// only a mode and a first/count pair, so the element data must already have been given through
// glElementPointerNV's type and pointer.
typedef void(APIENTRYP PFNGLDRAWELEMENTARRAYNVPROC)(GLenum mode, GLint first, GLsizei count);
// start and end are unsigned bounds, as in glDrawRangeElements, while first and count keep the
// same types as the plain form above.
typedef void(APIENTRYP PFNGLDRAWRANGEELEMENTARRAYNVPROC)(GLenum mode, GLuint start, GLuint end,
                                                          GLint first, GLsizei count);
// first and count are parallel arrays that each need primcount entries, the same pattern as
// glMultiDrawArrays; with primcount 3, first[0..2] and count[0..2] describe the three draws.
typedef void(APIENTRYP PFNGLMULTIDRAWELEMENTARRAYNVPROC)(GLenum mode, const GLint* first,
                                                          const GLsizei* count,
                                                          GLsizei primcount);
// Combines the two forms above: a single start/end pair covers all primcount draws that the first
// and count arrays describe.
typedef void(APIENTRYP PFNGLMULTIDRAWRANGEELEMENTARRAYNVPROC)(GLenum mode, GLuint start,
                                                               GLuint end, const GLint* first,
                                                               const GLsizei* count,
                                                               GLsizei primcount);

}  // namespace glext

// The half-float groups that GL_NV_half_float fetches only under a
// condition of their own (see GLEXT_LOADS_GL_NV_half_float).
#define GLEXT_NV_HALF_FLOAT_MULTITEXTURE(X)              \
    X(PFNGLMULTITEXCOORD1HNVPROC, glMultiTexCoord1hNV)   \
    X(PFNGLMULTITEXCOORD1HVNVPROC, glMultiTexCoord1hvNV) \
    X(PFNGLMULTITEXCOORD2HNVPROC, glMultiTexCoord2hNV)   \
    X(PFNGLMULTITEXCOORD2HVNVPROC, glMultiTexCoord2hvNV) \
    X(PFNGLMULTITEXCOORD3HNVPROC, glMultiTexCoord3hNV)   \
    X(PFNGLMULTITEXCOORD3HVNVPROC, glMultiTexCoord3hvNV) \
    X(PFNGLMULTITEXCOORD4HNVPROC, glMultiTexCoord4hNV)   \
    X(PFNGLMULTITEXCOORD4HVNVPROC, glMultiTexCoord4hvNV)

// Like the other group lists, it takes only X and not X and SUB, because it is passed by name to
// SUB inside GLEXT_LOADS_GL_NV_half_float and to SUBLIST in GLEXT_NV_LOADERS; it is not a loader
// of its own. Its condition tests only the GL_EXT_fog_coord flag.
#define GLEXT_NV_HALF_FLOAT_FOG_COORD(X)     \
    X(PFNGLFOGCOORDHNVPROC, glFogCoordhNV)   \
    X(PFNGLFOGCOORDHVNVPROC, glFogCoordhvNV)

#define GLEXT_NV_HALF_FLOAT_SECONDARY_COLOR(X)             \
    X(PFNGLSECONDARYCOLOR3HNVPROC, glSecondaryColor3hNV)   \
    X(PFNGLSECONDARYCOLOR3HVNVPROC, glSecondaryColor3hvNV)

// Two entries, the immediate and vector forms of a single weight, guarded by the
// GL_EXT_vertex_weighting flag.
#define GLEXT_NV_HALF_FLOAT_VERTEX_WEIGHT(X)         \
    X(PFNGLVERTEXWEIGHTHNVPROC, glVertexWeighthNV)   \
    X(PFNGLVERTEXWEIGHTHVNVPROC, glVertexWeighthvNV)

// Twelve entries: 1 to 4 components in immediate and vector form, plus the Attribs forms that take
// an index, a count and an array. The condition is the GL_NV_vertex_program flag, so these sit
// next to the non-half forms in GLEXT_LOADS_GL_NV_vertex_program but are reached only through the
// half-float list.
#define GLEXT_NV_HALF_FLOAT_VERTEX_ATTRIB(X)             \
    X(PFNGLVERTEXATTRIB1HNVPROC, glVertexAttrib1hNV)     \
    X(PFNGLVERTEXATTRIB1HVNVPROC, glVertexAttrib1hvNV)   \
    X(PFNGLVERTEXATTRIB2HNVPROC, glVertexAttrib2hNV)     \
    X(PFNGLVERTEXATTRIB2HVNVPROC, glVertexAttrib2hvNV)   \
    X(PFNGLVERTEXATTRIB3HNVPROC, glVertexAttrib3hNV)     \
    X(PFNGLVERTEXATTRIB3HVNVPROC, glVertexAttrib3hvNV)   \
    X(PFNGLVERTEXATTRIB4HNVPROC, glVertexAttrib4hNV)     \
    X(PFNGLVERTEXATTRIB4HVNVPROC, glVertexAttrib4hvNV)   \
    X(PFNGLVERTEXATTRIBS1HVNVPROC, glVertexAttribs1hvNV) \
    X(PFNGLVERTEXATTRIBS2HVNVPROC, glVertexAttribs2hvNV) \
    X(PFNGLVERTEXATTRIBS3HVNVPROC, glVertexAttribs3hvNV) \
    X(PFNGLVERTEXATTRIBS4HVNVPROC, glVertexAttribs4hvNV)

// Its five types are the glext typedefs declared above, not glext.h ones, so this list can only be
// expanded where namespace glext is in scope, as it is for GLEXT_DECLARE_POINTERS below.
// glElementPointerNV is listed first; the four draw calls after it take no pointer of their own.
// SUB goes unused here and in every other list except GL_NV_half_float.
#define GLEXT_LOADS_GL_NV_element_array(X, SUB)                              \
    X(PFNGLELEMENTPOINTERNVPROC, glElementPointerNV)                         \
    X(PFNGLDRAWELEMENTARRAYNVPROC, glDrawElementArrayNV)                     \
    X(PFNGLDRAWRANGEELEMENTARRAYNVPROC, glDrawRangeElementArrayNV)           \
    X(PFNGLMULTIDRAWELEMENTARRAYNVPROC, glMultiDrawElementArrayNV)           \
    X(PFNGLMULTIDRAWRANGEELEMENTARRAYNVPROC, glMultiDrawRangeElementArrayNV)

// LOADER in GLEXT_NV_LOADERS receives only the suffix GL_NV_fence, so the name after GLEXT_LOADS_
// must stay identical to it; the same holds for every list in this file. Seven entries, no
// sub-groups.
#define GLEXT_LOADS_GL_NV_fence(X, SUB)          \
    X(PFNGLGENFENCESNVPROC, glGenFencesNV)       \
    X(PFNGLDELETEFENCESNVPROC, glDeleteFencesNV) \
    X(PFNGLSETFENCENVPROC, glSetFenceNV)         \
    X(PFNGLTESTFENCENVPROC, glTestFenceNV)       \
    X(PFNGLFINISHFENCENVPROC, glFinishFenceNV)   \
    X(PFNGLISFENCENVPROC, glIsFenceNV)           \
    X(PFNGLGETFENCEIVNVPROC, glGetFenceivNV)

// Six entries: four setters of a named parameter (float and double, immediate and vector) and two
// getters (float and double).
#define GLEXT_LOADS_GL_NV_fragment_program(X, SUB)                           \
    X(PFNGLPROGRAMNAMEDPARAMETER4FNVPROC, glProgramNamedParameter4fNV)       \
    X(PFNGLPROGRAMNAMEDPARAMETER4DNVPROC, glProgramNamedParameter4dNV)       \
    X(PFNGLPROGRAMNAMEDPARAMETER4FVNVPROC, glProgramNamedParameter4fvNV)     \
    X(PFNGLPROGRAMNAMEDPARAMETER4DVNVPROC, glProgramNamedParameter4dvNV)     \
    X(PFNGLGETPROGRAMNAMEDPARAMETERFVNVPROC, glGetProgramNamedParameterfvNV) \
    X(PFNGLGETPROGRAMNAMEDPARAMETERDVNVPROC, glGetProgramNamedParameterdvNV)

// Seven entries that cover a query object's life: generate, delete, test, begin, end, and two
// result getters, one signed and one unsigned.
#define GLEXT_LOADS_GL_NV_occlusion_query(X, SUB)                    \
    X(PFNGLGENOCCLUSIONQUERIESNVPROC, glGenOcclusionQueriesNV)       \
    X(PFNGLDELETEOCCLUSIONQUERIESNVPROC, glDeleteOcclusionQueriesNV) \
    X(PFNGLISOCCLUSIONQUERYNVPROC, glIsOcclusionQueryNV)             \
    X(PFNGLBEGINOCCLUSIONQUERYNVPROC, glBeginOcclusionQueryNV)       \
    X(PFNGLENDOCCLUSIONQUERYNVPROC, glEndOcclusionQueryNV)           \
    X(PFNGLGETOCCLUSIONQUERYIVNVPROC, glGetOcclusionQueryivNV)       \
    X(PFNGLGETOCCLUSIONQUERYUIVNVPROC, glGetOcclusionQueryuivNV)

// Two entries: the call that sets the pixel data range and the call that flushes it.
#define GLEXT_LOADS_GL_NV_pixel_data_range(X, SUB)             \
    X(PFNGLPIXELDATARANGENVPROC, glPixelDataRangeNV)           \
    X(PFNGLFLUSHPIXELDATARANGENVPROC, glFlushPixelDataRangeNV)

// Only the integer point parameters are here; the float glPointParameterf and glPointParameterfv
// are fetched by the OpenGL 1.4 loader in version_loaders.
#define GLEXT_LOADS_GL_NV_point_sprite(X, SUB)           \
    X(PFNGLPOINTPARAMETERINVPROC, glPointParameteriNV)   \
    X(PFNGLPOINTPARAMETERIVNVPROC, glPointParameterivNV)

// By their glext.h types, glPrimitiveRestartNV takes no arguments and glPrimitiveRestartIndexNV
// takes a single GLuint index.
#define GLEXT_LOADS_GL_NV_primitive_restart(X, SUB)                \
    X(PFNGLPRIMITIVERESTARTNVPROC, glPrimitiveRestartNV)           \
    X(PFNGLPRIMITIVERESTARTINDEXNVPROC, glPrimitiveRestartIndexNV)

// Thirteen entries: four combiner-parameter setters (float and int, scalar and vector), the input,
// output and final-input setters, and six getters in float and int.
#define GLEXT_LOADS_GL_NV_register_combiners(X, SUB)                                     \
    X(PFNGLCOMBINERPARAMETERFVNVPROC, glCombinerParameterfvNV)                           \
    X(PFNGLCOMBINERPARAMETERFNVPROC, glCombinerParameterfNV)                             \
    X(PFNGLCOMBINERPARAMETERIVNVPROC, glCombinerParameterivNV)                           \
    X(PFNGLCOMBINERPARAMETERINVPROC, glCombinerParameteriNV)                             \
    X(PFNGLCOMBINERINPUTNVPROC, glCombinerInputNV)                                       \
    X(PFNGLCOMBINEROUTPUTNVPROC, glCombinerOutputNV)                                     \
    X(PFNGLFINALCOMBINERINPUTNVPROC, glFinalCombinerInputNV)                             \
    X(PFNGLGETCOMBINERINPUTPARAMETERFVNVPROC, glGetCombinerInputParameterfvNV)           \
    X(PFNGLGETCOMBINERINPUTPARAMETERIVNVPROC, glGetCombinerInputParameterivNV)           \
    X(PFNGLGETCOMBINEROUTPUTPARAMETERFVNVPROC, glGetCombinerOutputParameterfvNV)         \
    X(PFNGLGETCOMBINEROUTPUTPARAMETERIVNVPROC, glGetCombinerOutputParameterivNV)         \
    X(PFNGLGETFINALCOMBINERINPUTPARAMETERFVNVPROC, glGetFinalCombinerInputParameterfvNV) \
    X(PFNGLGETFINALCOMBINERINPUTPARAMETERIVNVPROC, glGetFinalCombinerInputParameterivNV)

// A separate list from GLEXT_LOADS_GL_NV_register_combiners, so its two per-stage entries belong
// to the GL_NV_register_combiners2 loader and the thirteen base entries belong to
// GL_NV_register_combiners.
#define GLEXT_LOADS_GL_NV_register_combiners2(X, SUB)                          \
    X(PFNGLCOMBINERSTAGEPARAMETERFVNVPROC, glCombinerStageParameterfvNV)       \
    X(PFNGLGETCOMBINERSTAGEPARAMETERFVNVPROC, glGetCombinerStageParameterfvNV)

// The two wgl entries take their PFNWGL types from glext/wgl_types.h, included above, because
// GL/glext.h does not define them. Because they are in this GL list, they are declared and loaded
// together with glVertexArrayRangeNV and glFlushVertexArrayRangeNV.
#define GLEXT_LOADS_GL_NV_vertex_array_range(X, SUB)               \
    X(PFNGLFLUSHVERTEXARRAYRANGENVPROC, glFlushVertexArrayRangeNV) \
    X(PFNGLVERTEXARRAYRANGENVPROC, glVertexArrayRangeNV)           \
    X(PFNWGLALLOCATEMEMORYNVPROC, wglAllocateMemoryNV)             \
    X(PFNWGLFREEMEMORYNVPROC, wglFreeMemoryNV)

// Sixty-four entries: program management and queries, the parameter and track-matrix calls,
// glVertexAttribPointerNV, and the short, float, double and unsigned-byte attribute forms in
// immediate, vector and Attribs shape. The half-float attribute forms are not here;
// GLEXT_NV_HALF_FLOAT_VERTEX_ATTRIB holds them, under this extension's flag.
#define GLEXT_LOADS_GL_NV_vertex_program(X, SUB)                       \
    X(PFNGLBINDPROGRAMNVPROC, glBindProgramNV)                         \
    X(PFNGLDELETEPROGRAMSNVPROC, glDeleteProgramsNV)                   \
    X(PFNGLEXECUTEPROGRAMNVPROC, glExecuteProgramNV)                   \
    X(PFNGLGENPROGRAMSNVPROC, glGenProgramsNV)                         \
    X(PFNGLAREPROGRAMSRESIDENTNVPROC, glAreProgramsResidentNV)         \
    X(PFNGLREQUESTRESIDENTPROGRAMSNVPROC, glRequestResidentProgramsNV) \
    X(PFNGLGETPROGRAMPARAMETERFVNVPROC, glGetProgramParameterfvNV)     \
    X(PFNGLGETPROGRAMPARAMETERDVNVPROC, glGetProgramParameterdvNV)     \
    X(PFNGLGETPROGRAMIVNVPROC, glGetProgramivNV)                       \
    X(PFNGLGETPROGRAMSTRINGNVPROC, glGetProgramStringNV)               \
    X(PFNGLGETTRACKMATRIXIVNVPROC, glGetTrackMatrixivNV)               \
    X(PFNGLGETVERTEXATTRIBDVNVPROC, glGetVertexAttribdvNV)             \
    X(PFNGLGETVERTEXATTRIBFVNVPROC, glGetVertexAttribfvNV)             \
    X(PFNGLGETVERTEXATTRIBIVNVPROC, glGetVertexAttribivNV)             \
    X(PFNGLGETVERTEXATTRIBPOINTERVNVPROC, glGetVertexAttribPointervNV) \
    X(PFNGLISPROGRAMNVPROC, glIsProgramNV)                             \
    X(PFNGLLOADPROGRAMNVPROC, glLoadProgramNV)                         \
    X(PFNGLPROGRAMPARAMETER4FNVPROC, glProgramParameter4fNV)           \
    X(PFNGLPROGRAMPARAMETER4DNVPROC, glProgramParameter4dNV)           \
    X(PFNGLPROGRAMPARAMETER4DVNVPROC, glProgramParameter4dvNV)         \
    X(PFNGLPROGRAMPARAMETER4FVNVPROC, glProgramParameter4fvNV)         \
    X(PFNGLPROGRAMPARAMETERS4DVNVPROC, glProgramParameters4dvNV)       \
    X(PFNGLPROGRAMPARAMETERS4FVNVPROC, glProgramParameters4fvNV)       \
    X(PFNGLTRACKMATRIXNVPROC, glTrackMatrixNV)                         \
    X(PFNGLVERTEXATTRIBPOINTERNVPROC, glVertexAttribPointerNV)         \
    X(PFNGLVERTEXATTRIB1SNVPROC, glVertexAttrib1sNV)                   \
    X(PFNGLVERTEXATTRIB1FNVPROC, glVertexAttrib1fNV)                   \
    X(PFNGLVERTEXATTRIB1DNVPROC, glVertexAttrib1dNV)                   \
    X(PFNGLVERTEXATTRIB2SNVPROC, glVertexAttrib2sNV)                   \
    X(PFNGLVERTEXATTRIB2FNVPROC, glVertexAttrib2fNV)                   \
    X(PFNGLVERTEXATTRIB2DNVPROC, glVertexAttrib2dNV)                   \
    X(PFNGLVERTEXATTRIB3SNVPROC, glVertexAttrib3sNV)                   \
    X(PFNGLVERTEXATTRIB3FNVPROC, glVertexAttrib3fNV)                   \
    X(PFNGLVERTEXATTRIB3DNVPROC, glVertexAttrib3dNV)                   \
    X(PFNGLVERTEXATTRIB4SNVPROC, glVertexAttrib4sNV)                   \
    X(PFNGLVERTEXATTRIB4FNVPROC, glVertexAttrib4fNV)                   \
    X(PFNGLVERTEXATTRIB4DNVPROC, glVertexAttrib4dNV)                   \
    X(PFNGLVERTEXATTRIB4UBNVPROC, glVertexAttrib4ubNV)                 \
    X(PFNGLVERTEXATTRIB1SVNVPROC, glVertexAttrib1svNV)                 \
    X(PFNGLVERTEXATTRIB1FVNVPROC, glVertexAttrib1fvNV)                 \
    X(PFNGLVERTEXATTRIB1DVNVPROC, glVertexAttrib1dvNV)                 \
    X(PFNGLVERTEXATTRIB2SVNVPROC, glVertexAttrib2svNV)                 \
    X(PFNGLVERTEXATTRIB2FVNVPROC, glVertexAttrib2fvNV)                 \
    X(PFNGLVERTEXATTRIB2DVNVPROC, glVertexAttrib2dvNV)                 \
    X(PFNGLVERTEXATTRIB3SVNVPROC, glVertexAttrib3svNV)                 \
    X(PFNGLVERTEXATTRIB3FVNVPROC, glVertexAttrib3fvNV)                 \
    X(PFNGLVERTEXATTRIB3DVNVPROC, glVertexAttrib3dvNV)                 \
    X(PFNGLVERTEXATTRIB4SVNVPROC, glVertexAttrib4svNV)                 \
    X(PFNGLVERTEXATTRIB4FVNVPROC, glVertexAttrib4fvNV)                 \
    X(PFNGLVERTEXATTRIB4DVNVPROC, glVertexAttrib4dvNV)                 \
    X(PFNGLVERTEXATTRIB4UBVNVPROC, glVertexAttrib4ubvNV)               \
    X(PFNGLVERTEXATTRIBS1SVNVPROC, glVertexAttribs1svNV)               \
    X(PFNGLVERTEXATTRIBS1FVNVPROC, glVertexAttribs1fvNV)               \
    X(PFNGLVERTEXATTRIBS1DVNVPROC, glVertexAttribs1dvNV)               \
    X(PFNGLVERTEXATTRIBS2SVNVPROC, glVertexAttribs2svNV)               \
    X(PFNGLVERTEXATTRIBS2FVNVPROC, glVertexAttribs2fvNV)               \
    X(PFNGLVERTEXATTRIBS2DVNVPROC, glVertexAttribs2dvNV)               \
    X(PFNGLVERTEXATTRIBS3SVNVPROC, glVertexAttribs3svNV)               \
    X(PFNGLVERTEXATTRIBS3FVNVPROC, glVertexAttribs3fvNV)               \
    X(PFNGLVERTEXATTRIBS3DVNVPROC, glVertexAttribs3dvNV)               \
    X(PFNGLVERTEXATTRIBS4SVNVPROC, glVertexAttribs4svNV)               \
    X(PFNGLVERTEXATTRIBS4FVNVPROC, glVertexAttribs4fvNV)               \
    X(PFNGLVERTEXATTRIBS4DVNVPROC, glVertexAttribs4dvNV)               \
    X(PFNGLVERTEXATTRIBS4UBVNVPROC, glVertexAttribs4ubvNV)

// Twenty entries always belong to the list: the vertex, normal, colour and texture-coordinate
// forms. The five SUB groups follow, each paired with its own extFlags test. The multitexture
// group accepts either of two flags: a driver reporting OpenGL 1.2 with GL_ARB_multitexture still
// gets the eight glMultiTexCoord*hNV pointers, while a driver with neither flag leaves them null
// even though GL_NV_half_float itself is present.
#define GLEXT_LOADS_GL_NV_half_float(X, SUB)                                           \
    X(PFNGLVERTEX2HNVPROC, glVertex2hNV)                                               \
    X(PFNGLVERTEX2HVNVPROC, glVertex2hvNV)                                             \
    X(PFNGLVERTEX3HNVPROC, glVertex3hNV)                                               \
    X(PFNGLVERTEX3HVNVPROC, glVertex3hvNV)                                             \
    X(PFNGLVERTEX4HNVPROC, glVertex4hNV)                                               \
    X(PFNGLVERTEX4HVNVPROC, glVertex4hvNV)                                             \
    X(PFNGLNORMAL3HNVPROC, glNormal3hNV)                                               \
    X(PFNGLNORMAL3HVNVPROC, glNormal3hvNV)                                             \
    X(PFNGLCOLOR3HNVPROC, glColor3hNV)                                                 \
    X(PFNGLCOLOR3HVNVPROC, glColor3hvNV)                                               \
    X(PFNGLCOLOR4HNVPROC, glColor4hNV)                                                 \
    X(PFNGLCOLOR4HVNVPROC, glColor4hvNV)                                               \
    X(PFNGLTEXCOORD1HNVPROC, glTexCoord1hNV)                                           \
    X(PFNGLTEXCOORD1HVNVPROC, glTexCoord1hvNV)                                         \
    X(PFNGLTEXCOORD2HNVPROC, glTexCoord2hNV)                                           \
    X(PFNGLTEXCOORD2HVNVPROC, glTexCoord2hvNV)                                         \
    X(PFNGLTEXCOORD3HNVPROC, glTexCoord3hNV)                                           \
    X(PFNGLTEXCOORD3HVNVPROC, glTexCoord3hvNV)                                         \
    X(PFNGLTEXCOORD4HNVPROC, glTexCoord4hNV)                                           \
    X(PFNGLTEXCOORD4HVNVPROC, glTexCoord4hvNV)                                         \
    SUB(extFlags[glext::kGL_VERSION_1_3] || extFlags[glext::kGL_ARB_multitexture],     \
        GLEXT_NV_HALF_FLOAT_MULTITEXTURE)                                              \
    SUB(extFlags[glext::kGL_EXT_fog_coord], GLEXT_NV_HALF_FLOAT_FOG_COORD)             \
    SUB(extFlags[glext::kGL_EXT_secondary_color], GLEXT_NV_HALF_FLOAT_SECONDARY_COLOR) \
    SUB(extFlags[glext::kGL_EXT_vertex_weighting], GLEXT_NV_HALF_FLOAT_VERTEX_WEIGHT)  \
    SUB(extFlags[glext::kGL_NV_vertex_program], GLEXT_NV_HALF_FLOAT_VERTEX_ATTRIB)

// The loaders in the order ExtInit runs them, and the half-float groups.
#define GLEXT_NV_LOADERS(LOADER, SUBLIST)        \
    SUBLIST(GLEXT_NV_HALF_FLOAT_MULTITEXTURE)    \
    SUBLIST(GLEXT_NV_HALF_FLOAT_FOG_COORD)       \
    SUBLIST(GLEXT_NV_HALF_FLOAT_SECONDARY_COLOR) \
    SUBLIST(GLEXT_NV_HALF_FLOAT_VERTEX_WEIGHT)   \
    SUBLIST(GLEXT_NV_HALF_FLOAT_VERTEX_ATTRIB)   \
    LOADER(GL_NV_element_array)                  \
    LOADER(GL_NV_fence)                          \
    LOADER(GL_NV_fragment_program)               \
    LOADER(GL_NV_occlusion_query)                \
    LOADER(GL_NV_pixel_data_range)               \
    LOADER(GL_NV_point_sprite)                   \
    LOADER(GL_NV_primitive_restart)              \
    LOADER(GL_NV_register_combiners)             \
    LOADER(GL_NV_register_combiners2)            \
    LOADER(GL_NV_vertex_array_range)             \
    LOADER(GL_NV_vertex_program)                 \
    LOADER(GL_NV_half_float)

namespace glext {
// Expanded only after every list above is defined, because the nested list names are resolved when
// this line expands; if it were moved above any of those #defines, it would fail to compile.
// Inside namespace glext, the element-array typedefs resolve without qualification.
GLEXT_DECLARE_POINTERS(GLEXT_NV_LOADERS)
}  // namespace glext
