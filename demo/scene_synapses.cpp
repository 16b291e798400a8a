#include "demo/scene_synapses.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>

#include "demo/globals.h"
#include "demo/scene_common.h"
#include "demo/scene_passes.h"
#include "models/models.h"

namespace {

constexpr float kLastCopy = 130.0f;
constexpr double kHelixRadius = 18.0;
// How fast the helix turns and approaches per unit of helixPhase.
constexpr double kTurnPerPhase = 0.25;
constexpr double kApproachPerPhase = 30.0;
// Each copy lies one radian further round and this much farther away.
constexpr double kCopySpacing = 8.0;
constexpr float kCopyTwist = 15.0f;
constexpr float kHelixRate = 0.03f;

void DrawCopy(double h, float i) {
    glLoadIdentity();
    // The translation comes before the view transform, so it moves the copy
    // in eye space: round the view axis and along it. The helix angle is in
    // radians already.
    const double angle = h * kTurnPerPhase + static_cast<double>(i);
    glTranslatef(static_cast<float>(kHelixRadius * std::cos(angle)),
                 static_cast<float>(kHelixRadius * std::sin(angle)),
                 static_cast<float>(kApproachPerPhase * h - kCopySpacing * static_cast<double>(i)));
    // The camera tilts down by a third of the phase.
    gluLookAt(0, 0, 50, 0, h * static_cast<double>(kSpinScale), 0, 0, 1, 0);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glRotatef(kCopyTwist * i, 1, 1, 1);
    glColor4f(1, 1, 1, 1);
    texTextSynapse.Bind();
    DrawSynapse();
    // The init's ONE, ONE is in force; the pass leaves depth test off.
    ChromePass(texChromeSpot, false, DrawSynapse);
}

}  // namespace

bool SynapsesInit(uint32_t, uint32_t) {
    texChromeSpot.LoadFromArchive("chrome_spot.bmp", nullptr, dataArchive);
    texTextSynapse.LoadFromArchive("text_synaspe.bmp", nullptr, dataArchive);
    texScreenMask.LoadFromArchive("screen_mask.bmp", nullptr, dataArchive);
    texTitle.LoadFromArchive("ntitle.bmp", "ntitle_alpha.bmp", dataArchive);
    SetSphereMapMode();
    glBlendFunc(GL_ONE, GL_ONE);
    return true;
}

bool SynapsesRun(float step) {
    const double h = helixPhase;
    // A float counter, as the copies' twist and spacing are float products.
    for (float i = 0.0f; i <= kLastCopy; i += 1.0f) DrawCopy(h, i);
    AdvanceByStep(helixPhase, kHelixRate, step);

    // The mask is added (ONE, ONE) and hidden only where a copy lies nearer
    // than the picture's depth.
    glEnable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    DrawBackgroundPicture(texScreenMask);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);

    DrawOverlayPicture(texTitle);
    return true;
}

// The title and the screen mask stay loaded: the chrome-object scene reloads
// the title object itself, and the mask lives until the program ends.
void SynapsesDeinit() {
    texChromeSpot.Free();
    texTextSynapse.Free();
}
