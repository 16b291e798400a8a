#include "demo/scene_machine.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include "demo/globals.h"
#include "demo/scene_common.h"
#include "demo/scene_passes.h"
#include "models/models.h"

namespace {

// The object's centre, right of and above the point the camera looks at.
constexpr float kOffsetX = 5.5f;
constexpr float kOffsetY = 3.0f;
constexpr float kScale = 2.0f;
// The x scale swings by an eighth of the pulse: 1.875 to 2.125.
constexpr float kBreath = 0.0625f;

constexpr float kSpinRateX = 0.1f;
constexpr float kSpinRateY = 0.12f;
constexpr float kSpinRateZ = 0.2f;
// One degree of pulse phase per step: a swing every 360 steps.
constexpr float kPulseRate = 1.0f;

}  // namespace

bool MachineInit(uint32_t, uint32_t) {
    texMachine.LoadFromArchive("machineslavation.bmp", nullptr, dataArchive);
    texChromeTxtRound.LoadFromArchive("chrometxtround.bmp", nullptr, dataArchive);
    texTexturePiece2.LoadFromArchive("texturepiece_2.bmp", nullptr, dataArchive);
    SetSphereMapMode();
    glBlendFunc(GL_ONE, GL_ONE);
    return true;
}

bool MachineRun(float step) {
    // Depth testing is off on entry to every run: the picture writes no depth.
    DrawBackgroundPicture(texMachine);
    UpdatePulse();
    glLoadIdentity();
    gluLookAt(0, 0, 23, 0, 0, 0, 0, 1, 0);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glTranslatef(kOffsetX, kOffsetY, 0);
    glScalef(pulse * kBreath + kScale, kScale, kScale);
    ApplyScaledSpin();
    glColor4f(1, 1, 1, 1);
    texTexturePiece2.Bind();
    DrawMachineObject();
    // Under the init's ONE, ONE; culling stays on for the next scene.
    ChromePass(texChromeTxtRound, false, DrawMachineObject);
    AdvanceByStep(spinX, kSpinRateX, step);
    AdvanceByStep(spinY, kSpinRateY, step);
    AdvanceByStep(spinZ, kSpinRateZ, step);
    AdvanceByStep(pulsePhase, kPulseRate, step);
    return true;
}

void MachineDeinit() {
    texMachine.Free();
    texChromeTxtRound.Free();
    texTexturePiece2.Free();
}
