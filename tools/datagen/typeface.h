#pragma once
// A TrueType face rasterised with FreeType: the glyphs of the bitmap font
// and the lettering painted into the pictures.

#include <cstdint>
#include <memory>
#include <string>

#include "tools/datagen/image.h"

namespace tools::datagen {

class Typeface {
public:
    Typeface();
    ~Typeface();
    Typeface(const Typeface&) = delete;
    Typeface& operator=(const Typeface&) = delete;

    // Opens the font file at `pixelSize` pixels per em; false when the file
    // is missing or not a font FreeType reads.
    bool Load(const std::string& path, int pixelSize);
    bool SetSize(int pixelSize);
    // Widens (or narrows) every glyph horizontally by `factor`.
    void SetStretch(float factor);

    // Descender of the face at the current size, in pixels, positive below
    // the baseline.
    int Descender() const;

    // Horizontal advance of one character, in pixels; 0 when the face has
    // no glyph for it.
    int Advance(uint32_t codepoint) const;
    int TextWidth(const std::string& latin1) const;

    // Adds the coverage of one glyph with its pen at (penX, baseline) into
    // `mask` (maximum of old and new coverage); returns the advance.
    int DrawChar(Mask& mask, uint32_t codepoint, int penX, int baseline) const;
    // A line of Latin-1 text; returns the pen position after it.
    int DrawText(Mask& mask, const std::string& latin1, int penX, int baseline) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Where the generator finds the DejaVu faces; the build passes the folder of
// the Debian font package.
std::string FontPath(const std::string& fontDir, const char* file);

}  // namespace tools::datagen
