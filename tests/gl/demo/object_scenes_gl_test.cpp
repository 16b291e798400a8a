// The synapse helix, desert, chrome-object and machine scenes drawn by real
// OpenGL, beyond the state table they share with the other scenes: the
// textures they hold run after run in script order, where their objects land
// on the screen, and one picture of each for a person to look at.

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>
#include <string>

#include "demo/globals.h"
#include "demo/scene_chrome.h"
#include "demo/scene_desert.h"
#include "demo/scene_machine.h"
#include "demo/scene_synapses.h"
#include "demo/sync.h"
#include "platform/win32/testing.h"
#include "tests/gl/demo/demo_fixture.h"
#include "tests/support/demo_state.h"
#include "tests/support/pixels.h"
#include "tests/support/object_scene_pictures.h"

namespace {

using testsupport::Frame;

struct ObjectSceneCase {
    const char* name;
    bool (*init)(uint32_t, uint32_t);
    bool (*run)(float);
    void (*deinit)();
    // Script window, handed to init (which ignores it).
    uint32_t start, end;
    std::set<std::string> heldAfterInit;
    std::set<std::string> heldAfterDeinit;
};

const ObjectSceneCase kObjectScenes[] = {
    {"synapse helix", SynapsesInit, SynapsesRun, SynapsesDeinit, 13007, 28009,
     {"texChromeSpot", "texTextSynapse", "texScreenMask", "texTitle"},
     {"texScreenMask", "texTitle"}},
    {"desert", WaveSphereInit, WaveSphereRun, WaveSphereDeinit, 28009, 41000,
     {"texFlotteWave", "texWaveChrome", "texDesertGirl", "texHalo"},
     {}},
    {"chrome object", ChromeCubesInit, ChromeCubesRun, ChromeCubesDeinit, 41000, 53006,
     {"texFond01", "texTexelRadial", "texCubeFace", "texChromeTxt", "texTitle"}, {}},
    {"machine", MachineInit, MachineRun, MachineDeinit, 53006, 66009,
     {"texMachine", "texChromeTxtRound", "texTexturePiece2"},
     {}},
};

using testsupport::Near;
using testsupport::TexturesHeld;

// What the intro leaves, the state the helix first meets in the script.
void LeaveIntroState() {
    glDisable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
}

class ObjectScenesGl : public testsupport::SceneGlTest {
protected:
    ObjectScenesGl() : SceneGlTest(testsupport::ObjectSceneArchive()) {}
    void TearDown() override {
        // The wave mesh's arrays point into the program; leave no client
        // state on for the next test's window.
        glDisableClientState(GL_VERTEX_ARRAY);
        glDisableClientState(GL_NORMAL_ARRAY);
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        SceneGlTest::TearDown();
    }
};

// The scenes in script order, each starting from what the one before left,
// as the script runs them, with the generated data file: the helix leaves its title and mask loaded, the chrome-object scene
// replaces that title and releases it.
TEST_F(ObjectScenesGl, InScriptOrderOnlyTheMaskOutlivesItsScenes) {
    ASSERT_TRUE(PublishBuiltData());
    LeaveIntroState();
    std::set<std::string> carried;
    for (const ObjectSceneCase& s : kObjectScenes) {
        SCOPED_TRACE(s.name);
        ASSERT_TRUE(s.init(s.start, s.end));
        // Every picture the scene asks for is in the data and decoded.
        std::set<std::string> expected = s.heldAfterInit;
        for (const auto& t : demo::kSceneTextures) {
            if (!s.heldAfterInit.count(t.name)) continue;
            EXPECT_NE(t.texture->GetPixels(), nullptr) << t.name;
        }
        expected.insert(carried.begin(), carried.end());
        EXPECT_EQ(TexturesHeld(), expected);
        for (int frame = 0; frame < 2; ++frame) Draw(s.run);
        s.deinit();
        carried = TexturesHeld();
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
    EXPECT_EQ(carried, (std::set<std::string>{"texScreenMask"}));
}

// Where the machine object lands: its centre 5.5 units right of and 3 above
// the point the camera looks at from 23 units, which under the kernel's
// 60-degree projection is the pixel (419, 186) from the top left; about 15.6
// units wide at the scale of 2, it spans some 280 pixels.
TEST_F(ObjectScenesGl, MachineObjectStandsUpperRightOverItsBackground) {
    glDisable(GL_DEPTH_TEST);
    ASSERT_TRUE(MachineInit(53006, 66009));
    Frame frame = Draw(MachineRun);
    const uint8_t* background = testsupport::ObjectScenePictureColour("machineslavation.bmp");
    long count = 0, sumX = 0, sumY = 0;
    int minX = 640, maxX = -1;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            if (!Near(frame.At(x, y), background, 2)) {
                ++count;
                sumX += x;
                sumY += y;
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
            }
    ASSERT_GT(count, 10000);
    EXPECT_NEAR(double(sumX) / count, 419, 12);
    EXPECT_NEAR(double(sumY) / count, 186, 12);
    EXPECT_NEAR(maxX - minX, 2 * 141 * 2.125 / 2, 30);
    MachineDeinit();
}

// The helix's first frame (phase 0): copy 0 stands 18 units right of the
// view axis at the look-at distance of 50, which under the kernel's
// 60-degree projection is the pixel (470, 240). The mask lies nearer than
// every copy, so it is added over the copies as over the black frame, and
// the title is blended over everything.
TEST_F(ObjectScenesGl, HelixFirstCopyStandsRightOfCentreUnderMaskAndTitle) {
    ASSERT_TRUE(SynapsesInit(13007, 28009));
    Frame frame = Draw(SynapsesRun);
    auto colour = [](const char* entry) { return testsupport::ObjectScenePictureColour(entry); };
    const uint8_t* base = colour("text_synaspe.bmp");
    const uint8_t* chrome = colour("chrome_spot.bmp");
    const uint8_t* mask = colour("screen_mask.bmp");
    const uint8_t* title = colour("ntitle.bmp");
    uint8_t onCopy[3], offCopy[3];
    for (int i = 0; i < 3; ++i) {
        onCopy[i] = uint8_t(((base[i] + chrome[i] + mask[i]) * 127 + title[i] * 128 + 127) / 255);
        offCopy[i] = uint8_t((mask[i] * 127 + title[i] * 128 + 127) / 255);
    }
    const uint8_t* p = frame.At(470, 240);
    EXPECT_TRUE(Near(p, onCopy, 3)) << int(p[0]) << "," << int(p[1]) << "," << int(p[2]);
    for (auto at : {std::pair<int, int>{5, 5}, {634, 474}, {150, 240}}) {
        p = frame.At(at.first, at.second);
        EXPECT_TRUE(Near(p, offCopy, 3)) << at.first << "," << at.second << ": " << int(p[0]) << ","
                                         << int(p[1]) << "," << int(p[2]);
    }
    SynapsesDeinit();
}

// The chrome-object scene's glow and picture cubes stand in the middle,
// between 4 and 8 units in front of the eye; the shell around the eye is
// added everywhere, so no pixel keeps the plain background.
TEST_F(ObjectScenesGl, ChromeSceneCubeFillsTheCentreAndShellCoversTheFrame) {
    glDisable(GL_DEPTH_TEST);
    ASSERT_TRUE(ChromeCubesInit(41000, 53006));
    Frame frame = Draw(ChromeCubesRun);
    // The opaque picture cube under the half-transparent red title.
    const uint8_t* cube = testsupport::ObjectScenePictureColour("ken_gatchaman.bmp");
    const uint8_t* title = testsupport::ObjectScenePictureColour("title.bmp");
    uint8_t expected[3];
    for (int i = 0; i < 3; ++i) expected[i] = uint8_t((cube[i] * 127 + title[i] * 128 + 127) / 255);
    EXPECT_TRUE(Near(frame.At(320, 240), expected, 3))
        << int(frame.At(320, 240)[0]) << "," << int(frame.At(320, 240)[1]) << "," << int(frame.At(320, 240)[2]);
    // In the corners, away from the cubes: the background with the shell's
    // sphere map added, under the same title.
    const uint8_t* background = testsupport::ObjectScenePictureColour("fond01.bmp");
    const uint8_t* chrome = testsupport::ObjectScenePictureColour("chrometxt.bmp");
    for (int i = 0; i < 3; ++i)
        expected[i] = uint8_t(((background[i] + chrome[i]) * 127 + title[i] * 128 + 127) / 255);
    for (auto corner : {std::pair<int, int>{5, 5}, {634, 5}, {5, 474}, {634, 474}}) {
        const uint8_t* p = frame.At(corner.first, corner.second);
        EXPECT_TRUE(Near(p, expected, 3)) << corner.first << "," << corner.second << ": " << int(p[0])
                                          << "," << int(p[1]) << "," << int(p[2]);
    }
    ChromeCubesDeinit();
}

// Pictures for a person to look at, written next to the build's binaries:
// with the generated data file.
TEST_F(ObjectScenesGl, WritesPicturesOfTheFourScenes) {
    ASSERT_TRUE(PublishBuiltData());
    struct Shot {
        const ObjectSceneCase* scene;
        int frames;
        const char* file;
    };
    // Frames in, at 60 per second: the helix a few seconds on so its front
    // copies are near; the others where their objects have turned a little.
    const Shot shots[] = {
        {&kObjectScenes[0], 240, "synapse_helix_240_frames.png"},
        {&kObjectScenes[1], 120, "desert_120_frames.png"},
        {&kObjectScenes[2], 120, "chrome_object_120_frames.png"},
        {&kObjectScenes[3], 120, "machine_120_frames.png"},
    };
    LeaveIntroState();
    for (const Shot& shot : shots) {
        SCOPED_TRACE(shot.file);
        ASSERT_TRUE(shot.scene->init(shot.scene->start, shot.scene->end));
        for (int i = 1; i < shot.frames; ++i) Draw(shot.scene->run);
        Frame frame = Draw(shot.scene->run);
        EXPECT_TRUE(testsupport::WriteFramePng(frame, shot.file));
        shot.scene->deinit();
    }
}

}  // namespace
