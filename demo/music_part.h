#pragma once
// The music part: record 0 of the script. Loads the module into the global
// music player, starts it in the demo's first frame, shuts the sound system
// down at the end, and counts the module's Zxx cues for the scenes.

#include <cstdint>

#include "platform/fmod3/fmod.h"

bool MusicInit(uint32_t startTime, uint32_t endTime);
bool MusicRun(float step);
void MusicDeinit();

// Called by the sound library for every Zxx effect, on the thread that
// mixes: its own, or, on its silent output (no sound card), the thread of a
// call that acts on the sound, here the main thread's free at the end.
void SyncCallback(FMUSIC_MODULE* module, unsigned char param);
