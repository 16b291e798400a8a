#pragma once
// A recording stand-in for the sound library: every call the music player
// makes is logged with its arguments and answered from a script. Linked into
// the player's tests as an object file, so its definitions are the ones the
// player's calls resolve to.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct FSOUND_STREAM;
struct FMUSIC_MODULE;
struct FSOUND_SAMPLE;

namespace fakefmod {

struct Script {
    signed char init = 1;
    FSOUND_STREAM* stream = nullptr;  // what FSOUND_Stream_Open returns
    FMUSIC_MODULE* song = nullptr;    // what FMUSIC_LoadSongEx returns
    int playEx = 3;                   // what FSOUND_Stream_PlayEx returns
    signed char playSong = 1;
};

extern Script script;
// The calls made, raw; clear it to start a new record.
extern std::vector<std::string> calls;
// The calls as "FSOUND_Init(44100,32,0)": pointers print by the names given
// in `names` (looked up now), other non-null pointers as "?", null as 0,
// flags in hexadecimal.
std::vector<std::string> Log();
extern std::map<const void*, std::string> names;

// The stand-in handles a test may name.
FSOUND_STREAM* Stream();
FMUSIC_MODULE* Song();
FSOUND_SAMPLE* Sample();

void Reset();

}  // namespace fakefmod
