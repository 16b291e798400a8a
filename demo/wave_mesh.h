#pragma once
// The wobbling sphere of the desert scene: a fixed latitude-longitude sphere,
// squeezed along z, whose positions are pushed along sine and cosine waves
// once per drawn frame. The wave advances per call, not per millisecond.

#include <cstdint>

constexpr int kWaveVertexCount = 762;
constexpr int kWaveTriangleCount = 1520;

// Undisplaced positions; read only.
extern double waveBaseVertices[kWaveVertexCount * 3];
// Displaced positions, written by WaveMesh; zero until its first call.
extern double waveVertices[kWaveVertexCount * 3];
// Unit normals of the undisplaced sphere; never updated.
extern double waveNormals[kWaveVertexCount * 3];
// Texture coordinates (s, t), 0 to 2.925: the texture repeats across it.
extern double waveTexCoords[kWaveVertexCount * 2];
// 1520 triangles, counter-clockwise seen from outside.
extern uint32_t waveIndices[kWaveTriangleCount * 3];

// Phases in degrees added to the wave angles; grow by the speeds per call.
extern float wavePhase[3];
// Displaced position of the vertex computed last, carried from vertex to
// vertex and from one call to the next.
extern double waveLastVertex[3];

// Displaces coordCount / 3 vertices of source into destination, each axis
// taking its angle from another axis of the previously displaced vertex,
// then advances the phases.
void WaveMesh(int coordCount, const double* source, double* destination, float ampX, float ampY,
              float ampZ, int freqX, int freqY, int freqZ, float speedX, float speedY,
              float speedZ);

// Draws the displaced sphere from the client arrays, which stay enabled.
void DrawWaveSphere();
