#pragma once
// Testing seam of the sound layer, linked only into tests and benchmarks.
// A manual output mixes nothing on its own: the test advances it, and the
// mixing and every callback happen on the test's thread, in lock-step. The
// seam also stalls the silent output (its clock moved ahead, its thread
// held), keeps a log of the calls made and makes named calls fail.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/fmod3/output.h"

namespace platform::fmod3::testing {

// The layer's outputs and mixing constants, as tests name them.
using platform::fmod3::kMixBlockFrames;
using platform::fmod3::kMixRate;
using platform::fmod3::Output;

// The output the next FSOUND_Init opens: a real device (falling back to the
// silent clocked output when none opens, or when SDL's driver is its dummy
// driver), the silent output, or the manual output. Stays in force until
// changed; Reset restores Device.
void UseOutput(Output output);
// What the running sound system writes to (None when it is closed).
Output CurrentOutput();

// Mixes `ms` more milliseconds on the manual output (the frame count is
// rounded over the total so that many small steps add up exactly), in
// blocks of at most the mixer's block size.
void Advance(uint32_t ms);
// Frames mixed since FSOUND_Init, counting the block being mixed.
uint64_t FramesMixed();
// When set, each mixed block's interleaved stereo samples are appended to
// `sink`, on the mixing thread (read it after the output has stopped unless
// it is the manual output). Null stops it.
void CaptureOutput(std::vector<int16_t>* sink);

// The silent output's clock jumps `ms` ahead at once, as a process stopped
// that long finds it when it runs again: the output then mixes everything
// that fell due in one burst. Reset puts the clock back.
void AdvanceSilentClock(uint32_t ms);
// While held, the silent output's thread mixes nothing from its next look
// at the clock on, as a thread the system does not run, and its clock goes
// on: the output falls behind, and catches up once let go, or at the next
// call that acts on the sound, which mixes what fell due on its own thread.
// Reset lets it go.
void HoldSilentOutput(bool held);

// Encodes 16-bit interleaved frames as a stream file in memory, so tests can
// build stream fixtures of every container the layer plays. False when the
// encoder is not available or refuses.
enum class Container { Wav, Flac, OggVorbis, Mp3 };
bool EncodeStream(Container container, int rate, int channels, const std::vector<int16_t>& interleaved,
                  std::vector<uint8_t>& out);

// Every call the program made into the layer since the last Reset or
// ClearCallLog, in order, as "FSOUND_Init(44100,32,0)": numbers in decimal,
// mode flags in hexadecimal ("0x8000"), pointers as printf's %p writes them
// and null ones as 0. Calls from the mixing thread (a callback freeing its
// module) are in it too.
std::vector<std::string> CallLog();
void ClearCallLog();

// The next `times` calls of `name` (e.g. "FSOUND_Init") fail, doing nothing
// and answering as the call answers a failure (0, null or -1); -1: all.
// Calls without a result never fail.
void FailCall(const char* name, int times = -1);
void ClearFailures();

// Closes the sound system and restores the defaults: the device output, no
// capture, no failures, an empty call log, the silent output's clock as it
// runs.
void Reset();

}  // namespace platform::fmod3::testing
