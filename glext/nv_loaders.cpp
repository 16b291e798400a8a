/*
 * Holds the GL_NV_* entry-point pointers, lists them in a slot table, and defines one loader per
 * NV extension that fills them. All 160 pointers start null, and a loader does nothing unless
 * ExtQueryGLExtensions has already set its extension's flag in extFlags. That is why ExtInit runs
 * the query before any loader. The slot table lists the same pointers in the same order as the
 * definitions and the loaders. NvEntryPoints returns it in the EntryPointTable form that tests use
 * to read or clear pointers by name. The half-float loader also reads flags of other extensions
 * and of OpenGL 1.3, and all of them are set before any loader runs.
 */
#include "glext/nv_loaders.h"

#include "glext/glext_local.h"

namespace glext {

// GL_NV_element_array
PFNGLELEMENTPOINTERNVPROC glElementPointerNV = nullptr;
// Every pointer here is null until its loader runs with its flag set. ExtInit never sets a pointer
// back to null, so a later ExtInit on a context that lacks the extension leaves the pointer
// holding what the earlier run stored. Only ResetForTesting clears it.
PFNGLDRAWELEMENTARRAYNVPROC glDrawElementArrayNV = nullptr;
PFNGLDRAWRANGEELEMENTARRAYNVPROC glDrawRangeElementArrayNV = nullptr;
PFNGLMULTIDRAWELEMENTARRAYNVPROC glMultiDrawElementArrayNV = nullptr;
PFNGLMULTIDRAWRANGEELEMENTARRAYNVPROC glMultiDrawRangeElementArrayNV = nullptr;

// GL_NV_fence
PFNGLGENFENCESNVPROC glGenFencesNV = nullptr;
// The fence pointers depend on GL_NV_fence alone; no other extension's flag is read when they are
// fetched.
PFNGLDELETEFENCESNVPROC glDeleteFencesNV = nullptr;
PFNGLSETFENCENVPROC glSetFenceNV = nullptr;
PFNGLTESTFENCENVPROC glTestFenceNV = nullptr;
PFNGLFINISHFENCENVPROC glFinishFenceNV = nullptr;
PFNGLISFENCENVPROC glIsFenceNV = nullptr;
PFNGLGETFENCEIVNVPROC glGetFenceivNV = nullptr;

// GL_NV_fragment_program
PFNGLPROGRAMNAMEDPARAMETER4FNVPROC glProgramNamedParameter4fNV = nullptr;
PFNGLPROGRAMNAMEDPARAMETER4DNVPROC glProgramNamedParameter4dNV = nullptr;
PFNGLPROGRAMNAMEDPARAMETER4FVNVPROC glProgramNamedParameter4fvNV = nullptr;
PFNGLPROGRAMNAMEDPARAMETER4DVNVPROC glProgramNamedParameter4dvNV = nullptr;
PFNGLGETPROGRAMNAMEDPARAMETERFVNVPROC glGetProgramNamedParameterfvNV = nullptr;
PFNGLGETPROGRAMNAMEDPARAMETERDVNVPROC glGetProgramNamedParameterdvNV = nullptr;

// GL_NV_occlusion_query
PFNGLGENOCCLUSIONQUERIESNVPROC glGenOcclusionQueriesNV = nullptr;
PFNGLDELETEOCCLUSIONQUERIESNVPROC glDeleteOcclusionQueriesNV = nullptr;
PFNGLISOCCLUSIONQUERYNVPROC glIsOcclusionQueryNV = nullptr;
PFNGLBEGINOCCLUSIONQUERYNVPROC glBeginOcclusionQueryNV = nullptr;
PFNGLENDOCCLUSIONQUERYNVPROC glEndOcclusionQueryNV = nullptr;
PFNGLGETOCCLUSIONQUERYIVNVPROC glGetOcclusionQueryivNV = nullptr;
PFNGLGETOCCLUSIONQUERYUIVNVPROC glGetOcclusionQueryuivNV = nullptr;

// GL_NV_pixel_data_range
PFNGLPIXELDATARANGENVPROC glPixelDataRangeNV = nullptr;
PFNGLFLUSHPIXELDATARANGENVPROC glFlushPixelDataRangeNV = nullptr;

// GL_NV_point_sprite
PFNGLPOINTPARAMETERINVPROC glPointParameteriNV = nullptr;
PFNGLPOINTPARAMETERIVNVPROC glPointParameterivNV = nullptr;

// GL_NV_primitive_restart
PFNGLPRIMITIVERESTARTNVPROC glPrimitiveRestartNV = nullptr;
PFNGLPRIMITIVERESTARTINDEXNVPROC glPrimitiveRestartIndexNV = nullptr;

// GL_NV_register_combiners
PFNGLCOMBINERPARAMETERFVNVPROC glCombinerParameterfvNV = nullptr;
PFNGLCOMBINERPARAMETERFNVPROC glCombinerParameterfNV = nullptr;
PFNGLCOMBINERPARAMETERIVNVPROC glCombinerParameterivNV = nullptr;
PFNGLCOMBINERPARAMETERINVPROC glCombinerParameteriNV = nullptr;
PFNGLCOMBINERINPUTNVPROC glCombinerInputNV = nullptr;
PFNGLCOMBINEROUTPUTNVPROC glCombinerOutputNV = nullptr;
PFNGLFINALCOMBINERINPUTNVPROC glFinalCombinerInputNV = nullptr;
PFNGLGETCOMBINERINPUTPARAMETERFVNVPROC glGetCombinerInputParameterfvNV = nullptr;
PFNGLGETCOMBINERINPUTPARAMETERIVNVPROC glGetCombinerInputParameterivNV = nullptr;
PFNGLGETCOMBINEROUTPUTPARAMETERFVNVPROC glGetCombinerOutputParameterfvNV = nullptr;
PFNGLGETCOMBINEROUTPUTPARAMETERIVNVPROC glGetCombinerOutputParameterivNV = nullptr;
PFNGLGETFINALCOMBINERINPUTPARAMETERFVNVPROC glGetFinalCombinerInputParameterfvNV = nullptr;
PFNGLGETFINALCOMBINERINPUTPARAMETERIVNVPROC glGetFinalCombinerInputParameterivNV = nullptr;

// GL_NV_register_combiners2
PFNGLCOMBINERSTAGEPARAMETERFVNVPROC glCombinerStageParameterfvNV = nullptr;
PFNGLGETCOMBINERSTAGEPARAMETERFVNVPROC glGetCombinerStageParameterfvNV = nullptr;

// GL_NV_vertex_array_range
PFNGLFLUSHVERTEXARRAYRANGENVPROC glFlushVertexArrayRangeNV = nullptr;
PFNGLVERTEXARRAYRANGENVPROC glVertexArrayRangeNV = nullptr;
// These two wgl functions belong to this GL extension's group. Its GL loader fetches them under
// the GL flag kGL_NV_vertex_array_range, not the WGL loaders that ExtInitWGL runs after the WGL
// flags are set.
PFNWGLALLOCATEMEMORYNVPROC wglAllocateMemoryNV = nullptr;
PFNWGLFREEMEMORYNVPROC wglFreeMemoryNV = nullptr;

// GL_NV_vertex_program
PFNGLBINDPROGRAMNVPROC glBindProgramNV = nullptr;
// These 64 pointers, from glBindProgramNV down, are filled only by ExtLoad_GL_NV_vertex_program.
// The GL_NV_fragment_program loader fetches just its six named-parameter calls, so a driver that
// advertises only fragment programs leaves these untouched.
PFNGLDELETEPROGRAMSNVPROC glDeleteProgramsNV = nullptr;
PFNGLEXECUTEPROGRAMNVPROC glExecuteProgramNV = nullptr;
PFNGLGENPROGRAMSNVPROC glGenProgramsNV = nullptr;
PFNGLAREPROGRAMSRESIDENTNVPROC glAreProgramsResidentNV = nullptr;
PFNGLREQUESTRESIDENTPROGRAMSNVPROC glRequestResidentProgramsNV = nullptr;
PFNGLGETPROGRAMPARAMETERFVNVPROC glGetProgramParameterfvNV = nullptr;
PFNGLGETPROGRAMPARAMETERDVNVPROC glGetProgramParameterdvNV = nullptr;
PFNGLGETPROGRAMIVNVPROC glGetProgramivNV = nullptr;
PFNGLGETPROGRAMSTRINGNVPROC glGetProgramStringNV = nullptr;
PFNGLGETTRACKMATRIXIVNVPROC glGetTrackMatrixivNV = nullptr;
PFNGLGETVERTEXATTRIBDVNVPROC glGetVertexAttribdvNV = nullptr;
PFNGLGETVERTEXATTRIBFVNVPROC glGetVertexAttribfvNV = nullptr;
PFNGLGETVERTEXATTRIBIVNVPROC glGetVertexAttribivNV = nullptr;
PFNGLGETVERTEXATTRIBPOINTERVNVPROC glGetVertexAttribPointervNV = nullptr;
PFNGLISPROGRAMNVPROC glIsProgramNV = nullptr;
PFNGLLOADPROGRAMNVPROC glLoadProgramNV = nullptr;
PFNGLPROGRAMPARAMETER4FNVPROC glProgramParameter4fNV = nullptr;
PFNGLPROGRAMPARAMETER4DNVPROC glProgramParameter4dNV = nullptr;
PFNGLPROGRAMPARAMETER4DVNVPROC glProgramParameter4dvNV = nullptr;
PFNGLPROGRAMPARAMETER4FVNVPROC glProgramParameter4fvNV = nullptr;
PFNGLPROGRAMPARAMETERS4DVNVPROC glProgramParameters4dvNV = nullptr;
PFNGLPROGRAMPARAMETERS4FVNVPROC glProgramParameters4fvNV = nullptr;
PFNGLTRACKMATRIXNVPROC glTrackMatrixNV = nullptr;
PFNGLVERTEXATTRIBPOINTERNVPROC glVertexAttribPointerNV = nullptr;
PFNGLVERTEXATTRIB1SNVPROC glVertexAttrib1sNV = nullptr;
PFNGLVERTEXATTRIB1FNVPROC glVertexAttrib1fNV = nullptr;
PFNGLVERTEXATTRIB1DNVPROC glVertexAttrib1dNV = nullptr;
PFNGLVERTEXATTRIB2SNVPROC glVertexAttrib2sNV = nullptr;
PFNGLVERTEXATTRIB2FNVPROC glVertexAttrib2fNV = nullptr;
PFNGLVERTEXATTRIB2DNVPROC glVertexAttrib2dNV = nullptr;
PFNGLVERTEXATTRIB3SNVPROC glVertexAttrib3sNV = nullptr;
PFNGLVERTEXATTRIB3FNVPROC glVertexAttrib3fNV = nullptr;
PFNGLVERTEXATTRIB3DNVPROC glVertexAttrib3dNV = nullptr;
PFNGLVERTEXATTRIB4SNVPROC glVertexAttrib4sNV = nullptr;
PFNGLVERTEXATTRIB4FNVPROC glVertexAttrib4fNV = nullptr;
PFNGLVERTEXATTRIB4DNVPROC glVertexAttrib4dNV = nullptr;
PFNGLVERTEXATTRIB4UBNVPROC glVertexAttrib4ubNV = nullptr;
PFNGLVERTEXATTRIB1SVNVPROC glVertexAttrib1svNV = nullptr;
PFNGLVERTEXATTRIB1FVNVPROC glVertexAttrib1fvNV = nullptr;
PFNGLVERTEXATTRIB1DVNVPROC glVertexAttrib1dvNV = nullptr;
PFNGLVERTEXATTRIB2SVNVPROC glVertexAttrib2svNV = nullptr;
PFNGLVERTEXATTRIB2FVNVPROC glVertexAttrib2fvNV = nullptr;
PFNGLVERTEXATTRIB2DVNVPROC glVertexAttrib2dvNV = nullptr;
PFNGLVERTEXATTRIB3SVNVPROC glVertexAttrib3svNV = nullptr;
PFNGLVERTEXATTRIB3FVNVPROC glVertexAttrib3fvNV = nullptr;
PFNGLVERTEXATTRIB3DVNVPROC glVertexAttrib3dvNV = nullptr;
PFNGLVERTEXATTRIB4SVNVPROC glVertexAttrib4svNV = nullptr;
PFNGLVERTEXATTRIB4FVNVPROC glVertexAttrib4fvNV = nullptr;
PFNGLVERTEXATTRIB4DVNVPROC glVertexAttrib4dvNV = nullptr;
PFNGLVERTEXATTRIB4UBVNVPROC glVertexAttrib4ubvNV = nullptr;
PFNGLVERTEXATTRIBS1SVNVPROC glVertexAttribs1svNV = nullptr;
PFNGLVERTEXATTRIBS1FVNVPROC glVertexAttribs1fvNV = nullptr;
PFNGLVERTEXATTRIBS1DVNVPROC glVertexAttribs1dvNV = nullptr;
PFNGLVERTEXATTRIBS2SVNVPROC glVertexAttribs2svNV = nullptr;
PFNGLVERTEXATTRIBS2FVNVPROC glVertexAttribs2fvNV = nullptr;
PFNGLVERTEXATTRIBS2DVNVPROC glVertexAttribs2dvNV = nullptr;
PFNGLVERTEXATTRIBS3SVNVPROC glVertexAttribs3svNV = nullptr;
PFNGLVERTEXATTRIBS3FVNVPROC glVertexAttribs3fvNV = nullptr;
PFNGLVERTEXATTRIBS3DVNVPROC glVertexAttribs3dvNV = nullptr;
PFNGLVERTEXATTRIBS4SVNVPROC glVertexAttribs4svNV = nullptr;
PFNGLVERTEXATTRIBS4FVNVPROC glVertexAttribs4fvNV = nullptr;
PFNGLVERTEXATTRIBS4DVNVPROC glVertexAttribs4dvNV = nullptr;
PFNGLVERTEXATTRIBS4UBVNVPROC glVertexAttribs4ubvNV = nullptr;

// GL_NV_half_float
PFNGLVERTEX2HNVPROC glVertex2hNV = nullptr;
// Of these 46 pointers, the first 20 (vertex, normal, colour and texture-coordinate forms) need
// only GL_NV_half_float. The other 26 are fetched in groups that each also need a second flag, so
// a group can stay null while the extension itself is advertised.
PFNGLVERTEX2HVNVPROC glVertex2hvNV = nullptr;
PFNGLVERTEX3HNVPROC glVertex3hNV = nullptr;
PFNGLVERTEX3HVNVPROC glVertex3hvNV = nullptr;
PFNGLVERTEX4HNVPROC glVertex4hNV = nullptr;
PFNGLVERTEX4HVNVPROC glVertex4hvNV = nullptr;
PFNGLNORMAL3HNVPROC glNormal3hNV = nullptr;
PFNGLNORMAL3HVNVPROC glNormal3hvNV = nullptr;
PFNGLCOLOR3HNVPROC glColor3hNV = nullptr;
PFNGLCOLOR3HVNVPROC glColor3hvNV = nullptr;
PFNGLCOLOR4HNVPROC glColor4hNV = nullptr;
PFNGLCOLOR4HVNVPROC glColor4hvNV = nullptr;
PFNGLTEXCOORD1HNVPROC glTexCoord1hNV = nullptr;
PFNGLTEXCOORD1HVNVPROC glTexCoord1hvNV = nullptr;
PFNGLTEXCOORD2HNVPROC glTexCoord2hNV = nullptr;
PFNGLTEXCOORD2HVNVPROC glTexCoord2hvNV = nullptr;
PFNGLTEXCOORD3HNVPROC glTexCoord3hNV = nullptr;
PFNGLTEXCOORD3HVNVPROC glTexCoord3hvNV = nullptr;
PFNGLTEXCOORD4HNVPROC glTexCoord4hNV = nullptr;
PFNGLTEXCOORD4HVNVPROC glTexCoord4hvNV = nullptr;
PFNGLMULTITEXCOORD1HNVPROC glMultiTexCoord1hNV = nullptr;
PFNGLMULTITEXCOORD1HVNVPROC glMultiTexCoord1hvNV = nullptr;
PFNGLMULTITEXCOORD2HNVPROC glMultiTexCoord2hNV = nullptr;
PFNGLMULTITEXCOORD2HVNVPROC glMultiTexCoord2hvNV = nullptr;
PFNGLMULTITEXCOORD3HNVPROC glMultiTexCoord3hNV = nullptr;
PFNGLMULTITEXCOORD3HVNVPROC glMultiTexCoord3hvNV = nullptr;
PFNGLMULTITEXCOORD4HNVPROC glMultiTexCoord4hNV = nullptr;
PFNGLMULTITEXCOORD4HVNVPROC glMultiTexCoord4hvNV = nullptr;
PFNGLFOGCOORDHNVPROC glFogCoordhNV = nullptr;
PFNGLFOGCOORDHVNVPROC glFogCoordhvNV = nullptr;
PFNGLSECONDARYCOLOR3HNVPROC glSecondaryColor3hNV = nullptr;
PFNGLSECONDARYCOLOR3HVNVPROC glSecondaryColor3hvNV = nullptr;
PFNGLVERTEXWEIGHTHNVPROC glVertexWeighthNV = nullptr;
PFNGLVERTEXWEIGHTHVNVPROC glVertexWeighthvNV = nullptr;
PFNGLVERTEXATTRIB1HNVPROC glVertexAttrib1hNV = nullptr;
PFNGLVERTEXATTRIB1HVNVPROC glVertexAttrib1hvNV = nullptr;
PFNGLVERTEXATTRIB2HNVPROC glVertexAttrib2hNV = nullptr;
PFNGLVERTEXATTRIB2HVNVPROC glVertexAttrib2hvNV = nullptr;
PFNGLVERTEXATTRIB3HNVPROC glVertexAttrib3hNV = nullptr;
PFNGLVERTEXATTRIB3HVNVPROC glVertexAttrib3hvNV = nullptr;
PFNGLVERTEXATTRIB4HNVPROC glVertexAttrib4hNV = nullptr;
PFNGLVERTEXATTRIB4HVNVPROC glVertexAttrib4hvNV = nullptr;
PFNGLVERTEXATTRIBS1HVNVPROC glVertexAttribs1hvNV = nullptr;
PFNGLVERTEXATTRIBS2HVNVPROC glVertexAttribs2hvNV = nullptr;
PFNGLVERTEXATTRIBS3HVNVPROC glVertexAttribs3hvNV = nullptr;
PFNGLVERTEXATTRIBS4HVNVPROC glVertexAttribs4hvNV = nullptr;

namespace {
// Each entry is one EntryPointSlot, with a name and functions to read and clear that pointer.
// There are 160 entries in the order of the definitions above. A pointer added above must also be
// added here, or tests that read or clear pointers by name will not see it.
const EntryPointSlot kSlots[] = {
    GLEXT_SLOT(glElementPointerNV),
    GLEXT_SLOT(glDrawElementArrayNV),
    GLEXT_SLOT(glDrawRangeElementArrayNV),
    GLEXT_SLOT(glMultiDrawElementArrayNV),
    GLEXT_SLOT(glMultiDrawRangeElementArrayNV),
    GLEXT_SLOT(glGenFencesNV),
    GLEXT_SLOT(glDeleteFencesNV),
    GLEXT_SLOT(glSetFenceNV),
    GLEXT_SLOT(glTestFenceNV),
    GLEXT_SLOT(glFinishFenceNV),
    GLEXT_SLOT(glIsFenceNV),
    GLEXT_SLOT(glGetFenceivNV),
    GLEXT_SLOT(glProgramNamedParameter4fNV),
    GLEXT_SLOT(glProgramNamedParameter4dNV),
    GLEXT_SLOT(glProgramNamedParameter4fvNV),
    GLEXT_SLOT(glProgramNamedParameter4dvNV),
    GLEXT_SLOT(glGetProgramNamedParameterfvNV),
    GLEXT_SLOT(glGetProgramNamedParameterdvNV),
    GLEXT_SLOT(glGenOcclusionQueriesNV),
    GLEXT_SLOT(glDeleteOcclusionQueriesNV),
    GLEXT_SLOT(glIsOcclusionQueryNV),
    GLEXT_SLOT(glBeginOcclusionQueryNV),
    GLEXT_SLOT(glEndOcclusionQueryNV),
    GLEXT_SLOT(glGetOcclusionQueryivNV),
    GLEXT_SLOT(glGetOcclusionQueryuivNV),
    GLEXT_SLOT(glPixelDataRangeNV),
    GLEXT_SLOT(glFlushPixelDataRangeNV),
    GLEXT_SLOT(glPointParameteriNV),
    GLEXT_SLOT(glPointParameterivNV),
    GLEXT_SLOT(glPrimitiveRestartNV),
    GLEXT_SLOT(glPrimitiveRestartIndexNV),
    GLEXT_SLOT(glCombinerParameterfvNV),
    GLEXT_SLOT(glCombinerParameterfNV),
    GLEXT_SLOT(glCombinerParameterivNV),
    GLEXT_SLOT(glCombinerParameteriNV),
    GLEXT_SLOT(glCombinerInputNV),
    GLEXT_SLOT(glCombinerOutputNV),
    GLEXT_SLOT(glFinalCombinerInputNV),
    GLEXT_SLOT(glGetCombinerInputParameterfvNV),
    GLEXT_SLOT(glGetCombinerInputParameterivNV),
    GLEXT_SLOT(glGetCombinerOutputParameterfvNV),
    GLEXT_SLOT(glGetCombinerOutputParameterivNV),
    GLEXT_SLOT(glGetFinalCombinerInputParameterfvNV),
    GLEXT_SLOT(glGetFinalCombinerInputParameterivNV),
    GLEXT_SLOT(glCombinerStageParameterfvNV),
    GLEXT_SLOT(glGetCombinerStageParameterfvNV),
    GLEXT_SLOT(glFlushVertexArrayRangeNV),
    GLEXT_SLOT(glVertexArrayRangeNV),
    GLEXT_SLOT(wglAllocateMemoryNV),
    GLEXT_SLOT(wglFreeMemoryNV),
    GLEXT_SLOT(glBindProgramNV),
    GLEXT_SLOT(glDeleteProgramsNV),
    GLEXT_SLOT(glExecuteProgramNV),
    GLEXT_SLOT(glGenProgramsNV),
    GLEXT_SLOT(glAreProgramsResidentNV),
    GLEXT_SLOT(glRequestResidentProgramsNV),
    GLEXT_SLOT(glGetProgramParameterfvNV),
    GLEXT_SLOT(glGetProgramParameterdvNV),
    GLEXT_SLOT(glGetProgramivNV),
    GLEXT_SLOT(glGetProgramStringNV),
    GLEXT_SLOT(glGetTrackMatrixivNV),
    GLEXT_SLOT(glGetVertexAttribdvNV),
    GLEXT_SLOT(glGetVertexAttribfvNV),
    GLEXT_SLOT(glGetVertexAttribivNV),
    GLEXT_SLOT(glGetVertexAttribPointervNV),
    GLEXT_SLOT(glIsProgramNV),
    GLEXT_SLOT(glLoadProgramNV),
    GLEXT_SLOT(glProgramParameter4fNV),
    GLEXT_SLOT(glProgramParameter4dNV),
    GLEXT_SLOT(glProgramParameter4dvNV),
    GLEXT_SLOT(glProgramParameter4fvNV),
    GLEXT_SLOT(glProgramParameters4dvNV),
    GLEXT_SLOT(glProgramParameters4fvNV),
    GLEXT_SLOT(glTrackMatrixNV),
    GLEXT_SLOT(glVertexAttribPointerNV),
    GLEXT_SLOT(glVertexAttrib1sNV),
    GLEXT_SLOT(glVertexAttrib1fNV),
    GLEXT_SLOT(glVertexAttrib1dNV),
    GLEXT_SLOT(glVertexAttrib2sNV),
    GLEXT_SLOT(glVertexAttrib2fNV),
    GLEXT_SLOT(glVertexAttrib2dNV),
    GLEXT_SLOT(glVertexAttrib3sNV),
    GLEXT_SLOT(glVertexAttrib3fNV),
    GLEXT_SLOT(glVertexAttrib3dNV),
    GLEXT_SLOT(glVertexAttrib4sNV),
    GLEXT_SLOT(glVertexAttrib4fNV),
    GLEXT_SLOT(glVertexAttrib4dNV),
    GLEXT_SLOT(glVertexAttrib4ubNV),
    GLEXT_SLOT(glVertexAttrib1svNV),
    GLEXT_SLOT(glVertexAttrib1fvNV),
    GLEXT_SLOT(glVertexAttrib1dvNV),
    GLEXT_SLOT(glVertexAttrib2svNV),
    GLEXT_SLOT(glVertexAttrib2fvNV),
    GLEXT_SLOT(glVertexAttrib2dvNV),
    GLEXT_SLOT(glVertexAttrib3svNV),
    GLEXT_SLOT(glVertexAttrib3fvNV),
    GLEXT_SLOT(glVertexAttrib3dvNV),
    GLEXT_SLOT(glVertexAttrib4svNV),
    GLEXT_SLOT(glVertexAttrib4fvNV),
    GLEXT_SLOT(glVertexAttrib4dvNV),
    GLEXT_SLOT(glVertexAttrib4ubvNV),
    GLEXT_SLOT(glVertexAttribs1svNV),
    GLEXT_SLOT(glVertexAttribs1fvNV),
    GLEXT_SLOT(glVertexAttribs1dvNV),
    GLEXT_SLOT(glVertexAttribs2svNV),
    GLEXT_SLOT(glVertexAttribs2fvNV),
    GLEXT_SLOT(glVertexAttribs2dvNV),
    GLEXT_SLOT(glVertexAttribs3svNV),
    GLEXT_SLOT(glVertexAttribs3fvNV),
    GLEXT_SLOT(glVertexAttribs3dvNV),
    GLEXT_SLOT(glVertexAttribs4svNV),
    GLEXT_SLOT(glVertexAttribs4fvNV),
    GLEXT_SLOT(glVertexAttribs4dvNV),
    GLEXT_SLOT(glVertexAttribs4ubvNV),
    GLEXT_SLOT(glVertex2hNV),
    GLEXT_SLOT(glVertex2hvNV),
    GLEXT_SLOT(glVertex3hNV),
    GLEXT_SLOT(glVertex3hvNV),
    GLEXT_SLOT(glVertex4hNV),
    GLEXT_SLOT(glVertex4hvNV),
    GLEXT_SLOT(glNormal3hNV),
    GLEXT_SLOT(glNormal3hvNV),
    GLEXT_SLOT(glColor3hNV),
    GLEXT_SLOT(glColor3hvNV),
    GLEXT_SLOT(glColor4hNV),
    GLEXT_SLOT(glColor4hvNV),
    GLEXT_SLOT(glTexCoord1hNV),
    GLEXT_SLOT(glTexCoord1hvNV),
    GLEXT_SLOT(glTexCoord2hNV),
    GLEXT_SLOT(glTexCoord2hvNV),
    GLEXT_SLOT(glTexCoord3hNV),
    GLEXT_SLOT(glTexCoord3hvNV),
    GLEXT_SLOT(glTexCoord4hNV),
    GLEXT_SLOT(glTexCoord4hvNV),
    GLEXT_SLOT(glMultiTexCoord1hNV),
    GLEXT_SLOT(glMultiTexCoord1hvNV),
    GLEXT_SLOT(glMultiTexCoord2hNV),
    GLEXT_SLOT(glMultiTexCoord2hvNV),
    GLEXT_SLOT(glMultiTexCoord3hNV),
    GLEXT_SLOT(glMultiTexCoord3hvNV),
    GLEXT_SLOT(glMultiTexCoord4hNV),
    GLEXT_SLOT(glMultiTexCoord4hvNV),
    GLEXT_SLOT(glFogCoordhNV),
    GLEXT_SLOT(glFogCoordhvNV),
    GLEXT_SLOT(glSecondaryColor3hNV),
    GLEXT_SLOT(glSecondaryColor3hvNV),
    GLEXT_SLOT(glVertexWeighthNV),
    GLEXT_SLOT(glVertexWeighthvNV),
    GLEXT_SLOT(glVertexAttrib1hNV),
    GLEXT_SLOT(glVertexAttrib1hvNV),
    GLEXT_SLOT(glVertexAttrib2hNV),
    GLEXT_SLOT(glVertexAttrib2hvNV),
    GLEXT_SLOT(glVertexAttrib3hNV),
    GLEXT_SLOT(glVertexAttrib3hvNV),
    GLEXT_SLOT(glVertexAttrib4hNV),
    GLEXT_SLOT(glVertexAttrib4hvNV),
    GLEXT_SLOT(glVertexAttribs1hvNV),
    GLEXT_SLOT(glVertexAttribs2hvNV),
    GLEXT_SLOT(glVertexAttribs3hvNV),
    GLEXT_SLOT(glVertexAttribs4hvNV),
};
}  // namespace

// The count comes from the array's size, so it follows the slot list as entries are added or
// removed: 160 here. The returned table points into kSlots, which has static storage, so it stays
// valid after the call.
EntryPointTable NvEntryPoints() { return {kSlots, sizeof kSlots / sizeof kSlots[0]}; }

}  // namespace glext

// Like every loader below, this returns at once when its flag is zero and leaves all its pointers
// as they were; with the flag set it fetches each name in the listed order. ExtInit runs it within
// the NV family, the fourth of the GL families, after the query has set every flag.
void ExtLoad_GL_NV_element_array() {
    // A flag is 1 only when GL_EXTENSIONS held the name as a whole word at the last query. When
    // GL_VERSION is null the query returns without touching flags, so a loader can still act on
    // flags left from an earlier context.
    if (!extFlags[glext::kGL_NV_element_array]) return;
    // Whatever a failed look-up records in extError does not reach ExtInit's result. ExtInitWGL
    // resets extError to zero before its own loaders run.
    GLEXT_FETCH(glElementPointerNV);
    GLEXT_FETCH(glDrawElementArrayNV);
    GLEXT_FETCH(glDrawRangeElementArrayNV);
    GLEXT_FETCH(glMultiDrawElementArrayNV);
    GLEXT_FETCH(glMultiDrawRangeElementArrayNV);
}

// Seven fence calls under GL_NV_fence; the order of fetches matches the definitions and the slot
// table.
void ExtLoad_GL_NV_fence() {
    if (!extFlags[glext::kGL_NV_fence]) return;
    GLEXT_FETCH(glGenFencesNV);
    GLEXT_FETCH(glDeleteFencesNV);
    GLEXT_FETCH(glSetFenceNV);
    GLEXT_FETCH(glTestFenceNV);
    GLEXT_FETCH(glFinishFenceNV);
    GLEXT_FETCH(glIsFenceNV);
    GLEXT_FETCH(glGetFenceivNV);
}

// Fetches only the six named-parameter calls. Binding, creating and deleting these programs go
// through pointers that ExtLoad_GL_NV_vertex_program fills under its own flag.
void ExtLoad_GL_NV_fragment_program() {
    if (!extFlags[glext::kGL_NV_fragment_program]) return;
    GLEXT_FETCH(glProgramNamedParameter4fNV);
    GLEXT_FETCH(glProgramNamedParameter4dNV);
    GLEXT_FETCH(glProgramNamedParameter4fvNV);
    GLEXT_FETCH(glProgramNamedParameter4dvNV);
    GLEXT_FETCH(glGetProgramNamedParameterfvNV);
    GLEXT_FETCH(glGetProgramNamedParameterdvNV);
}

// Seven occlusion-query calls, all under GL_NV_occlusion_query alone, fetched in definition order.
void ExtLoad_GL_NV_occlusion_query() {
    if (!extFlags[glext::kGL_NV_occlusion_query]) return;
    GLEXT_FETCH(glGenOcclusionQueriesNV);
    GLEXT_FETCH(glDeleteOcclusionQueriesNV);
    GLEXT_FETCH(glIsOcclusionQueryNV);
    GLEXT_FETCH(glBeginOcclusionQueryNV);
    GLEXT_FETCH(glEndOcclusionQueryNV);
    GLEXT_FETCH(glGetOcclusionQueryivNV);
    GLEXT_FETCH(glGetOcclusionQueryuivNV);
}

// Two calls, set and flush, both under GL_NV_pixel_data_range.
void ExtLoad_GL_NV_pixel_data_range() {
    if (!extFlags[glext::kGL_NV_pixel_data_range]) return;
    GLEXT_FETCH(glPixelDataRangeNV);
    GLEXT_FETCH(glFlushPixelDataRangeNV);
}

// glPointParameteriNV and glPointParameterivNV are fetched here under GL_NV_point_sprite; no other
// loader in this file fetches them.
void ExtLoad_GL_NV_point_sprite() {
    if (!extFlags[glext::kGL_NV_point_sprite]) return;
    GLEXT_FETCH(glPointParameteriNV);
    GLEXT_FETCH(glPointParameterivNV);
}

// Both restart calls depend on GL_NV_primitive_restart alone.
void ExtLoad_GL_NV_primitive_restart() {
    if (!extFlags[glext::kGL_NV_primitive_restart]) return;
    GLEXT_FETCH(glPrimitiveRestartNV);
    GLEXT_FETCH(glPrimitiveRestartIndexNV);
}

// Thirteen combiner calls, setters and getters, all under GL_NV_register_combiners.
// GL_NV_register_combiners2 adds its two stage calls through a separate loader and flag, so either
// set can be loaded without the other.
void ExtLoad_GL_NV_register_combiners() {
    if (!extFlags[glext::kGL_NV_register_combiners]) return;
    GLEXT_FETCH(glCombinerParameterfvNV);
    GLEXT_FETCH(glCombinerParameterfNV);
    GLEXT_FETCH(glCombinerParameterivNV);
    GLEXT_FETCH(glCombinerParameteriNV);
    GLEXT_FETCH(glCombinerInputNV);
    GLEXT_FETCH(glCombinerOutputNV);
    GLEXT_FETCH(glFinalCombinerInputNV);
    GLEXT_FETCH(glGetCombinerInputParameterfvNV);
    GLEXT_FETCH(glGetCombinerInputParameterivNV);
    GLEXT_FETCH(glGetCombinerOutputParameterfvNV);
    GLEXT_FETCH(glGetCombinerOutputParameterivNV);
    GLEXT_FETCH(glGetFinalCombinerInputParameterfvNV);
    GLEXT_FETCH(glGetFinalCombinerInputParameterivNV);
}

// Only the flag of GL_NV_register_combiners2 is tested, not that of the base combiners extension.
void ExtLoad_GL_NV_register_combiners2() {
    if (!extFlags[glext::kGL_NV_register_combiners2]) return;
    GLEXT_FETCH(glCombinerStageParameterfvNV);
    GLEXT_FETCH(glGetCombinerStageParameterfvNV);
}

// Runs with the GL loaders, before ExtInitWGL has fetched the WGL string functions, because the
// guard is a GL flag. The two wgl memory calls are looked up by name like the rest.
void ExtLoad_GL_NV_vertex_array_range() {
    if (!extFlags[glext::kGL_NV_vertex_array_range]) return;
    GLEXT_FETCH(glFlushVertexArrayRangeNV);
    GLEXT_FETCH(glVertexArrayRangeNV);
    GLEXT_FETCH(wglAllocateMemoryNV);
    GLEXT_FETCH(wglFreeMemoryNV);
}

// Sixty-four fetches in definition order. The half-float loader tests this same flag for its
// vertex-attribute forms, but it reads only the flag, not whether these fetches found anything.
void ExtLoad_GL_NV_vertex_program() {
    if (!extFlags[glext::kGL_NV_vertex_program]) return;
    GLEXT_FETCH(glBindProgramNV);
    GLEXT_FETCH(glDeleteProgramsNV);
    GLEXT_FETCH(glExecuteProgramNV);
    GLEXT_FETCH(glGenProgramsNV);
    GLEXT_FETCH(glAreProgramsResidentNV);
    GLEXT_FETCH(glRequestResidentProgramsNV);
    GLEXT_FETCH(glGetProgramParameterfvNV);
    GLEXT_FETCH(glGetProgramParameterdvNV);
    GLEXT_FETCH(glGetProgramivNV);
    GLEXT_FETCH(glGetProgramStringNV);
    GLEXT_FETCH(glGetTrackMatrixivNV);
    GLEXT_FETCH(glGetVertexAttribdvNV);
    GLEXT_FETCH(glGetVertexAttribfvNV);
    GLEXT_FETCH(glGetVertexAttribivNV);
    GLEXT_FETCH(glGetVertexAttribPointervNV);
    GLEXT_FETCH(glIsProgramNV);
    GLEXT_FETCH(glLoadProgramNV);
    GLEXT_FETCH(glProgramParameter4fNV);
    GLEXT_FETCH(glProgramParameter4dNV);
    GLEXT_FETCH(glProgramParameter4dvNV);
    GLEXT_FETCH(glProgramParameter4fvNV);
    GLEXT_FETCH(glProgramParameters4dvNV);
    GLEXT_FETCH(glProgramParameters4fvNV);
    GLEXT_FETCH(glTrackMatrixNV);
    GLEXT_FETCH(glVertexAttribPointerNV);
    GLEXT_FETCH(glVertexAttrib1sNV);
    GLEXT_FETCH(glVertexAttrib1fNV);
    GLEXT_FETCH(glVertexAttrib1dNV);
    GLEXT_FETCH(glVertexAttrib2sNV);
    GLEXT_FETCH(glVertexAttrib2fNV);
    GLEXT_FETCH(glVertexAttrib2dNV);
    GLEXT_FETCH(glVertexAttrib3sNV);
    GLEXT_FETCH(glVertexAttrib3fNV);
    GLEXT_FETCH(glVertexAttrib3dNV);
    GLEXT_FETCH(glVertexAttrib4sNV);
    GLEXT_FETCH(glVertexAttrib4fNV);
    GLEXT_FETCH(glVertexAttrib4dNV);
    GLEXT_FETCH(glVertexAttrib4ubNV);
    GLEXT_FETCH(glVertexAttrib1svNV);
    GLEXT_FETCH(glVertexAttrib1fvNV);
    GLEXT_FETCH(glVertexAttrib1dvNV);
    GLEXT_FETCH(glVertexAttrib2svNV);
    GLEXT_FETCH(glVertexAttrib2fvNV);
    GLEXT_FETCH(glVertexAttrib2dvNV);
    GLEXT_FETCH(glVertexAttrib3svNV);
    GLEXT_FETCH(glVertexAttrib3fvNV);
    GLEXT_FETCH(glVertexAttrib3dvNV);
    GLEXT_FETCH(glVertexAttrib4svNV);
    GLEXT_FETCH(glVertexAttrib4fvNV);
    GLEXT_FETCH(glVertexAttrib4dvNV);
    GLEXT_FETCH(glVertexAttrib4ubvNV);
    GLEXT_FETCH(glVertexAttribs1svNV);
    GLEXT_FETCH(glVertexAttribs1fvNV);
    GLEXT_FETCH(glVertexAttribs1dvNV);
    GLEXT_FETCH(glVertexAttribs2svNV);
    GLEXT_FETCH(glVertexAttribs2fvNV);
    GLEXT_FETCH(glVertexAttribs2dvNV);
    GLEXT_FETCH(glVertexAttribs3svNV);
    GLEXT_FETCH(glVertexAttribs3fvNV);
    GLEXT_FETCH(glVertexAttribs3dvNV);
    GLEXT_FETCH(glVertexAttribs4svNV);
    GLEXT_FETCH(glVertexAttribs4fvNV);
    GLEXT_FETCH(glVertexAttribs4dvNV);
    GLEXT_FETCH(glVertexAttribs4ubvNV);
}

// Fetches the 20 basic half-float forms under GL_NV_half_float, then five optional groups. All the
// flags read here were set by the query before any loader ran, so the run order of the loader
// families does not change which groups load.
void ExtLoad_GL_NV_half_float() {
    if (!extFlags[glext::kGL_NV_half_float]) return;
    GLEXT_FETCH(glVertex2hNV);
    GLEXT_FETCH(glVertex2hvNV);
    GLEXT_FETCH(glVertex3hNV);
    GLEXT_FETCH(glVertex3hvNV);
    GLEXT_FETCH(glVertex4hNV);
    GLEXT_FETCH(glVertex4hvNV);
    GLEXT_FETCH(glNormal3hNV);
    GLEXT_FETCH(glNormal3hvNV);
    GLEXT_FETCH(glColor3hNV);
    GLEXT_FETCH(glColor3hvNV);
    GLEXT_FETCH(glColor4hNV);
    GLEXT_FETCH(glColor4hvNV);
    GLEXT_FETCH(glTexCoord1hNV);
    GLEXT_FETCH(glTexCoord1hvNV);
    GLEXT_FETCH(glTexCoord2hNV);
    GLEXT_FETCH(glTexCoord2hvNV);
    GLEXT_FETCH(glTexCoord3hNV);
    GLEXT_FETCH(glTexCoord3hvNV);
    GLEXT_FETCH(glTexCoord4hNV);
    GLEXT_FETCH(glTexCoord4hvNV);
    // The half-float forms of multitexture, fog coordinates, secondary
    // colour, vertex weights and vertex-program attributes exist only where
    // the driver offers that feature; each group is tested on its own.
    if (extFlags[glext::kGL_VERSION_1_3] || extFlags[glext::kGL_ARB_multitexture]) {
        // This group is taken for OpenGL 1.3 or later, or for GL_ARB_multitexture. With GL_VERSION
        // "1.5.0" the level is 5, so the 1.3 flag is set. With "1.2.1" the level is 2, and only
        // the extension name can open this group. Any 2.x or later version sets the flag.
        GLEXT_FETCH(glMultiTexCoord1hNV);
        GLEXT_FETCH(glMultiTexCoord1hvNV);
        GLEXT_FETCH(glMultiTexCoord2hNV);
        GLEXT_FETCH(glMultiTexCoord2hvNV);
        GLEXT_FETCH(glMultiTexCoord3hNV);
        GLEXT_FETCH(glMultiTexCoord3hvNV);
        GLEXT_FETCH(glMultiTexCoord4hNV);
        GLEXT_FETCH(glMultiTexCoord4hvNV);
    }
    // Only the GL_EXT_fog_coord flag opens this group; unlike the multitexture group above, no
    // version flag is tested.
    if (extFlags[glext::kGL_EXT_fog_coord]) {
        GLEXT_FETCH(glFogCoordhNV);
        GLEXT_FETCH(glFogCoordhvNV);
    }
    // The GL_EXT_secondary_color flag alone decides this pair; with it clear both pointers keep
    // their earlier values.
    if (extFlags[glext::kGL_EXT_secondary_color]) {
        GLEXT_FETCH(glSecondaryColor3hNV);
        GLEXT_FETCH(glSecondaryColor3hvNV);
    }
    // GL_EXT_vertex_weighting alone decides this pair; its flag comes from the same GL query as
    // all the others.
    if (extFlags[glext::kGL_EXT_vertex_weighting]) {
        GLEXT_FETCH(glVertexWeighthNV);
        GLEXT_FETCH(glVertexWeighthvNV);
    }
    // The twelve vertex-attribute half-float forms, the four array forms included, follow the
    // GL_NV_vertex_program flag. With it clear, all twelve keep their earlier values.
    if (extFlags[glext::kGL_NV_vertex_program]) {
        GLEXT_FETCH(glVertexAttrib1hNV);
        GLEXT_FETCH(glVertexAttrib1hvNV);
        GLEXT_FETCH(glVertexAttrib2hNV);
        GLEXT_FETCH(glVertexAttrib2hvNV);
        GLEXT_FETCH(glVertexAttrib3hNV);
        GLEXT_FETCH(glVertexAttrib3hvNV);
        GLEXT_FETCH(glVertexAttrib4hNV);
        GLEXT_FETCH(glVertexAttrib4hvNV);
        GLEXT_FETCH(glVertexAttribs1hvNV);
        GLEXT_FETCH(glVertexAttribs2hvNV);
        GLEXT_FETCH(glVertexAttribs3hvNV);
        GLEXT_FETCH(glVertexAttribs4hvNV);
    }
}
