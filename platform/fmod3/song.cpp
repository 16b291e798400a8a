// Tracker modules through libopenmpt, and the Zxx-effect callback: after
// each mixed block the module's current row is compared with the last one
// seen, and every Z effect on a newly started row is reported once.

#include "platform/fmod3/fmod.h"
#include "platform/fmod3/fmod3_local.h"

// libopenmpt's C API decodes and renders the modules; it does not throw.
#include <libopenmpt/libopenmpt.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace platform::fmod3 {

struct Song {
    // What the caller holds and the callback is given.
    FMUSIC_MODULE* handle = nullptr;
    openmpt_module* mod = nullptr;
    FMUSIC_CALLBACK zxx = nullptr;
    // Played: the mixer adds it from the next block on.
    bool playing = false;
    int32_t lastOrder = -1;
    int32_t lastRow = -1;
    // What each effect number is in this module's format. The number a
    // format gives Z is learnt from its effect letter the first time the
    // number is met.
    enum class Effect : uint8_t { NotYetSeen, Other, Z };
    Effect effectKind[256] = {};
};

namespace {

// Lock held: the module a caller's handle names, null when none.
Song* Loaded(FMUSIC_MODULE* handle) { return Find(LayerState().songs, handle); }

void Destroy(Song* song) {
    openmpt_module_destroy(song->mod);
    delete song;
}

bool IsZEffect(Song* song, int32_t pattern, int32_t row, int32_t channel, uint8_t code) {
    using Effect = Song::Effect;
    if (song->effectKind[code] == Effect::NotYetSeen) {
        const char* text = openmpt_module_format_pattern_row_channel_command(
            song->mod, pattern, row, channel, OPENMPT_MODULE_COMMAND_EFFECT);
        song->effectKind[code] = (text != nullptr && std::strcmp(text, "Z") == 0) ? Effect::Z : Effect::Other;
        openmpt_free_string(text);
    }
    return song->effectKind[code] == Effect::Z;
}

void QueueRowCues(Song* song, int32_t pattern, int32_t row) {
    std::vector<Cue>& cues = LayerState().cues;
    const int32_t channels = openmpt_module_get_num_channels(song->mod);
    for (int32_t ch = 0; ch < channels; ++ch) {
        const uint8_t code =
            openmpt_module_get_pattern_row_channel_command(song->mod, pattern, row, ch, OPENMPT_MODULE_COMMAND_EFFECT);
        if (code == 0 || !IsZEffect(song, pattern, row, ch, code)) continue;
        const uint8_t param = openmpt_module_get_pattern_row_channel_command(song->mod, pattern, row, ch,
                                                                             OPENMPT_MODULE_COMMAND_PARAMETER);
        cues.push_back({song, param});
    }
}

// A row counts as new when the (order, row) position differs from the last
// one seen: a loop back to the start is a new row, a row held by a pattern
// delay is not.
void RenderSong(Song* song, float* mix, float* scratch, uint32_t frames) {
    const size_t got = openmpt_module_read_interleaved_float_stereo(song->mod, int32_t(kMixRate), frames, scratch);
    for (size_t i = 0; i < got * 2; ++i) mix[i] += scratch[i];
    // Modules loop for ever; one the library ends anyway falls silent.
    if (got < frames) {
        song->playing = false;
        return;
    }
    const int32_t order = openmpt_module_get_current_order(song->mod);
    const int32_t row = openmpt_module_get_current_row(song->mod);
    if (order == song->lastOrder && row == song->lastRow) return;
    song->lastOrder = order;
    song->lastRow = row;
    if (song->zxx != nullptr) QueueRowCues(song, openmpt_module_get_current_pattern(song->mod), row);
}

// Lock held: a freed module's cues still listed for the block being mixed
// are dropped, so none reaches its caller after the free.
void DropCues(Song* song) {
    for (Cue& cue : LayerState().cues)
        if (cue.song == song) cue.song = nullptr;
}

}  // namespace

void RenderSongs(float* mix, float* scratch, uint32_t frames) {
    State& s = LayerState();
    s.cues.clear();
    for (Song* song : s.songs)
        if (song->playing) RenderSong(song, mix, scratch, frames);
}

void MakeCueCallbacks() {
    // A callback may free a module (its own or another) or take its
    // callback away: DropCues clears a freed module's entries, so each is
    // looked at afresh.
    std::vector<Cue>& cues = LayerState().cues;
    for (size_t i = 0; i < cues.size(); ++i) {
        const Cue cue = cues[i];
        if (cue.song != nullptr && cue.song->zxx != nullptr) cue.song->zxx(cue.song->handle, cue.param);
    }
    cues.clear();
}

void FreeAllSongs() {
    State& s = LayerState();
    for (Song* song : s.songs) Destroy(song);
    s.songs.clear();
    s.cues.clear();
}

}  // namespace platform::fmod3

using namespace platform::fmod3;

FMUSIC_MODULE* FMUSIC_LoadSongEx(const char* data, int offset, int length, unsigned int mode,
                                 const int* sampleList, int sampleListCount) {
    if (SeamCall("FMUSIC_LoadSongEx", data, offset, length, Hex{mode}, sampleList, sampleListCount))
        return nullptr;
    if (data == nullptr || (mode & FSOUND_LOADMEMORY) == 0 || sampleList != nullptr || sampleListCount != 0 ||
        offset < 0 || length <= 0)
        return nullptr;
    State& s = LayerState();
    // Parsed without the mixer's lock, which is taken only to register the
    // module: reading a module (and working out its length) can take longer
    // than the output may wait, and a refused load waits for no one.
    int error = 0;
    openmpt_module* mod = openmpt_module_create_from_memory2(data + offset, size_t(length), openmpt_log_func_silent,
                                                             nullptr, openmpt_error_func_ignore, nullptr, &error,
                                                             nullptr, nullptr);
    if (mod == nullptr) return nullptr;
    // Modules loop, as a module player does unless told otherwise.
    openmpt_module_set_repeat_count(mod, -1);
    auto* song = new Song;
    song->mod = mod;
    std::lock_guard<std::recursive_mutex> guard(s.lock);
    // Not started, or closed meanwhile from another thread.
    if (!s.running) {
        Destroy(song);
        return nullptr;
    }
    song->handle = NewHandle<FMUSIC_MODULE>();
    s.songs.push_back(song);
    return song->handle;
}

signed char FMUSIC_PlaySong(FMUSIC_MODULE* module) {
    if (SeamCall("FMUSIC_PlaySong", module)) return 0;
    std::lock_guard<std::recursive_mutex> guard(LayerState().lock);
    CatchUp();
    Song* song = Loaded(module);
    if (song == nullptr) return 0;
    openmpt_module_set_position_order_row(song->mod, 0, 0);
    song->lastOrder = -1;
    song->lastRow = -1;
    song->playing = true;
    return 1;
}

signed char FMUSIC_FreeSong(FMUSIC_MODULE* module) {
    if (SeamCall("FMUSIC_FreeSong", module)) return 0;
    State& s = LayerState();
    std::lock_guard<std::recursive_mutex> guard(s.lock);
    CatchUp();
    Song* song = Loaded(module);
    if (song == nullptr) return 0;
    s.songs.erase(std::find(s.songs.begin(), s.songs.end(), song));
    DropCues(song);
    Destroy(song);
    return 1;
}

signed char FMUSIC_SetZxxCallback(FMUSIC_MODULE* module, FMUSIC_CALLBACK callback) {
    if (SeamCall("FMUSIC_SetZxxCallback", module, callback)) return 0;
    std::lock_guard<std::recursive_mutex> guard(LayerState().lock);
    CatchUp();
    Song* song = Loaded(module);
    if (song == nullptr) return 0;
    song->zxx = callback;
    return 1;
}
