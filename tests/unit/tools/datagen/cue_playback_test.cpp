// The generated module played through the demo's own sound layer, mixed in
// lock-step: its Zxx callbacks arrive at the moments of the cue plan, which
// is what the intro, greetings and tunnel scenes count.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/unit/tools/datagen/data_file.h"
#include "platform/fmod3/fmod.h"
#include "platform/fmod3/testing.h"

namespace datagen_test {
namespace {

namespace fmt = platform::fmod3::testing;

std::vector<double> g_cueSeconds;

void recordCue(FMUSIC_MODULE*, unsigned char) {
    g_cueSeconds.push_back(static_cast<double>(fmt::FramesMixed()) / fmt::kMixRate);
}

TEST(DataCuePlayback, ZxxCallbacksArriveOnThePlan) {
    const std::vector<uint8_t> bytes = EntryBytes("veltrane.oxm");
    ASSERT_FALSE(bytes.empty());
    fmt::UseOutput(fmt::Output::Manual);
    ASSERT_TRUE(FSOUND_Init(44100, 32, 0));
    FMUSIC_MODULE* song = FMUSIC_LoadSongEx(reinterpret_cast<const char*>(bytes.data()), 0,
                                            static_cast<int>(bytes.size()), FSOUND_LOADMEMORY, nullptr, 0);
    ASSERT_NE(song, nullptr);
    g_cueSeconds.clear();
    ASSERT_TRUE(FMUSIC_SetZxxCallback(song, recordCue));
    ASSERT_TRUE(FMUSIC_PlaySong(song));
    // Past the last cue (2:11) and a little more, in frame-sized steps.
    for (uint32_t ms = 0; ms < 133000; ms += 20) fmt::Advance(20);
    FMUSIC_FreeSong(song);
    FSOUND_Close();
    fmt::Reset();

    std::vector<double> plan = {1.0, 2.5, 4.5, 6.5, 8.5, 10.5, 12.5, 14, 18, 22, 26, 29, 33, 37, 42, 47, 51, 56, 61, 66.5};
    for (int i = 0; i < 14; ++i) plan.push_back(68.0 + 1.75 * i);
    for (double t : {92.0, 93.5, 96.0, 99.0, 102.0, 105.0, 108.0, 111.0, 114.0, 117.0, 119.5, 122.0, 124.5, 127.0, 131.0})
        plan.push_back(t);
    ASSERT_EQ(g_cueSeconds.size(), plan.size());
    // At 44100 Hz a tick of tempo 120 lasts 918.75 frames and the player
    // mixes whole frames per tick, so the music runs a little fast (about
    // 0.08 %): by the last cue at 2:11 it is a tenth of a second early.
    // Every cue still lands within one row of its plan.
    for (size_t i = 0; i < plan.size(); ++i) EXPECT_NEAR(g_cueSeconds[i], plan[i], 0.125) << "cue " << i + 1;
    // And inside the scenes that read it, as heard: the intro's words before
    // 0:13.007, the greetings' cues between 1:06.009 and 1:35.006, the
    // credits between 1:55.005 and 2:14.000.
    auto at = [&](int count) { return g_cueSeconds[static_cast<size_t>(count - 1)]; };
    EXPECT_LT(at(6), 13.007);
    EXPECT_LT(at(19), 66.009);
    EXPECT_GE(at(20), 66.009);
    EXPECT_LT(at(36), 95.006);
    EXPECT_GE(at(37), 95.006);
    EXPECT_GE(at(44), 115.005);
    EXPECT_LT(at(48), 134.0);
}

}  // namespace
}  // namespace datagen_test
