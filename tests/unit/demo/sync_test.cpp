/*
 * Checks the window-title text that FormatSyncTitle writes. It holds the cue count, then the clock
 * split into minutes, two-digit seconds and a four-digit zero-padded millisecond field. A last
 * case checks that the widest inputs still fit in kSyncTitleSize.
 */
#include "demo/sync.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

struct TitleCase {
    int32_t count;
    uint32_t timeMs;
    const char* expected;
};

TEST(SyncTitle, FormatsCountAndClockAsMinutesSecondsMilliseconds) {
    // For example, 61234 ms is 1 minute, 1 second and 234 ms, which gives "1:01:0234".
    const TitleCase cases[] = {
        {1, 60000, "sync_buffer= 1  CurrentTime = 1:00:0000"},
        {2, 61234, "sync_buffer= 2  CurrentTime = 1:01:0234"},
        {3, 65250, "sync_buffer= 3  CurrentTime = 1:05:0250"},
        {4, 13007, "sync_buffer= 4  CurrentTime = 0:13:0007"},
        {49, 119999, "sync_buffer= 49  CurrentTime = 1:59:0999"},
        {0, 0, "sync_buffer= 0  CurrentTime = 0:00:0000"},
        // Minutes grow past two digits without padding or truncation.
        {7, 6000999, "sync_buffer= 7  CurrentTime = 100:00:0999"},
    };
    for (const TitleCase& c : cases) {
        char title[demo::kSyncTitleSize];
        demo::FormatSyncTitle(title, c.count, c.timeMs);
        EXPECT_STREQ(title, c.expected) << c.timeMs;
    }
}

TEST(SyncTitle, WidestValuesStayInsideTheBuffer) {
    char title[demo::kSyncTitleSize];
    // Filling the buffer with 'x' first means a missing terminator would make the comparison fail.
    std::memset(title, 'x', sizeof title);
    demo::FormatSyncTitle(title, INT32_MIN, UINT32_MAX);
    // UINT32_MAX ms is 71582 minutes with 47295 ms left over, which is 47 seconds and 295 ms.
    EXPECT_STREQ(title, "sync_buffer= -2147483648  CurrentTime = 71582:47:0295");
}

}  // namespace
