#include "resources/music.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/fmod3/testing.h"
#include "resources/archive.h"
#include "tests/support/archive_builder.h"
#include "tests/support/cue_module.h"
#include "tests/support/pointer_text.h"
#include "tests/support/wav_builder.h"

using testsupport::ArchiveBuilder;
using testsupport::TempFile;
using Calls = std::vector<std::string>;
namespace fmt = platform::fmod3::testing;

namespace {

// What the sound layer really opens as a stream (1.5 s of WAV, so a
// position inside it exists) and as a module, and bytes that are neither.
const std::vector<uint8_t> kStream =
    testsupport::WavBuilder(8000, 1).Samples(std::vector<int16_t>(12000, 1000)).Build();
const std::vector<uint8_t> kModule = testsupport::CueModule(testsupport::CuePlan{});
const std::vector<uint8_t> kNeither = {'m', 'u', 's', 'i', 'c', 0, 1, 2, 3, 4};

std::string SizeOf(const std::vector<uint8_t>& bytes) { return std::to_string(bytes.size()); }

using testsupport::PointerText;

// The seam's call log with the pointers a test knows written by their names
// ("stream", "player"); an argument is replaced only when it is the whole
// pointer, so a pointer's digits inside a number are never taken for it.
Calls Named(const Calls& log, const std::map<const void*, std::string>& names) {
    std::map<std::string, std::string> byText;
    for (const auto& [pointer, name] : names)
        if (pointer != nullptr) byText[PointerText(pointer)] = name;
    Calls out;
    for (const std::string& call : log) {
        std::string named, token;
        for (char c : call) {
            if (c == '(' || c == ',' || c == ')') {
                auto it = byText.find(token);
                named += (it != byText.end() ? it->second : token) + c;
                token.clear();
            } else {
                token += c;
            }
        }
        out.push_back(named + token);
    }
    return out;
}

// The player on the real sound layer, on the manual output so that nothing
// plays; the layer's call log shows what the player asked of it.
class MusicPlayer : public ::testing::Test {
protected:
    void SetUp() override {
        fmt::Reset();
        fmt::UseOutput(fmt::Output::Manual);
        Music(kNeither);
        names = {{&player, "player"},
                 {reinterpret_cast<const void*>(&dru_cMusic::StreamCallback), "StreamCallback"}};
        fmt::ClearCallLog();
    }
    void TearDown() override {
        player.Shutdown();
        fmt::Reset();
    }

    // The archive holds `bytes` as its music entry from now on; the player
    // lets go of the archive's bytes first.
    void Music(const std::vector<uint8_t>& bytes) {
        player.Unload();
        archive.Close();
        file = std::make_unique<TempFile>(
            ArchiveBuilder().Stored("other.bin", {9, 9}).Compressed("veltrane.oxm", bytes).Bytes());
        ASSERT_TRUE(archive.Open(file->c_str()));
    }

    // Gives the handles the player holds now their names in the log.
    void NameHandles() {
        if (player.stream != nullptr) names[player.stream] = "stream";
        if (player.song != nullptr) names[player.song] = "song";
    }

    Calls Log() const { return Named(fmt::CallLog(), names); }

    // Plays `count` other streams on channels 0.. so that a free channel is
    // found past them.
    void TakeChannels(int count) {
        for (int c = 0; c < count; ++c) {
            FSOUND_STREAM* other = FSOUND_Stream_Open(reinterpret_cast<const char*>(kStream.data()),
                                                      FSOUND_LOADMEMORY, 0, int(kStream.size()));
            ASSERT_NE(other, nullptr);
            ASSERT_EQ(FSOUND_Stream_PlayEx(c, other, nullptr, 1), c);
        }
    }

    std::unique_ptr<TempFile> file;
    dru_cArchive archive;
    dru_cMusic player;
    std::map<const void*, std::string> names;
};

// Load tries a stream first, then a module, with the arguments the library
// expects; the outcome decides which handle is kept.
TEST_F(MusicPlayer, LoadOpensAStreamOrElseAModule) {
    struct Case {
        const char* name;
        const std::vector<uint8_t>& bytes;
        bool stream;
        bool module;
        bool result;
        Calls tail;  // after the stream attempt
    };
    const Case cases[] = {
        {"stream", kStream, true, false, true,
         {"FSOUND_Stream_SetEndCallback(stream,StreamCallback,player)",
          "FSOUND_Stream_SetSyncCallback(stream,StreamCallback,player)"}},
        {"module", kModule, false, true, true,
         {"FMUSIC_LoadSongEx(data,0," + SizeOf(kModule) + ",0x8000,0,0)"}},
        {"neither", kNeither, false, false, false,
         {"FMUSIC_LoadSongEx(data,0," + SizeOf(kNeither) + ",0x8000,0,0)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        player.Shutdown();
        Music(c.bytes);
        fmt::ClearCallLog();
        EXPECT_EQ(player.Load("VELTRANE.OXM", &archive), c.result);
        // The archive's cached copy, used in place.
        ASSERT_EQ(player.data, archive.Load("veltrane.oxm"));
        EXPECT_FALSE(player.ownsData);
        names[player.data] = "data";
        NameHandles();
        Calls expected = {"FSOUND_Init(44100,32,0)",
                          "FSOUND_Stream_Open(data,0x28130,0," + SizeOf(c.bytes) + ")"};
        expected.insert(expected.end(), c.tail.begin(), c.tail.end());
        EXPECT_EQ(Log(), expected);
        EXPECT_EQ(player.stream != nullptr, c.stream);
        EXPECT_EQ(player.song != nullptr, c.module);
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
        fmt::ClearCallLog();
        EXPECT_FALSE(player.Load(c.file, c.useArchive ? &archive : nullptr));
        EXPECT_EQ(Log(), Calls{});
        EXPECT_EQ(player.data, nullptr);
        EXPECT_FALSE(player.soundReady);
    }
}

TEST_F(MusicPlayer, LoadWithNullNameUnloadsWhatWasLoaded) {
    Music(kModule);
    ASSERT_TRUE(player.Load("veltrane.oxm", &archive));
    NameHandles();
    fmt::ClearCallLog();
    EXPECT_FALSE(player.Load(nullptr, &archive));
    EXPECT_EQ(Log(), Calls{"FMUSIC_FreeSong(song)"});
    EXPECT_EQ(player.song, nullptr);
}

// A sound system that does not start fails the load and is tried again by
// the next one.
TEST_F(MusicPlayer, FailedSoundStartIsRetried) {
    Music(kModule);
    fmt::ClearCallLog();
    fmt::FailCall("FSOUND_Init", 1);
    EXPECT_FALSE(player.Load("veltrane.oxm", &archive));
    EXPECT_EQ(Log(), Calls{"FSOUND_Init(44100,32,0)"});
    EXPECT_NE(player.data, nullptr);  // kept until the next Unload
    fmt::ClearCallLog();
    EXPECT_TRUE(player.Load("veltrane.oxm", &archive));
    ASSERT_FALSE(Log().empty());
    EXPECT_EQ(Log()[0], "FSOUND_Init(44100,32,0)");
    fmt::ClearCallLog();
    EXPECT_TRUE(player.Load("veltrane.oxm", &archive));
    ASSERT_FALSE(Log().empty());
    EXPECT_NE(Log()[0], "FSOUND_Init(44100,32,0)");  // runs already
}

// A stream is unpaused on the channel the library chose for it, also after a
// failed start (-1), and only a failed stream start is tried again.
TEST_F(MusicPlayer, PlayStartsOnceAndRetriesOnlyAStream) {
    struct Case {
        const char* name;
        const std::vector<uint8_t>& bytes;
        int busyChannels;    // played by others before the player starts
        const char* failing; // the call that fails, if any
        Calls first, second;
        int32_t channel;
    };
    const Case cases[] = {
        {"stream", kStream, 3, nullptr, {"FSOUND_Stream_PlayEx(-1,stream,0,1)", "FSOUND_SetPaused(3,0)"}, {}, 3},
        {"stream that fails to start", kStream, 0, "FSOUND_Stream_PlayEx",
         {"FSOUND_Stream_PlayEx(-1,stream,0,1)", "FSOUND_SetPaused(-1,0)"},
         {"FSOUND_Stream_PlayEx(-1,stream,0,1)", "FSOUND_SetPaused(-1,0)"}, -1},
        {"module", kModule, 0, nullptr, {"FMUSIC_PlaySong(song)"}, {}, 1},
        {"module that fails to start", kModule, 0, "FMUSIC_PlaySong", {"FMUSIC_PlaySong(song)"}, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        player.Shutdown();
        fmt::ClearFailures();
        Music(c.bytes);
        ASSERT_TRUE(player.Load("veltrane.oxm", &archive));
        NameHandles();
        TakeChannels(c.busyChannels);
        if (c.failing != nullptr) fmt::FailCall(c.failing);
        fmt::ClearCallLog();
        player.Play();
        EXPECT_EQ(Log(), c.first);
        fmt::ClearCallLog();
        player.Play();
        EXPECT_EQ(Log(), c.second);
        EXPECT_EQ(player.channel, c.channel);
    }
}

TEST_F(MusicPlayer, PlayAndSetTimeWithNothingLoadedCallNothing) {
    player.Play();
    player.SetTime(500);
    EXPECT_EQ(Log(), Calls{});
    EXPECT_EQ(player.channel, -1);
}

TEST_F(MusicPlayer, SetTimePositionsStreamsOnly) {
    Music(kModule);
    ASSERT_TRUE(player.Load("veltrane.oxm", &archive));
    fmt::ClearCallLog();
    player.SetTime(1234);
    EXPECT_EQ(Log(), Calls{});

    Music(kStream);
    ASSERT_TRUE(player.Load("veltrane.oxm", &archive));
    NameHandles();
    fmt::ClearCallLog();
    player.SetTime(1234);
    EXPECT_EQ(Log(), Calls{"FSOUND_Stream_SetTime(stream,1234)"});
}

// A loose file's buffer belongs to the player; the archive's bytes never do,
// and stay cached and intact after the player lets go of them.
TEST_F(MusicPlayer, UnloadFreesOnlyItsOwnBuffer) {
    Music(kStream);
    TempFile loose(kStream);
    ASSERT_TRUE(player.Load(loose.c_str(), nullptr));
    EXPECT_TRUE(player.ownsData);
    ASSERT_NE(player.data, nullptr);
    EXPECT_EQ(0, std::memcmp(player.data, kStream.data(), kStream.size()));
    names[player.data] = "buffer";
    const Calls log = Log();
    EXPECT_NE(std::find(log.begin(), log.end(), "FSOUND_Stream_Open(buffer,0x28130,0," + SizeOf(kStream) + ")"),
              log.end());

    ASSERT_TRUE(player.Load("veltrane.oxm", &archive));  // unloads the loose file first
    EXPECT_FALSE(player.ownsData);
    NameHandles();
    void* cached = player.data;
    fmt::ClearCallLog();
    player.Unload();
    EXPECT_EQ(Log(), Calls{"FSOUND_Stream_Close(stream)"});
    EXPECT_EQ(player.data, nullptr);
    EXPECT_EQ(player.stream, nullptr);
    EXPECT_EQ(player.channel, -1);
    EXPECT_TRUE(player.soundReady);
    // Still the archive's: handed out again, same bytes, freed by Close.
    EXPECT_EQ(archive.Load("veltrane.oxm"), cached);
    EXPECT_EQ(0, std::memcmp(cached, kStream.data(), kStream.size()));
    archive.Close();
}

// The stream's sync callback reads the sync list on the thread that mixes,
// here a thread of the test's advancing the manual output. An Unload beside
// it keeps the list until the close has returned, when no callback runs
// any more: the entry being called is never freed under it.
std::atomic<bool> gInSync{false};
std::atomic<bool> gSyncMayReturn{false};
void HoldInSync() {
    gInSync.store(true);
    for (int i = 0; i < 10000 && !gSyncMayReturn.load(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

TEST_F(MusicPlayer, UnloadKeepsTheSyncListUntilTheStreamIsClosed) {
    Music(testsupport::WavBuilder(8000, 1).Samples(std::vector<int16_t>(8000, 1000)).Cue(0).Build());
    ASSERT_TRUE(player.Load("veltrane.oxm", &archive));
    ASSERT_NE(player.stream, nullptr);
    player.syncCallbacks.Add(new SyncEntry{HoldInSync}, true);
    player.Play();
    gInSync.store(false);
    gSyncMayReturn.store(false);
    std::thread mixer([] { fmt::Advance(50); });
    for (int i = 0; i < 5000 && !gInSync.load(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(gInSync.load()) << "the sync point never came";
    std::thread unloader([this] { player.Unload(); });
    // Time for an Unload that drops the list first to have dropped it.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const int duringTheCallback = player.syncCallbacks.count;
    gSyncMayReturn.store(true);
    unloader.join();
    mixer.join();
    EXPECT_EQ(duringTheCallback, 1) << "the sync list went while its callback ran";
    EXPECT_EQ(player.syncCallbacks.count, 0);
    EXPECT_EQ(player.stream, nullptr);
}

TEST_F(MusicPlayer, ShutdownClosesTheSystemEvenWhenNothingWasLoaded) {
    player.Shutdown();
    player.Shutdown();
    EXPECT_EQ(Log(), (Calls{"FSOUND_Close()", "FSOUND_Close()"}));
    EXPECT_FALSE(player.soundReady);

    Music(kModule);
    ASSERT_TRUE(player.Load("veltrane.oxm", &archive));
    NameHandles();
    // The layer makes no samples: any handle stands for one.
    char sampleTag = 0;
    auto* sample = new dru_cSample;
    sample->handle = reinterpret_cast<FSOUND_SAMPLE*>(&sampleTag);
    names[sample->handle] = "sample";
    sample->channels[2] = 7;
    player.samples.Add(sample, true);
    fmt::ClearCallLog();
    player.Shutdown();
    EXPECT_EQ(Log(), (Calls{"FMUSIC_FreeSong(song)", "FSOUND_StopSound(7)", "FSOUND_Sample_Free(sample)",
                            "FSOUND_Close()"}));
    EXPECT_FALSE(player.soundReady);
    EXPECT_EQ(player.samples.count, 0u);
}

TEST_F(MusicPlayer, DestructorShutsDown) {
    Music(kStream);
    {
        dru_cMusic local;
        ASSERT_TRUE(local.Load("veltrane.oxm", &archive));
        names[local.stream] = "stream";
        fmt::ClearCallLog();
    }
    EXPECT_EQ(Log(), (Calls{"FSOUND_Stream_Close(stream)", "FSOUND_Close()"}));
}

TEST(MusicSample, DestructorStopsItsChannelsAndFreesTheSample) {
    fmt::Reset();
    {
        dru_cSample sample;
        sample.name = "kick";
        sample.channels[0] = 4;
        sample.channels[5] = 0;
    }
    EXPECT_EQ(fmt::CallLog(), (Calls{"FSOUND_StopSound(4)", "FSOUND_StopSound(0)"}));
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
}

}  // namespace
