// Streams decoded by libsndfile from the caller's memory, the
// software channels they play on, and the stream callbacks: the end of a
// stream (null buffer) and its sync points (WAV cue points).

#include "platform/fmod3/fmod.h"
#include "platform/fmod3/fmod3_local.h"

// libsndfile decodes WAV, FLAC, Ogg Vorbis and MP3 through virtual I/O.
#include <sndfile.h>

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstring>
#include <iterator>
#include <limits>
#include <memory>
#include <vector>

namespace platform::fmod3 {

struct Stream {
    // What the caller holds and the callbacks are given.
    FSOUND_STREAM* handle = nullptr;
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
    // Sync points in source frames, rising (a point's index is its rank
    // here), and the next one to pass.
    std::vector<uint32_t> syncPoints;
    size_t nextSyncPoint = 0;

    // Decoded source frames not yet used, and the next frame's index.
    std::vector<float> decoded;
    size_t decodedFrames = 0;
    size_t decodedAt = 0;
    sf_count_t nextFrame = 0;

    // Linear resampling from the source rate to the mixing rate between
    // the source frames a and b; a is frame `aFrame` of the source.
    sf_count_t aFrame = 0;
    double step = 1.0;
    double phase = 0.0;
    float a[2] = {};
    float b[2] = {};
    bool primed = false;
    bool draining = false;
    bool ended = false;

    int channel = -1;
    // Played and not paused: the mixer adds it from the next block on.
    bool sounding = false;
};

namespace {

constexpr sf_count_t kDecodeFrames = 256;
constexpr int kMaxSourceChannels = 8;
constexpr int kMinRate = 1000;
constexpr int kMaxRate = 384000;

// Lock held: the stream a caller's handle names, null when none.
Stream* Opened(FSOUND_STREAM* handle) { return Find(LayerState().streams, handle); }

bool ValidChannel(int channel) { return channel >= 0 && channel < LayerState().channelCount; }

Stream*& ChannelAt(int channel) { return LayerState().channels[channel]; }

// Virtual I/O over the caller's bytes.
sf_count_t MemLength(void* user) { return static_cast<Stream*>(user)->size; }
sf_count_t MemSeek(sf_count_t offset, int whence, void* user) {
    if (whence != SEEK_SET && whence != SEEK_CUR && whence != SEEK_END) return -1;
    auto* s = static_cast<Stream*>(user);
    const sf_count_t base = whence == SEEK_CUR ? s->at : whence == SEEK_END ? s->size : 0;
    const sf_count_t to = base + offset;
    if (to < 0 || to > s->size) return -1;
    s->at = to;
    return to;
}
sf_count_t MemRead(void* out, sf_count_t count, void* user) {
    auto* s = static_cast<Stream*>(user);
    const sf_count_t n = std::max<sf_count_t>(0, std::min(count, s->size - s->at));
    if (n > 0) std::memcpy(out, s->data + s->at, size_t(n));
    s->at += n;
    return n;
}
sf_count_t MemWrite(const void*, sf_count_t, void*) { return 0; }
sf_count_t MemTell(void* user) { return static_cast<Stream*>(user)->at; }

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

// A WAV file's cue points are the stream's sync points, every one the
// decoder read: the list is asked for at its own length (the library's
// fixed-size list holds only the first 100). A file cannot ask for more
// room than its own cue chunk, which the decoder has read already.
void ReadSyncPoints(Stream* s) {
    uint32_t count = 0;
    if (sf_command(s->file, SFC_GET_CUE_COUNT, &count, sizeof(count)) == 0 || count == 0) return;
    constexpr size_t kFirst = offsetof(SF_CUES, cue_points);
    if (count > (size_t(INT_MAX) - kFirst) / sizeof(SF_CUE_POINT)) return;
    std::vector<unsigned char> list(kFirst + size_t(count) * sizeof(SF_CUE_POINT));
    if (sf_command(s->file, SFC_GET_CUE, list.data(), int(list.size())) == 0) return;
    uint32_t got = 0;
    std::memcpy(&got, list.data(), sizeof(got));
    got = std::min(got, count);
    s->syncPoints.reserve(got);
    for (uint32_t i = 0; i < got; ++i) {
        SF_CUE_POINT point;
        std::memcpy(&point, list.data() + kFirst + size_t(i) * sizeof(SF_CUE_POINT), sizeof(point));
        s->syncPoints.push_back(point.position);
    }
    std::sort(s->syncPoints.begin(), s->syncPoints.end());
}

void Destroy(Stream* s) {
    if (s->file != nullptr) sf_close(s->file);
    delete s;
}

// Off its channel; whether it sounds is left to the caller.
void Detach(Stream* s) {
    if (ValidChannel(s->channel) && ChannelAt(s->channel) == s) ChannelAt(s->channel) = nullptr;
    s->channel = -1;
}

void Rewind(Stream* s, sf_count_t frame) {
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
bool Fetch(Stream* s, float out[2]) {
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
    ++s->nextFrame;
    return true;
}

// Mixing thread: a callback at `frame` of the block. The block's callbacks
// are kept in frame order: a stream's own come in order, and one rendered
// later goes before the others' later ones.
void Queue(Stream* s, uint32_t frame, uint32_t point) {
    std::vector<StreamEvent>& events = LayerState().events;
    events.push_back({s, frame, point});
    for (size_t i = events.size() - 1; i > 0 && events[i - 1].frame > frame; --i) std::swap(events[i - 1], events[i]);
}

// Mixing thread: the sync points up to source frame `upTo`, at `frame` of
// the block.
void PassSyncPoints(Stream* s, uint32_t frame, sf_count_t upTo) {
    while (s->nextSyncPoint < s->syncPoints.size() && s->syncPoints[s->nextSyncPoint] <= upTo) {
        Queue(s, frame, uint32_t(s->nextSyncPoint));
        ++s->nextSyncPoint;
    }
}

// At its end a stream falls silent and leaves its channel. The sync points
// not passed yet come first: those on its last frames, which a source
// faster than the mixing rate steps over, and those at or past its end.
void Finish(Stream* s, uint32_t frame) {
    PassSyncPoints(s, frame, std::numeric_limits<sf_count_t>::max());
    s->ended = true;
    s->sounding = false;
    Detach(s);
    Queue(s, frame, StreamEvent::kEnd);
}

// Mixing thread: adds up to `frames` frames of the stream to `mix`. A sync
// point is passed at the first output frame whose source frame `a` has
// reached it: the decoder reads a frame ahead, for the interpolation.
void RenderStream(Stream* s, float* mix, uint32_t frames) {
    if (!s->primed) {
        s->primed = true;
        if (!Fetch(s, s->a)) return Finish(s, 0);
        s->aFrame = s->nextFrame - 1;
        if (!Fetch(s, s->b)) {
            std::copy(s->a, s->a + 2, s->b);
            s->draining = true;
        }
    }
    for (uint32_t i = 0; i < frames; ++i) {
        PassSyncPoints(s, i, s->aFrame);
        const float t = float(s->phase);
        mix[i * 2] += s->a[0] + (s->b[0] - s->a[0]) * t;
        mix[i * 2 + 1] += s->a[1] + (s->b[1] - s->a[1]) * t;
        s->phase += s->step;
        while (s->phase >= 1.0) {
            s->phase -= 1.0;
            if (s->draining) return Finish(s, i);
            std::copy(s->b, s->b + 2, s->a);
            ++s->aFrame;
            if (!Fetch(s, s->b)) {
                std::copy(s->a, s->a + 2, s->b);
                s->draining = true;
            }
        }
    }
}

// Reads the stream's header and its sync points; false when it is not a
// stream the layer plays.
bool OpenDecoder(Stream* s) {
    s->file = sf_open_virtual(&kMemoryIo, SFM_READ, &s->info, s);
    if (s->file == nullptr) return false;
    if (!IsStreamFormat(s->info)) return false;
    s->decoded.resize(size_t(kDecodeFrames) * size_t(s->info.channels));
    s->step = double(s->info.samplerate) / double(kMixRate);
    ReadSyncPoints(s);
    return true;
}

// Lock held: a closed stream's callbacks still listed for the block being
// mixed are dropped, so none reaches its caller after the close.
void DropEvents(Stream* s) {
    for (StreamEvent& e : LayerState().events)
        if (e.stream == s) e.stream = nullptr;
}

}  // namespace

void RenderStreams(float* mix, uint32_t frames) {
    State& st = LayerState();
    st.events.clear();
    for (Stream* s : st.streams)
        if (s->sounding) RenderStream(s, mix, frames);
}

void MakeStreamCallbacks() {
    // A callback may close a stream (its own or another): DropEvents clears
    // that stream's entries, so each is looked at afresh.
    std::vector<StreamEvent>& events = LayerState().events;
    for (size_t i = 0; i < events.size(); ++i) {
        const StreamEvent e = events[i];
        if (e.stream == nullptr) continue;
        Stream& s = *e.stream;
        if (e.point == StreamEvent::kEnd) {
            if (s.endCallback != nullptr) s.endCallback(s.handle, nullptr, 0, s.endUser);
        } else if (s.syncCallback != nullptr) {
            uint8_t index[4] = {uint8_t(e.point), uint8_t(e.point >> 8), uint8_t(e.point >> 16),
                                uint8_t(e.point >> 24)};
            s.syncCallback(s.handle, index, 4, s.syncUser);
        }
    }
    events.clear();
}

void FreeAllStreams() {
    State& st = LayerState();
    std::fill(std::begin(st.channels), std::end(st.channels), nullptr);
    for (Stream* s : st.streams) Destroy(s);
    st.streams.clear();
    st.events.clear();
}

}  // namespace platform::fmod3

using namespace platform::fmod3;

FSOUND_STREAM* FSOUND_Stream_Open(const char* data, unsigned int mode, int offset, int length) {
    if (SeamCall("FSOUND_Stream_Open", data, Hex{mode}, offset, length)) return nullptr;
    if (data == nullptr || (mode & FSOUND_LOADMEMORY) == 0 || offset < 0 || length <= 0) return nullptr;
    State& st = LayerState();
    // The header is read without the mixer's lock, which is taken only to
    // register the stream: reading it can take longer than the output may
    // wait, and a refused open waits for no one.
    std::unique_ptr<Stream, void (*)(Stream*)> s(new Stream, Destroy);
    s->data = reinterpret_cast<const uint8_t*>(data) + offset;
    s->size = length;
    if (!OpenDecoder(s.get())) return nullptr;
    std::lock_guard<std::recursive_mutex> guard(st.lock);
    // Not started, or closed meanwhile from another thread.
    if (!st.running) return nullptr;
    s->handle = NewHandle<FSOUND_STREAM>();
    st.streams.push_back(s.get());
    return s.release()->handle;
}

int FSOUND_Stream_PlayEx(int channel, FSOUND_STREAM* handle, FSOUND_DSPUNIT* dsp, signed char startPaused) {
    if (SeamCall("FSOUND_Stream_PlayEx", channel, handle, dsp, startPaused))
        return -1;
    std::lock_guard<std::recursive_mutex> guard(LayerState().lock);
    CatchUp();
    Stream* stream = Opened(handle);
    if (stream == nullptr || dsp != nullptr) return -1;
    if (channel == FSOUND_FREE) {
        channel = -1;
        for (int c = 0; c < LayerState().channelCount && channel < 0; ++c)
            if (ChannelAt(c) == nullptr) channel = c;
    }
    if (!ValidChannel(channel)) return -1;
    // A stream that played to its end starts again from the beginning. The
    // seek is the one step that can fail, so it comes before anything
    // changes: a failed play leaves every channel as it was.
    if (stream->ended) {
        if (sf_seek(stream->file, 0, SEEK_SET) < 0) return -1;
        Rewind(stream, 0);
    }
    Stream* replaced = ChannelAt(channel);
    if (replaced != nullptr && replaced != stream) {
        Detach(replaced);
        replaced->sounding = false;
    }
    Detach(stream);
    ChannelAt(channel) = stream;
    stream->channel = channel;
    stream->sounding = startPaused == 0;
    return channel;
}

signed char FSOUND_Stream_SetTime(FSOUND_STREAM* handle, int ms) {
    if (SeamCall("FSOUND_Stream_SetTime", handle, ms)) return 0;
    std::lock_guard<std::recursive_mutex> guard(LayerState().lock);
    CatchUp();
    Stream* stream = Opened(handle);
    if (stream == nullptr || ms < 0) return 0;
    const sf_count_t frame = sf_count_t(ms) * stream->info.samplerate / 1000;
    if (frame >= stream->info.frames) return 0;
    if (sf_seek(stream->file, frame, SEEK_SET) < 0) return 0;
    Rewind(stream, frame);
    return 1;
}

signed char FSOUND_Stream_SetEndCallback(FSOUND_STREAM* handle, FSOUND_STREAMCALLBACK callback, void* userData) {
    if (SeamCall("FSOUND_Stream_SetEndCallback", handle, callback, userData)) return 0;
    std::lock_guard<std::recursive_mutex> guard(LayerState().lock);
    CatchUp();
    Stream* stream = Opened(handle);
    if (stream == nullptr) return 0;
    stream->endCallback = callback;
    stream->endUser = userData;
    return 1;
}

signed char FSOUND_Stream_SetSyncCallback(FSOUND_STREAM* handle, FSOUND_STREAMCALLBACK callback,
                                          void* userData) {
    if (SeamCall("FSOUND_Stream_SetSyncCallback", handle, callback, userData)) return 0;
    std::lock_guard<std::recursive_mutex> guard(LayerState().lock);
    CatchUp();
    Stream* stream = Opened(handle);
    if (stream == nullptr) return 0;
    stream->syncCallback = callback;
    stream->syncUser = userData;
    return 1;
}

signed char FSOUND_Stream_Close(FSOUND_STREAM* handle) {
    if (SeamCall("FSOUND_Stream_Close", handle)) return 0;
    State& st = LayerState();
    std::lock_guard<std::recursive_mutex> guard(st.lock);
    CatchUp();
    Stream* stream = Opened(handle);
    if (stream == nullptr) return 0;
    st.streams.erase(std::find(st.streams.begin(), st.streams.end(), stream));
    Detach(stream);
    DropEvents(stream);
    Destroy(stream);
    return 1;
}

signed char FSOUND_SetPaused(int channel, signed char paused) {
    if (SeamCall("FSOUND_SetPaused", channel, paused)) return 0;
    std::lock_guard<std::recursive_mutex> guard(LayerState().lock);
    CatchUp();
    if (!LayerState().running || !ValidChannel(channel) || ChannelAt(channel) == nullptr) return 0;
    // A resumed stream goes on from where the pause left it.
    ChannelAt(channel)->sounding = paused == 0;
    return 1;
}

signed char FSOUND_StopSound(int channel) {
    if (SeamCall("FSOUND_StopSound", channel)) return 0;
    std::lock_guard<std::recursive_mutex> guard(LayerState().lock);
    CatchUp();
    if (!ValidChannel(channel) || ChannelAt(channel) == nullptr) return 0;
    Stream* stream = ChannelAt(channel);
    Detach(stream);
    stream->sounding = false;
    return 1;
}
