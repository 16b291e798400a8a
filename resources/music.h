#pragma once
// dru_cMusic: plays one piece of music through the sound library. It holds
// the whole file in memory (the archive's cached copy, or its own buffer for
// a loose file), starts the sound system when it first needs it, opens the
// bytes as a stream or, failing that, as a tracker module, and starts it
// once.

#include <cstdint>

#include "kernel/ptr_array.h"
#include "platform/fmod3/fmod.h"
#include "resources/sample.h"
#include "resources/sync_entry.h"

class dru_cArchive;

class dru_cMusic {
public:
    dru_cMusic() = default;
    dru_cMusic(const dru_cMusic&) = delete;
    dru_cMusic& operator=(const dru_cMusic&) = delete;
    // Shuts down; the lists go after it, samples first.
    virtual ~dru_cMusic();

    // True when the sound system runs; a failed start is tried again.
    bool InitSound();
    // Unloads, then takes the file from `archive` (or the loose file when
    // null) and opens it as a stream or a module. False, silently, on any
    // failure.
    bool Load(const char* name, dru_cArchive* archive);
    // Starts what was loaded, once; a failed stream start is tried again.
    void Play();
    // Positions a stream; nothing for a module.
    void SetTime(int32_t ms);
    // Closes what Load opened and frees the player's own buffer; never the
    // archive's bytes. The sound system keeps running.
    void Unload();
    // Unload, ClearSamples and close the sound system; harmless twice.
    void Shutdown();
    void ClearSamples();

    // The sound library's stream callback, registered by Load for the end
    // and the sync points of a stream. Always 1.
    static signed char StreamCallback(FSOUND_STREAM* stream, void* buffer, int length, void* userData);

    // The loaded module, null when none; the music part registers its Zxx
    // callback on it.
    FMUSIC_MODULE* song = nullptr;
    bool soundReady = false;
    FSOUND_STREAM* stream = nullptr;
    // The file's bytes: the archive's cached copy, or a malloc block owned by
    // the player when `ownsData`.
    void* data = nullptr;
    bool ownsData = false;
    // -1 until Play starts something; then the stream's channel, or for a
    // module the library's success flag (1 or 0). Play does nothing at 0 or
    // more.
    int32_t channel = -1;
    bool startPaused = false;
    dru_cPtrArray<SyncEntry> syncCallbacks;
    dru_cPtrArray<dru_cSample> samples;
};
