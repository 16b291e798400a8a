#pragma once
// Small painting helpers shared by the picture generators: coordinates,
// shapes as coverage functions, colour ramps.

#include <cmath>

#include "tools/datagen/image.h"
#include "tools/datagen/noise.h"

namespace tools::datagen {

constexpr float kPi = 3.14159265358979f;

// Calls f(x, y, u, v) for every pixel, u and v the pixel centre in [0, 1).
template <typename F>
void ForEachPixel(int width, int height, F f) {
    for (int y = 0; y < height; ++y) {
        const float v = (y + 0.5f) / height;
        for (int x = 0; x < width; ++x) f(x, y, (x + 0.5f) / width, v);
    }
}

// Three-stop colour ramp over t in [0, 1].
inline Color Ramp(float t, Color a, Color b, Color c) {
    t = Clamp01(t);
    return t < 0.5f ? Mix(a, b, t * 2.0f) : Mix(b, c, t * 2.0f - 1.0f);
}

// Coverage of a soft-edged disc of radius r at distance d from its centre.
inline float Disc(float d, float r, float soft) { return 1.0f - Smoothstep(r - soft, r + soft, d); }

// Distance from p to the segment a-b.
inline float SegmentDistance(float px, float py, float ax, float ay, float bx, float by) {
    const float dx = bx - ax, dy = by - ay;
    const float len2 = dx * dx + dy * dy;
    float t = len2 > 0 ? ((px - ax) * dx + (py - ay) * dy) / len2 : 0.0f;
    t = Clamp01(t);
    const float qx = ax + t * dx - px, qy = ay + t * dy - py;
    return std::sqrt(qx * qx + qy * qy);
}

}  // namespace tools::datagen
