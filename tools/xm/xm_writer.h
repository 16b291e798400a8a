#pragma once
// Writes an extended module (XM, FastTracker 2 layout, version 1.04) from
// patterns, instruments and an order list held in memory. The data generator
// composes the demo's music with it; the tests build small modules with
// known cue rows and tempo.

#include <cstdint>
#include <string>
#include <vector>

namespace tools::xm {

// Limits of the format as players read it.
constexpr int kMaxChannels = 32;
constexpr int kMaxRows = 256;
constexpr int kMaxPatterns = 256;
constexpr int kMaxOrders = 256;
constexpr int kMaxInstruments = 128;
constexpr int kMaxEnvelopePoints = 12;

// Notes: 1 is C-0, 49 is C-4, 96 is B-7; 97 releases the note.
constexpr uint8_t kNoteOff = 97;

// The effect number of an effect letter or digit ('0'..'9', 'A'..'Z');
// 'Z' (35) is the cue effect the sound layer reports. 0 for anything else.
uint8_t EffectCode(char letter);

// The note number of a semitone in an octave (0 = C, 11 = B; octave 0..7).
constexpr uint8_t Note(int semitone, int octave) { return uint8_t(octave * 12 + semitone + 1); }

// One pattern cell. Zero means "empty" for every field; `volume` is the raw
// volume-column byte (0x10..0x50 sets volume 0..64).
struct Cell {
    uint8_t note = 0;
    uint8_t instrument = 0;
    uint8_t volume = 0;
    uint8_t effect = 0;
    uint8_t param = 0;
};

// rows * channels cells, row by row.
struct Pattern {
    int rows = 64;
    std::vector<Cell> cells;

    Pattern() = default;
    Pattern(int rowCount, int channels) : rows(rowCount), cells(size_t(rowCount) * channels) {}
    Cell& At(int row, int channel, int channels) { return cells[size_t(row) * channels + channel]; }
};

enum class Loop : uint8_t { None = 0, Forward = 1, PingPong = 2 };

// One sample: 8-bit (`pcm8`) or 16-bit (`pcm16`) signed mono frames; the
// one that is not empty is written. Loop start and length count frames.
struct Sample {
    std::string name;
    std::vector<int8_t> pcm8;
    std::vector<int16_t> pcm16;
    Loop loop = Loop::None;
    uint32_t loopStart = 0;
    uint32_t loopLength = 0;
    uint8_t volume = 64;      // 0..64
    int8_t finetune = 0;      // -128..127, 1/128 semitone
    uint8_t panning = 128;    // 0 left .. 255 right
    int8_t relativeNote = 0;  // semitones added to the played note
};

// A volume or panning envelope: (tick, value 0..64) points, ticks rising.
struct Envelope {
    std::vector<std::pair<uint16_t, uint16_t>> points;
    bool on = false;
    bool sustain = false;
    bool loop = false;
    uint8_t sustainPoint = 0;
    uint8_t loopStart = 0;
    uint8_t loopEnd = 0;
};

// An instrument with at most one sample, mapped to every note.
struct Instrument {
    std::string name;
    bool hasSample = false;
    Sample sample;
    Envelope volumeEnvelope;
    Envelope panningEnvelope;
    uint16_t fadeout = 0;
};

struct Module {
    std::string name;
    int channels = 4;          // 1..32
    uint16_t speed = 6;        // ticks per row
    uint16_t bpm = 125;        // a tick lasts 2.5 / bpm seconds
    uint16_t restart = 0;      // order played after the last one
    bool linearFrequencies = true;
    std::vector<uint8_t> orders;  // pattern index per position
    std::vector<Pattern> patterns;
    std::vector<Instrument> instruments;  // instrument n is index n - 1
};

// Why a module could not be written.
enum class WriteError {
    None,
    Channels,     // not 1..32
    Orders,       // none, more than 256, or one names a missing pattern
    Restart,      // at or beyond the order count
    Patterns,     // more than 256
    Rows,         // a pattern with 0 or more than 256 rows, or a cell count
                  // that does not match rows * channels
    Instruments,  // more than 128, or an instrument number beyond them
    Sample,       // both or neither sample buffers of an instrument that has
                  // one, or a loop outside the sample
    Envelope,     // more than 12 points or an index beyond them
    Tempo,        // speed not 1..31 or bpm not 32..255
};

// Appends the whole file to `out`. On failure `out` is left as it was.
WriteError Write(const Module& module, std::vector<uint8_t>& out);

}  // namespace tools::xm
