// Call-sequence tests of the synapse helix, desert, chrome-object and
// machine scenes: which pictures each init loads, the render state every
// draw of a frame meets, where the animation puts things, and how the shared
// animation values grow with the step.

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "demo/globals.h"
#include "demo/scene_chrome.h"
#include "demo/scene_common.h"
#include "demo/scene_desert.h"
#include "demo/scene_machine.h"
#include "demo/scene_synapses.h"
#include "demo/wave_mesh.h"
#include "tests/support/demo_state.h"
#include "tests/support/fake_gl.h"
#include "tests/support/object_scene_pictures.h"

namespace {

using testsupport::GlCall;

// The render state a draw call met, replayed from the fake's log. Only what
// the scenes switch is tracked; the log starts from everything off.
struct Draw {
    std::string kind;  // "triangles", "quads" (glBegin) or "elements"
    double texture = 0;
    bool blend = false, depth = false, cull = false, genS = false, genT = false,
         rescale = false;
    double src = 0, dst = 0;
    double colour[4] = {0, 0, 0, 0};
};

struct Replay {
    Draw state;
    std::vector<Draw> draws;
};

Replay ReplayLog() {
    Replay r;
    Draw& s = r.state;
    bool inside = false;
    for (const GlCall& c : testsupport::FakeGl().calls) {
        if (c.name == "glEnable" || c.name == "glDisable") {
            const bool on = c.name == "glEnable";
            switch (static_cast<GLenum>(c.args[0])) {
                case GL_BLEND: s.blend = on; break;
                case GL_DEPTH_TEST: s.depth = on; break;
                case GL_CULL_FACE: s.cull = on; break;
                case GL_TEXTURE_GEN_S: s.genS = on; break;
                case GL_TEXTURE_GEN_T: s.genT = on; break;
                case GL_RESCALE_NORMAL: s.rescale = on; break;
                default: break;
            }
        } else if (c.name == "glBlendFunc") {
            s.src = c.args[0];
            s.dst = c.args[1];
        } else if (c.name == "glBindTexture") {
            s.texture = c.args[1];
        } else if (c.name == "glColor4f") {
            // A colour given inside glBegin/glEnd (the picture drawer's)
            // applies to that draw's vertices.
            for (int i = 0; i < 4; ++i) s.colour[i] = c.args[i];
            if (inside)
                for (int i = 0; i < 4; ++i) r.draws.back().colour[i] = c.args[i];
        } else if (c.name == "glEnd") {
            inside = false;
        } else if (c.name == "glBegin") {
            inside = true;
            Draw d = s;
            d.kind = c.args[0] == GL_TRIANGLES ? "triangles" : c.args[0] == GL_QUADS ? "quads" : "other";
            r.draws.push_back(d);
        } else if (c.name == "glDrawElements") {
            Draw d = s;
            d.kind = "elements";
            r.draws.push_back(d);
        }
    }
    return r;
}

// What a draw is expected to meet; the colour only where given.
struct Expect {
    const char* kind;
    const dru_cTexture* texture;
    bool blend, depth, cull, gen;
    GLenum src, dst;  // checked only while blending
    const float* colour = nullptr;
};

void ExpectDraw(const Draw& d, const Expect& e) {
    EXPECT_EQ(d.kind, e.kind);
    EXPECT_EQ(d.texture, static_cast<double>(e.texture->GetName()));
    EXPECT_EQ(d.blend, e.blend);
    EXPECT_EQ(d.depth, e.depth);
    EXPECT_EQ(d.cull, e.cull);
    EXPECT_EQ(d.genS, e.gen);
    EXPECT_EQ(d.genT, e.gen);
    if (e.blend) {
        EXPECT_EQ(d.src, e.src);
        EXPECT_EQ(d.dst, e.dst);
    }
    if (e.colour) {
        for (int i = 0; i < 4; ++i) EXPECT_EQ(d.colour[i], e.colour[i]) << i;
    }
}

const float kWhite[4] = {1, 1, 1, 1};

// The state the previous scene's last frame is said to leave: blending off
// with ONE, ONE, depth test off, culling on.
void EnterAfterAnotherScene() {
    glDisable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
}

// The arguments of every call named `name`.
std::vector<std::vector<double>> Args(const char* name) {
    std::vector<std::vector<double>> out;
    for (const GlCall& c : testsupport::FakeGlCalls({name})) out.push_back(c.args);
    return out;
}

struct Scene {
    const char* name;
    bool (*init)(uint32_t, uint32_t);
    bool (*run)(float);
    void (*deinit)();
};

const Scene kSynapses = {"synapse helix", SynapsesInit, SynapsesRun, SynapsesDeinit};
const Scene kDesert = {"desert", WaveSphereInit, WaveSphereRun, WaveSphereDeinit};
const Scene kChrome = {"chrome object", ChromeCubesInit, ChromeCubesRun, ChromeCubesDeinit};
const Scene kMachine = {"machine", MachineInit, MachineRun, MachineDeinit};

// The fixture pictures published as the data archive; the scene's init has
// run and the log holds only what follows it.
class ObjectScene : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::ResetFakeGl();
        testsupport::ResetDemoState();
        ASSERT_TRUE(demoArchive.Open(data.c_str()));
        dataArchive = &demoArchive;
    }
    void TearDown() override {
        testsupport::ResetDemoState();
    }
    void Start(const Scene& scene) {
        ASSERT_TRUE(scene.init(0, 1000));
        testsupport::ResetFakeGl();
        EnterAfterAnotherScene();
    }

    testsupport::TempFile data = testsupport::ObjectSceneArchive().File();
};

// ---- init and deinit ----

struct Loaded {
    dru_cTexture* texture;
    const char* entry;
    bool alpha;
};

struct LifecycleCase {
    Scene scene;
    std::vector<Loaded> loads;  // in load order
    bool setsAdditiveBlend;
};

TEST_F(ObjectScene, InitLoadsItsPicturesInOrderWithTheirModes) {
    const LifecycleCase cases[] = {
        {kSynapses,
         {{&texChromeSpot, "chrome_spot.bmp", false},
          {&texTextSynapse, "text_synaspe.bmp", false},
          {&texScreenMask, "screen_mask.bmp", false},
          {&texTitle, "ntitle.bmp", true}},
         true},
        {kDesert,
         {{&texFlotteWave, "flottewave.bmp", false},
          {&texWaveChrome, "wavechrome.bmp", false},
          {&texDesertGirl, "desertgirl.bmp", false},
          {&texHalo, "halo.bmp", false}},
         false},
        {kChrome,
         {{&texFond01, "fond01.bmp", false},
          {&texTexelRadial, "texelradial.bmp", false},
          {&texCubeFace, "ken_gatchaman.bmp", false},
          {&texChromeTxt, "chrometxt.bmp", false},
          {&texTitle, "title.bmp", true}},
         true},
        {kMachine,
         {{&texMachine, "machineslavation.bmp", false},
          {&texChromeTxtRound, "chrometxtround.bmp", false},
          {&texTexturePiece2, "texturepiece_2.bmp", false}},
         true},
    };
    for (const LifecycleCase& c : cases) {
        SCOPED_TRACE(c.scene.name);
        testsupport::ResetFakeGl();
        ASSERT_TRUE(c.scene.init(0, 1000));

        // Each object holds its own entry's picture (with alpha where a
        // companion was named), and the objects were uploaded in load order.
        GLuint previousName = 0;
        for (const Loaded& l : c.loads) {
            SCOPED_TRACE(l.entry);
            const uint8_t* rgb = testsupport::ObjectScenePictureColour(l.entry);
            ASSERT_NE(l.texture->GetPixels(), nullptr);
            EXPECT_EQ(l.texture->GetFormat(), l.alpha ? PIXEL_RGBA : PIXEL_RGB);
            for (int i = 0; i < 3; ++i) EXPECT_EQ(l.texture->GetPixels()[i], rgb[i]) << i;
            EXPECT_GT(l.texture->GetName(), previousName);
            previousName = l.texture->GetName();
        }

        // Sphere-map mode for S and T with generation itself left off, and
        // the additive blend function only where the scene's passes need it.
        auto texGen = Args("glTexGeni");
        ASSERT_EQ(texGen.size(), 2u);
        EXPECT_EQ(texGen[0], (std::vector<double>{GL_S, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP}));
        EXPECT_EQ(texGen[1], (std::vector<double>{GL_T, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP}));
        EXPECT_TRUE(testsupport::FakeGlCalls({"glEnable"}).empty());
        auto blend = Args("glBlendFunc");
        if (c.setsAdditiveBlend) {
            ASSERT_EQ(blend.size(), 1u);
            EXPECT_EQ(blend[0], (std::vector<double>{GL_ONE, GL_ONE}));
        } else {
            EXPECT_TRUE(blend.empty());
        }

        // What each scene keeps after its deinit is checked on a real
        // context; here every picture goes before the next case.
        c.scene.deinit();
        for (const auto& t : demo::kSceneTextures) t.texture->Free();
    }
}

TEST_F(ObjectScene, ChromeSceneTitleReplacesTheHelixTitleInTheSameObject) {
    ASSERT_TRUE(SynapsesInit(0, 1000));
    SynapsesRun(1.0f);
    SynapsesDeinit();
    const uint8_t* green = testsupport::ObjectScenePictureColour("ntitle.bmp");
    ASSERT_NE(texTitle.GetPixels(), nullptr);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(texTitle.GetPixels()[i], green[i]);
    ASSERT_TRUE(ChromeCubesInit(0, 1000));
    const uint8_t* red = testsupport::ObjectScenePictureColour("title.bmp");
    for (int i = 0; i < 3; ++i) EXPECT_EQ(texTitle.GetPixels()[i], red[i]);
    ChromeCubesDeinit();
    EXPECT_EQ(texTitle.GetPixels(), nullptr);
    EXPECT_EQ(texTitle.GetName(), dru_cTexture::kNoName);
}

// ---- synapse helix ----

TEST_F(ObjectScene, HelixDrawsEachOfItsCopiesTexturedThenChromedThenMaskAndTitle) {
    Start(kSynapses);
    SynapsesRun(1.0f);
    Replay r = ReplayLog();
    // 131 copies of two passes, the added mask, the title.
    ASSERT_EQ(r.draws.size(), 2u * 131 + 2);
    for (int k = 0; k < 131; ++k) {
        SCOPED_TRACE(k);
        ExpectDraw(r.draws[2 * k], {"triangles", &texTextSynapse, false, true, true, false, 0, 0, kWhite});
        ExpectDraw(r.draws[2 * k + 1], {"triangles", &texChromeSpot, true, true, true, true, GL_ONE, GL_ONE});
    }
    ExpectDraw(r.draws[262], {"quads", &texScreenMask, true, true, true, false, GL_ONE, GL_ONE, kWhite});
    ExpectDraw(r.draws[263], {"quads", &texTitle, true, false, true, false, GL_SRC_ALPHA,
                              GL_ONE_MINUS_SRC_ALPHA, kWhite});
}

TEST_F(ObjectScene, HelixCopiesWindRoundTheViewAxisAndComeNearerWithThePhase) {
    for (float h : {0.0f, 10.0f, 123.25f}) {
        SCOPED_TRACE(h);
        testsupport::ResetFakeGl();
        helixPhase = h;
        SynapsesRun(1.0f);
        auto moves = Args("glTranslatef");
        auto views = Args("gluLookAt");
        auto turns = Args("glRotatef");
        ASSERT_EQ(moves.size(), 131u);
        ASSERT_EQ(views.size(), 131u);
        ASSERT_EQ(turns.size(), 131u);
        for (int i = 0; i < 131; ++i) {
            SCOPED_TRACE(i);
            // Copy i lies i radians further round and 8 units farther away.
            const double angle = h * 0.25 + i;
            EXPECT_NEAR(moves[i][0], 18 * std::cos(angle), 1e-5);
            EXPECT_NEAR(moves[i][1], 18 * std::sin(angle), 1e-5);
            EXPECT_NEAR(moves[i][2], 30.0 * h - 8.0 * i, 1e-3);
            // The camera looks down by a third of the phase from 50 units.
            const double lookY = static_cast<double>(h) * static_cast<double>(-0.33333334f);
            EXPECT_EQ(views[i], (std::vector<double>{0, 0, 50, 0, lookY, 0, 0, 1, 0}));
            EXPECT_EQ(turns[i], (std::vector<double>{15.0 * i, 1, 1, 1}));
        }
        if (h == 0.0f) {
            EXPECT_EQ(moves[0], (std::vector<double>{18, 0, 0}));
            EXPECT_EQ(moves[130][2], -1040);
        }
        if (h == 10.0f) {
            EXPECT_NEAR(views[0][4], -3.3333, 1e-4);
        }
    }
}

// ---- desert ----

TEST_F(ObjectScene, DesertAddsThirtyThreeDoubledHaloQuadsAndTwoSpherePasses) {
    Start(kDesert);
    WaveSphereRun(1.0f);
    Replay r = ReplayLog();
    // Background, 33 quads drawn twice, translucent sphere, chrome sphere.
    ASSERT_EQ(r.draws.size(), 1u + 66 + 2);
    // The background meets the state found on entry: no depth test.
    ExpectDraw(r.draws[0], {"quads", &texDesertGirl, false, false, true, false, 0, 0, kWhite});
    for (int q = 1; q <= 66; ++q) {
        SCOPED_TRACE(q);
        ExpectDraw(r.draws[q], {"quads", &texHalo, true, false, true, false, GL_ONE, GL_ONE});
    }
    const float translucent[4] = {1, 1, 1, 0.75f};
    ExpectDraw(r.draws[67], {"elements", &texFlotteWave, true, true, true, false, GL_SRC_ALPHA,
                             GL_ONE_MINUS_SRC_ALPHA, translucent});
    EXPECT_FALSE(r.draws[67].rescale);
    ExpectDraw(r.draws[68], {"elements", &texWaveChrome, true, true, true, true, GL_ONE, GL_ONE, translucent});
    EXPECT_TRUE(r.draws[68].rescale);
}

TEST_F(ObjectScene, DesertHaloQuadsTurnByTheScaledSpinThenByTheirOwnAngle) {
    spinX = 30.0f;
    spinY = 60.0f;
    spinZ = 90.0f;
    const float phaseBefore = wavePhase[0];
    WaveSphereRun(1.0f);
    auto scales = Args("glScalef");
    auto turns = Args("glRotatef");
    // 33 halo quads and the sphere, each under the scaled spin; each quad
    // also under its own angle about x, y and z.
    ASSERT_EQ(scales.size(), 34u);
    ASSERT_EQ(turns.size(), 33u * 6 + 3);
    for (int q = 0; q < 33; ++q) {
        SCOPED_TRACE(q);
        EXPECT_EQ(scales[q], (std::vector<double>{400, 400, 400}));
        const double a = 22.0 * q;
        const std::vector<std::vector<double>> expected = {
            {-10, 1, 0, 0}, {-20, 0, 1, 0}, {-30, 0, 0, 1}, {a, 1, 0, 0}, {a, 0, 1, 0}, {a, 0, 0, 1}};
        for (int k = 0; k < 6; ++k)
            for (int j = 0; j < 4; ++j) EXPECT_NEAR(turns[6 * q + k][j], expected[k][j], 1e-5) << k;
    }
    EXPECT_EQ(turns[198 - 6 + 3][0], 704);
    EXPECT_EQ(scales[33], (std::vector<double>{2, 2, 2}));
    // The wave mesh moves once per frame: the phases grew by their speeds.
    EXPECT_NEAR(wavePhase[0] - phaseBefore, 5.0f, 1e-3);
}

// ---- chrome object ----

TEST_F(ObjectScene, ChromeSceneDrawsShellGlowCubesPictureCubeAndTitleInThatState) {
    Start(kChrome);
    ChromeCubesRun(1.0f);
    Replay r = ReplayLog();
    // Background, the shell, 21 glow cubes, the picture cube, the title.
    ASSERT_EQ(r.draws.size(), 1u + 1 + 21 + 1 + 1);
    ExpectDraw(r.draws[0], {"quads", &texFond01, false, false, true, false, 0, 0, kWhite});
    ExpectDraw(r.draws[1], {"triangles", &texChromeTxt, true, false, true, true, GL_ONE, GL_ONE});
    const float glow[4] = {0.1f, 0.07f, 0.03f, 0.05f};
    for (int k = 2; k < 23; ++k) {
        SCOPED_TRACE(k);
        ExpectDraw(r.draws[k], {"quads", &texTexelRadial, true, false, true, false, GL_ONE, GL_ONE, glow});
    }
    ExpectDraw(r.draws[23], {"quads", &texCubeFace, false, false, true, false, 0, 0, kWhite});
    ExpectDraw(r.draws[24], {"quads", &texTitle, true, false, false, false, GL_SRC_ALPHA,
                             GL_ONE_MINUS_SRC_ALPHA, kWhite});
}

TEST_F(ObjectScene, ChromeSceneCubesStandByThePulseAndTurnByTheFullAngles) {
    struct Case {
        double phase;
        double cubeZ;
    };
    // pulse = 2 cos(phase): 4 units in front at phase 0, 8 at phase 180.
    const Case cases[] = {{0, -4}, {60, -5}, {180, -8}, {360, -4}, {900, -8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.phase);
        testsupport::ResetFakeGl();
        pulsePhase = c.phase;
        spinX = 30.0f;
        spinY = 60.0f;
        spinZ = 90.0f;
        ChromeCubesRun(1.0f);
        auto moves = Args("glTranslatef");
        ASSERT_EQ(moves.size(), 2u);
        for (const auto& m : moves) {
            EXPECT_EQ(m[0], 0);
            EXPECT_EQ(m[1], 0);
            EXPECT_NEAR(m[2], c.cubeZ, 1e-4);
        }
        // The shell turns by a third of the angles the other way, the glow
        // and picture cubes by the full angles.
        auto turns = Args("glRotatef");
        ASSERT_EQ(turns.size(), 9u);
        const double shell[3] = {-10, -20, -30}, full[3] = {30, 60, 90};
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(turns[k][0], shell[k], 1e-5);
            EXPECT_EQ(turns[3 + k][0], full[k]);
            EXPECT_EQ(turns[6 + k][0], full[k]);
        }
        // The shell at twice its size; 21 glow cubes growing by 3 % each.
        auto scales = Args("glScalef");
        ASSERT_EQ(scales.size(), 22u);
        EXPECT_EQ(scales[0], (std::vector<double>{2, 2, 2}));
        for (int k = 1; k < 22; ++k) EXPECT_EQ(scales[k], (std::vector<double>(3, 1.03f)));
    }
}

// ---- machine ----

TEST_F(ObjectScene, MachineDrawsTexturedThenChromePassOverItsBackground) {
    Start(kMachine);
    MachineRun(1.0f);
    Replay r = ReplayLog();
    ASSERT_EQ(r.draws.size(), 3u);
    ExpectDraw(r.draws[0], {"quads", &texMachine, false, false, true, false, 0, 0, kWhite});
    ExpectDraw(r.draws[1], {"triangles", &texTexturePiece2, false, true, true, false, 0, 0, kWhite});
    ExpectDraw(r.draws[2], {"triangles", &texChromeTxtRound, true, true, true, true, GL_ONE, GL_ONE});
}

TEST_F(ObjectScene, MachineStandsUpperRightAndBreathesAlongXWithThePulse) {
    struct Case {
        double phase;
        double scaleX;
    };
    const Case cases[] = {{0, 2.125}, {90, 2.0}, {180, 1.875}, {360, 2.125}, {540, 1.875}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.phase);
        testsupport::ResetFakeGl();
        pulsePhase = c.phase;
        MachineRun(1.0f);
        EXPECT_EQ(Args("gluLookAt"), (std::vector<std::vector<double>>{{0, 0, 23, 0, 0, 0, 0, 1, 0}}));
        EXPECT_EQ(Args("glTranslatef"), (std::vector<std::vector<double>>{{5.5, 3, 0}}));
        auto scales = Args("glScalef");
        ASSERT_EQ(scales.size(), 1u);
        EXPECT_NEAR(scales[0][0], c.scaleX, 1e-5);
        EXPECT_EQ(scales[0][1], 2);
        EXPECT_EQ(scales[0][2], 2);
    }
}

// ---- the shared animation values ----

TEST_F(ObjectScene, EachSceneAdvancesItsValuesByRateTimesStepAfterDrawing) {
    struct Case {
        Scene scene;
        float step;
        double dSpin[3];
        double dPulsePhase;
        double dHelix;
    };
    const Case cases[] = {
        {kSynapses, 1.0f, {0, 0, 0}, 0, 0.03},
        {kSynapses, 2.5f, {0, 0, 0}, 0, 0.075},
        {kDesert, 1.0f, {0.64, 1.28, 1.6}, 0, 0},
        {kDesert, 3.0f, {1.92, 3.84, 4.8}, 0, 0},
        {kChrome, 1.0f, {0.26, 0.64, 0.8}, 0.4, 0},
        {kChrome, 0.5f, {0.13, 0.32, 0.4}, 0.2, 0},
        {kMachine, 1.0f, {0.1, 0.12, 0.2}, 1.0, 0},
        {kMachine, 7.25f, {0.725, 0.87, 1.45}, 7.25, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scene.name) + " step " + std::to_string(c.step));
        // Values an earlier scene left, as a scene never starts from zero.
        spinX = 100.0f;
        spinY = 200.0f;
        spinZ = 300.0f;
        pulsePhase = 45.0;
        helixPhase = 4.0f;
        EXPECT_TRUE(c.scene.run(c.step));
        EXPECT_NEAR(spinX - 100.0, c.dSpin[0], 2e-5);
        EXPECT_NEAR(spinY - 200.0, c.dSpin[1], 3e-5);
        EXPECT_NEAR(spinZ - 300.0, c.dSpin[2], 3e-5);
        EXPECT_NEAR(pulsePhase - 45.0, c.dPulsePhase, 1e-7);
        EXPECT_NEAR(helixPhase - 4.0, c.dHelix, 1e-6);
    }
}

TEST_F(ObjectScene, RatesAreSinglePrecisionProductsAddedInDoublePrecision) {
    // 0.4f is 0.4000000059604645; a thousand steps of 1 show the float rate.
    for (int i = 0; i < 1000; ++i) {
        testsupport::ResetFakeGl();
        ChromeCubesRun(1.0f);
    }
    EXPECT_NEAR(pulsePhase, 1000 * static_cast<double>(0.4f), 1e-9);
    EXPECT_GT(pulsePhase, 400.000005);
}

TEST_F(ObjectScene, AMissingPictureIsNotDrawnAndTheSceneRunsOn) {
    testsupport::TempFile partial =
        testsupport::ObjectSceneArchive({"screen_mask.bmp", "fond01.bmp", "machineslavation.bmp"}).File();
    demoArchive.Close();
    ASSERT_TRUE(demoArchive.Open(partial.c_str()));
    struct Case {
        Scene scene;
        size_t draws;
    };
    // One picture fewer in each frame than with every picture present.
    const Case cases[] = {{kSynapses, 263}, {kChrome, 24}, {kMachine, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene.name);
        ASSERT_TRUE(c.scene.init(0, 1000));
        testsupport::ResetFakeGl();
        EXPECT_TRUE(c.scene.run(1.0f));
        EXPECT_EQ(ReplayLog().draws.size(), c.draws);
        c.scene.deinit();
    }
}

}  // namespace
