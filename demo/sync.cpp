#include "demo/sync.h"

#include <cstdio>

std::atomic<uint32_t> syncCount{0};

namespace demo {

void FormatSyncTitle(char (&title)[kSyncTitleSize], int32_t count, uint32_t timeMs) {
    // The clock is unsigned and can exceed INT_MAX minutes only in theory;
    // the widest line (11 + 8 + 4 + 4 digits) stays far below 255 characters.
    std::snprintf(title, kSyncTitleSize, "sync_buffer= %d  CurrentTime = %d:%.2d:%.4d",
                  static_cast<int>(count), static_cast<int>(timeMs / 60000u),
                  static_cast<int>((timeMs % 60000u) / 1000u), static_cast<int>(timeMs % 1000u));
}

}  // namespace demo
