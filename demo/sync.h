#pragma once
// The music's cue counter and the status line that the synchronisation
// callback writes into the window title.

#include <atomic>
#include <cstddef>
#include <cstdint>

// Zxx effects seen so far; written by the music's callback (on the sound
// library's thread, or the main thread inside one of its calls), read by
// the scenes on the main thread. Never reset. A scene reads it once per run
// so that one frame never mixes two cue values.
extern std::atomic<uint32_t> syncCount;

namespace demo {

constexpr std::size_t kSyncTitleSize = 256;

// Fills title with "sync_buffer= <count>  CurrentTime = <m>:<ss>:<mmmm>" for
// the demo clock timeMs; always zero-terminated within kSyncTitleSize bytes.
void FormatSyncTitle(char (&title)[kSyncTitleSize], int32_t count, uint32_t timeMs);

}  // namespace demo
