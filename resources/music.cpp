#include "resources/music.h"

#include <cstdio>
#include <cstdlib>

#include "resources/archive.h"
#include "resources/file.h"

namespace {

constexpr int kMixRate = 44100;
constexpr int kSoftwareChannels = 32;
// FSOUND_NORMAL | FSOUND_LOADMEMORY | FSOUND_MPEGACCURATE: the name argument
// is the address of the bytes, and MP3 lengths are measured exactly.
constexpr unsigned int kStreamMode = FSOUND_NORMAL | FSOUND_LOADMEMORY | FSOUND_MPEGACCURATE;
constexpr unsigned int kModuleMode = FSOUND_LOADMEMORY;

}  // namespace

dru_cMusic::~dru_cMusic() { Shutdown(); }

bool dru_cMusic::InitSound() {
    if (!soundReady && FSOUND_Init(kMixRate, kSoftwareChannels, 0) != 0) soundReady = true;
    return soundReady;
}

bool dru_cMusic::Load(const char* name, dru_cArchive* archive) {
    Unload();
    if (name == nullptr) return false;

    int32_t size = 0;
    if (archive != nullptr) {
        // The archive keeps its cached copy; the player only borrows it.
        data = archive->Load(name);
        if (data != nullptr) {
            const dru_cArchiveEntry* entry = archive->FindEntry(name);
            size = entry != nullptr ? entry->size : 0;
        }
    } else if (FILE* f = std::fopen(name, "rb")) {
        dru_cFile reader;
        reader.Attach(f, true);
        data = reader.ReadAll();
        if (data != nullptr) {
            size = reader.GetSize();
            ownsData = true;
        }
    }
    if (data == nullptr) return false;
    if (!InitSound()) return false;

    const char* bytes = static_cast<const char*>(data);
    stream = FSOUND_Stream_Open(bytes, kStreamMode, 0, size);
    if (stream != nullptr) {
        FSOUND_Stream_SetEndCallback(stream, StreamCallback, this);
        FSOUND_Stream_SetSyncCallback(stream, StreamCallback, this);
        return true;
    }
    song = FMUSIC_LoadSongEx(bytes, 0, size, kModuleMode, nullptr, 0);
    return song != nullptr;
}

void dru_cMusic::Play() {
    if (channel >= 0) return;
    if (stream != nullptr) {
        // Started paused and unpaused at once, also after a failed start:
        // a failure leaves `channel` negative and the next call tries again.
        channel = FSOUND_Stream_PlayEx(FSOUND_FREE, stream, nullptr, 1);
        FSOUND_SetPaused(channel, startPaused ? 1 : 0);
    } else if (song != nullptr) {
        // 1 or 0: either way a module is started only once.
        channel = static_cast<signed char>(FMUSIC_PlaySong(song));
    }
}

void dru_cMusic::SetTime(int32_t ms) {
    if (stream != nullptr) FSOUND_Stream_SetTime(stream, ms);
}

void dru_cMusic::Unload() {
    // The stream reads `data`, and its sync callback reads the sync list on
    // the thread that mixes: once the close has returned no callback runs,
    // so both may go after it.
    if (stream != nullptr) {
        FSOUND_Stream_Close(stream);
        stream = nullptr;
    }
    if (song != nullptr) {
        FMUSIC_FreeSong(song);
        song = nullptr;
    }
    syncCallbacks.RemoveAll();
    if (ownsData) {
        std::free(data);
        ownsData = false;
    }
    data = nullptr;
    channel = -1;
}

void dru_cMusic::ClearSamples() { samples.RemoveAll(); }

void dru_cMusic::Shutdown() {
    Unload();
    ClearSamples();
    FSOUND_Close();
    soundReady = false;
}

signed char dru_cMusic::StreamCallback(FSOUND_STREAM*, void* buffer, int, void* userData) {
    // A null buffer marks the end of the stream.
    if (buffer == nullptr || userData == nullptr) return 1;
    const auto* b = static_cast<const unsigned char*>(buffer);
    const uint32_t index = uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
    const dru_cMusic* player = static_cast<const dru_cMusic*>(userData);
    if (index < player->syncCallbacks.count) {
        const SyncEntry* entry = player->syncCallbacks.items[index];
        if (entry != nullptr && entry->callback != nullptr) entry->callback();
    }
    return 1;
}
