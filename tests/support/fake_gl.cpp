/*
 * Defines the recording GL that the header declares. Every fake entry point has the real
 * function's name and GLAPIENTRY signature, so linking this file in place of libGL and libGLU
 * sends a routine's calls here. Each call appends one GlCall to the single file-local state
 * through RecordCall, with its arguments widened to double by Num. The void functions come from
 * the FAKE_GL_VOID list. The functions that return something, such as the glGet queries,
 * glGenTextures, glGenLists and gluUnProject, are written by hand and answer from the same state's
 * fields and counters. ResetFakeGl must run before each test, because the log, the name counters
 * and the answers all live in that one object.
 */
#include "tests/support/fake_gl.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <type_traits>

namespace testsupport {

namespace {
// The one state shared by all fakes. It is file-local, so tests reach it only through FakeGl(),
// while the global-namespace entry points below name it as testsupport::g_fake.
FakeGlState g_fake;

// Widens any argument to double: numbers and enums by value, pointers by their address. A recorded
// pointer therefore compares equal only when the same buffer is passed again.
template <typename T>
double Num(T v) {
    if constexpr (std::is_pointer_v<T>)
        return static_cast<double>(reinterpret_cast<uintptr_t>(v));
    else
        return static_cast<double>(v);
}

template <typename... A>
void RecordCall(const char* name, A... a) {
    // The arguments are stored in parameter order. A call without arguments records an empty
    // vector.
    g_fake.calls.push_back(GlCall{name, {Num(a)...}});
}
}  // namespace

FakeGlState& FakeGl() { return g_fake; }
// This replaces the whole state, not just the log: nextTexture and nextList go back to 1, and the
// viewport and the glGetString answers go back to their defaults. A test that changes them must do
// so after resetting.
void ResetFakeGl() { g_fake = FakeGlState{}; }

// Keeps the log's order. Names that never occur just match nothing, and an empty filter returns a
// copy of every call.
std::vector<GlCall> FakeGlCalls(const std::vector<std::string>& names) {
    std::vector<GlCall> out;
    for (const GlCall& c : g_fake.calls)
        if (names.empty() || std::find(names.begin(), names.end(), c.name) != names.end())
            out.push_back(c);
    return out;
}

}  // namespace testsupport

using testsupport::RecordCall;

// Functions without a result: name, parameter list, argument names.
#define FAKE_GL_VOID(V)                                                                          \
    V(glBegin, (GLenum a), a)                                                                    \
    V(glEnd, (), )                                                                               \
    V(glVertex2f, (GLfloat a, GLfloat b), a, b)                                                  \
    V(glVertex2i, (GLint a, GLint b), a, b)                                                      \
    V(glVertex3f, (GLfloat a, GLfloat b, GLfloat c), a, b, c)                                    \
    V(glVertex3fv, (const GLfloat* v), v[0], v[1], v[2])                                         \
    V(glVertex3d, (GLdouble a, GLdouble b, GLdouble c), a, b, c)                                 \
    V(glNormal3f, (GLfloat a, GLfloat b, GLfloat c), a, b, c)                                    \
    V(glNormal3fv, (const GLfloat* v), v[0], v[1], v[2])                                         \
    V(glTexCoord2f, (GLfloat a, GLfloat b), a, b)                                                \
    V(glTexCoord2fv, (const GLfloat* v), v[0], v[1])                                             \
    V(glColor3f, (GLfloat a, GLfloat b, GLfloat c), a, b, c)                                     \
    V(glColor4f, (GLfloat a, GLfloat b, GLfloat c, GLfloat d), a, b, c, d)                       \
    V(glColor4fv, (const GLfloat* v), v[0], v[1], v[2], v[3])                                    \
    V(glClear, (GLbitfield a), a)                                                                \
    V(glClearColor, (GLclampf a, GLclampf b, GLclampf c, GLclampf d), a, b, c, d)                \
    V(glClearDepth, (GLclampd a), a)                                                             \
    V(glDepthRange, (GLclampd a, GLclampd b), a, b)                                              \
    V(glDepthFunc, (GLenum a), a)                                                                \
    V(glDepthMask, (GLboolean a), a)                                                             \
    V(glShadeModel, (GLenum a), a)                                                               \
    V(glEnable, (GLenum a), a)                                                                   \
    V(glDisable, (GLenum a), a)                                                                  \
    V(glEnableClientState, (GLenum a), a)                                                        \
    V(glDisableClientState, (GLenum a), a)                                                       \
    V(glBlendFunc, (GLenum a, GLenum b), a, b)                                                   \
    V(glCullFace, (GLenum a), a)                                                                 \
    V(glFrontFace, (GLenum a), a)                                                                \
    V(glHint, (GLenum a, GLenum b), a, b)                                                        \
    V(glPixelStorei, (GLenum a, GLint b), a, b)                                                  \
    V(glViewport, (GLint a, GLint b, GLsizei c, GLsizei d), a, b, c, d)                          \
    V(glMatrixMode, (GLenum a), a)                                                               \
    V(glLoadIdentity, (), )                                                                      \
    V(glPushMatrix, (), )                                                                        \
    V(glPopMatrix, (), )                                                                         \
    V(glPushAttrib, (GLbitfield a), a)                                                           \
    V(glPopAttrib, (), )                                                                         \
    V(glTranslatef, (GLfloat a, GLfloat b, GLfloat c), a, b, c)                                  \
    V(glTranslated, (GLdouble a, GLdouble b, GLdouble c), a, b, c)                               \
    V(glRotatef, (GLfloat a, GLfloat b, GLfloat c, GLfloat d), a, b, c, d)                       \
    V(glScalef, (GLfloat a, GLfloat b, GLfloat c), a, b, c)                                      \
    V(glOrtho, (GLdouble a, GLdouble b, GLdouble c, GLdouble d, GLdouble e, GLdouble f), a, b,   \
      c, d, e, f)                                                                                \
    V(glLoadMatrixf, (const GLfloat* m), m)                                                      \
    V(glMultMatrixf, (const GLfloat* m), m)                                                      \
    V(glBindTexture, (GLenum a, GLuint b), a, b)                                                 \
    V(glDeleteTextures, (GLsizei n, const GLuint* t), n, (n > 0 ? t[0] : 0))                     \
    V(glTexParameteri, (GLenum a, GLenum b, GLint c), a, b, c)                                   \
    V(glTexParameterf, (GLenum a, GLenum b, GLfloat c), a, b, c)                                 \
    V(glTexEnvi, (GLenum a, GLenum b, GLint c), a, b, c)                                         \
    V(glTexEnvf, (GLenum a, GLenum b, GLfloat c), a, b, c)                                       \
    V(glTexGeni, (GLenum a, GLenum b, GLint c), a, b, c)                                         \
    V(glTexImage2D,                                                                              \
      (GLenum a, GLint b, GLint c, GLsizei d, GLsizei e, GLint f, GLenum g, GLenum h,            \
       const GLvoid* p),                                                                         \
      a, b, c, d, e, f, g, h, p)                                                                 \
    V(glNewList, (GLuint a, GLenum b), a, b)                                                     \
    V(glEndList, (), )                                                                           \
    V(glDeleteLists, (GLuint a, GLsizei b), a, b)                                                \
    V(glCallList, (GLuint a), a)                                                                 \
    V(glCallLists, (GLsizei n, GLenum t, const GLvoid* p), n, t, p)                              \
    V(glListBase, (GLuint a), a)                                                                 \
    V(glLightfv, (GLenum a, GLenum b, const GLfloat* p), a, b, p[0], p[1], p[2],                 \
      b == GL_SPOT_DIRECTION ? 0.0f : p[3])                                                     \
    V(glLightf, (GLenum a, GLenum b, GLfloat c), a, b, c)                                        \
    V(glLightModelfv, (GLenum a, const GLfloat* p), a, p[0], p[1], p[2], p[3])                   \
    V(glLightModeli, (GLenum a, GLint b), a, b)                                                  \
    V(glMaterialfv, (GLenum a, GLenum b, const GLfloat* p), a, b, p[0], p[1], p[2], p[3])        \
    V(glMaterialf, (GLenum a, GLenum b, GLfloat c), a, b, c)                                     \
    V(glColorMaterial, (GLenum a, GLenum b), a, b)                                               \
    V(glVertexPointer, (GLint a, GLenum b, GLsizei c, const GLvoid* p), a, b, c, p)              \
    V(glNormalPointer, (GLenum a, GLsizei b, const GLvoid* p), a, b, p)                          \
    V(glTexCoordPointer, (GLint a, GLenum b, GLsizei c, const GLvoid* p), a, b, c, p)            \
    V(glColorPointer, (GLint a, GLenum b, GLsizei c, const GLvoid* p), a, b, c, p)               \
    V(glDrawArrays, (GLenum a, GLint b, GLsizei c), a, b, c)                                     \
    V(glDrawElements, (GLenum a, GLsizei b, GLenum c, const GLvoid* p), a, b, c, p)              \
    V(glRasterPos2i, (GLint a, GLint b), a, b)                                                   \
    V(glFlush, (), )                                                                             \
    V(glFinish, (), )                                                                            \
    V(gluPerspective, (GLdouble a, GLdouble b, GLdouble c, GLdouble d), a, b, c, d)              \
    V(gluLookAt,                                                                                 \
      (GLdouble a, GLdouble b, GLdouble c, GLdouble d, GLdouble e, GLdouble f, GLdouble g,       \
       GLdouble h, GLdouble i),                                                                  \
      a, b, c, d, e, f, g, h, i)

// Expands an entry such as (glBegin, (GLenum a), a) into "void GLAPIENTRY glBegin (GLenum a) {
// RecordCall("glBegin", a); }". __VA_OPT__ drops the comma for empty argument lists such as
// glEnd's, so RecordCall gets only the name.
#define FAKE_GL_DEFINE(name, params, ...) \
    void GLAPIENTRY name params { RecordCall(#name __VA_OPT__(,) __VA_ARGS__); }
// The third column of each entry decides what is logged. The vector forms (glVertex3fv,
// glColor4fv, ...) log the pointed-to components. Matrix and array pointers log only their
// address. glDeleteTextures logs the count and the first name, or 0 for the name when the count is
// zero. glLightfv reads a fourth component except for GL_SPOT_DIRECTION, where it logs 0 in its
// place.
FAKE_GL_VOID(FAKE_GL_DEFINE)
#undef FAKE_GL_DEFINE

const GLubyte* GLAPIENTRY glGetString(GLenum name) {
    // The query is logged before it is answered, so a test can see which strings a routine asked
    // for.
    RecordCall("glGetString", name);
    const char* s = nullptr;
    // Names outside these four get null, as does any field a test has set to null.
    switch (name) {
        case GL_VENDOR: s = testsupport::g_fake.vendor; break;
        case GL_RENDERER: s = testsupport::g_fake.renderer; break;
        case GL_VERSION: s = testsupport::g_fake.version; break;
        case GL_EXTENSIONS: s = testsupport::g_fake.extensions; break;
        default: break;
    }
    // Returns the state's own pointer. The string is whatever the test stored, not a copy.
    return reinterpret_cast<const GLubyte*>(s);
}

void GLAPIENTRY glGenTextures(GLsizei n, GLuint* t) {
    // Only the count is logged, not the names handed out.
    RecordCall("glGenTextures", n);
    // Names come one after another from a counter that starts at 1. Two calls for two names each
    // give 1, 2 and then 3, 4.
    for (GLsizei i = 0; i < n; ++i) t[i] = testsupport::g_fake.nextTexture++;
}

GLuint GLAPIENTRY glGenLists(GLsizei n) {
    RecordCall("glGenLists", n);
    // Returns the first of n consecutive list names. On fresh state, glGenLists(3) returns 1 and
    // the next call starts at 4; n = 0 returns the counter and leaves it unchanged.
    GLuint first = testsupport::g_fake.nextList;
    testsupport::g_fake.nextList += static_cast<GLuint>(n);
    return first;
}

// This is not logged and always reports no error, so a routine's error checks take their normal
// path without adding entries to the log.
GLenum GLAPIENTRY glGetError(void) { return GL_NO_ERROR; }
GLboolean GLAPIENTRY glIsEnabled(GLenum a) {
    RecordCall("glIsEnabled", a);
    // Every capability reads as disabled, whatever glEnable calls came before.
    return GL_FALSE;
}

// Fills the answer for any glGet query: zeros, the state's viewport for GL_VIEWPORT, and identity
// for both matrices.
static void AnswerZeros(GLenum pname, double* out, size_t n) {
    std::fill(out, out + n, 0.0);
    if (pname == GL_VIEWPORT)
        for (size_t i = 0; i < 4 && i < n; ++i) out[i] = testsupport::g_fake.viewport[i];
    if (pname == GL_MODELVIEW_MATRIX || pname == GL_PROJECTION_MATRIX)
        for (size_t i = 0; i < 16 && i < n; i += 5) out[i] = 1.0;
}

void GLAPIENTRY glGetDoublev(GLenum pname, GLdouble* p) {
    RecordCall("glGetDoublev", pname);
    double v[16];
    AnswerZeros(pname, v, 16);
    // Writes 4 values for the viewport and 16 for every other name, even a single-valued one. The
    // caller's buffer has to hold that many.
    std::copy(v, v + (pname == GL_VIEWPORT ? 4 : 16), p);
}
void GLAPIENTRY glGetFloatv(GLenum pname, GLfloat* p) {
    RecordCall("glGetFloatv", pname);
    double v[16];
    AnswerZeros(pname, v, 16);
    // Same answers as glGetDoublev, narrowed to float.
    for (int i = 0; i < (pname == GL_VIEWPORT ? 4 : 16); ++i) p[i] = static_cast<GLfloat>(v[i]);
}
void GLAPIENTRY glGetIntegerv(GLenum pname, GLint* p) {
    RecordCall("glGetIntegerv", pname);
    double v[16];
    AnswerZeros(pname, v, 16);
    // The integer form writes 4 values for the viewport and otherwise just the first value. For a
    // matrix query that value is the identity's leading 1.
    for (int i = 0; i < (pname == GL_VIEWPORT ? 4 : 1); ++i) p[i] = static_cast<GLint>(v[i]);
}

GLint GLAPIENTRY gluBuild2DMipmaps(GLenum a, GLint b, GLsizei c, GLsizei d, GLenum e, GLenum f,
                                   const void* p) {
    // The pixel pointer is logged as its address. The return value 0 is GLU's success code, so no
    // mipmap building happens.
    RecordCall("gluBuild2DMipmaps", a, b, c, d, e, f, p);
    return 0;
}

GLint GLAPIENTRY gluUnProject(GLdouble wx, GLdouble wy, GLdouble wz, const GLdouble*,
                              const GLdouble*, const GLint*, GLdouble* ox, GLdouble* oy,
                              GLdouble* oz) {
    // The unprojection is the identity: the window coordinates come back unchanged. The matrices
    // and viewport passed in are neither read nor logged.
    RecordCall("gluUnProject", wx, wy, wz);
    *ox = wx;
    *oy = wy;
    *oz = wz;
    return GL_TRUE;
}
