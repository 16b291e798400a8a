#pragma once
// The mixing rate, the mixer's block and the outputs the layer mixes to:
// the names the layer and its testing seam share, and all that the seam's
// header passes on of the layer.

#include <cstdint>

namespace platform::fmod3 {

constexpr uint32_t kMixRate = 44100;
// The largest block the mixer renders, in frames: a row change is seen
// within this many frames.
constexpr uint32_t kMixBlockFrames = 256;

// Where the mix goes: an SDL audio device, the silent output paced by the
// clock, or the tests' manual output that mixes only when advanced.
enum class Output { None, Device, Silent, Manual };

}  // namespace platform::fmod3
