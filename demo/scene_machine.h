#pragma once
// The machine: over a full-screen picture, the machine object in the upper
// right of the view, turning with the scaled shared spin and breathing along
// its x axis with the pulse; a textured pass and a chrome pass.

#include <cstdint>

bool MachineInit(uint32_t startTime, uint32_t endTime);
bool MachineRun(float step);
void MachineDeinit();
