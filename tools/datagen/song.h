#pragma once
// The music as data, before it becomes an XM file: synthesised instruments,
// one long grid of rows and channels, and the cue plan that the demo's
// scenes follow through the module's Zxx effects.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace tools::datagen {

// XM note numbers: 1 is C-0, 49 is C-4; 97 releases the note.
constexpr uint8_t kNoteOff = 97;
inline uint8_t Note(int octave, int semitone) { return static_cast<uint8_t>(octave * 12 + semitone + 1); }

// The XM effect letter Z, the MIDI-macro effect, which the demo's player
// turns into a cue.
constexpr uint8_t kEffectZ = 35;
constexpr uint8_t kEffectVibrato = 4;
constexpr uint8_t kEffectPanning = 8;
// Fxx with xx of 32 or more sets the tempo.
constexpr uint8_t kEffectTempo = 15;

struct Cell {
    uint8_t note = 0;        // 0: none
    uint8_t instrument = 0;  // 1-based, 0: none
    uint8_t volume = 0;      // XM volume column: 0 none, 0x10 + 0..64 sets the volume
    uint8_t effect = 0;
    uint8_t param = 0;
};

struct Sample {
    std::vector<int16_t> pcm;
    uint32_t loopStart = 0, loopLength = 0;  // no loop when the length is 0
    int8_t relativeNote = 0, finetune = 0;
    uint8_t volume = 64, panning = 128;
};

struct Envelope {
    std::vector<std::pair<uint16_t, uint16_t>> points;  // (tick, value 0..64)
    int sustain = -1;                                    // point index, -1: none
};

struct Instrument {
    std::string name;
    Sample sample;
    Envelope volume;  // empty: the sample plays at full volume until cut
    uint16_t fadeout = 0;
};

struct Song {
    std::string name;
    int channels = 0;
    int tempo = 125, speed = 6;
    std::vector<Instrument> instruments;
    std::vector<std::vector<Cell>> rows;  // rows[row][channel]

    Cell& At(int row, int channel) { return rows[static_cast<size_t>(row)][static_cast<size_t>(channel)]; }
};

// Module timing: tempo 120 and speed 6 give 8 rows per second, with single
// rows at tempo 119 that keep the player on that grid (see composition.cpp).
constexpr int kRowsPerSecond = 8;
constexpr int kTempo = 120;
constexpr int kSlowTempo = 119;
// The rate the demo's sound layer mixes at, which the row timing is made for.
constexpr int kPlayerRate = 44100;
constexpr int kSongRows = 1824;  // 228 s: the demo ends at 3:47 and the last note has rung out

// The instruments by their 1-based XM number.
enum InstrumentId : uint8_t { kKick = 1, kSnare, kClosedHat, kOpenHat, kCrash, kBass, kPad, kLead, kPluck, kBell };

// The cue plan: the moment of each Zxx effect, in seconds, count 1 first.
const std::vector<double>& CuePlanSeconds();

// The instruments, synthesised (samples 44653 Hz at C-4, see synth.cpp).
std::vector<Instrument> SynthesiseInstruments();

// The whole composition, cues included.
Song ComposeSong();

// The song as an XM module; empty when it cannot be written.
std::vector<uint8_t> WriteSongXm(const Song& song);

}  // namespace tools::datagen
