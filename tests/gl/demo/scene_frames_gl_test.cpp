// The greetings, morph and tunnel scenes drawn by real OpenGL: what reaches
// the screen in the frames where the carried-over state matters, and one
// picture of each scene for a person to look at.

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <utility>

#include "demo/morph_mesh.h"
#include "demo/scene_common.h"
#include "demo/scene_greetings.h"
#include "demo/scene_morph.h"
#include "demo/scene_tunnel.h"
#include "demo/sync.h"
#include "tests/gl/demo/demo_fixture.h"
#include "tests/support/pixels.h"

namespace {

using testsupport::Frame;

using testsupport::Near;

// Pixels (on a 4-pixel grid) that are not the given colour.
int CountOtherThan(const Frame& frame, const uint8_t rgb[3]) {
    int other = 0;
    for (int y = 0; y < 480; y += 4)
        for (int x = 0; x < 640; x += 4)
            if (!Near(frame.At(x, y), rgb, 6)) ++other;
    return other;
}

class SceneFramesGl : public testsupport::SceneGlTest {
protected:
    SceneFramesGl() : SceneGlTest(testsupport::SceneArchive()) {}
};

// The first frame after a printed greeting finds the depth test on: the sky
// picture then writes its depth about 2 units in front of the eye and hides
// both copies. From the second frame on the scene finds it off.
TEST_F(SceneFramesGl, MorphFirstFrameAfterAGreetingShowsOnlyTheSky) {
    ASSERT_TRUE(MorphInit(95006, 115005));
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    Frame first = Draw(MorphRun);
    EXPECT_EQ(CountOtherThan(first, testsupport::kSkyRgb), 0);

    Frame second = Draw(MorphRun);
    // The near copy stands at the centre, at its own size 100 units away;
    // the far black copy lies behind it.
    EXPECT_FALSE(Near(second.At(320, 240), testsupport::kSkyRgb, 6));
    EXPECT_GT(CountOtherThan(second, testsupport::kSkyRgb), 400);
    EXPECT_TRUE(Near(second.At(2, 2), testsupport::kSkyRgb, 6));
    MorphDeinit();
}

// The eye lies inside the tube and culling keeps the inner wall: the wall
// covers the whole screen in the base texture's colour, the chrome added on
// top only brightening it.
TEST_F(SceneFramesGl, TunnelWallFillsTheScreenAroundTheEye) {
    ASSERT_TRUE(TunnelInit(115005, 134000));
    for (float spin : {0.0f, 45.0f, 400.0f}) {
        SCOPED_TRACE(spin);
        spinY = spin;
        Frame frame = Draw(TunnelRun);
        int uncovered = 0;
        for (int y = 0; y < 480; y += 4)
            for (int x = 0; x < 640; x += 4) {
                const uint8_t* p = frame.At(x, y);
                if (p[1] < testsupport::kTunnelRgb[1] - 6) ++uncovered;
            }
        EXPECT_EQ(uncovered, 0);
    }
    TunnelDeinit();
}

// At cue 20 the eye stands 1,500 units in front of the figure: the figure
// fills the centre, the sky the corners. At cue 0 the eye sits at the
// figure's centre, and the inward-facing sky still surrounds it.
TEST_F(SceneFramesGl, GreetingsShowTheFigureInsideTheSky) {
    ASSERT_TRUE(GreetingsInit(66009, 95006));
    syncCount = 20;
    Frame framed = Draw(GreetingsRun);
    EXPECT_FALSE(Near(framed.At(320, 240), testsupport::kSkyRgb, 12));
    for (auto corner : {std::make_pair(4, 4), std::make_pair(635, 4), std::make_pair(4, 475)})
        EXPECT_TRUE(Near(framed.At(corner.first, corner.second), testsupport::kSkyRgb, 12));
    GreetingsDeinit();
    EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
}

// Pictures for a person to look at, written next to the build's binaries:
// with the generated data file.
TEST_F(SceneFramesGl, WritesPicturesOfTheGreetingsMorphAndTunnel) {
    ASSERT_TRUE(PublishBuiltData());

    ASSERT_TRUE(GreetingsInit(66009, 95006));
    syncCount = 20;
    for (int i = 0; i < 60; ++i) GreetingsRun(1.0f);
    syncCount = 25;
    Frame greetings = Draw(GreetingsRun);
    EXPECT_TRUE(testsupport::WriteFramePng(greetings, "greetings_cue25.png"));
    // The nearest camera, cues 26 to 28: the eye 560 units from the figure,
    // looking down its front, as the move stands when cue 26 arrives.
    greetCamera = -371.0f;
    syncCount = 26;
    Frame nearest = Draw(GreetingsRun);
    EXPECT_TRUE(testsupport::WriteFramePng(nearest, "greetings_nearest.png"));
    GreetingsDeinit();

    ASSERT_TRUE(MorphInit(95006, 115005));
    spinX = 20.0f;
    spinY = 40.0f;
    spinZ = 10.0f;
    for (int i = 0; i < 600; ++i) MorphMesh(kMorphVertexCount * 3, morphShapeA, morphShapeB, morphVertices, 50);
    Draw(MorphRun);
    Frame morph = Draw(MorphRun);
    EXPECT_TRUE(testsupport::WriteFramePng(morph, "morph_600_steps.png"));
    MorphDeinit();

    ASSERT_TRUE(TunnelInit(115005, 134000));
    spinY = 30.0f;
    syncCount = 47;
    Frame tunnel = Draw(TunnelRun);
    EXPECT_TRUE(testsupport::WriteFramePng(tunnel, "tunnel_cue47.png"));
    TunnelDeinit();
}

}  // namespace
