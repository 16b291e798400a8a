#pragma once
// A 640x480 window with a current OpenGL context for tests that draw, opened
// through the display kernel and our win32 layer (so it runs under Xvfb with
// Mesa's software renderer). Message boxes are recorded, not shown.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kernel/demo_kernel.h"

namespace testsupport {

class GlWindow {
public:
    GlWindow();
    ~GlWindow();

    // Windowed (the default) or full screen at 32 bits; false with a reason
    // in `error` when no window or context could be made.
    bool Open(bool fullScreen = false);
    void Close();

    dru_cDemoKernel& Kernel() { return *kernel_; }

    // The back buffer's pixels as top-down RGBA rows, 640 x 480.
    std::vector<uint8_t> ReadPixels() const;
    // The pixel at (x, y) counted from the top-left corner: r, g, b, a.
    std::vector<uint8_t> Pixel(int x, int y) const;

    std::string error;

private:
    std::unique_ptr<dru_cDemoKernel> kernel_;
};

}  // namespace testsupport
