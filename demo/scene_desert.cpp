#include "demo/scene_desert.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include "demo/globals.h"
#include "demo/scene_common.h"
#include "demo/scene_passes.h"
#include "demo/wave_mesh.h"

namespace {

// Halo quads every 22 degrees below a full two turns: 33 of them.
constexpr int kHaloAngleStep = 22;
constexpr int kHaloAngleEnd = 720;
// The unit quad scaled to 800 x 800 units, reaching past the view's edges
// from 300 units away.
constexpr float kHaloScale = 400.0f;
constexpr float kSphereScale = 2.0f;
// The translucent pass lets a quarter of what lies behind show through.
constexpr float kSphereAlpha = 0.75f;

constexpr float kSpinRateX = 0.64f;
constexpr float kSpinRateY = 1.28f;
constexpr float kSpinRateZ = 1.6f;

void LookFromFront() { gluLookAt(0, 0, 300, 0, 0, 0, 0, 1, 0); }

// Depth testing is left as found (off): the quads add over the background,
// and those that turn their back to the camera are culled.
void DrawHalo() {
    for (int a = 0; a < kHaloAngleEnd; a += kHaloAngleStep) {
        glLoadIdentity();
        glEnable(GL_CULL_FACE);
        LookFromFront();
        glScalef(kHaloScale, kHaloScale, kHaloScale);
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE);
        ApplyScaledSpin();
        const float angle = static_cast<float>(a);
        glRotatef(angle, 1, 0, 0);
        glRotatef(angle, 0, 1, 0);
        glRotatef(angle, 0, 0, 1);
        texHalo.Bind();
        // Twice, so each quad adds its picture twice.
        DrawUnitQuad();
        DrawUnitQuad();
        glDisable(GL_BLEND);
    }
}

void DrawTranslucentSphere() {
    glLoadIdentity();
    // The displacement advances once per drawn frame, not per millisecond.
    WaveMesh(kWaveVertexCount * 3, waveBaseVertices, waveVertices, 2, 0, 2, 20, 0, 20, 5, 0, 5);
    LookFromFront();
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glScalef(kSphereScale, kSphereScale, kSphereScale);
    ApplyScaledSpin();
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(1, 1, 1, kSphereAlpha);
    texFlotteWave.Bind();
    DrawWaveSphere();
    glDisable(GL_BLEND);
}

// The chrome pass with its own blend function and with normal rescaling, so
// that the sphere map sees unit normals under the scale of 2. Drivers
// without the state ignore it and the map uses the shortened normals.
void DrawChromeSphere() {
    glEnable(GL_TEXTURE_GEN_S);
    glEnable(GL_TEXTURE_GEN_T);
    glEnable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glBlendFunc(GL_ONE, GL_ONE);
    glEnable(GL_RESCALE_NORMAL);
    texWaveChrome.Bind();
    DrawWaveSphere();
    glDisable(GL_RESCALE_NORMAL);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_TEXTURE_GEN_S);
    glDisable(GL_TEXTURE_GEN_T);
}

}  // namespace

bool WaveSphereInit(uint32_t, uint32_t) {
    texFlotteWave.LoadFromArchive("flottewave.bmp", nullptr, dataArchive);
    texWaveChrome.LoadFromArchive("wavechrome.bmp", nullptr, dataArchive);
    texDesertGirl.LoadFromArchive("desertgirl.bmp", nullptr, dataArchive);
    texHalo.LoadFromArchive("halo.bmp", nullptr, dataArchive);
    SetSphereMapMode();
    return true;
}

bool WaveSphereRun(float step) {
    // Drawn under the state found on entry: depth testing is off after every
    // frame of the previous scene and of this one, so it writes no depth.
    DrawBackgroundPicture(texDesertGirl);
    DrawHalo();
    DrawTranslucentSphere();
    DrawChromeSphere();
    AdvanceByStep(spinX, kSpinRateX, step);
    AdvanceByStep(spinY, kSpinRateY, step);
    AdvanceByStep(spinZ, kSpinRateZ, step);
    return true;
}

void WaveSphereDeinit() {
    texFlotteWave.Free();
    texWaveChrome.Free();
    texDesertGirl.Free();
    texHalo.Free();
}
