// The font picture read the way the bitmap font reads it: glyph g is the
// square s in [(g mod 16) / 16, +1/16], t from 1 - (g div 16 + 1) / 16 at
// the cell's lower screen edge to 1 - (g div 16) / 16 at its upper edge,
// with t = 0 the picture's top row.

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/unit/tools/datagen/data_file.h"

namespace testsupport {
namespace {

constexpr uint32_t kSide = 512, kCell = kSide / 16;

struct GlyphInk {
    int count = 0;
    int spanAtBottom = 0;  // ink width on the lowest inked screen row
    int spanAtTop = 0;     // ink width on the highest inked screen row
};

// Reads glyph g's cell from screen bottom to screen top.
GlyphInk InkOf(const dru_cImage& font, int glyph) {
    const uint32_t x0 = (glyph % 16) * kCell;
    const uint32_t bottomRow = kSide - (glyph / 16 + 1) * kCell;  // t at the lower screen edge
    GlyphInk ink;
    bool seen = false;
    for (uint32_t k = 0; k < kCell; ++k) {
        const uint32_t y = bottomRow + k;
        int left = -1, right = -1;
        for (uint32_t x = 0; x < kCell; ++x) {
            const uint8_t a = font.GetPixels()[(static_cast<size_t>(y) * kSide + x0 + x) * 4 + 3];
            if (a < 160) continue;
            ++ink.count;
            if (left < 0) left = static_cast<int>(x);
            right = static_cast<int>(x);
        }
        if (left < 0) continue;
        if (!seen) ink.spanAtBottom = right - left + 1;
        seen = true;
        ink.spanAtTop = right - left + 1;
    }
    return ink;
}

int AlphaSum(const dru_cImage& font, int glyph) {
    const uint32_t x0 = (glyph % 16) * kCell, y0 = kSide - (glyph / 16 + 1) * kCell;
    int sum = 0;
    for (uint32_t y = y0; y < y0 + kCell; ++y)
        for (uint32_t x = x0; x < x0 + kCell; ++x) sum += font.GetPixels()[(static_cast<size_t>(y) * kSide + x) * 4 + 3];
    return sum;
}

// 'A' (code 65) is glyph 33 in set 0 (column 1, grid row 2) and glyph 161
// in set 1 (column 1, grid row 10); on the screen it stands upright: wide
// at its feet, narrow at its apex.
TEST(DataFont, LetterAStandsUprightInItsCellInBothSets) {
    const auto font = Decode("font.bmp", "font_alpha.bmp");
    ASSERT_NE(font, nullptr);
    ASSERT_EQ(font->GetWidth(), kSide);
    ASSERT_EQ(font->GetFormat(), static_cast<uint32_t>(PIXEL_RGBA));
    for (int set = 0; set < 2; ++set) {
        SCOPED_TRACE(set);
        const GlyphInk a = InkOf(*font, 65 - 32 + 128 * set);
        EXPECT_GT(a.count, 60);
        EXPECT_GT(a.spanAtBottom, 2 * a.spanAtTop);
        // The neighbours are other letters, the space is empty.
        EXPECT_EQ(AlphaSum(*font, 128 * set), 0);
        EXPECT_GT(InkOf(*font, 66 - 32 + 128 * set).count, 0);
    }
    // Set 0 carries names in a heavier face than set 1's running text.
    EXPECT_GT(InkOf(*font, 33).count, InkOf(*font, 161).count);
}

}  // namespace
}  // namespace testsupport
