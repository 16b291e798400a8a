#include "tests/unit/resources/music_fake_fmod.h"

#include "platform/fmod3/fmod.h"

#include <cstdio>

namespace fakefmod {

// Starts from Script's default member values until a test changes it or calls Reset.
Script script;
std::vector<std::string> calls;
std::map<const void*, std::string> names;

namespace {

// Three one-byte objects whose distinct addresses serve as the stream, song and sample handles.
// Nothing here reads through them.
char streamTag, songTag, sampleTag;

// Pointers are logged raw and named when the log is read, so a test can
// name a pointer it learns only after the call.
std::string P(const void* p) {
    if (p == nullptr) return "0";
    char b[32];
    std::snprintf(b, sizeof b, "@%p@", p);
    return b;
}
std::string I(long long v) { return std::to_string(v); }
// Flags print in hexadecimal, for example 0x8000 as "0x8000".
std::string H(unsigned v) {
    char b[16];
    std::snprintf(b, sizeof b, "0x%x", v);
    return b;
}
// Joins the arguments with bare commas, so {"44100","32","0"} under FSOUND_Init becomes
// "FSOUND_Init(44100,32,0)".
void Record(const std::string& name, std::initializer_list<std::string> args) {
    std::string s = name + "(";
    bool first = true;
    for (const std::string& a : args) {
        s += (first ? "" : ",") + a;
        first = false;
    }
    calls.push_back(s + ")");
}

}  // namespace

FSOUND_STREAM* Stream() { return reinterpret_cast<FSOUND_STREAM*>(&streamTag); }
FMUSIC_MODULE* Song() { return reinterpret_cast<FMUSIC_MODULE*>(&songTag); }
FSOUND_SAMPLE* Sample() { return reinterpret_cast<FSOUND_SAMPLE*>(&sampleTag); }

std::vector<std::string> Log() {
    std::vector<std::string> out;
    for (const std::string& call : calls) {
        std::string named;
        size_t at = 0;
        while (true) {
            // Each '@' found here opens a pointer written by P, and the next '@' closes it.
            const size_t open = call.find('@', at);
            if (open == std::string::npos) break;
            const size_t close = call.find('@', open + 1);
            named += call.substr(at, open - at);
            const void* p = nullptr;
            // Reading with %p gives back the address that %p printed, and parsing stops at the
            // closing '@'.
            std::sscanf(call.c_str() + open + 1, "%p", &p);
            auto it = names.find(p);
            // A pointer with no entry in `names` is shown as "?".
            named += it != names.end() ? it->second : "?";
            at = close + 1;
        }
        // Appends whatever follows the last pointer, or the whole line if it held none.
        out.push_back(named + call.substr(at));
    }
    return out;
}

void Reset() {
    script = Script{};
    calls.clear();
    names = {{Stream(), "stream"}, {Song(), "song"}, {Sample(), "sample"}};
}

}  // namespace fakefmod

using namespace fakefmod;

signed char FSOUND_Init(int rate, int channels, unsigned int flags) {
    Record("FSOUND_Init", {I(rate), I(channels), I(flags)});
    return script.init;
}
void FSOUND_Close() { Record("FSOUND_Close", {}); }
// Returns script.stream, which is null unless a test sets it.
FSOUND_STREAM* FSOUND_Stream_Open(const char* data, unsigned int mode, int offset, int length) {
    Record("FSOUND_Stream_Open", {P(data), H(mode), I(offset), I(length)});
    return script.stream;
}
// The returned value is the channel the caller is told the stream plays on; it defaults to 3.
int FSOUND_Stream_PlayEx(int channel, FSOUND_STREAM* stream, FSOUND_DSPUNIT* dsp, signed char paused) {
    Record("FSOUND_Stream_PlayEx", {I(channel), P(stream), P(dsp), I(paused)});
    return script.playEx;
}
signed char FSOUND_Stream_SetTime(FSOUND_STREAM* stream, int ms) {
    Record("FSOUND_Stream_SetTime", {P(stream), I(ms)});
    return 1;
}
signed char FSOUND_Stream_SetEndCallback(FSOUND_STREAM* stream, FSOUND_STREAMCALLBACK cb, void* user) {
    // The callback is cast to a data pointer only so that it can be logged and named like any
    // other pointer.
    Record("FSOUND_Stream_SetEndCallback", {P(stream), P(reinterpret_cast<const void*>(cb)), P(user)});
    return 1;
}
signed char FSOUND_Stream_SetSyncCallback(FSOUND_STREAM* stream, FSOUND_STREAMCALLBACK cb, void* user) {
    Record("FSOUND_Stream_SetSyncCallback", {P(stream), P(reinterpret_cast<const void*>(cb)), P(user)});
    return 1;
}
signed char FSOUND_Stream_Close(FSOUND_STREAM* stream) {
    Record("FSOUND_Stream_Close", {P(stream)});
    return 1;
}
signed char FSOUND_SetPaused(int channel, signed char paused) {
    Record("FSOUND_SetPaused", {I(channel), I(paused)});
    return 1;
}
signed char FSOUND_StopSound(int channel) {
    Record("FSOUND_StopSound", {I(channel)});
    return 1;
}
void FSOUND_Sample_Free(FSOUND_SAMPLE* sample) { Record("FSOUND_Sample_Free", {P(sample)}); }
// Returns script.song, which is null unless a test sets it.
FMUSIC_MODULE* FMUSIC_LoadSongEx(const char* data, int offset, int length, unsigned int mode, const int* list,
                                 int count) {
    Record("FMUSIC_LoadSongEx", {P(data), I(offset), I(length), H(mode), P(list), I(count)});
    return script.song;
}
signed char FMUSIC_PlaySong(FMUSIC_MODULE* song) {
    Record("FMUSIC_PlaySong", {P(song)});
    return script.playSong;
}
signed char FMUSIC_FreeSong(FMUSIC_MODULE* song) {
    Record("FMUSIC_FreeSong", {P(song)});
    return 1;
}
