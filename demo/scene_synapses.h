#pragma once
// The synapse helix: 131 synapse shapes, each textured and chrome-passed,
// wound along a helix around the view axis that comes towards the viewer as
// helixPhase grows, with a screen mask added over it and the title on top.

#include <cstdint>

bool SynapsesInit(uint32_t startTime, uint32_t endTime);
bool SynapsesRun(float step);
void SynapsesDeinit();
