#include "demo/scene_common.h"

#include <GL/gl.h>

#include <cmath>

float spinX = 0.0f;
float spinY = 0.0f;
float spinZ = 0.0f;
double pulsePhase = 0.0;
float pulse = 0.0f;
float helixPhase = 0.0f;
float greetCamera = -500.0f;

namespace {

struct CubeCorner {
    float s, t, x, y, z;
};

// Six faces, each counter-clockwise seen from outside; the texture sits
// upright on the front face and turned on the others, as the scenes show it.
constexpr CubeCorner kCube[24] = {
    // front (z = 1)
    {0, 0, -1, -1, 1}, {1, 0, 1, -1, 1}, {1, 1, 1, 1, 1}, {0, 1, -1, 1, 1},
    // back (z = -1)
    {1, 0, -1, -1, -1}, {1, 1, -1, 1, -1}, {0, 1, 1, 1, -1}, {0, 0, 1, -1, -1},
    // top (y = 1)
    {0, 1, -1, 1, -1}, {0, 0, -1, 1, 1}, {1, 0, 1, 1, 1}, {1, 1, 1, 1, -1},
    // bottom (y = -1)
    {1, 1, -1, -1, -1}, {0, 1, 1, -1, -1}, {0, 0, 1, -1, 1}, {1, 0, -1, -1, 1},
    // right (x = 1)
    {1, 0, 1, -1, -1}, {1, 1, 1, 1, -1}, {0, 1, 1, 1, 1}, {0, 0, 1, -1, 1},
    // left (x = -1)
    {0, 0, -1, -1, -1}, {1, 0, -1, -1, 1}, {1, 1, -1, 1, 1}, {0, 1, -1, 1, -1},
};

// Each product is formed in double precision and rounded for the call.
void Rotate(float angle, float scale, float x, float y, float z) {
    glRotatef(static_cast<float>(static_cast<double>(angle) * static_cast<double>(scale)), x, y, z);
}

}  // namespace

void UpdatePulse() {
    pulse = static_cast<float>(2.0 * std::cos(DegreesToRadians(pulsePhase)));
}

void ApplyScaledSpin() {
    Rotate(spinX, kSpinScale, 1, 0, 0);
    Rotate(spinY, kSpinScale, 0, 1, 0);
    Rotate(spinZ, kSpinScale, 0, 0, 1);
}

void ApplySpin() {
    glRotatef(spinX, 1, 0, 0);
    glRotatef(spinY, 0, 1, 0);
    glRotatef(spinZ, 0, 0, 1);
}

void SetSphereMapMode() {
    glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
    glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
}

void DrawCubeQuads() {
    glBegin(GL_QUADS);
    for (const CubeCorner& c : kCube) {
        glTexCoord2f(c.s, c.t);
        glVertex3f(c.x, c.y, c.z);
    }
    glEnd();
}

void DrawUnitQuad() {
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex3f(-1, -1, 0);
    glTexCoord2f(1, 0);
    glVertex3f(1, -1, 0);
    glTexCoord2f(1, 1);
    glVertex3f(1, 1, 0);
    glTexCoord2f(0, 1);
    glVertex3f(-1, 1, 0);
    glEnd();
}
