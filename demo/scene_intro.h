#pragma once
// The intro: the guest artist's logo over the whole screen, with one or two
// lines of text chosen by the music's cue count.

#include <cstdint>

bool IntroInit(uint32_t startTime, uint32_t endTime);
bool IntroRun(float step);
void IntroDeinit();

namespace demo {
// The 12-character name of the event the production was shown at (cue 5).
extern const char* const kIntroEventName;
}  // namespace demo
