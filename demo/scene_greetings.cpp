#include "demo/scene_greetings.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include "demo/globals.h"
#include "demo/runtime_rand.h"
#include "demo/scene_common.h"
#include "demo/scene_passes.h"
#include "demo/sync.h"
#include "models/models.h"
#include "resources/font.h"

namespace demo {

const char* const kGreetings[kGreetingCount] = {
    "DUNEWAVE",  "HOLLOW ARRAY", "PLEXORIA",  "KRAFTVOLT",     "CYAN LOOMWORKS",
    "SPOREFALL",  "VANTABYTE",    "GLASSHOUND", "MOTHGRID",     "RUSTORCHID",
    "ZEPHYRAX",   "HALCYON SPOOL", "LOWTIDE 9", "NEONMULCH",
};

}  // namespace demo

namespace {

// A shiny grey material whose strong magenta highlight the two lights bring
// out; the same for front and back faces.
constexpr GLfloat kShininess = 128.0f;
constexpr GLfloat kMaterialAmbientDiffuse[4] = {0.7f, 0.7f, 0.7f, 1.0f};
constexpr GLfloat kMaterialSpecular[4] = {5.0f, 1.0f, 5.0f, 1.0f};

// Both lights are positional (w = 1). Their cut-off stays at 180 degrees, so
// the spot directions have no visible effect.
struct Light {
    GLenum id;
    GLfloat ambient[4], diffuse[4], specular[4], position[4], spotDirection[3];
};
constexpr Light kLights[2] = {
    {GL_LIGHT0, {0.25f, 0.25f, 0.25f, 1}, {0.5f, 0.5f, 0.5f, 1}, {10, 10, 10, 1},
     {-400, -400, -400, 1}, {0, 0, 0}},
    {GL_LIGHT1, {0.5f, 0.5f, 0.5f, 1}, {1, 1, 1, 1}, {4, 4, 4, 1}, {0, 300, 500, 1},
     {0, 3000, 0}},
};

constexpr float kCameraPerStep = 0.2f;

// Greetings jitter within a 5 by 5 pixel square whose lower left corner is
// (0, 100), set 0 at size 64.
constexpr int kJitter = 5;
constexpr int32_t kGreetingY = 100;
constexpr int32_t kGreetingSet = 0;
constexpr int32_t kGreetingSize = 64;

// The camera move of the cue: three cues per move from cue 20 on. Any other
// cue leaves the model-view at the identity, the eye at the scene's centre.
void ApplyCamera(uint32_t cue, float c) {
    switch (cue) {
        case 20: case 21: case 22:
        case 29: case 30: case 31:
        case 35: case 36:
            gluLookAt(c, 0, 1500, 0, 0, 0, 0, 1, 0);
            break;
        case 23: case 24: case 25:
            gluLookAt(500, c, -500, 0, 0, 0, 0, 1, 0);
            break;
        case 26: case 27: case 28:
            gluLookAt(0, 250, 500, 0, c - 100.0f, 0, 0, 1, 0);
            break;
        case 32: case 33: case 34:
            gluLookAt(500, c - 500.0f, 500, 0, 0, 0, 0, 1, 0);
            break;
        default:
            break;
    }
}

void SetMaterial() {
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, kShininess);
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE, kMaterialAmbientDiffuse);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, kMaterialSpecular);
}

// Given after the camera and the scale: the lights stay fixed in the scaled
// scene and turn with it on screen.
void SetLights() {
    for (const Light& light : kLights) {
        glLightfv(light.id, GL_AMBIENT, light.ambient);
        glLightfv(light.id, GL_DIFFUSE, light.diffuse);
        glLightfv(light.id, GL_SPECULAR, light.specular);
        glLightfv(light.id, GL_POSITION, light.position);
        glLightfv(light.id, GL_SPOT_DIRECTION, light.spotDirection);
    }
    glEnable(GL_LIGHT0);
    glEnable(GL_LIGHT1);
}

// The sky unlit in the current colour, then the figure lit and opaque
// (blending is off on entry).
void DrawSkyAndFigure() {
    glDisable(GL_LIGHTING);
    texGreetSky.Bind();
    DrawSkySphere();

    glEnable(GL_LIGHTING);
    texEye.Bind();
    DrawEyes();
    texSkin.Bind();
    DrawBody();
    texHair.Bind();
    DrawHair();
    texFeather.Bind();
    DrawWings();
    DrawHipFeathers();
    glDisable(GL_LIGHTING);
}

void DrawGreeting(uint32_t cue) {
    BeginTextBlock(texFontGreet);
    // Both values are drawn in every frame, whatever the cue, so the
    // sequence of positions does not depend on when the names show.
    const int32_t x = demo::RuntimeRand() % kJitter;
    const int32_t y = demo::RuntimeRand() % kJitter + kGreetingY;
    if (cue >= demo::kFirstGreetingCue && cue <= demo::kLastGreetingCue)
        PrintText(x, y, demo::kGreetings[cue - demo::kFirstGreetingCue], kGreetingSet,
                  kGreetingSize);
    EndTextBlock();
}

}  // namespace

bool GreetingsInit(uint32_t, uint32_t) {
    texGreetSky.LoadFromArchive("super_ciel.bmp", nullptr, dataArchive);
    texSkin.LoadFromArchive("skin.bmp", nullptr, dataArchive);
    texEye.LoadFromArchive("eye.bmp", nullptr, dataArchive);
    texHair.LoadFromArchive("cheveux.bmp", nullptr, dataArchive);
    texFeather.LoadFromArchive("plume.bmp", nullptr, dataArchive);
    texGreetScreen.LoadFromArchive("greetscreen.bmp", "greetscreen_alpha.bmp", dataArchive);
    SetSphereMapMode();
    texFontGreet.LoadFromArchive("font.bmp", "font_alpha.bmp", dataArchive);
    CreateFontLists();
    return true;
}

bool GreetingsRun(float step) {
    // One read per frame, so the camera and the name of one frame agree.
    const uint32_t cue = syncCount.load(std::memory_order_relaxed);

    glLoadIdentity();
    ApplyCamera(cue, greetCamera);
    glScalef(2, 2, 2);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    SetMaterial();
    glEnable(GL_LIGHTING);
    SetLights();
    DrawSkyAndFigure();

    glEnable(GL_DEPTH_TEST);
    DrawOverlayPicture(texGreetScreen);
    glDisable(GL_DEPTH_TEST);

    DrawGreeting(cue);

    AdvanceByStep(greetCamera, kCameraPerStep, step);
    return true;
}

void GreetingsDeinit() {
    texGreetSky.Free();
    texSkin.Free();
    texEye.Free();
    texHair.Free();
    texFeather.Free();
    texGreetScreen.Free();
    texFontGreet.Free();
    // Runs after the morph scene's first frame, which builds no font lists:
    // the lists deleted are this scene's.
    DeleteFontLists();
    glDisable(GL_LIGHTING);
}
