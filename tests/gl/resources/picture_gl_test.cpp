// Pictures drawn into a real 640 x 480 frame under the display kernel's
// projection: upright, covering the frame (or their own size), at window
// depth 0.95, and nothing at all for a texture without image.

#include "resources/picture.h"
#include "resources/texture.h"
#include "tests/gl/resources/gl_fixture.h"
#include "tests/support/bmp_builder.h"

#include <vector>

namespace {

using testsupport::BmpBuilder;

// 8 x 8 picture in four quadrants, top-left red, top-right green,
// bottom-left blue, bottom-right white.
BmpBuilder Quadrants() {
    // Rows go in top row first, because BmpBuilder::Rgb takes top-down bytes. The four tests below
    // exclude each other and cover every case, so each pixel adds one triple: 8 × 8 × 3 = 192
    // bytes.
    std::vector<uint8_t> rgb;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            const bool top = y < 4, left = x < 4;
            if (top && left) rgb.insert(rgb.end(), {255, 0, 0});
            if (top && !left) rgb.insert(rgb.end(), {0, 255, 0});
            if (!top && left) rgb.insert(rgb.end(), {0, 0, 255});
            if (!top && !left) rgb.insert(rgb.end(), {255, 255, 255});
        }
    return BmpBuilder::Rgb(8, 8, rgb);
}

// No companion is passed (nullptr, 0), so the texture gets no alpha.
bool Load(dru_cTexture& texture, const BmpBuilder& picture) {
    auto bytes = picture.Exact();
    return texture.LoadFromMemory(bytes.get(), picture.bytes.size(), nullptr, 0);
}

// kClear is the fixture's clear colour: blue 0.25 reads back as 0.25 × 255 = 63.75, rounded to 64.
const std::vector<uint8_t> kRed = {255, 0, 0}, kGreen = {0, 255, 0}, kBlue = {0, 0, 255},
                           kWhite = {255, 255, 255}, kClear = {0, 0, 64};

using GlPicture = GlResources;

TEST_F(GlPicture, AFullScreenPictureFillsTheFrameUpright) {
    dru_cTexture texture;
    ASSERT_TRUE(Load(texture, Quadrants()));
    const PictureParams params = {1, 1, 1, 1, 0, true};
    dru_cPicture().Draw(&texture, &params);

    // Quadrant centres from the lower-left origin: x = 640 / 4 = 160 and 480, y = 480 × 3 / 4 =
    // 360 and 120. Red at y 360 means the picture's top row is at the top of the frame.
    EXPECT_TRUE(Near(At(160, 360), kRed, 2)) << "top left";
    EXPECT_TRUE(Near(At(480, 360), kGreen, 2)) << "top right";
    EXPECT_TRUE(Near(At(160, 120), kBlue, 2)) << "bottom left";
    EXPECT_TRUE(Near(At(480, 120), kWhite, 2)) << "bottom right";
    // A tolerance of 8 around the clear colour fails for every quadrant colour, so a corner passes
    // only if something was drawn there.
    for (const auto& corner : {std::pair{0, 0}, {639, 0}, {0, 479}, {639, 479}})
        EXPECT_FALSE(Near(At(corner.first, corner.second), kClear, 8))
            << "corner " << corner.first << "," << corner.second << " is covered";

    float depth = 0.0f;
    // The depth buffer reads back as a window depth in [0, 1].
    glReadPixels(320, 240, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
    EXPECT_NEAR(depth, 0.95f, 1e-3f);

    // What the drawer leaves: model-view selected and unchanged, the texture
    // bound, the colour, normal and texture coordinate of the last corner.
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_MODELVIEW);
    EXPECT_EQ(Bound(), GLint(texture.GetName()));
    GLfloat texCoord[4], normal[3];
    glGetFloatv(GL_CURRENT_TEXTURE_COORDS, texCoord);
    glGetFloatv(GL_CURRENT_NORMAL, normal);
    EXPECT_EQ(texCoord[0], 0.0f);
    EXPECT_EQ(texCoord[1], 0.0f);
    EXPECT_EQ(normal[2], 1.0f);
}

TEST_F(GlPicture, APictureAtItsOwnSizeSitsInTheLowerLeftCorner) {
    // 256 x 128: the quadrants scaled up so that they land on whole pixels.
    std::vector<uint8_t> rgb;
    // One texel per pixel at its own size. Rows 0–63 from the top are red on the left and green on
    // the right. The bottom half is blue across its whole width.
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 256; ++x) {
            const bool top = y < 64, left = x < 128;
            rgb.insert(rgb.end(), {uint8_t(top && left ? 255 : 0), uint8_t(top && !left ? 255 : 0),
                                   uint8_t(!top ? 255 : 0)});
        }
    dru_cTexture texture;
    ASSERT_TRUE(Load(texture, BmpBuilder::Rgb(256, 128, rgb)));
    const PictureParams params = {1, 1, 1, 1, 0, false};
    dru_cPicture().Draw(&texture, &params);
    // The picture covers x 0–255 and y 0–127 from the lower left. (64, 96) lies in its upper-left
    // quarter, (300, 64) right of it, and (64, 200) above it.
    EXPECT_TRUE(Near(At(64, 96), kRed, 2));
    EXPECT_TRUE(Near(At(192, 96), kGreen, 2));
    EXPECT_TRUE(Near(At(64, 32), kBlue, 2));
    EXPECT_TRUE(Near(At(300, 64), kClear, 1)) << "right of the picture";
    EXPECT_TRUE(Near(At(64, 200), kClear, 1)) << "above the picture";
}

TEST_F(GlPicture, ATextureWithoutImageDrawsNothingAndKeepsTheBinding) {
    dru_cTexture other;
    ASSERT_TRUE(Load(other, Quadrants()));
    dru_cTexture missing;
    // The bit count is patched to 8 over 24-bit data, so the load fails. The next line shows that
    // a texture name is still made.
    EXPECT_FALSE(Load(missing, BmpBuilder::Solid(8, 8, 1, 2, 3).Bits(8)));
    ASSERT_NE(missing.GetName(), dru_cTexture::kNoName);
    other.Bind();
    GLint modeBefore = 0;
    // Projection is selected first, so a drawer that switched to model-view would change the mode
    // read at the end.
    glMatrixMode(GL_PROJECTION);
    glGetIntegerv(GL_MATRIX_MODE, &modeBefore);

    const PictureParams params = {1, 1, 1, 1, 0, true};
    dru_cPicture().Draw(&missing, &params);
    // A null texture must also draw nothing.
    dru_cPicture().Draw(nullptr, &params);

    EXPECT_EQ(Bound(), GLint(other.GetName()));
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, modeBefore) << "not even the matrix mode changes";
    // Model-view is restored for the fixture's later calls.
    glMatrixMode(GL_MODELVIEW);
    EXPECT_TRUE(Near(At(320, 240), kClear, 1));
    EXPECT_TRUE(Near(At(0, 0), kClear, 1));
}

}  // namespace
