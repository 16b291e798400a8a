// The intro scene drawn from the generated Data.bin: the logo fills the
// screen and the font's words stand upright where the scene prints them.

#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <vector>

#include "demo/globals.h"
#include "demo/scene_intro.h"
#include "demo/sync.h"
#include "resources/texture.h"
#include "tests/support/demo_state.h"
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
        testsupport::ResetDemoState();
        window.Close();
    }

    // Draws one intro frame at cue `cue`; returns top-down RGBA rows.
    std::vector<uint8_t> IntroFrame(uint32_t cue) {
        syncCount = cue;
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        IntroRun(1.0f);
        return window.ReadPixels();
    }

    // Near-white pixels (the font's lettering) in a box given in GL
    // coordinates, lower-left corner (x, y).
    static int WhiteIn(const std::vector<uint8_t>& rgba, int x, int y, int w, int h) {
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
    const std::vector<uint8_t> bare = IntroFrame(0);
    const std::vector<uint8_t> presents = IntroFrame(2);
    IntroDeinit();
    testsupport::WriteBuildPicture("data_intro_frame.png", 640, 480, presents.data(), 4);

    // The logo covers the screen in its own deep red.
    double r = 0, g = 0, b = 0;
    for (size_t i = 0; i < bare.size(); i += 4) r += bare[i], g += bare[i + 1], b += bare[i + 2];
    EXPECT_GT(r, 1.5 * g);
    EXPECT_GT(r, 1.5 * b);

    // "Presents" at (245, 50) in 32-pixel cells 22 apart: nothing white
    // there without a cue, lettering with cue 2.
    EXPECT_EQ(WhiteIn(bare, 245, 50, 8 * 22, 32), 0);
    EXPECT_GT(WhiteIn(presents, 245, 50, 8 * 22, 32), 150);
    // The 'P' stands upright: its bowl, right of the stem, is in the upper
    // half of the cell and not in the lower.
    const int bowlUpper = WhiteIn(presents, 245 + 10, 50 + 16, 10, 14);
    const int bowlLower = WhiteIn(presents, 245 + 10, 50 + 2, 10, 12);
    EXPECT_GT(bowlUpper, 3 * bowlLower + 3);
}

// A chrome map on a sphere under OpenGL's sphere-map generation, as the
// chrome passes draw it: the upper half of the ball mirrors the sky, the
// lower half the dark ground. (Stored the other way up, a chrome object
// would reflect the ground overhead.)
TEST_F(DataScenes, ChromeMapMirrorsSkyAboveAndGroundBelow) {
    dru_cTexture chrome;
    ASSERT_TRUE(chrome.LoadFromArchive("chrometxt.bmp", nullptr, dataArchive));
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_BLEND);
    glColor4f(1, 1, 1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(0, 0, -6);
    glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
    glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
    glEnable(GL_TEXTURE_GEN_S);
    glEnable(GL_TEXTURE_GEN_T);
    chrome.Bind();
    GLUquadric* ball = gluNewQuadric();
    gluSphere(ball, 1.5, 48, 48);
    gluDeleteQuadric(ball);
    glDisable(GL_TEXTURE_GEN_S);
    glDisable(GL_TEXTURE_GEN_T);
    const std::vector<uint8_t> frame = window.ReadPixels();
    chrome.Free();

    // Mean colour of a small box around (x, y), GL coordinates.
    auto mean = [&](int x, int y) {
        std::vector<double> m(3, 0.0);
        for (int gy = y - 4; gy <= y + 4; ++gy)
            for (int gx = x - 4; gx <= x + 4; ++gx)
                for (int c = 0; c < 3; ++c) m[c] += frame[(static_cast<size_t>(479 - gy) * 640 + gx) * 4 + c] / 81.0;
        return m;
    };
    // The ball spans about 110 pixels either way of the centre (320, 240).
    const std::vector<double> above = mean(320, 240 + 60), below = mean(320, 240 - 60);
    EXPECT_GT(above[2], above[0] + 20) << "sky is blue";
    EXPECT_GE(below[0], below[2]) << "ground is grey-brown";
    EXPECT_GT(above[0] + above[1] + above[2], below[0] + below[1] + below[2]);
}

}  // namespace
