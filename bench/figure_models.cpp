// Cost of the winged figure's body and eyes: the time to issue their calls
// into a display list being compiled (what the routines themselves cost on
// the CPU, with the driver only recording), and frames per second drawing
// them lit at 640x480 through the display kernel, as the greetings scene
// does once per frame, against an empty frame.
// Usage: bench_figure_models [seconds per figure]

#include <GL/gl.h>
#include <GL/glu.h>

#include <cstdio>
#include <cstdlib>

#include "kernel/kernel.h"
#include "models/models.h"
#include "tests/support/frame_kernel.h"
#include "tests/support/stopwatch.h"

namespace {

using testsupport::Clock;
using testsupport::SecondsSince;

using FigureKernel = testsupport::FrameKernel;

void LitFigure() {
    glLoadIdentity();
    gluLookAt(0, -100, 500, 0, -100, 0, 0, 1, 0);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glEnable(GL_CULL_FACE);
    DrawEyes();
    DrawBody();
    glDisable(GL_CULL_FACE);
    glDisable(GL_LIGHTING);
}

double FramesPerSecond(FigureKernel& kernel, void (*frame)(), double seconds) {
    kernel.frame = frame;
    long frames = 0;
    const Clock::time_point start = Clock::now();
    while (SecondsSince(start) < seconds) {
        kernel.Update();
        ++frames;
    }
    glFinish();
    return frames / SecondsSince(start);
}

// Microseconds to issue a routine's calls while the driver only records them.
double IssueMicroseconds(void (*draw)(), int calls) {
    GLuint list = glGenLists(1);
    const Clock::time_point start = Clock::now();
    for (int i = 0; i < calls; ++i) {
        glNewList(list, GL_COMPILE);
        draw();
        glEndList();
    }
    const double us = SecondsSince(start) * 1e6 / calls;
    glDeleteLists(list, 1);
    return us;
}

}  // namespace

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::atof(argv[1]) : 3.0;
    FigureKernel kernel;
    if (!kernel.Create("bench", 640, 480, -1, -1, 32)) {
        std::fprintf(stderr, "no window\n");
        return 1;
    }
    const GLubyte* renderer = glGetString(GL_RENDERER);
    std::printf("renderer: %s\n", renderer ? reinterpret_cast<const char*>(renderer) : "?");
    std::printf("issue DrawBody (42,392 calls): %8.1f us\n", IssueMicroseconds(DrawBody, 200));
    std::printf("issue DrawEyes (5,978 calls):  %8.1f us\n", IssueMicroseconds(DrawEyes, 200));
    const double empty = FramesPerSecond(kernel, [] {}, seconds);
    const double figure = FramesPerSecond(kernel, LitFigure, seconds);
    std::printf("empty frame          %8.1f frames/s %8.3f ms/frame\n", empty, 1000.0 / empty);
    std::printf("lit body and eyes    %8.1f frames/s %8.3f ms/frame\n", figure, 1000.0 / figure);
    kernel.DestroyDisplayWindow();
    return 0;
}
