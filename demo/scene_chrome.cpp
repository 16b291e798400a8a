#include "demo/scene_chrome.h"

#include <GL/gl.h>

#include "demo/globals.h"
#include "demo/scene_common.h"
#include "demo/scene_passes.h"
#include "models/models.h"

namespace {

constexpr float kObjectScale = 2.0f;
// The cubes stand pulse - 6 units along the view axis: 4 to 8 in front.
constexpr double kCubeDistance = 6.0;
constexpr float kGlowColour[4] = {0.1f, 0.07f, 0.03f, 0.05f};
// Each glow cube is this much larger than the one before; the scales add up.
constexpr float kGlowStepScale = 1.03f;
constexpr int kGlowCubes = 21;

constexpr float kSpinRateX = 0.26f;
constexpr float kSpinRateY = 0.64f;
constexpr float kSpinRateZ = 0.8f;
constexpr float kPulseRate = 0.4f;

void MoveToCubes() {
    glLoadIdentity();
    glTranslatef(0, 0, static_cast<float>(static_cast<double>(pulse) - kCubeDistance));
}

// With no camera and no translation the object's centre is the eye, so the
// shell scaled to about 3.4 units encloses it; its inward faces are drawn.
// One additive pass under the init's ONE, ONE.
void DrawChromeShell() {
    glLoadIdentity();
    glEnable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glScalef(kObjectScale, kObjectScale, kObjectScale);
    ApplyScaledSpin();
    glEnable(GL_TEXTURE_GEN_S);
    glEnable(GL_TEXTURE_GEN_T);
    texChromeTxt.Bind();
    DrawChromeObject();
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_TEXTURE_GEN_S);
    glDisable(GL_TEXTURE_GEN_T);
    glDisable(GL_CULL_FACE);
}

// Drawn from the smallest to the largest, each added faintly (ONE, ONE).
void DrawGlowCubes() {
    MoveToCubes();
    glColor4f(kGlowColour[0], kGlowColour[1], kGlowColour[2], kGlowColour[3]);
    glEnable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    ApplySpin();
    for (int k = 0; k < kGlowCubes; ++k) {
        glScalef(kGlowStepScale, kGlowStepScale, kGlowStepScale);
        DrawRadialCube();
    }
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
}

// Opaque and without depth testing: painted over the glow cubes.
void DrawOpaqueCube() {
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glTranslatef(0, 0, static_cast<float>(static_cast<double>(pulse) - kCubeDistance));
    ApplySpin();
    glColor4f(1, 1, 1, 1);
    DrawPictureCube();
    glDisable(GL_CULL_FACE);
}

}  // namespace

bool ChromeCubesInit(uint32_t, uint32_t) {
    texFond01.LoadFromArchive("fond01.bmp", nullptr, dataArchive);
    texTexelRadial.LoadFromArchive("texelradial.bmp", nullptr, dataArchive);
    texCubeFace.LoadFromArchive("ken_gatchaman.bmp", nullptr, dataArchive);
    texChromeTxt.LoadFromArchive("chrometxt.bmp", nullptr, dataArchive);
    // Replaces the helix scene's title left in the same object.
    texTitle.LoadFromArchive("title.bmp", "title_alpha.bmp", dataArchive);
    SetSphereMapMode();
    glBlendFunc(GL_ONE, GL_ONE);
    return true;
}

bool ChromeCubesRun(float step) {
    // From the phase the previous run left, before anything is drawn.
    UpdatePulse();
    DrawBackgroundPicture(texFond01);
    DrawChromeShell();
    DrawGlowCubes();
    DrawOpaqueCube();
    DrawOverlayPicture(texTitle);
    AdvanceByStep(spinX, kSpinRateX, step);
    AdvanceByStep(spinY, kSpinRateY, step);
    AdvanceByStep(spinZ, kSpinRateZ, step);
    AdvanceByStep(pulsePhase, kPulseRate, step);
    return true;
}

void ChromeCubesDeinit() {
    texFond01.Free();
    texTexelRadial.Free();
    texCubeFace.Free();
    texChromeTxt.Free();
    texTitle.Free();
}
