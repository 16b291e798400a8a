// The bitmap font in a real context: which grid cell a character samples in
// each set, the glyph's orientation, the advance, the depth test around the
// text, and the lists' lifetime.

#include "resources/font.h"
#include "resources/texture.h"
#include "tests/gl/resources/gl_fixture.h"
#include "tests/support/bmp_builder.h"

#include <vector>

namespace {

using testsupport::BmpBuilder;

// A 256 x 256 font picture of 16 x 16 cells. Read upright (the picture
// flipped top to bottom, as the font expects), the cell in column c and row
// r has red 16c + 8 and green 16r + 8, and blue 255 in its upper half only.
BmpBuilder CodedGrid() {
    std::vector<uint8_t> rgb(256 * 256 * 3);
    for (int y = 0; y < 256; ++y) {
        const int uprightY = 255 - y;
        for (int x = 0; x < 256; ++x) {
            uint8_t* p = &rgb[(size_t(y) * 256 + x) * 3];
            p[0] = uint8_t((x / 16) * 16 + 8);
            p[1] = uint8_t((uprightY / 16) * 16 + 8);
            p[2] = uprightY % 16 < 8 ? 255 : 0;
        }
    }
    return BmpBuilder::Rgb(256, 256, rgb);
}

class GlFont : public GlResources {
protected:
    void SetUp() override {
        GlResources::SetUp();
        if (HasFatalFailure()) return;
        const BmpBuilder grid = CodedGrid();
        auto bytes = grid.Exact();
        ASSERT_TRUE(font.LoadFromMemory(bytes.get(), grid.bytes.size(), nullptr, 0));
        CreateFontLists();
        glColor4f(1, 1, 1, 1);
    }
    void TearDown() override {
        DeleteFontLists();
        GlResources::TearDown();
    }
    dru_cTexture font;
};

TEST_F(GlFont, TheLetterASamplesItsCellInEachSetUpright) {
    struct Case {
        int set;
        int gridRow;
    };
    // 'A' is glyph 33 (row 2) in set 0 and 161 (row 10) in set 1; sets above
    // 1 draw set 1.
    for (const Case c : {Case{0, 2}, Case{1, 10}, Case{2, 10}}) {
        SCOPED_TRACE(c.set);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        font.Bind();
        PrintText(0, 0, "A", c.set, 32);
        const uint8_t red = 1 * 16 + 8, green = uint8_t(c.gridRow * 16 + 8);
        EXPECT_TRUE(Near(At(16, 24), {red, green, 255}, 3)) << "upper half of the cell";
        EXPECT_TRUE(Near(At(16, 8), {red, green, 0}, 3)) << "lower half of the cell";
        EXPECT_TRUE(Near(At(40, 16), {0, 0, 64}, 1)) << "the cell is 32 pixels wide";
        EXPECT_TRUE(Near(At(16, 40), {0, 0, 64}, 1)) << "and 32 high";
    }
}

TEST_F(GlFont, TheSecondCellStartsOneAdvanceLater) {
    struct Case {
        int size;
        int advance;
    };
    // Sizes 16 and 23 share 16-pixel cells 11 apart; 24 gives 24 pixels, 16 apart.
    for (const Case c : {Case{32, 22}, Case{16, 11}, Case{23, 11}, Case{24, 16}}) {
        SCOPED_TRACE(c.size);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        font.Bind();
        PrintText(100, 0, "AB", 0, c.size);
        const int cell = c.size / 8 * 8;
        const int y = cell / 4;
        EXPECT_TRUE(Near(At(100 + c.advance - 2, y), {24, 40, 0}, 3)) << "still 'A'";
        EXPECT_TRUE(Near(At(100 + c.advance + 2, y), {40, 40, 0}, 3)) << "'B' from here";
        EXPECT_TRUE(Near(At(100 + c.advance + cell + 1, y), {0, 0, 64}, 1)) << "after 'B'";
    }
}

TEST_F(GlFont, TheDepthTestIsOffForTheTextAndOnAfterwards) {
    // A depth test that passes nothing would hide the text if it were on.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_NEVER);
    font.Bind();
    PrintText(0, 0, "A", 1, 32);
    glDepthFunc(GL_LEQUAL);
    EXPECT_TRUE(Near(At(16, 24), {24, 168, 255}, 3));
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));

    glDisable(GL_DEPTH_TEST);
    PrintText(0, 0, "A", 1, 32);
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST)) << "on whatever it was before";

    // The matrices come back as they were, with model-view selected.
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_MODELVIEW);
    GLdouble projection[16];
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    EXPECT_NE(projection[11], 0.0) << "still the kernel's perspective projection";
}

TEST_F(GlFont, DeleteRemovesOnlyTheLatestLists) {
    const GLuint first = listBase;
    EXPECT_TRUE(glIsList(first + 256));
    CreateFontLists();
    const GLuint second = listBase;
    ASSERT_NE(second, first);
    DeleteFontLists();
    EXPECT_FALSE(glIsList(second + 256));
    EXPECT_TRUE(glIsList(first + 256));
    listBase = first;  // the fixture deletes the first range
}

}  // namespace
