#pragma once
// Deterministic randomness for the generated data: a fixed-seed generator
// and lattice noises that tile. No clock and no random device, so the same
// source always yields the same bytes.

#include <cstdint>

namespace tools::datagen {

// Small fast generator (xorshift64*), seeded explicitly.
class Rng {
public:
    explicit Rng(uint64_t seed) : s_(seed * 0x9E3779B97F4A7C15ull + 0x1234567ull) {}
    uint32_t Next() {
        s_ ^= s_ >> 12;
        s_ ^= s_ << 25;
        s_ ^= s_ >> 27;
        return static_cast<uint32_t>((s_ * 0x2545F4914F6CDD1Dull) >> 32);
    }
    // Uniform in [0, 1).
    float Unit() { return (Next() >> 8) * (1.0f / 16777216.0f); }
    float Range(float lo, float hi) { return lo + (hi - lo) * Unit(); }
    int Int(int n) { return static_cast<int>(Next() % static_cast<uint32_t>(n)); }

private:
    uint64_t s_;
};

// Hash of a lattice point to [0, 1).
float Hash2(int x, int y, uint32_t seed);

// Value noise on a lattice of `period` cells per unit square side, so that
// ValueNoise(u, v) with u, v in [0, 1) wraps seamlessly at 1. u, v may be
// any value; the pattern repeats every 1.
float ValueNoise(float u, float v, int period, uint32_t seed);
// The same with separate lattice periods across and down, for stretched
// patterns (brushed metal, hair) that still tile.
float ValueNoise(float u, float v, int periodU, int periodV, uint32_t seed);

// Sum of `octaves` value noises, the period doubling and the weight halving
// each octave; result roughly in [0, 1]. Tiles at 1 like ValueNoise.
float Fbm(float u, float v, int period, int octaves, uint32_t seed);

// Ridged variant (1 - |2n - 1|) for veins, dunes and metal streaks.
float Ridged(float u, float v, int period, int octaves, uint32_t seed);

// Distances to the nearest and second-nearest of one jittered point per
// cell on a `period` x `period` grid that tiles at 1.
struct Cells {
    float f1, f2;
    uint32_t id;  // hash of the nearest cell, for per-cell colour
};
Cells Cellular(float u, float v, int period, uint32_t seed);

float Smoothstep(float e0, float e1, float x);
float Clamp01(float x);

}  // namespace tools::datagen
