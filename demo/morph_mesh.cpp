#include "demo/morph_mesh.h"

#include <GL/gl.h>

// The two shapes, normals, texture coordinates and indices, written by the
// morph mesh generator at build time.
#include "morph_mesh_table.inc"

double morphVertices[kMorphVertexCount * 3];

float morphRange = 0.0f;
float morphFactor = 0.0f;
float morphPhase = 0.0f;

void MorphMesh(int coordCount, const double* shapeA, const double* shapeB, double* output,
               int steps) {
    // No step count outside 1 to 100 gives a morph: 0 would divide by zero,
    // above 100 the range would be 0. Such a call changes nothing, so the
    // output and the cycle stay as the last valid call left them.
    if (steps < 1 || steps > 100) return;
    morphRange = static_cast<float>(100 / steps);
    const double range = morphRange;
    const double factor = morphFactor;
    for (int i = 0; i < coordCount / 3 * 3; ++i) {
        const double a = shapeA[i];
        const double b = shapeB[i];
        output[i] = a + (b - a) / range * factor;
    }

    // Single precision throughout: the cycle's length and its drift from
    // one swing to the next come from these float sums. At the exact phases
    // 0, R and 2R the factor stays where it is.
    const float r = morphRange;
    const float twoR = 2.0f * r;
    if (morphPhase > twoR) {
        morphPhase = 0.0f;
    } else {
        if (morphPhase > 0.0f && morphPhase < r) morphFactor += 0.001f;
        if (morphPhase > r && morphPhase < twoR) morphFactor -= 0.001f;
    }
    morphPhase += 0.001f;
}

namespace {
void DrawMorphElements(GLenum mode) {
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_DOUBLE, 0, morphVertices);
    glEnableClientState(GL_NORMAL_ARRAY);
    glNormalPointer(GL_DOUBLE, 0, morphNormals);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glTexCoordPointer(2, GL_DOUBLE, 0, morphTexCoords);
    glDrawElements(mode, kMorphIndexCount, GL_UNSIGNED_INT, morphIndices);
}
}  // namespace

void DrawMorphMesh() { DrawMorphElements(GL_TRIANGLES); }

void DrawMorphMeshLines() { DrawMorphElements(GL_LINES); }
