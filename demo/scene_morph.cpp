#include "demo/scene_morph.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include "demo/globals.h"
#include "demo/morph_mesh.h"
#include "demo/scene_common.h"
#include "demo/scene_passes.h"

namespace {

// The morph's swing: 100 / 50 gives a range of 2, so one cycle from shape A
// to B and back takes about 4000 frames.
constexpr int kMorphSteps = 50;

// The far copy stands 150 units behind the look-at point, 3.6 times its size.
constexpr float kFarDistance = -150.0f;
constexpr float kFarScale = 3.6f;

// The chrome pass adds the steel picture at three quarters of its brightness.
constexpr float kChromeBrightness = 0.75f;

void LookAtShape() {
    glLoadIdentity();
    gluLookAt(0, 0, 100, 0, 0, 0, 0, 1, 0);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
}

// A black solid with the index pairs as lines over it, textured by whatever
// is bound (the sky picture): blending is off, so both draws are opaque.
void DrawFarCopy() {
    LookAtShape();
    glTranslatef(0, 0, kFarDistance);
    glScalef(kFarScale, kFarScale, kFarScale);
    ApplyScaledSpin();
    glColor3f(0, 0, 0);
    DrawMorphMesh();
    glColor3f(1, 1, 1);
    DrawMorphMeshLines();
}

// At the look-at point at its own size, metal-textured, then sphere-mapped
// steel added on top, dimmed.
void DrawNearCopy() {
    LookAtShape();
    ApplyScaledSpin();
    texStaticMetal.Bind();
    DrawMorphMesh();

    glEnable(GL_TEXTURE_GEN_S);
    glEnable(GL_TEXTURE_GEN_T);
    glEnable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glBlendFunc(GL_ONE, GL_ONE);
    glColor3f(kChromeBrightness, kChromeBrightness, kChromeBrightness);
    texSteelChrome.Bind();
    DrawMorphMesh();
    glColor3f(1, 1, 1);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_TEXTURE_GEN_S);
    glDisable(GL_TEXTURE_GEN_T);
}

}  // namespace

bool MorphInit(uint32_t, uint32_t) {
    texStaticMetal.LoadFromArchive("staticmetal.bmp", nullptr, dataArchive);
    texSteelChrome.LoadFromArchive("steelchrome.bmp", nullptr, dataArchive);
    texMorphSky.LoadFromArchive("super_ciel.bmp", nullptr, dataArchive);
    texPicDesign.LoadFromArchive("picdesign.bmp", "picdesign_alpha.bmp", dataArchive);
    // No blend function here: the chrome pass sets its own.
    SetSphereMapMode();
    return true;
}

bool MorphRun(float step) {
    // Leaves the sky picture bound for the far copy's lines.
    DrawBackgroundPicture(texMorphSky);
    MorphMesh(kMorphVertexCount * 3, morphShapeA, morphShapeB, morphVertices, kMorphSteps);

    DrawFarCopy();
    // Drawn without depth testing, the overlay writes no depth, so the near
    // copy is tested only against the far one.
    glDisable(GL_DEPTH_TEST);
    DrawOverlayPicture(texPicDesign);
    DrawNearCopy();

    AdvanceByStep(spinX, 0.065f, step);
    AdvanceByStep(spinY, 0.16f, step);
    AdvanceByStep(spinZ, 0.2f, step);
    return true;
}

void MorphDeinit() {
    texSteelChrome.Free();
    texStaticMetal.Free();
    texMorphSky.Free();
    texPicDesign.Free();
}
