/*
 * Wraps one FreeType library and face behind a pointer to Impl, so the header needs no FreeType
 * types. Load must succeed first: until it does, SetSize returns false, and Descender, Advance and
 * DrawChar return 0. SetStretch does nothing without a face. Measuring loads each glyph without
 * rendering it, while drawing renders it to a grey bitmap, blends it into a Mask by taking the
 * maximum, and moves the pen by its advance. Strings are Latin-1, one byte per code point.
 */
#include "tools/datagen/typeface.h"

#include <algorithm>

// FreeType rasterises the glyphs: a real typeface, not hand-drawn pixels.
#include <ft2build.h>
#include FT_FREETYPE_H

namespace tools::datagen {

struct Typeface::Impl {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    // The face belongs to the library, so it is freed first.
    ~Impl() {
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }
};

Typeface::Typeface() : impl_(new Impl) {}
Typeface::~Typeface() = default;

bool Typeface::Load(const std::string& path, int pixelSize) {
    // A new Impl frees any earlier face and library. After a failed load, every later call finds
    // no face.
    impl_.reset(new Impl);
    if (FT_Init_FreeType(&impl_->library) != 0) return false;
    if (FT_New_Face(impl_->library, path.c_str(), 0, &impl_->face) != 0) {
        impl_->face = nullptr;
        return false;
    }
    return SetSize(pixelSize);
}

bool Typeface::SetSize(int pixelSize) {
    if (!impl_->face) return false;
    return FT_Set_Pixel_Sizes(impl_->face, 0, static_cast<FT_UInt>(pixelSize)) == 0;
}

void Typeface::SetStretch(float factor) {
    if (!impl_->face) return;
    FT_Matrix m;
    // The matrix is 16.16 fixed point: a factor of 1.5 gives 98304, and yy stays at 1.0 so the
    // height is unchanged.
    m.xx = static_cast<FT_Fixed>(factor * 65536.0f);
    m.xy = 0;
    m.yx = 0;
    m.yy = 0x10000;
    FT_Set_Transform(impl_->face, &m, nullptr);
}

int Typeface::Descender() const {
    // FreeType stores the descender negative in 26.6 fixed point: -320 shifts to -5 and is
    // returned as 5.
    return impl_->face ? static_cast<int>(-(impl_->face->size->metrics.descender >> 6)) : 0;
}

int Typeface::Advance(uint32_t codepoint) const {
    if (!impl_->face) return 0;
    const FT_UInt index = FT_Get_Char_Index(impl_->face, codepoint);
    // Glyph index 0 means the face has no glyph for this code point.
    if (index == 0 || FT_Load_Glyph(impl_->face, index, FT_LOAD_DEFAULT) != 0) return 0;
    return static_cast<int>(impl_->face->glyph->advance.x >> 6);
}

int Typeface::TextWidth(const std::string& latin1) const {
    int w = 0;
    for (unsigned char c : latin1) w += Advance(c);
    return w;
}

int Typeface::DrawChar(Mask& mask, uint32_t codepoint, int penX, int baseline) const {
    if (!impl_->face) return 0;
    const FT_UInt index = FT_Get_Char_Index(impl_->face, codepoint);
    if (index == 0 || FT_Load_Glyph(impl_->face, index, FT_LOAD_RENDER) != 0) return 0;
    const FT_GlyphSlot g = impl_->face->glyph;
    const FT_Bitmap& bm = g->bitmap;
    if (bm.pixel_mode == FT_PIXEL_MODE_GRAY) {
        for (unsigned int row = 0; row < bm.rows; ++row) {
            // bitmap_top is how far the top row stands above the baseline, and rows grow downward.
            const int y = baseline - g->bitmap_top + static_cast<int>(row);
            for (unsigned int col = 0; col < bm.width; ++col) {
                const int x = penX + g->bitmap_left + static_cast<int>(col);
                if (x < 0 || y < 0 || x >= mask.Width() || y >= mask.Height()) continue;
                const float v = bm.buffer[row * bm.pitch + col] / 255.0f;
                mask.At(x, y) = std::max(mask.At(x, y), v);
            }
        }
    }
    // The advance is returned even for a bitmap that is not grey, which draws nothing.
    return static_cast<int>(g->advance.x >> 6);
}

int Typeface::DrawText(Mask& mask, const std::string& latin1, int penX, int baseline) const {
    for (unsigned char c : latin1) penX += DrawChar(mask, c, penX, baseline);
    return penX;
}

std::string FontPath(const std::string& fontDir, const char* file) { return fontDir + "/" + file; }

}  // namespace tools::datagen
