#pragma once
// What the model routine files share: the record their generated tables
// hold and the loop that sends a table. Only this folder includes it.

#include <GL/gl.h>

#include <cstddef>

namespace models {

// One vertex as stored and as sent: normal, texture coordinate, position.
struct ModelVertex {
    GLfloat n[3];
    GLfloat st[2];
    GLfloat p[3];
};

// Sends a whole table as one triangle list; every value is a constant, so
// the loop neither branches on data nor touches anything but the table.
template <std::size_t N>
inline void DrawTriangleList(const ModelVertex (&vertices)[N]) {
    static_assert(N % 3 == 0, "a triangle list holds whole triangles");
    glBegin(GL_TRIANGLES);
    for (const ModelVertex& v : vertices) {
        glNormal3f(v.n[0], v.n[1], v.n[2]);
        glTexCoord2f(v.st[0], v.st[1]);
        glVertex3f(v.p[0], v.p[1], v.p[2]);
    }
    glEnd();
}

}  // namespace models
