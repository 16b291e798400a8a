/*
 * Defines, inside namespace glext, 69 function-pointer types by applying decltype to the address
 * of each function gl.h declares. Each type therefore carries exactly the declared return type,
 * parameters and calling convention. The operand of decltype is unevaluated, so only the
 * declaration is needed and nothing here makes the linker resolve the functions themselves. The
 * names follow glext.h's PFNGL<NAME>PROC pattern, and because they sit in glext they do not clash
 * with a global typedef of the same name.
 */
#pragma once
// Function-pointer types for the OpenGL 1.3 and GL_ARB_imaging entry points
// that the system gl.h declares as functions but gives no PFN...PROC type
// (its own version blocks keep glext.h from declaring them). Taken from
// those declarations, so they cannot differ from them.

#include <GL/gl.h>

namespace glext {

typedef decltype(&::glClientActiveTexture) PFNGLCLIENTACTIVETEXTUREPROC;
// Thirty-two types follow, one per dimension 1 to 4 for each of d, dv, f, fv, i, iv, s and sv (4 ×
// 8 = 32). For example, decltype(&::glMultiTexCoord2f) is a pointer to a function taking (GLenum,
// GLfloat, GLfloat) and returning void.
typedef decltype(&::glMultiTexCoord1d) PFNGLMULTITEXCOORD1DPROC;
typedef decltype(&::glMultiTexCoord1dv) PFNGLMULTITEXCOORD1DVPROC;
typedef decltype(&::glMultiTexCoord1f) PFNGLMULTITEXCOORD1FPROC;
typedef decltype(&::glMultiTexCoord1fv) PFNGLMULTITEXCOORD1FVPROC;
typedef decltype(&::glMultiTexCoord1i) PFNGLMULTITEXCOORD1IPROC;
typedef decltype(&::glMultiTexCoord1iv) PFNGLMULTITEXCOORD1IVPROC;
typedef decltype(&::glMultiTexCoord1s) PFNGLMULTITEXCOORD1SPROC;
typedef decltype(&::glMultiTexCoord1sv) PFNGLMULTITEXCOORD1SVPROC;
typedef decltype(&::glMultiTexCoord2d) PFNGLMULTITEXCOORD2DPROC;
typedef decltype(&::glMultiTexCoord2dv) PFNGLMULTITEXCOORD2DVPROC;
typedef decltype(&::glMultiTexCoord2f) PFNGLMULTITEXCOORD2FPROC;
typedef decltype(&::glMultiTexCoord2fv) PFNGLMULTITEXCOORD2FVPROC;
typedef decltype(&::glMultiTexCoord2i) PFNGLMULTITEXCOORD2IPROC;
typedef decltype(&::glMultiTexCoord2iv) PFNGLMULTITEXCOORD2IVPROC;
typedef decltype(&::glMultiTexCoord2s) PFNGLMULTITEXCOORD2SPROC;
typedef decltype(&::glMultiTexCoord2sv) PFNGLMULTITEXCOORD2SVPROC;
typedef decltype(&::glMultiTexCoord3d) PFNGLMULTITEXCOORD3DPROC;
typedef decltype(&::glMultiTexCoord3dv) PFNGLMULTITEXCOORD3DVPROC;
typedef decltype(&::glMultiTexCoord3f) PFNGLMULTITEXCOORD3FPROC;
typedef decltype(&::glMultiTexCoord3fv) PFNGLMULTITEXCOORD3FVPROC;
typedef decltype(&::glMultiTexCoord3i) PFNGLMULTITEXCOORD3IPROC;
typedef decltype(&::glMultiTexCoord3iv) PFNGLMULTITEXCOORD3IVPROC;
typedef decltype(&::glMultiTexCoord3s) PFNGLMULTITEXCOORD3SPROC;
typedef decltype(&::glMultiTexCoord3sv) PFNGLMULTITEXCOORD3SVPROC;
typedef decltype(&::glMultiTexCoord4d) PFNGLMULTITEXCOORD4DPROC;
typedef decltype(&::glMultiTexCoord4dv) PFNGLMULTITEXCOORD4DVPROC;
typedef decltype(&::glMultiTexCoord4f) PFNGLMULTITEXCOORD4FPROC;
typedef decltype(&::glMultiTexCoord4fv) PFNGLMULTITEXCOORD4FVPROC;
typedef decltype(&::glMultiTexCoord4i) PFNGLMULTITEXCOORD4IPROC;
typedef decltype(&::glMultiTexCoord4iv) PFNGLMULTITEXCOORD4IVPROC;
typedef decltype(&::glMultiTexCoord4s) PFNGLMULTITEXCOORD4SPROC;
typedef decltype(&::glMultiTexCoord4sv) PFNGLMULTITEXCOORD4SVPROC;
// The four transpose-matrix calls: load and multiply, each in float and double.
typedef decltype(&::glLoadTransposeMatrixf) PFNGLLOADTRANSPOSEMATRIXFPROC;
typedef decltype(&::glLoadTransposeMatrixd) PFNGLLOADTRANSPOSEMATRIXDPROC;
typedef decltype(&::glMultTransposeMatrixf) PFNGLMULTTRANSPOSEMATRIXFPROC;
typedef decltype(&::glMultTransposeMatrixd) PFNGLMULTTRANSPOSEMATRIXDPROC;
// The GL_ARB_imaging block starts here: nine color-table types, then thirteen convolution types
// and ten histogram and minmax types, 32 in all.
typedef decltype(&::glColorTable) PFNGLCOLORTABLEPROC;
typedef decltype(&::glColorTableParameterfv) PFNGLCOLORTABLEPARAMETERFVPROC;
typedef decltype(&::glColorTableParameteriv) PFNGLCOLORTABLEPARAMETERIVPROC;
typedef decltype(&::glCopyColorTable) PFNGLCOPYCOLORTABLEPROC;
typedef decltype(&::glGetColorTable) PFNGLGETCOLORTABLEPROC;
typedef decltype(&::glGetColorTableParameterfv) PFNGLGETCOLORTABLEPARAMETERFVPROC;
typedef decltype(&::glGetColorTableParameteriv) PFNGLGETCOLORTABLEPARAMETERIVPROC;
typedef decltype(&::glColorSubTable) PFNGLCOLORSUBTABLEPROC;
typedef decltype(&::glCopyColorSubTable) PFNGLCOPYCOLORSUBTABLEPROC;
// Convolution: the 1D and 2D filters, float and int parameters in scalar and vector form, copies
// from the framebuffer, queries and the separable filter.
typedef decltype(&::glConvolutionFilter1D) PFNGLCONVOLUTIONFILTER1DPROC;
typedef decltype(&::glConvolutionFilter2D) PFNGLCONVOLUTIONFILTER2DPROC;
typedef decltype(&::glConvolutionParameterf) PFNGLCONVOLUTIONPARAMETERFPROC;
typedef decltype(&::glConvolutionParameterfv) PFNGLCONVOLUTIONPARAMETERFVPROC;
typedef decltype(&::glConvolutionParameteri) PFNGLCONVOLUTIONPARAMETERIPROC;
typedef decltype(&::glConvolutionParameteriv) PFNGLCONVOLUTIONPARAMETERIVPROC;
typedef decltype(&::glCopyConvolutionFilter1D) PFNGLCOPYCONVOLUTIONFILTER1DPROC;
typedef decltype(&::glCopyConvolutionFilter2D) PFNGLCOPYCONVOLUTIONFILTER2DPROC;
typedef decltype(&::glGetConvolutionFilter) PFNGLGETCONVOLUTIONFILTERPROC;
typedef decltype(&::glGetConvolutionParameterfv) PFNGLGETCONVOLUTIONPARAMETERFVPROC;
typedef decltype(&::glGetConvolutionParameteriv) PFNGLGETCONVOLUTIONPARAMETERIVPROC;
typedef decltype(&::glGetSeparableFilter) PFNGLGETSEPARABLEFILTERPROC;
typedef decltype(&::glSeparableFilter2D) PFNGLSEPARABLEFILTER2DPROC;
// Histogram and minmax queries and setup, ending with the two reset calls.
typedef decltype(&::glGetHistogram) PFNGLGETHISTOGRAMPROC;
typedef decltype(&::glGetHistogramParameterfv) PFNGLGETHISTOGRAMPARAMETERFVPROC;
typedef decltype(&::glGetHistogramParameteriv) PFNGLGETHISTOGRAMPARAMETERIVPROC;
typedef decltype(&::glGetMinmax) PFNGLGETMINMAXPROC;
typedef decltype(&::glGetMinmaxParameterfv) PFNGLGETMINMAXPARAMETERFVPROC;
typedef decltype(&::glGetMinmaxParameteriv) PFNGLGETMINMAXPARAMETERIVPROC;
typedef decltype(&::glHistogram) PFNGLHISTOGRAMPROC;
typedef decltype(&::glMinmax) PFNGLMINMAXPROC;
typedef decltype(&::glResetHistogram) PFNGLRESETHISTOGRAMPROC;
typedef decltype(&::glResetMinmax) PFNGLRESETMINMAXPROC;

}  // namespace glext
