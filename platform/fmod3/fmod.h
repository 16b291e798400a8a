#pragma once
// The FMOD 3 sound-library subset the program calls: sound system start and
// stop, streams and tracker modules opened from memory, playback, stream
// positioning, stream callbacks, and the module's Zxx-effect callback.
// Implemented on Linux over libopenmpt (modules), libsndfile (streams) and
// SDL2 audio (output).

#include <cstdint>

// Opaque handles: only pointers to them cross the interface.
struct FSOUND_STREAM;
struct FSOUND_SAMPLE;
struct FSOUND_DSPUNIT;
struct FMUSIC_MODULE;

// Stream callback: the stream, a buffer (null at the end of the stream; at a
// sync point, four bytes holding the point's index, little-endian), the
// buffer's length in bytes, and the user value given at registration.
typedef signed char (*FSOUND_STREAMCALLBACK)(FSOUND_STREAM* stream, void* buffer, int length,
                                             void* userData);

// Module callback: the playing module and the effect's parameter byte.
typedef void (*FMUSIC_CALLBACK)(FMUSIC_MODULE* module, unsigned char param);

// Sample and stream mode flags.
enum : unsigned int {
    FSOUND_LOOP_OFF = 0x00000001,
    FSOUND_LOOP_NORMAL = 0x00000002,
    FSOUND_8BITS = 0x00000008,
    FSOUND_16BITS = 0x00000010,
    FSOUND_MONO = 0x00000020,
    FSOUND_STEREO = 0x00000040,
    FSOUND_UNSIGNED = 0x00000080,
    FSOUND_SIGNED = 0x00000100,
    FSOUND_LOADMEMORY = 0x00008000,
    FSOUND_MPEGACCURATE = 0x00020000,
    FSOUND_NORMAL = FSOUND_16BITS | FSOUND_SIGNED | FSOUND_MONO,
};

// Channel index asking for any free channel.
enum : int { FSOUND_FREE = -1 };

// Starts the sound system: mixing rate (only 44100 is offered), software
// channels (1..32) and init flags (none are offered). Non-zero on success;
// without an audio device the output is silent but keeps real time.
signed char FSOUND_Init(int mixRate, int maxSoftwareChannels, unsigned int flags);
// Stops output and releases every stream and module still open. Harmless
// when the system is not running, again, and after main has returned.
void FSOUND_Close();

// Opens a stream (WAV, FLAC, Ogg Vorbis, MP3). With FSOUND_LOADMEMORY,
// `nameOrData` is the address of `length` bytes (from `offset`) that must
// stay valid until the stream is closed; otherwise it is a file name. Null
// when the bytes are not a stream (tracker modules are refused).
FSOUND_STREAM* FSOUND_Stream_Open(const char* nameOrData, unsigned int mode, int offset, int length);
// Starts a stream on `channel` (FSOUND_FREE: any free one). The channel,
// or -1 on failure. A stream plays on one channel at a time.
int FSOUND_Stream_PlayEx(int channel, FSOUND_STREAM* stream, FSOUND_DSPUNIT* dsp,
                         signed char startPaused);
signed char FSOUND_Stream_SetTime(FSOUND_STREAM* stream, int ms);
signed char FSOUND_Stream_SetEndCallback(FSOUND_STREAM* stream, FSOUND_STREAMCALLBACK callback,
                                         void* userData);
signed char FSOUND_Stream_SetSyncCallback(FSOUND_STREAM* stream, FSOUND_STREAMCALLBACK callback,
                                          void* userData);
signed char FSOUND_Stream_Close(FSOUND_STREAM* stream);

signed char FSOUND_SetPaused(int channel, signed char paused);
signed char FSOUND_GetPaused(int channel);
signed char FSOUND_IsPlaying(int channel);
signed char FSOUND_StopSound(int channel);
void FSOUND_Sample_Free(FSOUND_SAMPLE* sample);

// Loads a tracker module (XM, IT, S3M, MOD and the other formats the module
// library reads). With FSOUND_LOADMEMORY, `nameOrData` is the address of
// `length` bytes (from `offset`), copied before the call returns. The
// sample list is not offered and must be null. Null when not a module.
FMUSIC_MODULE* FMUSIC_LoadSongEx(const char* nameOrData, int offset, int length, unsigned int mode,
                                 const int* sampleList, int sampleListCount);
// Starts a module from its beginning; it loops until stopped or freed
// unless looping was switched off.
signed char FMUSIC_PlaySong(FMUSIC_MODULE* module);
signed char FMUSIC_StopSong(FMUSIC_MODULE* module);
// Stops and releases a module; after it returns, no callback for it runs.
signed char FMUSIC_FreeSong(FMUSIC_MODULE* module);
signed char FMUSIC_SetLooping(FMUSIC_MODULE* module, signed char looping);
// A module that does not loop has played to its end.
signed char FMUSIC_IsFinished(FMUSIC_MODULE* module);
signed char FMUSIC_IsPlaying(FMUSIC_MODULE* module);
// Registers the callback called, on the mixing thread, once for every Zxx
// effect on each row as the row starts playing (null: none).
signed char FMUSIC_SetZxxCallback(FMUSIC_MODULE* module, FMUSIC_CALLBACK callback);
