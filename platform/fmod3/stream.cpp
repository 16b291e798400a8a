// Streams decoded by libsndfile from the caller's memory, the
// software channels they play on, and the stream callbacks: the end of a
// stream (null buffer) and its sync points (WAV cue points).

#include "platform/fmod3/fmod.h"
#include "platform/fmod3/fmod3_local.h"

// libsndfile decodes WAV, FLAC, Ogg Vorbis and MP3 through virtual I/O.
#include <sndfile.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

struct FSOUND_STREAM {
    // The bytes libsndfile reads; borrowed from the caller.
    const uint8_t* data = nullptr;
    sf_count_t size = 0;
    sf_count_t at = 0;
    SNDFILE* file = nullptr;
    SF_INFO info{};

    FSOUND_STREAMCALLBACK endCallback = nullptr;
    void* endUser = nullptr;
    FSOUND_STREAMCALLBACK syncCallback = nullptr;
    void* syncUser = nullptr;
    // Sync points in source frames, rising, and the next one to pass.
    std::vector<uint32_t> syncPoints;
    size_t nextSyncPoint = 0;

    // Decoded source frames not yet used, and the next frame's index.
    std::vector<float> decoded;
    size_t decodedFrames = 0;
    size_t decodedAt = 0;
    sf_count_t nextFrame = 0;

    // Linear resampling from the source rate to the mixing rate between
    // the source frames a and b.
    double step = 1.0;
    double phase = 0.0;
    float a[2] = {};
    float b[2] = {};
    bool primed = false;
    bool draining = false;
    bool ended = false;

    int channel = -1;
    // What the mixer follows: whether the stream sounds at the frame the
    // output has reached, and the switches that calls (a play, a pause, a
    // resume, a stop, a close) asked for at frames not mixed yet, in frame
    // order. A stream sounds exactly between its call frames.
    struct Switch {
        uint64_t frame;
        bool on;
    };
    bool sounding = false;
    std::vector<Switch> switches;
    // Closed at a frame the output had not reached: the frame, and the
    // caller's bytes copied, since the caller may release them as soon as
    // the close returns.
    uint64_t closeFrame = 0;
    std::vector<uint8_t> ownBytes;
};

namespace platform::fmod3 {
namespace {

constexpr sf_count_t kDecodeFrames = 256;
constexpr int kMaxSourceChannels = 8;
constexpr int kMinRate = 1000;
constexpr int kMaxRate = 384000;
// Sync points a stream reports; more are ignored.
constexpr uint32_t kMaxSyncPoints = 100;

bool Holds(const std::vector<FSOUND_STREAM*>& list, FSOUND_STREAM* stream) {
    return stream != nullptr && std::find(list.begin(), list.end(), stream) != list.end();
}

// The caller's handle is good: opened and not closed.
bool IsLive(FSOUND_STREAM* stream) { return Holds(LayerState().streams, stream); }

// The mixer still plays it: open, or closed at a frame not mixed yet. Its
// callbacks are made until then.
bool IsMixed(FSOUND_STREAM* stream) { return IsLive(stream) || Holds(LayerState().closedStreams, stream); }

bool ValidChannel(int channel) { return channel >= 0 && channel < LayerState().channelCount; }

Channel& ChannelAt(int channel) { return LayerState().channels[channel]; }

// Virtual I/O over the caller's bytes.
sf_count_t MemLength(void* user) { return static_cast<FSOUND_STREAM*>(user)->size; }
sf_count_t MemSeek(sf_count_t offset, int whence, void* user) {
    if (whence != SEEK_SET && whence != SEEK_CUR && whence != SEEK_END) return -1;
    auto* s = static_cast<FSOUND_STREAM*>(user);
    const sf_count_t base = whence == SEEK_CUR ? s->at : whence == SEEK_END ? s->size : 0;
    const sf_count_t to = base + offset;
    if (to < 0 || to > s->size) return -1;
    s->at = to;
    return to;
}
sf_count_t MemRead(void* out, sf_count_t count, void* user) {
    auto* s = static_cast<FSOUND_STREAM*>(user);
    const sf_count_t n = std::max<sf_count_t>(0, std::min(count, s->size - s->at));
    if (n > 0) std::memcpy(out, s->data + s->at, size_t(n));
    s->at += n;
    return n;
}
sf_count_t MemWrite(const void*, sf_count_t, void*) { return 0; }
sf_count_t MemTell(void* user) { return static_cast<FSOUND_STREAM*>(user)->at; }

SF_VIRTUAL_IO kMemoryIo = {MemLength, MemSeek, MemRead, MemWrite, MemTell};

// Only these containers play as streams; everything else (tracker modules
// above all) is refused so that it is tried as a module.
bool IsStreamFormat(const SF_INFO& info) {
    switch (info.format & SF_FORMAT_TYPEMASK) {
    case SF_FORMAT_WAV:
    case SF_FORMAT_WAVEX:
    case SF_FORMAT_RF64:
    case SF_FORMAT_W64:
    case SF_FORMAT_FLAC:
    case SF_FORMAT_OGG:
    case SF_FORMAT_MPEG:
        break;
    default:
        return false;
    }
    return info.channels >= 1 && info.channels <= kMaxSourceChannels && info.samplerate >= kMinRate &&
           info.samplerate <= kMaxRate && info.frames > 0;
}

// A WAV file's cue points are the stream's sync points.
void ReadSyncPoints(FSOUND_STREAM* s) {
    uint32_t count = 0;
    if (sf_command(s->file, SFC_GET_CUE_COUNT, &count, sizeof(count)) == 0 || count == 0) return;
    auto cues = std::make_unique<SF_CUES>();
    if (sf_command(s->file, SFC_GET_CUE, cues.get(), sizeof(SF_CUES)) == 0) return;
    const uint32_t n = std::min<uint32_t>(cues->cue_count, kMaxSyncPoints);
    for (uint32_t i = 0; i < n; ++i) s->syncPoints.push_back(cues->cue_points[i].position);
    std::sort(s->syncPoints.begin(), s->syncPoints.end());
}

void Destroy(FSOUND_STREAM* s) {
    if (s->file != nullptr) sf_close(s->file);
    delete s;
}

// Off its channel, as the calls see it; the mixer follows the switches.
void Detach(FSOUND_STREAM* s) {
    if (ValidChannel(s->channel) && ChannelAt(s->channel).stream == s) ChannelAt(s->channel) = Channel{};
    s->channel = -1;
}

// Lock held: the stream sounds (or falls silent) from output frame `frame`
// on. A call made later overrides what earlier calls asked for at later
// frames: a callback acts at the frame being mixed, earlier than the frame
// of a call the main thread made meanwhile.
void SwitchAt(FSOUND_STREAM* s, bool on, uint64_t frame) {
    while (!s->switches.empty() && s->switches.back().frame > frame) s->switches.pop_back();
    const bool before = s->switches.empty() ? s->sounding : s->switches.back().on;
    if (before != on) s->switches.push_back({frame, on});
}

void Rewind(FSOUND_STREAM* s, sf_count_t frame) {
    s->decodedFrames = 0;
    s->decodedAt = 0;
    s->nextFrame = frame;
    s->phase = 0.0;
    s->primed = false;
    s->draining = false;
    s->ended = false;
    size_t next = 0;
    while (next < s->syncPoints.size() && s->syncPoints[next] < frame) ++next;
    s->nextSyncPoint = next;
}

// Mixing thread: the next source frame as stereo; false at the end.
bool Fetch(FSOUND_STREAM* s, float out[2]) {
    if (s->decodedAt == s->decodedFrames) {
        const sf_count_t got = sf_readf_float(s->file, s->decoded.data(), kDecodeFrames);
        s->decodedFrames = got > 0 ? size_t(got) : 0;
        s->decodedAt = 0;
        if (s->decodedFrames == 0) return false;
    }
    const float* f = &s->decoded[s->decodedAt * size_t(s->info.channels)];
    out[0] = f[0];
    out[1] = s->info.channels > 1 ? f[1] : f[0];
    ++s->decodedAt;
    while (s->nextSyncPoint < s->syncPoints.size() && s->syncPoints[s->nextSyncPoint] <= s->nextFrame) {
        std::vector<StreamEvent>& events = LayerState().events;
        if (events.size() < kMaxEventsPerBlock)
            events.push_back({s, StreamEvent::Kind::Sync, uint32_t(s->nextSyncPoint)});
        ++s->nextSyncPoint;
    }
    ++s->nextFrame;
    return true;
}

void Finish(FSOUND_STREAM* s) {
    s->ended = true;
    Detach(s);
    std::vector<StreamEvent>& events = LayerState().events;
    if (events.size() < kMaxEventsPerBlock) events.push_back({s, StreamEvent::Kind::End, 0});
}

// Mixing thread: adds up to `frames` frames of the stream to `mix`.
void RenderStream(FSOUND_STREAM* s, float* mix, uint32_t frames) {
    if (!s->primed) {
        s->primed = true;
        if (!Fetch(s, s->a)) return Finish(s);
        if (!Fetch(s, s->b)) {
            std::copy(s->a, s->a + 2, s->b);
            s->draining = true;
        }
    }
    for (uint32_t i = 0; i < frames; ++i) {
        const float t = float(s->phase);
        mix[i * 2] += s->a[0] + (s->b[0] - s->a[0]) * t;
        mix[i * 2 + 1] += s->a[1] + (s->b[1] - s->a[1]) * t;
        s->phase += s->step;
        while (s->phase >= 1.0) {
            s->phase -= 1.0;
            if (s->draining) return Finish(s);
            std::copy(s->b, s->b + 2, s->a);
            if (!Fetch(s, s->b)) {
                std::copy(s->a, s->a + 2, s->b);
                s->draining = true;
            }
        }
    }
}

void FireEvents() {
    // A callback may close its stream: each event checks it is still mixed.
    std::vector<StreamEvent>& events = LayerState().events;
    for (size_t i = 0; i < events.size(); ++i) {
        const StreamEvent e = events[i];
        if (!IsMixed(e.stream)) continue;
        if (e.kind == StreamEvent::Kind::End && e.stream->endCallback != nullptr) {
            e.stream->endCallback(e.stream, nullptr, 0, e.stream->endUser);
        } else if (e.kind == StreamEvent::Kind::Sync && e.stream->syncCallback != nullptr) {
            uint8_t index[4] = {uint8_t(e.index), uint8_t(e.index >> 8), uint8_t(e.index >> 16),
                                uint8_t(e.index >> 24)};
            e.stream->syncCallback(e.stream, index, 4, e.stream->syncUser);
        }
    }
    events.clear();
}

// Reads the stream's header and its sync points; false when it is not a
// stream the layer plays.
bool OpenDecoder(FSOUND_STREAM* s) {
    s->file = sf_open_virtual(&kMemoryIo, SFM_READ, &s->info, s);
    if (s->file == nullptr) return false;
    if (!IsStreamFormat(s->info)) return false;
    s->decoded.resize(size_t(kDecodeFrames) * size_t(s->info.channels));
    s->step = double(s->info.samplerate) / double(kMixRate);
    ReadSyncPoints(s);
    return true;
}

// Mixing thread: the stream's part of the block [first, end), switched on
// and off at the frames its calls asked for.
void FollowStream(FSOUND_STREAM* s, float* mix, uint64_t first, uint64_t end) {
    uint64_t at = first;
    size_t next = 0;
    while (at < end) {
        const bool switching = next < s->switches.size() && s->switches[next].frame < end;
        const uint64_t until = switching ? std::max(s->switches[next].frame, at) : end;
        if (s->sounding && until > at) {
            RenderStream(s, mix + (at - first) * 2, uint32_t(until - at));
            if (s->ended) {
                // What was asked for beyond its end no longer applies.
                s->sounding = false;
                s->switches.clear();
                return;
            }
        }
        at = until;
        if (!switching) break;
        s->sounding = s->switches[next++].on;
    }
    s->switches.erase(s->switches.begin(), s->switches.begin() + std::ptrdiff_t(next));
}

// Mixing thread, after the callbacks: closed streams the output has mixed
// up to their close frame, or that have nothing left to play, are released.
void ReleaseClosedStreams(uint64_t end) {
    std::vector<FSOUND_STREAM*>& closed = LayerState().closedStreams;
    for (size_t i = 0; i < closed.size();) {
        FSOUND_STREAM* s = closed[i];
        if (s->closeFrame <= end || (!s->sounding && s->switches.empty())) {
            Destroy(s);
            closed.erase(closed.begin() + std::ptrdiff_t(i));
        } else {
            ++i;
        }
    }
}

}  // namespace

void RenderStreams(float* mix, uint64_t first, uint32_t frames) {
    State& st = LayerState();
    st.events.clear();
    for (FSOUND_STREAM* s : st.streams) FollowStream(s, mix, first, first + frames);
    for (FSOUND_STREAM* s : st.closedStreams) FollowStream(s, mix, first, first + frames);
    FireEvents();
    ReleaseClosedStreams(first + frames);
}

void FreeAllStreams() {
    State& st = LayerState();
    for (Channel& ch : st.channels) ch = Channel{};
    for (FSOUND_STREAM* s : st.streams) Destroy(s);
    for (FSOUND_STREAM* s : st.closedStreams) Destroy(s);
    st.streams.clear();
    st.closedStreams.clear();
}

}  // namespace platform::fmod3

using namespace platform::fmod3;

FSOUND_STREAM* FSOUND_Stream_Open(const char* data, unsigned int mode, int offset, int length) {
    if (SeamCall("FSOUND_Stream_Open", data, Hex{mode}, offset, length)) return nullptr;
    if (data == nullptr || (mode & FSOUND_LOADMEMORY) == 0 || offset < 0 || length <= 0) return nullptr;
    State& st = LayerState();
    {
        std::lock_guard<std::recursive_mutex> guard(st.lock);
        if (!st.running) return nullptr;
    }
    // The header is read without the mixer's lock, which is taken only to
    // see that the layer runs and to register the stream: reading it can
    // take longer than the output may wait.
    std::unique_ptr<FSOUND_STREAM, void (*)(FSOUND_STREAM*)> s(new FSOUND_STREAM, Destroy);
    s->data = reinterpret_cast<const uint8_t*>(data) + offset;
    s->size = length;
    if (!OpenDecoder(s.get())) return nullptr;
    std::lock_guard<std::recursive_mutex> guard(st.lock);
    // Closed meanwhile from another thread.
    if (!st.running) return nullptr;
    st.streams.push_back(s.get());
    return s.release();
}

int FSOUND_Stream_PlayEx(int channel, FSOUND_STREAM* stream, FSOUND_DSPUNIT* dsp, signed char startPaused) {
    if (SeamCall("FSOUND_Stream_PlayEx", channel, stream, dsp, startPaused))
        return -1;
    std::lock_guard<std::recursive_mutex> guard(LayerState().lock);
    if (!IsLive(stream) || dsp != nullptr) return -1;
    if (channel == FSOUND_FREE) {
        channel = -1;
        for (int c = 0; c < LayerState().channelCount && channel < 0; ++c)
            if (ChannelAt(c).stream == nullptr) channel = c;
    }
    if (!ValidChannel(channel)) return -1;
    // A stream that played to its end starts again from the beginning. The
    // seek is the one step that can fail, so it comes before anything
    // changes: a failed play leaves every channel as it was.
    if (stream->ended) {
        if (sf_seek(stream->file, 0, SEEK_SET) < 0) return -1;
        Rewind(stream, 0);
        stream->sounding = false;
        stream->switches.clear();
    }
    const uint64_t at = FrameNow();
    FSOUND_STREAM* replaced = ChannelAt(channel).stream;
    if (replaced != nullptr && replaced != stream) {
        Detach(replaced);
        SwitchAt(replaced, false, at);
    }
    Detach(stream);
    ChannelAt(channel) = Channel{stream};
    stream->channel = channel;
    SwitchAt(stream, startPaused == 0, at);
    return channel;
}

signed char FSOUND_Stream_SetTime(FSOUND_STREAM* stream, int ms) {
    if (SeamCall("FSOUND_Stream_SetTime", stream, ms)) return 0;
    std::lock_guard<std::recursive_mutex> guard(LayerState().lock);
    if (!IsLive(stream) || ms < 0) return 0;
    const sf_count_t frame = sf_count_t(ms) * stream->info.samplerate / 1000;
    if (frame >= stream->info.frames) return 0;
    if (sf_seek(stream->file, frame, SEEK_SET) < 0) return 0;
    Rewind(stream, frame);
    return 1;
}

signed char FSOUND_Stream_SetEndCallback(FSOUND_STREAM* stream, FSOUND_STREAMCALLBACK callback, void* userData) {
    if (SeamCall("FSOUND_Stream_SetEndCallback", stream, callback, userData)) return 0;
    std::lock_guard<std::recursive_mutex> guard(LayerState().lock);
    if (!IsLive(stream)) return 0;
    stream->endCallback = callback;
    stream->endUser = userData;
    return 1;
}

signed char FSOUND_Stream_SetSyncCallback(FSOUND_STREAM* stream, FSOUND_STREAMCALLBACK callback,
                                          void* userData) {
    if (SeamCall("FSOUND_Stream_SetSyncCallback", stream, callback, userData)) return 0;
    std::lock_guard<std::recursive_mutex> guard(LayerState().lock);
    if (!IsLive(stream)) return 0;
    stream->syncCallback = callback;
    stream->syncUser = userData;
    return 1;
}

signed char FSOUND_Stream_Close(FSOUND_STREAM* stream) {
    if (SeamCall("FSOUND_Stream_Close", stream)) return 0;
    std::lock_guard<std::recursive_mutex> guard(LayerState().lock);
    State& st = LayerState();
    auto it = std::find(st.streams.begin(), st.streams.end(), stream);
    if (stream == nullptr || it == st.streams.end()) return 0;
    st.streams.erase(it);
    Detach(stream);
    // What fell due before the call is still mixed, its callbacks made:
    // the mixer releases the stream at the call's frame. Nothing is waited
    // for; only the caller's bytes are copied.
    const uint64_t at = FrameNow();
    SwitchAt(stream, false, at);
    const bool due = stream->sounding || !stream->switches.empty();
    if (!due || at <= st.framesMixed.load(std::memory_order_relaxed)) {
        Destroy(stream);
        return 1;
    }
    stream->ownBytes.assign(stream->data, stream->data + stream->size);
    stream->data = stream->ownBytes.data();
    stream->closeFrame = at;
    st.closedStreams.push_back(stream);
    return 1;
}

signed char FSOUND_SetPaused(int channel, signed char paused) {
    if (SeamCall("FSOUND_SetPaused", channel, paused)) return 0;
    std::lock_guard<std::recursive_mutex> guard(LayerState().lock);
    if (!LayerState().running || !ValidChannel(channel) || ChannelAt(channel).stream == nullptr) return 0;
    // A stream pauses and resumes at the frame of the call, as it starts at
    // its play call's: what fell due before a pause is still mixed, and a
    // resume goes on from where the pause left it.
    SwitchAt(ChannelAt(channel).stream, paused == 0, FrameNow());
    return 1;
}

signed char FSOUND_StopSound(int channel) {
    if (SeamCall("FSOUND_StopSound", channel)) return 0;
    std::lock_guard<std::recursive_mutex> guard(LayerState().lock);
    if (!ValidChannel(channel) || ChannelAt(channel).stream == nullptr) return 0;
    // The channel is free at once; the stream falls silent at the call's
    // frame, after what fell due before it.
    FSOUND_STREAM* stream = ChannelAt(channel).stream;
    Detach(stream);
    SwitchAt(stream, false, FrameNow());
    return 1;
}
