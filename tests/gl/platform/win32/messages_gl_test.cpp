// The win32 layer's own message pump on a real window (Xvfb), without the
// kernel: what the window system delivers becomes the message a Win32
// program gets, and the client area is the size the window really has.

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

#include "platform/win32/testing.h"
#include "platform/win32/win32.h"

namespace {

namespace wt = platform::win32::testing;

LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(window, message, wParam, lParam);
}

// A borderless 320 x 240 window, shown: the layer's window as the kernel
// makes it, without the full-screen switch.
class Win32MessagesGlTest : public ::testing::Test {
protected:
    void SetUp() override {
        wt::Reset();
        WNDCLASSA wc;
        std::memset(&wc, 0, sizeof(wc));
        wc.lpfnWndProc = &Procedure;
        wc.lpszClassName = "messages";
        ASSERT_NE(RegisterClassA(&wc), 0);
        window_ = CreateWindowExA(0, "messages", "messages", WS_POPUP, 0, 0, 320, 240, nullptr,
                                  nullptr, nullptr, nullptr);
        ASSERT_NE(window_, nullptr);
        const HDC dc = GetDC(window_);
        PIXELFORMATDESCRIPTOR pfd;
        std::memset(&pfd, 0, sizeof(pfd));
        pfd.dwFlags = PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
        pfd.iPixelType = PFD_TYPE_RGBA;
        ASSERT_TRUE(SetPixelFormat(dc, ChoosePixelFormat(dc, &pfd), &pfd));
        ShowWindow(window_, SW_SHOW);
        wt::DiscardSystemEvents();
    }
    void TearDown() override { wt::Reset(); }

    // The next message, or WM_NULL's zero when none is waiting.
    MSG Next() {
        MSG msg;
        std::memset(&msg, 0, sizeof(msg));
        PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE);
        return msg;
    }

    HWND window_ = nullptr;
};

TEST_F(Win32MessagesGlTest, WindowSystemEventsBecomeTheirMessages) {
    struct Case {
        const char* what;
        void (*push)();
        UINT message;  // 0: nothing for the program
        WPARAM wParam;
    };
    const Case cases[] = {
        {"close", [] { wt::PushWindowClose(); }, WM_CLOSE, 0},
        {"quit", [] { wt::PushQuit(); }, WM_CLOSE, 0},
        {"minimise", [] { wt::PushMinimize(); }, WM_ACTIVATE,
         static_cast<WPARAM>(MAKELONG(WA_INACTIVE, 1))},
        {"restore", [] { wt::PushRestore(); }, WM_ACTIVATE,
         static_cast<WPARAM>(MAKELONG(WA_ACTIVE, 0))},
        {"Escape down", [] { wt::PushKey(VK_ESCAPE, true); }, WM_KEYDOWN, VK_ESCAPE},
        {"Space up", [] { wt::PushKey(VK_SPACE, false); }, WM_KEYUP, VK_SPACE},
        {"mouse motion", [] { wt::PushMouseMotion(); }, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.push();
        const MSG msg = Next();
        EXPECT_EQ(msg.message, c.message);
        if (c.message == 0) continue;
        EXPECT_EQ(msg.hwnd, window_);
        EXPECT_EQ(msg.wParam, c.wParam);
        EXPECT_EQ(Next().message, 0u) << "one event, one message";
    }
}

// Resized on the X server, as a window manager does (past SDL): the pump
// says so with one WM_SIZE of the new size, and with no other over several
// of its 50 ms checks, whether or not the program read its client area in
// between (reading the size is not reporting it).
TEST_F(Win32MessagesGlTest, AResizeOnTheServerBecomesOneWmSize) {
    struct Case {
        const char* what;
        bool readClientRect;
        int width, height;
    };
    const Case cases[] = {
        {"resized, then pumped", false, 400, 300},
        {"resized, client area read, then pumped", true, 360, 280},
    };
    RECT r;
    ASSERT_TRUE(GetClientRect(window_, &r));
    EXPECT_EQ(r.right, 320);
    EXPECT_EQ(r.bottom, 240);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        wt::ResizeWindow(window_, c.width, c.height);
        if (c.readClientRect) {
            ASSERT_TRUE(GetClientRect(window_, &r));
            EXPECT_EQ(r.right, c.width);
            EXPECT_EQ(r.bottom, c.height);
        }
        // Five of the pump's checks, on the real clock.
        std::vector<MSG> sizes;
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(250);
        while (std::chrono::steady_clock::now() < until) {
            const MSG msg = Next();
            if (msg.message == WM_SIZE) sizes.push_back(msg);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ASSERT_EQ(sizes.size(), 1u);
        EXPECT_EQ(sizes[0].hwnd, window_);
        EXPECT_EQ(sizes[0].wParam, static_cast<WPARAM>(SIZE_RESTORED));
        EXPECT_EQ(LOWORD(sizes[0].lParam), c.width);
        EXPECT_EQ(HIWORD(sizes[0].lParam), c.height);
    }
}

}  // namespace
