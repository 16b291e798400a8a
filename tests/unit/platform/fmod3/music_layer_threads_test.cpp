// Freeing and closing while the mixer runs on its own thread. Built and
// run under ThreadSanitizer as well as plainly.

#include "platform/fmod3/fmod.h"
#include "platform/fmod3/testing.h"
#include "tests/support/cue_module.h"
#include "tests/support/wav_builder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

namespace fmt = platform::fmod3::testing;

namespace {

std::atomic<int> gCallbacks{0};
// Set by the main thread once FMUSIC_FreeSong or FSOUND_Stream_Close (or
// FSOUND_Close) has returned: from then on no callback may come for that
// module or stream, whose caller may have released what the callback
// reads.
std::atomic<FMUSIC_MODULE*> gFreed{nullptr};
std::atomic<FSOUND_STREAM*> gClosed{nullptr};
std::atomic<int> gLateCallbacks{0};

void Count(FMUSIC_MODULE* song, unsigned char) {
    gCallbacks.fetch_add(1);
    if (song == gFreed.load()) gLateCallbacks.fetch_add(1);
}
signed char CountSync(FSOUND_STREAM* stream, void*, int, void*) {
    gCallbacks.fetch_add(1);
    if (stream == gClosed.load()) gLateCallbacks.fetch_add(1);
    return 1;
}

void SleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// The sources released so far, which no callback may reach any more.
struct Released {
    std::mutex lock;
    std::vector<const void*> sources;
    void Add(const void* p) {
        std::lock_guard<std::mutex> g(lock);
        sources.push_back(p);
    }
    bool Holds(const void* p) {
        std::lock_guard<std::mutex> g(lock);
        return std::find(sources.begin(), sources.end(), p) != sources.end();
    }
    void Clear() {
        std::lock_guard<std::mutex> g(lock);
        sources.clear();
    }
};
Released gReleased;

// Every test starts from a closed system and counts afresh, so that the
// tests hold repeated, in any order: the last one leaves the system running
// on purpose, for the close after main has returned.
class SoundThreads : public ::testing::Test {
protected:
    void SetUp() override {
        fmt::Reset();
        gCallbacks.store(0);
        gLateCallbacks.store(0);
        gFreed.store(nullptr);
        gClosed.store(nullptr);
        gReleased.Clear();
    }
};

// A module whose every row cues, at a fast tempo, so callbacks run all the
// time.
std::vector<uint8_t> CueOnEveryRow() {
    testsupport::CuePlan plan;
    plan.speed = 1;
    plan.bpm = 255;
    for (int r = 0; r < plan.rows; ++r) plan.cues.push_back({r, uint8_t(r)});
    return testsupport::CueModule(plan);
}

TEST_F(SoundThreads, FreeAndCloseWhileMixing) {
    const std::vector<uint8_t> module = CueOnEveryRow();
    // Sync points every 10 source frames from where the stream is set to
    // play below (100 ms).
    testsupport::WavBuilder dense(22050, 2);
    dense.Samples(std::vector<int16_t>(22050 * 2, 300));
    for (uint32_t frame = 2200; frame < 22050; frame += 10) dense.Cue(frame);
    const std::vector<uint8_t> wav = dense.Build();
    const char* moduleData = reinterpret_cast<const char*>(module.data());
    const char* wavData = reinterpret_cast<const char*>(wav.data());

    // SDL's audio thread (its disk driver, writing to nowhere) and the
    // layer's silent output (which stands in for SDL's dummy driver).
    setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
    for (const char* driver : {"disk", "dummy"}) {
        SCOPED_TRACE(driver);
        setenv("SDL_AUDIODRIVER", driver, 1);
        fmt::UseOutput(fmt::Output::Device);
        for (int round = 0; round < 6; ++round) {
            ASSERT_TRUE(FSOUND_Init(44100, 32, 0));
            for (int i = 0; i < 4; ++i) {
                FMUSIC_MODULE* song =
                    FMUSIC_LoadSongEx(moduleData, 0, int(module.size()), FSOUND_LOADMEMORY, nullptr, 0);
                ASSERT_NE(song, nullptr);
                FMUSIC_SetZxxCallback(song, Count);
                FMUSIC_PlaySong(song);
                FSOUND_STREAM* stream =
                    FSOUND_Stream_Open(wavData, FSOUND_NORMAL | FSOUND_LOADMEMORY, 0, int(wav.size()));
                ASSERT_NE(stream, nullptr);
                FSOUND_Stream_SetSyncCallback(stream, CountSync, nullptr);
                const int channel = FSOUND_Stream_PlayEx(FSOUND_FREE, stream, nullptr, 1);
                FSOUND_SetPaused(channel, 0);
                SleepMs(15);
                FSOUND_Stream_SetTime(stream, 100);
                FMUSIC_FreeSong(song);
                gFreed.store(song);
                FSOUND_Stream_Close(stream);
                gClosed.store(stream);
                SleepMs(5);
            }
            // Close with a module playing, a stream playing, then again.
            FMUSIC_MODULE* song = FMUSIC_LoadSongEx(moduleData, 0, int(module.size()), FSOUND_LOADMEMORY, nullptr, 0);
            FMUSIC_SetZxxCallback(song, Count);
            FMUSIC_PlaySong(song);
            FSOUND_STREAM* stream =
                FSOUND_Stream_Open(wavData, FSOUND_NORMAL | FSOUND_LOADMEMORY, 0, int(wav.size()));
            FSOUND_Stream_SetSyncCallback(stream, CountSync, nullptr);
            FSOUND_Stream_PlayEx(FSOUND_FREE, stream, nullptr, 0);
            SleepMs(10 + round * 3);
            FSOUND_Close();
            gFreed.store(song);
            gClosed.store(stream);
            FSOUND_Close();
            // Stale handles after the close are refused, not used.
            EXPECT_FALSE(FMUSIC_FreeSong(song));
            EXPECT_FALSE(FSOUND_Stream_Close(stream));
        }
    }
    EXPECT_GT(gCallbacks.load(), 0);
    EXPECT_EQ(gLateCallbacks.load(), 0);
    unsetenv("SDL_DISKAUDIOFILE");
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    fmt::Reset();
}

// Three threads call the layer while a fourth stalls the silent output
// again and again, so that calls keep finding it behind and mix on their
// own threads, callbacks and all, beside the output's thread: one plays,
// pauses, seeks, stops and closes streams, one plays and frees modules
// whose cues pause and resume a channel, and one does both. No callback
// comes after its stream's close or its module's free has returned.
// ThreadSanitizer checks the rest.

void CueFromStressedSong(FMUSIC_MODULE* song, unsigned char param) {
    gCallbacks.fetch_add(1);
    if (gReleased.Holds(song)) gLateCallbacks.fetch_add(1);
    FSOUND_SetPaused(int(param % 4), param & 1);
}
signed char SyncFromStressedStream(FSOUND_STREAM* stream, void*, int, void*) {
    gCallbacks.fetch_add(1);
    if (gReleased.Holds(stream)) gLateCallbacks.fetch_add(1);
    return 1;
}

TEST_F(SoundThreads, CallsFromThreeThreadsWhileTheOutputStalls) {
    const std::vector<uint8_t> module = CueOnEveryRow();
    testsupport::WavBuilder dense(44100, 1);
    dense.Samples(std::vector<int16_t>(44100 / 10, 300));
    for (uint32_t frame = 0; frame < 44100 / 10; frame += 20) dense.Cue(frame);
    const std::vector<uint8_t> wav = dense.Build();
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    fmt::UseOutput(fmt::Output::Silent);
    ASSERT_TRUE(FSOUND_Init(44100, 32, 0));
    std::atomic<bool> done{false};
    const auto streams = [&] {
        FSOUND_STREAM* s = FSOUND_Stream_Open(reinterpret_cast<const char*>(wav.data()),
                                              FSOUND_NORMAL | FSOUND_LOADMEMORY, 0, int(wav.size()));
        if (s == nullptr) return;
        FSOUND_Stream_SetSyncCallback(s, SyncFromStressedStream, nullptr);
        const int channel = FSOUND_Stream_PlayEx(FSOUND_FREE, s, nullptr, 1);
        FSOUND_SetPaused(channel, 0);
        SleepMs(1);
        FSOUND_Stream_SetTime(s, 20);
        FSOUND_SetPaused(channel, 1);
        FSOUND_SetPaused(channel, 0);
        SleepMs(1);
        FSOUND_StopSound(channel);
        FSOUND_Stream_PlayEx(FSOUND_FREE, s, nullptr, 0);
        FSOUND_Stream_Close(s);
        gReleased.Add(s);
    };
    const auto songs = [&] {
        FMUSIC_MODULE* song = FMUSIC_LoadSongEx(reinterpret_cast<const char*>(module.data()), 0, int(module.size()),
                                                FSOUND_LOADMEMORY, nullptr, 0);
        if (song == nullptr) return;
        FMUSIC_SetZxxCallback(song, CueFromStressedSong);
        FMUSIC_PlaySong(song);
        SleepMs(2);
        FMUSIC_PlaySong(song);
        FMUSIC_FreeSong(song);
        gReleased.Add(song);
    };
    std::vector<std::thread> callers;
    callers.emplace_back([&] { while (!done.load()) streams(); });
    callers.emplace_back([&] { while (!done.load()) songs(); });
    callers.emplace_back([&] {
        while (!done.load()) {
            streams();
            songs();
        }
    });
    std::thread staller([&] {
        while (!done.load()) {
            fmt::HoldSilentOutput(true);
            SleepMs(2);
            fmt::AdvanceSilentClock(50);
            fmt::HoldSilentOutput(false);
            SleepMs(3);
        }
    });
    SleepMs(2000);
    done.store(true);
    for (std::thread& t : callers) t.join();
    staller.join();
    EXPECT_TRUE(FSOUND_Close());
    fmt::Reset();
    EXPECT_GT(gCallbacks.load(), 0);
    EXPECT_EQ(gLateCallbacks.load(), 0);
}

// A thread that loads and plays beside one that starts and stops the sound
// system: whatever the playing thread reads is set before it can see the
// system run. ThreadSanitizer checks the order.
TEST_F(SoundThreads, InitAndCloseBesideAThreadThatPlays) {
    testsupport::CuePlan plan;
    plan.cues = {{0, 1}};
    const std::vector<uint8_t> module = testsupport::CueModule(plan);
    const std::vector<uint8_t> wav =
        testsupport::WavBuilder(44100, 1).Samples(std::vector<int16_t>(4410, 300)).Build();
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    fmt::UseOutput(fmt::Output::Silent);
    std::atomic<bool> done{false};
    std::atomic<int> songsPlayed{0}, streamsPlayed{0};
    std::thread player([&] {
        while (!done.load()) {
            FMUSIC_MODULE* song = FMUSIC_LoadSongEx(reinterpret_cast<const char*>(module.data()), 0,
                                                    int(module.size()), FSOUND_LOADMEMORY, nullptr, 0);
            FMUSIC_SetZxxCallback(song, Count);
            if (FMUSIC_PlaySong(song)) songsPlayed.fetch_add(1);
            FMUSIC_FreeSong(song);
            FSOUND_STREAM* stream = FSOUND_Stream_Open(reinterpret_cast<const char*>(wav.data()),
                                                       FSOUND_NORMAL | FSOUND_LOADMEMORY, 0, int(wav.size()));
            const int channel = FSOUND_Stream_PlayEx(FSOUND_FREE, stream, nullptr, 1);
            if (FSOUND_SetPaused(channel, 0)) streamsPlayed.fetch_add(1);
            FSOUND_StopSound(channel);
            FSOUND_Stream_Close(stream);
        }
    });
    int started = 0;
    for (int round = 0; round < 200; ++round) {
        started += FSOUND_Init(44100, 32, 0);
        SleepMs(1);
        FSOUND_Close();
    }
    done.store(true);
    player.join();
    EXPECT_EQ(started, 200);
    EXPECT_GT(songsPlayed.load(), 0);
    EXPECT_GT(streamsPlayed.load(), 0);
    fmt::Reset();
}

// After a long stall the silent output mixes what fell due in one burst, an
// hour of music here; FSOUND_Close stops it between two blocks instead of
// waiting for the rest. Measured by the music mixed after the close was
// asked, which no machine's speed changes: a close that waits lets the
// whole rest of the hour be mixed.
TEST_F(SoundThreads, CloseCutsALongCatchUpShort) {
    const std::vector<uint8_t> module = CueOnEveryRow();
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    fmt::UseOutput(fmt::Output::Silent);
    ASSERT_TRUE(FSOUND_Init(44100, 32, 0));
    FMUSIC_MODULE* song = FMUSIC_LoadSongEx(reinterpret_cast<const char*>(module.data()), 0, int(module.size()),
                                            FSOUND_LOADMEMORY, nullptr, 0);
    ASSERT_NE(song, nullptr);
    FMUSIC_SetZxxCallback(song, Count);
    ASSERT_TRUE(FMUSIC_PlaySong(song));
    constexpr uint64_t kStallFrames = 3600ull * 44100;
    const uint64_t from = fmt::FramesMixed();
    fmt::AdvanceSilentClock(3600 * 1000);
    // Under way: a few seconds of music mixed in the burst.
    for (int i = 0; i < 5000 && fmt::FramesMixed() < from + 5 * 44100; ++i) SleepMs(1);
    const uint64_t atClose = fmt::FramesMixed();
    EXPECT_TRUE(FSOUND_Close());
    const uint64_t after = fmt::FramesMixed() - atClose;
    fmt::Reset();
    ASSERT_GE(atClose, from + 5 * 44100) << "the catch-up never started";
    const uint64_t left = from + kStallFrames - atClose;
    ASSERT_GT(left, kStallFrames / 2) << "the catch-up was nearly over: nothing to cut short";
    EXPECT_LT(after, left / 2) << "FSOUND_Close waited while " << double(after) / 44100 << " s of the "
                               << double(left) / 44100 << " s left were mixed";
}

// A load reads its bytes before it takes the mixer's lock, and takes the
// lock only to register what it read: bytes it refuses never wait for
// another thread's mixing, however long that lasts. Here a callback holds
// the lock until the loads have answered (or for ten seconds, to fail).
std::atomic<bool> gHolding{false};
std::atomic<bool> gLetGo{false};
void HoldTheLock(FMUSIC_MODULE*, unsigned char) {
    gHolding.store(true);
    for (int i = 0; i < 10000 && !gLetGo.load(); ++i) SleepMs(1);
}

TEST_F(SoundThreads, ARefusedLoadWaitsForNoMixing) {
    testsupport::CuePlan plan;
    plan.cues = {{0, 1}};
    const std::vector<uint8_t> module = testsupport::CueModule(plan);
    const std::vector<char> junk(64, 'j');
    struct Case {
        const char* name;
        bool (*load)(const std::vector<char>& bytes);
    };
    const Case cases[] = {
        {"stream", [](const std::vector<char>& bytes) {
             return FSOUND_Stream_Open(bytes.data(), FSOUND_NORMAL | FSOUND_LOADMEMORY, 0, int(bytes.size())) ==
                    nullptr;
         }},
        {"module", [](const std::vector<char>& bytes) {
             return FMUSIC_LoadSongEx(bytes.data(), 0, int(bytes.size()), FSOUND_LOADMEMORY, nullptr, 0) == nullptr;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fmt::Reset();
        fmt::UseOutput(fmt::Output::Manual);
        ASSERT_TRUE(FSOUND_Init(44100, 32, 0));
        FMUSIC_MODULE* song = FMUSIC_LoadSongEx(reinterpret_cast<const char*>(module.data()), 0, int(module.size()),
                                                FSOUND_LOADMEMORY, nullptr, 0);
        ASSERT_NE(song, nullptr);
        FMUSIC_SetZxxCallback(song, HoldTheLock);
        ASSERT_TRUE(FMUSIC_PlaySong(song));
        gHolding.store(false);
        gLetGo.store(false);
        std::thread mixer([] { fmt::Advance(50); });
        for (int i = 0; i < 5000 && !gHolding.load(); ++i) SleepMs(1);
        ASSERT_TRUE(gHolding.load()) << "the cue never came";
        std::atomic<int> refused{-1};
        std::thread loader([&] { refused.store(c.load(junk) ? 1 : 0); });
        for (int i = 0; i < 2000 && refused.load() < 0; ++i) SleepMs(1);
        const bool answeredWhileHeld = refused.load() >= 0;
        gLetGo.store(true);
        loader.join();
        mixer.join();
        EXPECT_TRUE(answeredWhileHeld) << "the load waited for the callback holding the lock";
        EXPECT_EQ(refused.load(), 1);
        EXPECT_TRUE(FSOUND_Close());
    }
    fmt::Reset();
}

// A callback cannot close the system that runs it: on every output the
// close is refused there, and the system runs on until the main thread
// closes it.
std::atomic<int> gCloseFromCallback{-1};
void CloseFromCallback(FMUSIC_MODULE*, unsigned char) { gCloseFromCallback.store(FSOUND_Close()); }

TEST_F(SoundThreads, CloseFromACallbackIsRefused) {
    struct Case {
        const char* driver;
        fmt::Output output;
    };
    testsupport::CuePlan plan;
    plan.cues = {{0, 1}};
    const std::vector<uint8_t> module = testsupport::CueModule(plan);
    setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
    for (Case c : {Case{"dummy", fmt::Output::Manual}, Case{"dummy", fmt::Output::Silent},
                   Case{"disk", fmt::Output::Device}}) {
        SCOPED_TRACE(c.driver);
        setenv("SDL_AUDIODRIVER", c.driver, 1);
        fmt::UseOutput(c.output == fmt::Output::Manual ? fmt::Output::Manual : fmt::Output::Device);
        ASSERT_TRUE(FSOUND_Init(44100, 32, 0));
        ASSERT_EQ(fmt::CurrentOutput(), c.output);
        gCloseFromCallback.store(-1);
        FMUSIC_MODULE* song =
            FMUSIC_LoadSongEx(reinterpret_cast<const char*>(module.data()), 0, int(module.size()), FSOUND_LOADMEMORY,
                              nullptr, 0);
        ASSERT_NE(song, nullptr);
        FMUSIC_SetZxxCallback(song, CloseFromCallback);
        FMUSIC_PlaySong(song);
        for (int i = 0; i < 200 && gCloseFromCallback.load() < 0; ++i) {
            if (c.output == fmt::Output::Manual) fmt::Advance(10);
            else SleepMs(10);
        }
        EXPECT_EQ(gCloseFromCallback.load(), 0);
        EXPECT_EQ(fmt::CurrentOutput(), c.output) << "closed from the callback";
        EXPECT_EQ(FSOUND_Close(), 1);
        EXPECT_EQ(fmt::CurrentOutput(), fmt::Output::None);
        EXPECT_FALSE(FMUSIC_FreeSong(song));
    }
    unsetenv("SDL_DISKAUDIOFILE");
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    fmt::Reset();
}

// The program's global music player shuts the sound system down again from
// its destructor, after main has returned: this stand-in does the same with
// the system still running, a module playing on the output's thread.
struct CloseAtExit {
    ~CloseAtExit() {
        FSOUND_Close();
        FSOUND_Close();
    }
} gCloseAtExit;

std::vector<uint8_t> gExitModule;

TEST_F(SoundThreads, CloseAfterMainReturnedIsHarmless) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    fmt::UseOutput(fmt::Output::Device);
    testsupport::CuePlan plan;
    plan.cues = {{0, 1}};
    gExitModule = testsupport::CueModule(plan);
    ASSERT_TRUE(FSOUND_Init(44100, 32, 0));
    FMUSIC_MODULE* song = FMUSIC_LoadSongEx(reinterpret_cast<const char*>(gExitModule.data()), 0,
                                            int(gExitModule.size()), FSOUND_LOADMEMORY, nullptr, 0);
    ASSERT_NE(song, nullptr);
    FMUSIC_SetZxxCallback(song, Count);
    ASSERT_TRUE(FMUSIC_PlaySong(song));
    SleepMs(20);
    // Left running on purpose: closed by gCloseAtExit once main has returned.
}

}  // namespace
