#include "kernel/demo_kernel.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win32/testing.h"
#include "tests/support/fake_gl.h"

namespace wt = platform::win32::testing;

namespace {

// What the part callbacks did, in order: "init1", "run0", "deinit2", ...
std::vector<std::string> g_events;
std::vector<float> g_steps[4];
bool g_initResult[4] = {true, true, true, true};
bool g_runResult[4] = {true, true, true, true};
uint32_t g_initTicks[4];  // ticks an init takes (the scripted clock moves)

template <int N>
bool Init(uint32_t, uint32_t) {
    g_events.push_back("init" + std::to_string(N));
    wt::AdvanceTicks(g_initTicks[N]);
    return g_initResult[N];
}
template <int N>
bool Run(float step) {
    g_events.push_back("run" + std::to_string(N));
    g_steps[N].push_back(step);
    return g_runResult[N];
}
template <int N>
void Deinit() {
    g_events.push_back("deinit" + std::to_string(N));
}

template <int N>
dru_cPart Part(uint32_t m0, uint32_t s0, uint32_t ms0, uint32_t m1, uint32_t s1, uint32_t ms1) {
    return dru_cPart(&Init<N>, &Run<N>, &Deinit<N>, m0, s0, ms0, m1, s1, ms1);
}

class SchedulerTest : public ::testing::Test {
protected:
    void SetUp() override {
        wt::Reset();
        testsupport::ResetFakeGl();
        wt::SetTickCount(1000);
        g_events.clear();
        for (int i = 0; i < 4; ++i) {
            g_steps[i].clear();
            g_initResult[i] = g_runResult[i] = true;
            g_initTicks[i] = 0;
        }
    }
    void TearDown() override { wt::Reset(); }

    // One frame after `ms` milliseconds of the system clock.
    void Frame(uint32_t ms) {
        wt::AdvanceTicks(ms);
        kernel.Render();
    }

    dru_cDemoKernel kernel;
};

TEST(DemoTime, ToMilliseconds) {
    struct Case {
        uint32_t m, s, ms, expected;
    };
    const Case cases[] = {
        {0, 13, 7, 13007},   {3, 47, 1, 227001}, {3, 47, 0, 227000},
        {10, 0, 0, 600000},  {0, 75, 0, 75000},  {1, 15, 0, 75000},
        {71582, 47, 296, 0},  // wraps modulo 2^32
    };
    for (const Case& c : cases)
        EXPECT_EQ(dru_cDemoKernel::ToMilliseconds(c.m, c.s, c.ms), c.expected)
            << c.m << ":" << c.s << "." << c.ms;
}

// Two frames at the ticks `from` and `to`: the part is started once, its
// second step and the clock follow the tick difference. A tick count of 0
// is stamped as 1, so a part started or run then is never taken for one
// not started (which would start it again every frame).
TEST_F(SchedulerTest, StepsAndClockFollowTheTickDifference) {
    struct Case {
        uint32_t from, to;
        float step;
        uint32_t clock;
    };
    const Case cases[] = {
        {5000, 5000, 1.0f, 0},         {5000, 5001, 0.06f, 1},
        {5000, 5015, 0.9f, 15},        {5000, 5016, 0.96f, 16},
        {5000, 5017, 1.02f, 17},       {5000, 6000, 60.000004f, 1000},
        {5000, 5033, 1.98f, 33},       {0xFFFFFFF0u, 0x10u, 1.92f, 32},
        {0, 0, 1.0f, 0},               {0, 17, 0.96f, 16},
        {0xFFFFFFFFu, 0, 0.12f, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
        g_events.clear();
        g_steps[0].clear();
        dru_cDemoKernel k;
        dru_cPart p = Part<0>(0, 0, 0, 10, 0, 0);
        ASSERT_TRUE(k.AddPart(&p, false));
        k.SetState(dru_cDemoKernel::Playing);
        wt::SetTickCount(c.from);
        k.Render();  // starts the part and arms the clock at `from`
        wt::SetTickCount(c.to);
        k.Render();
        EXPECT_EQ(g_events, (std::vector<std::string>{"init0", "run0", "run0"}));
        ASSERT_EQ(g_steps[0].size(), 2u);
        EXPECT_FLOAT_EQ(g_steps[0][1], c.step);
        EXPECT_EQ(k.time, c.clock);
    }
}

TEST_F(SchedulerTest, BoundaryStartsNewPartBeforeEndingTheOld) {
    dru_cPart music = Part<0>(0, 0, 0, 3, 47, 1);
    dru_cPart intro = Part<1>(0, 0, 0, 0, 13, 7);
    dru_cPart next = Part<2>(0, 13, 7, 0, 28, 9);
    ASSERT_TRUE(kernel.AddPart(&music, false));
    ASSERT_TRUE(kernel.AddPart(&intro, false));
    ASSERT_TRUE(kernel.AddPart(&next, false));
    kernel.SetState(dru_cDemoKernel::Playing);
    kernel.time = 0;

    Frame(0);
    EXPECT_EQ(g_events, (std::vector<std::string>{"init0", "init1", "run0", "run1"}));
    // Move the clock to just before the boundary, then across it.
    Frame(13006);
    EXPECT_EQ(kernel.time, 13006u);
    g_events.clear();
    Frame(1);  // selects at 13006: nothing changes yet
    EXPECT_EQ(g_events, (std::vector<std::string>{"run0", "run1"}));
    g_events.clear();
    Frame(16);  // selects at 13007
    EXPECT_EQ(g_events,
              (std::vector<std::string>{"init2", "run0", "run2", "deinit1"}));
    EXPECT_EQ(kernel.time, 13023u);
}

TEST_F(SchedulerTest, SelectionUsesThePreviousFramesClockAndTwoFramesOnOneTick) {
    dru_cPart a = Part<0>(0, 0, 0, 0, 1, 0);
    ASSERT_TRUE(kernel.AddPart(&a, false));
    kernel.SetState(dru_cDemoKernel::Playing);
    Frame(0);
    Frame(0);  // same tick: step exactly 1, clock unchanged
    EXPECT_EQ(kernel.time, 0u);
    ASSERT_EQ(g_steps[0].size(), 2u);
    EXPECT_EQ(g_steps[0][1], 1.0f);
    // The frame whose advance passes the end still ran the part; the next
    // frame ends it.
    Frame(1500);
    EXPECT_EQ(kernel.time, 1500u);
    EXPECT_EQ(g_events.back(), "run0");
    Frame(16);
    EXPECT_EQ(g_events.back(), "deinit0");
    // The script has run out: the state drops to stopped, the clock to 0.
    EXPECT_EQ(kernel.state, dru_cDemoKernel::Stopped);
    EXPECT_EQ(kernel.time, 0u);
}

TEST_F(SchedulerTest, AWindowBetweenTwoFramesNeverStartsAndAStallSkipsScenes) {
    dru_cPart longPart = Part<0>(0, 0, 0, 1, 0, 0);
    dru_cPart a = Part<1>(0, 0, 0, 0, 10, 0);
    dru_cPart b = Part<2>(0, 10, 0, 0, 20, 0);  // falls inside the stall
    dru_cPart c = Part<3>(0, 20, 0, 0, 30, 0);
    for (dru_cPart* p : {&longPart, &a, &b, &c}) ASSERT_TRUE(kernel.AddPart(p, false));
    kernel.SetState(dru_cDemoKernel::Playing);
    Frame(0);
    g_events.clear();
    Frame(25000);  // e.g. a minimised window: no frame ran for 25 s
    Frame(16);
    EXPECT_EQ(g_events, (std::vector<std::string>{"run0", "run1", "init3", "run0", "run3",
                                                  "deinit1"}));
}

TEST_F(SchedulerTest, InitCostCountsInTheFirstStepButNotTheClock) {
    dru_cPart a = Part<0>(0, 0, 0, 1, 0, 0);
    g_initTicks[0] = 500;  // loading textures
    ASSERT_TRUE(kernel.AddPart(&a, false));
    kernel.SetState(dru_cDemoKernel::Playing);
    Frame(0);
    // The clock is armed after the init calls: only the time after them counts.
    EXPECT_EQ(kernel.time, 0u);
    ASSERT_EQ(g_steps[0].size(), 1u);
    EXPECT_FLOAT_EQ(g_steps[0][0], 500.0f / (1000.0f / 60.0f));
}

TEST_F(SchedulerTest, FailedInitIsLeftOutOfOneFrameOnly) {
    dru_cPart a = Part<0>(0, 0, 0, 1, 0, 0);
    g_initResult[0] = false;
    ASSERT_TRUE(kernel.AddPart(&a, false));
    kernel.SetState(dru_cDemoKernel::Playing);
    Frame(0);
    EXPECT_EQ(g_events, (std::vector<std::string>{"init0"}));
    Frame(16);
    Frame(16);
    EXPECT_EQ(g_events, (std::vector<std::string>{"init0", "run0", "run0"}));
    // It counts as running at the end, so its deinit is called.
    kernel.RemoveAllParts();
    EXPECT_EQ(g_events.back(), "deinit0");
    EXPECT_EQ(kernel.currentActive.count, 0u);
    EXPECT_EQ(kernel.previousActive.count, 0u);
}

TEST_F(SchedulerTest, RunReturningFalseEndsAndRestartsThePart) {
    dru_cPart a = Part<0>(0, 0, 0, 1, 0, 0);
    g_runResult[0] = false;
    ASSERT_TRUE(kernel.AddPart(&a, false));
    kernel.SetState(dru_cDemoKernel::Playing);
    Frame(0);
    g_runResult[0] = true;
    Frame(16);
    EXPECT_EQ(g_events,
              (std::vector<std::string>{"init0", "run0", "deinit0", "init0", "run0"}));
}

TEST_F(SchedulerTest, LoopingStartsTheScriptOver) {
    dru_cPart a = Part<0>(0, 0, 0, 0, 1, 0);
    ASSERT_TRUE(kernel.AddPart(&a, false));
    kernel.SetState(dru_cDemoKernel::Looping);
    Frame(0);
    Frame(1000);
    g_events.clear();
    Frame(16);  // no part active at 1000: ends the old one, clock back to 0
    EXPECT_EQ(g_events, (std::vector<std::string>{"deinit0"}));
    EXPECT_EQ(kernel.time, 0u);
    EXPECT_EQ(kernel.state, dru_cDemoKernel::Looping);
    Frame(16);
    EXPECT_EQ(g_events, (std::vector<std::string>{"deinit0", "init0", "run0"}));
    EXPECT_EQ(kernel.time, 0u);  // armed in this frame, advanced from the next
    Frame(16);
    EXPECT_EQ(kernel.time, 16u);
}

TEST_F(SchedulerTest, PauseHoldsTheClockAndRestartsParts) {
    dru_cPart a = Part<0>(0, 0, 0, 1, 0, 0);
    ASSERT_TRUE(kernel.AddPart(&a, false));
    kernel.SetState(dru_cDemoKernel::Playing);
    Frame(0);
    Frame(100);
    EXPECT_EQ(kernel.time, 100u);
    kernel.SetState(dru_cDemoKernel::Paused);
    g_events.clear();
    Frame(50);
    Frame(50);
    EXPECT_EQ(kernel.time, 100u);
    EXPECT_EQ(g_events, (std::vector<std::string>{"init0", "run0", "run0"}));
    EXPECT_EQ(g_steps[0].back(), 0.0f);
    // Resuming changes only the state: the clock goes on from its stamps.
    kernel.SetState(dru_cDemoKernel::Playing);
    Frame(20);
    EXPECT_EQ(kernel.time, 120u);
}

TEST_F(SchedulerTest, StoppedFramesOnlyClear) {
    dru_cPart a = Part<0>(0, 0, 0, 1, 0, 0);
    ASSERT_TRUE(kernel.AddPart(&a, false));
    Frame(16);
    EXPECT_TRUE(g_events.empty());
    EXPECT_EQ(testsupport::FakeGlCalls(), (std::vector<testsupport::GlCall>{
                                              {"glClear", {GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT}}}));
}

TEST_F(SchedulerTest, AddPartAfterLastPlacesBehindTheLatestEnd) {
    dru_cPart first = Part<0>(0, 13, 7, 0, 28, 9);
    dru_cPart relative = Part<1>(0, 0, 0, 0, 10, 0);
    dru_cPart longer = Part<2>(0, 0, 0, 0, 50, 0);
    ASSERT_TRUE(kernel.AddPart(&first, false));
    ASSERT_TRUE(kernel.AddPart(&relative, true));
    EXPECT_EQ(kernel.totalTime, 38009u);
    const dru_cPart* added = kernel.parts.items[1];
    EXPECT_EQ(added->startSeconds, 28u);
    EXPECT_EQ(added->startMilliseconds, 9u);
    ASSERT_TRUE(kernel.AddPart(&longer, true));
    // Behind the latest end (0:38.009): members add without carry.
    const dru_cPart* third = kernel.parts.items[2];
    EXPECT_EQ(dru_cDemoKernel::ToMilliseconds(third->endMinutes, third->endSeconds,
                                              third->endMilliseconds),
              88009u);
}

TEST_F(SchedulerTest, EmptyScriptStopsAtOnce) {
    kernel.SetState(dru_cDemoKernel::Playing);
    Frame(16);
    EXPECT_EQ(kernel.state, dru_cDemoKernel::Stopped);
    EXPECT_EQ(kernel.time, 0u);
}

TEST_F(SchedulerTest, RemoveAllPartsEndsRunningPartsInOrder) {
    dru_cPart a = Part<0>(0, 0, 0, 1, 0, 0);
    dru_cPart b = Part<1>(0, 0, 0, 1, 0, 0);
    dru_cPart never = Part<2>(0, 30, 0, 1, 0, 0);
    for (dru_cPart* p : {&a, &b, &never}) ASSERT_TRUE(kernel.AddPart(p, false));
    kernel.SetState(dru_cDemoKernel::Playing);
    Frame(0);
    g_events.clear();
    kernel.RemoveAllParts();
    EXPECT_EQ(g_events, (std::vector<std::string>{"deinit0", "deinit1"}));
    EXPECT_EQ(kernel.parts.count, 0u);
    // The active lists no longer point at deleted records: a frame after it
    // finds nothing to run or end.
    EXPECT_EQ(kernel.currentActive.count, 0u);
    g_events.clear();
    Frame(16);
    EXPECT_TRUE(g_events.empty());
}

}  // namespace
