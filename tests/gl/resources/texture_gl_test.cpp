// Texture uploads read back from a real context: formats, the top row at
// t = 0, filters, mipmaps, binding rules and releases.

#include "resources/font.h"
#include "resources/texture.h"
#include "tests/gl/resources/gl_fixture.h"
#include "tests/support/bmp_builder.h"

#include <vector>

namespace {

using testsupport::BmpBuilder;
using tools::bmp::Bmp16;

// Without a companion, the alpha pointer is null and its length 0. The Exact copies live until
// LoadFromMemory returns.
bool Load(dru_cTexture& texture, const BmpBuilder& picture, const BmpBuilder* companion) {
    auto bytes = picture.Exact();
    auto alpha = companion ? companion->Exact() : nullptr;
    return texture.LoadFromMemory(bytes.get(), picture.bytes.size(), alpha.get(),
                                  companion ? companion->bytes.size() : 0);
}

// Level 0 of the bound texture as RGBA rows, the row at t = 0 first.
std::vector<uint8_t> LevelZero(int w, int h) {
    std::vector<uint8_t> texels(size_t(w) * h * 4);
    // A pack alignment of 1 makes rows tightly packed, w × 4 bytes each, matching the buffer size.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    return texels;
}

GLint LevelParameter(int level, GLenum what) {
    // If the query raises a GL error, it writes nothing and -1 comes back.
    GLint v = -1;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, level, what, &v);
    return v;
}

using GlTexture = GlResources;

TEST_F(GlTexture, UploadsRgbOrRgbaWithTheTopRowAtTZero) {
    // 4 x 2 pictures whose top row differs from their bottom row.
    const BmpBuilder rgb = BmpBuilder::Rgb(4, 2, {10, 20, 30,   40, 50, 60,   70, 80, 90,   1, 2, 3,
                                                  200, 200, 200, 200, 200, 200, 200, 200, 200,
                                                  200, 200, 200});
    // Its top row, 0, 30, 90, 255, becomes the alpha of the picture's top row in the companion
    // case.
    const BmpBuilder companion = BmpBuilder::Rgb(4, 2, {0, 0, 0,   30, 30, 30,   90, 90, 90,
                                                        255, 255, 255, 9, 9, 9,   9, 9, 9,
                                                        9, 9, 9,   9, 9, 9});
    // In 5-6-5, 0xF800 is full red, 0x07E0 full green and 0x001F full blue. They widen by shifting
    // left: 31 → 248 and 63 → 252. The bottom row is zero.
    const BmpBuilder words = BmpBuilder::Words(
        4, 2, {0xFFFF, 0xF800, 0x07E0, 0x001F, 0, 0, 0, 0}, Bmp16::Rgb565Masks);
    struct Case {
        const char* name;
        const BmpBuilder* picture;
        const BmpBuilder* companion;
        GLint alphaBits;
        std::vector<uint8_t> topRow;
    };
    // Without a companion the format is GL_RGB, so alpha reads back as 255.
    const Case cases[] = {
        {"24-bit as RGB", &rgb, nullptr, 0,
         {10, 20, 30, 255, 40, 50, 60, 255, 70, 80, 90, 255, 1, 2, 3, 255}},
        {"with companion as RGBA", &rgb, &companion, 8,
         {10, 20, 30, 0, 40, 50, 60, 30, 70, 80, 90, 90, 1, 2, 3, 255}},
        {"5-6-5 widened to RGB", &words, nullptr, 0,
         {248, 252, 248, 255, 248, 0, 0, 255, 0, 252, 0, 255, 0, 0, 248, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dru_cTexture texture;
        ASSERT_TRUE(Load(texture, *c.picture, c.companion));
        EXPECT_EQ(Bound(), GLint(texture.GetName())) << "the new object is left bound";
        EXPECT_EQ(LevelParameter(0, GL_TEXTURE_WIDTH), 4);
        EXPECT_EQ(LevelParameter(0, GL_TEXTURE_HEIGHT), 2);
        EXPECT_EQ(LevelParameter(0, GL_TEXTURE_INTERNAL_FORMAT),
                  c.alphaBits ? GL_RGBA : GL_RGB);
        EXPECT_EQ(LevelParameter(0, GL_TEXTURE_ALPHA_SIZE) > 0, c.alphaBits > 0);
        const std::vector<uint8_t> texels = LevelZero(4, 2);
        // The first 16 bytes are the four texels of row t = 0. They must equal the picture's top
        // row.
        EXPECT_EQ(std::vector<uint8_t>(texels.begin(), texels.begin() + 16), c.topRow);
        // texels[16] is the red of the first texel in the second row.
        EXPECT_EQ(texels[16], c.picture == &words ? 0 : 200) << "bottom row at t = 1";
    }
}

TEST_F(GlTexture, LinearFiltersAndAFullMipmapChain) {
    dru_cTexture texture;
    // For 8 × 4 the chain is 8, 4, 2, 1 wide, and the height stops at 1 from level 2 onward.
    ASSERT_TRUE(Load(texture, BmpBuilder::Solid(8, 4, 50, 100, 150), nullptr));
    GLint minFilter = 0, magFilter = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &magFilter);
    EXPECT_EQ(minFilter, GL_LINEAR);
    EXPECT_EQ(magFilter, GL_LINEAR);
    const GLint widths[] = {8, 4, 2, 1};
    for (int level = 0; level < 4; ++level)
        EXPECT_EQ(LevelParameter(level, GL_TEXTURE_WIDTH), widths[level]) << "level " << level;
    EXPECT_EQ(LevelParameter(3, GL_TEXTURE_HEIGHT), 1);
}

TEST_F(GlTexture, AMissingPictureGivesABindableObjectWithoutImage) {
    dru_cTexture texture;
    // Dropping the last byte makes the load fail. A texture name is still created, with no pixels
    // and a level 0 of width 0.
    EXPECT_FALSE(Load(texture, BmpBuilder::Solid(4, 4, 1, 2, 3).CutBy(1), nullptr));
    EXPECT_EQ(texture.GetPixels(), nullptr);
    ASSERT_NE(texture.GetName(), dru_cTexture::kNoName);
    EXPECT_TRUE(glIsTexture(texture.GetName()));
    // Unbinding first shows that the binding checked next comes from Bind.
    glBindTexture(GL_TEXTURE_2D, 0);
    texture.Bind();
    EXPECT_EQ(Bound(), GLint(texture.GetName()));
    EXPECT_EQ(LevelParameter(0, GL_TEXTURE_WIDTH), 0);
}

TEST_F(GlTexture, FreeDeletesTheObjectAndBindThenKeepsThePreviousBinding) {
    dru_cTexture other;
    ASSERT_TRUE(Load(other, BmpBuilder::Solid(2, 2, 1, 2, 3), nullptr));
    dru_cTexture texture;
    ASSERT_TRUE(Load(texture, BmpBuilder::Solid(2, 2, 1, 2, 3), nullptr));
    const GLuint name = texture.GetName();
    // Free deletes the GL object and resets the name to kNoName.
    texture.Free();
    EXPECT_FALSE(glIsTexture(name));
    EXPECT_EQ(texture.GetName(), dru_cTexture::kNoName);

    other.Bind();
    // Binding a freed texture, or one never loaded, leaves `other` bound.
    texture.Bind();
    dru_cTexture never;
    never.Bind();
    EXPECT_EQ(Bound(), GLint(other.GetName()));
}

TEST_F(GlTexture, CreateGivesABoundObjectWithoutImage) {
    dru_cTexture texture;
    // Create succeeds with the texture bound, a linear minifying filter and no image at level 0.
    ASSERT_TRUE(texture.Create(4, 4, PIXEL_RGB));
    EXPECT_EQ(Bound(), GLint(texture.GetName()));
    EXPECT_EQ(LevelParameter(0, GL_TEXTURE_WIDTH), 0);
    GLint minFilter = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
    EXPECT_EQ(minFilter, GL_LINEAR);
}

// At exit the global textures and the font's lists outlive the window: their
// release must then neither crash nor reach into another context.
TEST_F(GlTexture, ReleasingAfterTheContextIsGoneIsHarmless) {
    dru_cTexture texture;
    ASSERT_TRUE(Load(texture, BmpBuilder::Solid(2, 2, 1, 2, 3), nullptr));
    CreateFontLists();
    ASSERT_NE(listBase, 0u);
    // With the window closed, Free and DeleteFontLists run with no context. The second Free
    // repeats the release on a texture already at kNoName.
    window.Close();
    texture.Free();
    EXPECT_EQ(texture.GetName(), dru_cTexture::kNoName);
    EXPECT_EQ(texture.GetPixels(), nullptr);
    DeleteFontLists();
    texture.Free();
}

}  // namespace
