// The intro scene drawn from the generated Data.bin: the logo fills the
// screen and the font's words stand upright where the scene prints them.

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "demo/globals.h"
#include "demo/scene_intro.h"
#include "demo/sync.h"
#include "tests/support/gl_window.h"
#include "tests/support/png_writer.h"

namespace {

class DataScenes : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(window.Open()) << window.error;
        ASSERT_TRUE(demoArchive.Open(VELTRANE_DATA_FILE));
        dataArchive = &demoArchive;
        glViewport(0, 0, 640, 480);
    }
    void TearDown() override {
        dataArchive = nullptr;
        demoArchive.Close();
        syncCount = 0;
        window.Close();
    }

    // Draws one intro frame at cue `cue`; returns top-down RGBA rows.
    std::vector<uint8_t> introFrame(uint32_t cue) {
        syncCount = cue;
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        IntroRun(1.0f);
        return window.ReadPixels();
    }

    // Near-white pixels (the font's lettering) in a box given in GL
    // coordinates, lower-left corner (x, y).
    static int whiteIn(const std::vector<uint8_t>& rgba, int x, int y, int w, int h) {
        int n = 0;
        for (int gy = y; gy < y + h; ++gy)
            for (int gx = x; gx < x + w; ++gx) {
                const uint8_t* p = &rgba[(static_cast<size_t>(479 - gy) * 640 + gx) * 4];
                if (p[0] > 200 && p[1] > 200 && p[2] > 200) ++n;
            }
        return n;
    }

    testsupport::GlWindow window;
};

TEST_F(DataScenes, IntroShowsTheLogoAndUprightWords) {
    ASSERT_TRUE(IntroInit(0, 13007));
    const std::vector<uint8_t> bare = introFrame(0);
    const std::vector<uint8_t> presents = introFrame(2);
    IntroDeinit();
    testsupport::WritePng((std::string(VELTRANE_BUILD_DIR) + "/data_intro_frame.png").c_str(), 640, 480,
                          presents.data(), 4);

    // The logo covers the screen in its own deep red.
    double r = 0, g = 0, b = 0;
    for (size_t i = 0; i < bare.size(); i += 4) r += bare[i], g += bare[i + 1], b += bare[i + 2];
    EXPECT_GT(r, 1.5 * g);
    EXPECT_GT(r, 1.5 * b);

    // "Presents" at (245, 50) in 32-pixel cells 22 apart: nothing white
    // there without a cue, lettering with cue 2.
    EXPECT_EQ(whiteIn(bare, 245, 50, 8 * 22, 32), 0);
    EXPECT_GT(whiteIn(presents, 245, 50, 8 * 22, 32), 150);
    // The 'P' stands upright: its bowl, right of the stem, is in the upper
    // half of the cell and not in the lower.
    const int bowlUpper = whiteIn(presents, 245 + 10, 50 + 16, 10, 14);
    const int bowlLower = whiteIn(presents, 245 + 10, 50 + 2, 10, 12);
    EXPECT_GT(bowlUpper, 3 * bowlLower + 3);
}

}  // namespace
