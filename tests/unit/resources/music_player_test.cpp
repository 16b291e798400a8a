#include "resources/music.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "resources/archive.h"
#include "tests/support/archive_builder.h"
#include "tests/unit/resources/music_fake_fmod.h"

using testsupport::ArchiveBuilder;
using testsupport::TempFile;
using Calls = std::vector<std::string>;

namespace {

const std::vector<uint8_t> kMusic = {'m', 'u', 's', 'i', 'c', 0, 1, 2, 3, 4};
const std::string kSize = std::to_string(kMusic.size());

class MusicPlayer : public ::testing::Test {
protected:
    void SetUp() override {
        fakefmod::Reset();
        file = std::make_unique<TempFile>(
            ArchiveBuilder().Stored("other.bin", {9, 9}).Compressed("veltrane.oxm", kMusic).Bytes());
        ASSERT_TRUE(archive.Open(file->c_str()));
        fakefmod::names[&player] = "player";
        fakefmod::names[reinterpret_cast<const void*>(&dru_cMusic::StreamCallback)] = "StreamCallback";
    }
    std::unique_ptr<TempFile> file;
    dru_cArchive archive;
    dru_cMusic player;
};

// Load tries a stream first, then a module, with the arguments the library
// expects; the outcome decides which handle is kept.
TEST_F(MusicPlayer, LoadOpensAStreamOrElseAModule) {
    struct Case {
        const char* name;
        bool stream;
        bool module;
        bool result;
        Calls tail;  // after the stream attempt
    };
    const Case cases[] = {
        {"stream", true, false, true,
         {"FSOUND_Stream_SetEndCallback(stream,StreamCallback,player)",
          "FSOUND_Stream_SetSyncCallback(stream,StreamCallback,player)"}},
        {"module", false, true, true, {"FMUSIC_LoadSongEx(data,0," + kSize + ",0x8000,0,0)"}},
        {"neither", false, false, false, {"FMUSIC_LoadSongEx(data,0," + kSize + ",0x8000,0,0)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fakefmod::Reset();
        fakefmod::names[&player] = "player";
        fakefmod::names[reinterpret_cast<const void*>(&dru_cMusic::StreamCallback)] = "StreamCallback";
        fakefmod::script.stream = c.stream ? fakefmod::Stream() : nullptr;
        fakefmod::script.song = c.module ? fakefmod::Song() : nullptr;
        player.Shutdown();
        fakefmod::calls.clear();
        EXPECT_EQ(player.Load("VELTRANE.OXM", &archive), c.result);
        // The archive's cached copy, used in place.
        ASSERT_EQ(player.data, archive.Load("veltrane.oxm"));
        EXPECT_FALSE(player.ownsData);
        fakefmod::names[player.data] = "data";
        Calls expected = {"FSOUND_Init(44100,32,0)", "FSOUND_Stream_Open(data,0x28130,0," + kSize + ")"};
        expected.insert(expected.end(), c.tail.begin(), c.tail.end());
        EXPECT_EQ(fakefmod::Log(), expected);
        EXPECT_EQ(player.stream, c.stream ? fakefmod::Stream() : nullptr);
        EXPECT_EQ(player.song, c.module ? fakefmod::Song() : nullptr);
        EXPECT_TRUE(player.soundReady);
        EXPECT_EQ(player.channel, -1);
    }
}

TEST_F(MusicPlayer, LoadFailsBeforeTheSoundSystemWithoutBytes) {
    TempFile empty(std::vector<uint8_t>{});
    const struct {
        const char* name;
        const char* file;
        bool useArchive;
    } cases[] = {
        {"null name", nullptr, true},
        {"no such entry", "missing.xm", true},
        {"no such loose file", "/no/such/dir/veltrane.oxm", false},
        {"empty loose file", empty.c_str(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fakefmod::calls.clear();
        EXPECT_FALSE(player.Load(c.file, c.useArchive ? &archive : nullptr));
        EXPECT_EQ(fakefmod::Log(), Calls{});
        EXPECT_EQ(player.data, nullptr);
        EXPECT_FALSE(player.soundReady);
    }
}

TEST_F(MusicPlayer, LoadWithNullNameUnloadsWhatWasLoaded) {
    fakefmod::script.song = fakefmod::Song();
    ASSERT_TRUE(player.Load("veltrane.oxm", &archive));
    fakefmod::calls.clear();
    EXPECT_FALSE(player.Load(nullptr, &archive));
    EXPECT_EQ(fakefmod::Log(), Calls{"FMUSIC_FreeSong(song)"});
    EXPECT_EQ(player.song, nullptr);
}

// A sound system that does not start fails the load and is tried again by
// the next one.
TEST_F(MusicPlayer, FailedSoundStartIsRetried) {
    fakefmod::script.init = 0;
    fakefmod::script.song = fakefmod::Song();
    EXPECT_FALSE(player.Load("veltrane.oxm", &archive));
    EXPECT_EQ(fakefmod::Log(), Calls{"FSOUND_Init(44100,32,0)"});
    EXPECT_NE(player.data, nullptr);  // kept until the next Unload
    fakefmod::script.init = 1;
    fakefmod::calls.clear();
    EXPECT_TRUE(player.Load("veltrane.oxm", &archive));
    ASSERT_FALSE(fakefmod::calls.empty());
    EXPECT_EQ(fakefmod::Log()[0], "FSOUND_Init(44100,32,0)");
    fakefmod::calls.clear();
    EXPECT_TRUE(player.Load("veltrane.oxm", &archive));
    ASSERT_FALSE(fakefmod::calls.empty());
    EXPECT_NE(fakefmod::Log()[0], "FSOUND_Init(44100,32,0)");  // runs already
}

TEST_F(MusicPlayer, PlayStartsOnceAndRetriesOnlyAStream) {
    struct Case {
        const char* name;
        bool stream;
        int playEx;
        signed char playSong;
        Calls first, second;
        int32_t channel;
    };
    const Case cases[] = {
        {"stream", true, 3, 1, {"FSOUND_Stream_PlayEx(-1,stream,0,1)", "FSOUND_SetPaused(3,0)"}, {}, 3},
        {"stream that fails to start", true, -1, 1,
         {"FSOUND_Stream_PlayEx(-1,stream,0,1)", "FSOUND_SetPaused(-1,0)"},
         {"FSOUND_Stream_PlayEx(-1,stream,0,1)", "FSOUND_SetPaused(-1,0)"}, -1},
        {"module", false, 3, 1, {"FMUSIC_PlaySong(song)"}, {}, 1},
        {"module that fails to start", false, 3, 0, {"FMUSIC_PlaySong(song)"}, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fakefmod::Reset();
        fakefmod::script.stream = c.stream ? fakefmod::Stream() : nullptr;
        fakefmod::script.song = c.stream ? nullptr : fakefmod::Song();
        fakefmod::script.playEx = c.playEx;
        fakefmod::script.playSong = c.playSong;
        ASSERT_TRUE(player.Load("veltrane.oxm", &archive));
        fakefmod::calls.clear();
        player.Play();
        EXPECT_EQ(fakefmod::Log(), c.first);
        fakefmod::calls.clear();
        player.Play();
        EXPECT_EQ(fakefmod::Log(), c.second);
        EXPECT_EQ(player.channel, c.channel);
    }
}

TEST_F(MusicPlayer, PlayAndSetTimeWithNothingLoadedCallNothing) {
    player.Play();
    player.SetTime(500);
    EXPECT_EQ(fakefmod::Log(), Calls{});
    EXPECT_EQ(player.channel, -1);
}

TEST_F(MusicPlayer, SetTimePositionsStreamsOnly) {
    fakefmod::script.song = fakefmod::Song();
    ASSERT_TRUE(player.Load("veltrane.oxm", &archive));
    fakefmod::calls.clear();
    player.SetTime(1234);
    EXPECT_EQ(fakefmod::Log(), Calls{});

    fakefmod::script.stream = fakefmod::Stream();
    ASSERT_TRUE(player.Load("veltrane.oxm", &archive));
    fakefmod::calls.clear();
    player.SetTime(1234);
    EXPECT_EQ(fakefmod::Log(), Calls{"FSOUND_Stream_SetTime(stream,1234)"});
}

// A loose file's buffer belongs to the player; the archive's bytes never do,
// and stay cached and intact after the player lets go of them.
TEST_F(MusicPlayer, UnloadFreesOnlyItsOwnBuffer) {
    fakefmod::script.stream = fakefmod::Stream();
    TempFile loose(kMusic);
    ASSERT_TRUE(player.Load(loose.c_str(), nullptr));
    EXPECT_TRUE(player.ownsData);
    ASSERT_NE(player.data, nullptr);
    EXPECT_EQ(0, std::memcmp(player.data, kMusic.data(), kMusic.size()));
    fakefmod::names[player.data] = "buffer";
    const Calls log = fakefmod::Log();
    EXPECT_NE(std::find(log.begin(), log.end(), "FSOUND_Stream_Open(buffer,0x28130,0," + kSize + ")"), log.end());

    ASSERT_TRUE(player.Load("veltrane.oxm", &archive));  // unloads the loose file first
    EXPECT_FALSE(player.ownsData);
    void* cached = player.data;
    fakefmod::calls.clear();
    player.Unload();
    EXPECT_EQ(fakefmod::Log(), Calls{"FSOUND_Stream_Close(stream)"});
    EXPECT_EQ(player.data, nullptr);
    EXPECT_EQ(player.stream, nullptr);
    EXPECT_EQ(player.channel, -1);
    EXPECT_TRUE(player.soundReady);
    // Still the archive's: handed out again, same bytes, freed by Close.
    EXPECT_EQ(archive.Load("veltrane.oxm"), cached);
    EXPECT_EQ(0, std::memcmp(cached, kMusic.data(), kMusic.size()));
    archive.Close();
}

TEST_F(MusicPlayer, ShutdownClosesTheSystemEvenWhenNothingWasLoaded) {
    player.Shutdown();
    player.Shutdown();
    EXPECT_EQ(fakefmod::Log(), (Calls{"FSOUND_Close()", "FSOUND_Close()"}));
    EXPECT_FALSE(player.soundReady);

    fakefmod::script.song = fakefmod::Song();
    ASSERT_TRUE(player.Load("veltrane.oxm", &archive));
    auto* sample = new dru_cSample;
    sample->handle = fakefmod::Sample();
    sample->channels[2] = 7;
    player.samples.Add(sample, true);
    fakefmod::calls.clear();
    player.Shutdown();
    EXPECT_EQ(fakefmod::Log(), (Calls{"FMUSIC_FreeSong(song)", "FSOUND_StopSound(7)",
                                      "FSOUND_Sample_Free(sample)", "FSOUND_Close()"}));
    EXPECT_FALSE(player.soundReady);
    EXPECT_EQ(player.samples.count, 0u);
}

TEST_F(MusicPlayer, DestructorShutsDown) {
    fakefmod::script.stream = fakefmod::Stream();
    {
        dru_cMusic local;
        ASSERT_TRUE(local.Load("veltrane.oxm", &archive));
        fakefmod::calls.clear();
    }
    EXPECT_EQ(fakefmod::Log(), (Calls{"FSOUND_Stream_Close(stream)", "FSOUND_Close()"}));
}

TEST(MusicSample, DestructorStopsItsChannelsAndFreesTheSample) {
    fakefmod::Reset();
    {
        dru_cSample sample;
        sample.name = "kick";
        sample.channels[0] = 4;
        sample.channels[5] = 0;
    }
    EXPECT_EQ(fakefmod::Log(), (Calls{"FSOUND_StopSound(4)", "FSOUND_StopSound(0)"}));
}

int gSyncCalls = 0;
void CountSync() { ++gSyncCalls; }

// The callback reads a little-endian index from the buffer and calls that
// entry of the sync list when it exists; it answers 1 whatever happens.
TEST(MusicStreamCallback, CallsOnlyAnExistingEntry) {
    dru_cMusic player;
    player.syncCallbacks.Add(new SyncEntry{CountSync}, true);
    player.syncCallbacks.Add(nullptr, false);
    player.syncCallbacks.Add(new SyncEntry{nullptr}, true);
    player.syncCallbacks.Add(new SyncEntry{CountSync}, true);
    struct Case {
        const char* name;
        bool nullBuffer;
        uint32_t index;
        int calls;
    };
    const Case cases[] = {
        {"end of stream", true, 0, 0},     {"first entry", false, 0, 1}, {"null entry", false, 1, 0},
        {"null callback", false, 2, 0},    {"last entry", false, 3, 1},  {"at the count", false, 4, 0},
        {"far beyond", false, 0x01000000, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gSyncCalls = 0;
        unsigned char buffer[4] = {uint8_t(c.index), uint8_t(c.index >> 8), uint8_t(c.index >> 16),
                                   uint8_t(c.index >> 24)};
        EXPECT_EQ(dru_cMusic::StreamCallback(nullptr, c.nullBuffer ? nullptr : buffer, 4, &player), 1);
        EXPECT_EQ(gSyncCalls, c.calls);
    }
    fakefmod::Reset();
}

}  // namespace
