// A small end-to-end run of the music path: a module composed here (a bass
// line, an arpeggio and a cue channel), packed into an archive, loaded by the
// music player, played for two seconds through the real output, with its Z
// cues arriving on the audio thread as they are played.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <thread>

#include "platform/fmod3/fmod.h"
#include "platform/fmod3/testing.h"
#include "resources/archive.h"
#include "resources/music.h"
#include "tests/support/archive_builder.h"
#include "tools/xm/xm_writer.h"

namespace {

using namespace tools::xm;

constexpr int kChannels = 3;

Instrument Synth(const char* name, bool square, int16_t level) {
    Instrument inst;
    inst.name = name;
    inst.hasSample = true;
    inst.sample.loop = Loop::Forward;
    inst.sample.loopLength = 64;
    for (int i = 0; i < 64; ++i) {
        const double s = square ? (i < 32 ? 1.0 : -1.0) : std::sin(i * 2.0 * M_PI / 64.0);
        inst.sample.pcm16.push_back(int16_t(level * s));
    }
    inst.volumeEnvelope.on = true;
    inst.volumeEnvelope.points = {{0, 64}, {8, 40}, {40, 0}};
    return inst;
}

// 16 rows of 0.12 s: a cue every four rows, then a cue-less tail to loop on.
std::vector<uint8_t> Compose() {
    Module m;
    m.name = "example";
    m.channels = kChannels;
    m.instruments = {Synth("bass", false, 14000), Synth("lead", true, 5000)};
    Pattern p(16, kChannels);
    const int bass[4] = {0, 0, 5, 7};
    const int arp[4] = {0, 4, 7, 12};
    for (int row = 0; row < 16; ++row) {
        if (row % 4 == 0) p.At(row, 0, kChannels) = Cell{Note(bass[row / 4], 2), 1, 0, 0, 0};
        p.At(row, 1, kChannels) = Cell{Note(arp[row % 4], 5), 2, 0, 0, 0};
        if (row % 4 == 0) p.At(row, 2, kChannels) = Cell{0, 0, 0, EffectCode('Z'), uint8_t(row / 4 + 1)};
    }
    m.patterns = {p, Pattern(16, kChannels)};
    m.orders = {0, 1};
    m.restart = 1;
    std::vector<uint8_t> bytes;
    Write(m, bytes);
    return bytes;
}

std::atomic<int> gCues{0};
std::atomic<int> gOutOfOrder{0};
void OnCue(FMUSIC_MODULE*, unsigned char param) {
    const int n = gCues.fetch_add(1) + 1;
    if (param != n) gOutOfOrder.fetch_add(1);
}

TEST(MusicExample, PlaysAGeneratedModuleForTwoSeconds) {
    platform::fmod3::testing::UseOutput(platform::fmod3::testing::Output::Device);
    tests::support::TempFile file(tests::support::ArchiveBuilder().Compressed("example.xm", Compose()).Bytes());
    dru_cArchive archive;
    ASSERT_TRUE(archive.Open(file.c_str()));
    dru_cMusic music;
    ASSERT_TRUE(music.Load("example.xm", &archive));
    ASSERT_NE(music.song, nullptr);
    const auto output = platform::fmod3::testing::CurrentOutput();
    ASSERT_NE(output, platform::fmod3::testing::Output::None);
    std::printf("output: %s\n", output == platform::fmod3::testing::Output::Device ? "audio device" : "silent clock");
    FMUSIC_SetZxxCallback(music.song, OnCue);
    music.Play();
    std::this_thread::sleep_for(std::chrono::seconds(2));
    music.Shutdown();
    // Read after the close: no block is mixed, and no cue arrives, after it.
    const uint64_t frames = platform::fmod3::testing::FramesMixed();
    archive.Close();

    // The output kept about real time (a loaded machine may lag a little),
    // and every cue row it reached was reported once, in order: rows 0, 4,
    // 8 and 12 start at 0, 0.48, 0.96 and 1.44 s, each seen within a block.
    EXPECT_GE(frames, uint64_t(44100 * 3 / 2));
    int due = 0, reached = 0;
    for (int row = 0; row < 16; row += 4) {
        const uint64_t start = uint64_t(row * 0.12 * 44100);
        if (start + platform::fmod3::testing::kMixBlockFrames <= frames) ++due;
        if (start <= frames) ++reached;
    }
    EXPECT_GE(gCues.load(), due);
    EXPECT_LE(gCues.load(), reached);
    EXPECT_EQ(gOutOfOrder.load(), 0);
    std::printf("mixed %.2f s of music in 2 s\n", double(frames) / 44100.0);
}

}  // namespace
