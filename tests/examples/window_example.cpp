// A small end-to-end run of the kernel on a real window: a full-screen
// 640x480 demo kernel with one part that draws a spinning quad, a few hundred
// frames, then a close request through the window's message queue.

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <chrono>

#include "kernel/demo_kernel.h"
#include "platform/win32/testing.h"

namespace {

int g_runs = 0;
float g_angle = 0.0f;

bool SpinInit(uint32_t, uint32_t) { return true; }
bool SpinRun(float step) {
    ++g_runs;
    g_angle += 2.0f * step;
    glLoadIdentity();
    glTranslatef(0.0f, 0.0f, -5.0f);
    glRotatef(g_angle, 0.0f, 0.0f, 1.0f);
    glDisable(GL_TEXTURE_2D);
    glColor4f(0.9f, 0.5f, 0.1f, 1.0f);
    glBegin(GL_TRIANGLES);
    glVertex3f(-1, -1, 0);
    glVertex3f(1, -1, 0);
    glVertex3f(0, 1, 0);
    glEnd();
    glEnable(GL_TEXTURE_2D);
    return true;
}
void SpinDeinit() {}

TEST(WindowExample, RunsFramesAndClosesOnRequest) {
    platform::win32::testing::Reset();
    dru_cDemoKernel kernel;
    ASSERT_TRUE(kernel.Create("Veltrane", 640, 480, -1, -1, 32));
    dru_cPart spin(&SpinInit, &SpinRun, &SpinDeinit, 0, 0, 0, 10, 0, 0);
    ASSERT_TRUE(kernel.AddPart(&spin, false));
    kernel.SetState(dru_cDemoKernel::Playing);
    kernel.time = 0;

    const auto start = std::chrono::steady_clock::now();
    int frames = 0;
    while (frames < 300 && kernel.Update()) ++frames;
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(frames, 300);
    EXPECT_EQ(g_runs, 300);
    EXPECT_GT(g_angle, 0.0f);
    // One more frame, read back before it is presented: the triangle is
    // orange over the cleared black.
    kernel.Render();
    GLubyte centre[4];
    glReadBuffer(GL_BACK);
    glReadPixels(320, 240, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, centre);
    EXPECT_GT(centre[0], 200);
    EXPECT_LT(centre[2], 60);
    std::printf("window example: %d frames in %.2f s (%.0f frames/s)\n", frames, seconds,
                frames / seconds);

    PostMessageA(kernel.window, WM_CLOSE, 0, 0);
    EXPECT_FALSE(kernel.Update());
    EXPECT_FALSE(kernel.alive);
    EXPECT_FALSE(platform::win32::testing::DisplayModeChanged());
    kernel.RemoveAllParts();
}

}  // namespace
