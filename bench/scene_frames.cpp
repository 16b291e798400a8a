// Frames per second of the greetings, morph and tunnel scenes through the
// display kernel, full screen at 640x480, each frame a clear, one run of the
// scene with a step of 1 and a buffer swap; and the time each scene's init
// takes to load its pictures (the long boundary frame).
// Usage: bench_scene_frames [seconds per scene] [data file, by default the
// build's own "Data.bin"]

#include <GL/gl.h>

#include <cstdio>
#include <cstdlib>

#include "demo/globals.h"
#include "demo/scene_greetings.h"
#include "demo/scene_morph.h"
#include "demo/scene_tunnel.h"
#include "demo/sync.h"
#include "kernel/kernel.h"
#include "tests/support/stopwatch.h"

namespace {

using testsupport::Clock;
using testsupport::SecondsSince;

bool (*g_run)(float) = nullptr;

// The kernel's frame with one scene in it, at a fixed step.
class SceneKernel : public dru_cKernel {
public:
    void Render() override {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        if (g_run) g_run(1.0f);
    }
};

struct Scene {
    const char* name;
    uint32_t cue;
    bool (*init)(uint32_t, uint32_t);
    bool (*run)(float);
    void (*deinit)();
};

const Scene kScenes[] = {
    {"greetings, cue 19 (eye at the figure's centre)", 19, GreetingsInit, GreetingsRun, GreetingsDeinit},
    {"greetings, cue 20 (camera in front, no name)", 20, GreetingsInit, GreetingsRun, GreetingsDeinit},
    {"greetings, cue 25 (camera beside, a name)", 25, GreetingsInit, GreetingsRun, GreetingsDeinit},
    {"morph", 0, MorphInit, MorphRun, MorphDeinit},
    {"tunnel, cue 0 (no captions)", 0, TunnelInit, TunnelRun, TunnelDeinit},
    {"tunnel, cue 47 (four captions)", 47, TunnelInit, TunnelRun, TunnelDeinit},
};

}  // namespace

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::atof(argv[1]) : 3.0;
    const char* dataFile = argc > 2 ? argv[2] : VELTRANE_BUILT_DATA;
    SceneKernel kernel;
    if (!kernel.Create("bench", 640, 480, -1, -1, 32)) {
        std::fprintf(stderr, "no window\n");
        return 1;
    }
    if (!demoArchive.Open(dataFile)) {
        std::fprintf(stderr, "cannot open %s\n", dataFile);
        kernel.DestroyDisplayWindow();
        return 1;
    }
    dataArchive = &demoArchive;
    for (const Scene& scene : kScenes) {
        syncCount = scene.cue;
        const auto loadStart = Clock::now();
        scene.init(0, 0);
        glFinish();
        const double loadMs = 1000.0 * SecondsSince(loadStart);
        g_run = scene.run;
        for (int i = 0; i < 20; ++i) kernel.Update();  // warm-up
        glFinish();
        const auto start = Clock::now();
        long frames = 0;
        double elapsed = 0.0;
        while (elapsed < seconds) {
            kernel.Update();
            ++frames;
            elapsed = SecondsSince(start);
        }
        g_run = nullptr;
        scene.deinit();
        std::printf("%-48s %7.1f frames/s (%6.2f ms/frame), init %6.1f ms\n", scene.name,
                    frames / elapsed, 1000.0 * elapsed / frames, loadMs);
    }
    demoArchive.Close();
    dataArchive = nullptr;
    kernel.DestroyDisplayWindow();
    return 0;
}
