#include "resources/font.h"

#include "platform/win32/win32.h"

#include <climits>
#include <cstring>

GLuint listBase = 0;

namespace {

constexpr GLsizei kListCount = 5120;
constexpr int kBlocks = 20;
constexpr int kGlyphs = 256;
constexpr float kGlyphSpan = 0.0625f;  // one grid cell: 1/16 of the texture
constexpr float kCharacterWidth = 0.75471693f;

// Glyph g of block s: a square of a = 8 x s pixels whose texture cell is
// column g mod 16, grid row g div 16 counted from t = 1 down. The texture's
// top row lies at t = 0, so grid row 0 is the bottom strip of the font
// picture and each glyph reaches the screen flipped top to bottom.
void CompileGlyph(GLuint list, int a, int advance, int g) {
    const float u = static_cast<float>(g % 16) * kGlyphSpan;
    const float vTop = 1.0f - static_cast<float>(g / 16) * kGlyphSpan;
    const float vBot = vTop - kGlyphSpan;
    glNewList(list, GL_COMPILE);
    glBegin(GL_QUADS);
    glTexCoord2f(u, vBot);
    glVertex2i(0, 0);
    glTexCoord2f(u + kGlyphSpan, vBot);
    glVertex2i(a, 0);
    glTexCoord2f(u + kGlyphSpan, vTop);
    glVertex2i(a, a);
    glTexCoord2f(u, vTop);
    glVertex2i(0, a);
    glEnd();
    glTranslated(static_cast<double>(advance), 0.0, 0.0);
    glEndList();
}

// Truncation toward zero. A size factor near 0 (which no caller passes)
// gives values outside the 32-bit range or no number at all; they become
// the nearest bound or 0 instead of an undefined conversion.
int32_t TruncateToInt(double r) {
    if (!(r == r)) return 0;
    if (r >= 2147483647.0) return INT32_MAX;
    if (r <= -2147483648.0) return INT32_MIN;
    return static_cast<int32_t>(r);
}

}  // namespace

void CreateFontLists() {
    listBase = glGenLists(kListCount);
    // Without names of our own there is nothing to compile into: names
    // counted from 0 would overwrite lists that belong to nobody or to
    // someone else.
    if (listBase == 0) return;
    for (int s = 1; s < kBlocks; ++s) {
        const int a = 8 * s;
        const int advance = a - a / 3;
        for (int g = 0; g < kGlyphs; ++g)
            CompileGlyph(listBase + static_cast<GLuint>(kGlyphs * s + g), a, advance, g);
    }
}

void DeleteFontLists() {
    // Nothing was allocated, or the context that held the lists is gone (at
    // exit, after the window): then there is nothing to delete.
    if (listBase == 0 || !wglGetCurrentContext()) return;
    glDeleteLists(listBase, kListCount);
}

void PrintText(int32_t x, int32_t y, const char* text, int32_t set, int32_t size) {
    if (set > 1) set = 1;
    glDisable(GL_DEPTH_TEST);

    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0.0, 640.0, 0.0, 480.0, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glTranslated(static_cast<double>(x), static_cast<double>(y), 0.0);

    // Each byte c calls list base + 256 x block + 128 x set + (c - 32). Sets,
    // sizes and codes outside the ones the demo uses reach other lists; the
    // sum is taken in 64 bits and wraps to a list name like GL's own.
    const int64_t offset = int64_t{size / 8} * kGlyphs + int64_t{set} * 128 - 32;
    glListBase(static_cast<GLuint>(int64_t{listBase} + offset));
    // An empty text calls no list, so it makes no call at all.
    const size_t length = text ? std::strlen(text) : 0;
    if (length > 0)
        glCallLists(static_cast<GLsizei>(length > INT_MAX ? INT_MAX : length), GL_UNSIGNED_BYTE,
                    text);

    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glEnable(GL_DEPTH_TEST);
}

int32_t GetCenteredTextX(int32_t a, int32_t n) {
    const double w = static_cast<double>(a) * static_cast<double>(kCharacterWidth);
    const double h = (640.0 / w) * 0.5;
    const double r = w * (h - static_cast<double>(n / 2) + static_cast<double>(n / 12));
    return TruncateToInt(r);
}

int32_t GetRightAlignedTextX(int32_t a, int32_t n) {
    const double w = static_cast<double>(a) * static_cast<double>(kCharacterWidth);
    const float q = static_cast<float>(640.0 / w - 1.0);
    const double r = w * (static_cast<double>(q) - static_cast<double>(n) +
                          static_cast<double>(n / 6));
    return TruncateToInt(r);
}
