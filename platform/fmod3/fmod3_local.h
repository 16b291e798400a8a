#pragma once
// What the sound layer keeps, shared between its files and its testing
// seam: the channel limit, the one state, the mixer's entry points and the
// seam's hook. Not part of the interface; only the layer's
// own files and the seam's implementation include this, never a test.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/fmod3/fmod.h"
#include "platform/fmod3/output.h"

namespace platform::fmod3 {

constexpr int kMaxChannels = 32;

// The layer's own records of a loaded module and an open stream; the
// caller holds only their handles.
struct Song;
struct Stream;

// A cue (a Z effect on a row just started) waiting for its module's
// callback; the module is null once freed.
struct Cue {
    Song* song;
    uint8_t param;
};

// A stream callback waiting to be made: a sync point (its index) or the
// stream's end (kEnd), at a frame of the block being mixed. The stream is
// null once closed.
struct StreamEvent {
    static constexpr uint32_t kEnd = UINT32_MAX;
    Stream* stream;
    uint32_t frame;
    uint32_t point;
};

struct State {
    // What the mixer and the playing threads read is changed under this
    // lock, except the output and its clock (`output`, `device`,
    // `clockStart`): FSOUND_Init sets those before it publishes `running`
    // under the lock, and FSOUND_Close clears them after the output has
    // stopped. The lock is recursive so that a callback, which runs on the
    // mixing thread with the lock held, may free a module or close a stream.
    std::recursive_mutex lock;
    // The sound system has been started and not closed.
    bool running = false;
    // Software channels FSOUND_Init was asked for (1..32).
    int channelCount = kMaxChannels;
    Output output = Output::None;
    // The SDL audio device's id, 0 when none is open.
    uint32_t device = 0;
    // The silent output's thread, its stop request (which wakes it from its
    // sleep between two looks at the clock) and the moment its clock
    // started (frame 0).
    std::thread clock;
    std::atomic<bool> stopClock{false};
    std::mutex clockWake;
    std::condition_variable clockWoken;
    std::chrono::steady_clock::time_point clockStart;
    // Frames mixed since FSOUND_Init, counting the block being mixed.
    std::atomic<uint64_t> framesMixed{0};
    // The thread that is mixing a block, whose callbacks are running: it
    // must not close the system from under itself. Atomic so that
    // FSOUND_Close can tell a callback without waiting for the lock.
    std::atomic<std::thread::id> mixingThread{};
    // Mixing buffers, sized once so the mixing thread never allocates; the
    // silent output's block, which its thread and a caller catching it up
    // both write, under the lock.
    std::vector<float> mix = std::vector<float>(kMixBlockFrames * 2);
    std::vector<float> scratch = std::vector<float>(kMixBlockFrames * 2);
    std::vector<int16_t> silentBlock = std::vector<int16_t>(kMixBlockFrames * 2);

    // The last handle given out. Never reset, FSOUND_Close included: a
    // handle names one module or stream for the life of the process.
    uintptr_t lastHandle = 0;
    // Loaded modules, and the cues of the block being mixed.
    std::vector<Song*> songs;
    std::vector<Cue> cues;
    // Open streams, the stream on each channel (null: free), and the stream
    // callbacks of the block being mixed, in frame order.
    std::vector<Stream*> streams;
    Stream* channels[kMaxChannels] = {};
    std::vector<StreamEvent> events;

    // Room for more callbacks than a block ever brings in practice, so the
    // mixing thread does not allocate; a block that brings more grows the
    // lists rather than lose a callback.
    State() {
        cues.reserve(256);
        events.reserve(256);
    }
};

// The layer's one state. Never destroyed: FSOUND_Close may run from a
// global destructor after the runtime has begun tearing down other statics.
State& LayerState();

// Lock held: a handle never given out before. Handles are numbers, not
// addresses, so that a released one never names a source loaded later in
// the same memory: it is refused for the rest of the process.
template <typename Handle>
Handle* NewHandle() {
    return reinterpret_cast<Handle*>(++LayerState().lastHandle);
}

// Lock held: the loaded module or open stream a handle names; null when it
// names none (null, released, or never given out).
template <typename Source, typename Handle>
Source* Find(const std::vector<Source*>& sources, Handle* handle) {
    for (Source* source : sources)
        if (source->handle == handle) return source;
    return nullptr;
}

// Lock held, at the start of every call that acts on what is played: a
// call acts at the next frame the output mixes, so when the silent output
// is behind its clock (by the frames since its thread last looked, or by a
// whole stall) the caller first mixes, on its own thread, everything that
// fell due up to the frame the clock has reached, callbacks included.
// Nothing on the other outputs, from a callback (which acts after the block
// being mixed), or once a close has asked the output to stop.
void CatchUp();

// Mixing thread, lock held: add `frames` of every playing module or stream
// to `mix` (interleaved stereo floats), `scratch` holding as many, and list
// the callbacks they bring.
void RenderSongs(float* mix, float* scratch, uint32_t frames);
void RenderStreams(float* mix, uint32_t frames);
// Mixing thread, lock held, once the whole block is rendered: the callbacks
// the block brought, those of a stream or module released meanwhile left
// out.
void MakeStreamCallbacks();
void MakeCueCallbacks();

// Lock held: release every module or stream (FSOUND_Close).
void FreeAllSongs();
void FreeAllStreams();

// Mixes `frames` more frames on the manual output, on the calling thread,
// in blocks of at most kMixBlockFrames. Nothing on any other output.
void MixManualOutput(uint64_t frames);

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
// linked only into tests, installs its hooks before main runs and keeps
// everything a test scripts or reads on its own side.
struct Seam {
    // Records a call with its arguments. Any thread.
    void (*record)(const char* name, const CallArg* args, size_t count);
    // True when a test asked this call to fail. Any thread.
    bool (*fail)(const char* name);
    // The output a test asks FSOUND_Init to open (Device unless it asked).
    Output (*output)();
    // Mixing thread, lock held: the interleaved stereo samples of a block
    // just mixed, for a test that captures the output.
    void (*mixed)(const int16_t* samples, uint32_t frames);
    // Frames a test moved the silent output's clock ahead of the time. Any
    // thread.
    uint64_t (*clockAhead)();
    // True while a test holds the silent output's thread from mixing. That
    // thread.
    bool (*holdSilent)();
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

}  // namespace platform::fmod3
