// Sound system start and stop, the output (SDL audio device, silent clocked
// thread, or the tests' manual output) and the block mixer they all share.

#include "platform/fmod3/fmod.h"
#include "platform/fmod3/fmod3_local.h"

// SDL2 opens the audio device and runs the mixing callback.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace platform::fmod3 {
namespace {

// Frames the device asks for per callback: about 12 ms of latency.
constexpr int kDeviceFrames = 512;
// How long the silent output sleeps between two looks at the clock; a cue
// is heard at most this much after its time.
constexpr auto kClockTick = std::chrono::milliseconds(2);

// Full scale is 32768, as the decoders scale 16-bit sources, so that a
// 16-bit stream at the mixing rate passes through unchanged.
int16_t ToSample(float v) {
    const float scaled = std::nearbyint(v * 32768.0f);
    if (scaled >= 32767.0f) return 32767;
    if (scaled <= -32768.0f) return -32768;
    return int16_t(scaled);
}

// Mixing thread: one block of at most kMixBlockFrames frames. The whole
// block is rendered before any of its callbacks runs, so what a callback
// does acts from the next block on. The callbacks run inside, on this
// thread, which is marked so that they cannot close the system under it.
void MixBlock(int16_t* out, uint32_t frames) {
    State& s = LayerState();
    std::lock_guard<std::recursive_mutex> guard(s.lock);
    s.mixingThread.store(std::this_thread::get_id(), std::memory_order_relaxed);
    s.framesMixed.fetch_add(frames, std::memory_order_relaxed);
    std::fill(s.mix.begin(), s.mix.begin() + frames * 2, 0.0f);
    if (s.running) {
        RenderSongs(s.mix.data(), s.scratch.data(), frames);
        RenderStreams(s.mix.data(), frames);
        MakeStreamCallbacks();
        MakeCueCallbacks();
    }
    for (uint32_t i = 0; i < frames * 2; ++i) out[i] = ToSample(s.mix[i]);
    if (g_seam != nullptr) g_seam->mixed(out, frames);
    s.mixingThread.store(std::thread::id(), std::memory_order_relaxed);
}

void MixFrames(int16_t* out, uint64_t frames) {
    while (frames > 0) {
        const uint32_t n = uint32_t(std::min<uint64_t>(frames, kMixBlockFrames));
        MixBlock(out, n);
        out += n * 2;
        frames -= n;
    }
}

// SDL's audio thread.
void DeviceCallback(void*, Uint8* stream, int bytes) {
    MixFrames(reinterpret_cast<int16_t*>(stream), uint32_t(bytes) / 4);
}

// SDL's dummy driver, whether the user named it or SDL fell back to it,
// plays nothing and paces its callbacks with whole-millisecond sleeps: the
// music drifts from the demo clock by percents, and by seconds on a loaded
// machine. It is never the clock; the silent output takes its place. Every
// other driver (the disk driver writing the sound to a file, say) is used as
// SDL runs it.
bool IsDummyDriver() {
    const char* driver = SDL_GetCurrentAudioDriver();
    return driver != nullptr && std::strcmp(driver, "dummy") == 0;
}

bool OpenDevice(State& s) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    if (IsDummyDriver()) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    SDL_AudioSpec want{};
    want.freq = int(kMixRate);
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = kDeviceFrames;
    want.callback = DeviceCallback;
    SDL_AudioSpec have{};
    // No allowed changes: SDL converts if the hardware wants another format.
    s.device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (s.device == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    SDL_PauseAudioDevice(s.device, 0);
    return true;
}

// Frames of the silent output's clock that have fallen due (tests may move
// the clock ahead, as a stall does).
uint64_t ClockFrames(const State& s) {
    const auto elapsed = std::chrono::steady_clock::now() - s.clockStart;
    const uint64_t ahead = g_seam != nullptr ? g_seam->clockAhead() : 0;
    return uint64_t(std::chrono::duration_cast<std::chrono::microseconds>(elapsed).count()) * kMixRate / 1000000 +
           ahead;
}

// A test holds the silent output's thread as the system may: it mixes
// nothing while its clock goes on.
bool SilentOutputHeld() { return g_seam != nullptr && g_seam->holdSilent(); }

bool StopRequested(const State& s) { return s.stopClock.load(std::memory_order_acquire); }

// Lock held: mixes the silent output up to frame `due`, from where it is, a
// block at a time; a stop request ends it between two blocks.
void MixSilentUpTo(State& s, uint64_t due) {
    for (uint64_t mixed; !StopRequested(s) && (mixed = s.framesMixed.load(std::memory_order_relaxed)) < due;)
        MixBlock(s.silentBlock.data(), uint32_t(std::min<uint64_t>(due - mixed, kMixBlockFrames)));
}

// The silent output's thread: mixes by the clock and throws the sound away,
// so that module callbacks keep the music's timing without a sound card.
// After a stall (the process stopped, the machine busy, a callback that
// blocked) it mixes everything that fell due meanwhile, a few milliseconds'
// work for seconds of music, so the music is back on the clock at once.
void ClockThread() {
    State& s = LayerState();
    while (!StopRequested(s)) {
        if (!SilentOutputHeld()) {
            std::lock_guard<std::recursive_mutex> guard(s.lock);
            MixSilentUpTo(s, ClockFrames(s));
        }
        // A stop request wakes the thread, so a close never waits a tick.
        std::unique_lock<std::mutex> wake(s.clockWake);
        s.clockWoken.wait_for(wake, kClockTick, [&s] { return StopRequested(s); });
    }
}

void StartSilent(State& s) {
    s.stopClock.store(false, std::memory_order_release);
    s.clockStart = std::chrono::steady_clock::now();
    s.output = Output::Silent;
    s.clock = std::thread(ClockThread);
}

// Asks the silent output's thread to stop; it looks between two blocks.
// Takes no lock: a catch-up holds the lock until it ends, so a close
// waiting for it first would wait behind the whole burst.
void RequestStop(State& s) {
    s.stopClock.store(true, std::memory_order_release);
    // Under the wake lock, so the thread cannot miss it between its look at
    // the request and its wait.
    std::lock_guard<std::mutex> wake(s.clockWake);
    s.clockWoken.notify_all();
}

// Main thread, lock not held: the output's thread must be able to finish
// its block before it is stopped.
void StopOutput(State& s) {
    if (s.output == Output::Device) {
        SDL_CloseAudioDevice(s.device);
        s.device = 0;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    } else if (s.output == Output::Silent) {
        RequestStop(s);
        if (s.clock.joinable()) s.clock.join();
    }
}

// True when the calling thread is mixing, that is, inside a callback. No
// other thread ever stores this thread's id, so no lock is needed.
bool InCallback(const State& s) {
    return s.mixingThread.load(std::memory_order_relaxed) == std::this_thread::get_id();
}

}  // namespace

// Constant-initialised, so it is null before any constructor runs.
const Seam* g_seam = nullptr;

State& LayerState() {
    static State* state = new State;
    return *state;
}

void CatchUp() {
    State& s = LayerState();
    // The output and its clock are set before `running` is published and
    // stay until the close has stopped the output.
    if (!s.running || s.output != Output::Silent || InCallback(s)) return;
    MixSilentUpTo(s, ClockFrames(s));
}

void MixManualOutput(uint64_t frames) {
    if (LayerState().output != Output::Manual) return;
    std::vector<int16_t> out(kMixBlockFrames * 2);
    for (uint64_t done = 0; done < frames;) {
        const uint32_t n = uint32_t(std::min<uint64_t>(frames - done, kMixBlockFrames));
        MixBlock(out.data(), n);
        done += n;
    }
}

}  // namespace platform::fmod3

using namespace platform::fmod3;

signed char FSOUND_Init(int mixRate, int maxSoftwareChannels, unsigned int flags) {
    if (SeamCall("FSOUND_Init", mixRate, maxSoftwareChannels, flags)) return 0;
    // Only what is offered: the one mixing rate, 1 to 32 channels, no flags.
    if (mixRate != int(kMixRate) || maxSoftwareChannels < 1 || maxSoftwareChannels > kMaxChannels || flags != 0)
        return 0;
    State& s = LayerState();
    if (s.running) return 1;
    s.framesMixed.store(0, std::memory_order_relaxed);
    // The output mixes silence until the layer runs: nothing can be loaded
    // before.
    const Output requested = g_seam != nullptr ? g_seam->output() : Output::Device;
    if (requested == Output::Manual) {
        s.output = Output::Manual;
    } else if (requested == Output::Device && OpenDevice(s)) {
        s.output = Output::Device;
    } else {
        StartSilent(s);
    }
    // Published last, under the lock that every load and play takes: a
    // thread that sees the layer run finds the output, its clock and the
    // channels already set.
    std::lock_guard<std::recursive_mutex> guard(s.lock);
    s.channelCount = maxSoftwareChannels;
    s.running = true;
    return 1;
}

signed char FSOUND_Close() {
    if (SeamCall("FSOUND_Close")) return 0;
    State& s = LayerState();
    // From a callback this would join the silent output's thread from
    // itself, or close the SDL device from its own callback.
    if (InCallback(s)) return 0;
    // Only the thread that starts and closes the system changes `running`.
    if (!s.running) return 1;
    // Nothing above waits: the stop is asked for at once, and a catch-up
    // ends at its next block.
    StopOutput(s);
    std::lock_guard<std::recursive_mutex> guard(s.lock);
    FreeAllSongs();
    FreeAllStreams();
    s.running = false;
    s.output = Output::None;
    return 1;
}

void FSOUND_Sample_Free(FSOUND_SAMPLE* sample) {
    SeamRecord("FSOUND_Sample_Free", sample);
    // Samples are never created by this layer: nothing to release.
}
