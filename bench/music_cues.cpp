// The demo's music path on the real sound layer, timed against the cue plan:
// Data.bin opened into the demo's globals, the music part's init and first
// frame (the demo clock's 0), and the moment of every cue its sync callback
// counts. Each output in turn:
//   seam    the tests' lock-step output, times counted in mixed frames
//   dummy   SDL_AUDIODRIVER=dummy, as the tests and CI run the demo
//   silent  no audio device at all (an unknown driver): the silent output
//   default SDL's own choice of driver, as a person runs the demo
// Usage: bench_music_cues [seconds] [output...]
//   (default: 133 s, past the last cue, for seam, dummy and silent)

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "demo/globals.h"
#include "demo/music_part.h"
#include "platform/fmod3/fmod.h"
#include "platform/fmod3/testing.h"
#include "tools/datagen/song.h"

namespace {

namespace fmt = platform::fmod3::testing;
using Clock = std::chrono::steady_clock;

struct Heard {
    int count;  // the cue's number: its Z parameter
    double seconds;
};

std::mutex gMutex;
std::vector<Heard> gHeard;
Clock::time_point gStart;
bool gLockStep = false;

// The demo's own callback first, then the stamp, on the thread that mixes.
void StampedSync(FMUSIC_MODULE* module, unsigned char param) {
    SyncCallback(module, param);
    const double seconds = gLockStep ? double(fmt::FramesMixed()) / fmt::kMixRate
                                     : std::chrono::duration<double>(Clock::now() - gStart).count();
    std::lock_guard<std::mutex> lock(gMutex);
    gHeard.push_back({int(param), seconds});
}

const char* OutputName(fmt::Output output) {
    switch (output) {
    case fmt::Output::Device: return "SDL device";
    case fmt::Output::Silent: return "silent output";
    case fmt::Output::Manual: return "lock-step seam";
    default: return "none";
    }
}

void Run(const std::string& mode, double seconds) {
    const char* driver = mode == "dummy" ? "dummy" : mode == "silent" ? "no-such-driver" : nullptr;
    if (driver != nullptr) setenv("SDL_AUDIODRIVER", driver, 1);
    else unsetenv("SDL_AUDIODRIVER");
    gLockStep = mode == "seam";
    fmt::UseOutput(gLockStep ? fmt::Output::Manual : fmt::Output::Device);
    {
        std::lock_guard<std::mutex> lock(gMutex);
        gHeard.clear();
    }
    if (!MusicInit(0, 0) || demoMusic.song == nullptr) {
        std::printf("%-7s the music did not load\n", mode.c_str());
        MusicDeinit();
        return;
    }
    FMUSIC_SetZxxCallback(demoMusic.song, StampedSync);
    const fmt::Output output = fmt::CurrentOutput();
    std::fprintf(stderr, "%s: the music for %.0f s on the %s%s\n", mode.c_str(), seconds,
                 OutputName(output), gLockStep ? "" : ", in real time");
    gStart = Clock::now();
    MusicRun(0.0f);
    if (gLockStep) {
        for (double ms = 0; ms < seconds * 1000; ms += 20) fmt::Advance(20);
    } else {
        // Real time, minutes of it: says how far it has come every 10 s, on
        // standard error so that the figures stay alone on standard output.
        const auto end = gStart + std::chrono::milliseconds(int64_t(seconds * 1000));
        const auto step = std::chrono::seconds(10);
        for (auto next = gStart + step; next < end; next += step) {
            std::this_thread::sleep_until(next);
            size_t heard;
            {
                std::lock_guard<std::mutex> lock(gMutex);
                heard = gHeard.size();
            }
            std::fprintf(stderr, "  %s: %3.0f of %.0f s, %zu cues so far\n", mode.c_str(),
                         std::chrono::duration<double>(next - gStart).count(), seconds, heard);
        }
        std::this_thread::sleep_until(end);
    }
    MusicDeinit();

    const std::vector<double>& plan = tools::datagen::CuePlanSeconds();
    std::lock_guard<std::mutex> lock(gMutex);
    double sum = 0, sumAbs = 0, early = 0, late = 0, worstError = 0;
    int checked = 0, worstCount = 0, lastCount = 0;
    double lastError = 0;
    for (const Heard& h : gHeard) {
        if (h.count < 1 || size_t(h.count) > plan.size()) continue;
        const double error = 1000.0 * (h.seconds - plan[size_t(h.count - 1)]);
        sum += error;
        sumAbs += std::fabs(error);
        early = std::min(early, error);
        late = std::max(late, error);
        if (std::fabs(error) >= std::fabs(worstError)) {
            worstError = error;
            worstCount = h.count;
        }
        lastCount = h.count;
        lastError = error;
        ++checked;
    }
    if (checked == 0) {
        std::printf("%-7s %-14s no cue heard in %.0f s\n", mode.c_str(), OutputName(output), seconds);
        return;
    }
    std::printf("%-7s %-14s %2d/%zu cues  mean %+8.2f ms  mean |err| %7.2f ms  earliest %+8.2f ms  "
                "latest %+8.2f ms  worst: cue %d %+8.2f ms  last: cue %d %+8.2f ms\n",
                mode.c_str(), OutputName(output), checked, plan.size(), sum / checked, sumAbs / checked, early,
                late, worstCount, worstError, lastCount, lastError);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::max(1.0, std::atof(argv[1])) : 133.0;
    std::vector<std::string> modes;
    for (int i = 2; i < argc; ++i) modes.push_back(argv[i]);
    if (modes.empty()) modes = {"seam", "dummy", "silent"};

    demoArchive.Open(VELTRANE_BUILD_DIR "/Data.bin");
    dataArchive = &demoArchive;
    std::printf("cue times against the plan, %.0f s per output (positive: late)\n", seconds);
    std::fflush(stdout);
    for (const std::string& mode : modes) Run(mode, seconds);
    demoArchive.Close();
    return 0;
}
