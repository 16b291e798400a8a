// The intro and the end scroller drawn by real OpenGL: what reaches the
// screen, the render state each leaves for the next scene, and the textures
// each holds.

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "demo/credits.h"
#include "demo/globals.h"
#include "demo/scene_chrome.h"
#include "demo/scene_desert.h"
#include "demo/scene_end.h"
#include "demo/scene_greetings.h"
#include "demo/scene_intro.h"
#include "demo/scene_machine.h"
#include "demo/scene_morph.h"
#include "demo/scene_synapses.h"
#include "demo/scene_tunnel.h"
#include "demo/sync.h"
#include "platform/win32/testing.h"
#include "resources/font.h"
#include "tests/gl/demo/demo_fixture.h"
#include "tests/support/demo_state.h"

namespace {

using testsupport::Frame;

struct Box {
    int x0, y0, x1, y1;  // window pixels, y up, exclusive ends
};

// A line printed with 32-pixel cells 22 pixels apart (intro) or 16-pixel
// cells 11 apart (credits) covers this box with the all-white fixture font.
Box LineBox(int x, int y, int length, int cell, int advance) {
    return {x, y, x + advance * (length - 1) + cell, y + cell};
}

bool IsWhite(const uint8_t* p) { return p[0] > 245 && p[1] > 245 && p[2] > 245; }
bool IsLogo(const uint8_t* p) {
    return p[0] < 8 && p[1] < 8 && p[2] > testsupport::kLogoRgb[2] - 8 && p[2] < testsupport::kLogoRgb[2] + 8;
}

// Every pixel (on a 2-pixel grid) is white inside a box and the logo's blue
// outside all boxes; pixels within one of a box edge are not judged.
void ExpectOnlyBoxesLit(const Frame& frame, const std::vector<Box>& boxes) {
    int wrong = 0;
    for (int y = 0; y < 480; y += 2) {
        for (int x = 0; x < 640; x += 2) {
            bool inside = false, edge = false;
            for (const Box& b : boxes) {
                if (x > b.x0 && x < b.x1 - 1 && y > b.y0 && y < b.y1 - 1) inside = true;
                if (x >= b.x0 - 1 && x <= b.x1 && y >= b.y0 - 1 && y <= b.y1) edge = true;
            }
            const uint8_t* p = frame.At(x, 479 - y);
            if (inside ? !IsWhite(p) : (!edge && !IsLogo(p))) ++wrong;
        }
    }
    EXPECT_EQ(wrong, 0);
}

class DemoScenesGl : public testsupport::SceneGlTest {
protected:
    DemoScenesGl() : SceneGlTest(testsupport::SceneArchive()) {}
};

TEST_F(DemoScenesGl, IntroShowsTheLinesOfCuesTwoToSix) {
    struct Case {
        uint32_t cue;
        std::vector<Box> lines;
    };
    const Case cases[] = {
        {0, {}},
        {1, {}},
        {2, {LineBox(245, 50, 8, 32, 22)}},
        {3, {LineBox(220, 50, 9, 32, 22)}},
        {4, {LineBox(220, 50, 9, 32, 22), LineBox(145, 18, 16, 32, 22)}},
        {5, {LineBox(195, 50, 12, 32, 22)}},
        {6, {LineBox(245, 50, 6, 32, 22)}},
        {7, {}},
    };
    ASSERT_TRUE(IntroInit(0, 13007));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cue);
        syncCount = c.cue;
        ExpectOnlyBoxesLit(Draw(IntroRun), c.lines);
    }
    IntroDeinit();
}

TEST_F(DemoScenesGl, EndScrollerMovesTheCreditsUpFromTheBottomEdge) {
    ASSERT_TRUE(EndScrollerInit(134000, 227000));
    // First frame: line 0 stands on the bottom edge, the rest below it.
    // Leading blanks are glyphs too: with the fixture font they are white
    // squares, so each line's box starts at the margin.
    std::vector<Box> first = {LineBox(110, 0, static_cast<int>(std::strlen(creditsText[0])), 16, 11)};
    ExpectOnlyBoxesLit(Draw(EndScrollerRun), first);
    // After 1,000 steps of 1 the scroll is 293.3: lines 0 to 18 are up.
    for (int i = 1; i < 1000; ++i) EndScrollerRun(1.0f);
    EXPECT_NEAR(creditsScroll, 293.333f, 0.01f);
    Frame frame = Draw(EndScrollerRun, 0.0f);
    std::vector<Box> lines;
    const int scroll = static_cast<int>(creditsScroll);
    for (int i = 0; i < kCreditLineCount; ++i) {
        size_t length = std::strlen(creditsText[i]);
        if (length == 0) continue;
        lines.push_back(LineBox(110, scroll - 16 * i, static_cast<int>(length), 16, 11));
    }
    ExpectOnlyBoxesLit(frame, lines);
    EndScrollerDeinit();
}

// The render state a scene's last run leaves for the next scene.
struct Left {
    bool blend = false;
    GLint blendSrc = GL_SRC_ALPHA, blendDst = GL_ONE_MINUS_SRC_ALPHA;
    bool depthTest = true;
    // Culling as it was before the scene, or switched on by it.
    bool cullOn = false;
    // GL_LIGHT0 and GL_LIGHT1 stay enabled (lighting itself is always off).
    bool lightsEnabled = false;
    // The animated meshes' three client arrays stay enabled.
    bool clientArrays = false;
    // Culling switched off by the scene, whatever it was before.
    bool cullOff = false;
    // Alpha of the current colour (red, green and blue are 1).
    float alpha = 1.0f;
    // The texture object left bound, where the table names one.
    const dru_cTexture* bound = nullptr;
};

struct SceneCase {
    const char* name;
    bool (*init)(uint32_t, uint32_t);
    bool (*run)(float);
    void (*deinit)();
    std::set<std::string> heldAfterInit;
    std::set<std::string> heldAfterDeinit;
    // The cue count the scene runs at, and what it leaves at that cue.
    uint32_t cue = 4;
    Left left = {};
    // Whether the font's glyph lists exist after init and after deinit.
    bool listsAfterInit = true;
    bool listsAfterDeinit = false;
};

const std::set<std::string> kGreetingsTextures = {"texGreetSky", "texSkin", "texEye", "texHair",
                                                  "texFeather", "texGreetScreen", "texFontGreet"};
const std::set<std::string> kMorphTextures = {"texStaticMetal", "texSteelChrome", "texMorphSky",
                                              "texPicDesign"};
const std::set<std::string> kTunnelTextures = {"texTextTunnel", "texTunnelChrome", "texTwirl",
                                               "texFontTunnel"};

const SceneCase kScenes[] = {
    {"intro", IntroInit, IntroRun, IntroDeinit, {"texIntroLogo", "texFontIntro"}, {}},
    // The helix leaves its mask and its title loaded.
    {"synapse helix", SynapsesInit, SynapsesRun, SynapsesDeinit,
     {"texChromeSpot", "texTextSynapse", "texScreenMask", "texTitle"}, {"texScreenMask", "texTitle"}, 0,
     {false, GL_ONE, GL_ONE, false, true}, false, false},
    {"desert", WaveSphereInit, WaveSphereRun, WaveSphereDeinit,
     {"texFlotteWave", "texWaveChrome", "texDesertGirl", "texHalo"}, {}, 0,
     {false, GL_ONE, GL_ONE, false, true, false, true, false, 0.75f}, false, false},
    {"chrome object", ChromeCubesInit, ChromeCubesRun, ChromeCubesDeinit,
     {"texFond01", "texTexelRadial", "texCubeFace", "texChromeTxt", "texTitle"}, {}, 0,
     {false, GL_ONE, GL_ONE, false, false, false, false, true}, false, false},
    {"machine", MachineInit, MachineRun, MachineDeinit,
     {"texMachine", "texChromeTxtRound", "texTexturePiece2"}, {}, 0,
     {false, GL_ONE, GL_ONE, false, true}, false, false},
    {"end scroller", EndScrollerInit, EndScrollerRun, EndScrollerDeinit,
     {"texEndLogo", "texFontEnd", "texFake"}, {"texFake"}},
    // A printed greeting leaves the depth test on, a frame without one off.
    {"greetings at a greeting's cue", GreetingsInit, GreetingsRun, GreetingsDeinit,
     kGreetingsTextures, {}, 25,
     {false, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, true, true, true, false, false, 1.0f,
      &texFontGreet}},
    {"greetings without a greeting", GreetingsInit, GreetingsRun, GreetingsDeinit,
     kGreetingsTextures, {}, 20,
     {false, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, false, true, true, false, false, 1.0f,
      &texFontGreet}},
    {"morph", MorphInit, MorphRun, MorphDeinit, kMorphTextures, {}, 0,
     {false, GL_ONE, GL_ONE, false, true, false, true, false, 1.0f, &texSteelChrome}, false, false},
    // The tunnel leaves its font lists: by then the end scroller owns the base.
    {"tunnel at the captions' cue", TunnelInit, TunnelRun, TunnelDeinit, kTunnelTextures, {}, 47,
     {false, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, true, true, false, false, false, 1.0f,
      &texFontTunnel},
     true, true},
    {"tunnel without captions", TunnelInit, TunnelRun, TunnelDeinit, kTunnelTextures, {}, 43,
     {false, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, false, true, false, false, false, 1.0f,
      &texFontTunnel},
     true, true},
};

using testsupport::TexturesHeld;

// What the previous scene may have left: the desert's additive blending,
// depth test off, culling on and a translucent colour.
void LeaveAnotherScenesState() {
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    glDisable(GL_DEPTH_TEST);
    glColor4f(1.0f, 1.0f, 1.0f, 0.75f);
}

TEST_F(DemoScenesGl, RenderStateLeftForTheNextSceneMatchesTheTable) {
    for (const SceneCase& s : kScenes) {
        const Left& expected = s.left;
        for (bool disturbed : {false, true}) {
            SCOPED_TRACE(std::string(s.name) + (disturbed ? " after another scene" : " from the baseline"));
            if (disturbed) LeaveAnotherScenesState();
            bool cullBefore = glIsEnabled(GL_CULL_FACE);
            syncCount = s.cue;
            ASSERT_TRUE(s.init(0, 1000));
            for (int frame = 0; frame < 3; ++frame) ASSERT_TRUE(s.run(1.0f));
            GLint src = 0, dst = 0, mode = 0;
            GLfloat colour[4] = {0, 0, 0, 0};
            glGetIntegerv(GL_BLEND_SRC, &src);
            glGetIntegerv(GL_BLEND_DST, &dst);
            glGetIntegerv(GL_MATRIX_MODE, &mode);
            glGetFloatv(GL_CURRENT_COLOR, colour);
            EXPECT_EQ(glIsEnabled(GL_BLEND) == GL_TRUE, expected.blend);
            EXPECT_EQ(src, expected.blendSrc);
            EXPECT_EQ(dst, expected.blendDst);
            EXPECT_EQ(glIsEnabled(GL_DEPTH_TEST) == GL_TRUE, expected.depthTest);
            if (expected.cullOn)
                EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
            else if (expected.cullOff)
                EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));
            else
                EXPECT_EQ(glIsEnabled(GL_CULL_FACE), cullBefore);
            EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
            if (expected.lightsEnabled) {
                EXPECT_TRUE(glIsEnabled(GL_LIGHT0));
                EXPECT_TRUE(glIsEnabled(GL_LIGHT1));
            }
            if (expected.bound != nullptr) {
                GLint bound = 0;
                glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
                EXPECT_EQ(static_cast<GLuint>(bound), expected.bound->GetName());
            }
            if (expected.clientArrays) {
                EXPECT_TRUE(glIsEnabled(GL_VERTEX_ARRAY));
                EXPECT_TRUE(glIsEnabled(GL_NORMAL_ARRAY));
                EXPECT_TRUE(glIsEnabled(GL_TEXTURE_COORD_ARRAY));
            }
            EXPECT_FALSE(glIsEnabled(GL_TEXTURE_GEN_S));
            EXPECT_FALSE(glIsEnabled(GL_TEXTURE_GEN_T));
            EXPECT_FALSE(glIsEnabled(GL_RESCALE_NORMAL));
            EXPECT_EQ(mode, GL_MODELVIEW);
            for (int c = 0; c < 3; ++c) EXPECT_EQ(colour[c], 1.0f) << c;
            EXPECT_EQ(colour[3], expected.alpha);
            s.deinit();
            EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        }
    }
}

TEST_F(DemoScenesGl, TexturesAndFontListsHeldAfterInitAndAfterDeinit) {
    for (const SceneCase& s : kScenes) {
        SCOPED_TRACE(s.name);
        ASSERT_TRUE(TexturesHeld().empty());
        ASSERT_TRUE(s.init(0, 1000));
        EXPECT_EQ(TexturesHeld(), s.heldAfterInit);
        // Set 1, size 16: the glyph of 'A' is a compiled list.
        const GLuint glyphA = listBase + 2 * 256 + 128 + ('A' - 32);
        EXPECT_EQ(glIsList(glyphA) == GL_TRUE, s.listsAfterInit);
        s.run(1.0f);
        s.deinit();
        EXPECT_EQ(TexturesHeld(), s.heldAfterDeinit);
        EXPECT_EQ(glIsList(glyphA) == GL_TRUE, s.listsAfterDeinit);
        testsupport::FreeSceneTextures();
    }
}

// Pictures for a person to look at, written next to the build's binaries:
// with the generated data file.
TEST_F(DemoScenesGl, WritesPicturesOfTheIntroAndTheEndScroller) {
    ASSERT_TRUE(PublishBuiltData());
    ASSERT_TRUE(IntroInit(0, 13007));
    for (uint32_t cue : {2u, 4u}) {
        syncCount = cue;
        Frame frame = Draw(IntroRun);
        EXPECT_TRUE(testsupport::WriteFramePng(frame, "intro_cue" + std::to_string(cue) + ".png"));
    }
    IntroDeinit();

    ASSERT_TRUE(EndScrollerInit(134000, 227000));
    for (int i = 0; i < 999; ++i) EndScrollerRun(1.0f);
    Frame frame = Draw(EndScrollerRun);
    EXPECT_TRUE(testsupport::WriteFramePng(frame, "end_scroller_1000_steps.png"));
    EndScrollerDeinit();
}

}  // namespace
