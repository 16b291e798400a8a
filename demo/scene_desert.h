#pragma once
// The desert: over a full-screen picture, a halo of 33 additive quads turned
// by the shared spin, and in front of them the wobbling wave sphere in a
// translucent pass and a chrome pass. The shared spin angles start here.

#include <cstdint>

bool WaveSphereInit(uint32_t startTime, uint32_t endTime);
bool WaveSphereRun(float step);
void WaveSphereDeinit();
