// The real program, started as a person would start it, always on an X
// server of the test's own (never the screen of whoever runs the tests),
// some with a window manager: it shows frames, leaves on Escape, when its
// window is closed or destroyed, when its X connection is killed or its X
// server lost, and on SIGTERM and SIGINT, also while it shows a message box,
// but not on SIGPIPE; it shows the whole picture on a screen larger than its
// own; it reports a missing data file in a message box, and says so when
// there is no display at all. Key presses and window actions go through
// xdotool, as from a keyboard or another program; the screen is read back
// from the server.

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/demo_process.h"
#include "tests/support/private_x_server.h"
// Last: see x_screen.h.
#include "tests/e2e/x_screen.h"

namespace {

using namespace std::chrono_literals;
using e2e::DemoProcess;
using e2e::ReadFile;
using e2e::XScreen;

const std::string kBuildDir = VELTRANE_BUILD_DIR;

constexpr bool kWindowManager = true;

// The core fonts SDL's message box asks the X server for: without one it
// shows no box.
constexpr char kBoxFont[] = "-*-*-medium-r-normal--*-120-*-*-*-*-*-*";

class DemoE2eTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(server_.DisplayName().empty()) << "Xvfb did not start";
        ASSERT_NE(screen_.Connection(), nullptr) << "no connection to " << server_.DisplayName();
        std::ifstream data(kBuildDir + "/Data.bin");
        ASSERT_TRUE(data.good()) << "the build makes Data.bin next to the program";
    }

    // The screen the demo is given (":N").
    std::vector<std::pair<std::string, std::string>> OnOurScreen() const {
        return {{"DISPLAY", server_.DisplayName()}};
    }

    // 640x480, no window manager: the screen the demo was made for.
    testsupport::PrivateXServer server_{"640x480x24"};
    XScreen screen_{server_.DisplayName()};
};

TEST_F(DemoE2eTest, ShowsFramesAndLeavesOnEscape) {
    const std::string err = kBuildDir + "/e2e_escape_stderr.txt";
    DemoProcess demo(kBuildDir, err, OnOurScreen());
    ASSERT_TRUE(demo.Started());
    ASSERT_NE(screen_.WaitForPicture(demo, kBuildDir + "/e2e_first_picture.png"), 0u)
        << "no picture on screen; stderr: " << ReadFile(err);
    // Still running some seconds in: nothing ended it but us.
    std::this_thread::sleep_for(2s);
    ASSERT_TRUE(demo.Running());
    ASSERT_TRUE(e2e::Xdotool(server_.DisplayName(), "key Escape"));
    ASSERT_TRUE(demo.WaitForExit(15s)) << "Escape did not end the demo";
    EXPECT_TRUE(demo.ExitedWithZero()) << demo.WaitStatus();
    EXPECT_EQ(ReadFile(err), "");
}

// A window manager's close request: the client message every window
// system sends to the window it wants closed.
TEST_F(DemoE2eTest, LeavesWhenItsWindowIsClosed) {
    const std::string err = kBuildDir + "/e2e_close_stderr.txt";
    DemoProcess demo(kBuildDir, err, OnOurScreen());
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
// with code 0. The X error is named in one line on standard error; a killed
// connection leaves nothing there. On the fixture's 640x480
// screen the demo has switched the display mode; on a larger screen no mode
// switch happens. Under a window manager the demo's window sits in the
// manager's frame, where the test still finds it.
TEST_F(DemoE2eTest, EndsCleanlyWhenItsWindowIsDestroyedOrItsConnectionKilled) {
    struct Case {
        const char* action;
        const char* screen;  // a server's own screen; null: the fixture's
        bool windowManager;
        bool xError;
    };
    const Case cases[] = {
        {"windowclose", nullptr, false, true},
        {"windowkill", nullptr, false, false},
        {"windowclose", "1024x768x24", false, true},
        {"windowkill", "1024x768x24", false, false},
        {"windowclose", "1024x768x24", kWindowManager, true},
    };
    for (const Case& c : cases) {
        const std::string what = std::string(c.action) + " on " +
                                 (c.screen ? c.screen : "640x480") +
                                 (c.windowManager ? " with a window manager" : "");
        SCOPED_TRACE(what);
        std::unique_ptr<testsupport::PrivateXServer> server;
        std::string display = server_.DisplayName();
        if (c.screen != nullptr) {
            server = std::make_unique<testsupport::PrivateXServer>(c.screen, c.windowManager);
            display = server->DisplayName();
            ASSERT_FALSE(display.empty()) << "Xvfb (or its window manager) did not start";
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
        const std::string text = ReadFile(err);
        if (c.xError) {
            EXPECT_EQ(text.rfind("X error ", 0), 0u) << text;
            EXPECT_NE(text.find(" on request "), std::string::npos) << text;
            EXPECT_EQ(text.find('\n'), text.size() - 1) << "one line: " << text;
        } else {
            EXPECT_EQ(text, "");
        }
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(demo.EndedAt() - acted);
        RecordProperty(std::string(c.action) + "_" + (c.screen ? "large" : "640x480") + "_ms",
                       static_cast<int>(ms.count()));
    }
}

// Signals from outside, a few seconds into the run or while the demo shows
// its box for a missing data file: SIGPIPE (what a write to a connection the
// X server has closed raises) never ends the demo; SIGTERM and SIGINT, to
// the demo or (as Ctrl-C sends it) to its process group, end it with code 0,
// as any ending does. The box, shown by a process of its own, goes with the
// demo, and so does everything else the demo started; the program has
// nothing to wait for, so the end takes well under a second.
TEST_F(DemoE2eTest, SignalsFromOutside) {
    struct Case {
        const char* name;
        int signal;
        bool toGroup;
        bool duringBox;
        bool ends;
    };
    const Case cases[] = {
        {"SIGPIPE", SIGPIPE, false, false, false},
        {"SIGTERM", SIGTERM, false, false, true},
        {"SIGINT", SIGINT, false, false, true},
        {"SIGTERM_box", SIGTERM, false, true, true},
        {"SIGINT_box", SIGINT, false, true, true},
        {"SIGINT_group_box", SIGINT, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without Data.bin in its folder the demo shows its box.
        e2e::TempDir empty;
        ASSERT_FALSE(empty.Path().empty());
        const std::string err = empty.Path() + "/stderr.txt";
        DemoProcess demo(c.duringBox ? empty.Path() : kBuildDir, err, OnOurScreen());
        ASSERT_TRUE(demo.Started());
        if (c.duringBox) {
            ASSERT_NE(screen_.WaitForWindow(demo, "ERROR"), 0u) << "no box; " << ReadFile(err);
        } else {
            ASSERT_NE(screen_.WaitForPicture(demo, kBuildDir + "/e2e_" + c.name + ".png"), 0u)
                << ReadFile(err);
        }
        const auto sent = std::chrono::steady_clock::now();
        ASSERT_EQ(kill(c.toGroup ? -demo.Pid() : demo.Pid(), c.signal), 0);
        if (c.ends) {
            ASSERT_TRUE(demo.WaitForExit(c.duringBox ? 1s : 15s))
                << "the signal did not end the demo";
            EXPECT_TRUE(demo.ExitedWithZero()) << demo.WaitStatus();
            EXPECT_TRUE(demo.WaitUntilNothingIsLeft(1s)) << "the demo left a process behind";
            const auto ended = std::chrono::steady_clock::now();
            while (screen_.FindWindow("ERROR") != 0 && std::chrono::steady_clock::now() < sent + 1s)
                std::this_thread::sleep_for(5ms);
            EXPECT_EQ(screen_.FindWindow("ERROR"), 0u) << "the box outlived the demo";
            RecordProperty(std::string(c.name) + "_ms",
                           static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                                ended - sent).count()));
        } else {
            EXPECT_FALSE(demo.WaitForExit(2s)) << "the signal ended the demo: " << demo.WaitStatus();
            ASSERT_TRUE(e2e::Xdotool(server_.DisplayName(), "key Escape"));
            ASSERT_TRUE(demo.WaitForExit(15s)) << "Escape did not end the demo";
            EXPECT_TRUE(demo.ExitedWithZero()) << demo.WaitStatus();
        }
        EXPECT_EQ(ReadFile(err), "");
    }
}

// The X server killed, as a crash ends it, as the demo's window is shown
// (the data and the first scene still loading) and mid-run: the demo ends by
// itself with code 0; a dead server has nothing left to restore. (A server
// lost at each of the demo's requests is its own test.)
TEST_F(DemoE2eTest, EndsWithZeroWhenItsXServerIsLost) {
    struct Case {
        const char* when;
        bool midRun;
    };
    const Case cases[] = {
        {"as its window is shown", false},
        {"mid-run", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when);
        testsupport::PrivateXServer server("640x480x24");
        ASSERT_FALSE(server.DisplayName().empty()) << "Xvfb did not start";
        const std::string err = kBuildDir + "/e2e_server_lost_stderr.txt";
        DemoProcess demo(kBuildDir, err, {{"DISPLAY", server.DisplayName()}});
        ASSERT_TRUE(demo.Started());
        {
            // The test's own connection closes (at the end of this block)
            // before the server goes: Xlib would end the test process with it.
            XScreen screen(server.DisplayName());
            ASSERT_NE(screen.Connection(), nullptr);
            if (c.midRun) {
                ASSERT_NE(screen.WaitForPicture(demo, kBuildDir + "/e2e_server_lost.png"), 0u)
                    << ReadFile(err);
                std::this_thread::sleep_for(1s);
            } else {
                ASSERT_NE(screen.WaitForShownWindowOf(demo), 0u) << ReadFile(err);
            }
        }
        server.Kill();
        // A stuck program never ends: the limit only tells a hang from an end.
        ASSERT_TRUE(demo.WaitForExit(20s)) << "the demo did not end";
        EXPECT_TRUE(demo.ExitedWithZero()) << demo.WaitStatus() << " " << ReadFile(err);
    }
}

// The demo's window on a private X server with a `screen` of that size and
// no window manager, read back while the intro shows its logo alone, before
// its first line of text (cue 2): the same frame whenever it is read. Empty
// when the cue came first.
std::vector<uint8_t> IntroLogo(const std::string& screen, int& width, int& height) {
    testsupport::PrivateXServer server(screen);
    if (server.DisplayName().empty()) return {};
    XScreen x(server.DisplayName());
    const std::string err = kBuildDir + "/e2e_logo_stderr.txt";
    DemoProcess demo(kBuildDir, err, {{"DISPLAY", server.DisplayName()}});
    const Window window = x.WaitForPicture(demo, kBuildDir + "/e2e_logo_" + screen + ".png");
    if (window == 0) return {};
    std::vector<uint8_t> rgb = x.Grab(window, width, height);
    // The title changes at each cue before the frame that shows the cue's
    // text, so a title still before cue 2 vouches for the frame read.
    if (e2e::CueCount(x.Title(window)) >= 2) return {};
    return rgb;
}

// On a screen larger than 640x480 without a window manager the full-screen
// switch leaves the window at its own size: the picture in it is the whole
// picture, as on a 640x480 screen, not a corner of one drawn for the screen.
TEST_F(DemoE2eTest, ShowsTheWholePictureOnALargerScreen) {
    int width = 0, height = 0;
    const std::vector<uint8_t> reference = IntroLogo("640x480x24", width, height);
    ASSERT_FALSE(reference.empty()) << "no frame of the logo alone on 640x480";
    ASSERT_EQ(width, 640);
    ASSERT_EQ(height, 480);
    const std::vector<uint8_t> larger = IntroLogo("1024x768x24", width, height);
    ASSERT_FALSE(larger.empty()) << "no frame of the logo alone on 1024x768";
    ASSERT_EQ(width, 640);
    ASSERT_EQ(height, 480);
    size_t differing = 0;
    for (size_t i = 0; i < reference.size(); i += 3)
        for (size_t k = 0; k < 3; ++k)
            if (std::abs(int{reference[i + k]} - int{larger[i + k]}) > 2) {
                ++differing;
                break;
            }
    // The same renderer draws the same frame: at most a stray pixel differs.
    EXPECT_LE(differing, reference.size() / 3 / 1000) << differing << " pixels differ";
}

// Started where there is no "Data.bin": the message box tells so, and once
// it is confirmed the program ends with code 0, leaving nothing behind. On
// the fixture's screen, and on a larger one whose window manager puts the
// box in a frame.
TEST_F(DemoE2eTest, ReportsAMissingDataFile) {
    for (const bool windowManager : {false, kWindowManager}) {
        SCOPED_TRACE(windowManager ? "with a window manager" : "without a window manager");
        std::unique_ptr<testsupport::PrivateXServer> managed;
        if (windowManager) {
            managed = std::make_unique<testsupport::PrivateXServer>("1024x768x24", kWindowManager);
            ASSERT_FALSE(managed->DisplayName().empty())
                << "Xvfb or its window manager did not start";
        }
        const std::string display = managed ? managed->DisplayName() : server_.DisplayName();
        XScreen screen(display);
        ASSERT_NE(screen.Connection(), nullptr);
        e2e::TempDir empty;
        ASSERT_FALSE(empty.Path().empty());
        const std::string err = empty.Path() + "/stderr.txt";
        DemoProcess demo(empty.Path(), err, {{"DISPLAY", display}});
        ASSERT_TRUE(demo.Started());
        const Window box = screen.WaitForWindow(demo, "ERROR");
        ASSERT_NE(box, 0u) << "no box; " << ReadFile(err) << "; " << screen.FontsMatching(kBoxFont);
        // The box's one button answers Return, sent to the box itself:
        // without a window manager nothing gives it the focus.
        ASSERT_TRUE(e2e::Xdotool(display, "key --window " + std::to_string(box) + " Return"));
        ASSERT_TRUE(demo.WaitForExit(15s)) << "the confirmed box did not end the demo";
        EXPECT_TRUE(demo.ExitedWithZero()) << demo.WaitStatus();
        EXPECT_TRUE(demo.WaitUntilNothingIsLeft(5s)) << "the demo left a process behind";
    }
}

// On an X server with no fonts but its built-in "fixed" (a machine without
// the X font package), SDL shows no box: the text goes to standard error
// instead, with SDL's reason on the next line, and the program ends with
// code 0 without waiting for anyone.
TEST_F(DemoE2eTest, SaysWhyNoBoxShows) {
    testsupport::PrivateXServer bare("640x480x24", false, {"-fp", "built-ins"});
    ASSERT_FALSE(bare.DisplayName().empty()) << "Xvfb did not start";
    XScreen screen(bare.DisplayName());
    ASSERT_NE(screen.Connection(), nullptr);
    int fonts = -1;
    const std::string report = screen.FontsMatching(kBoxFont, &fonts);
    ASSERT_EQ(fonts, 0) << "the server can show a box, nothing to check: " << report;
    e2e::TempDir empty;
    ASSERT_FALSE(empty.Path().empty());
    const std::string err = empty.Path() + "/stderr.txt";
    DemoProcess demo(empty.Path(), err, {{"DISPLAY", bare.DisplayName()}});
    ASSERT_TRUE(demo.Started());
    ASSERT_TRUE(demo.WaitForExit(15s)) << "the demo waits for a box nobody sees";
    EXPECT_TRUE(demo.ExitedWithZero()) << demo.WaitStatus();
    EXPECT_EQ(screen.FindWindow("ERROR"), 0u);
    const std::string text = ReadFile(err);
    const std::string reason = "\nmessage box not shown: ";
    const size_t at = text.find("ERROR: Can't load demo's data file" + reason);
    ASSERT_NE(at, std::string::npos) << text;
    EXPECT_NE(text[at + 34 + reason.size()], '\n') << "no reason given: " << text;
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
