// Frames per second of the synapse helix, desert, chrome-object and machine
// scenes, full screen at 640x480 through the display kernel, with the
// pictures of the generated data file. Each scene runs through its script
// length and starts from the state and animation values the one before
// left, as in the script; the first frame (which loads the pictures) is
// timed on its own. A second table times the pieces each frame
// is made of, so a slow scene shows where its time goes.
// Usage: bench_object_scenes [seconds per piece] [data file]

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "demo/globals.h"
#include "demo/scene_chrome.h"
#include "demo/scene_common.h"
#include "demo/scene_passes.h"
#include "demo/scene_desert.h"
#include "demo/scene_machine.h"
#include "demo/scene_synapses.h"
#include "kernel/kernel.h"
#include "models/models.h"
#include "tests/support/frame_kernel.h"
#include "tests/support/stopwatch.h"

namespace {

using testsupport::Clock;
using testsupport::SecondsSince;

using SceneKernel = testsupport::FrameKernel;

struct Scene {
    const char* name;
    bool (*init)(uint32_t, uint32_t);
    bool (*run)(float);
    void (*deinit)();
    // Length in the script, in milliseconds.
    uint32_t length;
};

bool (*currentRun)(float) = nullptr;
void RunCurrent() { currentRun(1.0f); }

// Frames per second of `frame` drawn and swapped back to back for `seconds`.
double FramesPerSecond(SceneKernel& kernel, void (*frame)(), double seconds) {
    kernel.frame = frame;
    for (int i = 0; i < 5; ++i) kernel.Update();
    const Clock::time_point start = Clock::now();
    long frames = 0;
    double elapsed = 0.0;
    while (elapsed < seconds) {
        kernel.Update();
        ++frames;
        elapsed = SecondsSince(start);
    }
    glFinish();
    return frames / SecondsSince(start);
}

// The pieces of the frames, each on its own under the state its scene
// draws it in.
void HelixModelsOnly() {
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    for (int i = 0; i < 131; ++i) {
        glLoadIdentity();
        glTranslatef(18, 0, -8.0f * i);
        gluLookAt(0, 0, 50, 0, 0, 0, 0, 1, 0);
        texTextSynapse.Bind();
        DrawSynapse();
    }
}
void HelixModelsWithChrome() {
    for (int i = 0; i < 131; ++i) {
        glLoadIdentity();
        glTranslatef(18, 0, -8.0f * i);
        gluLookAt(0, 0, 50, 0, 0, 0, 0, 1, 0);
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_CULL_FACE);
        texTextSynapse.Bind();
        DrawSynapse();
        ChromePass(texChromeSpot, false, DrawSynapse);
    }
}
void OnePicture() {
    glDisable(GL_DEPTH_TEST);
    DrawBackgroundPicture(texDesertGirl);
}
// The halo as the desert's first frame draws it (spin 0), and the same with
// texturing or blending off, to tell sampling from blending in its cost.
bool haloTextured = true;
bool haloBlended = true;
void Halo() {
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    if (!haloTextured) glDisable(GL_TEXTURE_2D);
    if (haloBlended) glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    for (int a = 0; a < 720; a += 22) {
        glLoadIdentity();
        gluLookAt(0, 0, 300, 0, 0, 0, 0, 1, 0);
        glScalef(400, 400, 400);
        glRotatef(float(a), 1, 0, 0);
        glRotatef(float(a), 0, 1, 0);
        glRotatef(float(a), 0, 0, 1);
        texHalo.Bind();
        DrawUnitQuad();
        DrawUnitQuad();
    }
    glDisable(GL_BLEND);
    glEnable(GL_TEXTURE_2D);
}
void HaloOnly() {
    haloTextured = haloBlended = true;
    Halo();
}
void HaloUntextured() {
    haloTextured = false;
    haloBlended = true;
    Halo();
}
void HaloUnblended() {
    haloTextured = true;
    haloBlended = false;
    Halo();
}
void ChromeShellOnly() {
    glLoadIdentity();
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glScalef(2, 2, 2);
    glEnable(GL_TEXTURE_GEN_S);
    glEnable(GL_TEXTURE_GEN_T);
    texChromeTxt.Bind();
    DrawChromeObject();
    glDisable(GL_TEXTURE_GEN_S);
    glDisable(GL_TEXTURE_GEN_T);
    glDisable(GL_BLEND);
}
void GlowCubesOnly() {
    glLoadIdentity();
    glTranslatef(0, 0, -4);
    glColor4f(0.1f, 0.07f, 0.03f, 0.05f);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    for (int k = 0; k < 21; ++k) {
        glScalef(1.03f, 1.03f, 1.03f);
        DrawRadialCube();
    }
    glDisable(GL_BLEND);
    glColor4f(1, 1, 1, 1);
}

// How many halo quads cover the average pixel in the desert's first frame:
// each draw adds 1/255 of red, untextured, so the read-back red channel
// counts the layers.
double HaloLayersPerPixel(SceneKernel& kernel) {
    kernel.frame = nullptr;
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glColor4f(1.0f / 255.0f, 0, 0, 1);
    haloTextured = false;
    haloBlended = true;
    Halo();
    glColor4f(1, 1, 1, 1);
    std::vector<uint8_t> pixels(640 * 480 * 4);
    glReadPixels(0, 0, 640, 480, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    double sum = 0;
    for (size_t i = 0; i < pixels.size(); i += 4) sum += pixels[i];
    return sum / (640.0 * 480.0);
}

struct Piece {
    const char* name;
    const Scene* scene;  // whose pictures it needs
    void (*frame)();
};

}  // namespace

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::atof(argv[1]) : 3.0;
    const char* data = argc > 2 ? argv[2] : VELTRANE_BUILT_DATA;

    SceneKernel kernel;
    if (!kernel.Create("bench", 640, 480, -1, -1, 32)) {
        std::fprintf(stderr, "no window\n");
        return 1;
    }
    if (!demoArchive.Open(data)) {
        std::fprintf(stderr, "cannot open %s\n", data);
        kernel.DestroyDisplayWindow();
        return 1;
    }
    dataArchive = &demoArchive;
    const GLubyte* renderer = glGetString(GL_RENDERER);
    std::printf("renderer: %s\n", renderer ? reinterpret_cast<const char*>(renderer) : "?");
    kernel.frame = nullptr;
    const double empty = FramesPerSecond(kernel, [] {}, seconds / 2);
    std::printf("%-24s %8.1f frames/s %8.3f ms/frame\n", "empty frame", empty, 1000.0 / empty);

    const Scene scenes[] = {
        {"synapse helix", SynapsesInit, SynapsesRun, SynapsesDeinit, 15002},
        {"desert", WaveSphereInit, WaveSphereRun, WaveSphereDeinit, 12991},
        {"chrome object", ChromeCubesInit, ChromeCubesRun, ChromeCubesDeinit, 12006},
        {"machine", MachineInit, MachineRun, MachineDeinit, 13003},
    };
    // Each scene over its whole length in the script at the nominal 60
    // steps per second, one step per frame, so every frame draws what the
    // script shows at that moment whatever the speed here: the figure is the
    // average over the scene's animation, and the slowest frame is its worst.
    for (const Scene& s : scenes) {
        Clock::time_point start = Clock::now();
        s.init(0, 0);
        s.run(1.0f);
        glFinish();
        const double first = SecondsSince(start) * 1000.0;
        currentRun = s.run;
        kernel.frame = RunCurrent;
        const long frames = long(s.length) * 60 / 1000;
        double slowest = 0.0;
        start = Clock::now();
        for (long i = 1; i < frames; ++i) {
            const Clock::time_point frameStart = Clock::now();
            kernel.Update();
            slowest = std::max(slowest, SecondsSince(frameStart) * 1000.0);
        }
        const double elapsed = SecondsSince(start);
        std::printf("%-24s %8.1f frames/s %8.3f ms/frame, slowest %.1f ms (%ld frames; first "
                    "frame with loading %.1f ms)\n",
                    s.name, (frames - 1) / elapsed, 1000.0 * elapsed / (frames - 1), slowest, frames,
                    first);
        s.deinit();
    }

    std::printf("pieces:\n");
    const Piece pieces[] = {
        {"helix: 131 models", &scenes[0], HelixModelsOnly},
        {"helix: 131 models+chrome", &scenes[0], HelixModelsWithChrome},
        {"one full-screen picture", &scenes[1], OnePicture},
        {"desert: 66 halo quads", &scenes[1], HaloOnly},
        {"  untextured", &scenes[1], HaloUntextured},
        {"  unblended", &scenes[1], HaloUnblended},
        {"chrome: shell", &scenes[2], ChromeShellOnly},
        {"chrome: 21 glow cubes", &scenes[2], GlowCubesOnly},
    };
    for (const Piece& p : pieces) {
        p.scene->init(0, 0);
        const double fps = FramesPerSecond(kernel, p.frame, seconds / 2);
        std::printf("%-24s %8.1f frames/s %8.3f ms/frame\n", p.name, fps, 1000.0 / fps);
        p.scene->deinit();
    }
    std::printf("desert halo at spin 0: %.1f quads drawn over the average pixel\n",
                HaloLayersPerPixel(kernel));
    for (const auto& t : demo::kSceneTextures) t.texture->Free();
    demoArchive.Close();
    dataArchive = nullptr;
    kernel.DestroyDisplayWindow();
    return 0;
}
