#pragma once
// The tunnel: the eye inside the tube of a turning torus, a textured pass and
// a chrome pass, a swirl picture over it and, at cues 44 to 48, the credit
// captions.

#include <cstdint>

bool TunnelInit(uint32_t startTime, uint32_t endTime);
bool TunnelRun(float step);
void TunnelDeinit();

namespace demo {

// One caption: shown while the cue count lies in [firstCue, lastCue]. Its x
// comes from the font's centring or right alignment for `factor` and the
// text's length, or is the left edge.
struct TunnelCaption {
    enum Align { Left, Centred, RightAligned };
    uint32_t firstCue, lastCue;
    const char* text;
    Align align;
    int32_t factor;
    int32_t y, set, size;
};
constexpr int kTunnelCaptionCount = 6;
// In drawing order.
extern const TunnelCaption kTunnelCaptions[kTunnelCaptionCount];

}  // namespace demo
