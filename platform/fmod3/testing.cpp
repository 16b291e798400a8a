// The sound layer's testing seam: linked only into tests and benchmarks.

#include "platform/fmod3/testing.h"

#include "platform/fmod3/fmod.h"
#include "platform/fmod3/fmod3_local.h"

// libsndfile encodes the stream fixtures the tests build.
#include <sndfile.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <string>

namespace platform::fmod3::testing {
namespace {

// What tests script and read; the layer itself keeps none of it. Calls
// come from the mixing thread too, so the log and the failures are kept
// under a lock of their own.
struct SeamState {
    std::mutex lock;
    std::map<std::string, int> failures;
    // Bounded: a test reads a few entries, a long run would grow it forever.
    std::vector<std::string> log;
    // The output the next FSOUND_Init opens. Main thread.
    Output requested = Output::Device;
    // Where the mix is copied; changed and used under the layer's lock.
    std::vector<int16_t>* capture = nullptr;
    // The silent output's scripted clock: frames it was moved ahead, and
    // whether its thread is held. Read on the output's thread.
    std::atomic<uint64_t> clockAhead{0};
    std::atomic<bool> holdSilent{false};
};

constexpr size_t kMaxLogEntries = 100000;

// Never destroyed, like the layer's state: FSOUND_Close may run from a
// global destructor.
SeamState& Scripted() {
    static SeamState* state = new SeamState;
    return *state;
}

std::string Text(const CallArg& arg) {
    char text[32];
    switch (arg.kind) {
    case CallArg::Kind::Number:
        std::snprintf(text, sizeof(text), "%lld", arg.number);
        break;
    case CallArg::Kind::Flags:
        std::snprintf(text, sizeof(text), "0x%llx", static_cast<unsigned long long>(arg.number));
        break;
    case CallArg::Kind::Pointer:
        if (arg.pointer == nullptr) return "0";
        std::snprintf(text, sizeof(text), "%p", arg.pointer);
        break;
    }
    return text;
}

void Record(const char* name, const CallArg* args, size_t count) {
    std::string call = std::string(name) + "(";
    for (size_t i = 0; i < count; ++i) call += (i > 0 ? "," : "") + Text(args[i]);
    call += ")";
    SeamState& t = Scripted();
    std::lock_guard<std::mutex> lock(t.lock);
    if (t.log.size() < kMaxLogEntries) t.log.push_back(std::move(call));
}

bool Fail(const char* name) {
    SeamState& t = Scripted();
    std::lock_guard<std::mutex> lock(t.lock);
    auto it = t.failures.find(name);
    if (it == t.failures.end() || it->second == 0) return false;
    if (it->second > 0) --it->second;
    return true;
}

Output Requested() { return Scripted().requested; }

void Mixed(const int16_t* samples, uint32_t frames) {
    std::vector<int16_t>* capture = Scripted().capture;
    if (capture != nullptr) capture->insert(capture->end(), samples, samples + frames * 2);
}

uint64_t ClockAhead() { return Scripted().clockAhead.load(std::memory_order_acquire); }

bool HoldSilent() { return Scripted().holdSilent.load(std::memory_order_acquire); }

const Seam kSeam = {Record, Fail, Requested, Mixed, ClockAhead, HoldSilent};

// Linking the seam is using it: its hooks are in place before main, so a
// test's log starts with the first call the program makes.
const bool kInstalled = (g_seam = &kSeam, true);

struct Sink {
    std::vector<uint8_t>* bytes;
    sf_count_t at;
};

sf_count_t SinkLength(void* user) { return sf_count_t(static_cast<Sink*>(user)->bytes->size()); }
sf_count_t SinkSeek(sf_count_t offset, int whence, void* user) {
    auto* s = static_cast<Sink*>(user);
    const sf_count_t base = whence == SEEK_CUR ? s->at : whence == SEEK_END ? SinkLength(user) : 0;
    if (base + offset < 0) return -1;
    s->at = base + offset;
    return s->at;
}
sf_count_t SinkRead(void* out, sf_count_t count, void* user) {
    auto* s = static_cast<Sink*>(user);
    const sf_count_t n = std::max<sf_count_t>(0, std::min(count, SinkLength(user) - s->at));
    if (n > 0) std::memcpy(out, s->bytes->data() + s->at, size_t(n));
    s->at += n;
    return n;
}
sf_count_t SinkWrite(const void* in, sf_count_t count, void* user) {
    auto* s = static_cast<Sink*>(user);
    if (size_t(s->at + count) > s->bytes->size()) s->bytes->resize(size_t(s->at + count));
    std::memcpy(s->bytes->data() + s->at, in, size_t(count));
    s->at += count;
    return count;
}
sf_count_t SinkTell(void* user) { return static_cast<Sink*>(user)->at; }

int FormatOf(Container c) {
    switch (c) {
    case Container::Wav: return SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    case Container::Flac: return SF_FORMAT_FLAC | SF_FORMAT_PCM_16;
    case Container::OggVorbis: return SF_FORMAT_OGG | SF_FORMAT_VORBIS;
    case Container::Mp3: return SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III;
    }
    return 0;
}

}  // namespace

bool EncodeStream(Container container, int rate, int channels, const std::vector<int16_t>& interleaved,
                  std::vector<uint8_t>& out) {
    if (channels < 1 || interleaved.size() % size_t(channels) != 0) return false;
    std::vector<uint8_t> bytes;
    Sink sink{&bytes, 0};
    SF_VIRTUAL_IO io = {SinkLength, SinkSeek, SinkRead, SinkWrite, SinkTell};
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = FormatOf(container);
    SNDFILE* file = sf_open_virtual(&io, SFM_WRITE, &info, &sink);
    if (file == nullptr) return false;
    // In pieces: libvorbis's encoder fails on a minute of stereo in one write.
    constexpr sf_count_t kPieceFrames = 8192;
    const sf_count_t frames = sf_count_t(interleaved.size() / size_t(channels));
    bool ok = true;
    for (sf_count_t at = 0; ok && at < frames; at += kPieceFrames) {
        const sf_count_t n = std::min(kPieceFrames, frames - at);
        ok = sf_writef_short(file, interleaved.data() + at * channels, n) == n;
    }
    if (sf_close(file) != 0 || !ok) return false;
    out = std::move(bytes);
    return true;
}

void UseOutput(Output output) { Scripted().requested = output == Output::None ? Output::Device : output; }

Output CurrentOutput() {
    std::lock_guard<std::recursive_mutex> guard(LayerState().lock);
    return LayerState().output;
}

// Only Advance mixes the manual output, and each step rounds the frame count
// down over the total: the milliseconds advanced so far are the frames mixed
// rounded up, so many small steps add up exactly.
void Advance(uint32_t ms) {
    const uint64_t mixed = FramesMixed();
    const uint64_t msSoFar = (mixed * 1000 + kMixRate - 1) / kMixRate;
    MixManualOutput((msSoFar + ms) * kMixRate / 1000 - mixed);
}

uint64_t FramesMixed() { return LayerState().framesMixed.load(std::memory_order_relaxed); }

void CaptureOutput(std::vector<int16_t>* sink) {
    std::lock_guard<std::recursive_mutex> guard(LayerState().lock);
    Scripted().capture = sink;
}

void AdvanceSilentClock(uint32_t ms) {
    Scripted().clockAhead.fetch_add(uint64_t(ms) * kMixRate / 1000, std::memory_order_acq_rel);
}

void HoldSilentOutput(bool held) { Scripted().holdSilent.store(held, std::memory_order_release); }

std::vector<std::string> CallLog() {
    SeamState& t = Scripted();
    std::lock_guard<std::mutex> lock(t.lock);
    return t.log;
}

void ClearCallLog() {
    SeamState& t = Scripted();
    std::lock_guard<std::mutex> lock(t.lock);
    t.log.clear();
}

void FailCall(const char* name, int times) {
    SeamState& t = Scripted();
    std::lock_guard<std::mutex> lock(t.lock);
    t.failures[name] = times;
}

void ClearFailures() {
    SeamState& t = Scripted();
    std::lock_guard<std::mutex> lock(t.lock);
    t.failures.clear();
}

void Reset() {
    ClearFailures();
    FSOUND_Close();
    HoldSilentOutput(false);
    Scripted().clockAhead.store(0, std::memory_order_release);
    CaptureOutput(nullptr);
    UseOutput(Output::Device);
    ClearCallLog();
}

}  // namespace platform::fmod3::testing
