#include "demo/music_part.h"

#include <gtest/gtest.h>

#include <memory>

#include "demo/sync.h"
#include "kernel/demo_kernel.h"
#include "tests/support/demo_state.h"

namespace {

// The count grows first of all: also when no kernel exists to take a title,
// and when a kernel exists without a window.
TEST(SyncCallback, CountGrowsWithOrWithoutAKernel) {
    testsupport::ResetDemoState();
    ASSERT_EQ(dru_cKernel::GetInstance(), nullptr);
    SyncCallback(nullptr, 0);
    SyncCallback(nullptr, 0x7F);
    EXPECT_EQ(syncCount.load(), 2u);
    {
        auto kernel = std::make_unique<dru_cDemoKernel>();
        kernel->time = 61234;
        SyncCallback(nullptr, 1);
        EXPECT_EQ(syncCount.load(), 3u);
    }
    EXPECT_EQ(dru_cKernel::GetInstance(), nullptr);
    SyncCallback(nullptr, 2);
    EXPECT_EQ(syncCount.load(), 4u);
    testsupport::ResetDemoState();
}

}  // namespace
