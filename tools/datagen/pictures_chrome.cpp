#include <algorithm>
#include <cmath>
#include <functional>

#include "tools/datagen/paint.h"
#include "tools/datagen/pictures.h"

namespace tools::datagen {

namespace {

struct Dir {
    float x, y, z;
};

// A sphere map as OpenGL's sphere-map generation reads it: texel (s, t)
// holds what the mirror reflects in the direction whose eye-space normal is
// (2s - 1, 2t - 1, n.z). The picture's top row is t = 0 (it is uploaded top
// row first), so the top of the picture is what lies below the viewer.
// Outside the disc the rim colour continues so filtering finds no black.
Canvas SphereMap(const std::function<Color(Dir)>& env) {
    const int S = kModelSide;
    Canvas c(S, S);
    ForEachPixel(S, S, [&](int x, int y, float u, float v) {
        float nx = 2.0f * u - 1.0f, ny = 2.0f * v - 1.0f;
        const float r2 = nx * nx + ny * ny;
        if (r2 > 0.995f) {
            const float k = std::sqrt(0.995f / r2);
            nx *= k;
            ny *= k;
        }
        const float nz = std::sqrt(std::max(0.0f, 1.0f - nx * nx - ny * ny));
        // Reflection of the view direction (0, 0, -1) about n.
        const Dir r{2.0f * nz * nx, 2.0f * nz * ny, 2.0f * nz * nz - 1.0f};
        c.At(x, y) = env(r);
    });
    return c;
}

float Lamp(Dir r, Dir at, float size) {
    const float len = std::sqrt(at.x * at.x + at.y * at.y + at.z * at.z);
    const float d = (r.x * at.x + r.y * at.y + r.z * at.z) / len;
    return Smoothstep(1.0f - size, 1.0f - size * 0.6f, d);
}

// Silver: blue sky, a bright horizon and dark ground.
Color EnvSilver(Dir r) {
    Color col = r.y > 0 ? Mix(Hex(0xE8F4FF), Hex(0x3A6AC0), std::pow(r.y, 0.6f))
                        : Mix(Hex(0x9A948C), Hex(0x201C1A), std::pow(-r.y, 0.5f));
    col = col + Hex(0xFFFFFF) * (0.8f * std::exp(-std::fabs(r.y) * 25.0f));
    return col + Hex(0xFFFFFF) * Lamp(r, {0.5f, 0.7f, 0.5f}, 0.04f);
}

// Gold studio: warm walls and two soft boxes.
Color EnvGold(Dir r) {
    Color col = Mix(Hex(0x3A2008), Hex(0xE0A040), Clamp01(0.5f + 0.5f * r.y));
    col = col + Hex(0xFFF0C0) * (Lamp(r, {-0.6f, 0.6f, 0.4f}, 0.08f) + Lamp(r, {0.7f, 0.2f, 0.6f}, 0.05f));
    return col * (0.8f + 0.2f * std::cos(std::atan2(r.z, r.x) * 6.0f));
}

// Dark with hard spots: it is added onto the synapses, so only the spots
// and a faint violet horizon show.
Color EnvSpots(Dir r) {
    Color col = Hex(0x14061E) + Hex(0x6A2A9A) * (0.5f * std::exp(-std::fabs(r.y) * 8.0f));
    col = col + Hex(0xFFFFFF) * Lamp(r, {0.3f, 0.8f, 0.5f}, 0.03f);
    col = col + Hex(0xFF60E0) * Lamp(r, {-0.7f, -0.2f, 0.7f}, 0.05f);
    return col + Hex(0x60A0FF) * (0.7f * Lamp(r, {0.8f, -0.5f, 0.3f}, 0.04f));
}

// Teal water and a sunset band, for the wobbling sphere.
Color EnvWave(Dir r) {
    Color col = r.y > 0 ? Mix(Hex(0xFF9A50), Hex(0x1A3A60), std::pow(r.y, 0.7f))
                        : Mix(Hex(0x2AA0A0), Hex(0x02202A), std::pow(-r.y, 0.6f));
    const float ripple = 0.5f + 0.5f * std::sin(r.y * 40.0f + r.x * 6.0f);
    return col * (0.85f + 0.3f * ripple * (r.y < 0 ? 1.0f : 0.2f));
}

// Cool steel: banded grey reflections like a workshop ceiling.
Color EnvSteel(Dir r) {
    const float bands = std::pow(0.5f + 0.5f * std::cos(r.y * 9.0f), 4.0f);
    Color col = Mix(Hex(0x1E242A), Hex(0x8A96A4), Clamp01(0.5f + 0.5f * r.y));
    return col + Hex(0xD0E0F0) * (bands * 0.5f * Clamp01(r.y + 0.6f));
}

}  // namespace

void PaintChromes(std::vector<Picture>& out) {
    out.push_back(MakePicture("chrometxt.bmp", SphereMap(EnvSilver)));
    out.push_back(MakePicture("chrometxtround.bmp", SphereMap(EnvGold)));
    out.push_back(MakePicture("chrome_spot.bmp", SphereMap(EnvSpots)));
    out.push_back(MakePicture("wavechrome.bmp", SphereMap(EnvWave)));
    out.push_back(MakePicture("steelchrome.bmp", SphereMap(EnvSteel)));
}

}  // namespace tools::datagen
