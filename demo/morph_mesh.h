#pragma once
// The morphing shape of the morph scene: one open surface with two sets of
// positions, a tall one and a wide one. Once per drawn frame MorphMesh writes
// positions part of the way between them and moves its factor a fixed step,
// so the shape swings from the first to the second and back. The swing
// advances per call, not per millisecond.

#include <cstdint>

constexpr int kMorphVertexCount = 146;
constexpr int kMorphIndexCount = 669;

extern double morphShapeA[kMorphVertexCount * 3];
extern double morphShapeB[kMorphVertexCount * 3];
// Output positions, written by MorphMesh; zero until its first call.
extern double morphVertices[kMorphVertexCount * 3];
extern double morphNormals[kMorphVertexCount * 3];
extern double morphTexCoords[kMorphVertexCount * 2];
// 223 triangles; read as 334 index pairs by DrawMorphMeshLines.
extern uint32_t morphIndices[kMorphIndexCount];

// 100 / steps in integer arithmetic, as a float; recomputed by every call.
extern float morphRange;
// How far the output lies from shape A towards B, in units of 1/morphRange.
extern float morphFactor;
// Position in the up-and-down cycle; grows by 0.001 per call.
extern float morphPhase;

// Writes coordCount / 3 interpolated vertices into output with the factor as
// it stood before this call, then moves the factor. steps lies in 1 to 100;
// a call with any other count does nothing.
void MorphMesh(int coordCount, const double* shapeA, const double* shapeB, double* output,
               int steps);

// The output as triangles, and the same index list as line segments (which
// is not the set of triangle edges). The client arrays stay enabled.
void DrawMorphMesh();
void DrawMorphMeshLines();
