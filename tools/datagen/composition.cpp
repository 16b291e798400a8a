// The module's composition: a piece in A minor whose sections change where
// the demo's scenes change, built layer by layer (drums, bass, pads, arpeggios,
// lead and its echo) on one grid of rows, with the cue channel on top.

#include <cmath>
#include <cstring>
#include <sstream>

#include "tools/datagen/noise.h"
#include "tools/datagen/song.h"

namespace tools::datagen {

namespace {

enum Channel { kChKick, kChSnare, kChHat, kChBass, kChPad0, kChPad1, kChPad2, kChLead, kChEcho, kChArp, kChFx, kChCue, kChannelCount };

constexpr int kBar = 16;  // four beats of four rows: 120 beats a minute at 8 rows a second
constexpr int kSpeed = 6;  // ticks per row

// The row at or just before each scene change (0:13.007, 0:28.009,
// 0:41.000, 0:53.006, 1:06.009, 1:35.006, 1:55.005, 2:14.000), so a new
// section's downbeat lands with the cut, and the end at 3:47.
enum SectionRow { kIntro = 0, kSynapse = 104, kDesert = 224, kChrome = 328, kMachine = 424, kGreetings = 528,
                  kMorph = 760, kTunnel = 920, kEnd = 1072, kFinal = 1816 };

// A chord by name ("Am", "F", "E", "Dm"): root pitch class and whether minor.
struct Chord {
    int root = 9;
    bool minor = true;
    int Third() const { return root + (minor ? 3 : 4); }
    int Fifth() const { return root + 7; }
};

int PitchClass(const std::string& name, size_t& i) {
    static const int kBase[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    int pc = kBase[name[i] - 'A'];
    ++i;
    if (i < name.size() && name[i] == '#') { ++pc; ++i; }
    else if (i < name.size() && name[i] == 'b') { --pc; ++i; }
    return (pc + 12) % 12;
}

std::vector<Chord> Progression(const char* text) {
    std::vector<Chord> out;
    std::istringstream in(text);
    std::string word;
    while (in >> word) {
        size_t i = 0;
        Chord c;
        c.root = PitchClass(word, i);
        c.minor = i < word.size() && word[i] == 'm';
        out.push_back(c);
    }
    return out;
}

// Pitch (octave * 12 + semitone) to the XM note.
uint8_t XmNote(int pitch) { return static_cast<uint8_t>(pitch + 1); }
// Note volumes are written on a scale where 48 is a strong note; the mix
// gain lifts them by a third into the volume column's 0..64, so the module
// plays at a healthy level with a dozen channels summed.
uint8_t Vol(int v) {
    const int scaled = v * 4 / 3;
    return static_cast<uint8_t>(0x10 + (scaled < 0 ? 0 : (scaled > 64 ? 64 : scaled)));
}

// A melody line, one token per row: a note ("A4", "C#5"), "." to hold, "-"
// to release.
struct Event {
    int row;
    int pitch;  // -1: release
    int length;
};

std::vector<Event> ParseLine(const char* text) {
    std::vector<Event> out;
    std::istringstream in(text);
    std::string tok;
    int row = 0;
    while (in >> tok) {
        if (tok == "-") {
            out.push_back({row, -1, 1});
        } else if (tok != ".") {
            size_t i = 0;
            const int pc = PitchClass(tok, i);
            const int octave = tok[i] - '0';
            out.push_back({row, octave * 12 + pc, 1});
        } else if (!out.empty()) {
            out.back().length++;
        }
        ++row;
    }
    return out;
}

class Composer {
public:
    Composer() {
        song_.name = "Veltrane";
        song_.channels = kChannelCount;
        song_.tempo = kTempo;
        song_.speed = kSpeed;
        song_.instruments = SynthesiseInstruments();
        song_.rows.assign(kSongRows, std::vector<Cell>(kChannelCount));
    }

    Song Take() { return std::move(song_); }

    void Play(int row, int ch, int pitch, uint8_t inst, int volume) {
        if (row < 0 || row >= kFinal) return;
        Cell& c = song_.At(row, ch);
        c.note = XmNote(pitch);
        c.instrument = inst;
        c.volume = Vol(volume);
        // Spread the parts across the stereo field: the pads' outer voices,
        // hats, arpeggio and echo off centre; kick, snare, bass and lead in
        // the middle.
        static const uint8_t kPan[kChannelCount] = {0x80, 0x80, 0x98, 0x80, 0x58, 0x80, 0xA8,
                                                    0x80, 0xB8, 0x50, 0x80, 0x80};
        if (kPan[ch] != 0x80 && c.effect == 0) {
            c.effect = kEffectPanning;
            c.param = kPan[ch];
        }
    }
    void Release(int row, int ch) {
        if (row < 0 || row >= kSongRows) return;
        Cell& c = song_.At(row, ch);
        c.note = kNoteOff;
        c.instrument = 0;
        c.volume = 0;
    }
    void Effect(int row, int ch, uint8_t effect, uint8_t param) {
        if (row < 0 || row >= kSongRows) return;
        song_.At(row, ch).effect = effect;
        song_.At(row, ch).param = param;
    }

    // --- drums -----------------------------------------------------------
    enum class Groove { FourFloor, HalfTime, Driving, Sparse };

    void Drums(int start, int end, Groove g, uint64_t seed) {
        Rng rng(seed);
        for (int bar = start; bar + kBar <= end; bar += kBar) {
            for (int r = 0; r < kBar; ++r) {
                const int row = bar + r;
                const int human = rng.Int(6);
                switch (g) {
                case Groove::FourFloor:
                    if (r % 4 == 0) Play(row, kChKick, 48, kKick, 58);
                    if (r == 4 || r == 12) Play(row, kChSnare, 48, kSnare, 46);
                    if (r % 4 == 2) Play(row, kChHat, 48, kOpenHat, 34 + human);
                    else if (r % 2 == 1) Play(row, kChHat, 48, kClosedHat, 26 + human);
                    break;
                case Groove::HalfTime:
                    if (r == 0 || r == 10) Play(row, kChKick, 48, kKick, 58);
                    if (r == 8) Play(row, kChSnare, 48, kSnare, 50);
                    if (r % 2 == 0) Play(row, kChHat, 48, kClosedHat, (r % 4 == 0 ? 38 : 28) + human);
                    break;
                case Groove::Driving:
                    if (r % 4 == 0 || r == 14) Play(row, kChKick, 48, kKick, 60);
                    if (r == 4 || r == 12) Play(row, kChSnare, 48, kSnare, 50);
                    if (r == 15) Play(row, kChSnare, 48, kSnare, 22);
                    if (r % 4 == 2) Play(row, kChHat, 48, kOpenHat, 36 + human);
                    else Play(row, kChHat, 48, kClosedHat, (r % 2 ? 24 : 32) + human);
                    break;
                case Groove::Sparse:
                    if (r == 0) Play(row, kChKick, 48, kKick, 44);
                    if (r % 4 == 2) Play(row, kChHat, 48, kClosedHat, 24 + human);
                    break;
                }
            }
        }
    }

    // A snare roll growing louder over `rows` rows before `at`.
    void Fill(int at, int rows) {
        for (int i = 0; i < rows; ++i) {
            const int row = at - rows + i;
            if (rows > 4 && i < rows / 2 && i % 2) continue;
            Play(row, kChSnare, 48, kSnare, 24 + 36 * i / rows);
            if (i == 0) Play(row, kChKick, 48, kKick, 50);
        }
    }

    void Crash(int row, int volume = 40) { Play(row, kChFx, 48, kCrash, volume); }

    // --- harmony ---------------------------------------------------------
    // Chord c of `chords` sounds for one bar from start + 16 * c, the last
    // one possibly cut short by the section's end.
    template <typename F>
    void EachChord(int start, int end, const std::vector<Chord>& chords, F f) {
        for (size_t i = 0; start + static_cast<int>(i) * kBar < end; ++i) {
            const int row = start + static_cast<int>(i) * kBar;
            f(row, std::min(end, row + kBar), chords[i % chords.size()]);
        }
    }

    // Close-voiced triad between G3 and F#4: smooth movement without
    // voice-leading rules.
    void Pads(int start, int end, const std::vector<Chord>& chords, int volume) {
        const Chord* held = nullptr;
        EachChord(start, end, chords, [&](int row, int, const Chord& c) {
            // A chord that carries on is held, not struck again: the pad's
            // slow swell would otherwise dip at every bar line.
            if (held && held->root == c.root && held->minor == c.minor) return;
            held = &c;
            const int tones[3] = {c.root, c.Third(), c.Fifth()};
            for (int v = 0; v < 3; ++v) {
                const int pc = tones[v] % 12;
                const int pitch = (pc >= 7 ? 3 * 12 : 4 * 12) + pc;
                Play(row, kChPad0 + v, pitch, kPad, volume);
            }
        });
    }

    enum class BassLine { Held, Offbeat, Eighths, Syncopated };

    void Bass(int start, int end, const std::vector<Chord>& chords, BassLine line, int volume) {
        EachChord(start, end, chords, [&](int row, int stop, const Chord& c) {
            const int root = 2 * 12 + c.root;
            for (int r = 0; row + r < stop; ++r) {
                const int at = row + r;
                switch (line) {
                case BassLine::Held:
                    if (r == 0) Play(at, kChBass, root, kBass, volume);
                    break;
                case BassLine::Offbeat:
                    if (r % 4 == 2) Play(at, kChBass, root, kBass, volume);
                    if (r % 4 == 3) Release(at, kChBass);
                    break;
                case BassLine::Eighths:
                    if (r % 2 == 0) Play(at, kChBass, (r % 8 == 6) ? root + 12 : root, kBass, volume - (r % 4 ? 8 : 0));
                    break;
                case BassLine::Syncopated: {
                    static const int kSteps[16] = {1, 0, 0, 2, 0, 0, 1, 0, 3, 0, 1, 0, 2, 0, 4, 0};
                    const int s = kSteps[r];
                    if (s == 1) Play(at, kChBass, root, kBass, volume);
                    if (s == 2) Play(at, kChBass, root + 12, kBass, volume - 6);
                    if (s == 3) Play(at, kChBass, root + 7, kBass, volume - 4);
                    if (s == 4) Play(at, kChBass, root + 10, kBass, volume - 6);
                    break;
                }
                }
            }
        });
    }

    // Broken chords in sixteenths on the pluck: the pattern indexes the
    // chord tones up two octaves (0 root, 1 third, 2 fifth, 3 octave...).
    void Arps(int start, int end, const std::vector<Chord>& chords, const char* pattern, int octave, int volume) {
        const size_t n = std::strlen(pattern);
        EachChord(start, end, chords, [&](int row, int stop, const Chord& c) {
            const int tones[3] = {c.root, c.Third(), c.Fifth()};
            for (int r = 0; row + r < stop; ++r) {
                const char p = pattern[r % n];
                if (p == '.') continue;
                const int idx = p - '0';
                const int pitch = octave * 12 + tones[idx % 3] + 12 * (idx / 3);
                Play(row + r, kChArp, pitch, kPluck, volume - (r % 4 ? 10 : 0));
            }
        });
    }

    // --- melody ----------------------------------------------------------
    // Plays a written line from `start` (repeating it to fill the section),
    // with vibrato on long notes and a quieter echo three rows later.
    void Lead(int start, int end, const char* line, uint8_t inst, int volume, bool echo) {
        const std::vector<Event> events = ParseLine(line);
        int lineRows = 0;
        for (const Event& e : events) lineRows = std::max(lineRows, e.row + e.length);
        if (lineRows == 0) return;
        for (int base = start; base < end; base += lineRows) {
            for (const Event& e : events) {
                const int row = base + e.row;
                if (row >= end) break;
                if (e.pitch < 0) {
                    Release(row, kChLead);
                    if (echo) Release(row + 3, kChEcho);
                    continue;
                }
                Play(row, kChLead, e.pitch, inst, volume);
                for (int k = 4; k < e.length && row + k < end; ++k) Effect(row + k, kChLead, kEffectVibrato, 0x24);
                if (echo && row + 3 < end) Play(row + 3, kChEcho, e.pitch, inst, volume * 2 / 5);
            }
        }
    }

    // --- cues ------------------------------------------------------------
    void Cues() {
        const std::vector<double>& plan = CuePlanSeconds();
        for (size_t i = 0; i < plan.size(); ++i) {
            const int row = static_cast<int>(std::lround(plan[i] * kRowsPerSecond));
            Effect(row, kChCue, kEffectZ, static_cast<uint8_t>(i + 1));
        }
    }

    // --- tempo -----------------------------------------------------------
    // A player gives every tick a whole number of frames and drops the
    // fraction: at 44100 Hz a tick of tempo 120 lasts 918.75 frames but is
    // mixed as 918, so at a steady 120 the music runs 0.08 % fast, a tenth
    // of a second ahead of the demo clock by 2:14. No tempo at speed 6 fits
    // 8 rows a second exactly (a row is 5512.5 frames), so about one row in
    // ten plays at tempo 119 (926 frames a tick) instead. A row slows down
    // only when that keeps its end at or before its place on the grid, so
    // every row starts on time or at most about a millisecond early, never
    // late. The tempo changes sit in the effect column of the cymbal
    // channel, which carries no other effect.
    void Tempo() {
        auto rowFrames = [](int tempo) {
            // The tick as players reckon it: 2.5 / tempo seconds, whole frames.
            return static_cast<int64_t>(kSpeed) * (kPlayerRate * 5 / (2 * tempo));
        };
        // In half frames, so that the grid's 5512.5 frames a row is whole.
        const int64_t gridRow = 2 * kPlayerRate / kRowsPerSecond;
        int64_t start = 0;
        int current = 0;
        for (int row = 0; row < kSongRows; ++row) {
            const int64_t gridEnd = (row + 1) * gridRow;
            const int tempo = start + 2 * rowFrames(kSlowTempo) <= gridEnd ? kSlowTempo : kTempo;
            // Row 0 sets the tempo too, so that a loop restarts at 120.
            if (tempo != current) Effect(row, kChFx, kEffectTempo, static_cast<uint8_t>(tempo));
            current = tempo;
            start += 2 * rowFrames(tempo);
        }
    }

    // Fades every channel out over the last two seconds and silences it at
    // 3:47, so the music ends with the demo.
    void Ending() {
        const int fade = 2 * kBar;
        for (int ch = 0; ch < kChCue; ++ch) {
            for (int row = kFinal - fade + 1; row < kFinal; ++row) {
                Cell& c = song_.At(row, ch);
                if (c.note == 0 && c.volume == 0) c.volume = Vol(34 * (kFinal - row) / fade);
            }
            Release(kFinal, ch);
            song_.At(kFinal, ch).volume = Vol(0);
        }
    }

private:
    Song song_;
};

// --- the sections ------------------------------------------------------------

const char* kDesertLine =
    "A4 . . . . . C5 . B4 . A4 . . . . . "
    "B4 . . . D5 . . . C5 . B4 . G4 . . . "
    "A4 . . . . . F4 . A4 . C5 . . . . . "
    "B4 . . . . . . . G#4 . . . E4 . . . ";

const char* kRiffLine =
    "A4 . E5 . A5 . E5 . G5 . E5 . D5 . E5 . "
    "F5 . C5 . A4 . C5 . F5 . G5 . A5 . F5 . "
    "E5 . C5 . G4 . C5 . E5 . G5 . C6 . G5 . "
    "D5 . B4 . G4 . B4 . D5 . . . B4 . D5 . ";

const char* kThemeLine =
    "A4 . . . C5 . . . F5 . . . E5 . C5 . "
    "D5 . . . . . B4 . G4 . . . B4 . D5 . "
    "E5 . . . G5 . . . F#5 . E5 . . . D5 . "
    "C5 . . . . . . . B4 . A4 . . . . . "
    "A4 . C5 . F5 . . . A5 . . . G5 . F5 . "
    "G5 . . . D5 . . . B4 . . . D5 . G5 . "
    "E5 . . . . . D5 . E5 . G5 . B5 . . . "
    "A5 . . . . . . . . . . . - . . . ";

const char* kEndLine =
    "C5 . . . . . A4 . . . C5 . F5 . . . "
    "D5 . . . . . . . B4 . . . G4 . . . "
    "A4 . . . . . . . . . . . C5 . E5 . "
    "E5 . . . . . . . D5 . . . C5 . . . "
    "A4 . . . C5 . . . F5 . . . E5 . . . "
    "D5 . . . B4 . . . D5 . . . G5 . . . "
    "G5 . . . E5 . . . C5 . . . E5 . . . "
    "G#5 . . . . . . . B5 . . . - . . . ";

const char* kMachineLine =
    "A5 . . - . . A5 . - . G5 . - . E5 . "
    "- . . . . . . . . . . . . . . . ";

void Intro(Composer& c) {
    const auto chords = Progression("Am Am F F C C G");
    c.Pads(kIntro, kSynapse, chords, 30);
    c.Bass(kIntro + 4 * kBar, kSynapse, Progression("C C G"), Composer::BassLine::Held, 30);
    // The bell strikes with the intro's cues, so the words land on notes.
    static const int kBellPitches[] = {64, 69, 72, 69, 67, 64, 62};
    for (size_t i = 0; i < sizeof kBellPitches / sizeof kBellPitches[0]; ++i) {
        const int row = static_cast<int>(std::lround(CuePlanSeconds()[i] * kRowsPerSecond));
        c.Play(row, kChLead, kBellPitches[i], kBell, 44);
        c.Play(row + 6, kChEcho, kBellPitches[i] - 12, kBell, 18);
    }
    c.Fill(kSynapse, 8);
}

void Synapse(Composer& c) {
    const auto chords = Progression("Am F C G Am F G E");
    c.Crash(kSynapse);
    c.Drums(kSynapse, kDesert, Composer::Groove::FourFloor, 11);
    c.Bass(kSynapse, kDesert, chords, Composer::BassLine::Offbeat, 48);
    c.Pads(kSynapse, kDesert, chords, 22);
    c.Arps(kSynapse, kDesert, chords, "0120312031203120", 4, 30);
    c.Lead(kSynapse + 4 * kBar, kDesert, "E5 . . . . . . . . . . . . . . . D5 . . . . . . . C5 . . . B4 . . . ", kLead, 30, true);
    c.Fill(kDesert, 8);
}

void Desert(Composer& c) {
    const auto chords = Progression("Am G F E Am G E");
    c.Crash(kDesert);
    c.Drums(kDesert, kChrome, Composer::Groove::HalfTime, 12);
    c.Bass(kDesert, kChrome, chords, Composer::BassLine::Held, 50);
    c.Pads(kDesert, kChrome, chords, 26);
    c.Arps(kDesert, kChrome, chords, "0.1.2.3.2.1.0.1.", 4, 28);
    c.Lead(kDesert, kChrome, kDesertLine, kLead, 40, true);
    c.Fill(kChrome, 8);
}

void Chrome(Composer& c) {
    const auto chords = Progression("Am F C G F G");
    c.Crash(kChrome, 48);
    c.Drums(kChrome, kMachine, Composer::Groove::Driving, 13);
    c.Bass(kChrome, kMachine, chords, Composer::BassLine::Eighths, 50);
    c.Pads(kChrome, kMachine, chords, 20);
    c.Lead(kChrome, kMachine, kRiffLine, kLead, 38, true);
    c.Fill(kMachine, 4);
}

void Machine(Composer& c) {
    const auto chords = Progression("Am Am F G Am Am E");
    c.Crash(kMachine);
    c.Drums(kMachine, kGreetings, Composer::Groove::FourFloor, 14);
    c.Bass(kMachine, kGreetings, chords, Composer::BassLine::Syncopated, 52);
    c.Arps(kMachine, kGreetings, chords, "0.30.20.3.0.2.1.", 3, 34);
    c.Lead(kMachine, kGreetings, kMachineLine, kPluck, 44, true);
    c.Pads(kMachine, kGreetings, chords, 18);
    c.Fill(kGreetings, 8);
}

void Greetings(Composer& c) {
    const auto chords = Progression("F G Em Am F G Em Am F G Em Am F G E");
    c.Crash(kGreetings, 50);
    c.Drums(kGreetings, kMorph, Composer::Groove::Driving, 15);
    c.Bass(kGreetings, kMorph, chords, Composer::BassLine::Eighths, 48);
    c.Pads(kGreetings, kMorph, chords, 24);
    c.Arps(kGreetings, kMorph, chords, "0123", 4, 20);
    c.Lead(kGreetings, kMorph - 8, kThemeLine, kLead, 42, true);
    c.Fill(kMorph, 8);
}

void Morph(Composer& c) {
    const auto chords = Progression("Dm Am F C Dm Am E E F G");
    c.Crash(kMorph, 36);
    c.Pads(kMorph, kTunnel, chords, 34);
    c.Bass(kMorph, kTunnel, chords, Composer::BassLine::Held, 40);
    c.Arps(kMorph + 4 * kBar, kTunnel, chords, "0.1.2.3.4.3.2.1.", 4, 26);
    c.Drums(kMorph + 6 * kBar, kTunnel - 2 * kBar, Composer::Groove::Sparse, 16);
    c.Lead(kMorph, kMorph + 4 * kBar, "A5 . . . . . . . . . . . . . . . E5 . . . . . . . . . . . . . . . ", kBell, 34, true);
    c.Fill(kTunnel, 16);
}

void Tunnel(Composer& c) {
    const auto chords = Progression("Am F C G Am F C G E");
    c.Crash(kTunnel, 52);
    c.Drums(kTunnel, kEnd, Composer::Groove::Driving, 17);
    c.Bass(kTunnel, kEnd, chords, Composer::BassLine::Syncopated, 52);
    c.Pads(kTunnel, kEnd, chords, 18);
    c.Arps(kTunnel, kEnd, chords, "0123432101234321", 4, 24);
    c.Lead(kTunnel, kEnd, kRiffLine, kLead, 40, true);
    c.Fill(kEnd, 8);
}

void Ending(Composer& c) {
    const auto chords = Progression("F G Am Am F G C E");
    const int verse = 8 * kBar;
    c.Crash(kEnd, 44);
    // Five verses of the closing theme: laid back, then full, then thinning.
    c.Pads(kEnd, kFinal - 2 * kBar, chords, 26);
    c.Bass(kEnd, kEnd + verse, chords, Composer::BassLine::Held, 44);
    c.Drums(kEnd, kEnd + verse, Composer::Groove::HalfTime, 18);
    c.Lead(kEnd, kEnd + verse, kEndLine, kLead, 38, true);

    c.Bass(kEnd + verse, kEnd + 3 * verse, chords, Composer::BassLine::Offbeat, 46);
    c.Drums(kEnd + verse, kEnd + 3 * verse, Composer::Groove::FourFloor, 19);
    c.Arps(kEnd + verse, kEnd + 2 * verse, chords, "0120312031203120", 4, 26);
    c.Lead(kEnd + 2 * verse, kEnd + 3 * verse, kEndLine, kLead, 42, true);
    c.Arps(kEnd + 2 * verse, kEnd + 3 * verse, chords, "0.1.2.3.", 5, 18);
    c.Crash(kEnd + verse);
    c.Crash(kEnd + 2 * verse);

    c.Bass(kEnd + 3 * verse, kEnd + 4 * verse, chords, Composer::BassLine::Held, 40);
    c.Arps(kEnd + 3 * verse, kEnd + 4 * verse, chords, "0.1.2.3.4.3.2.1.", 4, 28);
    c.Drums(kEnd + 3 * verse + 4 * kBar, kEnd + 4 * verse, Composer::Groove::Sparse, 20);
    c.Fill(kEnd + 4 * verse, 8);

    c.Crash(kEnd + 4 * verse, 46);
    c.Bass(kEnd + 4 * verse, kFinal - 2 * kBar, chords, Composer::BassLine::Eighths, 46);
    c.Drums(kEnd + 4 * verse, kEnd + 5 * verse, Composer::Groove::Driving, 21);
    c.Lead(kEnd + 4 * verse, kEnd + 5 * verse, kThemeLine, kLead, 42, true);
    c.Lead(kEnd + 5 * verse, kFinal - 2 * kBar, kEndLine, kLead, 34, true);
    c.Drums(kEnd + 5 * verse, kFinal - 2 * kBar - kBar / 2, Composer::Groove::HalfTime, 22);
    c.Fill(kFinal - 2 * kBar, 8);

    // The last chord: A minor, held until 3:47.
    const int last = kFinal - 2 * kBar;
    c.Crash(last, 50);
    c.Play(last, kChKick, 48, kKick, 60);
    c.Play(last, kChBass, 2 * 12 + 9, kBass, 50);
    c.Play(last, kChPad0, 3 * 12 + 9, kPad, 34);
    c.Play(last, kChPad1, 4 * 12 + 0, kPad, 34);
    c.Play(last, kChPad2, 4 * 12 + 4, kPad, 34);
    c.Play(last, kChLead, 4 * 12 + 9, kLead, 36);
    c.Play(last, kChArp, 5 * 12 + 9, kBell, 40);
    for (int k = 4; k < 2 * kBar; ++k) c.Effect(last + k, kChLead, kEffectVibrato, 0x24);
}

}  // namespace

const std::vector<double>& CuePlanSeconds() {
    static const std::vector<double> plan = [] {
        std::vector<double> p = {1.0, 2.5, 4.5, 6.5, 8.5, 10.5, 12.0,                    // 1-7: intro words
                                 14, 18, 22, 26, 29, 33, 37, 42, 47, 51, 56, 61,        // 8-19
                                 65.5};  // 20: the greetings' first camera, set before they begin
        for (int i = 0; i < 14; ++i) p.push_back(68.0 + 1.75 * i);                     // 21-34: greetings
        for (double t : {92.0, 93.5, 96.0, 99.0, 102.0, 105.0, 108.0, 111.0, 114.0,    // 35-43
                         117.0, 119.5, 122.0, 124.5, 127.0,                             // 44-48: credits
                         131.0})                                                        // 49
            p.push_back(t);
        return p;
    }();
    return plan;
}

Song ComposeSong() {
    Composer c;
    Intro(c);
    Synapse(c);
    Desert(c);
    Chrome(c);
    Machine(c);
    Greetings(c);
    Morph(c);
    Tunnel(c);
    Ending(c);
    c.Ending();
    c.Cues();
    c.Tempo();
    return c.Take();
}

}  // namespace tools::datagen
