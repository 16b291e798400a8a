#pragma once
// The bitmap font's pictures: a 16 x 16 grid of glyph cells, two character
// sets of the codes 32 to 159, stored upside down because the demo's font
// reads the picture's top row at texture coordinate t = 0.

#include <string>
#include <vector>

#include "tools/datagen/image.h"

namespace tools::datagen {

constexpr int kFontSide = 512;
constexpr int kFontCell = kFontSide / 16;

// The cell (column, grid row) of character `code` in set `set`, as the font
// addresses it: glyph (code - 32) + 128 * set.
inline int FontGlyph(int code, int set) { return (code - 32) + 128 * set; }

// "font.bmp" and "font_alpha.bmp", in that order; empty when a face cannot
// be loaded from `fontDir`.
std::vector<Picture> MakeFontPictures(const std::string& fontDir);

}  // namespace tools::datagen
