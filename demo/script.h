#pragma once
// The demo's script: the fixed timeline of eleven parts (the music, the nine
// scenes back to back, and the end part that stops the run at 3:47.000),
// handed to the demo kernel once before the main loop starts.

#include <cstdint>

// Raised by the end part; the entry point's loop ends when it is non-zero.
// Main thread only.
extern int32_t quitFlag;

// Stores the eleven records in the live demo kernel and sets it playing from
// the start position. False when there is no demo kernel or a record could
// not be stored; the state and clock are set whenever there is a kernel.
bool InitDemoScript();

// The end part's run: raises quitFlag.
bool EndRun(float step);

namespace demo {
constexpr uint32_t kScriptPartCount = 11;
}  // namespace demo
