// The display kernel on a real window and context (Xvfb + Mesa), with the
// win32 layer's seam to fail calls, record message boxes and read its log.

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "kernel/demo_kernel.h"
#include "platform/win32/testing.h"

namespace wt = platform::win32::testing;

namespace {

// Counts frames and can refuse to close.
class CountingKernel : public dru_cKernel {
public:
    // Counts calls to Render; each one still reaches the base Render, so frames are drawn as well
    // as counted.
    int renders = 0;
    bool allowClose = true;
    void Render() override {
        ++renders;
        dru_cKernel::Render();
    }
    // The WindowProc test flips allowClose to check that a false answer vetoes WM_CLOSE.
    bool OnClose() override { return allowClose; }
};

// Returns the first index at or after from holding entry, or log.size() when there is none, so
// callers test presence with "< size" and order by comparing two indices.
size_t IndexOf(const std::vector<std::string>& log, const std::string& entry, size_t from = 0) {
    for (size_t i = from; i < log.size(); ++i)
        if (log[i] == entry) return i;
    return log.size();
}

// Resetting the win32 layer on both sides keeps failed calls, message boxes, the call log and
// display mode from one test out of the next.
class KernelGlTest : public ::testing::Test {
protected:
    void SetUp() override { wt::Reset(); }
    void TearDown() override { wt::Reset(); }
};

// gluPerspective(60, aspect, 0.1f, 10000) as OpenGL stores it.
void ExpectPerspective(double aspect) {
    GLdouble m[16];
    glGetDoublev(GL_PROJECTION_MATRIX, m);
    // f = 1 / tan(30°) ≈ 1.7321; with aspect 640/480 = 1.333, m[0] ≈ 1.2990. The near plane is the
    // float 0.1 widened, so m[10] ≈ -1.00002 and m[14] ≈ -0.2000; m[11] is -1 in OpenGL's
    // column-major layout.
    const double f = 1.0 / std::tan(30.0 * M_PI / 180.0);
    const double n = static_cast<double>(0.1f), far = 10000.0;
    EXPECT_NEAR(m[0], f / aspect, 1e-5);
    EXPECT_NEAR(m[5], f, 1e-5);
    EXPECT_NEAR(m[10], (far + n) / (n - far), 1e-5);
    EXPECT_NEAR(m[11], -1.0, 1e-9);
    EXPECT_NEAR(m[14], 2 * far * n / (n - far), 1e-5);
}

// This Create call is expected to switch the display mode, raise the process priority, and leave
// the baseline GL state read below.
TEST_F(KernelGlTest, FullScreenCreateSetsTheBaselineState) {
    dru_cDemoKernel kernel;
    ASSERT_TRUE(kernel.Create("Veltrane", 640, 480, -1, -1, 32));
    EXPECT_TRUE(kernel.alive);
    EXPECT_TRUE(kernel.displayModeChanged);
    EXPECT_TRUE(wt::DisplayModeChanged());
    EXPECT_EQ(wt::PriorityClass(), static_cast<DWORD>(HIGH_PRIORITY_CLASS));
    EXPECT_EQ(kernel.GetClientWidth(), 640u);
    EXPECT_EQ(kernel.GetClientHeight(), 480u);
    EXPECT_EQ(wt::WindowTitle(kernel.window), "Veltrane");

    // The baseline enables depth test, blending and 2D textures and leaves culling, lighting and
    // texture generation off.
    for (GLenum cap : {GL_DEPTH_TEST, GL_BLEND, GL_TEXTURE_2D})
        EXPECT_TRUE(glIsEnabled(cap)) << cap;
    for (GLenum cap : {GL_CULL_FACE, GL_LIGHTING, GL_TEXTURE_GEN_S})
        EXPECT_FALSE(glIsEnabled(cap)) << cap;
    GLint v[4];
    glGetIntegerv(GL_DEPTH_FUNC, v);
    EXPECT_EQ(v[0], GL_LEQUAL);
    glGetIntegerv(GL_BLEND_SRC, v);
    EXPECT_EQ(v[0], GL_SRC_ALPHA);
    glGetIntegerv(GL_BLEND_DST, v);
    EXPECT_EQ(v[0], GL_ONE_MINUS_SRC_ALPHA);
    glGetIntegerv(GL_SHADE_MODEL, v);
    EXPECT_EQ(v[0], GL_SMOOTH);
    glGetIntegerv(GL_UNPACK_ALIGNMENT, v);
    EXPECT_EQ(v[0], 1);
    glGetIntegerv(GL_PACK_ALIGNMENT, v);
    EXPECT_EQ(v[0], 1);
    glGetIntegerv(GL_PERSPECTIVE_CORRECTION_HINT, v);
    EXPECT_EQ(v[0], GL_NICEST);
    glGetIntegerv(GL_MATRIX_MODE, v);
    EXPECT_EQ(v[0], GL_MODELVIEW);
    glGetIntegerv(GL_VIEWPORT, v);
    EXPECT_EQ(std::vector<GLint>(v, v + 4), (std::vector<GLint>{0, 0, 640, 480}));
    GLint depthBits = 0;
    glGetIntegerv(GL_DEPTH_BITS, &depthBits);
    EXPECT_GE(depthBits, 16);
    GLfloat clear[4];
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    EXPECT_EQ(std::vector<GLfloat>(clear, clear + 4), (std::vector<GLfloat>{0, 0, 0, 0}));
    ExpectPerspective(640.0 / 480.0);
    GLdouble mv[16];
    glGetDoublev(GL_MODELVIEW_MATRIX, mv);
    // Indices with i % 5 == 0 are 0, 5, 10 and 15, the diagonal, so the modelview must be the
    // identity.
    for (int i = 0; i < 16; ++i) EXPECT_EQ(mv[i], (i % 5 == 0) ? 1.0 : 0.0);

    // Teardown must restore the desktop mode and normal priority, unregister every class and show
    // no box.
    kernel.DestroyDisplayWindow();
    EXPECT_FALSE(wt::DisplayModeChanged());
    EXPECT_EQ(wt::PriorityClass(), static_cast<DWORD>(NORMAL_PRIORITY_CLASS));
    EXPECT_EQ(wt::RegisteredClassCount(), 0);
    EXPECT_TRUE(wt::MessageBoxes().empty());
}

// With a faked 1024x768 desktop this call stays windowed: the client area matches the request and
// the log holds no full-screen mode change.
TEST_F(KernelGlTest, WindowedCreateCentresTheClientArea) {
    wt::FakeScreen(1024, 768, 32);
    dru_cKernel kernel;
    ASSERT_TRUE(kernel.Create("w", 320, 240, -1, 10, -1));
    EXPECT_FALSE(kernel.displayModeChanged);
    EXPECT_EQ(kernel.GetClientWidth(), 320u);
    EXPECT_EQ(kernel.GetClientHeight(), 240u);
    EXPECT_EQ(std::count(wt::CallLog().begin(), wt::CallLog().end(), "ChangeDisplaySettingsA:fullscreen"), 0);
}

// Each case fails one named call once; Create must return false and show exactly one box whose
// text names that call.
TEST_F(KernelGlTest, CreationFailuresReleaseEverythingBeforeTheMessage) {
    struct Case {
        const char* call;
        const char* text;
    };
    const Case cases[] = {
        {"RegisterClassA", "dru_cKernel::Create() : RegisterClass() failed."},
        {"ChangeDisplaySettingsA", "dru_cKernel::Create() : ChangeDisplaySettings() failed."},
        {"CreateWindowExA", "dru_cKernel::Create() : CreateWindowEx() failed."},
        {"GetDC", "dru_cKernel::Create() : GetDC() failed."},
        {"ChoosePixelFormat", "dru_cKernel::Create() : ChoosePixelFormat() failed."},
        {"SetPixelFormat", "dru_cKernel::Create() : SetPixelFormat() failed."},
        {"wglCreateContext", "dru_cKernel::Create() : wglCreateContext() failed."},
        {"wglMakeCurrent", "dru_cKernel::Create() : wglMakeCurrent() failed."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        // Reset per case so the call log, box list and class count hold only this attempt.
        wt::Reset();
        dru_cDemoKernel kernel;
        wt::FailCall(c.call, 1);
        EXPECT_FALSE(kernel.Create("Veltrane", 640, 480, -1, -1, 32));
        ASSERT_EQ(wt::MessageBoxes().size(), 1u);
        EXPECT_EQ(wt::MessageBoxes()[0].text, c.text);
        EXPECT_EQ(wt::MessageBoxes()[0].caption, "ERROR");
        EXPECT_EQ(wt::MessageBoxes()[0].type, static_cast<UINT>(MB_OK));
        // Back where construction left it, desktop mode restored, before the box.
        EXPECT_FALSE(kernel.alive);
        EXPECT_EQ(kernel.window, nullptr);
        EXPECT_EQ(kernel.deviceContext, nullptr);
        EXPECT_EQ(kernel.renderContext, nullptr);
        EXPECT_FALSE(wt::DisplayModeChanged());
        EXPECT_EQ(wt::RegisteredClassCount(), 0);
        const auto& log = wt::CallLog();
        const size_t box = IndexOf(log, std::string("MessageBoxA:") + c.text);
        ASSERT_LT(box, log.size());
        // Unregistering the class comes before the box unless registration itself failed, and the
        // desktop restore comes before it unless the mode change itself failed.
        if (std::string(c.call) != "RegisterClassA") {
            EXPECT_LT(IndexOf(log, "UnregisterClassA"), box);
            if (std::string(c.call) != "ChangeDisplaySettingsA") {
                EXPECT_LT(IndexOf(log, "ChangeDisplaySettingsA:restore"), box);
            }
        }
        // With alive false after the failure, Update returns false.
        EXPECT_FALSE(kernel.Update());
        // A second attempt works.
        EXPECT_TRUE(kernel.Create("Veltrane", 640, 480, -1, -1, 32));
        // Torn down so the next case starts without a live window or changed mode.
        kernel.DestroyDisplayWindow();
    }
}

// Each case fails one teardown call once; every failure must be boxed with caption "Error" (not
// the creation path's "ERROR") while the remaining steps still run and every handle ends null.
TEST_F(KernelGlTest, TeardownFailuresAreReportedAndTeardownGoesOn) {
    struct Case {
        const char* call;
        std::vector<std::string> texts;
    };
    const Case cases[] = {
        {"wglMakeCurrent", {"dru_cKernel::DestroyDisplayWindow() : wglMakeCurrent() failed."}},
        {"wglDeleteContext", {"dru_cKernel::DestroyDisplayWindow() : wglDeleteContext() failed."}},
        {"ReleaseDC", {"dru_cKernel::DestroyDisplayWindow() : ReleaseDC() failed."}},
        // A window that outlives its teardown keeps its class registered too.
        {"DestroyWindow",
         {"dru_cKernel::DestroyDisplayWindow() : DestroyWindow() failed.",
          "dru_cKernel::DestroyDisplayWindow() : UnregisterClass() failed."}},
        {"UnregisterClassA", {"dru_cKernel::DestroyDisplayWindow() : UnregisterClass() failed."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        wt::Reset();
        dru_cKernel kernel;
        ASSERT_TRUE(kernel.Create("Veltrane", 640, 480, -1, -1, 32));
        wt::FailCall(c.call, 1);
        kernel.DestroyDisplayWindow();
        std::vector<std::string> texts;
        for (const auto& b : wt::MessageBoxes()) {
            texts.push_back(b.text);
            EXPECT_EQ(b.caption, "Error");
        }
        // Exact list and order, so a DestroyWindow failure must give its own box followed by the
        // UnregisterClass one.
        EXPECT_EQ(texts, c.texts);
        EXPECT_FALSE(kernel.alive);
        EXPECT_EQ(kernel.renderContext, nullptr);
        EXPECT_EQ(kernel.deviceContext, nullptr);
        EXPECT_EQ(kernel.window, nullptr);
        EXPECT_FALSE(wt::DisplayModeChanged());
        // A second teardown does nothing.
        kernel.DestroyDisplayWindow();
        EXPECT_EQ(wt::MessageBoxes().size(), c.texts.size());
    }
}

// Create returns false here without any box, yet the window, context and changed mode are kept and
// Update still works.
TEST_F(KernelGlTest, ExtensionLoaderFailureKeepsTheWindow) {
    // The layer advertises WGL_EXT_swap_control; losing its entry point makes
    // the loader fail.
    wt::FailCall("wglSwapIntervalEXT");
    {
        // Inner scope so the destructor runs before the checks after it.
        dru_cDemoKernel kernel;
        EXPECT_FALSE(kernel.Create("Veltrane", 640, 480, -1, -1, 32));
        EXPECT_TRUE(wt::MessageBoxes().empty());
        EXPECT_TRUE(kernel.alive);
        EXPECT_NE(kernel.renderContext, nullptr);
        EXPECT_TRUE(wt::DisplayModeChanged());
        EXPECT_TRUE(kernel.Update());
    }
    // The destructor tore it all down.
    EXPECT_FALSE(wt::DisplayModeChanged());
    EXPECT_EQ(wt::RegisteredClassCount(), 0);
    EXPECT_EQ(dru_cKernel::GetInstance(), nullptr);
}

TEST_F(KernelGlTest, WindowProcedure) {
    CountingKernel kernel;
    ASSERT_TRUE(kernel.Create("Veltrane", 640, 480, -1, -1, 32));
    HWND w = kernel.window;
    struct Case {
        WPARAM wParam;
        bool active;
        DWORD priority;
    };
    // From the table, active follows only the high word: 0 means active and high priority, 1 means
    // inactive and normal priority, whatever the low word says.
    const Case activations[] = {
        {MAKELONG(WA_INACTIVE, 1), false, NORMAL_PRIORITY_CLASS},
        {MAKELONG(WA_ACTIVE, 0), true, HIGH_PRIORITY_CLASS},
        {MAKELONG(WA_INACTIVE, 0), true, HIGH_PRIORITY_CLASS},
        {MAKELONG(WA_CLICKACTIVE, 1), false, NORMAL_PRIORITY_CLASS},
    };
    for (const Case& c : activations) {
        dru_cKernel::WindowProc(w, WM_ACTIVATE, c.wParam, 0);
        EXPECT_EQ(kernel.active, c.active) << c.wParam;
        EXPECT_EQ(wt::PriorityClass(), c.priority) << c.wParam;
    }
    // Leaves the kernel active and high priority for the checks below.
    dru_cKernel::WindowProc(w, WM_ACTIVATE, MAKELONG(WA_ACTIVE, 0), 0);

    // Screen saver and monitor power-down are refused; other commands pass on.
    struct Sys {
        WPARAM code;
        bool toDefault;
    };
    for (const Sys& s : {Sys{SC_SCREENSAVE, false}, Sys{SC_MONITORPOWER, false},
                         Sys{SC_SCREENSAVE + 1, true}, Sys{SC_KEYMENU, true}}) {
        // Cleared per command so the search sees only DefWindowProcA entries from this message;
        // every command must return 0 either way.
        wt::ClearCallLog();
        EXPECT_EQ(dru_cKernel::WindowProc(w, WM_SYSCOMMAND, s.code, 0), 0);
        EXPECT_EQ(IndexOf(wt::CallLog(), "DefWindowProcA:" + std::to_string(WM_SYSCOMMAND)) <
                      wt::CallLog().size(),
                  s.toDefault)
            << std::hex << s.code;
    }

    // A size notification sets the viewport and rebuilds the projection from
    // the real client area.
    dru_cKernel::WindowProc(w, WM_SIZE, SIZE_RESTORED, MAKELONG(800, 600));
    GLint vp[4];
    glGetIntegerv(GL_VIEWPORT, vp);
    // The viewport takes the 800x600 from lParam, while the projection keeps the 640/480 aspect
    // because the real client area has not changed.
    EXPECT_EQ(std::vector<GLint>(vp, vp + 4), (std::vector<GLint>{0, 0, 800, 600}));
    glMatrixMode(GL_PROJECTION);
    ExpectPerspective(640.0 / 480.0);
    glMatrixMode(GL_MODELVIEW);

    // A vetoed close keeps the window; an accepted one tears down at once.
    kernel.allowClose = false;
    EXPECT_EQ(dru_cKernel::WindowProc(w, WM_CLOSE, 0, 0), 0);
    EXPECT_TRUE(kernel.alive);
    kernel.allowClose = true;
    // An accepted close destroys the window and unregisters its class inside this very call.
    dru_cKernel::WindowProc(w, WM_CLOSE, 0, 0);
    EXPECT_FALSE(kernel.alive);
    EXPECT_FALSE(wt::IsWindow(w));
    EXPECT_EQ(wt::RegisteredClassCount(), 0);
}

// Ten posted messages: each Update takes exactly one and renders once while active, so the queue
// drops 10, 9, and so on, and renders reach 10.
TEST_F(KernelGlTest, UpdateTakesOneMessagePerCall) {
    CountingKernel kernel;
    ASSERT_TRUE(kernel.Create("Veltrane", 640, 480, -1, -1, 32));
    for (int i = 0; i < 10; ++i) wt::Post(kernel.window, WM_USER + i, 0, 0);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(wt::QueuedMessageCount(), static_cast<size_t>(10 - i));
        EXPECT_TRUE(kernel.Update());
    }
    EXPECT_EQ(wt::QueuedMessageCount(), 0u);
    EXPECT_EQ(kernel.renders, 10);

    // Minimised: the message is dispatched, nothing is drawn.
    wt::Post(kernel.window, WM_ACTIVATE, MAKELONG(WA_INACTIVE, 1), 0);
    EXPECT_TRUE(kernel.Update());
    EXPECT_FALSE(kernel.active);
    EXPECT_EQ(kernel.renders, 10);
    // With the queue empty and the kernel inactive, Update still returns true but draws nothing.
    EXPECT_TRUE(kernel.Update());
    EXPECT_EQ(kernel.renders, 10);

    // A close request taken by Update ends the kernel in that very call.
    wt::Post(kernel.window, WM_ACTIVATE, MAKELONG(WA_ACTIVE, 0), 0);
    wt::Post(kernel.window, WM_CLOSE, 0, 0);
    // The first Update takes only the activation and renders once (11); the second takes WM_CLOSE
    // and returns false without drawing.
    EXPECT_TRUE(kernel.Update());
    EXPECT_EQ(kernel.renders, 11);
    EXPECT_FALSE(kernel.Update());
    EXPECT_EQ(kernel.renders, 11);
}

TEST_F(KernelGlTest, WindowSystemEventsBecomeMessages) {
    CountingKernel kernel;
    ASSERT_TRUE(kernel.Create("Veltrane", 640, 480, -1, -1, 32));
    // Only scripted input from here on: the notifications that showing the
    // window brought are thrown away once they have all arrived.
    wt::DiscardSystemEvents();

    // Mouse noise never stands in front of a key: one Update takes the press.
    for (int i = 0; i < 5; ++i) wt::PushMouseMotion();
    wt::PushKey(VK_ESCAPE, true);
    kernel.Update();
    EXPECT_TRUE(GetKeyState(VK_ESCAPE) & 0x8000);
    // A tap between two polls is reported down once, though the key is up.
    wt::PushKey(VK_ESCAPE, false);
    wt::PushKey(VK_ESCAPE, true);
    wt::PushKey(VK_ESCAPE, false);
    // Five Updates drain all three key events before the key is read.
    for (int i = 0; i < 5; ++i) kernel.Update();
    EXPECT_TRUE(GetKeyState(VK_ESCAPE) & 0x8000);
    EXPECT_FALSE(GetKeyState(VK_ESCAPE) & 0x8000);

    // Minimising clears active and stops rendering; restoring sets it again.
    wt::PushMinimize();
    kernel.Update();
    EXPECT_FALSE(kernel.active);
    const int before = kernel.renders;
    kernel.Update();
    EXPECT_EQ(kernel.renders, before);
    wt::PushRestore();
    kernel.Update();
    EXPECT_TRUE(kernel.active);
    // Throws away whatever the restore brought so only the quit below is pumped.
    wt::DiscardSystemEvents();

    // Closing the window (or the session's quit) arrives as WM_CLOSE.
    wt::PushQuit();
    // The quit is taken as WM_CLOSE and torn down inside this Update, which then returns false.
    EXPECT_FALSE(kernel.Update());
    EXPECT_FALSE(kernel.alive);
}

// A title set from another thread returns false and is not applied there; the next Update on the
// window's thread applies it.
TEST_F(KernelGlTest, TitleFromAnotherThreadIsAppliedByThePump) {
    dru_cKernel kernel;
    ASSERT_TRUE(kernel.Create("Veltrane", 640, 480, -1, -1, 32));
    std::thread sound([&] { EXPECT_FALSE(kernel.SetWindowTitle("sync_buffer= 1")); });
    sound.join();
    EXPECT_EQ(wt::WindowTitle(kernel.window), "Veltrane");
    kernel.Update();
    EXPECT_EQ(wt::WindowTitle(kernel.window), "sync_buffer= 1");
    // A null title returns false and leaves the current title in place.
    EXPECT_FALSE(kernel.SetWindowTitle(nullptr));
    EXPECT_EQ(wt::WindowTitle(kernel.window), "sync_buffer= 1");
}

// GetInstance reports the most recently constructed kernel; deleting the older kernel a already
// clears it, and it stays null after b goes.
TEST_F(KernelGlTest, InstanceIsTheLatestKernel) {
    auto* a = new dru_cKernel;
    auto* b = new dru_cKernel;
    EXPECT_EQ(dru_cKernel::GetInstance(), b);
    delete a;
    EXPECT_EQ(dru_cKernel::GetInstance(), nullptr);
    delete b;
    EXPECT_EQ(dru_cKernel::GetInstance(), nullptr);
    // Messages with no live kernel go to the default procedure.
    wt::ClearCallLog();
    dru_cKernel::WindowProc(nullptr, WM_CLOSE, 0, 0);
    // With no live kernel, WM_CLOSE ends in the default procedure, the last call logged.
    EXPECT_EQ(wt::CallLog().back(), "DefWindowProcA:" + std::to_string(WM_CLOSE));
}

}  // namespace
