#pragma once
// The chrome object: a sphere-mapped shell around the eye over a full-screen
// background, then a pulsing stack of faint glow cubes with an opaque picture
// cube inside and the title on top.

#include <cstdint>

bool ChromeCubesInit(uint32_t startTime, uint32_t endTime);
bool ChromeCubesRun(float step);
void ChromeCubesDeinit();
