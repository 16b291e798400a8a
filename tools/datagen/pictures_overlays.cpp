#include <algorithm>
#include <cmath>

#include "tools/datagen/paint.h"
#include "tools/datagen/pictures.h"
#include "tools/datagen/typeface.h"

namespace tools::datagen {

namespace {

// Box blur of a mask, run twice: a cheap, soft glow.
Mask Blur(const Mask& m, int radius) {
    Mask a = m, b(m.Width(), m.Height());
    for (int pass = 0; pass < 2; ++pass) {
        for (int y = 0; y < m.Height(); ++y) {
            float sum = 0;
            for (int x = -radius; x <= radius; ++x) sum += a.Get(x, y);
            for (int x = 0; x < m.Width(); ++x) {
                b.At(x, y) = sum / (2 * radius + 1);
                sum += a.Get(x + radius + 1, y) - a.Get(x - radius, y);
            }
        }
        for (int x = 0; x < m.Width(); ++x) {
            float sum = 0;
            for (int y = -radius; y <= radius; ++y) sum += b.Get(x, y);
            for (int y = 0; y < m.Height(); ++y) {
                a.At(x, y) = sum / (2 * radius + 1);
                sum += b.Get(x, y + radius + 1) - b.Get(x, y - radius);
            }
        }
    }
    return a;
}

// Added over the synapse helix: black in the middle, a glowing monitor rim
// with scan lines and corner brackets towards the edges.
Canvas PaintScreenMask() {
    Canvas c(kScreenSide, kScreenSide);
    ForEachPixel(kScreenSide, kScreenSide, [&](int x, int y, float u, float v) {
        const float ex = std::fabs(u - 0.5f) * 2.0f, ey = std::fabs(v - 0.5f) * 2.0f;
        const float edge = std::pow(std::pow(ex, 6.0f) + std::pow(ey, 6.0f), 1.0f / 6.0f);
        const float rim = Smoothstep(0.72f, 1.0f, edge);
        const float scan = 0.6f + 0.4f * std::sin(y * kPi * 0.5f);
        Color col = Hex(0x1AE0A0) * (rim * rim * 0.55f * scan);
        // Corner brackets.
        const float bx = std::min(u, 1 - u), by = std::min(v, 1 - v);
        const bool corner = bx < 0.16f && by < 0.16f;
        const float arm = std::min(std::fabs(bx - 0.05f), std::fabs(by - 0.05f));
        if (corner && bx > 0.045f && by > 0.045f) col = col + Hex(0x40FFC0) * (0.7f * Disc(arm, 0.004f, 0.002f));
        // A faint grid so the mask reads as a screen even where it is dark.
        const float gx = std::fabs(u * 16.0f - std::floor(u * 16.0f + 0.5f));
        const float gy = std::fabs(v * 16.0f - std::floor(v * 16.0f + 0.5f));
        col = col + Hex(0x0A4030) * ((1.0f - Smoothstep(0.0f, 0.03f, std::min(gx, gy))) * (0.15f + 0.6f * rim));
        c.At(x, y) = col;
    });
    return c;
}

struct TitleStyle {
    const char* name;
    const char* alphaName;
    float baseline;  // fraction of the picture's height
    Color top, bottom, glow;
};

// The production's title: large lettering in a band at the top or bottom,
// with a glow; the rest of the picture is transparent.
void PaintTitle(std::vector<Picture>& out, const std::string& fontDir, const TitleStyle& s) {
    Typeface face;
    Mask ink(kScreenSide, kScreenSide);
    const int baseline = static_cast<int>(s.baseline * kScreenSide);
    const int size = 84;
    if (face.Load(FontPath(fontDir, "DejaVuSans-Bold.ttf"), size)) {
        face.SetStretch(0.92f / kScreenAspect);
        const std::string word = "VELTRANE";
        face.DrawText(ink, word, (kScreenSide - face.TextWidth(word)) / 2, baseline);
    }
    const Mask halo = Blur(ink, 6);
    Canvas c(kScreenSide, kScreenSide);
    Mask alpha(kScreenSide, kScreenSide);
    const float capHeight = 0.73f * size;
    const float capTop = baseline - capHeight;
    ForEachPixel(kScreenSide, kScreenSide, [&](int x, int y, float u, float) {
        const float a = ink.At(x, y);
        const float t = Clamp01((y - capTop) / capHeight);
        Color letter = Mix(s.top, s.bottom, t);
        // A bright sheen across the upper third of the letters.
        letter = letter + Hex(0xFFFFFF) * (0.35f * (1.0f - Smoothstep(0.25f, 0.4f, t)));
        // A thin rule under the title, fading out to the sides.
        const float rule = Disc(std::fabs(static_cast<float>(y) - (baseline + 14.0f)), 1.2f, 0.6f) *
                           (1.0f - Smoothstep(0.1f, 0.42f, std::fabs(u - 0.5f)));
        const float glow = std::min(1.0f, halo.At(x, y) * 1.6f);
        c.At(x, y) = Mix(Mix(s.glow, s.top, rule), letter, a);
        alpha.At(x, y) = std::max({a, glow * 0.75f, rule * 0.9f});
    });
    out.push_back(MakePicture(s.name, c));
    out.push_back(MakePicture(s.alphaName, alpha));
}

// Over the tunnel: spiral arms that leave the centre open.
void PaintTwirl(std::vector<Picture>& out) {
    Canvas c(kScreenSide, kScreenSide);
    Mask alpha(kScreenSide, kScreenSide);
    ForEachPixel(kScreenSide, kScreenSide, [&](int x, int y, float u, float v) {
        const float dx = (u - 0.5f) * kScreenAspect, dy = v - 0.5f;
        const float r = std::sqrt(dx * dx + dy * dy);
        const float angle = std::atan2(dy, dx);
        const float arms = 0.5f + 0.5f * std::sin(angle * 5.0f + std::log(r + 0.02f) * 9.0f);
        const float detail = Fbm(u, v, 6, 4, 71);
        const float open = Smoothstep(0.18f, 0.55f, r);
        c.At(x, y) = Mix(Mix(Hex(0x3A0A6A), Hex(0xE040C0), arms), Hex(0xFFC0F0), std::pow(arms, 8.0f) * 0.7f) *
                     (0.8f + 0.4f * detail);
        alpha.At(x, y) = open * (0.25f + 0.6f * std::pow(arms, 1.5f)) * (0.85f + 0.3f * detail);
    });
    out.push_back(MakePicture("twirl.bmp", c));
    out.push_back(MakePicture("twirl_alpha.bmp", alpha));
}

// Over the morph scene: a graphic frame of stripes, corner wedges and dots.
void PaintPicDesign(std::vector<Picture>& out) {
    Canvas c(kScreenSide, kScreenSide);
    Mask alpha(kScreenSide, kScreenSide);
    ForEachPixel(kScreenSide, kScreenSide, [&](int x, int y, float u, float v) {
        Color col = Hex(0xFF7A1A);
        float a = 0;
        // Diagonal hazard stripes in bands along the left and right edges.
        const float band = std::min(u, 1 - u);
        if (band < 0.07f) {
            const float stripe = std::fmod((u + v) * 24.0f + 100.0f, 2.0f) < 1.0f ? 1.0f : 0.0f;
            col = stripe > 0 ? Hex(0xFF8A20) : Hex(0x1A0C04);
            a = 0.85f;
        }
        // Wedges in the top-left and bottom-right corners.
        if (u + v < 0.28f || (1 - u) + (1 - v) < 0.28f) {
            col = Mix(Hex(0xFFB040), Hex(0xC04010), std::fabs(u - v));
            a = 0.9f;
        }
        // A line of dots along the top and bottom.
        const float by = std::min(v, 1 - v);
        if (by < 0.06f && band >= 0.07f) {
            const float cx = std::fmod(u * 32.0f, 1.0f) - 0.5f, cy = (by - 0.03f) * 32.0f;
            const float dot = Disc(std::sqrt(cx * cx + cy * cy), 0.28f, 0.05f);
            col = Mix(Hex(0x201008), Hex(0xFFA040), dot);
            a = std::max(0.35f, dot * 0.9f);
        }
        // Thin inner rule framing the open centre.
        const float inner = std::max(std::fabs(u - 0.5f) / 0.41f, std::fabs(v - 0.5f) / 0.42f);
        const float rule = Disc(std::fabs(inner - 1.0f), 0.003f, 0.002f);
        col = Mix(col, Hex(0xFFD090), rule);
        a = std::max(a, rule * 0.8f);
        c.At(x, y) = col;
        alpha.At(x, y) = a;
    });
    out.push_back(MakePicture("picdesign.bmp", c));
    out.push_back(MakePicture("picdesign_alpha.bmp", alpha));
}

// Over the greetings: a visor frame of bevelled violet steel with small
// lamps; the window in the middle is clear.
void PaintGreetScreen(std::vector<Picture>& out) {
    Canvas c(kScreenSide, kScreenSide);
    Mask alpha(kScreenSide, kScreenSide);
    const float hw = 0.45f, hh = 0.40f, cy = 0.47f, radius = 0.08f;
    ForEachPixel(kScreenSide, kScreenSide, [&](int x, int y, float u, float v) {
        // Signed distance to the rounded window (negative inside).
        const float qx = (std::fabs(u - 0.5f) - hw) * kScreenAspect + radius, qy = std::fabs(v - cy) - (hh - radius);
        const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
        const float d = outside + std::min(std::max(qx, qy), 0.0f) - radius;
        const float metal = Fbm(u * 2.0f, v * 0.25f, 8, 4, 81);
        Color col = Mix(Hex(0x2A1F4A), Hex(0x6A5AA8), metal) * (0.7f + 0.6f * Smoothstep(0.0f, 0.05f, d));
        // Bevel: a bright lip where the frame meets the window.
        const float lip = Disc(d, 0.006f, 0.004f);
        col = Mix(col, Hex(0xC8B8FF), lip * 0.8f);
        // Lamps along the bottom panel.
        for (int i = 0; i < 7; ++i) {
            const float lx = 0.2f + i * 0.1f, ly = 0.93f;
            const float g = std::exp(-std::hypot((u - lx) * kScreenAspect, v - ly) * 90.0f);
            col = col + (i % 3 == 0 ? Hex(0xFF5060) : Hex(0x60FFB0)) * g;
        }
        c.At(x, y) = col;
        alpha.At(x, y) = Smoothstep(-0.004f, 0.004f, d) * 0.92f + lip * 0.08f;
    });
    out.push_back(MakePicture("greetscreen.bmp", c));
    out.push_back(MakePicture("greetscreen_alpha.bmp", alpha));
}

}  // namespace

void PaintOverlays(std::vector<Picture>& out, const std::string& fontDir) {
    out.push_back(MakePicture("screen_mask.bmp", PaintScreenMask()));
    PaintTitle(out, fontDir, {"title.bmp", "title_alpha.bmp", 0.2f, Hex(0xFFE08A), Hex(0xC07814), Hex(0xFF9A20)});
    PaintTitle(out, fontDir, {"ntitle.bmp", "ntitle_alpha.bmp", 0.88f, Hex(0xE8FFFF), Hex(0x3AA8FF), Hex(0x2060FF)});
    PaintTwirl(out);
    PaintPicDesign(out);
    PaintGreetScreen(out);
}

}  // namespace tools::datagen
