#pragma once
// The FMOD 3 sound-library subset the program calls: sound system start and
// stop, streams and tracker modules opened from memory, playback, stream
// positioning, stream callbacks, and the module's Zxx-effect callback.
// Implemented on Linux over libopenmpt (modules), libsndfile (streams) and
// SDL2 audio (output).
//
// Threads: one thread starts the system and closes it (FSOUND_Init,
// FSOUND_Close); any thread may make the other calls. Callbacks run, with
// the mixer's lock held, on the thread that mixes: the output's own (SDL's
// audio thread, or the silent output's), or, on the silent output, the
// thread of any call that acts on the sound (all below but FSOUND_Init,
// FSOUND_Close, FSOUND_Stream_Open, FMUSIC_LoadSongEx and
// FSOUND_Sample_Free). That output mixes by its clock every few
// milliseconds, so such a call nearly always finds a few frames due and
// mixes them first, their callbacks included (below). Every call but
// FSOUND_Sample_Free takes the lock (a load only once it has read its
// bytes), so it waits while another thread mixes: a block, or a whole
// catch-up on the output's thread or a caller's. FSOUND_Close stops the
// output first, and so waits at most for what the output is mixing: a
// block on the silent output, one buffer of SDL's device (two blocks,
// about 12 ms) on a sound card. A callback that blocks holds up the
// music, which then catches up. A callback may make any call below except
// FSOUND_Close, which it is refused (0): a close waits for the output's
// thread to stop, and that thread is the callback's own, or, for a
// callback that a caller's catch-up makes, one waiting for the lock the
// callback's thread holds.
//
// Every call acts at the output frame of its call and is final there: what
// its result says holds from that frame on. Without a sound card the
// silent output keeps the clock's time; after a stall (the process stopped,
// the machine busy, a callback that blocked) it is behind its clock and
// mixes everything that fell due at once. A call that acts on the sound
// made while it is behind first mixes, on the calling thread, up to the
// frame the clock has reached, making the callbacks due before it there,
// in order, and then acts: a second of music behind costs the caller a few
// milliseconds, a minute of it well under a second, and a call on another
// thread meanwhile waits as long.
//
// A call from a callback acts at the frame after the block being mixed:
// the block plays out as it was mixed, and each of its other callbacks
// goes to the callback registered when its turn comes: none for a stream
// or module the call released or whose callback it removed. A block's
// callbacks come in this order: first the streams' (their sync points and
// ends) by frame, across streams (at one frame, a stream's points before
// its end, and the streams in the order they were opened), then the
// modules' Zxx callbacks, whose rows are seen as the block ends (modules
// in the order they were loaded, a row's effects by channel). Once a call
// that releases a stream or module (FSOUND_Stream_Close, FMUSIC_FreeSong,
// FSOUND_Close) has returned, no callback for it runs, and what its
// callbacks read may be released.
//
// Handles are numbers the layer never gives out twice in a process, not
// addresses: once its stream or module is released, a handle is refused
// by every call (which fails and acts on no stream or module, though on
// the silent output it first mixes what fell due, as every call does) for
// the rest of the process, and never names a stream or module opened
// later.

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

// Mode flags.
enum : unsigned int {
    // 16-bit signed mono samples (0x10 | 0x100 | 0x20).
    FSOUND_NORMAL = 0x00000130,
    // The name argument is the address of the data.
    FSOUND_LOADMEMORY = 0x00008000,
    // Exact positions in MP3 streams.
    FSOUND_MPEGACCURATE = 0x00020000,
};

// Channel index asking for any free channel.
enum : int { FSOUND_FREE = -1 };

// Starts the sound system: mixing rate (only 44100 is offered), software
// channels (1..32) and init flags (none are offered); anything else is
// refused (0). Non-zero on success, and when it runs already; without an
// audio device the output is silent but keeps real time.
signed char FSOUND_Init(int mixRate, int maxSoftwareChannels, unsigned int flags);
// Stops output and releases every stream and module still open. It never
// waits for a catch-up: what fell due and was not mixed yet is dropped, and
// its callbacks are never made. Harmless (non-zero) when the system is not
// running, again, and after main has returned; refused (0) from a callback.
signed char FSOUND_Close();

// Opens a stream (WAV, FLAC, Ogg Vorbis, MP3) from memory: with
// FSOUND_LOADMEMORY, `data` is the address of `length` bytes (from
// `offset`) that must stay valid until the stream is closed. Null when the
// bytes are not a stream (tracker modules are refused) or not in memory.
FSOUND_STREAM* FSOUND_Stream_Open(const char* data, unsigned int mode, int offset, int length);
// Starts a stream on `channel` (FSOUND_FREE: any free one) at the moment
// of the call, or, started paused, at the moment FSOUND_SetPaused resumes
// it; a stream on that channel stops there. The channel, or -1 on failure,
// which changes nothing. A stream plays on one channel at a time.
int FSOUND_Stream_PlayEx(int channel, FSOUND_STREAM* stream, FSOUND_DSPUNIT* dsp,
                         signed char startPaused);
signed char FSOUND_Stream_SetTime(FSOUND_STREAM* stream, int ms);
signed char FSOUND_Stream_SetEndCallback(FSOUND_STREAM* stream, FSOUND_STREAMCALLBACK callback,
                                         void* userData);
// The sync points are a WAV file's cue points: every one the decoder reads
// (it reads none from a file that lists more than 2,500). A point's index
// is its rank by frame among the file's points, the earliest 0, not its
// place in the file's list. Each is reported in the block that plays its
// frame; those at or past the stream's last frame just before its end.
signed char FSOUND_Stream_SetSyncCallback(FSOUND_STREAM* stream, FSOUND_STREAMCALLBACK callback,
                                          void* userData);
// Stops the stream at the moment of the call and releases it: the handle
// is refused from then on, and its bytes may be released once the call has
// returned.
signed char FSOUND_Stream_Close(FSOUND_STREAM* stream);

// Pauses or resumes the stream on `channel` at the moment of the call; a
// resumed stream goes on from where the pause left it. 0 when no stream is
// on the channel.
signed char FSOUND_SetPaused(int channel, signed char paused);
// Stops the stream on `channel` at the moment of the call; the channel is
// free at once. 0 when none is on it.
signed char FSOUND_StopSound(int channel);
void FSOUND_Sample_Free(FSOUND_SAMPLE* sample);

// Loads a tracker module (XM, IT, S3M, MOD and the other formats the module
// library reads) from memory: with FSOUND_LOADMEMORY, `data` is the address
// of `length` bytes (from `offset`), copied before the call returns. The
// sample list is not offered and must be null. Null when not a module or
// not in memory.
FMUSIC_MODULE* FMUSIC_LoadSongEx(const char* data, int offset, int length, unsigned int mode,
                                 const int* sampleList, int sampleListCount);
// Starts a module from its beginning at the moment of the call; it loops
// until freed.
signed char FMUSIC_PlaySong(FMUSIC_MODULE* module);
// Stops the module at the moment of the call and releases it: the handle
// is refused from then on.
signed char FMUSIC_FreeSong(FMUSIC_MODULE* module);
// Registers the callback called, on the thread that mixes (above), once for
// every Zxx effect on each row as the row starts playing (null: none).
signed char FMUSIC_SetZxxCallback(FMUSIC_MODULE* module, FMUSIC_CALLBACK callback);
