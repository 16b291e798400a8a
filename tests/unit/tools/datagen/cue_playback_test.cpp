// The generated module played through the demo's own sound layer: its Zxx
// callbacks arrive at the moments of the cue plan, mixed in lock-step and on
// the real clock, and inside the time windows of the scenes that count them.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "demo/scene_greetings.h"
#include "demo/scene_intro.h"
#include "demo/scene_tunnel.h"
#include "demo/script.h"
#include "kernel/demo_kernel.h"
#include "platform/fmod3/fmod.h"
#include "platform/fmod3/testing.h"
#include "tests/unit/tools/datagen/data_file.h"

namespace testsupport {
namespace {

namespace fmt = platform::fmod3::testing;
using Clock = std::chrono::steady_clock;

// The sound system started on `output` with the data file's module playing
// and `callback` registered; null (and the system closed) on failure.
// `onPlay`, when given, runs just before playback starts: the moment the
// demo starts its clock with the music.
FMUSIC_MODULE* PlayModule(fmt::Output output, FMUSIC_CALLBACK callback, void (*onPlay)() = nullptr) {
    static const std::vector<uint8_t> bytes = EntryBytes("veltrane.oxm");
    if (bytes.empty()) return nullptr;
    fmt::UseOutput(output);
    if (!FSOUND_Init(44100, 32, 0)) return nullptr;
    FMUSIC_MODULE* song = FMUSIC_LoadSongEx(reinterpret_cast<const char*>(bytes.data()), 0,
                                            static_cast<int>(bytes.size()), FSOUND_LOADMEMORY, nullptr, 0);
    if (song == nullptr || !FMUSIC_SetZxxCallback(song, callback)) {
        fmt::Reset();
        return nullptr;
    }
    if (onPlay != nullptr) onPlay();
    if (!FMUSIC_PlaySong(song)) {
        fmt::Reset();
        return nullptr;
    }
    return song;
}

std::vector<double> g_lockStepSeconds;

void RecordLockStep(FMUSIC_MODULE*, unsigned char) {
    g_lockStepSeconds.push_back(static_cast<double>(fmt::FramesMixed()) / fmt::kMixRate);
}

// A scene that reads the cue count, its window as the demo's script gives it,
// and the counts that must arrive inside it: the intro's words (2 to 6, and 7
// that clears the last), the greetings' cameras and names (20 set just
// before they begin, so they have a camera from their first frame; 21 to 36
// inside), the tunnel's captions (44 to 48, and 49 that clears them).
struct Reader {
    dru_tPartRun run;
    const char* name;
    int first, last;
    double from = -1, to = -1;
};

std::vector<Reader> ReadersFromScript() {
    std::vector<Reader> readers = {
        {IntroRun, "intro", 1, 7}, {GreetingsRun, "greetings", 21, 36}, {TunnelRun, "tunnel", 44, 49}};
    dru_cDemoKernel kernel;
    if (!InitDemoScript()) return {};
    for (uint32_t i = 0; i < kernel.parts.count; ++i) {
        const dru_cPart& p = *kernel.parts.items[i];
        for (Reader& r : readers)
            if (p.run == r.run) {
                r.from = dru_cDemoKernel::ToMilliseconds(p.startMinutes, p.startSeconds, p.startMilliseconds) / 1000.0;
                r.to = dru_cDemoKernel::ToMilliseconds(p.endMinutes, p.endSeconds, p.endMilliseconds) / 1000.0;
            }
    }
    kernel.RemoveAllParts();
    return readers;
}

// Mixed in lock-step, each cue is reported at the end of the mixing block
// its row starts in: never more than 6 ms from its plan. At a steady tempo
// 120 the whole-frame ticks would bring cue 49 a tenth of a second early.
TEST(DataCuePlayback, ZxxCallbacksArriveOnThePlan) {
    g_lockStepSeconds.clear();
    FMUSIC_MODULE* song = PlayModule(fmt::Output::Manual, RecordLockStep);
    ASSERT_NE(song, nullptr);
    // Past the last cue (2:11) and a little more, in frame-sized steps.
    for (uint32_t ms = 0; ms < 133000; ms += 20) fmt::Advance(20);
    fmt::Reset();

    const std::vector<double>& plan = CuePlan();
    ASSERT_EQ(g_lockStepSeconds.size(), plan.size());
    for (size_t i = 0; i < plan.size(); ++i) EXPECT_NEAR(g_lockStepSeconds[i], plan[i], 0.006) << "cue " << i + 1;

    // As heard, each reading scene sees its counts arrive inside its own
    // window, the count before it arrive earlier and the one after it later.
    const std::vector<Reader> readers = ReadersFromScript();
    ASSERT_EQ(readers.size(), 3u);
    auto at = [&](int count) { return g_lockStepSeconds[static_cast<size_t>(count - 1)]; };
    for (const Reader& r : readers) {
        SCOPED_TRACE(r.name);
        ASSERT_GE(r.from, 0.0);
        ASSERT_GT(r.to, r.from);
        if (r.first > 1) {
            EXPECT_LT(at(r.first - 1), r.from);
        }
        for (int n = r.first; n <= r.last; ++n) {
            EXPECT_GE(at(n), r.from) << "count " << n;
            EXPECT_LT(at(n), r.to) << "count " << n;
        }
        if (static_cast<size_t>(r.last) < plan.size()) {
            EXPECT_GE(at(r.last + 1), r.to);
        }
    }
}

std::mutex g_clockMutex;
Clock::time_point g_started;
std::vector<double> g_clockSeconds;

void RecordOnTheClock(FMUSIC_MODULE*, unsigned char) {
    const Clock::time_point now = Clock::now();
    std::lock_guard<std::mutex> lock(g_clockMutex);
    g_clockSeconds.push_back(std::chrono::duration<double>(now - g_started).count());
}

// SDL's dummy driver requested, as the tests and CI run: the layer plays on
// its own silent output, paced by the clock, and the first four cues come on
// time. The silent output mixes what fell due while its thread slept, so the
// module may start as early as that thread's last wake, and a loaded machine
// may hold the thread back and make a cue late: tens of milliseconds under a
// sanitizer, the same for every cue. A drift grows instead: 2 % either way
// moves cue 4 110 ms from cue 1, which the spacing check catches.
TEST(DataCuePlayback, SilentOutputKeepsThePlanOnTheRealClock) {
    const char* before = std::getenv("SDL_AUDIODRIVER");
    const std::string saved = before != nullptr ? before : "";
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // The clock starts with playback, not before the sound system starts and
    // the module loads: those take long on a loaded machine and are no drift.
    FMUSIC_MODULE* song = PlayModule(fmt::Output::Device, RecordOnTheClock, [] {
        std::lock_guard<std::mutex> lock(g_clockMutex);
        g_clockSeconds.clear();
        g_started = Clock::now();
    });
    ASSERT_NE(song, nullptr);
    EXPECT_EQ(fmt::CurrentOutput(), fmt::Output::Silent);
    const std::vector<double>& plan = CuePlan();
    constexpr size_t kCues = 4;
    const Clock::time_point deadline =
        g_started + std::chrono::milliseconds(static_cast<int>(1000 * plan[kCues - 1]) + 2000);
    for (;;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        std::lock_guard<std::mutex> lock(g_clockMutex);
        if (g_clockSeconds.size() >= kCues || Clock::now() > deadline) break;
    }
    fmt::Reset();
    if (before != nullptr) setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else unsetenv("SDL_AUDIODRIVER");

    std::lock_guard<std::mutex> lock(g_clockMutex);
    ASSERT_GE(g_clockSeconds.size(), kCues);
    for (size_t i = 0; i < kCues; ++i) {
        EXPECT_GT(g_clockSeconds[i], plan[i] - 0.100) << "cue " << i + 1 << " early";
        EXPECT_LT(g_clockSeconds[i], plan[i] + 0.150) << "cue " << i + 1 << " late";
        EXPECT_NEAR(g_clockSeconds[i] - g_clockSeconds[0], plan[i] - plan[0], 0.060)
            << "cue " << i + 1 << " from cue 1";
    }
}

}  // namespace
}  // namespace testsupport
