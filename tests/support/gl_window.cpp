/*
 * Drives a real 640x480 test window through the demo kernel and reads back its back buffer,
 * flipping GL's bottom-up rows to top-down.
 */
#include "tests/support/gl_window.h"

#include <GL/gl.h>

#include "platform/win32/testing.h"

namespace testsupport {

// The kernel exists from construction on, so Kernel() can be used before Open.
GlWindow::GlWindow() : kernel_(new dru_cDemoKernel) {}

GlWindow::~GlWindow() { Close(); }

bool GlWindow::Open(bool fullScreen) {
    // Boxes are recorded before Create, so a failed Create leaves its message to read below.
    platform::win32::testing::RecordMessageBoxes(true);
    if (!kernel_->Create("Veltrane test", 640, 480, fullScreen ? -1 : 0, fullScreen ? -1 : 0,
                         fullScreen ? 32 : -1)) {
        const auto& boxes = platform::win32::testing::MessageBoxes();
        // The newest recorded box explains the failure. When Create showed no box, a fixed text is
        // used instead.
        error = boxes.empty() ? "Create failed" : boxes.back().text;
        return false;
    }
    return true;
}

void GlWindow::Close() {
    // Only the display window is destroyed here. The kernel object itself is freed later by the
    // unique_ptr.
    if (kernel_) kernel_->DestroyDisplayWindow();
}

std::vector<uint8_t> GlWindow::ReadPixels() const {
    std::vector<uint8_t> bottomUp(640 * 480 * 4);
    glReadBuffer(GL_BACK);
    // An alignment of 1 keeps each row exactly 640 * 4 bytes, with no padding.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, 640, 480, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    std::vector<uint8_t> topDown(bottomUp.size());
    // Output row y comes from GL row 479 - y. For example, y = 0 copies bytes 479*2560 to
    // 480*2560.
    for (int y = 0; y < 480; ++y)
        std::copy(bottomUp.begin() + (479 - y) * 640 * 4, bottomUp.begin() + (480 - y) * 640 * 4,
                  topDown.begin() + y * 640 * 4);
    return topDown;
}

std::vector<uint8_t> GlWindow::Pixel(int x, int y) const {
    uint8_t p[4] = {0, 0, 0, 0};
    glReadBuffer(GL_BACK);
    // The top-left y is turned into GL's bottom-up row: y = 0 reads row 479.
    glReadPixels(x, 479 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
    return {p[0], p[1], p[2], p[3]};
}

}  // namespace testsupport
