// Sound system start and stop, the output (SDL audio device, silent clocked
// thread, or the tests' manual output) and the block mixer they all share.
// The testing seam reaches the output choice and the manual output here.

#include "platform/fmod3/fmod.h"
#include "platform/fmod3/fmod3_local.h"
#include "platform/fmod3/testing.h"

// SDL2 opens the audio device and runs the mixing callback.
#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <thread>
#include <vector>

namespace platform::fmod3 {
namespace {

using testing::Output;

// Frames the device asks for per callback: about 12 ms of latency.
constexpr int kDeviceFrames = 512;
// The silent output never catches up more than this at once, so a stalled
// process does not mix seconds of music in one burst.
constexpr uint64_t kMaxCatchUpFrames = kMixRate / 4;

struct System {
    std::recursive_mutex lock;
    bool running = false;
    int channels = kMaxChannels;
    Output requested = Output::Device;
    Output output = Output::None;
    SDL_AudioDeviceID device = 0;
    std::thread clock;
    std::atomic<bool> stopClock{false};
    std::atomic<uint64_t> framesMixed{0};
    uint64_t manualMs = 0;
    std::vector<int16_t>* capture = nullptr;
    // Mixing buffers, sized once so the mixing thread never allocates.
    std::vector<float> mix = std::vector<float>(kMixBlockFrames * 2);
    std::vector<float> scratch = std::vector<float>(kMixBlockFrames * 2);
};

// Never destroyed: FSOUND_Close may run from a global destructor after the
// runtime has begun tearing down other statics.
System& Sys() {
    static System* system = new System;
    return *system;
}

// Full scale is 32768, as the decoders scale 16-bit sources, so that a
// 16-bit stream at the mixing rate passes through unchanged.
int16_t ToSample(float v) {
    const float scaled = std::nearbyint(v * 32768.0f);
    if (scaled >= 32767.0f) return 32767;
    if (scaled <= -32768.0f) return -32768;
    return int16_t(scaled);
}

// Mixing thread: one block of at most kMixBlockFrames frames.
void MixBlock(int16_t* out, uint32_t frames) {
    System& s = Sys();
    std::lock_guard<std::recursive_mutex> guard(s.lock);
    s.framesMixed.fetch_add(frames, std::memory_order_relaxed);
    std::fill(s.mix.begin(), s.mix.begin() + frames * 2, 0.0f);
    if (s.running) {
        RenderSongs(s.mix.data(), s.scratch.data(), frames);
        RenderStreams(s.mix.data(), s.scratch.data(), frames);
    }
    for (uint32_t i = 0; i < frames * 2; ++i) out[i] = ToSample(s.mix[i]);
    if (s.capture != nullptr) s.capture->insert(s.capture->end(), out, out + frames * 2);
}

void MixFrames(int16_t* out, uint32_t frames) {
    while (frames > 0) {
        const uint32_t n = std::min(frames, kMixBlockFrames);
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

bool OpenDevice(System& s) {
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

// The silent output's thread: mixes by the clock and throws the sound away,
// so that module callbacks keep the music's timing without a sound card.
void ClockThread() {
    System& s = Sys();
    std::vector<int16_t> out(kMixBlockFrames * 2);
    const auto start = std::chrono::steady_clock::now();
    uint64_t mixed = 0;
    while (!s.stopClock.load(std::memory_order_acquire)) {
        const auto elapsed = std::chrono::steady_clock::now() - start;
        const uint64_t due =
            uint64_t(std::chrono::duration_cast<std::chrono::microseconds>(elapsed).count()) * kMixRate /
            1000000;
        if (due > mixed + kMaxCatchUpFrames) mixed = due - kMaxCatchUpFrames;
        while (mixed < due) {
            const uint32_t n = uint32_t(std::min<uint64_t>(due - mixed, kMixBlockFrames));
            MixBlock(out.data(), n);
            mixed += n;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

void StartSilent(System& s) {
    s.stopClock.store(false, std::memory_order_release);
    s.clock = std::thread(ClockThread);
    s.output = Output::Silent;
}

// Main thread, MixLock not held: the output's thread must be able to finish
// its block before it is stopped.
void StopOutput(System& s) {
    if (s.output == Output::Device) {
        SDL_CloseAudioDevice(s.device);
        s.device = 0;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    } else if (s.output == Output::Silent) {
        s.stopClock.store(true, std::memory_order_release);
        if (s.clock.joinable()) s.clock.join();
    }
}

}  // namespace

// Constant-initialised, so it is null before any constructor runs.
const Seam* g_seam = nullptr;

std::recursive_mutex& MixLock() { return Sys().lock; }
bool SystemRunning() { return Sys().running; }
int ChannelCount() { return Sys().channels; }

}  // namespace platform::fmod3

using namespace platform::fmod3;

signed char FSOUND_Init(int mixRate, int maxSoftwareChannels, unsigned int flags) {
    if (SeamCall("FSOUND_Init", mixRate, maxSoftwareChannels, flags)) return 0;
    System& s = Sys();
    if (s.running) return 1;
    if (mixRate <= 0 || maxSoftwareChannels < 0 || flags != 0) return 0;
    s.channels = std::clamp(maxSoftwareChannels, 1, kMaxChannels);
    s.framesMixed.store(0, std::memory_order_relaxed);
    s.manualMs = 0;
    {
        // Running before the output starts, so its first block mixes.
        std::lock_guard<std::recursive_mutex> guard(s.lock);
        s.running = true;
    }
    switch (s.requested) {
    case Output::Manual:
        s.output = Output::Manual;
        break;
    case Output::Device:
        if (OpenDevice(s)) {
            s.output = Output::Device;
            break;
        }
        StartSilent(s);
        break;
    default:
        StartSilent(s);
        break;
    }
    return 1;
}

void FSOUND_Close() {
    SeamRecord("FSOUND_Close");
    System& s = Sys();
    if (!s.running) return;
    StopOutput(s);
    std::lock_guard<std::recursive_mutex> guard(s.lock);
    FreeAllSongs();
    FreeAllStreams();
    s.running = false;
    s.output = Output::None;
}

void FSOUND_Sample_Free(FSOUND_SAMPLE* sample) {
    SeamRecord("FSOUND_Sample_Free", sample);
    // Samples are never created by this layer: nothing to release.
}

namespace platform::fmod3 {

void RequestOutput(testing::Output output) {
    Sys().requested = output == Output::None ? Output::Device : output;
}

testing::Output OpenOutput() { return Sys().output; }

void MixManualOutput(uint32_t ms) {
    System& s = Sys();
    if (s.output != Output::Manual) return;
    const uint64_t before = s.manualMs * kMixRate / 1000;
    s.manualMs += ms;
    const uint64_t after = s.manualMs * kMixRate / 1000;
    std::vector<int16_t> out(kMixBlockFrames * 2);
    for (uint64_t done = before; done < after;) {
        const uint32_t n = uint32_t(std::min<uint64_t>(after - done, kMixBlockFrames));
        MixBlock(out.data(), n);
        done += n;
    }
}

uint64_t FramesMixedSinceInit() { return Sys().framesMixed.load(std::memory_order_relaxed); }

void CaptureMixedOutput(std::vector<int16_t>* sink) {
    std::lock_guard<std::recursive_mutex> guard(Sys().lock);
    Sys().capture = sink;
}

}  // namespace platform::fmod3
