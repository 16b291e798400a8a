// The instruments of the module, synthesised: drums from noise and swept
// sines, tones additively (band-limited, so high notes do not alias).

#include <algorithm>
#include <cmath>

#include "tools/datagen/noise.h"
#include "tools/datagen/song.h"

namespace tools::datagen {

namespace {

constexpr double kTwoPi = 6.283185307179586;
// Every sample is synthesised at the rate that note C-4 plays it: 8363 Hz
// shifted up 29 semitones (the sample's relative note), so C-4 sounds
// middle C and drums play at their natural speed.
constexpr int kRelativeNote = 29;
const double kRate = 8363.0 * std::pow(2.0, kRelativeNote / 12.0);

std::vector<int16_t> ToPcm(const std::vector<float>& x, float peak = 0.9f) {
    float m = 1e-9f;
    for (float v : x) m = std::max(m, std::fabs(v));
    std::vector<int16_t> out(x.size());
    for (size_t i = 0; i < x.size(); ++i) out[i] = static_cast<int16_t>(std::lround(x[i] / m * peak * 32767.0f));
    return out;
}

Sample OneShot(std::vector<float> x, float peak = 0.9f) {
    // The decays are cut where they are quiet but not silent; a short taper
    // keeps the cut from clicking.
    const size_t taper = std::min<size_t>(512, x.size() / 8);
    for (size_t i = 0; i < taper; ++i) x[x.size() - 1 - i] *= static_cast<float>(i) / taper;
    Sample s;
    s.pcm = ToPcm(x, peak);
    s.relativeNote = kRelativeNote;
    return s;
}

size_t SamplesFor(double seconds) { return static_cast<size_t>(seconds * kRate); }

// One-pole filters for shaping noise.
struct OnePole {
    float a, z = 0;
    explicit OnePole(float cutoffHz) : a(static_cast<float>(std::exp(-kTwoPi * cutoffHz / kRate))) {}
    float Low(float x) { return z = x + a * (z - x); }
    float High(float x) { return x - Low(x); }
};

Instrument Kick() {
    std::vector<float> x(SamplesFor(0.45));
    double phase = 0;
    for (size_t i = 0; i < x.size(); ++i) {
        const double t = i / kRate;
        const double f = 42.0 + 110.0 * std::exp(-t * 28.0);
        phase += kTwoPi * f / kRate;
        const double body = std::sin(phase) * std::exp(-t * 7.0);
        const double click = std::exp(-t * 400.0) * 0.6;
        x[i] = static_cast<float>(std::tanh(1.6 * (body + click)));
    }
    return {"kick", OneShot(x), {}, 0};
}

Instrument Snare() {
    Rng rng(2);
    std::vector<float> x(SamplesFor(0.32));
    OnePole hp(900.0f), lp(7000.0f);
    double phase = 0;
    for (size_t i = 0; i < x.size(); ++i) {
        const double t = i / kRate;
        phase += kTwoPi * (185.0 + 40.0 * std::exp(-t * 40.0)) / kRate;
        const float noise = lp.Low(hp.High(rng.Range(-1, 1)));
        const double body = std::sin(phase) * 0.55 * std::exp(-t * 22.0) + noise * 1.3 * std::exp(-t * 11.0);
        // Soft saturation: a snare with weight, not just a click of noise.
        x[i] = static_cast<float>(std::tanh(2.2 * body));
    }
    return {"snare", OneShot(x, 0.9f), {}, 0};
}

Instrument Hat(bool open) {
    Rng rng(open ? 4 : 3);
    std::vector<float> x(SamplesFor(open ? 0.38 : 0.07));
    OnePole hp(7000.0f);
    const double decay = open ? 9.0 : 70.0;
    for (size_t i = 0; i < x.size(); ++i) {
        const double t = i / kRate;
        // Metallic ring from a few square partials under the noise.
        double metal = 0;
        for (double f : {3140.0, 4230.0, 5570.0, 7410.0}) metal += (std::fmod(t * f, 1.0) < 0.5 ? 1.0 : -1.0);
        x[i] = static_cast<float>(hp.High(static_cast<float>(rng.Range(-1, 1) + metal * 0.12)) * std::exp(-t * decay));
    }
    return {open ? "open hat" : "closed hat", OneShot(x, 0.9f), {}, 0};
}

Instrument Crash() {
    Rng rng(5);
    std::vector<float> x(SamplesFor(1.8));
    OnePole hp(3500.0f), lp(12000.0f);
    for (size_t i = 0; i < x.size(); ++i) {
        const double t = i / kRate;
        const double env = std::exp(-t * 2.2) * (1.0 - std::exp(-t * 300.0));
        x[i] = static_cast<float>(lp.Low(hp.High(rng.Range(-1, 1))) * env);
    }
    return {"crash", OneShot(x, 0.85f), {}, 0};
}

// A periodic tone of `length` samples holding whole periods: partials are
// integer FFT bins, so the loop is seamless. `partial(h)` gives the
// amplitude of harmonic h of bin `bin`.
template <typename F>
std::vector<float> Additive(size_t length, int bin, int harmonics, uint64_t seed, F partial) {
    Rng rng(seed);
    std::vector<float> x(length, 0.0f);
    for (int h = 1; h <= harmonics; ++h) {
        const double a = partial(h);
        if (a == 0) continue;
        const double phase = rng.Unit() * kTwoPi;
        const double w = kTwoPi * bin * h / static_cast<double>(length);
        for (size_t i = 0; i < length; ++i) x[i] += static_cast<float>(a * std::sin(w * i + phase));
    }
    return x;
}

// A looped tone: an attack that swells into the loop, then the loop.
Sample Looped(const std::vector<float>& wave, size_t attack, float peak) {
    const size_t n = wave.size();
    std::vector<float> x(attack + n);
    for (size_t i = 0; i < x.size(); ++i) {
        const float env = i < attack ? static_cast<float>(i) / attack : 1.0f;
        x[i] = wave[i % n] * env;
    }
    Sample s;
    s.pcm = ToPcm(x, peak);
    s.loopStart = static_cast<uint32_t>(attack);
    s.loopLength = static_cast<uint32_t>(n);
    s.relativeNote = kRelativeNote;
    return s;
}

// 512 samples hold three periods of middle C at the synthesis rate.
constexpr size_t kShortLoop = 512;
constexpr int kShortBin = 3;

Instrument Bass() {
    // A filtered saw with a sine sub: round, but with enough edge to be heard
    // on small speakers.
    std::vector<float> wave = Additive(kShortLoop, kShortBin, 40, 6, [](int h) {
        return (h == 1 ? 1.0 : 0.0) + 1.0 / std::pow(h, 1.7);
    });
    Instrument in{"bass", Looped(wave, 64, 0.75f), {}, 0};
    in.volume.points = {{0, 64}, {6, 52}, {40, 40}, {80, 36}};
    in.volume.sustain = 3;
    in.fadeout = 2048;
    return in;
}

Instrument Pad() {
    // Three detuned saws a few cents apart, beating slowly, with a soft top:
    // 32768 samples hold 192 periods of middle C, and 191 and 193.
    const size_t n = 32768;
    std::vector<float> wave(n, 0.0f);
    int voice = 0;
    for (int bin : {191, 192, 193}) {
        const std::vector<float> v = Additive(n, bin, 28, 70 + voice++, [](int h) { return 1.0 / std::pow(h, 1.35); });
        for (size_t i = 0; i < n; ++i) wave[i] += v[i];
    }
    const std::vector<float> sub = Additive(n, 96, 1, 73, [](int) { return 0.8; });
    for (size_t i = 0; i < n; ++i) wave[i] += sub[i];
    Instrument in{"pad", Looped(wave, 2048, 0.8f), {}, 0};
    in.volume.points = {{0, 0}, {24, 48}, {48, 64}, {96, 60}};
    in.volume.sustain = 3;
    in.fadeout = 400;
    return in;
}

Instrument Lead() {
    // A 30 % pulse: hollow and vocal, band-limited to 24 harmonics.
    std::vector<float> wave = Additive(kShortLoop, kShortBin, 24, 8, [](int h) {
        return std::sin(kTwoPi * 0.5 * h * 0.3) / h + (h == 1 ? 0.3 : 0.0);
    });
    Instrument in{"lead", Looped(wave, 32, 0.85f), {}, 0};
    in.volume.points = {{0, 0}, {2, 64}, {16, 50}, {60, 44}};
    in.volume.sustain = 3;
    in.fadeout = 1200;
    return in;
}

Instrument Pluck() {
    // Harmonics that die away faster the higher they are, like a plucked
    // string; no loop, the note ends by itself.
    const size_t len = SamplesFor(0.6);
    std::vector<float> x(len, 0.0f);
    Rng rng(9);
    const double f0 = kRate * kShortBin / kShortLoop;
    for (int h = 1; h <= 20; ++h) {
        const double a = 1.0 / h * (h % 2 ? 1.0 : 0.6);
        const double phase = rng.Unit() * kTwoPi;
        const double decay = 4.0 + h * 1.8;
        for (size_t i = 0; i < len; ++i) {
            const double t = i / kRate;
            x[i] += static_cast<float>(a * std::sin(kTwoPi * f0 * h * t + phase) * std::exp(-t * decay));
        }
    }
    return {"pluck", OneShot(x, 0.85f), {}, 0};
}

Instrument Bell() {
    // Two-operator FM with an inharmonic ratio: a glassy bell for the intro.
    const size_t len = SamplesFor(2.2);
    std::vector<float> x(len);
    const double f0 = kRate * kShortBin / kShortLoop;
    for (size_t i = 0; i < len; ++i) {
        const double t = i / kRate;
        const double index = 3.0 * std::exp(-t * 3.0);
        const double mod = std::sin(kTwoPi * f0 * 3.5 * t) * index;
        x[i] = static_cast<float>(std::sin(kTwoPi * f0 * t + mod) * std::exp(-t * 1.8) * (1.0 - std::exp(-t * 800.0)));
    }
    return {"bell", OneShot(x, 0.85f), {}, 0};
}

}  // namespace

std::vector<Instrument> SynthesiseInstruments() {
    // In the order of InstrumentId.
    return {Kick(), Snare(), Hat(false), Hat(true), Crash(), Bass(), Pad(), Lead(), Pluck(), Bell()};
}

}  // namespace tools::datagen
