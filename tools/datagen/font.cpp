#include "tools/datagen/font.h"

#include <algorithm>
#include <cmath>

#include "tools/datagen/typeface.h"

namespace tools::datagen {

namespace {

// Codes 128 to 159 show the typographic extras of the Windows Western code
// page (euro, dashes, curly quotes), so the second half of each set is not
// blank; 0 marks the codes that page leaves unassigned.
const uint32_t kHighCodes[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

uint32_t Codepoint(int code) { return code < 128 ? static_cast<uint32_t>(code) : kHighCodes[code - 128]; }

struct SetStyle {
    const char* file;
    Color top, bottom;  // glyph colour from the cell's top to its bottom
};

// Set 0 carries the names (greetings, credits captions): a bold face in warm
// gold; set 1 the running text: the book face in white fading to ice blue.
const SetStyle kSets[2] = {
    {"DejaVuSansMono-Bold.ttf", Hex(0xFFF4C0), Hex(0xFF9A2E)},
    {"DejaVuSansMono.ttf", Hex(0xFFFFFF), Hex(0xA8D8FF)},
};

// The glyph's pen position: centred in the part of the cell that one
// character advances (two thirds of it), baseline above the descender.
void DrawGlyph(const Typeface& face, Mask& ink, int glyph, int code) {
    const int cellX = (glyph % 16) * kFontCell, cellY = (glyph / 16) * kFontCell;
    const uint32_t cp = Codepoint(code);
    if (cp == 0 || cp == ' ') return;
    const int slot = kFontCell - kFontCell / 3;
    const int adv = face.Advance(cp);
    const int penX = cellX + (slot - adv) / 2;
    const int baseline = cellY + kFontCell - 2 - face.Descender();
    Mask cell(kFontCell, kFontCell);
    face.DrawChar(cell, cp, penX - cellX, baseline - cellY);
    // Clip to the cell so no glyph bleeds into its neighbour.
    for (int y = 0; y < kFontCell; ++y)
        for (int x = 0; x < kFontCell; ++x) ink.At(cellX + x, cellY + y) = cell.At(x, y);
}

// A soft dark rim around the ink keeps text readable over bright pictures.
Mask Outline(const Mask& ink) {
    Mask rim(ink.Width(), ink.Height());
    const int r = 2;
    for (int y = 0; y < ink.Height(); ++y) {
        const int cy = y / kFontCell;
        for (int x = 0; x < ink.Width(); ++x) {
            const int cx = x / kFontCell;
            float m = 0;
            for (int dy = -r; dy <= r; ++dy)
                for (int dx = -r; dx <= r; ++dx) {
                    const int sx = x + dx, sy = y + dy;
                    if (sx / kFontCell != cx || sy / kFontCell != cy || sx < 0 || sy < 0) continue;
                    const float fall = 1.0f - std::sqrt(static_cast<float>(dx * dx + dy * dy)) / (r + 1.0f);
                    m = std::max(m, ink.Get(sx, sy) * fall);
                }
            rim.At(x, y) = m;
        }
    }
    return rim;
}

}  // namespace

std::vector<Picture> MakeFontPictures(const std::string& fontDir) {
    Mask ink(kFontSide, kFontSide);
    Canvas colour(kFontSide, kFontSide);
    for (int set = 0; set < 2; ++set) {
        Typeface face;
        if (!face.Load(FontPath(fontDir, kSets[set].file), 26)) return {};
        face.SetStretch(1.22f);
        for (int code = 32; code < 160; ++code) DrawGlyph(face, ink, FontGlyph(code, set), code);
        for (int g = 128 * set; g < 128 * set + 128; ++g) {
            const int cellX = (g % 16) * kFontCell, cellY = (g / 16) * kFontCell;
            for (int y = 0; y < kFontCell; ++y) {
                const Color c = Mix(kSets[set].top, kSets[set].bottom, y / float(kFontCell - 1));
                for (int x = 0; x < kFontCell; ++x) colour.At(cellX + x, cellY + y) = c;
            }
        }
    }
    const Mask rim = Outline(ink);
    Mask alpha(kFontSide, kFontSide);
    for (int y = 0; y < kFontSide; ++y)
        for (int x = 0; x < kFontSide; ++x) {
            const float a = ink.At(x, y);
            alpha.At(x, y) = std::max(a, rim.At(x, y) * 0.85f);
            // Where only the rim shows, the colour goes dark.
            colour.At(x, y) = colour.At(x, y) * (0.15f + 0.85f * a);
        }
    // The font reads grid row 0 from the picture's bottom strip, each cell
    // mirrored top to bottom: store the upright grid flipped.
    Canvas flippedColour(kFontSide, kFontSide);
    Mask flippedAlpha(kFontSide, kFontSide);
    for (int y = 0; y < kFontSide; ++y)
        for (int x = 0; x < kFontSide; ++x) {
            flippedColour.At(x, kFontSide - 1 - y) = colour.At(x, y);
            flippedAlpha.At(x, kFontSide - 1 - y) = alpha.At(x, y);
        }
    return {MakePicture("font.bmp", flippedColour), MakePicture("font_alpha.bmp", flippedAlpha)};
}

}  // namespace tools::datagen
