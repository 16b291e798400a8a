// The script as the demo kernel receives it: the eleven records with their
// callbacks and time windows, how a failed store is handled, and the end of
// the run as the scheduler plays it (fake GL, scripted ticks).

#include "demo/script.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <utility>
#include <vector>

#include "demo/globals.h"
#include "demo/scene_intro.h"
#include "kernel/demo_kernel.h"
#include "platform/fmod3/testing.h"
#include "platform/win32/testing.h"
#include "tests/support/demo_state.h"
#include "tests/support/fake_gl.h"

namespace {

namespace wt = platform::win32::testing;

uint32_t StartMs(const dru_cPart& p) {
    return dru_cDemoKernel::ToMilliseconds(p.startMinutes, p.startSeconds, p.startMilliseconds);
}
uint32_t EndMs(const dru_cPart& p) {
    return dru_cDemoKernel::ToMilliseconds(p.endMinutes, p.endSeconds, p.endMilliseconds);
}

// Indices of the stored records whose window [start, end) holds t.
std::vector<uint32_t> ActiveAt(const dru_cDemoKernel& kernel, uint32_t t) {
    std::vector<uint32_t> active;
    for (uint32_t i = 0; i < kernel.parts.count; ++i) {
        const dru_cPart& p = *kernel.parts.items[i];
        if (StartMs(p) <= t && t < EndMs(p)) active.push_back(i);
    }
    return active;
}

class ScriptTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::ResetDemoState();
        wt::Reset();
        platform::fmod3::testing::Reset();
        platform::fmod3::testing::UseOutput(platform::fmod3::testing::Output::Manual);
        testsupport::ResetFakeGl();
    }
    void TearDown() override {
        kernel::ptrArrayRealloc = &realloc;
        testsupport::ResetDemoState();
        platform::fmod3::testing::Reset();
        wt::Reset();
    }
};

// Whatever the kernel held before, the script leaves it playing at 0 with
// eleven records, none started; the scenes tile the run, the music outlasts
// the last one by a millisecond and the end part takes over at 3:47.000.
TEST_F(ScriptTest, OneSceneAtEveryMomentBesideTheMusic) {
    dru_cDemoKernel kernel;
    kernel.time = 5000;
    ASSERT_TRUE(InitDemoScript());
    ASSERT_EQ(kernel.parts.count, demo::kScriptPartCount);
    for (uint32_t i = 0; i < kernel.parts.count; ++i) {
        const dru_cPart& p = *kernel.parts.items[i];
        EXPECT_FALSE(p.running) << i;
        EXPECT_EQ(p.previousTick, 0u) << i;
        EXPECT_EQ(p.currentTick, 0u) << i;
    }
    EXPECT_EQ(kernel.state, dru_cDemoKernel::Playing);
    EXPECT_EQ(kernel.time.load(), 0u);
    EXPECT_EQ(kernel.totalTime, 600000u);
    EXPECT_EQ(quitFlag, 0);

    // The scenes tile 0 to 227,000 ms: each starts where the previous ends.
    EXPECT_EQ(StartMs(*kernel.parts.items[1]), 0u);
    for (uint32_t i = 2; i <= 9; ++i)
        EXPECT_EQ(StartMs(*kernel.parts.items[i]), EndMs(*kernel.parts.items[i - 1])) << i;
    EXPECT_EQ(EndMs(*kernel.parts.items[9]), 227000u);

    const std::pair<uint32_t, std::vector<uint32_t>> moments[] = {
        {0, {0, 1}},          {13006, {0, 1}},       {13007, {0, 2}},
        {226999, {0, 9}},     {227000, {0, 10}},     {227001, {10}},
        {599999, {10}},       {600000, {}},
    };
    for (const auto& [t, active] : moments) EXPECT_EQ(ActiveAt(kernel, t), active) << t;
    EXPECT_EQ(kernel.parts.items[10]->run, &EndRun);
}

TEST_F(ScriptTest, WithoutADemoKernelNothingIsStored) {
    EXPECT_FALSE(InitDemoScript());
    // A bare display kernel has no part list.
    dru_cKernel displayOnly;
    EXPECT_FALSE(InitDemoScript());
}

// A failed store does not stop the others; the kernel still plays from 0.
TEST_F(ScriptTest, FailedStoreKeepsStoringTheRest) {
    dru_cDemoKernel kernel;
    kernel.time = 777;
    // The part list's first block cannot be had once; its next attempt can.
    static int failures;
    failures = 1;
    kernel::ptrArrayRealloc = [](void* block, size_t bytes) -> void* {
        if (block == nullptr && failures > 0) {
            --failures;
            return nullptr;
        }
        return realloc(block, bytes);
    };
    EXPECT_FALSE(InitDemoScript());
    kernel::ptrArrayRealloc = &realloc;
    ASSERT_EQ(kernel.parts.count, demo::kScriptPartCount - 1);
    EXPECT_EQ(kernel.parts.items[0]->run, IntroRun);
    EXPECT_EQ(kernel.parts.items[9]->run, EndRun);
    EXPECT_EQ(kernel.state, dru_cDemoKernel::Playing);
    EXPECT_EQ(kernel.time.load(), 0u);
}

TEST_F(ScriptTest, EndRunRaisesTheQuitFlag) {
    EXPECT_TRUE(EndRun(0.0f));
    EXPECT_EQ(quitFlag, 1);
    EXPECT_TRUE(EndRun(3.5f));
    EXPECT_EQ(quitFlag, 1);
}

// The last frames as the scheduler plays them from 226,999 ms: a first frame
// starts the music and the end scroller, a second advances the clock by
// `advance`, a third selects with the advanced clock.
TEST_F(ScriptTest, TheEndPartStopsTheRunAt3m47) {
    struct Case {
        uint32_t advance;
        bool musicStillRunning;
    };
    // 227,000: the music runs on to 227,001 and the teardown ends it.
    // 227,004: the same frame ends the end scroller and the music.
    for (const Case& c : {Case{1, true}, Case{5, false}}) {
        SCOPED_TRACE(c.advance);
        testsupport::ResetDemoState();
        wt::Reset();
        wt::SetTickCount(1000);
        dru_cDemoKernel kernel;
        ASSERT_TRUE(InitDemoScript());
        kernel.time = 226999;
        dru_cPart& music = *kernel.parts.items[0];
        dru_cPart& scroller = *kernel.parts.items[9];
        dru_cPart& end = *kernel.parts.items[10];

        kernel.Render();
        EXPECT_TRUE(music.running);
        EXPECT_TRUE(scroller.running);
        wt::AdvanceTicks(c.advance);
        kernel.Render();
        EXPECT_EQ(quitFlag, 0);
        EXPECT_EQ(kernel.time.load(), 226999u + c.advance);

        kernel.Render();
        EXPECT_EQ(quitFlag, 1);
        EXPECT_TRUE(end.running);
        EXPECT_FALSE(scroller.running);
        EXPECT_EQ(music.running, c.musicStillRunning);
        // The module is not in the working directory: the music part said so.
        ASSERT_EQ(wt::MessageBoxes().size(), 1u);
        EXPECT_EQ(wt::MessageBoxes()[0].text, "Can't initialize music system");
        kernel.RemoveAllParts();
    }
}

}  // namespace
