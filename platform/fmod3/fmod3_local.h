#pragma once
// Shared between the sound layer's files: the mixer lock, the running flag
// and the renderers of modules and streams. Not part of the interface.

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

#include "platform/fmod3/testing.h"

namespace platform::fmod3 {

constexpr uint32_t kMixRate = testing::kMixRate;
constexpr uint32_t kMixBlockFrames = testing::kMixBlockFrames;
constexpr int kMaxChannels = 32;

// Everything the mixer reads is changed only under this lock. It is
// recursive so that a callback, which runs on the mixing thread with the
// lock held, may free a module or close a stream.
std::recursive_mutex& MixLock();
// The sound system has been started and not closed. Read under MixLock.
bool SystemRunning();
// Software channels offered by FSOUND_Init (1..32).
int ChannelCount();

// Mixing thread, MixLock held: add `frames` of every playing module or
// stream to `mix` (interleaved stereo floats), `scratch` holding as many.
// Callbacks run inside, after the sources have been rendered.
void RenderSongs(float* mix, float* scratch, uint32_t frames);
void RenderStreams(float* mix, float* scratch, uint32_t frames);

// MixLock held: release every module or stream (FSOUND_Close).
void FreeAllSongs();
void FreeAllStreams();

// One argument of a call, as the testing seam's call log shows it.
struct CallArg {
    enum class Kind { Number, Flags, Pointer };
    Kind kind;
    long long number;
    const void* pointer;
};
// Mode flags, which the log shows in hexadecimal.
struct Hex {
    unsigned int value;
};
inline CallArg ArgOf(int n) { return {CallArg::Kind::Number, n, nullptr}; }
inline CallArg ArgOf(unsigned int n) { return {CallArg::Kind::Number, n, nullptr}; }
inline CallArg ArgOf(Hex f) { return {CallArg::Kind::Flags, f.value, nullptr}; }
inline CallArg ArgOf(const void* p) { return {CallArg::Kind::Pointer, 0, p}; }
template <typename R, typename... A>
CallArg ArgOf(R (*f)(A...)) {
    return ArgOf(reinterpret_cast<const void*>(f));
}

// The testing seam's way into the layer. Null in the program, so that a call
// costs one test of a null pointer and keeps no record of itself; the seam,
// linked only into tests, installs its hooks before main runs.
struct Seam {
    // Records a call with its arguments. Any thread.
    void (*record)(const char* name, const CallArg* args, size_t count);
    // True when a test asked this call to fail. Any thread.
    bool (*fail)(const char* name);
};
extern const Seam* g_seam;

// The seam's side of a call, out of line: the program's side stays a test
// of a null pointer, and the arguments are put together only when the seam
// is there to take them.
template <typename... Args>
[[gnu::noinline]] void SeamRecordSlow(const char* name, Args... args) {
    const CallArg list[sizeof...(Args) + 1] = {ArgOf(args)...};
    g_seam->record(name, list, sizeof...(Args));
}
template <typename... Args>
[[gnu::noinline]] bool SeamCallSlow(const char* name, Args... args) {
    SeamRecordSlow(name, args...);
    return g_seam->fail(name);
}

// Records the call in the testing seam's log.
template <typename... Args>
[[gnu::always_inline]] inline void SeamRecord(const char* name, Args... args) {
    if (g_seam != nullptr) SeamRecordSlow(name, args...);
}

// Records the call; true when a test asked it to fail, which the caller then
// does as the call fails on its own.
template <typename... Args>
[[gnu::always_inline]] inline bool SeamCall(const char* name, Args... args) {
    return g_seam != nullptr && SeamCallSlow(name, args...);
}

// For the testing seam: which output the next FSOUND_Init
// opens, which one is open, mixing the manual output on the calling thread,
// the frames mixed since FSOUND_Init and a copy of what is mixed.
void RequestOutput(testing::Output output);
testing::Output OpenOutput();
void MixManualOutput(uint32_t ms);
uint64_t FramesMixedSinceInit();
void CaptureMixedOutput(std::vector<int16_t>* sink);

}  // namespace platform::fmod3
