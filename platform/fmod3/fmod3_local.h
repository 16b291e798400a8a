#pragma once
// Shared between the sound layer's files: the mixer lock, the running flag
// and the renderers of modules and streams. Not part of the interface.

#include <cstdint>
#include <mutex>
#include <vector>

#include "platform/fmod3/testing.h"

namespace platform::fmod3 {

constexpr uint32_t kMixRate = testing::kMixRate;
constexpr uint32_t kMixBlockFrames = testing::kMixBlockFrames;
constexpr int kMaxChannels = 32;

// Everything the mixer reads is changed only under this lock. It is
// recursive so that a callback, which runs on the mixing thread with the
// lock held, may free a module or close a stream.
std::recursive_mutex& MixLock();
// The sound system has been started and not closed. Read under MixLock.
bool SystemRunning();
// Software channels offered by FSOUND_Init (1..32).
int ChannelCount();

// Mixing thread, MixLock held: add `frames` of every playing module or
// stream to `mix` (interleaved stereo floats), `scratch` holding as many.
// Callbacks run inside, after the sources have been rendered.
void RenderSongs(float* mix, float* scratch, uint32_t frames);
void RenderStreams(float* mix, float* scratch, uint32_t frames);

// MixLock held: release every module or stream (FSOUND_Close).
void FreeAllSongs();
void FreeAllStreams();

// For the testing seam: which output the next FSOUND_Init
// opens, which one is open, mixing the manual output on the calling thread,
// the frames mixed since FSOUND_Init and a copy of what is mixed.
void RequestOutput(testing::Output output);
testing::Output OpenOutput();
void MixManualOutput(uint32_t ms);
uint64_t FramesMixedSinceInit();
void CaptureMixedOutput(std::vector<int16_t>* sink);

}  // namespace platform::fmod3
