#pragma once
// The status line that the music's synchronisation callback writes into the
// window title: the cue count and the demo clock as minutes, seconds and
// milliseconds.

#include <cstddef>
#include <cstdint>

namespace demo {

constexpr std::size_t kSyncTitleSize = 256;

// Fills title with "sync_buffer= <count>  CurrentTime = <m>:<ss>:<mmmm>" for
// the demo clock timeMs; always zero-terminated within kSyncTitleSize bytes.
void FormatSyncTitle(char (&title)[kSyncTitleSize], int32_t count, uint32_t timeMs);

}  // namespace demo
