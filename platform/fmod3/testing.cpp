// The sound layer's testing seam: linked only into tests and benchmarks.

#include "platform/fmod3/testing.h"

#include "platform/fmod3/fmod.h"
#include "platform/fmod3/fmod3_local.h"

namespace platform::fmod3::testing {

void UseOutput(Output output) { RequestOutput(output); }
Output CurrentOutput() { return OpenOutput(); }
void Advance(uint32_t ms) { MixManualOutput(ms); }
uint64_t FramesMixed() { return FramesMixedSinceInit(); }
void CaptureOutput(std::vector<int16_t>* sink) { CaptureMixedOutput(sink); }

void Reset() {
    FSOUND_Close();
    CaptureMixedOutput(nullptr);
    RequestOutput(Output::Device);
}

}  // namespace platform::fmod3::testing
