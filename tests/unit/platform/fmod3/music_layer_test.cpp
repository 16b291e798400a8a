#include "platform/fmod3/fmod.h"
#include "platform/fmod3/testing.h"
#include "tests/support/cue_module.h"
#include "tests/support/pointer_text.h"
#include "tests/support/wav_builder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <thread>
#include <random>
#include <string>
#include <vector>

namespace fmt = platform::fmod3::testing;
using testsupport::CueModule;
using testsupport::CuePlan;
using testsupport::WavBuilder;

namespace {

struct Heard {
    uint64_t frame;
    uint8_t param;
};
std::vector<Heard> gCues;
void RecordCue(FMUSIC_MODULE*, unsigned char param) { gCues.push_back({fmt::FramesMixed(), param}); }

struct StreamEvent {
    uint64_t frame;
    bool end;
    uint32_t index;
    int length;
};
std::vector<StreamEvent> gStreamEvents;
signed char RecordStream(FSOUND_STREAM*, void* buffer, int length, void*) {
    uint32_t index = 0;
    if (buffer != nullptr) {
        const auto* b = static_cast<const uint8_t*>(buffer);
        index = b[0] | (b[1] << 8) | (b[2] << 16) | (uint32_t(b[3]) << 24);
    }
    gStreamEvents.push_back({fmt::FramesMixed(), buffer == nullptr, index, length});
    return 1;
}

// A module from memory, as the program loads one.
FMUSIC_MODULE* Load(const std::vector<uint8_t>& bytes) {
    return FMUSIC_LoadSongEx(reinterpret_cast<const char*>(bytes.data()), 0, int(bytes.size()),
                             FSOUND_LOADMEMORY, nullptr, 0);
}

class SoundLayer : public ::testing::Test {
protected:
    void SetUp() override {
        gCues.clear();
        gStreamEvents.clear();
        fmt::UseOutput(fmt::Output::Manual);
        ASSERT_TRUE(FSOUND_Init(44100, 32, 0));
    }
    void TearDown() override { fmt::Reset(); }

    static FSOUND_STREAM* Open(const std::vector<uint8_t>& bytes) {
        return FSOUND_Stream_Open(reinterpret_cast<const char*>(bytes.data()), FSOUND_NORMAL | FSOUND_LOADMEMORY,
                                  0, int(bytes.size()));
    }
};

// Each cue is reported once per time its row is played, no later than one
// mixing block after the row starts; nothing at the loop point.
TEST_F(SoundLayer, ZxxCuesArriveOnceAtTheirRows) {
    // Every case plays the same cues; the table holds what differs.
    struct Case {
        const char* name;
        int rows;
        int tailRows;
        uint32_t playMs;
        std::vector<int> expectedRows;  // rows counted from the start of play
    };
    const std::vector<std::pair<int, uint8_t>> cues = {{0, 0x10}, {4, 0x24}, {8, 0x7F}};
    const Case cases[] = {
        {"loops back to a cue-less pattern", 16, 4, 5000, {0, 4, 8}},
        {"loops over its cues", 16, 0, 4000, {0, 4, 8, 16, 20, 24, 32}},
        {"cue on the last row before the loop", 9, 0, 2000, {0, 4, 8, 9, 13}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gCues.clear();
        CuePlan plan;
        plan.rows = c.rows;
        plan.cues = cues;
        plan.tailRows = c.tailRows;
        const std::vector<uint8_t> bytes = CueModule(plan);
        FMUSIC_MODULE* song = Load(bytes);
        ASSERT_NE(song, nullptr);
        ASSERT_TRUE(FMUSIC_SetZxxCallback(song, RecordCue));
        const uint64_t start = fmt::FramesMixed();
        ASSERT_TRUE(FMUSIC_PlaySong(song));
        for (uint32_t t = 0; t < c.playMs; t += 20) fmt::Advance(20);
        ASSERT_EQ(gCues.size(), c.expectedRows.size());
        const double rowFrames = testsupport::RowFrames(plan);
        for (size_t i = 0; i < gCues.size(); ++i) {
            const double rowStart = start + c.expectedRows[i] * rowFrames;
            EXPECT_GE(double(gCues[i].frame), rowStart) << "cue " << i;
            EXPECT_LE(double(gCues[i].frame), rowStart + fmt::kMixBlockFrames) << "cue " << i;
            EXPECT_EQ(gCues[i].param, cues[i % cues.size()].second) << "cue " << i;
        }
        ASSERT_TRUE(FMUSIC_FreeSong(song));
    }
}

TEST_F(SoundLayer, ModuleWithoutCallbackOrCuesCallsNothing) {
    CuePlan plan;
    FMUSIC_MODULE* silent = Load(CueModule(plan));  // no Z effects at all
    plan.cues = {{0, 1}};
    FMUSIC_MODULE* unregistered = Load(CueModule(plan));
    ASSERT_NE(silent, nullptr);
    ASSERT_NE(unregistered, nullptr);
    FMUSIC_SetZxxCallback(silent, RecordCue);
    FMUSIC_PlaySong(silent);
    FMUSIC_PlaySong(unregistered);
    fmt::Advance(1000);
    EXPECT_TRUE(gCues.empty());
}

TEST_F(SoundLayer, ModuleOutputIsAudibleAndStopsWhenFreed) {
    CuePlan plan;
    FMUSIC_MODULE* song = Load(CueModule(plan));
    ASSERT_NE(song, nullptr);
    std::vector<int16_t> out;
    fmt::CaptureOutput(&out);
    FMUSIC_PlaySong(song);
    fmt::Advance(100);
    int peak = 0;
    for (int16_t s : out) peak = std::max(peak, std::abs(int(s)));
    EXPECT_GT(peak, 1000);
    ASSERT_EQ(out.size(), 4410u * 2);
    out.clear();
    FMUSIC_FreeSong(song);
    fmt::Advance(50);
    for (int16_t s : out) ASSERT_EQ(s, 0);
    fmt::CaptureOutput(nullptr);
}

std::vector<uint8_t> Noise(size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    std::vector<uint8_t> b(n);
    for (uint8_t& v : b) v = uint8_t(rng());
    return b;
}

// What opens as what: a module is never taken for a stream, and bytes that
// are neither are refused by both.
TEST_F(SoundLayer, StreamsAndModulesAreToldApart) {
    const std::vector<int16_t> tone(2000, 1000);
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        bool stream;
        bool module;
    };
    const Case cases[] = {
        {"XM module", CueModule({}), false, true},
        {"WAV", WavBuilder(44100, 1).Samples(tone).Build(), true, false},
        {"random bytes", Noise(4096, 1), false, false},
        {"more random bytes", Noise(65536, 7), false, false},
        {"XM cut inside its header", [] { auto b = CueModule({}); b.resize(60); return b; }(), false, false},
        {"WAV header without frames", WavBuilder(44100, 1).Build(), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FSOUND_STREAM* stream = Open(c.bytes);
        EXPECT_EQ(stream != nullptr, c.stream);
        if (stream != nullptr) FSOUND_Stream_Close(stream);
        if (c.stream) continue;  // only what is not a stream is tried as a module
        FMUSIC_MODULE* song = Load(c.bytes);
        EXPECT_EQ(song != nullptr, c.module);
        if (song != nullptr) FMUSIC_FreeSong(song);
    }
}

std::vector<int16_t> Ramp(int frames) {
    std::vector<int16_t> v(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i) v[size_t(i)] = int16_t(i % 20000 + 1);
    return v;
}

TEST_F(SoundLayer, BadArgumentsAndStaleHandlesFail) {
    const std::vector<uint8_t> bytes = CueModule({});
    const char* data = reinterpret_cast<const char*>(bytes.data());
    EXPECT_EQ(FMUSIC_LoadSongEx(nullptr, 0, 100, FSOUND_LOADMEMORY, nullptr, 0), nullptr);
    EXPECT_EQ(FMUSIC_LoadSongEx(data, 0, 0, FSOUND_LOADMEMORY, nullptr, 0), nullptr);
    EXPECT_EQ(FMUSIC_LoadSongEx(data, -1, 100, FSOUND_LOADMEMORY, nullptr, 0), nullptr);
    EXPECT_EQ(FSOUND_Stream_Open(data, FSOUND_LOADMEMORY, 0, -5), nullptr);
    // Only bytes in memory are offered, never a file name.
    EXPECT_EQ(FMUSIC_LoadSongEx(data, 0, int(bytes.size()), 0, nullptr, 0), nullptr);
    const std::vector<uint8_t> wav = WavBuilder(44100, 1).Samples(std::vector<int16_t>(500, 9)).Build();
    EXPECT_EQ(FSOUND_Stream_Open(reinterpret_cast<const char*>(wav.data()), FSOUND_NORMAL, 0, int(wav.size())),
              nullptr);

    EXPECT_FALSE(FMUSIC_FreeSong(nullptr));
    EXPECT_FALSE(FSOUND_Stream_Close(nullptr));
    EXPECT_EQ(FSOUND_Stream_PlayEx(FSOUND_FREE, nullptr, nullptr, 0), -1);
    EXPECT_FALSE(FSOUND_SetPaused(-1, 0));
    EXPECT_FALSE(FSOUND_SetPaused(32, 0));
    EXPECT_FALSE(FSOUND_StopSound(5));

    // A released handle (freed, closed, or left to FSOUND_Close) is refused
    // from then on, and never acts on a source loaded after it, wherever in
    // memory that one is: the new one plays on as if the old handle had not
    // been used. A song with cues at rows 0 and 4 (0 and 0.48 s); half a
    // second of a ramp, which plays through at the mixing rate.
    struct Case {
        const char* name;
        bool stream;
        bool byClose;
    };
    const Case cases[] = {
        {"song freed, then a song loaded", false, false},
        {"song left to FSOUND_Close, then a song loaded", false, true},
        {"stream closed, then a stream opened", true, false},
        {"stream left to FSOUND_Close, then a stream opened", true, true},
    };
    CuePlan plan;
    plan.cues = {{0, 1}, {4, 2}};
    const std::vector<uint8_t> module = CueModule(plan);
    const std::vector<int16_t> ramp = Ramp(44100 / 2);
    const std::vector<uint8_t> rampWav = WavBuilder(44100, 1).Samples(ramp).Build();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gCues.clear();
        gStreamEvents.clear();
        FMUSIC_MODULE* oldSong = c.stream ? nullptr : Load(module);
        FSOUND_STREAM* oldStream = c.stream ? Open(rampWav) : nullptr;
        ASSERT_TRUE(oldSong != nullptr || oldStream != nullptr);
        if (c.byClose) {
            ASSERT_TRUE(FSOUND_Close());
            EXPECT_FALSE(FMUSIC_PlaySong(oldSong));
            EXPECT_EQ(Load(module), nullptr) << "loaded with the system closed";
            ASSERT_TRUE(FSOUND_Init(44100, 32, 0));
        } else if (c.stream) {
            ASSERT_TRUE(FSOUND_Stream_Close(oldStream));
        } else {
            ASSERT_TRUE(FMUSIC_FreeSong(oldSong));
        }
        if (!c.stream) {
            FMUSIC_MODULE* song = Load(module);
            ASSERT_NE(song, nullptr);
            ASSERT_TRUE(FMUSIC_SetZxxCallback(song, RecordCue));
            ASSERT_TRUE(FMUSIC_PlaySong(song));
            fmt::Advance(240);
            EXPECT_FALSE(FMUSIC_PlaySong(oldSong));
            EXPECT_FALSE(FMUSIC_SetZxxCallback(oldSong, nullptr));
            EXPECT_FALSE(FMUSIC_FreeSong(oldSong));
            fmt::Advance(760);
            // Played on from where it was, its callback kept: each cue once.
            ASSERT_EQ(gCues.size(), 2u);
            EXPECT_EQ(gCues[0].param, 1);
            EXPECT_EQ(gCues[1].param, 2);
            EXPECT_TRUE(FMUSIC_FreeSong(song));
            continue;
        }
        FSOUND_STREAM* stream = Open(rampWav);
        ASSERT_NE(stream, nullptr);
        ASSERT_TRUE(FSOUND_Stream_SetEndCallback(stream, RecordStream, nullptr));
        std::vector<int16_t> out;
        fmt::CaptureOutput(&out);
        ASSERT_EQ(FSOUND_Stream_PlayEx(3, stream, nullptr, 0), 3);
        fmt::Advance(100);
        EXPECT_FALSE(FSOUND_Stream_SetTime(oldStream, 0));
        EXPECT_EQ(FSOUND_Stream_PlayEx(5, oldStream, nullptr, 0), -1);
        EXPECT_FALSE(FSOUND_Stream_SetEndCallback(oldStream, nullptr, nullptr));
        EXPECT_FALSE(FSOUND_Stream_SetSyncCallback(oldStream, nullptr, nullptr));
        EXPECT_FALSE(FSOUND_Stream_Close(oldStream));
        fmt::Advance(500);
        fmt::CaptureOutput(nullptr);
        // Played through once, unbroken, and its end reported.
        ASSERT_EQ(out.size(), 26460u * 2);
        for (size_t f = 0; f < out.size() / 2; ++f)
            ASSERT_EQ(out[f * 2], f < ramp.size() ? ramp[f] : 0) << "frame " << f;
        ASSERT_EQ(gStreamEvents.size(), 1u);
        EXPECT_TRUE(gStreamEvents[0].end);
        EXPECT_TRUE(FSOUND_Stream_Close(stream));
    }
}

// A WAV plays through a channel sample for sample at the mixing rate, is
// resampled otherwise, and reports its end once with a null buffer.
TEST_F(SoundLayer, WavStreamPlaysThenReportsItsEnd) {
    struct Case {
        int rate;
        int frames;
    };
    for (Case c : {Case{44100, 4410}, Case{22050, 2205}, Case{48000, 4800}}) {
        SCOPED_TRACE(c.rate);
        gStreamEvents.clear();
        const std::vector<int16_t> ramp = Ramp(c.frames);
        const std::vector<uint8_t> wav = WavBuilder(c.rate, 1).Samples(ramp).Build();
        FSOUND_STREAM* stream = Open(wav);
        ASSERT_NE(stream, nullptr);
        FSOUND_Stream_SetEndCallback(stream, RecordStream, nullptr);
        std::vector<int16_t> out;
        fmt::CaptureOutput(&out);
        const uint64_t start = fmt::FramesMixed();
        const int channel = FSOUND_Stream_PlayEx(FSOUND_FREE, stream, nullptr, 1);
        ASSERT_GE(channel, 0);
        fmt::Advance(50);
        for (int16_t s : out) ASSERT_EQ(s, 0) << "played while paused";
        EXPECT_TRUE(FSOUND_SetPaused(channel, 0));
        fmt::Advance(200);
        fmt::CaptureOutput(nullptr);

        // 100 ms of sound, then silence; the end reported once, null buffer.
        const size_t playedFrom = 2205;
        size_t last = 0;
        for (size_t i = playedFrom; i < out.size() / 2; ++i)
            if (out[i * 2] != 0) last = i;
        EXPECT_NEAR(double(last - playedFrom), 4410.0, 2.0);
        EXPECT_EQ(out[playedFrom * 2], ramp[0]);
        EXPECT_EQ(out[playedFrom * 2 + 1], ramp[0]);
        if (c.rate == 44100) {
            for (int i = 0; i < c.frames; ++i) ASSERT_EQ(out[(playedFrom + size_t(i)) * 2], ramp[size_t(i)]) << i;
        }
        ASSERT_EQ(gStreamEvents.size(), 1u);
        EXPECT_TRUE(gStreamEvents[0].end);
        EXPECT_NEAR(double(gStreamEvents[0].frame - start), double(playedFrom + 4410), fmt::kMixBlockFrames);
        EXPECT_FALSE(FSOUND_SetPaused(channel, 0)) << "the channel is free again";
        EXPECT_TRUE(FSOUND_Stream_Close(stream));
    }
}

// Every container the layer plays opens from memory as a stream (never as
// a module), sounds for its length and reports its end once; lossy codecs
// may shift the edges by a few hundred frames.
TEST_F(SoundLayer, EveryStreamContainerPlaysToItsEnd) {
    struct Case {
        const char* name;
        fmt::Container container;
        int rate;
        int channels;
    };
    const Case cases[] = {
        {"WAV", fmt::Container::Wav, 44100, 2},
        {"FLAC", fmt::Container::Flac, 22050, 1},
        {"Ogg Vorbis", fmt::Container::OggVorbis, 44100, 2},
        {"MP3", fmt::Container::Mp3, 44100, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gStreamEvents.clear();
        const int frames = c.rate / 4;
        std::vector<int16_t> pcm;
        for (int i = 0; i < frames; ++i)
            for (int ch = 0; ch < c.channels; ++ch)
                pcm.push_back(int16_t(16000.0 * std::sin(i * 2.0 * 3.14159265358979 * 441.0 / c.rate)));
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(fmt::EncodeStream(c.container, c.rate, c.channels, pcm, bytes));
        EXPECT_EQ(Load(bytes), nullptr);
        FSOUND_STREAM* stream = Open(bytes);
        ASSERT_NE(stream, nullptr);
        FSOUND_Stream_SetEndCallback(stream, RecordStream, nullptr);
        std::vector<int16_t> out;
        fmt::CaptureOutput(&out);
        ASSERT_GE(FSOUND_Stream_PlayEx(FSOUND_FREE, stream, nullptr, 0), 0);
        fmt::Advance(500);
        fmt::CaptureOutput(nullptr);
        size_t first = out.size(), last = 0;
        int peak = 0;
        for (size_t i = 0; i < out.size() / 2; ++i) {
            const int v = std::max(std::abs(int(out[i * 2])), std::abs(int(out[i * 2 + 1])));
            peak = std::max(peak, v);
            if (v > 2000) {
                first = std::min(first, i);
                last = i;
            }
        }
        EXPECT_GT(peak, 12000);
        ASSERT_LT(first, last);
        EXPECT_NEAR(double(last - first), 11025.0, 1500.0);
        ASSERT_EQ(gStreamEvents.size(), 1u);
        EXPECT_TRUE(gStreamEvents[0].end);
        EXPECT_TRUE(FSOUND_Stream_SetTime(stream, 100));
        EXPECT_TRUE(FSOUND_Stream_Close(stream));
    }
}

TEST_F(SoundLayer, StreamSetTimeStartsFromThatPosition) {
    const std::vector<int16_t> ramp = Ramp(8820);
    const std::vector<uint8_t> wav = WavBuilder(44100, 1).Samples(ramp).Build();
    FSOUND_STREAM* stream = Open(wav);
    ASSERT_NE(stream, nullptr);
    EXPECT_TRUE(FSOUND_Stream_SetTime(stream, 150));
    EXPECT_FALSE(FSOUND_Stream_SetTime(stream, 200));  // at the end
    EXPECT_FALSE(FSOUND_Stream_SetTime(stream, -1));
    std::vector<int16_t> out;
    fmt::CaptureOutput(&out);
    FSOUND_Stream_PlayEx(FSOUND_FREE, stream, nullptr, 0);
    fmt::Advance(10);
    fmt::CaptureOutput(nullptr);
    EXPECT_EQ(out[0], ramp[6615]);
    EXPECT_EQ(out[2 * 100], ramp[6715]);
}

// Cue points of a WAV reach the sync callback as they are played, in the
// block that plays their frame (the decoder reads a frame ahead: a point on
// a block's first frame is not the block before's), with their index in
// the first four bytes of the buffer; however many the file holds (a block
// brings dozens here), at any source rate (a fast one steps over source
// frames, its last ones included). Points at or past the last frame come
// just before the end.
TEST_F(SoundLayer, WavCuePointsReachTheSyncCallback) {
    struct Case {
        const char* name;
        int rate;
        int channels;
        uint32_t frames;
        std::vector<uint32_t> points;
    };
    std::vector<uint32_t> dense(300);
    for (size_t i = 0; i < dense.size(); ++i) dense[i] = uint32_t(i * 7);
    const Case cases[] = {
        {"three points", 44100, 2, 8000, {256, 1000, 6000}},
        {"300 points", 44100, 2, 8000, dense},
        {"the last three frames at 48 kHz", 48000, 1, 1010, {1007, 1008, 1009}},
        {"the last frames, the end and past it at 96 kHz", 96000, 1, 1010, {1007, 1008, 1009, 1010, 1020}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gStreamEvents.clear();
        WavBuilder builder(c.rate, c.channels);
        builder.Samples(std::vector<int16_t>(size_t(c.frames) * size_t(c.channels), 500));
        for (uint32_t f : c.points) builder.Cue(f);
        const std::vector<uint8_t> wav = builder.Build();
        FSOUND_STREAM* stream = Open(wav);
        ASSERT_NE(stream, nullptr);
        FSOUND_Stream_SetSyncCallback(stream, RecordStream, nullptr);
        FSOUND_Stream_SetEndCallback(stream, RecordStream, nullptr);
        const uint64_t start = fmt::FramesMixed();
        FSOUND_Stream_PlayEx(FSOUND_FREE, stream, nullptr, 0);
        fmt::Advance(c.frames * 1000 / uint32_t(c.rate) + 100);
        ASSERT_EQ(gStreamEvents.size(), c.points.size() + 1);
        const StreamEvent& end = gStreamEvents.back();
        EXPECT_TRUE(end.end);
        for (uint32_t i = 0; i < c.points.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "point " << i << " at source frame " << c.points[i]);
            const StreamEvent& e = gStreamEvents[i];
            EXPECT_FALSE(e.end);
            EXPECT_EQ(e.index, i);
            EXPECT_EQ(e.length, 4);
            if (c.points[i] >= c.frames) {
                EXPECT_EQ(e.frame, end.frame) << "not in the block of the end";
                continue;
            }
            // The output frames its source frame falls between.
            const uint64_t before = uint64_t(c.points[i]) * 44100 / uint64_t(c.rate);
            const uint64_t after = (uint64_t(c.points[i]) * 44100 + uint64_t(c.rate) - 1) / uint64_t(c.rate);
            EXPECT_GT(e.frame - start, before) << "reported before its frame is played";
            EXPECT_LE(e.frame - start, after + fmt::kMixBlockFrames);
        }
        FSOUND_Stream_Close(stream);
    }
}

// A callback may free its own module or close its own stream.
signed char CloseOwnStream(FSOUND_STREAM* stream, void*, int, void* ok) {
    *static_cast<bool*>(ok) = FSOUND_Stream_Close(stream) == 1;
    return 1;
}
void FreeOwnSong(FMUSIC_MODULE* song, unsigned char) {
    gCues.push_back({0, 0});
    FMUSIC_FreeSong(song);
}

TEST_F(SoundLayer, CallbacksMayReleaseTheirOwnSource) {
    CuePlan plan;
    plan.cues = {{0, 1}, {0, 2}, {4, 3}};
    FMUSIC_MODULE* song = Load(CueModule(plan));
    ASSERT_NE(song, nullptr);
    FMUSIC_SetZxxCallback(song, FreeOwnSong);
    FMUSIC_PlaySong(song);

    bool closed = false;
    // The stream reads these bytes until it is closed.
    const std::vector<uint8_t> wav = WavBuilder(44100, 1).Samples(std::vector<int16_t>(500, 9)).Build();
    FSOUND_STREAM* stream = Open(wav);
    ASSERT_NE(stream, nullptr);
    FSOUND_Stream_SetEndCallback(stream, CloseOwnStream, &closed);
    FSOUND_Stream_PlayEx(FSOUND_FREE, stream, nullptr, 0);
    fmt::Advance(1000);
    EXPECT_EQ(gCues.size(), 1u);
    EXPECT_TRUE(closed);
    EXPECT_FALSE(FMUSIC_FreeSong(song));
    EXPECT_FALSE(FSOUND_Stream_Close(stream));
}

// A call from a callback acts at the frame after the block being mixed:
// a stream a cue closes keeps its part of that block, and the sync point in
// it is reported before the close (a block's stream callbacks come before
// its cues, which are seen as the block ends).
FSOUND_STREAM* gClosedByCue = nullptr;
void CloseStreamOnCue(FMUSIC_MODULE*, unsigned char param) {
    gCues.push_back({fmt::FramesMixed(), param});
    if (gClosedByCue != nullptr) {
        EXPECT_TRUE(FSOUND_Stream_Close(gClosedByCue));
    }
    gClosedByCue = nullptr;
}
TEST_F(SoundLayer, AStreamClosedByACueKeepsTheBlockBeingMixed) {
    CuePlan plan;
    plan.cues = {{0, 7}};
    const std::vector<uint8_t> module = CueModule(plan);
    FMUSIC_MODULE* song = Load(module);
    ASSERT_NE(song, nullptr);
    FMUSIC_SetZxxCallback(song, CloseStreamOnCue);
    const std::vector<uint8_t> wav = WavBuilder(44100, 1).Samples(std::vector<int16_t>(4410, 40)).Cue(100).Build();
    FSOUND_STREAM* stream = Open(wav);
    ASSERT_NE(stream, nullptr);
    FSOUND_Stream_SetSyncCallback(stream, RecordStream, nullptr);
    gClosedByCue = stream;
    ASSERT_TRUE(FMUSIC_PlaySong(song));
    ASSERT_EQ(FSOUND_Stream_PlayEx(FSOUND_FREE, stream, nullptr, 0), 0);
    fmt::Advance(20);
    ASSERT_EQ(gCues.size(), 1u);
    EXPECT_EQ(gCues[0].frame, fmt::kMixBlockFrames) << "the cue comes as the first block ends";
    ASSERT_EQ(gStreamEvents.size(), 1u) << "the sync point in the closing block is reported";
    EXPECT_EQ(gStreamEvents[0].index, 0u);
    EXPECT_EQ(gStreamEvents[0].frame, fmt::kMixBlockFrames);
    EXPECT_FALSE(FSOUND_Stream_Close(stream)) << "closed by the cue";
    FMUSIC_FreeSong(song);
}

// One block's stream callbacks come in the order of their frames, whatever
// stream each belongs to: here a block holds the points of two streams (at
// frames 10 and 220 of the second, 200 of the first) and the end of the
// first (at 240), which was opened first.
TEST_F(SoundLayer, ABlocksStreamCallbacksComeInFrameOrder) {
    static FSOUND_STREAM* first = nullptr;
    static std::vector<std::string> heard;
    heard.clear();
    const auto record = [](FSOUND_STREAM* s, void* b, int, void*) -> signed char {
        heard.push_back(std::string(s == first ? "first " : "second ") +
                        (b == nullptr ? std::string("end") : std::to_string(*static_cast<const uint8_t*>(b))));
        return 1;
    };
    const std::vector<uint8_t> shortWav =
        WavBuilder(44100, 1).Samples(std::vector<int16_t>(240, 40)).Cue(200).Build();
    const std::vector<uint8_t> longWav =
        WavBuilder(44100, 1).Samples(std::vector<int16_t>(4410, 40)).Cue(10).Cue(220).Build();
    first = Open(shortWav);
    FSOUND_STREAM* second = Open(longWav);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    for (FSOUND_STREAM* s : {first, second}) {
        FSOUND_Stream_SetSyncCallback(s, record, nullptr);
        FSOUND_Stream_SetEndCallback(s, record, nullptr);
        ASSERT_GE(FSOUND_Stream_PlayEx(FSOUND_FREE, s, nullptr, 0), 0);
    }
    // The first block (frames 0 to 255) holds them all.
    fmt::Advance(6);
    EXPECT_EQ(heard, (std::vector<std::string>{"second 0", "first 0", "second 1", "first end"}));
    FSOUND_Stream_Close(second);
}

// A play that fails changes nothing: the stream on the channel it named
// plays on. A stream that played to its end starts again from its
// beginning, and the decoder's seek there can fail (here its FLAC bytes
// were overwritten meanwhile).
TEST_F(SoundLayer, AFailedPlayLeavesTheChannelsAsTheyWere) {
    const std::vector<uint8_t> playing = WavBuilder(44100, 1).Samples(std::vector<int16_t>(44100, 500)).Build();
    std::vector<int16_t> tone;
    for (int i = 0; i < 4410; ++i) tone.push_back(int16_t(8000.0 * std::sin(i * 0.05)));
    std::vector<uint8_t> ended;
    ASSERT_TRUE(fmt::EncodeStream(fmt::Container::Flac, 44100, 1, tone, ended));
    FSOUND_STREAM* stream = Open(playing);
    FSOUND_STREAM* played = Open(ended);
    ASSERT_NE(stream, nullptr);
    ASSERT_NE(played, nullptr);
    ASSERT_EQ(FSOUND_Stream_PlayEx(5, stream, nullptr, 0), 5);
    ASSERT_EQ(FSOUND_Stream_PlayEx(6, played, nullptr, 0), 6);
    fmt::Advance(200);
    ASSERT_FALSE(FSOUND_StopSound(6)) << "not at its end yet";
    std::fill(ended.begin(), ended.end(), uint8_t(0));
    EXPECT_EQ(FSOUND_Stream_PlayEx(5, played, nullptr, 0), -1);
    std::vector<int16_t> out;
    fmt::CaptureOutput(&out);
    fmt::Advance(10);
    fmt::CaptureOutput(nullptr);
    ASSERT_EQ(out.size(), 441u * 2);
    for (int16_t v : out) ASSERT_EQ(v, 500) << "the stream on the channel stopped";
    EXPECT_TRUE(FSOUND_StopSound(5)) << "the channel lost its stream";
}

using testsupport::PointerText;

// The seam's log holds every call in order with its arguments, those made by
// a callback on the mixing thread included; Reset empties it.
TEST_F(SoundLayer, SeamLogsEveryCallWithItsArguments) {
    const std::vector<uint8_t> wav = WavBuilder(44100, 1).Samples(std::vector<int16_t>(500, 9)).Build();
    CuePlan plan;
    plan.cues = {{0, 1}};
    const std::vector<uint8_t> module = CueModule(plan);
    fmt::ClearCallLog();

    FSOUND_STREAM* stream = Open(wav);
    ASSERT_NE(stream, nullptr);
    const int channel = FSOUND_Stream_PlayEx(FSOUND_FREE, stream, nullptr, 1);
    FSOUND_SetPaused(channel, 0);
    FSOUND_Stream_Close(stream);
    FMUSIC_MODULE* song = Load(module);
    ASSERT_NE(song, nullptr);
    FMUSIC_SetZxxCallback(song, FreeOwnSong);
    FMUSIC_PlaySong(song);
    fmt::Advance(100);
    FSOUND_Close();

    const std::string s = PointerText(stream), m = PointerText(song);
    const std::vector<std::string> expected = {
        "FSOUND_Stream_Open(" + PointerText(wav.data()) + ",0x8130,0," + std::to_string(wav.size()) + ")",
        "FSOUND_Stream_PlayEx(-1," + s + ",0,1)",
        "FSOUND_SetPaused(0,0)",
        "FSOUND_Stream_Close(" + s + ")",
        "FMUSIC_LoadSongEx(" + PointerText(module.data()) + ",0," + std::to_string(module.size()) + ",0x8000,0,0)",
        "FMUSIC_SetZxxCallback(" + m + "," + PointerText(reinterpret_cast<const void*>(&FreeOwnSong)) + ")",
        "FMUSIC_PlaySong(" + m + ")",
        "FMUSIC_FreeSong(" + m + ")",  // from the callback
        "FSOUND_Close()",
    };
    EXPECT_EQ(fmt::CallLog(), expected);
    fmt::Reset();
    EXPECT_EQ(fmt::CallLog(), std::vector<std::string>{});
}

// A failure asked of the seam answers as the call answers its own failures
// and changes nothing; a counted one lets the next call through.
TEST_F(SoundLayer, SeamFailsNamedCallsAsTheyFailOnTheirOwn) {
    const std::vector<uint8_t> wav = WavBuilder(44100, 1).Samples(std::vector<int16_t>(500, 9)).Build();
    const std::vector<uint8_t> module = CueModule({});
    FSOUND_STREAM* stream = Open(wav);
    FMUSIC_MODULE* song = Load(module);
    ASSERT_NE(stream, nullptr);
    ASSERT_NE(song, nullptr);
    struct Case {
        const char* name;
        std::function<bool()> succeeds;
    };
    const Case cases[] = {
        {"FSOUND_Init", [] { return FSOUND_Init(44100, 32, 0) == 1; }},
        {"FSOUND_Stream_Open", [&] { return SoundLayer::Open(wav) != nullptr; }},
        {"FSOUND_Stream_PlayEx", [&] { return FSOUND_Stream_PlayEx(5, stream, nullptr, 1) == 5; }},
        {"FSOUND_SetPaused", [] { return FSOUND_SetPaused(5, 0) == 1; }},
        {"FMUSIC_LoadSongEx", [&] { return Load(module) != nullptr; }},
        {"FMUSIC_PlaySong", [&] { return FMUSIC_PlaySong(song) == 1; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fmt::FailCall(c.name, 1);
        EXPECT_FALSE(c.succeeds());
        EXPECT_TRUE(c.succeeds());
    }
    // Failing for good until cleared; nothing happened meanwhile (pausing
    // answers 1 only while a stream is on the channel).
    fmt::FailCall("FSOUND_StopSound");
    EXPECT_EQ(FSOUND_StopSound(5), 0);
    EXPECT_EQ(FSOUND_StopSound(5), 0);
    EXPECT_EQ(FSOUND_SetPaused(5, 0), 1);
    fmt::ClearFailures();
    EXPECT_EQ(FSOUND_StopSound(5), 1);
    EXPECT_EQ(FSOUND_SetPaused(5, 0), 0);
}

// FSOUND_Init starts only what is offered: the one mixing rate, 1 to 32
// software channels, no flags; anything else is refused and starts nothing.
// The channels asked for are the channels there are.
TEST(SoundOutput, InitRefusesWhatIsNotOffered) {
    struct Case {
        int rate;
        int channels;
        unsigned int flags;
        bool starts;
    };
    const Case cases[] = {
        {44100, 32, 0, true}, {44100, 1, 0, true},   {22050, 32, 0, false}, {48000, 32, 0, false},
        {0, 32, 0, false},    {44100, 0, 0, false},  {44100, 33, 0, false}, {44100, -1, 0, false},
        {44100, 32, 1, false},
    };
    const std::vector<uint8_t> wav = WavBuilder(44100, 1).Samples(std::vector<int16_t>(500, 9)).Build();
    fmt::UseOutput(fmt::Output::Manual);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "FSOUND_Init(" << c.rate << "," << c.channels << "," << c.flags << ")");
        EXPECT_EQ(FSOUND_Init(c.rate, c.channels, c.flags), c.starts ? 1 : 0);
        EXPECT_EQ(fmt::CurrentOutput(), c.starts ? fmt::Output::Manual : fmt::Output::None);
        if (c.starts) {
            FSOUND_STREAM* stream = FSOUND_Stream_Open(reinterpret_cast<const char*>(wav.data()),
                                                       FSOUND_NORMAL | FSOUND_LOADMEMORY, 0, int(wav.size()));
            EXPECT_EQ(FSOUND_Stream_PlayEx(c.channels - 1, stream, nullptr, 1), c.channels - 1);
            EXPECT_EQ(FSOUND_Stream_PlayEx(c.channels, stream, nullptr, 1), -1);
        }
        FSOUND_Close();
    }
    fmt::Reset();
}

// Without a usable audio device the system still starts, on a silent
// output that keeps real time so that cues keep arriving. SDL's dummy driver
// is no device either: it plays nothing and drifts from the clock, so it is
// passed over for the silent output. Any other driver SDL opens is used as
// SDL runs it: the disk driver writes the mix to its file.
TEST(SoundOutput, FallsBackToASilentClockedOutput) {
    struct Case {
        const char* driver;
        fmt::Output output;
    };
    char diskFile[] = "/tmp/veltrane_disk_audioXXXXXX";
    const int fd = mkstemp(diskFile);
    ASSERT_GE(fd, 0);
    close(fd);
    setenv("SDL_DISKAUDIOFILE", diskFile, 1);
    for (Case c : {Case{"dummy", fmt::Output::Silent}, Case{"no-such-driver", fmt::Output::Silent},
                   Case{"disk", fmt::Output::Device}}) {
        SCOPED_TRACE(c.driver);
        setenv("SDL_AUDIODRIVER", c.driver, 1);
        gCues.clear();
        fmt::UseOutput(fmt::Output::Device);
        ASSERT_TRUE(FSOUND_Init(44100, 32, 0));
        EXPECT_EQ(fmt::CurrentOutput(), c.output);
        CuePlan plan;
        plan.cues = {{0, 5}, {1, 6}};
        const std::vector<uint8_t> bytes = CueModule(plan);
        FMUSIC_MODULE* song = Load(bytes);
        ASSERT_NE(song, nullptr);
        FMUSIC_SetZxxCallback(song, [](FMUSIC_MODULE*, unsigned char p) { gCues.push_back({0, p}); });
        FMUSIC_PlaySong(song);
        const uint64_t played = fmt::FramesMixed();
        // Two rows take 0.24 s of real time from the play call; allow a slow
        // machine. The callback runs on the output's thread, read only after
        // the close.
        for (int i = 0; i < 200; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            if (fmt::FramesMixed() > played + 44100 / 2) break;
        }
        FSOUND_Close();
        EXPECT_GE(fmt::FramesMixed(), played + 44100 / 2);
        ASSERT_EQ(gCues.size(), 2u);
        EXPECT_EQ(gCues[0].param, 5);
        EXPECT_EQ(gCues[1].param, 6);
        EXPECT_EQ(fmt::CurrentOutput(), fmt::Output::None);
        FSOUND_Close();  // again: harmless
    }
    // The disk driver received the mix: 4 bytes a frame.
    struct stat written {};
    ASSERT_EQ(stat(diskFile, &written), 0);
    EXPECT_GE(written.st_size, 4 * 44100 / 2);
    std::remove(diskFile);
    unsetenv("SDL_DISKAUDIOFILE");
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    fmt::Reset();
}

// The silent output on the real clock: each cue against its row's time from
// the play call. A cue is never heard before its row's time from the start
// of the call; once the output is on the clock it is heard within a few
// milliseconds of its row's time from the end of the call (a busy machine
// may hold the caller up inside it). Stalls of the mixing thread (here a
// callback that blocks) are made up for at once.
class SilentClock : public ::testing::Test {
protected:
    using Clock = std::chrono::steady_clock;
    struct Heard {
        uint8_t param;
        Clock::time_point at;
        // The end of the block it was heard in.
        uint64_t frame;
    };
    // A cue every other row, its parameter the row, 60 ms a row; then a
    // cue-less pattern, so each cue is heard once.
    static CuePlan EveryOtherRow(int rows) {
        CuePlan plan;
        plan.rows = rows;
        plan.speed = 3;
        plan.tailRows = 16;
        for (int r = 0; r < rows; r += 2) plan.cues.push_back({r, uint8_t(r)});
        return plan;
    }
    // Plays the song, stamping the call's start and end.
    static void Play(FMUSIC_MODULE* song) {
        playCalled = Clock::now();
        ASSERT_TRUE(FMUSIC_PlaySong(song));
        playReturned = Clock::now();
    }
    static uint64_t FramesBetween(Clock::time_point from, Clock::time_point to) {
        return uint64_t(std::chrono::duration_cast<std::chrono::microseconds>(to - from).count()) * fmt::kMixRate /
               1000000;
    }
    // Every cue heard once, each in the block its row starts in, counted
    // from the frame of the play call: on the silent output's clock, which
    // started inside FSOUND_Init, that frame lies between the frames of the
    // call's start and end.
    static void CheckEveryCueFrame(int rows) {
        const std::vector<Heard> cues = HeardCues();
        EXPECT_EQ(cues.size(), size_t(rows / 2));
        const uint64_t earliest = FramesBetween(initReturned, playCalled);
        const uint64_t latest = FramesBetween(initCalled, playReturned);
        for (int row = 0; row < rows; row += 2) {
            auto it = std::find_if(cues.begin(), cues.end(), [&](const Heard& h) { return h.param == row; });
            if (it == cues.end()) {
                ADD_FAILURE() << "cue of row " << row << " not heard";
                continue;
            }
            SCOPED_TRACE(testing::Message() << "cue of row " << row);
            const uint64_t rowFrames = uint64_t(row * kRowMs) * fmt::kMixRate / 1000;
            const uint64_t lo = earliest + rowFrames + 1, hi = latest + rowFrames + fmt::kMixBlockFrames;
            EXPECT_GE(it->frame, lo) << double(int64_t(lo - it->frame)) / 44100 << " s early";
            EXPECT_LE(it->frame, hi) << double(int64_t(it->frame - hi)) / 44100 << " s late";
        }
    }
    // Every cue heard once, none early; those from `onTimeFrom` on are on
    // time, counted from the end of the play call, as their median says.
    static void CheckEveryCue(int rows, int onTimeFrom) {
        const std::vector<Heard> cues = HeardCues();
        EXPECT_EQ(cues.size(), size_t(rows / 2));
        std::vector<double> lateness;
        const auto ms = [](Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); };
        for (int row = 0; row < rows; row += 2) {
            auto it = std::find_if(cues.begin(), cues.end(), [&](const Heard& h) { return h.param == row; });
            if (it == cues.end()) {
                ADD_FAILURE() << "cue of row " << row << " not heard";
                continue;
            }
            const double early = row * kRowMs - ms(it->at - playCalled);
            const double late = ms(it->at - playReturned) - row * kRowMs;
            SCOPED_TRACE(testing::Message() << "cue of row " << row << ": " << late << " ms late");
            EXPECT_LE(early, 1.0) << "heard before its row";
            if (row >= onTimeFrom) lateness.push_back(late);
        }
        ASSERT_FALSE(lateness.empty());
        std::sort(lateness.begin(), lateness.end());
        EXPECT_LT(lateness[lateness.size() / 2], kMedianLateMs) << "the music is behind the clock";
    }
    static constexpr double kRowMs = 60.0;
    // On time: the cues' middle lateness is a wake of the output's thread.
    // A single cue may be later on a busy machine, when the thread waits
    // for a processor; music behind the clock makes them all late.
    static constexpr double kMedianLateMs = 10.0;

    void SetUp() override {
        heard.clear();
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        fmt::UseOutput(fmt::Output::Silent);
        initCalled = Clock::now();
        ASSERT_TRUE(FSOUND_Init(44100, 32, 0));
        initReturned = Clock::now();
    }
    void TearDown() override { fmt::Reset(); }

    // Mixing thread.
    static void Stamp(unsigned char param) {
        const Clock::time_point now = Clock::now();
        std::lock_guard<std::mutex> lock(mutex);
        heard.push_back({param, now, fmt::FramesMixed()});
    }
    static std::vector<Heard> HeardCues() {
        std::lock_guard<std::mutex> lock(mutex);
        return heard;
    }
    static inline std::mutex mutex;
    static inline std::vector<Heard> heard;
    static inline Clock::time_point playCalled;
    static inline Clock::time_point playReturned;
    static inline Clock::time_point initCalled;
    static inline Clock::time_point initReturned;
};

TEST_F(SilentClock, CuesAreBackOnTheClockAfterTheMixerWasHeldUp) {
    const std::vector<uint8_t> bytes = CueModule(EveryOtherRow(32));
    FMUSIC_MODULE* song = Load(bytes);
    ASSERT_NE(song, nullptr);
    // The cue of row 4 holds the mixing thread up for 600 ms, once: rows 4
    // to 14 are heard late, together, as the output catches up.
    FMUSIC_SetZxxCallback(song, [](FMUSIC_MODULE*, unsigned char param) {
        Stamp(param);
        if (param == 4) std::this_thread::sleep_for(std::chrono::milliseconds(600));
    });
    Play(song);
    std::this_thread::sleep_for(std::chrono::milliseconds(32 * 60 + 200));
    FSOUND_Close();
    // The stall ends at 840 ms, before row 14; from row 16 on the output
    // has long caught up.
    CheckEveryCue(32, 16);
}

// A module played while the mixing thread was held up (its load waited for
// the mixer) starts at its play call: nothing of the time the thread fell
// behind before that call is mixed for it. The output stays behind until
// the play call, as when the system runs the mixing thread late; measured
// in frames, which a busy machine does not move.
TEST_F(SilentClock, SongStartsAtItsPlayCallAfterALoadThatWaited) {
    CuePlan holdPlan;
    holdPlan.cues = {{0, 0xFF}};
    const std::vector<uint8_t> holdBytes = CueModule(holdPlan);
    FMUSIC_MODULE* holder = Load(holdBytes);
    ASSERT_NE(holder, nullptr);
    static std::atomic<bool> holding{false};
    holding = false;
    FMUSIC_SetZxxCallback(holder, [](FMUSIC_MODULE* self, unsigned char) {
        holding = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        fmt::HoldSilentOutput(true);
        FMUSIC_FreeSong(self);
    });
    ASSERT_TRUE(FMUSIC_PlaySong(holder));
    while (!holding) std::this_thread::sleep_for(std::chrono::milliseconds(1));

    const std::vector<uint8_t> bytes = CueModule(EveryOtherRow(16));
    FMUSIC_MODULE* song = Load(bytes);
    ASSERT_NE(song, nullptr);
    FMUSIC_SetZxxCallback(song, [](FMUSIC_MODULE*, unsigned char param) { Stamp(param); });
    Play(song);
    fmt::HoldSilentOutput(false);
    for (int i = 0; i < 10000 && HeardCues().size() < 8; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    FSOUND_Close();
    CheckEveryCueFrame(16);
}

// The silent output after a stall, on a clock the test moves ahead: a song
// or a stream begins at the frame of the call that starts (or resumes) it,
// and nothing of it is mixed before, even in the catch-up. From a
// callback, which runs as the output catches up, that is the frame after
// the block being mixed; from the main thread while the output is behind,
// the frame its clock has reached. Each source reports the block it first
// sounds in: a module by the cue on its first row, a stream by the sync
// point on its first frame.
class SoundCatchUp : public ::testing::Test {
protected:
    using Clock = std::chrono::steady_clock;
    static constexpr uint32_t kStallMs = 10000;
    static constexpr uint64_t kStallFrames = uint64_t(kStallMs) * fmt::kMixRate / 1000;

    void SetUp() override { setenv("SDL_AUDIODRIVER", "dummy", 1); }
    void TearDown() override { fmt::Reset(); }

    static uint64_t FramesBetween(Clock::time_point from, Clock::time_point to) {
        return uint64_t(std::chrono::duration_cast<std::chrono::microseconds>(to - from).count()) * fmt::kMixRate /
               1000000;
    }
    // Mixing thread: the trigger's cue starts the source under test.
    static void StartFromCue(FMUSIC_MODULE*, unsigned char) {
        startedAt = fmt::FramesMixed();
        Start();
    }
    static void Start() {
        if (song != nullptr) FMUSIC_PlaySong(song);
        else if (pausedOn >= 0) FSOUND_SetPaused(pausedOn, 0);
        else FSOUND_Stream_PlayEx(FSOUND_FREE, stream, nullptr, 0);
    }
    static void Heard() {
        if (firstHeardAt == 0) firstHeardAt = fmt::FramesMixed();
    }
    // Mixing thread: a sync point's index or a cue's parameter, and the
    // frame of the block it was heard in.
    static void Mark(uint8_t name) {
        std::lock_guard<std::mutex> lock(marksLock);
        marks.push_back({name, fmt::FramesMixed()});
    }
    static std::vector<std::pair<uint8_t, uint64_t>> Marks() {
        std::lock_guard<std::mutex> lock(marksLock);
        return marks;
    }
    static void ClearMarks() {
        std::lock_guard<std::mutex> lock(marksLock);
        marks.clear();
    }
    // Four seconds of one level, with sync points at 0, 1, 2 and 3 s.
    static std::vector<uint8_t> FourSecondsOfSyncPoints(int16_t level) {
        return WavBuilder(44100, 1)
            .Samples(std::vector<int16_t>(4 * 44100, level))
            .Cue(0)
            .Cue(44100)
            .Cue(88200)
            .Cue(132300)
            .Build();
    }
    // The silent output started afresh, its output captured into `out`
    // from the first frame on (a sample's index is its frame), and the
    // moments around FSOUND_Init, between which its clock started.
    struct ClockStart {
        Clock::time_point called;
        Clock::time_point returned;
        // The frames a call made between two moments acts at, on the clock
        // moved `ahead` frames.
        std::pair<uint64_t, uint64_t> Window(Clock::time_point from, Clock::time_point to, uint64_t ahead) const {
            return {ahead + FramesBetween(returned, from), ahead + FramesBetween(called, to)};
        }
    };
    static ClockStart StartCaptured(std::vector<int16_t>& out) {
        fmt::Reset();
        fmt::UseOutput(fmt::Output::Silent);
        fmt::CaptureOutput(&out);
        ClearMarks();
        ClockStart start{Clock::now(), {}};
        EXPECT_TRUE(FSOUND_Init(44100, 32, 0));
        start.returned = Clock::now();
        return start;
    }
    static inline std::mutex marksLock;
    static inline std::vector<std::pair<uint8_t, uint64_t>> marks;
    static inline FMUSIC_MODULE* song = nullptr;
    static inline FSOUND_STREAM* stream = nullptr;
    // The channel of a stream played paused, which Start resumes.
    static inline int pausedOn = -1;
    static inline std::atomic<uint64_t> startedAt{0};
    static inline std::atomic<uint64_t> firstHeardAt{0};
};

TEST_F(SoundCatchUp, SoundsStartAtTheFrameOfTheirCall) {
    enum class How { FromCallback, WhileBehind, ResumedWhileBehind };
    struct Case {
        const char* name;
        bool stream;
        How how;
    };
    const Case cases[] = {
        {"song from a callback", false, How::FromCallback},
        {"stream from a callback", true, How::FromCallback},
        {"song while the output is behind", false, How::WhileBehind},
        {"stream while the output is behind", true, How::WhileBehind},
        {"paused stream resumed while the output is behind", true, How::ResumedWhileBehind},
    };
    // The trigger's one cue falls 1.92 s into the stall.
    CuePlan triggerPlan;
    triggerPlan.rows = 32;
    triggerPlan.tailRows = 16;
    triggerPlan.cues = {{16, 1}};
    const std::vector<uint8_t> trigger = CueModule(triggerPlan);
    CuePlan songPlan;
    songPlan.tailRows = 16;
    songPlan.cues = {{0, 2}};
    const std::vector<uint8_t> songBytes = CueModule(songPlan);
    const std::vector<uint8_t> wav = WavBuilder(44100, 1).Samples(std::vector<int16_t>(44100, 300)).Cue(0).Build();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh clock for each case.
        fmt::Reset();
        fmt::UseOutput(fmt::Output::Silent);
        startedAt = 0;
        firstHeardAt = 0;
        const Clock::time_point initCalled = Clock::now();
        ASSERT_TRUE(FSOUND_Init(44100, 32, 0));
        const Clock::time_point initReturned = Clock::now();
        song = nullptr;
        stream = nullptr;
        pausedOn = -1;
        if (c.stream) {
            stream = FSOUND_Stream_Open(reinterpret_cast<const char*>(wav.data()), FSOUND_NORMAL | FSOUND_LOADMEMORY,
                                        0, int(wav.size()));
            ASSERT_NE(stream, nullptr);
            FSOUND_Stream_SetSyncCallback(stream, [](FSOUND_STREAM*, void*, int, void*) -> signed char {
                Heard();
                return 1;
            }, nullptr);
        } else {
            song = Load(songBytes);
            ASSERT_NE(song, nullptr);
            FMUSIC_SetZxxCallback(song, [](FMUSIC_MODULE*, unsigned char) { Heard(); });
        }
        // The window the first block must end in: after the start frame,
        // and within a block of it.
        uint64_t earliest = 0, latest = 0;
        if (c.how == How::ResumedWhileBehind) {
            pausedOn = FSOUND_Stream_PlayEx(FSOUND_FREE, stream, nullptr, 1);
            ASSERT_GE(pausedOn, 0);
        }
        if (c.how == How::FromCallback) {
            FMUSIC_MODULE* starter = Load(trigger);
            ASSERT_NE(starter, nullptr);
            FMUSIC_SetZxxCallback(starter, StartFromCue);
            ASSERT_TRUE(FMUSIC_PlaySong(starter));
            fmt::AdvanceSilentClock(kStallMs);
        } else {
            fmt::HoldSilentOutput(true);
            fmt::AdvanceSilentClock(kStallMs);
            const Clock::time_point called = Clock::now();
            Start();
            const Clock::time_point returned = Clock::now();
            fmt::HoldSilentOutput(false);
            earliest = kStallFrames + FramesBetween(initReturned, called) + 1;
            latest = kStallFrames + FramesBetween(initCalled, returned) + fmt::kMixBlockFrames;
        }
        for (int i = 0; i < 10000 && firstHeardAt == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        FSOUND_Close();
        if (c.how == How::FromCallback) {
            ASSERT_NE(startedAt, 0u) << "the trigger's cue never came";
            earliest = startedAt + 1;
            latest = startedAt + fmt::kMixBlockFrames;
        }
        ASSERT_NE(firstHeardAt, 0u) << "never heard";
        EXPECT_GE(firstHeardAt, earliest) << double(int64_t(earliest - firstHeardAt)) / 44100 << " s early";
        EXPECT_LE(firstHeardAt, latest) << double(firstHeardAt - latest) / 44100 << " s late";
    }
}

// The other half: a stream stopped, paused or closed, or a song freed,
// while the output is behind acts at the frame of its call too. The sound
// plays on time, the output is then held (a stall) with its clock 2.5 s
// ahead, and the call is made there: the sync points (or cues) that fell
// due before it are heard at their frames in the catch-up, those after it
// never (a paused stream's come after its resume, at the frame it was
// paused at); the output holds the sound up to the call's frame, and
// nothing of it after.
TEST_F(SoundCatchUp, SoundsStopAtTheFrameOfTheirCall) {
    enum class Call { Stop, Pause, Close, Free };
    struct Case {
        const char* name;
        Call call;
    };
    const Case cases[] = {
        {"stream stopped while the output is behind", Call::Stop},
        {"stream paused while the output is behind, resumed later", Call::Pause},
        {"stream closed while the output is behind", Call::Close},
        {"song freed while the output is behind", Call::Free},
    };
    // Sync points at 0, 1, 2 and 3 s of a 4 s stream of one level; cues on
    // rows 0, 8, 16 and 32 (0, 0.96, 1.92 and 3.84 s) of a song.
    constexpr int16_t kLevel = 300;
    constexpr uint64_t kStreamFrames = 4 * 44100;
    const std::vector<uint8_t> wav = FourSecondsOfSyncPoints(kLevel);
    CuePlan songPlan;
    songPlan.rows = 40;
    songPlan.tailRows = 16;
    songPlan.cues = {{0, 0}, {8, 8}, {16, 16}, {32, 32}};
    const std::vector<uint8_t> songBytes = CueModule(songPlan);
    const double rowFrames = testsupport::RowFrames(songPlan);
    constexpr uint32_t kAheadMs = 2500;
    constexpr uint64_t kAhead = uint64_t(kAheadMs) * 44100 / 1000;

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool isSong = c.call == Call::Free;
        std::vector<int16_t> out;
        const ClockStart clock = StartCaptured(out);
        std::vector<uint8_t> bytes = isSong ? songBytes : wav;
        FMUSIC_MODULE* playing = nullptr;
        FSOUND_STREAM* opened = nullptr;
        int channel = -1;
        if (isSong) {
            playing = Load(bytes);
            ASSERT_NE(playing, nullptr);
            FMUSIC_SetZxxCallback(playing, [](FMUSIC_MODULE*, unsigned char param) { Mark(param); });
        } else {
            opened = FSOUND_Stream_Open(reinterpret_cast<const char*>(bytes.data()), FSOUND_NORMAL | FSOUND_LOADMEMORY,
                                        0, int(bytes.size()));
            ASSERT_NE(opened, nullptr);
            FSOUND_Stream_SetSyncCallback(opened, [](FSOUND_STREAM*, void* b, int, void*) -> signed char {
                Mark(*static_cast<const uint8_t*>(b));
                return 1;
            }, nullptr);
        }
        // Played on time; held once its first mark is heard.
        const Clock::time_point playCalled = Clock::now();
        if (isSong) ASSERT_TRUE(FMUSIC_PlaySong(playing));
        else channel = FSOUND_Stream_PlayEx(FSOUND_FREE, opened, nullptr, 0);
        const auto start = clock.Window(playCalled, Clock::now(), 0);
        ASSERT_GE(channel + int(isSong), 0);
        for (int i = 0; i < 5000 && Marks().empty(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        fmt::HoldSilentOutput(true);
        fmt::AdvanceSilentClock(kAheadMs);
        const Clock::time_point called = Clock::now();
        switch (c.call) {
        case Call::Stop: EXPECT_TRUE(FSOUND_StopSound(channel)); break;
        case Call::Pause: EXPECT_TRUE(FSOUND_SetPaused(channel, 1)); break;
        case Call::Close: EXPECT_TRUE(FSOUND_Stream_Close(opened)); break;
        case Call::Free: EXPECT_TRUE(FMUSIC_FreeSong(playing)); break;
        }
        const auto at = clock.Window(called, Clock::now(), kAhead);
        // A closed stream's bytes are the caller's to release.
        if (c.call == Call::Close) std::fill(bytes.begin(), bytes.end(), uint8_t(0));
        fmt::HoldSilentOutput(false);
        // Caught up, and half a second more.
        for (int i = 0; i < 10000 && fmt::FramesMixed() < at.second + 44100 / 2; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        std::pair<uint64_t, uint64_t> resumed{0, 0};
        size_t heardBeforeResume = Marks().size();
        if (c.call == Call::Pause) {
            const Clock::time_point resuming = Clock::now();
            EXPECT_TRUE(FSOUND_SetPaused(channel, 0));
            resumed = clock.Window(resuming, Clock::now(), kAhead);
            for (int i = 0; i < 10000 && fmt::FramesMixed() < resumed.second + kStreamFrames; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        FSOUND_Close();
        const std::vector<std::pair<uint8_t, uint64_t>> marks = Marks();

        // Each mark: where it falls in the sound, and the window of the frame
        // it must be heard in (the block after it begins).
        std::string heard;
        for (const auto& m : marks) heard += std::to_string(m.first) + " ";
        SCOPED_TRACE("marks heard: " + heard);
        const std::vector<uint64_t> offsets =
            isSong ? std::vector<uint64_t>{0, uint64_t(8 * rowFrames), uint64_t(16 * rowFrames), uint64_t(32 * rowFrames)}
                   : std::vector<uint64_t>{0, 44100, 88200, 132300};
        const uint8_t names[] = {0, uint8_t(isSong ? 8 : 1), uint8_t(isSong ? 16 : 2), uint8_t(isSong ? 32 : 3)};
        size_t next = 0;
        for (size_t k = 0; k < offsets.size(); ++k) {
            SCOPED_TRACE(testing::Message() << "mark " << int(names[k]));
            // Before the call's frame, after it, or too close to tell.
            const bool before = start.second + offsets[k] < at.first;
            const bool after = start.first + offsets[k] >= at.second;
            ASSERT_TRUE(before || after) << "the call's frame came too late to tell: a machine too busy";
            uint64_t lo = start.first + offsets[k] + 1, hi = start.second + offsets[k] + fmt::kMixBlockFrames;
            if (after) {
                if (c.call != Call::Pause) continue;
                // Resumed from where the pause left it.
                lo = resumed.first + (start.first + offsets[k] - at.second) + 1;
                hi = resumed.second + (start.second + offsets[k] - at.first) + fmt::kMixBlockFrames;
                EXPECT_GE(next, heardBeforeResume) << "heard before its resume";
            }
            if (next == marks.size()) {
                ADD_FAILURE() << "never heard";
                break;
            }
            EXPECT_EQ(marks[next].first, names[k]);
            EXPECT_GE(marks[next].second, lo) << double(int64_t(lo - marks[next].second)) / 44100 << " s early";
            EXPECT_LE(marks[next].second, hi) << double(int64_t(marks[next].second - hi)) / 44100 << " s late";
            ++next;
        }
        EXPECT_EQ(next, marks.size()) << "heard after the call's frame";

        // The sound in the output: from its start up to the call's frame,
        // nothing after it (until a resume).
        const size_t frames = out.size() / 2;
        const size_t until = c.call == Call::Pause ? std::min<size_t>(frames, resumed.first) : frames;
        size_t first = frames, last = 0, count = 0;
        for (size_t f = 0; f < until; ++f) {
            if (out[f * 2] == 0) continue;
            first = std::min(first, f);
            last = f;
            ++count;
            if (!isSong) {
                ASSERT_EQ(out[f * 2], kLevel) << "frame " << f;
            }
        }
        ASSERT_GT(count, 0u);
        EXPECT_GE(first, start.first);
        EXPECT_LE(first, start.second + (isSong ? 64 : 0));
        EXPECT_LT(last, at.second) << double(last - at.second) / 44100 << " s after the call";
        EXPECT_GE(last + (isSong ? 64 : 1), at.first) << double(at.first - last) / 44100 << " s short of the call";
        if (!isSong) {
            EXPECT_EQ(count, last - first + 1) << "gaps in the stream";
        }
        if (c.call == Call::Pause) {
            size_t back = frames;
            for (size_t f = resumed.first; f < frames && back == frames; ++f)
                if (out[f * 2] != 0) back = f;
            EXPECT_LE(back, resumed.second) << "not resumed at its call's frame";
        }
    }
}

// A call made while the output is behind acts on the sound as it stands at
// the call's frame, once every callback due before that frame has been
// made, and what its result says holds from there on: a stream stopped or
// paused stays silent whatever an earlier callback did to it, a stream that
// ended before the call plays again from the call's frame, a song played
// again keeps the cues it played before, a seek keeps the sync points passed
// before it, and a seek of a stream an earlier end callback closed (opening
// the next, as a playlist does) is refused and leaves the next one alone.
// The sound plays on time, the output is held at 0.1 s with its
// clock moved ahead to the call's moment, and the call is made there.
TEST_F(SoundCatchUp, CallsWhileBehindAreFinalAtTheirFrame) {
    enum class Call { StopReplayed, PauseResumed, PlayEnded, PlaySongAgain, Seek, SeekReplaced };
    struct Case {
        const char* name;
        Call call;
        uint32_t callMs;
    };
    const Case cases[] = {
        {"stop of a stream its end callback plays again", Call::StopReplayed, 2100},
        {"pause of a stream a sync point resumes", Call::PauseResumed, 2100},
        {"play of a stream that ended before the call", Call::PlayEnded, 1600},
        {"song played again", Call::PlaySongAgain, 2500},
        {"seek past the sync points due before it", Call::Seek, 2500},
        {"seek of a stream its end callback closed, opening the next", Call::SeekReplaced, 1600},
    };
    constexpr int16_t kLevel = 300;
    constexpr uint8_t kEnd = 100;
    constexpr uint64_t kShort = 44100 / 2;
    // Half a second of one level; four seconds with sync points at 0, 1, 2
    // and 3 s; a song with cues on rows 0, 8 and 16 (0, 0.96 and 1.92 s).
    const std::vector<uint8_t> shortWav = WavBuilder(44100, 1).Samples(std::vector<int16_t>(kShort, kLevel)).Build();
    const std::vector<uint8_t> longWav = FourSecondsOfSyncPoints(kLevel);
    CuePlan songPlan;
    songPlan.rows = 40;
    songPlan.tailRows = 16;
    songPlan.cues = {{0, 0}, {8, 8}, {16, 16}};
    const std::vector<uint8_t> songBytes = CueModule(songPlan);
    const double rowFrames = testsupport::RowFrames(songPlan);

    // Mixing thread: marks, and what the callbacks of the case do.
    static int channel = -1;
    static Call call = Call::Seek;
    static const std::vector<uint8_t>* nextBytes = nullptr;
    static FSOUND_STREAMCALLBACK syncOfNext = nullptr;
    nextBytes = &longWav;
    // A playlist's: the stream that ended is closed, and the next opened and
    // played on its channel.
    const auto onEnd = [](FSOUND_STREAM* s, void*, int, void*) -> signed char {
        Mark(kEnd);
        if (call == Call::StopReplayed) FSOUND_Stream_PlayEx(channel, s, nullptr, 0);
        if (call == Call::SeekReplaced) {
            EXPECT_TRUE(FSOUND_Stream_Close(s));
            FSOUND_STREAM* next = FSOUND_Stream_Open(reinterpret_cast<const char*>(nextBytes->data()),
                                                     FSOUND_NORMAL | FSOUND_LOADMEMORY, 0, int(nextBytes->size()));
            FSOUND_Stream_SetSyncCallback(next, syncOfNext, nullptr);
            EXPECT_EQ(FSOUND_Stream_PlayEx(channel, next, nullptr, 0), channel);
        }
        return 1;
    };
    const auto onSync = [](FSOUND_STREAM*, void* b, int, void*) -> signed char {
        const uint8_t index = *static_cast<const uint8_t*>(b);
        Mark(index);
        if (call == Call::PauseResumed && index == 1) FSOUND_SetPaused(channel, 0);
        return 1;
    };
    syncOfNext = onSync;

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        call = c.call;
        const bool isSong = c.call == Call::PlaySongAgain;
        std::vector<int16_t> out;
        const ClockStart clock = StartCaptured(out);
        FMUSIC_MODULE* playing = nullptr;
        FSOUND_STREAM* opened = nullptr;
        const bool ends = c.call == Call::StopReplayed || c.call == Call::PlayEnded || c.call == Call::SeekReplaced;
        const std::vector<uint8_t>& bytes = isSong ? songBytes : ends ? shortWav : longWav;
        if (isSong) {
            playing = Load(bytes);
            ASSERT_NE(playing, nullptr);
            FMUSIC_SetZxxCallback(playing, [](FMUSIC_MODULE*, unsigned char param) { Mark(param); });
        } else {
            opened = FSOUND_Stream_Open(reinterpret_cast<const char*>(bytes.data()), FSOUND_NORMAL | FSOUND_LOADMEMORY,
                                        0, int(bytes.size()));
            ASSERT_NE(opened, nullptr);
            FSOUND_Stream_SetEndCallback(opened, onEnd, nullptr);
            FSOUND_Stream_SetSyncCallback(opened, onSync, nullptr);
        }
        const Clock::time_point playCalled = Clock::now();
        if (isSong) {
            ASSERT_TRUE(FMUSIC_PlaySong(playing));
        } else {
            channel = FSOUND_Stream_PlayEx(0, opened, nullptr, 0);
            ASSERT_EQ(channel, 0);
        }
        const auto start = clock.Window(playCalled, Clock::now(), 0);
        // Held at 0.1 s; the clock then moved to the call's moment.
        for (int i = 0; i < 5000 && fmt::FramesMixed() < 4410; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        fmt::HoldSilentOutput(true);
        const uint64_t elapsedMs = uint64_t(std::chrono::duration_cast<std::chrono::milliseconds>(
                                                Clock::now() - clock.called).count());
        ASSERT_LT(elapsedMs + 200, c.callMs) << "a machine too busy to hold the output in time";
        const uint32_t aheadMs = uint32_t(c.callMs - elapsedMs);
        const uint64_t ahead = uint64_t(aheadMs) * 44100 / 1000;
        fmt::AdvanceSilentClock(aheadMs);
        const Clock::time_point called = Clock::now();
        switch (c.call) {
        case Call::StopReplayed: EXPECT_TRUE(FSOUND_StopSound(channel)); break;
        case Call::PauseResumed: EXPECT_TRUE(FSOUND_SetPaused(channel, 1)); break;
        case Call::PlayEnded: EXPECT_EQ(FSOUND_Stream_PlayEx(0, opened, nullptr, 0), 0); break;
        case Call::PlaySongAgain: EXPECT_TRUE(FMUSIC_PlaySong(playing)); break;
        case Call::Seek: EXPECT_TRUE(FSOUND_Stream_SetTime(opened, 3500)); break;
        case Call::SeekReplaced: EXPECT_FALSE(FSOUND_Stream_SetTime(opened, 50)) << "a closed stream's handle"; break;
        }
        const auto at = clock.Window(called, Clock::now(), ahead);
        fmt::HoldSilentOutput(false);
        // Caught up, and a second more.
        for (int i = 0; i < 10000 && fmt::FramesMixed() < at.second + 44100; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        FSOUND_Close();
        const std::vector<std::pair<uint8_t, uint64_t>> marks = Marks();
        std::string heard;
        for (const auto& m : marks) heard += std::to_string(m.first) + "@" + std::to_string(m.second) + " ";
        SCOPED_TRACE("marks heard: " + heard + "; the call acted between frames " + std::to_string(at.first) +
                     " and " + std::to_string(at.second));

        // The frames that sound, before the call's frame and after it.
        const size_t frames = out.size() / 2;
        ASSERT_GE(frames, at.second + 44100);
        size_t lastBefore = 0, firstAfter = frames, lastAfter = 0;
        for (size_t f = 0; f < frames; ++f) {
            if (out[f * 2] == 0) continue;
            if (f < at.first) lastBefore = f;
            if (f >= at.second) {
                firstAfter = std::min(firstAfter, f);
                lastAfter = f;
            }
        }
        // A mark due at `offset` frames into the sound, heard in the block it
        // falls in.
        const auto heardAt = [&](size_t k, uint8_t name, uint64_t offset) {
            SCOPED_TRACE(testing::Message() << "mark " << int(name));
            ASSERT_LT(k, marks.size()) << "never heard";
            EXPECT_EQ(marks[k].first, name);
            EXPECT_GE(marks[k].second, start.first + offset + 1);
            EXPECT_LE(marks[k].second, start.second + offset + fmt::kMixBlockFrames);
        };
        switch (c.call) {
        case Call::StopReplayed:
        case Call::PauseResumed:
            EXPECT_EQ(firstAfter, frames) << double(lastAfter - at.second) / 44100 << " s of sound after the call";
            EXPECT_GE(lastBefore + 2 * fmt::kMixBlockFrames, at.first) << "silent before the call";
            for (const auto& m : marks) EXPECT_LE(m.second, at.second) << "a callback after the call's frame";
            if (c.call == Call::StopReplayed) {
                EXPECT_GE(marks.size(), 3u) << "the stream was not played again at its ends";
            } else {
                EXPECT_EQ(marks.size(), 3u);
                for (uint8_t k = 0; k < 3; ++k) heardAt(k, k, uint64_t(k) * 44100);
            }
            break;
        case Call::PlayEnded:
            // Its first end before the call, its second half a second after.
            EXPECT_EQ(marks.size(), 2u);
            heardAt(0, kEnd, kShort);
            EXPECT_LE(firstAfter, at.second + fmt::kMixBlockFrames) << "not played again at the call";
            EXPECT_GE(lastAfter + 1, at.first + kShort);
            EXPECT_LE(lastAfter, at.second + kShort + fmt::kMixBlockFrames);
            if (marks.size() > 1) {
                EXPECT_GE(marks[1].second, at.first + kShort);
            }
            break;
        case Call::PlaySongAgain:
            heardAt(0, 0, 0);
            heardAt(1, 8, uint64_t(8 * rowFrames));
            heardAt(2, 16, uint64_t(16 * rowFrames));
            EXPECT_GE(marks.size(), 4u);
            if (marks.size() >= 4) {
                EXPECT_EQ(marks[3].first, 0) << "played again from its first row";
                EXPECT_GT(marks[3].second, at.first);
                EXPECT_LE(marks[3].second, at.second + fmt::kMixBlockFrames);
            }
            break;
        case Call::SeekReplaced:
            // The first stream's end, then the next stream's points every
            // second from the block after it, none sought again: 0 and 1
            // before the call, 2 after it.
            heardAt(0, kEnd, kShort);
            ASSERT_GE(marks.size(), 4u);
            for (uint8_t k = 0; k < 3; ++k) {
                SCOPED_TRACE(testing::Message() << "point " << int(k) << " of the next stream");
                const uint64_t due = marks[0].second + uint64_t(k) * 44100;
                EXPECT_EQ(marks[k + 1].first, k);
                EXPECT_GT(marks[k + 1].second, due);
                EXPECT_LE(marks[k + 1].second, due + fmt::kMixBlockFrames);
            }
            break;
        case Call::Seek:
            // The points passed before the seek, then the end half a second
            // after it.
            EXPECT_EQ(marks.size(), 4u);
            for (uint8_t k = 0; k < 3; ++k) heardAt(k, k, uint64_t(k) * 44100);
            if (marks.size() == 4) {
                EXPECT_EQ(marks[3].first, kEnd);
                EXPECT_GE(marks[3].second, at.first + kShort);
                EXPECT_LE(marks[3].second, at.second + kShort + fmt::kMixBlockFrames);
            }
            break;
        }
    }
}

}  // namespace
