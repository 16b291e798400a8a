#include <algorithm>
#include <cmath>

#include "tools/datagen/paint.h"
#include "tools/datagen/pictures.h"
#include "tools/datagen/typeface.h"

namespace tools::datagen {

namespace {

// A few sharp stars, each a tiny cross-shaped glow.
void ScatterStars(Canvas& c, int count, uint64_t seed, Color tint) {
    Rng rng(seed);
    for (int i = 0; i < count; ++i) {
        const int x = rng.Int(c.Width()), y = rng.Int(c.Height());
        const float b = std::pow(rng.Unit(), 3.0f) * 0.9f + 0.1f;
        c.Add(x, y, tint * b);
        const Color halo = tint * (b * 0.35f);
        c.Add(x + 1, y, halo);
        c.Add(x - 1, y, halo);
        c.Add(x, y + 1, halo);
        c.Add(x, y - 1, halo);
    }
}

// Deep-space nebula in blue and violet behind the chrome object.
Canvas PaintFond01() {
    Canvas c(kScreenSide, kScreenSide);
    ForEachPixel(kScreenSide, kScreenSide, [&](int x, int y, float u, float v) {
        const float dx = (u - 0.5f) * kScreenAspect, dy = v - 0.45f;
        const float d = std::sqrt(dx * dx + dy * dy);
        const float gas = Fbm(u, v, 4, 6, 11);
        const float veil = Ridged(u + 0.3f * gas, v, 3, 5, 12);
        Color base = Mix(Hex(0x0A1030), Hex(0x02030C), Smoothstep(0.1f, 0.75f, d));
        const float glow = Smoothstep(0.45f, 0.8f, gas) * (1.2f - d);
        base = base + Hex(0x3A4CFF) * (glow * 0.55f) + Hex(0x9A3CFF) * (veil * veil * 0.35f * (1.0f - d));
        base = base + Hex(0x8FD8FF) * (std::pow(Smoothstep(0.6f, 0.9f, gas), 2.0f) * 0.25f);
        c.At(x, y) = base;
    });
    ScatterStars(c, 700, 13, Hex(0xDDE6FF));
    return c;
}

// Value-noise octaves with separate periods across and down: features
// wider than tall, still repeating left to right.
float StretchedFbm(float u, float v, int periodU, int periodV, int octaves, uint32_t seed) {
    float sum = 0, weight = 0.5f, total = 0;
    for (int o = 0; o < octaves; ++o) {
        sum += weight * ValueNoise(u, v, periodU << o, periodV << o, seed + static_cast<uint32_t>(o) * 97u);
        total += weight;
        weight *= 0.5f;
    }
    return sum / total;
}

// A machine hall: teal haze, a perspective floor grid fading into the
// distance, panelled walls and a few glowing pipes.
Canvas PaintMachineHall() {
    Canvas c(kScreenSide, kScreenSide);
    const float horizon = 0.56f;
    ForEachPixel(kScreenSide, kScreenSide, [&](int x, int y, float u, float v) {
        Color col;
        if (v > horizon) {
            // Floor: world x and depth of the pixel; lines every unit, their
            // width kept near one pixel by the pixel's footprint.
            const float d = v - horizon;
            const float depth = 0.12f / d;
            const float wx = (u - 0.5f) * depth * 6.0f, wz = depth * 3.0f;
            const float footX = depth * 6.0f / kScreenSide, footZ = 0.36f / (d * d) / kScreenSide;
            const float lx = std::fabs(wx - std::floor(wx + 0.5f)), lz = std::fabs(wz - std::floor(wz + 0.5f));
            const float line = std::max(1.0f - Smoothstep(0.0f, std::max(footX * 1.5f, 0.015f), lx),
                                        1.0f - Smoothstep(0.0f, std::max(footZ * 1.5f, 0.015f), lz));
            const float fog = Smoothstep(0.0f, 0.35f, d);
            const Color floor = Mix(Hex(0x0C2A28), Hex(0x061414), fog) * (0.85f + 0.3f * Fbm(u, v, 16, 3, 23));
            col = floor + Hex(0x38F0C8) * (line * (0.15f + 0.55f * fog) * Smoothstep(0.0f, 0.08f, d));
        } else {
            // Wall: panels with seams and a few lit windows.
            const float pu = u * 8.0f, pv = v * 6.0f;
            const float seam = std::min(std::fabs(pu - std::floor(pu + 0.5f)), std::fabs(pv - std::floor(pv + 0.5f)));
            col = Mix(Hex(0x061414), Hex(0x12403C), Smoothstep(0.0f, horizon, v));
            col = col * (0.8f + 0.25f * Fbm(u, v, 8, 4, 21)) - Hex(0x040A0A) * (1.0f - Smoothstep(0.0f, 0.02f, seam));
            const float window = Hash2(static_cast<int>(pu), static_cast<int>(pv), 22);
            if (window > 0.8f && std::fabs(pu - std::floor(pu) - 0.5f) < 0.3f && std::fabs(pv - std::floor(pv) - 0.5f) < 0.15f)
                col = col + Hex(0x2A9080) * 0.6f;
            // A great cog on the back wall, its rim caught by the haze.
            const float gx = (u - 0.3f) * kScreenAspect, gy = v - 0.3f;
            const float gr = std::hypot(gx, gy), ga = std::atan2(gy, gx);
            const float outer = 0.19f + 0.022f * Smoothstep(-0.2f, 0.2f, std::cos(ga * 14.0f));
            const float body = Disc(gr, outer, 0.003f) * (1.0f - Disc(gr, 0.05f, 0.003f));
            const float spokes = Smoothstep(0.85f, 0.9f, std::fabs(std::cos(ga * 3.0f))) * Disc(gr, 0.14f, 0.003f);
            const float plate = std::max(body * (1.0f - Disc(gr, 0.14f, 0.003f)), std::max(spokes, Disc(gr, 0.075f, 0.003f)) * body);
            col = Mix(col, Hex(0x0E2624) * (0.8f + 0.4f * Fbm(u, v, 16, 3, 24)), plate);
            col = col + Hex(0x40D0B0) * (0.35f * plate * Smoothstep(0.6f, 1.0f, -gy / (gr + 1e-4f)) * Disc(std::fabs(gr - outer), 0.02f, 0.01f));
            // A catwalk rail across the hall.
            col = col + Hex(0x50E0C0) * (0.5f * Disc(std::fabs(v - 0.42f), 0.003f, 0.002f));
        }
        // Haze along the horizon.
        col = col + Hex(0x1C6E60) * (0.45f * std::exp(-std::fabs(v - horizon) * 10.0f));
        // Pipes: rounded columns on both sides with a thin lit edge.
        for (float px : {0.07f, 0.13f, 0.88f}) {
            const float dd = std::fabs(u - px) / 0.014f;
            if (dd < 1.0f) {
                const float shade = std::sqrt(1.0f - dd * dd);
                col = Mix(col, Hex(0x16302E) * (0.4f + shade) + Hex(0x8FFFE8) * (0.6f * std::pow(shade, 30.0f)), 0.95f);
            }
            col = col + Hex(0x30C0A0) * (0.06f * std::exp(-std::fabs(u - px) * 40.0f));
        }
        c.At(x, y) = col;
    });
    return c;
}

// Sky with clouds; repeats left to right so the sky sphere has no seam.
// The morph scene shows it upright over the screen while the sky sphere
// wraps it with its bottom row at the zenith, so the gradient is gentle and
// the clouds spread over every height: it reads as sky either way up.
Canvas PaintSky() {
    Canvas c(kScreenSide, kScreenSide);
    ForEachPixel(kScreenSide, kScreenSide, [&](int x, int y, float u, float v) {
        Color sky = Ramp(v, Hex(0x2456AC), Hex(0x4A8ADC), Hex(0xA8D2FA));
        // Clouds gather a little towards the horizon.
        const float n = StretchedFbm(u, v, 3, 5, 6, 31);
        const float threshold = 0.58f - 0.08f * v;
        const float density = Smoothstep(threshold, threshold + 0.12f, n);
        // Lit from above: brighter where the cloud thins out upwards.
        const float above = StretchedFbm(u, v - 0.015f, 3, 5, 6, 31);
        const float lit = Clamp01(0.6f + (n - above) * 10.0f);
        const Color cloud = Mix(Hex(0x8A98B4), Hex(0xFFFFFF), lit);
        c.At(x, y) = Mix(sky, cloud, density * 0.95f);
    });
    return c;
}

// The guest artist's logo: bevelled lettering on a dark crimson field.
Canvas PaintLogo(const std::string& fontDir) {
    Canvas c(kScreenSide, kScreenSide);
    ForEachPixel(kScreenSide, kScreenSide, [&](int x, int y, float u, float v) {
        const float dx = (u - 0.5f) * kScreenAspect, dy = v - 0.42f;
        const float d = std::sqrt(dx * dx + dy * dy);
        const float brush = Ridged(u * 0.5f + v * 0.5f, v - u * 0.2f, 6, 4, 41);
        Color col = Mix(Hex(0x4A0A18), Hex(0x0C0205), Smoothstep(0.05f, 0.7f, d));
        col = col + Hex(0x601020) * (brush * 0.25f * (1.0f - d));
        // The emblem: a thin double ring behind the lettering.
        const float ring = std::max(Disc(std::fabs(d - 0.34f), 0.006f, 0.003f), Disc(std::fabs(d - 0.36f), 0.002f, 0.002f));
        col = col + Hex(0xD04040) * (ring * 0.5f);
        c.At(x, y) = col;
    });
    Typeface face;
    if (face.Load(FontPath(fontDir, "DejaVuSerif-Bold.ttf"), 84)) {
        Mask ink(kScreenSide, kScreenSide);
        const std::string word = "QUORVEL";
        face.SetStretch(0.86f / kScreenAspect);
        const int w = face.TextWidth(word);
        face.DrawText(ink, word, (kScreenSide - w) / 2, 250);
        for (int y = 1; y < kScreenSide - 1; ++y)
            for (int x = 1; x < kScreenSide - 1; ++x) {
                const float a = ink.At(x, y);
                // Bevel: light from the upper left on the letters' slopes.
                const float slope = (ink.At(x - 1, y - 1) - ink.At(x + 1, y + 1));
                const float shadow = ink.Get(x - 4, y - 5) * (1.0f - a);
                Color& p = c.At(x, y);
                p = p * (1.0f - shadow * 0.7f);
                const Color metal = Ramp((y - 180) / 80.0f, Hex(0xFFE6A0), Hex(0xE04A2A), Hex(0x701020));
                p = Mix(p, metal + Hex(0xFFFFFF) * std::max(0.0f, -slope) * 0.6f, a);
            }
    }
    return c;
}

// Desert at sunset with a lone figure on the nearest dune.
float DuneHeight(float u, int layer) {
    const float l = static_cast<float>(layer);
    return 0.6f + 0.09f * l + 0.035f * std::sin(u * (5.0f + 2.0f * l) + l * 1.7f) +
           0.02f * std::sin(u * (13.0f - l) + l) + 0.03f * (Fbm(u, 0.1f * l, 3, 3, 50 + layer) - 0.5f);
}

Canvas PaintDesert() {
    Canvas c(kScreenSide, kScreenSide);
    const float sunU = 0.64f, sunV = 0.5f;
    ForEachPixel(kScreenSide, kScreenSide, [&](int x, int y, float u, float v) {
        Color col = Ramp(v / 0.62f, Hex(0x2A1A50), Hex(0xC8466A), Hex(0xFFB45A));
        const float ds = std::hypot((u - sunU) * kScreenAspect, v - sunV);
        col = col + Hex(0xFF8A3A) * (0.45f * std::exp(-ds * 7.0f));
        col = Mix(col, Hex(0xFFF2C0), Disc(ds, 0.075f, 0.004f));
        // Thin streaks of cloud across the sun.
        const float streak = Smoothstep(0.55f, 0.8f, Fbm(u * 0.25f, v * 3.0f, 4, 4, 51)) * Smoothstep(0.2f, 0.5f, v);
        col = Mix(col, Hex(0x7A2850), streak * 0.6f);
        for (int layer = 0; layer < 4; ++layer) {
            const float h = DuneHeight(u, layer);
            if (v < h) continue;
            const float slope = (DuneHeight(u + 0.002f, layer) - DuneHeight(u - 0.002f, layer)) / 0.004f;
            const float light = Clamp01(0.5f - slope * 1.5f);
            const float near = layer / 3.0f;
            const Color sand = Mix(Hex(0xE0803C), Hex(0x5A2418), near);
            col = sand * (0.55f + 0.6f * light) * (0.9f + 0.2f * Fbm(u * 4.0f, v * 4.0f, 16, 2, 60 + layer));
            col = col * (1.0f - 0.35f * Smoothstep(h, h + 0.25f, v));
        }
        c.At(x, y) = col;
    });
    // The figure: a cloaked girl, hair blown to the side, in silhouette.
    const float fx = 0.3f * kScreenSide;
    const float feet = DuneHeight(0.3f, 3) * kScreenSide + 3.0f;
    const Color shade = Hex(0x1A0A10);
    ForEachPixel(kScreenSide, kScreenSide, [&](int x, int y, float, float) {
        // Drawn in screen proportions, narrowed back into the square picture.
        const float px = fx + (static_cast<float>(x) - fx) * kScreenAspect, py = static_cast<float>(y);
        const float headY = feet - 92.0f;
        float cover = Disc(std::hypot(px - fx, py - headY), 8.5f, 0.8f);
        // Cloak: a trapezoid from the shoulders to the ground, flaring.
        const float t = (py - (headY + 8.0f)) / (feet - headY - 8.0f);
        if (t >= 0.0f && t <= 1.0f) {
            const float half = 7.0f + 16.0f * t;
            const float lean = 10.0f * t * t;
            cover = std::max(cover, 1.0f - Smoothstep(half - 0.8f, half + 0.8f, std::fabs(px - fx - lean + 2.0f)));
        }
        // Hair streaming in the wind.
        for (int s = 0; s < 5; ++s) {
            const float a = s * 0.12f;
            const float d = SegmentDistance(px, py, fx + 4.0f, headY - 3.0f + s * 2.0f, fx + 30.0f + s * 4.0f,
                                            headY + 4.0f + s * 4.0f + 3.0f * std::sin(a * 9.0f));
            cover = std::max(cover, Disc(d, 2.2f - s * 0.25f, 0.8f));
        }
        if (cover > 0) c.At(x, y) = Mix(c.At(x, y), shade, cover);
    });
    return c;
}

}  // namespace

void PaintBackgrounds(std::vector<Picture>& out, const std::string& fontDir) {
    out.push_back(MakePicture("fond01.bmp", PaintFond01()));
    out.push_back(MakePicture("machineslavation.bmp", PaintMachineHall()));
    out.push_back(MakePicture("super_ciel.bmp", PaintSky()));
    out.push_back(MakePicture("logo_tamsk.bmp", PaintLogo(fontDir)));
    out.push_back(MakePicture("desertgirl.bmp", PaintDesert()));
}

}  // namespace tools::datagen
