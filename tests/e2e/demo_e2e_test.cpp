// The real program, started as a person would start it, on the X server of
// the test run: it shows frames, leaves on Escape, when its window is
// closed or destroyed, or when its X connection is killed, reports a
// missing data file in a message box, and says so when there is no display
// at all. Key presses and window actions go through xdotool, as from a
// keyboard or another program; the screen is read back from the server.

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "tests/e2e/demo_process.h"
#include "tests/e2e/private_x_server.h"
// Last: see x_screen.h.
#include "tests/e2e/x_screen.h"

namespace {

using namespace std::chrono_literals;
using e2e::DemoProcess;
using e2e::ReadFile;
using e2e::XScreen;

const std::string kBuildDir = VELTRANE_BUILD_DIR;

class DemoE2eTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The test run provides an X server; without one this test fails.
        ASSERT_NE(screen_.Connection(), nullptr) << "no X display";
        std::ifstream data(kBuildDir + "/Data.bin");
        ASSERT_TRUE(data.good()) << "the build makes Data.bin next to the program";
    }

    XScreen screen_;
};

TEST_F(DemoE2eTest, ShowsFramesAndLeavesOnEscape) {
    const std::string err = kBuildDir + "/e2e_escape_stderr.txt";
    DemoProcess demo(kBuildDir, err);
    ASSERT_TRUE(demo.Started());
    ASSERT_NE(screen_.WaitForPicture(demo, kBuildDir + "/e2e_first_picture.png"), 0u)
        << "no picture on screen; stderr: " << ReadFile(err);
    // Still running some seconds in: nothing ended it but us.
    std::this_thread::sleep_for(2s);
    ASSERT_TRUE(demo.Running());
    ASSERT_TRUE(e2e::Xdotool("", "key Escape"));
    ASSERT_TRUE(demo.WaitForExit(15s)) << "Escape did not end the demo";
    EXPECT_TRUE(demo.ExitedWithZero()) << demo.WaitStatus();
    EXPECT_EQ(ReadFile(err), "");
}

// A window manager's close request: the client message every window
// system sends to the window it wants closed.
TEST_F(DemoE2eTest, LeavesWhenItsWindowIsClosed) {
    const std::string err = kBuildDir + "/e2e_close_stderr.txt";
    DemoProcess demo(kBuildDir, err);
    ASSERT_TRUE(demo.Started());
    const Window window = screen_.WaitForPicture(demo, kBuildDir + "/e2e_close_picture.png");
    ASSERT_NE(window, 0u);
    Display* display = screen_.Connection();
    XEvent close = {};
    close.xclient.type = ClientMessage;
    close.xclient.window = window;
    close.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    close.xclient.format = 32;
    close.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    close.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &close);
    XFlush(display);
    ASSERT_TRUE(demo.WaitForExit(15s)) << "closing the window did not end the demo";
    EXPECT_TRUE(demo.ExitedWithZero()) << demo.WaitStatus();
}

// Another program destroys the demo's window (an X error for every later
// request on it) or kills its X connection, as a hostile user would with
// xdotool, a few seconds into the run: the demo ends by itself, at once,
// with code 0 and nothing on standard error. On the test run's 640x480
// screen the demo has switched the display mode; on a larger screen no mode
// switch happens.
TEST_F(DemoE2eTest, EndsCleanlyWhenItsWindowIsDestroyedOrItsConnectionKilled) {
    struct Case {
        const char* action;
        const char* screen;  // a private server's screen; null: the test run's
    };
    const Case cases[] = {
        {"windowclose", nullptr},
        {"windowkill", nullptr},
        {"windowclose", "1024x768x24"},
        {"windowkill", "1024x768x24"},
    };
    for (const Case& c : cases) {
        const std::string what = std::string(c.action) + " on " + (c.screen ? c.screen : "640x480");
        SCOPED_TRACE(what);
        std::unique_ptr<e2e::PrivateXServer> server;
        std::string display;
        if (c.screen != nullptr) {
            server = std::make_unique<e2e::PrivateXServer>(c.screen);
            display = server->DisplayName();
            ASSERT_FALSE(display.empty()) << "Xvfb did not start";
        }
        XScreen screen(display);
        ASSERT_NE(screen.Connection(), nullptr);
        const std::string err = kBuildDir + "/e2e_" + c.action + "_stderr.txt";
        DemoProcess demo(kBuildDir, err, {{"DISPLAY", screen.DisplayName()}});
        ASSERT_TRUE(demo.Started());
        const Window window = screen.WaitForPicture(demo, kBuildDir + "/e2e_" + c.action + ".png");
        ASSERT_NE(window, 0u) << ReadFile(err);
        std::this_thread::sleep_for(2s);
        ASSERT_TRUE(demo.Running());
        const auto acted = std::chrono::steady_clock::now();
        ASSERT_TRUE(e2e::Xdotool(screen.DisplayName(), std::string(c.action) + " " + std::to_string(window)));
        // A stuck program never ends: the limit only tells a hang from an end.
        ASSERT_TRUE(demo.WaitForExit(20s)) << "the demo did not end";
        EXPECT_TRUE(demo.ExitedWithZero()) << demo.WaitStatus();
        EXPECT_EQ(ReadFile(err), "");
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(demo.EndedAt() - acted);
        RecordProperty(std::string(c.action) + "_" + (c.screen ? "large" : "640x480") + "_ms",
                       static_cast<int>(ms.count()));
    }
}

// Signals from outside, a few seconds into the run: SIGPIPE (what a write to
// a connection the X server has closed raises) never ends the demo; SIGTERM
// and SIGINT (Ctrl-C) end it at once with code 0, as any ending does.
TEST_F(DemoE2eTest, SignalsFromOutside) {
    struct Case {
        const char* name;
        int signal;
        bool ends;
    };
    const Case cases[] = {
        {"SIGPIPE", SIGPIPE, false},
        {"SIGTERM", SIGTERM, true},
        {"SIGINT", SIGINT, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string err = kBuildDir + "/e2e_" + c.name + "_stderr.txt";
        DemoProcess demo(kBuildDir, err);
        ASSERT_TRUE(demo.Started());
        ASSERT_NE(screen_.WaitForPicture(demo, kBuildDir + "/e2e_" + c.name + ".png"), 0u)
            << ReadFile(err);
        ASSERT_EQ(kill(demo.Pid(), c.signal), 0);
        if (c.ends) {
            ASSERT_TRUE(demo.WaitForExit(15s)) << "the signal did not end the demo";
            EXPECT_TRUE(demo.ExitedWithZero()) << demo.WaitStatus();
        } else {
            EXPECT_FALSE(demo.WaitForExit(2s)) << "the signal ended the demo: " << demo.WaitStatus();
            ASSERT_TRUE(e2e::Xdotool("", "key Escape"));
            ASSERT_TRUE(demo.WaitForExit(15s)) << "Escape did not end the demo";
            EXPECT_TRUE(demo.ExitedWithZero()) << demo.WaitStatus();
        }
        EXPECT_EQ(ReadFile(err), "");
    }
}

// Started where there is no "Data.bin": the message box tells so, and once
// it is confirmed the program ends with code 0. Where no box can be shown
// the text goes to standard error instead.
TEST_F(DemoE2eTest, ReportsAMissingDataFile) {
    char pattern[] = "/tmp/veltrane_e2eXXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string dir = pattern;
    const std::string err = dir + "/stderr.txt";
    {
        DemoProcess demo(dir, err);
        ASSERT_TRUE(demo.Started());
        const Window box = screen_.WaitForWindow(demo, "ERROR");
        if (box != 0) {
            // The box's one button answers Return, sent to the box itself:
            // without a window manager nothing gives it the focus.
            ASSERT_TRUE(e2e::Xdotool("", "key --window " + std::to_string(box) + " Return"));
            ASSERT_TRUE(demo.WaitForExit(15s)) << "the confirmed box did not end the demo";
        } else {
            ASSERT_TRUE(demo.WaitForExit(15s));
            EXPECT_NE(ReadFile(err).find("Can't load demo's data file"), std::string::npos)
                << ReadFile(err);
        }
        EXPECT_TRUE(demo.ExitedWithZero()) << demo.WaitStatus();
    }
    std::remove(err.c_str());
    rmdir(dir.c_str());
}

// No display at all (no X server, no Wayland compositor): no window is
// made, and none that shows nothing either; the kernel's message and the
// entry point's go to standard error, and the program ends with code 0.
TEST_F(DemoE2eTest, WithoutADisplayItSaysSoAndEnds) {
    const std::string err = kBuildDir + "/e2e_no_display_stderr.txt";
    DemoProcess demo(kBuildDir, err,
                     {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"SDL_VIDEODRIVER", ""}});
    ASSERT_TRUE(demo.Started());
    ASSERT_TRUE(demo.WaitForExit(15s)) << "the demo ran without a display";
    EXPECT_TRUE(demo.ExitedWithZero()) << demo.WaitStatus();
    const std::string text = ReadFile(err);
    const size_t kernel = text.find("ERROR: dru_cKernel::Create() : ChangeDisplaySettings() failed.");
    const size_t entry = text.find("ERROR: Can't create an OpenGL window.");
    ASSERT_NE(kernel, std::string::npos) << text;
    ASSERT_NE(entry, std::string::npos) << text;
    EXPECT_LT(kernel, entry);
}

}  // namespace
