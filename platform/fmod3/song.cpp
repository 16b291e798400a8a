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

struct FMUSIC_MODULE {
    openmpt_module* mod = nullptr;
    FMUSIC_CALLBACK zxx = nullptr;
    bool playing = false;
    // The output frame at which FMUSIC_PlaySong started it: frames mixed
    // before it hold none of this module.
    uint64_t startFrame = 0;
    int32_t lastOrder = -1;
    int32_t lastRow = -1;
    // Per effect number: 0 not yet classified, 1 another effect, 2 the Z
    // effect. The number a format gives Z is learnt from its effect letter
    // the first time the number is met.
    uint8_t effectKind[256] = {};
};

namespace platform::fmod3 {
namespace {

bool IsLive(FMUSIC_MODULE* song) {
    const auto& songs = LayerState().songs;
    return song != nullptr && std::find(songs.begin(), songs.end(), song) != songs.end();
}

void Destroy(FMUSIC_MODULE* song) {
    openmpt_module_destroy(song->mod);
    delete song;
}

bool IsZEffect(FMUSIC_MODULE* song, int32_t pattern, int32_t row, int32_t channel, uint8_t code) {
    if (song->effectKind[code] == 0) {
        const char* text = openmpt_module_format_pattern_row_channel_command(
            song->mod, pattern, row, channel, OPENMPT_MODULE_COMMAND_EFFECT);
        song->effectKind[code] = (text != nullptr && std::strcmp(text, "Z") == 0) ? 2 : 1;
        openmpt_free_string(text);
    }
    return song->effectKind[code] == 2;
}

void QueueRowCues(FMUSIC_MODULE* song, int32_t pattern, int32_t row) {
    std::vector<Cue>& cues = LayerState().cues;
    const int32_t channels = openmpt_module_get_num_channels(song->mod);
    for (int32_t ch = 0; ch < channels; ++ch) {
        const uint8_t code =
            openmpt_module_get_pattern_row_channel_command(song->mod, pattern, row, ch, OPENMPT_MODULE_COMMAND_EFFECT);
        if (code == 0 || !IsZEffect(song, pattern, row, ch, code)) continue;
        const uint8_t param = openmpt_module_get_pattern_row_channel_command(song->mod, pattern, row, ch,
                                                                             OPENMPT_MODULE_COMMAND_PARAMETER);
        if (cues.size() < kMaxCuesPerBlock) cues.push_back({song, param});
    }
}

// A row counts as new when the (order, row) position differs from the last
// one seen: a loop back to the start is a new row, a row held by a pattern
// delay is not.
void RenderSong(FMUSIC_MODULE* song, float* mix, float* scratch, uint32_t frames) {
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

}  // namespace

void RenderSongs(float* mix, float* scratch, uint64_t first, uint32_t frames) {
    State& s = LayerState();
    s.cues.clear();
    for (FMUSIC_MODULE* song : s.songs) {
        if (!song->playing) continue;
        // A module started inside this block begins at its own frame.
        const uint64_t late = song->startFrame > first ? song->startFrame - first : 0;
        if (late >= frames) continue;
        RenderSong(song, mix + late * 2, scratch, frames - uint32_t(late));
    }
    // A callback may free its module (or another): each cue checks that its
    // module is still loaded and still has a callback.
    for (const Cue& cue : s.cues)
        if (IsLive(cue.song) && cue.song->zxx != nullptr) cue.song->zxx(cue.song, cue.param);
    s.cues.clear();
}

void FreeAllSongs() {
    for (FMUSIC_MODULE* song : LayerState().songs) Destroy(song);
    LayerState().songs.clear();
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
    {
        std::lock_guard<std::recursive_mutex> guard(s.lock);
        if (!s.running) return nullptr;
    }
    // Parsed without the mixer's lock: reading a module (and working out
    // its length) can take longer than the output may wait.
    int error = 0;
    openmpt_module* mod = openmpt_module_create_from_memory2(data + offset, size_t(length), openmpt_log_func_silent,
                                                             nullptr, openmpt_error_func_ignore, nullptr, &error,
                                                             nullptr, nullptr);
    if (mod == nullptr) return nullptr;
    // Modules loop, as a module player does unless told otherwise.
    openmpt_module_set_repeat_count(mod, -1);
    auto* song = new FMUSIC_MODULE;
    song->mod = mod;
    std::lock_guard<std::recursive_mutex> guard(s.lock);
    // Closed meanwhile from another thread.
    if (!s.running) {
        Destroy(song);
        return nullptr;
    }
    s.songs.push_back(song);
    return song;
}

signed char FMUSIC_PlaySong(FMUSIC_MODULE* song) {
    if (SeamCall("FMUSIC_PlaySong", song)) return 0;
    std::lock_guard<std::recursive_mutex> guard(LayerState().lock);
    if (!IsLive(song)) return 0;
    openmpt_module_set_position_order_row(song->mod, 0, 0);
    song->lastOrder = -1;
    song->lastRow = -1;
    song->startFrame = FrameNow();
    song->playing = true;
    return 1;
}

signed char FMUSIC_FreeSong(FMUSIC_MODULE* song) {
    if (SeamCall("FMUSIC_FreeSong", song)) return 0;
    std::lock_guard<std::recursive_mutex> guard(LayerState().lock);
    auto& songs = LayerState().songs;
    auto it = std::find(songs.begin(), songs.end(), song);
    if (song == nullptr || it == songs.end()) return 0;
    songs.erase(it);
    Destroy(song);
    return 1;
}

signed char FMUSIC_SetZxxCallback(FMUSIC_MODULE* song, FMUSIC_CALLBACK callback) {
    if (SeamCall("FMUSIC_SetZxxCallback", song, callback)) return 0;
    std::lock_guard<std::recursive_mutex> guard(LayerState().lock);
    if (!IsLive(song)) return 0;
    song->zxx = callback;
    return 1;
}
