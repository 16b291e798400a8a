// Call-sequence tests of the morph and tunnel scenes: the passes of one
// frame in order, the captions per cue, the animation values and what the
// deinits release.

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "demo/globals.h"
#include "demo/scene_common.h"
#include "demo/scene_morph.h"
#include "demo/scene_tunnel.h"
#include "demo/sync.h"
#include "tests/support/fake_gl.h"
#include "tests/unit/demo/scene_frames_fixture.h"
#include "tests/unit/demo/scene_log.h"

namespace {

using testsupport::SceneEvents;
using testsupport::SceneFrames;
using Events = std::vector<std::string>;

// MorphInit must upload all four of its pictures, so each texture ends up with a GL name other
// than kNoName.
TEST_F(SceneFrames, MorphInitLoadsFourPicturesAndSetsOnlyTheSphereMapMode) {
    ASSERT_TRUE(MorphInit(95006, 115005));
    for (dru_cTexture* t : {&texStaticMetal, &texSteelChrome, &texMorphSky, &texPicDesign})
        EXPECT_NE(t->GetName(), dru_cTexture::kNoName);
    // The design picture keeps an alpha channel because the frame draws it under SRC_ALPHA
    // blending; the sky is plain RGB.
    EXPECT_EQ(texPicDesign.GetFormat(), PIXEL_RGBA);
    EXPECT_EQ(texMorphSky.GetFormat(), PIXEL_RGB);
    // Filtering to these four prefixes shows that init sets the sphere-map mode for S and T and
    // changes no blend or enable state.
    EXPECT_EQ(SceneEvents({"TexGen", "BlendFunc", "Enable", "Disable"}),
              (Events{"TexGen S SPHERE_MAP", "TexGen T SPHERE_MAP"}));
}

TEST_F(SceneFrames, MorphFrameDrawsFarCopyOverlayNearCopyAndDimmedChrome) {
    ASSERT_TRUE(MorphInit(0, 0));
    spinX = 3.0f;
    spinY = 6.0f;
    spinZ = 9.0f;
    // The log is cleared after init, so only the frame's own calls are compared.
    testsupport::ResetFakeGl();
    ASSERT_TRUE(MorphRun(1.0f));
    // With spins 3, 6 and 9 the rotations read -1, -2 and -3, so each axis turns by minus a third
    // of its spin, in X, Y, Z order.
    const Events spin = {"Rotate -1 1 0 0", "Rotate -2 0 1 0", "Rotate -3 0 0 1"};
    // 3.5999999 is the float nearest 3.6, printed at full precision.
    Events expected = {"Picture texMorphSky", "LoadIdentity", "LookAt 0 0 100 0 0 0 0 1 0",
                       "Enable DEPTH_TEST", "Enable CULL_FACE", "Translate 0 0 -150",
                       "Scale 3.5999999 3.5999999 3.5999999"};
    // The far copy at z = -150 and the near copy are both rotated by the same three angles.
    expected.insert(expected.end(), spin.begin(), spin.end());
    // The far copy is black filled triangles with white lines over the same 669 elements. The
    // alpha-blended design picture is then drawn with the depth test off, and the blend function
    // returns to ONE ONE before blending is switched off.
    for (const char* e :
         {"Color 0 0 0", "Elements TRIANGLES 669", "Color 1 1 1", "Elements LINES 669",
          "Disable DEPTH_TEST", "Enable BLEND", "BlendFunc SRC_ALPHA ONE_MINUS_SRC_ALPHA",
          "Picture texPicDesign", "BlendFunc ONE ONE", "Disable BLEND", "LoadIdentity",
          "LookAt 0 0 100 0 0 0 0 1 0", "Enable DEPTH_TEST", "Enable CULL_FACE"})
        expected.push_back(e);
    expected.insert(expected.end(), spin.begin(), spin.end());
    // The near copy is drawn metal-textured, then again additively with sphere-mapped chrome at
    // 0.75 grey. The frame ends with colour white and with blending, the depth test and both
    // texgen coordinates off.
    for (const char* e :
         {"Bind texStaticMetal", "Elements TRIANGLES 669", "Enable TEXTURE_GEN_S",
          "Enable TEXTURE_GEN_T", "Enable BLEND", "Enable DEPTH_TEST", "BlendFunc ONE ONE",
          "Color 0.75 0.75 0.75", "Bind texSteelChrome", "Elements TRIANGLES 669", "Color 1 1 1",
          "Disable BLEND", "Disable DEPTH_TEST", "Disable TEXTURE_GEN_S", "Disable TEXTURE_GEN_T"})
        expected.push_back(e);
    EXPECT_EQ(SceneEvents(), expected);
}

// The frame is drawn with the angles as they stood; they grow afterwards by
// rate x step.
TEST_F(SceneFrames, MorphAnglesGrowAfterTheFrameByRateTimesStep) {
    struct Case {
        float step;
        float x, y, z;
    };
    const Case cases[] = {{1.0f, 0.065f, 0.16f, 0.2f}, {2.5f, 0.1625f, 0.4f, 0.5f}, {0.0f, 0, 0, 0}};
    ASSERT_TRUE(MorphInit(0, 0));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        // The spins restart from zero in every case, so the growth is measured from nothing.
        spinX = spinY = spinZ = 0.0f;
        testsupport::ResetFakeGl();
        MorphRun(c.step);
        // The first rotation is "-0" because the frame used the angle as it stood before growing.
        // With step 2.5 the growth is 0.065 × 2.5 = 0.1625, and a zero step leaves every angle
        // unchanged.
        EXPECT_EQ(SceneEvents({"Rotate"}).front(), "Rotate -0 1 0 0");
        EXPECT_NEAR(spinX, c.x, 1e-7);
        EXPECT_NEAR(spinY, c.y, 1e-7);
        EXPECT_NEAR(spinZ, c.z, 1e-7);
    }
}

TEST_F(SceneFrames, MorphDeinitReleasesItsFourTexturesAndTouchesNoState) {
    ASSERT_TRUE(MorphInit(0, 0));
    MorphRun(1.0f);
    // The log is cleared after the run, so only deinit's calls are checked.
    testsupport::ResetFakeGl();
    MorphDeinit();
    for (dru_cTexture* t : {&texStaticMetal, &texSteelChrome, &texMorphSky, &texPicDesign}) {
        EXPECT_EQ(t->GetName(), dru_cTexture::kNoName);
        EXPECT_EQ(t->GetPixels(), nullptr);
    }
    // Deinit frees pixels and GL names only: no enable, disable, blend or display-list calls.
    EXPECT_TRUE(SceneEvents({"Enable", "Disable", "BlendFunc", "DeleteLists"}).empty());
}

TEST_F(SceneFrames, TunnelInitSetsTheSphereMapBeforeLoadingTheFont) {
    ASSERT_TRUE(TunnelInit(115005, 134000));
    // The font is the fourth picture uploaded, after the mode is set.
    std::vector<std::string> order;
    for (const auto& c : testsupport::FakeGl().calls) {
        // Only the GL_S glTexGeni call is counted, so the mode shows up once.
        if (c.name == "glTexGeni" && c.args[0] == GL_S) order.push_back("mode");
        if (c.name == "glGenTextures") order.push_back("texture");
        // Only the first glNewList of a run is recorded, so a block of font lists counts as one
        // entry.
        if (c.name == "glNewList" && order.back() != "lists") order.push_back("lists");
    }
    // The fourth upload, which is the font, follows the mode setting, and the lists are built
    // last.
    EXPECT_EQ(order, (Events{"texture", "texture", "texture", "mode", "texture", "lists"}));
    EXPECT_EQ(texTwirl.GetFormat(), PIXEL_RGBA);
    EXPECT_EQ(texFontTunnel.GetFormat(), PIXEL_RGBA);
    EXPECT_EQ(texTextTunnel.GetFormat(), PIXEL_RGB);
}

TEST_F(SceneFrames, TunnelFrameDrawsTorusTwiceThenSwirlThenTextBlock) {
    ASSERT_TRUE(TunnelInit(0, 0));
    spinX = 99.0f;
    spinY = 30.0f;
    testsupport::ResetFakeGl();
    // With spinY at 30 the single rotation is -10 about Y. spinX, at 99, shows up nowhere in the
    // frame.
    ASSERT_TRUE(TunnelRun(1.0f));
    // The torus mesh of 4608 vertices is drawn textured, then again with additive chrome sphere
    // mapping. Next comes the alpha-blended twirl picture. The font is bound under alpha blending
    // even though no caption prints at this cue.
    const Events expected = {
        "LoadIdentity", "LookAt 350 0 400 350 0 0 1 1 0", "Scale 2 2 2", "Rotate -10 0 1 0",
        "Enable DEPTH_TEST", "Enable CULL_FACE", "Bind texTextTunnel", "Mesh 4608",
        "Enable TEXTURE_GEN_S", "Enable TEXTURE_GEN_T", "Enable BLEND", "Enable DEPTH_TEST",
        "BlendFunc ONE ONE", "Bind texTunnelChrome", "Mesh 4608", "Disable BLEND",
        "Disable DEPTH_TEST", "Disable TEXTURE_GEN_S", "Disable TEXTURE_GEN_T", "Enable BLEND",
        "BlendFunc SRC_ALPHA ONE_MINUS_SRC_ALPHA", "Picture texTwirl", "BlendFunc ONE ONE",
        "Disable BLEND", "LoadIdentity", "Enable BLEND", "BlendFunc SRC_ALPHA ONE_MINUS_SRC_ALPHA",
        "Bind texFontTunnel", "Disable BLEND"};
    EXPECT_EQ(SceneEvents(), expected);
    // Only spinY turns, by the step itself, after the frame.
    EXPECT_EQ(spinX, 99.0f);
    // Only spinY turns: 30 + 1.0 gives 31, and a further step of 0.5 gives 31.5.
    EXPECT_EQ(spinY, 31.0f);
    TunnelRun(0.5f);
    EXPECT_EQ(spinY, 31.5f);
}

TEST_F(SceneFrames, TunnelCaptionsFollowTheCueCount) {
    // A Print event reads x, y, set, size, then the text.
    const std::string mainCode = "Print 75 310 1 32 main code,gfx & music";
    const std::string mainHandle = "Print 173 210 0 96 NYXEN";
    const std::string additionalCode = "Print 0 300 1 24 additional code";
    const std::string additionalHandle = "Print 0 240 0 64 SELKA";
    const std::string additionalGfx = "Print 394 180 1 24 additional gfx";
    const std::string guest = "Print 159 130 0 48 ZELAN/DUNEWAVE";
    struct Case {
        uint32_t cue;
        Events prints;
    };
    // Cues 44 and 45 show the first pair of captions, cue 46 the second pair, and cues 47 and 48
    // add two more lines. Any other cue prints nothing.
    const Case cases[] = {
        {0, {}},
        {43, {}},
        {44, {mainCode, mainHandle}},
        {45, {mainCode, mainHandle}},
        {46, {additionalCode, additionalHandle}},
        {47, {additionalCode, additionalHandle, additionalGfx, guest}},
        {48, {additionalCode, additionalHandle, additionalGfx, guest}},
        {49, {}},
    };
    ASSERT_TRUE(TunnelInit(0, 0));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cue);
        // syncCount is set directly, standing for the cue counter the music sync would advance.
        syncCount = c.cue;
        testsupport::ResetFakeGl();
        TunnelRun(1.0f);
        EXPECT_EQ(SceneEvents({"Print"}), c.prints);
        // Each caption switches the depth test off and on again, so the
        // frame ends with it on exactly when something was printed.
        const Events depth = SceneEvents({"Enable DEPTH_TEST", "Disable DEPTH_TEST"});
        // With nothing printed, the last depth change is the Disable that closes the torus passes.
        EXPECT_EQ(depth.back(), c.prints.empty() ? "Disable DEPTH_TEST" : "Enable DEPTH_TEST");
    }
}

TEST_F(SceneFrames, TunnelDeinitReleasesItsTexturesButKeepsTheFontLists) {
    ASSERT_TRUE(TunnelInit(0, 0));
    TunnelRun(1.0f);
    testsupport::ResetFakeGl();
    TunnelDeinit();
    for (dru_cTexture* t : {&texTextTunnel, &texTunnelChrome, &texTwirl, &texFontTunnel})
        EXPECT_EQ(t->GetName(), dru_cTexture::kNoName);
    // The font's display lists survive deinit: no glDeleteLists is issued.
    EXPECT_TRUE(testsupport::FakeGlCalls({"glDeleteLists"}).empty());
    EXPECT_TRUE(SceneEvents({"Enable", "Disable"}).empty());
}

}  // namespace

namespace {

// Without its pictures a scene still runs: the full-screen pictures are
// skipped and the meshes are drawn all the same, with objects that hold a
// texture but no image.
TEST_F(SceneFrames, MorphAndTunnelRunWithoutAnyOfTheirPictures) {
    struct Case {
        const char* name;
        bool (*init)(uint32_t, uint32_t);
        bool (*run)(float);
        void (*deinit)();
        std::vector<std::string> draws;
    };
    const Case cases[] = {
        {"morph", MorphInit, MorphRun, MorphDeinit,
         {"Elements TRIANGLES 669", "Elements LINES 669", "Elements TRIANGLES 669",
          "Elements TRIANGLES 669"}},
        {"tunnel", TunnelInit, TunnelRun, TunnelDeinit, {"Mesh 4608", "Mesh 4608"}},
    };
    // Closing the archive makes every picture load fail, yet init must still report success.
    demoArchive.Close();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(c.init(0, 0));
        // Cue 47 is one of the busiest caption cues, so the text path also runs without its font
        // picture.
        syncCount = 47;
        testsupport::ResetFakeGl();
        EXPECT_TRUE(c.run(1.0f));
        EXPECT_TRUE(SceneEvents({"Picture"}).empty());
        EXPECT_EQ(SceneEvents({"Elements", "Mesh"}), c.draws);
        c.deinit();
    }
    // After each scene's deinit, no scene texture may still hold pixels.
    for (const auto& t : demo::kSceneTextures) EXPECT_EQ(t.texture->GetPixels(), nullptr) << t.name;
}

}  // namespace
