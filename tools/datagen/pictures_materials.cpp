#include <algorithm>
#include <cmath>

#include "tools/datagen/paint.h"
#include "tools/datagen/pictures.h"

namespace tools::datagen {

namespace {

constexpr int S = kModelSide;

// Glow cube faces: a hot centre with rays, fading to a faint square rim.
Canvas PaintTexelRadial() {
    Canvas c(S, S);
    ForEachPixel(S, S, [&](int x, int y, float u, float v) {
        const float dx = u - 0.5f, dy = v - 0.5f;
        const float r = std::sqrt(dx * dx + dy * dy) * 2.0f;
        const float rays = std::pow(0.5f + 0.5f * std::cos(std::atan2(dy, dx) * 12.0f), 6.0f);
        const float core = std::exp(-r * 3.0f);
        const float rim = Smoothstep(0.85f, 1.0f, std::max(std::fabs(dx), std::fabs(dy)) * 2.0f);
        c.At(x, y) = Hex(0xFFF0D0) * core + Hex(0xFF9A30) * (rays * 0.5f * (1.0f - Smoothstep(0.2f, 1.0f, r))) +
                     Hex(0xC05010) * (rim * 0.6f);
    });
    return c;
}

// The halo is added 66 times over the screen, so it is almost black: a soft
// teal ring whose overlaps build the glow.
Canvas PaintHalo() {
    Canvas c(S, S);
    ForEachPixel(S, S, [&](int x, int y, float u, float v) {
        const float r = std::hypot(u - 0.5f, v - 0.5f) * 2.0f;
        const float ring = std::exp(-std::pow((r - 0.62f) * 5.0f, 2.0f));
        const float fill = 0.35f * (1.0f - Smoothstep(0.0f, 0.9f, r));
        const float fade = 1.0f - Smoothstep(0.85f, 1.0f, r);
        // So few levels would band; a fixed dither spreads the rounding,
        // and the 66 overlapping copies average it out.
        const float dither = (Hash2(x, y, 33) - 0.5f) / 255.0f;
        const Color glow = Hex(0x0C2A30) * ((ring + fill) * fade * 0.11f);
        c.At(x, y) = fade > 0 ? glow + Color{dither, dither, dither} : glow;
    });
    return c;
}

// The picture cube: a comic emblem, a white bird over a yellow sun on red
// halftone.
Canvas PaintEmblem() {
    Canvas c(S, S);
    ForEachPixel(S, S, [&](int x, int y, float u, float v) {
        const float cx = std::fmod(u * 40.0f, 1.0f) - 0.5f, cy = std::fmod(v * 40.0f, 1.0f) - 0.5f;
        const float r = std::hypot(u - 0.5f, v - 0.5f);
        const float dot = Disc(std::hypot(cx, cy), 0.18f + 0.25f * r, 0.06f);
        Color col = Mix(Hex(0xC8101A), Hex(0x7A0810), dot);
        col = Mix(col, Hex(0xFFD020), Disc(std::hypot(u - 0.5f, v - 0.42f), 0.24f, 0.005f));
        // The bird: two swept wings, a body and a head.
        const float wx = std::fabs(u - 0.5f);
        const float wingTop = 0.52f - wx * 0.55f + 0.6f * wx * wx;
        const float inWing = (v > wingTop && v < wingTop + 0.09f - wx * 0.12f && wx < 0.42f) ? 1.0f : 0.0f;
        const float body = Disc(std::hypot((u - 0.5f) * 2.2f, v - 0.6f), 0.11f, 0.004f);
        const float head = Disc(std::hypot(u - 0.5f, v - 0.43f), 0.05f, 0.004f);
        const float bird = std::max({inWing, body, head});
        col = Mix(col, Hex(0xFFFFFF), bird);
        // Black border.
        const float border = std::min(std::min(u, 1 - u), std::min(v, 1 - v));
        col = Mix(col, Hex(0x100404), 1.0f - Smoothstep(0.025f, 0.03f, border));
        c.At(x, y) = col;
    });
    return c;
}

// Machine plating: gunmetal panels with bronze trim, bevelled edges lit
// from the top left, rust in the seams and rivets; tiles.
Canvas PaintPanels() {
    Canvas c(S, S);
    ForEachPixel(S, S, [&](int x, int y, float u, float v) {
        // Offset by half a panel so the picture's own edges fall inside a
        // panel, where a repeat cannot be seen.
        const float pu = u * 4.0f + 0.5f, pv = v * 4.0f + 0.5f;
        const float fu = pu - std::floor(pu), fv = pv - std::floor(pv);
        const bool bronze = Hash2(static_cast<int>(pu) & 3, static_cast<int>(pv) & 3, 90) > 0.7f;
        const float brushed = ValueNoise(u, v, 4, 128, 92);
        Color col = bronze ? Mix(Hex(0x6A4418), Hex(0xB0803A), brushed) : Mix(Hex(0x3C4448), Hex(0x7A868C), brushed);
        // Bevel: the panel's top and left edges catch the light.
        const float bevel = 0.06f;
        if (fu < bevel || fv < bevel) col = col * 1.35f;
        if (fu > 1 - bevel || fv > 1 - bevel) col = col * 0.55f;
        const float seam = std::min(std::min(fu, 1 - fu), std::min(fv, 1 - fv));
        col = col * (0.35f + 0.65f * Smoothstep(0.0f, 0.015f, seam));
        // Rust creeping out of the seams.
        const float rust = Smoothstep(0.55f, 0.8f, Fbm(u, v, 8, 5, 91)) * (1.0f - Smoothstep(0.0f, 0.2f, seam));
        col = Mix(col, Hex(0x7A3A14), rust * 0.8f);
        for (float ru : {0.12f, 0.88f})
            for (float rv : {0.12f, 0.88f}) {
                const float dx = fu - ru, dy = fv - rv;
                const float rivet = Disc(std::hypot(dx, dy), 0.03f, 0.008f);
                col = Mix(col, Hex(0xC8D0D4) * (0.6f - (dx + dy) * 8.0f), rivet);
            }
        c.At(x, y) = col;
    });
    return c;
}

// Synapse tissue: magenta cells with glowing membranes; tiles.
Canvas PaintTissue() {
    Canvas c(S, S);
    ForEachPixel(S, S, [&](int x, int y, float u, float v) {
        const Cells cell = Cellular(u, v, 6, 101);
        const float membrane = 1.0f - Smoothstep(0.0f, 0.12f, cell.f2 - cell.f1);
        const float nucleus = Disc(cell.f1, 0.16f, 0.05f);
        const float tone = (cell.id & 255) / 255.0f;
        Color col = Mix(Hex(0x5A0A48), Hex(0x9A1A7A), tone) * (0.7f + 0.5f * Fbm(u, v, 8, 3, 102));
        col = Mix(col, Hex(0xFF70E0), membrane * 0.8f);
        col = Mix(col, Hex(0x2A0424), nucleus * 0.7f);
        c.At(x, y) = col;
    });
    return c;
}

// Water with caustic light in aqua; tiles.
Canvas PaintWater() {
    Canvas c(S, S);
    ForEachPixel(S, S, [&](int x, int y, float u, float v) {
        const float warpU = u + 0.08f * (Fbm(u, v, 4, 3, 111) - 0.5f);
        const float warpV = v + 0.08f * (Fbm(u, v, 4, 3, 112) - 0.5f);
        const Cells cell = Cellular(warpU, warpV, 5, 113);
        const float caustic = std::pow(1.0f - Smoothstep(0.0f, 0.25f, cell.f2 - cell.f1), 2.0f);
        Color col = Mix(Hex(0x03506A), Hex(0x0A8EA8), Fbm(u, v, 4, 4, 114));
        c.At(x, y) = col + Hex(0x9AFFF0) * (caustic * 0.7f);
    });
    return c;
}

// Brushed steel: streaks along u, a cool blue-grey; tiles.
Canvas PaintBrushedSteel() {
    Canvas c(S, S);
    ForEachPixel(S, S, [&](int x, int y, float u, float v) {
        float streak = 0;
        for (int o = 0; o < 4; ++o) streak += ValueNoise(u, v, 2 << o, 64 << o, 121 + o) / (1 << o);
        streak /= 1.875f;
        const float blotch = Fbm(u, v, 4, 3, 122);
        c.At(x, y) = Mix(Hex(0x5C6670), Hex(0xB8C4D0), streak * 0.8f + blotch * 0.3f - 0.05f);
    });
    return c;
}

// Tunnel wall: amber circuit traces on a hexagonal lattice; tiles.
Canvas PaintCircuit() {
    Canvas c(S, S);
    ForEachPixel(S, S, [&](int x, int y, float u, float v) {
        // Hexagonal cells, 8 across and 8 rows down (an even count, so the
        // shifted rows tile too); the hexagons come out slightly squashed.
        const float hx = u * 8.0f, hy = v * 8.0f;
        const float row = std::floor(hy);
        const float shift = (static_cast<int>(row) & 1) ? 0.5f : 0.0f;
        const float fx = hx + shift - std::floor(hx + shift) - 0.5f, fy = hy - row - 0.5f;
        const float hex = std::max(std::fabs(fx) * 1.1547f + std::fabs(fy) * 0.0f, std::fabs(fx) * 0.577f + std::fabs(fy));
        const float edge = 1.0f - Smoothstep(0.0f, 0.05f, std::fabs(hex - 0.48f));
        const float node = Disc(std::hypot(fx, fy), 0.09f, 0.03f);
        const float live = Hash2(static_cast<int>(std::floor(hx + shift)) & 7, static_cast<int>(row) & 7, 131);
        Color col = Hex(0x140C02) + Hex(0x3A2408) * Fbm(u, v, 8, 3, 132);
        col = col + Hex(0xFFB020) * (edge * (0.4f + 0.6f * live));
        col = col + Hex(0xFFF0A0) * (node * live);
        c.At(x, y) = col;
    });
    return c;
}

// Skin: warm and even, with faint mottling and pores; tiles.
Canvas PaintSkin() {
    Canvas c(S, S);
    ForEachPixel(S, S, [&](int x, int y, float u, float v) {
        const float mottle = Fbm(u, v, 4, 5, 141);
        const float pore = Hash2(x, y, 142) > 0.985f ? 1.0f : 0.0f;
        Color col = Mix(Hex(0xE8B49A), Hex(0xF6D2BC), mottle);
        col = Mix(col, Hex(0xD88A7A), Smoothstep(0.6f, 0.8f, Fbm(u, v, 2, 3, 143)) * 0.3f);
        c.At(x, y) = col * (1.0f - 0.08f * pore);
    });
    return c;
}

// An eye: white sclera with faint veins, a green-blue iris of radial fibres
// and a dark pupil with a highlight.
Canvas PaintEye() {
    Canvas c(S, S);
    ForEachPixel(S, S, [&](int x, int y, float u, float v) {
        const float dx = u - 0.5f, dy = v - 0.5f;
        const float r = std::sqrt(dx * dx + dy * dy);
        const float angle = std::atan2(dy, dx);
        Color col = Mix(Hex(0xF4F0EC), Hex(0xE0C8C0), Smoothstep(0.2f, 0.5f, r));
        const float vein = Ridged(angle / (2 * kPi) + 0.5f, r * 2.0f, 12, 3, 151);
        col = Mix(col, Hex(0xC04040), Smoothstep(0.8f, 0.95f, vein) * Smoothstep(0.3f, 0.5f, r) * 0.6f);
        const float fibre = ValueNoise(angle / (2 * kPi) + 0.5f, r, 96, 8, 152);
        const Color iris = Mix(Mix(Hex(0x1A6A5A), Hex(0x4AB0C8), fibre), Hex(0xC8A040), Smoothstep(0.12f, 0.04f, r) * 0.6f);
        col = Mix(col, iris * (1.0f - 0.5f * Smoothstep(0.19f, 0.24f, r)), Disc(r, 0.24f, 0.01f));
        col = Mix(col, Hex(0x050505), Disc(r, 0.08f, 0.01f));
        col = Mix(col, Hex(0xFFFFFF), Disc(std::hypot(dx + 0.06f, dy + 0.06f), 0.03f, 0.01f));
        c.At(x, y) = col;
    });
    return c;
}

// Hair: long auburn strands along v; tiles.
Canvas PaintHair() {
    Canvas c(S, S);
    ForEachPixel(S, S, [&](int x, int y, float u, float v) {
        float strands = 0;
        for (int o = 0; o < 4; ++o) strands += ValueNoise(u, v, 32 << o, 2 << o, 161 + o) / (1 << o);
        strands /= 1.875f;
        const float sheen = 0.5f + 0.5f * std::sin((v + 0.05f * ValueNoise(u, v, 8, 2, 165)) * 4.0f * kPi);
        Color col = Mix(Hex(0x2A0E06), Hex(0x8A3A18), strands);
        c.At(x, y) = col + Hex(0xE08040) * (std::pow(sheen, 6.0f) * strands * 0.35f);
    });
    return c;
}

// Feathers: rows of white barbs with ice-blue tips along dark shafts; tiles.
Canvas PaintFeather() {
    Canvas c(S, S);
    ForEachPixel(S, S, [&](int x, int y, float u, float v) {
        const float lanes = u * 4.0f;
        const float fu = lanes - std::floor(lanes);  // across one feather, 0..1
        const float side = fu - 0.5f;
        const float barb = 0.5f + 0.5f * std::sin((v * 48.0f + std::fabs(side) * 6.0f) * 2.0f * kPi);
        const float tip = Smoothstep(0.25f, 0.5f, std::fabs(side));
        Color col = Mix(Hex(0xF4F8FF), Hex(0x8CC0F0), tip) * (0.75f + 0.25f * barb);
        col = col * (0.85f + 0.3f * Fbm(u, v, 8, 3, 171));
        col = Mix(col, Hex(0x404858), Disc(std::fabs(side), 0.02f, 0.01f));
        c.At(x, y) = col;
    });
    return c;
}

}  // namespace

void PaintMaterials(std::vector<Picture>& out) {
    out.push_back(MakePicture("texelradial.bmp", PaintTexelRadial()));
    out.push_back(MakePicture("halo.bmp", PaintHalo()));
    out.push_back(MakePicture("ken_gatchaman.bmp", PaintEmblem()));
    out.push_back(MakePicture("texturepiece_2.bmp", PaintPanels()));
    out.push_back(MakePicture("text_synaspe.bmp", PaintTissue()));
    out.push_back(MakePicture("flottewave.bmp", PaintWater()));
    out.push_back(MakePicture("staticmetal.bmp", PaintBrushedSteel()));
    out.push_back(MakePicture("text_tunnel.bmp", PaintCircuit()));
    out.push_back(MakePicture("skin.bmp", PaintSkin()));
    out.push_back(MakePicture("eye.bmp", PaintEye()));
    out.push_back(MakePicture("cheveux.bmp", PaintHair()));
    out.push_back(MakePicture("plume.bmp", PaintFeather()));
    // Loaded and never drawn: the smallest valid picture will do.
    Canvas fake(8, 8);
    ForEachPixel(8, 8, [&](int x, int y, float, float) { fake.At(x, y) = ((x + y) & 1) ? Hex(0x9AA030) : Hex(0x707818); });
    out.push_back(MakePicture("fake.bmp", fake));
}

}  // namespace tools::datagen
