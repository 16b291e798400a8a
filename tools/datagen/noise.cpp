/*
 * Deterministic, tiling noise for the picture generators. Every function hashes integer lattice
 * points, so the same arguments always give the same value. ValueNoise blends four hashed corners,
 * and its lattice indices wrap by the period so patterns repeat at 1. Fbm and Ridged sum octaves
 * of ValueNoise, and Cellular finds the nearest jittered points in the neighbouring cells.
 */
#include "tools/datagen/noise.h"

#include <cmath>

namespace tools::datagen {

namespace {
// C++ `%` keeps the sign of `i`, so a negative remainder is shifted up: Wrap(-1, 4) gives -1 + 4 =
// 3.
int Wrap(int i, int n) {
    const int m = i % n;
    return m < 0 ? m + n : m;
}
uint32_t ScrambleBits(uint32_t h) {
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return h;
}
uint32_t HashInt(int x, int y, uint32_t seed) {
    return ScrambleBits(static_cast<uint32_t>(x) * 0x8DA6B343u ^ static_cast<uint32_t>(y) * 0xD8163841u ^
                        seed * 0xCB1AB31Fu);
}
// This curve has zero slope at 0 and 1, so neighbouring cells join without a visible crease.
float Fade(float t) { return t * t * (3.0f - 2.0f * t); }
}  // namespace

// Only the top 24 bits are kept, so the product stays below 1 and the result lies in [0, 1).
float Hash2(int x, int y, uint32_t seed) { return (HashInt(x, y, seed) >> 8) * (1.0f / 16777216.0f); }

float ValueNoise(float u, float v, int period, uint32_t seed) { return ValueNoise(u, v, period, period, seed); }

float ValueNoise(float u, float v, int periodU, int periodV, uint32_t seed) {
    const float x = u * periodU, y = v * periodV;
    const float fx = std::floor(x), fy = std::floor(y);
    const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
    const float tx = Fade(x - fx), ty = Fade(y - fy);
    // The corner indices wrap, so the cell after the last one reuses column 0 and the pattern
    // tiles at u = 1.
    const int x0 = Wrap(ix, periodU), x1 = Wrap(ix + 1, periodU);
    const int y0 = Wrap(iy, periodV), y1 = Wrap(iy + 1, periodV);
    const float a = Hash2(x0, y0, seed), b = Hash2(x1, y0, seed);
    const float c = Hash2(x0, y1, seed), d = Hash2(x1, y1, seed);
    const float top = a + (b - a) * tx;
    const float bottom = c + (d - c) * tx;
    return top + (bottom - top) * ty;
}

float Fbm(float u, float v, int period, int octaves, uint32_t seed) {
    float sum = 0, weight = 0.5f, total = 0;
    for (int o = 0; o < octaves; ++o) {
        // Each octave gets its own seed, so the octaves are not copies of one another at different
        // scales.
        sum += weight * ValueNoise(u, v, period, seed + static_cast<uint32_t>(o) * 101u);
        total += weight;
        weight *= 0.5f;
        period *= 2;
    }
    // Dividing by the summed weights keeps the result in [0, 1] whatever the octave count.
    return sum / total;
}

float Ridged(float u, float v, int period, int octaves, uint32_t seed) {
    float sum = 0, weight = 0.5f, total = 0;
    for (int o = 0; o < octaves; ++o) {
        const float n = ValueNoise(u, v, period, seed + static_cast<uint32_t>(o) * 131u);
        // This peaks at n = 0.5 and falls to 0 at both ends; squaring it below sharpens the
        // ridges, so n = 0.25 gives r = 0.5 and adds 0.25.
        const float r = 1.0f - std::fabs(2.0f * n - 1.0f);
        sum += weight * r * r;
        total += weight;
        weight *= 0.5f;
        period *= 2;
    }
    return sum / total;
}

Cells Cellular(float u, float v, int period, uint32_t seed) {
    const float x = u * period, y = v * period;
    const int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
    // Both distances start huge, so the first candidate always becomes f1.
    Cells c{1e9f, 1e9f, 0};
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            const int cx = ix + dx, cy = iy + dy;
            const int wx = Wrap(cx, period), wy = Wrap(cy, period);
            // The point is placed at the unwrapped cell, so distances stay correct across the
            // seam, while its jitter comes from the wrapped cell. It lies within [0.1, 0.9) of the
            // cell.
            const float px = cx + 0.1f + 0.8f * Hash2(wx, wy, seed);
            const float py = cy + 0.1f + 0.8f * Hash2(wx, wy, seed ^ 0x5bd1e995u);
            const float d = std::sqrt((px - x) * (px - x) + (py - y) * (py - y));
            if (d < c.f1) {
                c.f2 = c.f1;
                c.f1 = d;
                c.id = HashInt(wx, wy, seed + 7u);
            } else if (d < c.f2) {
                c.f2 = d;
            }
        }
    }
    return c;
}

// The caller must keep e0 different from e1.
float Smoothstep(float e0, float e1, float x) {
    const float t = Clamp01((x - e0) / (e1 - e0));
    return t * t * (3.0f - 2.0f * t);
}

float Clamp01(float x) { return x < 0 ? 0 : (x > 1 ? 1 : x); }

}  // namespace tools::datagen
