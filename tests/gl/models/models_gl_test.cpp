// The compiled-in models drawn on a real context (Xvfb + Mesa): their
// winding as the scenes' back-face culling sees it, the sky and the tunnel
// filling the frame from where their scenes look, and a lit picture of each
// model for a person to look at.
#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "models/models.h"
#include "tests/support/gl_window.h"
#include "tests/support/png_writer.h"

namespace {

constexpr int kWidth = 640, kHeight = 480;

struct GlModel {
    const char* name;
    void (*draw)();
    bool inward;  // front faces seen from inside (sky, chrome shell, tunnel)
    std::array<double, 3> lo, hi;  // bounds, to frame the model
};

const GlModel kModels[] = {
    {"sky_sphere", DrawSkySphere, true, {-1060.5801, -1064.6021, -1059.0247}, {1059.4871, 1053.4471, 1059.0247}},
    {"wings", DrawWings, false, {-221.2674, -3.1425, -147.5449}, {221.2674, 101.8736, -26.6461}},
    {"hair", DrawHair, false, {-20.7127, 5.8264, -35.7035}, {20.5405, 71.7244, 14.8212}},
    {"hip_feathers", DrawHipFeathers, false, {-70.9156, -99.9558, -33.72}, {37.5829, -40.9409, 27.401}},
    {"chrome_object", DrawChromeObject, true, {-0.6627, -0.8616, -0.4864}, {0.6627, 0.8418, 0.4864}},
    {"machine_object", DrawMachineObject, false, {-3.9053, -3.72, -1.7834}, {3.9053, 3.727, 1.7633}},
    {"synapse", DrawSynapse, false, {-10.6291, -7.9079, -9.8093}, {9.8067, 8.8805, 9.5846}},
    {"torus", DrawTorus, true, {-352.6059, -140.6289, -350.4955}, {345.5811, 140.6289, 347.6915}},
};

// Directions the outside views look from.
const std::array<double, 3> kViews[] = {{0.4, 0.5, 1.0}, {-1.0, -0.6, -0.3}, {0.2, 1.0, -0.5}};

class ModelsGlTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        window_ = new testsupport::GlWindow;
        if (!window_->Open()) {
            openError_ = window_->error;
            delete window_;
            window_ = nullptr;
        }
    }
    static void TearDownTestSuite() {
        delete window_;
        window_ = nullptr;
    }
    void SetUp() override {
        // A test that draws needs its window: without one it fails, never skips.
        ASSERT_NE(window_, nullptr) << "no GL window: " << openError_;
        // Plain white geometry on black: coverage and depth are what count.
        glDisable(GL_TEXTURE_2D);
        glDisable(GL_BLEND);
        glDisable(GL_LIGHTING);
        glDisable(GL_CULL_FACE);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glColor4f(1, 1, 1, 1);
        glClearColor(0, 0, 0, 0);
        glClearDepth(1);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
    }

    // Looks at the model's box from `dir`, `radii` box radii away.
    static void LookFromOutside(const GlModel& m, const std::array<double, 3>& dir, double radii = 3) {
        double c[3], r = 0, len = std::sqrt(dir[0] * dir[0] + dir[1] * dir[1] + dir[2] * dir[2]);
        for (int k = 0; k < 3; ++k) {
            c[k] = (m.lo[k] + m.hi[k]) / 2;
            r += (m.hi[k] - m.lo[k]) * (m.hi[k] - m.lo[k]) / 4;
        }
        r = std::sqrt(r);
        glLoadIdentity();
        gluLookAt(c[0] + dir[0] / len * radii * r, c[1] + dir[1] / len * radii * r, c[2] + dir[2] / len * radii * r, c[0], c[1],
                  c[2], 0, 1, 0);
    }

    struct Frame {
        std::vector<bool> covered;
        std::vector<float> depth;
        size_t count = 0;
        double depthSum = 0;
    };

    // Draws with back faces culled when `cull`; `clockwiseFront` takes the
    // opposite winding as the front, to draw the other side of the surface.
    static Frame DrawAndRead(void (*draw)(), bool cull, bool clockwiseFront = false) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        if (cull)
            glEnable(GL_CULL_FACE);
        else
            glDisable(GL_CULL_FACE);
        glFrontFace(clockwiseFront ? GL_CW : GL_CCW);
        draw();
        glFrontFace(GL_CCW);
        glDisable(GL_CULL_FACE);
        glFinish();
        Frame f;
        std::vector<uint8_t> rgba = window_->ReadPixels();
        f.covered.resize(kWidth * kHeight);
        for (size_t i = 0; i < f.covered.size(); ++i) {
            f.covered[i] = rgba[4 * i] != 0;
            f.count += f.covered[i];
        }
        f.depth.resize(kWidth * kHeight);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, kWidth, kHeight, GL_DEPTH_COMPONENT, GL_FLOAT, f.depth.data());
        for (size_t i = 0; i < f.depth.size(); ++i)
            if (f.covered[i]) f.depthSum += f.depth[i];
        return f;
    }

    static testsupport::GlWindow* window_;
    static std::string openError_;
};

testsupport::GlWindow* ModelsGlTest::window_ = nullptr;
std::string ModelsGlTest::openError_;

// A closed, consistently wound model covers the same pixels with back faces
// culled as without: a triangle wound the wrong way would leave a hole. The
// depth tells the sides apart: an outward model's front faces are the
// nearest surface, an inward model's lie behind the faces of the other
// winding.
TEST_F(ModelsGlTest, ClosedModelsSeenFromOutsideKeepTheirSilhouetteUnderCulling) {
    for (const GlModel& m : kModels)
        for (const auto& view : kViews) {
            SCOPED_TRACE(std::string(m.name) + " from (" + std::to_string(view[0]) + ", " + std::to_string(view[1]) +
                         ", " + std::to_string(view[2]) + ")");
            LookFromOutside(m, view);
            Frame all = DrawAndRead(m.draw, false);
            Frame front = DrawAndRead(m.draw, true);
            Frame other = DrawAndRead(m.draw, true, true);
            ASSERT_GT(all.count, 1000u);
            size_t differ = 0, farther = 0;
            for (size_t i = 0; i < all.covered.size(); ++i) {
                if (all.covered[i] != front.covered[i] || all.covered[i] != other.covered[i]) ++differ;
                if (front.covered[i] && front.depth[i] > all.depth[i] + 1e-5f) ++farther;
            }
            EXPECT_EQ(differ, 0u);
            if (m.inward) {
                EXPECT_GT(front.depthSum, other.depthSum) << "inward model drawn with its near side";
            } else {
                // Where the surface folds over at the silhouette a back face
                // may be nearer at a pixel's centre; nowhere else.
                EXPECT_LE(farther, front.count / 1000) << "outward model drawn with its far side";
                EXPECT_LT(front.depthSum, other.depthSum);
            }
        }
}

// The greetings scene's eye stays well inside the sky: from there, in every
// direction, the sky fills the frame with culling on.
TEST_F(ModelsGlTest, SkyFromInsideCoversTheWholeFrame) {
    const std::array<double, 3> eyes[] = {{0, 0, 0}, {500, 300, -500}, {-700, -200, 300}};
    const std::array<double, 3> looks[] = {{0, 0, -1}, {0, 0, 1}, {1, 0, 0}, {-1, 0.2, 0}, {0, 1, 0.01}, {0, -1, 0.01}};
    for (const auto& eye : eyes)
        for (const auto& look : looks) {
            glLoadIdentity();
            gluLookAt(eye[0], eye[1], eye[2], eye[0] + look[0], eye[1] + look[1], eye[2] + look[2], 0, 1, 0);
            glScalef(2, 2, 2);
            Frame f = DrawAndRead(DrawSkySphere, true);
            EXPECT_EQ(f.count, static_cast<size_t>(kWidth * kHeight))
                << "eye (" << eye[0] << ", " << eye[1] << ", " << eye[2] << ") looking (" << look[0] << ", " << look[1]
                << ", " << look[2] << ")";
        }
}

// The tunnel scene's own matrices put the eye inside the tube: the inner
// wall fills the frame at every turn of the torus.
TEST_F(ModelsGlTest, TorusUnderTheTunnelsMatricesCoversEveryPixel) {
    for (float spinY : {0.0f, 45.0f, 133.0f, 260.0f, 719.0f}) {
        glLoadIdentity();
        gluLookAt(350, 0, 400, 350, 0, 0, 1, 1, 0);
        glScalef(2, 2, 2);
        glRotatef(spinY * -0.33333334f, 0, 1, 0);
        Frame f = DrawAndRead(DrawTorus, true);
        EXPECT_EQ(f.count, static_cast<size_t>(kWidth * kHeight)) << "spinY " << spinY;
    }
}

// A lit picture of every model from two sides, left and right half of the
// frame, written for a person to look at.
TEST_F(ModelsGlTest, WritesALitPictureOfEachModel) {
    mkdir(VELTRANE_MODEL_PICTURES, 0755);
    const GLfloat lightDir[4] = {0.3f, 0.8f, 1.0f, 0};
    const GLfloat white[4] = {1, 1, 1, 1}, grey[4] = {0.25f, 0.25f, 0.25f, 1};
    for (const GlModel& m : kModels) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_LIGHTING);
        glEnable(GL_LIGHT0);
        glEnable(GL_NORMALIZE);
        glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_TRUE);
        glLightfv(GL_LIGHT0, GL_DIFFUSE, white);
        glLightfv(GL_LIGHT0, GL_AMBIENT, grey);
        glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE, white);
        const std::array<double, 3> sides[2] = {{0.4, 0.4, 1.0}, {-0.4, 0.3, -1.0}};
        for (int half = 0; half < 2; ++half) {
            glViewport(half * kWidth / 2, 0, kWidth / 2, kHeight);
            glLoadIdentity();
            // The light stays with the eye.
            glLightfv(GL_LIGHT0, GL_POSITION, lightDir);
            LookFromOutside(m, sides[half], 1.6);
            m.draw();
        }
        glViewport(0, 0, kWidth, kHeight);
        glDisable(GL_NORMALIZE);
        glDisable(GL_LIGHT0);
        glDisable(GL_LIGHTING);
        glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_FALSE);
        glFinish();
        std::vector<uint8_t> rgba = window_->ReadPixels();
        size_t left = 0, right = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                if (rgba[4 * (y * kWidth + x)] | rgba[4 * (y * kWidth + x) + 1] | rgba[4 * (y * kWidth + x) + 2])
                    ++(x < kWidth / 2 ? left : right);
        EXPECT_GT(left, 1000u) << m.name;
        EXPECT_GT(right, 1000u) << m.name;
        std::string path = std::string(VELTRANE_MODEL_PICTURES) + "/" + m.name + ".png";
        EXPECT_TRUE(testsupport::WritePng(path.c_str(), kWidth, kHeight, rgba.data(), 4)) << path;
    }
}

}  // namespace
