#pragma once
// The morph scene: over a sky picture, the morphing mesh twice: far away and
// large as a black solid with its index pairs drawn as lines, then, after a
// blended overlay picture, near at its own size with a metal texture and a
// chrome pass.

#include <cstdint>

bool MorphInit(uint32_t startTime, uint32_t endTime);
bool MorphRun(float step);
void MorphDeinit();
