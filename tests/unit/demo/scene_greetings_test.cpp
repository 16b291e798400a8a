// Call-sequence tests of the greetings scene: the camera per cue, the lit
// passes in order, the jittered greetings and what the deinit leaves.

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "demo/globals.h"
#include "demo/runtime_rand.h"
#include "demo/scene_common.h"
#include "demo/scene_greetings.h"
#include "demo/sync.h"
#include "tests/support/fake_gl.h"
#include "tests/unit/demo/scene_frames_fixture.h"
#include "tests/unit/demo/scene_log.h"

namespace {

using testsupport::SceneEvents;
using testsupport::SceneFrames;
using Events = std::vector<std::string>;

// Cues 20 to 36 pick one of four views in three-cue steps, with the across view at 20 to 22, 29 to
// 31 and 35 to 36; before 20 and from 37 on, no LookAt is issued. With greetCamera at -480, the
// across eye sits at x -480 and the below eye at y -980.
TEST_F(SceneFrames, GreetingsCameraFollowsTheCueCount) {
    const std::string across = "LookAt -480 0 1500 0 0 0 0 1 0";
    const std::string rising = "LookAt 500 -480 -500 0 0 0 0 1 0";
    const std::string tilting = "LookAt 0 250 500 0 -580 0 0 1 0";
    const std::string below = "LookAt 500 -980 500 0 0 0 0 1 0";
    struct Case {
        uint32_t cue;
        Events lookAt;
    };
    const Case cases[] = {
        {0, {}},        {19, {}},          {20, {across}},   {22, {across}},  {23, {rising}},
        {25, {rising}}, {26, {tilting}},   {28, {tilting}},  {29, {across}},  {31, {across}},
        {32, {below}},  {34, {below}},     {35, {across}},   {36, {across}},  {37, {}},
    };
    ASSERT_TRUE(GreetingsInit(66009, 95006));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cue);
        syncCount = c.cue;
        // Each frame advances greetCamera, so it is set back before every case to keep the
        // expected views fixed.
        greetCamera = -480.0f;
        testsupport::ResetFakeGl();
        GreetingsRun(1.0f);
        EXPECT_EQ(SceneEvents({"LookAt"}), c.lookAt);
        // The camera comes right after the identity and before the scale.
        const Events head = SceneEvents({"LoadIdentity", "LookAt", "Scale"});
        ASSERT_GE(head.size(), 2u);
        EXPECT_EQ(head[0], "LoadIdentity");
        // Scale follows the identity directly, or follows the LookAt when there is one.
        EXPECT_EQ(head[c.lookAt.empty() ? 1 : 2], "Scale 2 2 2");
    }
}

// With syncCount 0 after the fixture's reset, a frame sets depth, culling, material and two
// lights, draws the sky with lighting off, then the lit figure part by part and then the blended
// greeting screen, and binds the greeting font without printing anything.
TEST_F(SceneFrames, GreetingsFrameLightsTheFigureInsideTheUnlitSky) {
    ASSERT_TRUE(GreetingsInit(0, 0));
    testsupport::ResetFakeGl();
    ASSERT_TRUE(GreetingsRun(1.0f));
    // The mesh sizes tell the models apart: sky 360, eyes 1992, body 14130,
    // hair 3120, wings 1800, hip feathers 1872 vertices.
    const Events expected = {
        "LoadIdentity", "Scale 2 2 2", "Enable DEPTH_TEST", "Enable CULL_FACE",
        "Material SHININESS 128 FRONT_AND_BACK",
        "Material AMBIENT_AND_DIFFUSE 0.699999988 0.699999988 0.699999988 1 FRONT_AND_BACK",
        "Material SPECULAR 5 1 5 1 FRONT_AND_BACK", "Enable LIGHTING",
        "Light 0 AMBIENT 0.25 0.25 0.25 1", "Light 0 DIFFUSE 0.5 0.5 0.5 1",
        "Light 0 SPECULAR 10 10 10 1", "Light 0 POSITION -400 -400 -400 1",
        "Light 0 SPOT_DIRECTION 0 0 0", "Light 1 AMBIENT 0.5 0.5 0.5 1",
        "Light 1 DIFFUSE 1 1 1 1", "Light 1 SPECULAR 4 4 4 1", "Light 1 POSITION 0 300 500 1",
        "Light 1 SPOT_DIRECTION 0 3000 0", "Enable LIGHT0", "Enable LIGHT1", "Disable LIGHTING",
        "Bind texGreetSky", "Mesh 360", "Enable LIGHTING", "Bind texEye", "Mesh 1992",
        "Bind texSkin", "Mesh 14130", "Bind texHair", "Mesh 3120", "Bind texFeather", "Mesh 1800",
        "Mesh 1872", "Disable LIGHTING", "Enable DEPTH_TEST", "Enable BLEND",
        "BlendFunc SRC_ALPHA ONE_MINUS_SRC_ALPHA", "Picture texGreetScreen", "BlendFunc ONE ONE",
        "Disable BLEND", "Disable DEPTH_TEST", "LoadIdentity", "Enable BLEND",
        "BlendFunc SRC_ALPHA ONE_MINUS_SRC_ALPHA", "Bind texFontGreet", "Disable BLEND"};
    // The hip feathers follow the wings with no bind of their own, so they reuse texFeather.
    EXPECT_EQ(SceneEvents(), expected);
}

// The runtime's generator has no other caller: the first frame prints at
// (41 % 5, 18467 % 5 + 100), the second draws (6334, 26500) even when it
// prints nothing, so the third prints at (19169 % 5, 15724 % 5 + 100).
TEST_F(SceneFrames, GreetingsJitterDrawsTwoRandomValuesInEveryFrame) {
    struct Case {
        uint32_t cue;
        Events prints;
    };
    // The greeting for cue c is kGreetings[c - 21], so cue 25 shows index 4 and cue 34 shows index
    // 13.
    const std::string fifth = demo::kGreetings[25 - 21];
    const std::string first = demo::kGreetings[0];
    const std::string last = demo::kGreetings[13];
    // Each print sits at x = first value % 5 and y = second value % 5 + 100, in set 0 at size 64;
    // at cue 34 the values drawn are 11478 and 29358, giving (3, 103).
    const Case frames[] = {
        {25, {"Print 1 102 0 64 " + fifth}},
        {20, {}},
        {21, {"Print 4 104 0 64 " + first}},
        {34, {"Print 3 103 0 64 " + last}},
        {35, {}},
    };
    ASSERT_TRUE(GreetingsInit(0, 0));
    for (const Case& f : frames) {
        SCOPED_TRACE(f.cue);
        syncCount = f.cue;
        testsupport::ResetFakeGl();
        GreetingsRun(1.0f);
        EXPECT_EQ(SceneEvents({"Print"}), f.prints);
        const Events depth = SceneEvents({"Enable DEPTH_TEST", "Disable DEPTH_TEST"});
        // A frame that prints ends with the depth test enabled; a frame that prints nothing ends
        // with it disabled.
        EXPECT_EQ(depth.back(), f.prints.empty() ? "Disable DEPTH_TEST" : "Enable DEPTH_TEST");
    }
    // Ten values drawn in five frames: the eleventh comes next.
    EXPECT_EQ(demo::RuntimeRand(), 5705);
}

// Every name must hold 1 to 14 characters of capitals, digits and spaces, with at most one space.
TEST_F(SceneFrames, GreetingsNamesAreCapitalsOfAtMostFourteenCharacters) {
    for (const char* name : demo::kGreetings) {
        SCOPED_TRACE(name);
        const size_t length = std::strlen(name);
        EXPECT_GT(length, 0u);
        EXPECT_LE(length, 14u);
        // Counts spaces plus one, so allowing two words allows a single space.
        int words = 1;
        for (size_t i = 0; i < length; ++i) {
            EXPECT_TRUE((name[i] >= 'A' && name[i] <= 'Z') || (name[i] >= '0' && name[i] <= '9') ||
                        name[i] == ' ');
            if (name[i] == ' ') ++words;
        }
        EXPECT_LE(words, 2);
    }
}

// At cue 20 the LookAt uses -500, the value before the frame, and a step of 2 then raises
// greetCamera by 0.4.
TEST_F(SceneFrames, GreetingsCameraGrowsAfterTheFrame) {
    ASSERT_TRUE(GreetingsInit(0, 0));
    syncCount = 20;
    testsupport::ResetFakeGl();
    GreetingsRun(2.0f);
    EXPECT_EQ(SceneEvents({"LookAt"}), (Events{"LookAt -500 0 1500 0 0 0 0 1 0"}));
    EXPECT_NEAR(greetCamera, -499.6f, 1e-4);
}

TEST_F(SceneFrames, GreetingsDeinitFreesTexturesAndSwitchesLightingOff) {
    ASSERT_TRUE(GreetingsInit(0, 0));
    GreetingsRun(1.0f);
    testsupport::ResetFakeGl();
    GreetingsDeinit();
    // Without a current context the fake sees no deletions of textures or
    // lists (the GL tests see those); the objects' names show the release.
    EXPECT_EQ(SceneEvents({"Enable", "Disable"}), (Events{"Disable LIGHTING"}));
    // kNoName on all seven textures shows that each one was released.
    for (dru_cTexture* t : {&texGreetSky, &texSkin, &texEye, &texHair, &texFeather, &texGreetScreen,
                            &texFontGreet})
        EXPECT_EQ(t->GetName(), dru_cTexture::kNoName);
}

}  // namespace
