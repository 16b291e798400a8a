#pragma once
// The display kernel with one frame function: each Update clears the back
// buffer, calls it and swaps, so a benchmark times exactly what it draws.

#include <GL/gl.h>

#include "kernel/kernel.h"

namespace testsupport {

class FrameKernel : public dru_cKernel {
public:
    void (*frame)() = nullptr;
    void Render() override {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        if (frame) frame();
    }
};

}  // namespace testsupport
