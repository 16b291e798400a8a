// The winged figure's body and eyes through the real driver, lit: the
// outside faces the viewer from every side (culling removes nothing that
// would be seen), the eye openings show what lies behind the head until the
// eyes cover them, and a picture of the whole figure (eyes, body, hair,
// wings and hip band, each in a colour of its own) from each view is left in
// the build folder for a person to look at.
#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "models/models.h"
#include "platform/win32/testing.h"
#include "tests/support/gl_window.h"
#include "tests/support/png_writer.h"

namespace {

constexpr int kWidth = 640, kHeight = 480;

struct View {
    const char* name;
    double eye[3], centre[3];
};

// The whole figure from the front and from behind to the side, and the
// face, the feet and a hand close up.
const View kViews[] = {
    {"figure_front", {0, -120, 520}, {8, -122, 0}},
    {"figure_back", {-330, 40, -330}, {8, -122, 0}},
    {"figure_face", {35, 58, 115}, {0, 50, 0}},
    {"figure_feet", {120, -230, 160}, {0, -290, 0}},
    {"figure_hand", {170, 130, 10}, {175, -5, -60}},
};

void SetUpLitScene(const View& v) {
    glClearColor(0.1f, 0.2f, 0.6f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // Two lights in the eye's frame, as a studio would set them.
    const GLfloat key[] = {0.6f, 0.8f, 1.0f, 0}, fill[] = {-0.8f, -0.2f, 0.4f, 0};
    const GLfloat white[] = {1, 1, 1, 1}, dim[] = {0.35f, 0.3f, 0.3f, 1};
    glLightfv(GL_LIGHT0, GL_POSITION, key);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, white);
    glLightfv(GL_LIGHT1, GL_POSITION, fill);
    glLightfv(GL_LIGHT1, GL_DIFFUSE, dim);
    glEnable(GL_LIGHT0);
    glEnable(GL_LIGHT1);
    const GLfloat skin[] = {0.95f, 0.78f, 0.66f, 1};
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE, skin);
    gluLookAt(v.eye[0], v.eye[1], v.eye[2], v.centre[0], v.centre[1], v.centre[2], 0, 1, 0);
    // The model's normals are unit length; drawn unscaled they light fully.
    glEnable(GL_LIGHTING);
}

std::vector<uint8_t> Frame(testsupport::GlWindow& window, const View& v, bool eyes, bool cull) {
    SetUpLitScene(v);
    if (cull) {
        glEnable(GL_CULL_FACE);
    } else {
        glDisable(GL_CULL_FACE);
    }
    if (eyes) DrawEyes();
    DrawBody();
    glDisable(GL_LIGHTING);
    glDisable(GL_CULL_FACE);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    return window.ReadPixels();
}

void Colour(float r, float g, float b) {
    const GLfloat c[] = {r, g, b, 1};
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE, c);
}

// The whole figure as the greetings scene draws it, untextured: each part
// in its own colour so a person can tell them apart.
std::vector<uint8_t> Figure(testsupport::GlWindow& window, const View& v) {
    SetUpLitScene(v);
    glEnable(GL_CULL_FACE);
    Colour(0.95f, 0.95f, 0.9f);
    DrawEyes();
    Colour(0.95f, 0.78f, 0.66f);
    DrawBody();
    Colour(0.55f, 0.33f, 0.18f);
    DrawHair();
    Colour(0.85f, 0.88f, 0.95f);
    DrawWings();
    Colour(0.9f, 0.75f, 0.3f);
    DrawHipFeathers();
    glDisable(GL_LIGHTING);
    glDisable(GL_CULL_FACE);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    return window.ReadPixels();
}

bool IsBackground(const std::vector<uint8_t>& px, int x, int y) {
    const uint8_t* p = &px[(y * kWidth + x) * 4];
    return p[0] == 26 && p[1] == 51 && p[2] == 153;
}

int DifferingPixels(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    int n = 0;
    for (size_t i = 0; i < a.size(); i += 4)
        n += a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2];
    return n;
}

// Where a model-space point lands on the screen, counted from the top left.
void ToScreen(const double p[3], int& x, int& y) {
    GLdouble model[16], proj[16], wx, wy, wz;
    GLint viewport[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, model);
    glGetDoublev(GL_PROJECTION_MATRIX, proj);
    glGetIntegerv(GL_VIEWPORT, viewport);
    gluProject(p[0], p[1], p[2], model, proj, viewport, &wx, &wy, &wz);
    x = static_cast<int>(wx);
    y = kHeight - 1 - static_cast<int>(wy);
}

class FigureGl : public ::testing::Test {
protected:
    void SetUp() override {
        platform::win32::testing::Reset();
        ASSERT_TRUE(window.Open()) << window.error;
    }
    void TearDown() override { window.Close(); }
    testsupport::GlWindow window;
};

TEST_F(FigureGl, CullingHidesNothingThatFacesTheViewerFromAnySide) {
    for (const View& v : kViews) {
        SCOPED_TRACE(v.name);
        std::vector<uint8_t> figure = Figure(window, v);
        EXPECT_TRUE(
            testsupport::WriteBuildPicture(std::string(v.name) + ".png", kWidth, kHeight, figure.data(), 4));
        std::vector<uint8_t> culled = Frame(window, v, true, true);
        std::vector<uint8_t> both = Frame(window, v, true, false);
        int covered = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) covered += !IsBackground(culled, x, y);
        EXPECT_GT(covered, kWidth * kHeight / 50);
        // A triangle wound the wrong way would be culled where it faces the
        // viewer and let the inside or the background show; drawing both
        // sides would then change the picture.
        EXPECT_LE(DifferingPixels(culled, both), covered / 500);
    }
}

TEST_F(FigureGl, EyeOpeningsShowThroughTheHeadUntilTheEyesCoverThem) {
    const View& face = kViews[2];
    std::vector<uint8_t> open = Frame(window, face, false, true);
    EXPECT_TRUE(
        testsupport::WriteBuildPicture("figure_face_without_eyes.png", kWidth, kHeight, open.data(), 4));
    std::vector<uint8_t> covered = Frame(window, face, true, true);
    SetUpLitScene(face);
    const double centres[2][3] = {{-7.21, 50.56, 8.23}, {7.19, 50.54, 8.23}};
    for (const auto& c : centres) {
        int x = 0, y = 0;
        ToScreen(c, x, y);
        ASSERT_TRUE(x > 2 && x < kWidth - 2 && y > 2 && y < kHeight - 2);
        int through = 0, hidden = 0;
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx) {
                through += IsBackground(open, x + dx, y + dy);
                hidden += !IsBackground(covered, x + dx, y + dy);
            }
        EXPECT_EQ(through, 25) << "at " << x << ", " << y;
        EXPECT_EQ(hidden, 25) << "at " << x << ", " << y;
    }
    glDisable(GL_LIGHTING);
}

}  // namespace
