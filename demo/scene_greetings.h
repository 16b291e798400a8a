#pragma once
// The greetings: the winged figure, lit by two lights, inside a sky sphere,
// with a camera move chosen by the music's cue count, a frame picture laid
// over it and, at cues 21 to 34, one group's name per cue near the bottom
// left, jittering by a few pixels from frame to frame.

#include <cstdint>

bool GreetingsInit(uint32_t startTime, uint32_t endTime);
bool GreetingsRun(float step);
void GreetingsDeinit();

namespace demo {

constexpr uint32_t kFirstGreetingCue = 21;
constexpr uint32_t kLastGreetingCue = 34;
constexpr int kGreetingCount = static_cast<int>(kLastGreetingCue - kFirstGreetingCue + 1);
// One group name per cue from 21 to 34, in capitals, at most 14 characters.
extern const char* const kGreetings[kGreetingCount];

}  // namespace demo
