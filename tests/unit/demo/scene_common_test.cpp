/*
 * Records what the shared scene helpers send to the fake GL and checks it: cube and quad geometry,
 * spin rotations, the pulse, stepping arithmetic, the chrome and overlay state sequences and
 * starting values. RecordedQuads rebuilds faces from the log and FaceNormalAndCentre reduces each
 * face to a normal and a centre. Each test resets the fake GL just before the helper it checks, so
 * the log holds only that helper's calls.
 */
#include "demo/scene_common.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <utility>

#include "demo/scene_passes.h"
#include "resources/texture.h"
#include "tests/support/demo_state.h"
#include "tests/support/fake_gl.h"

namespace {

using testsupport::GlCall;

// The corners of each GL_QUADS face as the helper issued them.
struct Corner {
    // s and t are the texture coordinates last set before this vertex.
    double s, t, x, y, z;
};

// Carries the latest glTexCoord2f onto each following glVertex3f, as GL does, and splits the
// vertices into faces of four; any other call fails the test.
std::vector<std::vector<Corner>> RecordedQuads() {
    std::vector<std::vector<Corner>> faces;
    double s = 0, t = 0;
    bool inside = false;
    for (const GlCall& c : testsupport::FakeGl().calls) {
        if (c.name == "glBegin") {
            EXPECT_EQ(c.args[0], GL_QUADS);
            inside = true;
        } else if (c.name == "glEnd") {
            inside = false;
        } else if (c.name == "glTexCoord2f") {
            s = c.args[0];
            t = c.args[1];
        } else if (c.name == "glVertex3f") {
            EXPECT_TRUE(inside);
            if (faces.empty() || faces.back().size() == 4) faces.emplace_back();
            faces.back().push_back({s, t, c.args[0], c.args[1], c.args[2]});
        } else {
            ADD_FAILURE() << "unexpected " << c.name;
        }
    }
    return faces;
}

// Newell normal of a face, and its centre, for the winding test.
void FaceNormalAndCentre(const std::vector<Corner>& f, double n[3], double c[3]) {
    n[0] = n[1] = n[2] = c[0] = c[1] = c[2] = 0;
    for (size_t i = 0; i < f.size(); ++i) {
        const Corner& p = f[i];
        const Corner& q = f[(i + 1) % f.size()];
        // Newell's sum over the edges: for the quad (-1,-1), (1,-1), (1,1), (-1,1) at z 0 the z
        // term adds 4 + 0 + 4 + 0 = 8, so counter-clockwise order seen from +z gives a positive
        // n[2].
        n[0] += (p.y - q.y) * (p.z + q.z);
        n[1] += (p.z - q.z) * (p.x + q.x);
        n[2] += (p.x - q.x) * (p.y + q.y);
        c[0] += p.x / 4;
        c[1] += p.y / 4;
        c[2] += p.z / 4;
    }
}

TEST(SceneHelpers, CubeFacesWindCounterClockwiseFromOutsideWithTheWholePicture) {
    testsupport::ResetFakeGl();
    DrawCubeQuads();
    auto faces = RecordedQuads();
    ASSERT_EQ(faces.size(), 6u);
    std::set<std::pair<int, int>> axes;
    for (const auto& f : faces) {
        double n[3], c[3];
        FaceNormalAndCentre(f, n, c);
        // Each face lies on one side of the cube, its normal pointing out.
        int axis = std::fabs(c[0]) == 1 ? 0 : std::fabs(c[1]) == 1 ? 1 : 2;
        // On a cube spanning -1 to 1, a face centre has exactly one coordinate of magnitude 1, and
        // that coordinate picks the face's axis.
        EXPECT_EQ(std::fabs(c[axis]), 1.0);
        // A normal with the same sign as the centre points outward, meaning the corners run
        // counter-clockwise when seen from outside.
        EXPECT_GT(n[axis] * c[axis], 0.0);
        axes.insert({axis, c[axis] > 0 ? 1 : -1});
        // The four corners carry the four corners of the picture.
        std::set<std::pair<double, double>> st;
        for (const Corner& k : f) st.insert({k.s, k.t});
        EXPECT_EQ(st, (std::set<std::pair<double, double>>{{0, 0}, {0, 1}, {1, 0}, {1, 1}}));
    }
    EXPECT_EQ(axes.size(), 6u);
}

TEST(SceneHelpers, UnitQuadFacesPlusZ) {
    testsupport::ResetFakeGl();
    DrawUnitQuad();
    auto faces = RecordedQuads();
    ASSERT_EQ(faces.size(), 1u);
    double n[3], c[3];
    FaceNormalAndCentre(faces[0], n, c);
    EXPECT_GT(n[2], 0.0);
    // The first corner sits at s 0 and x -1, and the third, opposite it, at s and t both 1.
    EXPECT_EQ(faces[0][0].s, 0);
    EXPECT_EQ(faces[0][0].x, -1);
    EXPECT_EQ(faces[0][2].s, 1);
    EXPECT_EQ(faces[0][2].t, 1);
}

TEST(SceneHelpers, ScaledSpinRotatesXThenYThenZByAThirdBackwards) {
    spinX = 30.0f;
    spinY = 1.28f;
    spinZ = -7.5f;
    testsupport::ResetFakeGl();
    ApplyScaledSpin();
    // Multiplies in double, rounds to float and widens back to double, the form the fake records,
    // so the comparison can be exact.
    auto scaled = [](float v) {
        return static_cast<double>(static_cast<float>(static_cast<double>(v) * -0.33333334f));
    };
    const std::vector<GlCall> want = {
        {"glRotatef", {scaled(30.0f), 1, 0, 0}},
        {"glRotatef", {scaled(1.28f), 0, 1, 0}},
        {"glRotatef", {scaled(-7.5f), 0, 0, 1}},
    };
    EXPECT_EQ(testsupport::FakeGl().calls, want);
    testsupport::ResetDemoState();
}

TEST(SceneHelpers, PulseUsesTheDemosOwnPi) {
    pulsePhase = 60.0;
    UpdatePulse();
    // With 3.141512 for pi, 60 degrees is a little short of pi/3, so the
    // pulse sits just above 1.
    EXPECT_EQ(pulse, static_cast<float>(2.0 * std::cos(60.0 * static_cast<double>(3.141512f) / 180.0)));
    EXPECT_NE(pulse, 1.0f);
    EXPECT_NEAR(pulse, 1.0000459f, 0.000002f);
    pulsePhase = 0.0;
    UpdatePulse();
    EXPECT_EQ(pulse, 2.0f);
}

TEST(SceneHelpers, AdvanceByStepAddsTheExactProductOfTwoFloats) {
    struct Case {
        float start, rate, step, want;
    };
    // The third case expects the double sum of 100 and 0.2f times 3 rounded to float once, not a
    // float product added afterwards.
    const Case cases[] = {
        {0.0f, 0.29333332f, 2.0f, 0.58666664f},
        {0.0f, 0.065f, 1.0f, 0.065f},
        {100.0f, 0.2f, 3.0f, static_cast<float>(100.0 + 0.2f * 3.0)},
    };
    for (const Case& c : cases) {
        float v = c.start;
        AdvanceByStep(v, c.rate, c.step);
        EXPECT_EQ(v, c.want);
    }
    double phase = 0.0;
    AdvanceByStep(phase, 0.4f, 1.5f);
    // With a double target nothing is rounded to float.
    EXPECT_EQ(phase, static_cast<double>(0.4f) * 1.5);
}

// Counts callback runs; the begin and end pair shows where in the log the callback ran.
int g_drawCalls = 0;
void CountingDraw() {
    ++g_drawCalls;
    glBegin(GL_TRIANGLES);
    glEnd();
}

TEST(SceneHelpers, ChromePassDrawsAgainSphereMappedAndEndsWithDepthTestOff) {
    for (bool additive : {false, true}) {
        SCOPED_TRACE(additive);
        testsupport::ResetFakeGl();
        dru_cTexture chrome;
        ASSERT_TRUE(chrome.Create(4, 4, PIXEL_RGB));
        // The second reset drops the creation calls from the log; the name is held as a double to
        // match recorded arguments.
        const double name = chrome.GetName();
        testsupport::ResetFakeGl();
        g_drawCalls = 0;
        ChromePass(chrome, additive, CountingDraw);
        std::vector<GlCall> want = {
            {"glEnable", {GL_TEXTURE_GEN_S}}, {"glEnable", {GL_TEXTURE_GEN_T}},
            {"glEnable", {GL_BLEND}},         {"glEnable", {GL_DEPTH_TEST}},
        };
        if (additive) want.push_back({"glBlendFunc", {GL_ONE, GL_ONE}});
        want.push_back({"glBindTexture", {GL_TEXTURE_2D, name}});
        want.push_back({"glBegin", {GL_TRIANGLES}});
        want.push_back({"glEnd", {}});
        // Every capability the pass enabled is disabled again, in this order, so it ends with the
        // depth test off.
        for (GLenum cap : {GL_BLEND, GL_DEPTH_TEST, GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_T})
            want.push_back({"glDisable", {static_cast<double>(cap)}});
        EXPECT_EQ(testsupport::FakeGl().calls, want);
        EXPECT_EQ(g_drawCalls, 1);
    }
}

// A texture that was never created gives no glBindTexture, so the draw uses whichever texture was
// bound before.
TEST(SceneHelpers, ChromePassWithAnEmptyTextureKeepsTheBoundOne) {
    dru_cTexture never;
    testsupport::ResetFakeGl();
    ChromePass(never, false, CountingDraw);
    EXPECT_TRUE(testsupport::FakeGlCalls({"glBindTexture"}).empty());
}

TEST(SceneHelpers, OverlayBlendsByAlphaAndLeavesOneOne) {
    dru_cTexture overlay;
    ASSERT_TRUE(overlay.Create(4, 4, PIXEL_RGBA));
    testsupport::ResetFakeGl();
    DrawOverlayPicture(overlay);
    // Keeping only state calls and the begin shows the blend function going back to ONE, ONE after
    // the quad.
    auto state = testsupport::FakeGlCalls({"glEnable", "glDisable", "glBlendFunc", "glBegin"});
    const std::vector<GlCall> want = {
        {"glEnable", {GL_BLEND}},
        {"glBlendFunc", {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA}},
        {"glBegin", {GL_QUADS}},
        {"glBlendFunc", {GL_ONE, GL_ONE}},
        {"glDisable", {GL_BLEND}},
    };
    EXPECT_EQ(state, want);
}

// Holds only if every test that changes these globals restores them before this one runs.
TEST(SceneHelpers, SharedAnimationValuesStartAsDocumented) {
    EXPECT_EQ(greetCamera, -500.0f);
    EXPECT_EQ(helixPhase, 0.0f);
}

}  // namespace
