// One frame as a scene draws it: a full-screen picture and a line of text in
// the bitmap font, written as a PNG into the build folder for a person to
// look at.

#include "resources/font.h"
#include "resources/picture.h"
#include "resources/texture.h"
#include "tests/gl/resources/gl_fixture.h"
#include "tests/support/bmp_builder.h"
#include "tests/support/png_writer.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace {

using testsupport::BmpBuilder;

// 5 x 7 glyphs, top row first, for the letters the frame prints.
struct Glyph {
    char c;
    const char* rows[7];
};
const Glyph kGlyphs[] = {
    {'A', {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'C', {".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."}},
    {'D', {"####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."}},
    {'E', {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}},
    {'I', {".###.", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {'L', {"#....", "#....", "#....", "#....", "#....", "#....", "#####"}},
    {'N', {"#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#", "#...#"}},
    {'P', {"####.", "#...#", "#...#", "####.", "#....", "#....", "#...."}},
    {'R', {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}},
    {'S', {".####", "#....", "#....", ".###.", "....#", "....#", "####."}},
    {'T', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
    {'U', {"#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'V', {"#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."}},
    {'X', {"#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"}},
};

// A 512 x 512 font picture (32-texel cells) with white strokes on black, the
// grid flipped top to bottom as the font expects; used as its own companion
// so that the strokes are opaque and the rest transparent. Set 1 only.
BmpBuilder FontPicture() {
    const int size = 512, cell = 32, scale = 3;
    std::vector<uint8_t> upright(size_t(size) * size * 3, 0);
    for (const Glyph& g : kGlyphs) {
        const int index = (g.c - 32) + 128;
        const int x0 = (index % 16) * cell + 8, y0 = (index / 16) * cell + 5;
        for (int r = 0; r < 7; ++r)
            for (int col = 0; col < 5; ++col) {
                if (g.rows[r][col] != '#') continue;
                for (int dy = 0; dy < scale; ++dy)
                    for (int dx = 0; dx < scale; ++dx) {
                        const size_t at =
                            (size_t(y0 + r * scale + dy) * size + x0 + col * scale + dx) * 3;
                        upright[at] = upright[at + 1] = upright[at + 2] = 255;
                    }
            }
    }
    std::vector<uint8_t> flipped(upright.size());
    for (int y = 0; y < size; ++y)
        std::memcpy(&flipped[size_t(y) * size * 3], &upright[size_t(size - 1 - y) * size * 3],
                    size_t(size) * 3);
    return BmpBuilder::Rgb(size, size, flipped);
}

// A dusk sky: a vertical gradient from deep violet to amber with a soft sun
// low on the horizon and a dark ground band; no pure white anywhere.
BmpBuilder BackgroundPicture() {
    const int w = 256, h = 256;
    std::vector<uint8_t> rgb(size_t(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float t = float(y) / float(h - 1);
            float r = 40 + 170 * t, g = 20 + 90 * t * t, b = 90 - 50 * t;
            const float dx = float(x - 128), dy = float(y - 190);
            const float sun = std::exp(-(dx * dx + dy * dy) / 900.0f);
            r += 60 * sun;
            g += 80 * sun;
            b += 20 * sun;
            if (y > 200) {
                const float ground = 0.25f + 0.05f * std::sin(float(x) * 0.15f);
                r *= ground;
                g *= ground;
                b *= ground;
            }
            uint8_t* p = &rgb[(size_t(y) * w + x) * 3];
            p[0] = uint8_t(std::fmin(r, 230.0f));
            p[1] = uint8_t(std::fmin(g, 230.0f));
            p[2] = uint8_t(std::fmin(b, 230.0f));
        }
    return BmpBuilder::Rgb(w, h, rgb);
}

bool LoadPicture(dru_cTexture& texture, const BmpBuilder& picture, bool ownCompanion) {
    auto bytes = picture.Exact();
    return texture.LoadFromMemory(bytes.get(), picture.bytes.size(),
                                  ownCompanion ? bytes.get() : nullptr,
                                  ownCompanion ? picture.bytes.size() : 0);
}

using GlFrame = GlResources;

TEST_F(GlFrame, APictureAndALineOfTextMakeAFrameAPersonCanLookAt) {
    dru_cTexture background, font;
    ASSERT_TRUE(LoadPicture(background, BackgroundPicture(), false));
    ASSERT_TRUE(LoadPicture(font, FontPicture(), true));
    CreateFontLists();

    const PictureParams params = {1, 1, 1, 1, 0, true};
    dru_cPicture().Draw(&background, &params);
    font.Bind();
    glColor4f(1, 1, 1, 1);
    const char* title = "VELTRANE";
    const int titleX = GetCenteredTextX(65, int(std::strlen(title)));
    PrintText(titleX, 300, title, 1, 64);
    const char* caption = "PICTURES AND TEXT";
    PrintText(GetCenteredTextX(25, int(std::strlen(caption))), 120, caption, 1, 24);

    const std::vector<uint8_t> frame = window.ReadPixels();
    ASSERT_TRUE(testsupport::WriteBuildPicture("resources_frame.png", 640, 480, frame.data(), 4));

    // The picture covers the frame, and the only white is the text's strokes:
    // the title's band holds some, the band between the lines none.
    auto whiteIn = [&](int yLow, int yHigh) {
        int count = 0;
        for (int y = yLow; y < yHigh; ++y)
            for (int x = 0; x < 640; ++x) {
                const uint8_t* p = &frame[(size_t(479 - y) * 640 + x) * 4];
                count += p[0] > 245 && p[1] > 245 && p[2] > 245;
            }
        return count;
    };
    EXPECT_GT(whiteIn(300, 364), 500) << "the title is drawn";
    EXPECT_GT(whiteIn(120, 144), 50) << "the caption is drawn";
    EXPECT_EQ(whiteIn(170, 290), 0) << "nothing white between the lines";
    EXPECT_FALSE(Near(At(2, 2), {0, 0, 64}, 8)) << "the picture reaches the corner";
    DeleteFontLists();
}

}  // namespace
