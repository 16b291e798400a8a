#pragma once
// The pseudo-random sequence of the runtime library the demo was built
// against: a 32-bit state starting at 1, advanced as state * 214013 +
// 2531011, each result (state >> 16) & 0x7FFF. The C library's rand gives
// another sequence, and the greetings scene's picture depends on this one.

namespace demo {

// Next value, 0 to 32767. Never seeded by the program.
int RuntimeRand();

// Puts the state back to its start value; for tests only.
void ResetRuntimeRand();

}  // namespace demo
