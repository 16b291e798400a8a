// Tracker modules through libopenmpt, and the Zxx-effect callback: after
// each mixed block the module's current row is compared with the last one
// seen, and every Z effect on a newly started row is reported once.

#include "platform/fmod3/fmod.h"
#include "platform/fmod3/fmod3_local.h"

// libopenmpt's C API decodes and renders the modules; it does not throw.
#include <libopenmpt/libopenmpt.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

struct FMUSIC_MODULE {
    openmpt_module* mod = nullptr;
    FMUSIC_CALLBACK zxx = nullptr;
    bool playing = false;
    bool finished = false;
    bool looping = true;
    // Length of one pass, in seconds: a module that does not loop reports
    // its first row again while it renders its last ticks past the end.
    double duration = 0.0;
    int32_t lastOrder = -1;
    int32_t lastRow = -1;
    // Per effect number: 0 not yet classified, 1 another effect, 2 the Z
    // effect. The number a format gives Z is learnt from its effect letter
    // the first time the number is met.
    uint8_t effectKind[256] = {};
};

namespace platform::fmod3 {
namespace {

// Module files larger than this are refused before they are read.
constexpr long kMaxModuleFileBytes = 64L * 1024 * 1024;
// Z effects one block can report; a row holds one per channel at most, and
// a block starts at most one row per module at the tempi modules allow.
constexpr size_t kMaxCuesPerBlock = 1024;

struct Cue {
    FMUSIC_MODULE* song;
    uint8_t param;
};

std::vector<FMUSIC_MODULE*>& Songs() {
    static auto* songs = new std::vector<FMUSIC_MODULE*>;
    return *songs;
}

std::vector<Cue>& PendingCues() {
    static auto* cues = [] {
        auto* v = new std::vector<Cue>;
        v->reserve(kMaxCuesPerBlock);
        return v;
    }();
    return *cues;
}

bool IsLive(FMUSIC_MODULE* song) {
    const auto& songs = Songs();
    return song != nullptr && std::find(songs.begin(), songs.end(), song) != songs.end();
}

void Destroy(FMUSIC_MODULE* song) {
    openmpt_module_destroy(song->mod);
    delete song;
}

bool ReadFile(const char* name, std::vector<uint8_t>& bytes) {
    FILE* f = std::fopen(name, "rb");
    if (f == nullptr) return false;
    bool ok = std::fseek(f, 0, SEEK_END) == 0;
    const long size = ok ? std::ftell(f) : -1;
    ok = ok && size > 0 && size <= kMaxModuleFileBytes && std::fseek(f, 0, SEEK_SET) == 0;
    if (ok) {
        bytes.resize(size_t(size));
        ok = std::fread(bytes.data(), 1, bytes.size(), f) == bytes.size();
    }
    std::fclose(f);
    return ok;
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
    const int32_t channels = openmpt_module_get_num_channels(song->mod);
    for (int32_t ch = 0; ch < channels; ++ch) {
        const uint8_t code =
            openmpt_module_get_pattern_row_channel_command(song->mod, pattern, row, ch, OPENMPT_MODULE_COMMAND_EFFECT);
        if (code == 0 || !IsZEffect(song, pattern, row, ch, code)) continue;
        const uint8_t param = openmpt_module_get_pattern_row_channel_command(song->mod, pattern, row, ch,
                                                                             OPENMPT_MODULE_COMMAND_PARAMETER);
        if (PendingCues().size() < kMaxCuesPerBlock) PendingCues().push_back({song, param});
    }
}

// A row counts as new when the (order, row) position differs from the last
// one seen: a loop back to the start is a new row, a row held by a pattern
// delay is not. A module that has ended, or that plays past its end
// without looping, reports nothing more.
void RenderSong(FMUSIC_MODULE* song, float* mix, float* scratch, uint32_t frames) {
    const size_t got = openmpt_module_read_interleaved_float_stereo(song->mod, int32_t(kMixRate), frames, scratch);
    for (size_t i = 0; i < got * 2; ++i) mix[i] += scratch[i];
    if (got < frames) {
        song->finished = true;
        song->playing = false;
        return;
    }
    if (!song->looping && openmpt_module_get_position_seconds(song->mod) >= song->duration) return;
    const int32_t order = openmpt_module_get_current_order(song->mod);
    const int32_t row = openmpt_module_get_current_row(song->mod);
    if (order == song->lastOrder && row == song->lastRow) return;
    song->lastOrder = order;
    song->lastRow = row;
    if (song->zxx != nullptr) QueueRowCues(song, openmpt_module_get_current_pattern(song->mod), row);
}

}  // namespace

void RenderSongs(float* mix, float* scratch, uint32_t frames) {
    std::vector<Cue>& cues = PendingCues();
    cues.clear();
    for (FMUSIC_MODULE* song : Songs())
        if (song->playing) RenderSong(song, mix, scratch, frames);
    // A callback may free its module (or another): each cue checks that its
    // module is still loaded and still has a callback.
    for (const Cue& cue : cues)
        if (IsLive(cue.song) && cue.song->zxx != nullptr) cue.song->zxx(cue.song, cue.param);
    cues.clear();
}

void FreeAllSongs() {
    for (FMUSIC_MODULE* song : Songs()) Destroy(song);
    Songs().clear();
}

}  // namespace platform::fmod3

using namespace platform::fmod3;

FMUSIC_MODULE* FMUSIC_LoadSongEx(const char* nameOrData, int offset, int length, unsigned int mode,
                                 const int* sampleList, int sampleListCount) {
    if (SeamCall("FMUSIC_LoadSongEx", nameOrData, offset, length, Hex{mode},
                 sampleList, sampleListCount))
        return nullptr;
    if (nameOrData == nullptr || sampleList != nullptr || sampleListCount != 0) return nullptr;
    std::vector<uint8_t> file;
    const void* bytes = nullptr;
    size_t size = 0;
    if (mode & FSOUND_LOADMEMORY) {
        if (offset < 0 || length <= 0) return nullptr;
        bytes = nameOrData + offset;
        size = size_t(length);
    } else {
        if (!ReadFile(nameOrData, file)) return nullptr;
        bytes = file.data();
        size = file.size();
    }
    std::lock_guard<std::recursive_mutex> guard(MixLock());
    if (!SystemRunning()) return nullptr;
    int error = 0;
    openmpt_module* mod = openmpt_module_create_from_memory2(bytes, size, openmpt_log_func_silent, nullptr,
                                                             openmpt_error_func_ignore, nullptr, &error, nullptr,
                                                             nullptr);
    if (mod == nullptr) return nullptr;
    // Modules loop, as a module player does unless told otherwise.
    openmpt_module_set_repeat_count(mod, -1);
    auto* song = new FMUSIC_MODULE;
    song->mod = mod;
    song->duration = openmpt_module_get_duration_seconds(mod);
    Songs().push_back(song);
    return song;
}

signed char FMUSIC_PlaySong(FMUSIC_MODULE* song) {
    if (SeamCall("FMUSIC_PlaySong", song)) return 0;
    std::lock_guard<std::recursive_mutex> guard(MixLock());
    if (!IsLive(song)) return 0;
    openmpt_module_set_position_order_row(song->mod, 0, 0);
    song->lastOrder = -1;
    song->lastRow = -1;
    song->finished = false;
    song->playing = true;
    return 1;
}

signed char FMUSIC_StopSong(FMUSIC_MODULE* song) {
    if (SeamCall("FMUSIC_StopSong", song)) return 0;
    std::lock_guard<std::recursive_mutex> guard(MixLock());
    if (!IsLive(song)) return 0;
    song->playing = false;
    return 1;
}

signed char FMUSIC_FreeSong(FMUSIC_MODULE* song) {
    if (SeamCall("FMUSIC_FreeSong", song)) return 0;
    std::lock_guard<std::recursive_mutex> guard(MixLock());
    auto& songs = Songs();
    auto it = std::find(songs.begin(), songs.end(), song);
    if (song == nullptr || it == songs.end()) return 0;
    songs.erase(it);
    Destroy(song);
    return 1;
}

signed char FMUSIC_SetLooping(FMUSIC_MODULE* song, signed char looping) {
    if (SeamCall("FMUSIC_SetLooping", song, looping)) return 0;
    std::lock_guard<std::recursive_mutex> guard(MixLock());
    if (!IsLive(song)) return 0;
    song->looping = looping != 0;
    openmpt_module_set_repeat_count(song->mod, song->looping ? -1 : 0);
    return 1;
}

signed char FMUSIC_IsFinished(FMUSIC_MODULE* song) {
    if (SeamCall("FMUSIC_IsFinished", song)) return 0;
    std::lock_guard<std::recursive_mutex> guard(MixLock());
    return IsLive(song) && song->finished ? 1 : 0;
}

signed char FMUSIC_IsPlaying(FMUSIC_MODULE* song) {
    if (SeamCall("FMUSIC_IsPlaying", song)) return 0;
    std::lock_guard<std::recursive_mutex> guard(MixLock());
    return IsLive(song) && song->playing ? 1 : 0;
}

signed char FMUSIC_SetZxxCallback(FMUSIC_MODULE* song, FMUSIC_CALLBACK callback) {
    if (SeamCall("FMUSIC_SetZxxCallback", song, callback)) return 0;
    std::lock_guard<std::recursive_mutex> guard(MixLock());
    if (!IsLive(song)) return 0;
    song->zxx = callback;
    return 1;
}
