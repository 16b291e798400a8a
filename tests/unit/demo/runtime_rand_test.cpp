/*
 * Pins RuntimeRand to a fixed sequence after ResetRuntimeRand, beginning 41, 18467, and checks
 * that 100000 draws all stay within 0 to 0x7FFF and that a reset restarts the sequence.
 */
#include "demo/runtime_rand.h"

#include <gtest/gtest.h>

namespace {

TEST(RuntimeRand, FollowsTheRuntimeSequenceFromStateOne) {
    demo::ResetRuntimeRand();
    const int expected[] = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358};
    for (int want : expected) EXPECT_EQ(demo::RuntimeRand(), want);
}

TEST(RuntimeRand, StaysWithinFifteenBitsOverAWrapOfTheState) {
    demo::ResetRuntimeRand();
    for (int i = 0; i < 100000; ++i) {
        int v = demo::RuntimeRand();
        ASSERT_GE(v, 0);
        ASSERT_LE(v, 0x7FFF);
    }
    demo::ResetRuntimeRand();
    EXPECT_EQ(demo::RuntimeRand(), 41);
}

}  // namespace
