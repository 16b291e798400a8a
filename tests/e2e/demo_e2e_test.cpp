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
// xdotool, a few seconds into the run, or destroys the window the moment it
// is created, or a few milliseconds later, as a client watching the screen
// for new windows would (the demo is then still inside its window's and GL
// context's making, and showing the window): the demo ends by itself, at
// once, with code 0, and leaves nothing behind. The X error is named in one
// line on standard error, first (or, the window destroyed while SDL makes
// its GL context, which SDL does not survive, that); what the demo would
// have shown in a box comes after it (a box would hold the end up); a killed
// connection leaves nothing there. On the fixture's 640x480 screen the demo
// has switched the display mode to the one it had; on a larger screen
// without a 640x480 mode no mode switch happens; on one with it (RandR, the
// mode added as `xrandr --addmode` does) the demo switches to it, and
// however the demo ends then, its connection killed (the server living on)
// or its window destroyed the moment it is made (SDL switching the mode
// meanwhile, then crashing on the window's remains), the screen gets its
// own mode back. Under a window manager the demo's window sits in the
// manager's frame, where the test still finds it.
TEST_F(DemoE2eTest, EndsCleanlyWhenItsWindowIsDestroyedOrItsConnectionKilled) {
    struct Case {
        const char* action;  // xdotool's, on the drawn window; or "destroy"
        const char* screen;  // a server's own screen; null: the fixture's
        bool windowManager;
        bool xError;
        int atCreationMs;  // "destroy": this long after the window's creation
        bool mode640x480 = false;  // the screen given a 640x480 mode to switch to
    };
    const Case cases[] = {
        {"windowclose", nullptr, false, true, 0},
        {"windowkill", nullptr, false, false, 0},
        {"windowclose", "1024x768x24", false, true, 0},
        {"windowkill", "1024x768x24", false, false, 0},
        {"windowkill", "1024x768x24", false, false, 0, true},
        {"windowclose", "1024x768x24", kWindowManager, true, 0},
        {"destroy", nullptr, false, true, 0},
        {"destroy", nullptr, false, true, 3},
        {"destroy", nullptr, false, true, 8},
        {"destroy", "1024x768x24", false, true, 0, true},
        {"destroy", "1024x768x24", kWindowManager, true, 0, true},
    };
    for (const Case& c : cases) {
        const bool atCreation = std::string(c.action) == "destroy";
        const std::string what =
            std::string(c.action) +
            (atCreation ? " " + std::to_string(c.atCreationMs) + " ms after its creation" : "") +
            " on " + (c.screen ? c.screen : "640x480") +
            (c.mode640x480 ? " with a 640x480 mode" : "") +
            (c.windowManager ? " with a window manager" : "");
        SCOPED_TRACE(what);
        std::unique_ptr<testsupport::PrivateXServer> server;
        std::string display = server_.DisplayName();
        if (c.screen != nullptr) {
            server = std::make_unique<testsupport::PrivateXServer>(
                c.screen, c.windowManager, testsupport::XTransport::kLocal,
                c.mode640x480 ? std::vector<std::string>{"+extension", "RANDR"}
                              : std::vector<std::string>{});
            display = server->DisplayName();
            ASSERT_FALSE(display.empty()) << "Xvfb (or its window manager) did not start";
        }
        XScreen screen(display);
        ASSERT_NE(screen.Connection(), nullptr);
        int desktopWidth = 0, desktopHeight = 0;
        if (c.mode640x480) {
            ASSERT_TRUE(screen.AddMode640x480()) << "no RandR on " << display;
            ASSERT_TRUE(screen.ModeSize(desktopWidth, desktopHeight));
        }
        const std::string err = kBuildDir + "/e2e_" + c.action + "_stderr.txt";
        if (atCreation) screen.WatchForNewWindows();
        DemoProcess demo(kBuildDir, err, {{"DISPLAY", screen.DisplayName()}});
        ASSERT_TRUE(demo.Started());
        auto acted = std::chrono::steady_clock::now();
        if (atCreation) {
            const Window window = screen.WaitForNewWindow(demo, 640, 480);
            ASSERT_NE(window, 0u) << "no window made; " << ReadFile(err);
            std::this_thread::sleep_for(std::chrono::milliseconds(c.atCreationMs));
            acted = std::chrono::steady_clock::now();
            XDestroyWindow(screen.Connection(), window);
            XSync(screen.Connection(), False);
        } else {
            const Window window =
                screen.WaitForPicture(demo, kBuildDir + "/e2e_" + c.action + ".png");
            ASSERT_NE(window, 0u) << ReadFile(err);
            std::this_thread::sleep_for(2s);
            ASSERT_TRUE(demo.Running());
            if (c.mode640x480) {
                int width = 0, height = 0;
                ASSERT_TRUE(screen.ModeSize(width, height));
                ASSERT_EQ(width, 640) << "the demo did not switch the mode";
                ASSERT_EQ(height, 480) << "the demo did not switch the mode";
            }
            acted = std::chrono::steady_clock::now();
            ASSERT_TRUE(e2e::Xdotool(screen.DisplayName(),
                                     std::string(c.action) + " " + std::to_string(window)));
        }
        // A stuck program (or one waiting for a box to be confirmed) never
        // ends: the limit only tells a hang from an end.
        ASSERT_TRUE(demo.WaitForExit(20s)) << "the demo did not end; " << ReadFile(err);
        EXPECT_TRUE(demo.ExitedWithZero()) << demo.WaitStatus() << " " << ReadFile(err);
        EXPECT_TRUE(demo.WaitUntilNothingIsLeft(1s)) << "the demo left a process behind";
        const std::string text = ReadFile(err);
        const bool contextLost =
            atCreation && text == "video: the window was destroyed while its GL context was "
                                  "made; the program ends\n";
        if (contextLost) {
            RecordProperty(std::string("destroy_") + std::to_string(c.atCreationMs) +
                               "_ms_crashed_making_the_context",
                           1);
        } else if (c.xError) {
            EXPECT_EQ(text.rfind("X error ", 0), 0u) << text;
            EXPECT_NE(text.find(" on request "), std::string::npos) << text;
            EXPECT_EQ(text.find("X error ", 1), std::string::npos) << "one X error line: " << text;
            // Where the demo was still starting, the messages it would have
            // shown in a box; mid-run there are none.
            if (!atCreation) {
                EXPECT_EQ(text.find('\n'), text.size() - 1) << "one line: " << text;
            }
        } else {
            EXPECT_EQ(text, "");
        }
        if (c.mode640x480) {
            int width = 0, height = 0;
            ASSERT_TRUE(screen.ModeSize(width, height));
            EXPECT_EQ(width, desktopWidth) << "the screen was left in the demo's mode";
            EXPECT_EQ(height, desktopHeight) << "the screen was left in the demo's mode";
        }
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(demo.EndedAt() - acted);
        RecordProperty(std::string(c.action) + "_" + (c.screen ? "large" : "640x480") +
                           (c.mode640x480 ? "_mode" : "") + (c.windowManager ? "_wm" : "") +
                           (atCreation ? "_" + std::to_string(c.atCreationMs) : "") + "_ms",
                       static_cast<int>(ms.count()));
    }
}

// Signals from outside, a few seconds into the run, or to the demo started
// without its data file the moment its window is made (before its box for
// the missing file shows) or while the box shows: SIGPIPE (what a write to
// a connection the X server has closed raises) never ends the demo;
// SIGTERM, SIGINT, SIGHUP (a closed terminal) and SIGQUIT (Ctrl-\), to the
// demo or (as a terminal sends them) to its process group, end it with code
// 0 through its teardown, as any ending does. A signal before the box keeps
// the box from showing (its text may go to standard error); one while it
// shows ends the box at once. The box, shown by a process of its own, goes
// with the demo, and so does everything else the demo started.
TEST_F(DemoE2eTest, SignalsFromOutside) {
    enum Moment { kRunning, kBeforeBox, kDuringBox };
    struct Case {
        const char* name;
        int signal;
        bool toGroup;
        Moment moment;
        bool ends;
    };
    const Case cases[] = {
        {"SIGPIPE", SIGPIPE, false, kRunning, false},
        {"SIGTERM", SIGTERM, false, kRunning, true},
        {"SIGINT", SIGINT, false, kRunning, true},
        {"SIGHUP_group", SIGHUP, true, kRunning, true},
        {"SIGQUIT", SIGQUIT, false, kRunning, true},
        {"SIGTERM_before_box", SIGTERM, false, kBeforeBox, true},
        {"SIGHUP_before_box", SIGHUP, false, kBeforeBox, true},
        {"SIGTERM_box", SIGTERM, false, kDuringBox, true},
        {"SIGINT_box", SIGINT, false, kDuringBox, true},
        {"SIGINT_group_box", SIGINT, true, kDuringBox, true},
        {"SIGHUP_group_box", SIGHUP, true, kDuringBox, true},
        {"SIGQUIT_box", SIGQUIT, false, kDuringBox, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without Data.bin in its folder the demo shows its box.
        e2e::TempDir empty;
        ASSERT_FALSE(empty.Path().empty());
        const std::string err = empty.Path() + "/stderr.txt";
        XScreen screen(server_.DisplayName());
        ASSERT_NE(screen.Connection(), nullptr);
        if (c.moment == kBeforeBox) screen.WatchForNewWindows();
        DemoProcess demo(c.moment == kRunning ? kBuildDir : empty.Path(), err, OnOurScreen());
        ASSERT_TRUE(demo.Started());
        if (c.moment == kDuringBox) {
            ASSERT_NE(screen.WaitForWindow(demo, "ERROR"), 0u) << "no box; " << ReadFile(err);
        } else if (c.moment == kBeforeBox) {
            ASSERT_NE(screen.WaitForNewWindow(demo, 640, 480), 0u) << "no window; " << ReadFile(err);
        } else {
            ASSERT_NE(screen.WaitForPicture(demo, kBuildDir + "/e2e_" + c.name + ".png"), 0u)
                << ReadFile(err);
        }
        const auto sent = std::chrono::steady_clock::now();
        ASSERT_EQ(kill(c.toGroup ? -demo.Pid() : demo.Pid(), c.signal), 0);
        if (c.ends) {
            if (c.moment == kDuringBox) {
                // What the signal must do first: reach the box and end it.
                // A box left up waits for a person for good: the limit only
                // tells that from an end.
                while (screen.FindWindow("ERROR") != 0 &&
                       std::chrono::steady_clock::now() < sent + 5s)
                    std::this_thread::sleep_for(2ms);
                EXPECT_EQ(screen.FindWindow("ERROR"), 0u) << "the signal did not end the box";
                RecordProperty(std::string(c.name) + "_box_gone_ms",
                               static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                                    std::chrono::steady_clock::now() - sent)
                                                    .count()));
            }
            ASSERT_TRUE(demo.WaitForExit(15s)) << "the signal did not end the demo";
            EXPECT_TRUE(demo.ExitedWithZero()) << demo.WaitStatus();
            EXPECT_TRUE(demo.WaitUntilNothingIsLeft(1s)) << "the demo left a process behind";
            EXPECT_EQ(screen.FindWindow("ERROR"), 0u) << "a box outlived the demo";
            RecordProperty(std::string(c.name) + "_ms",
                           static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                                demo.EndedAt() - sent)
                                                .count()));
        } else {
            EXPECT_FALSE(demo.WaitForExit(2s)) << "the signal ended the demo: " << demo.WaitStatus();
            ASSERT_TRUE(e2e::Xdotool(server_.DisplayName(), "key Escape"));
            ASSERT_TRUE(demo.WaitForExit(15s)) << "Escape did not end the demo";
            EXPECT_TRUE(demo.ExitedWithZero()) << demo.WaitStatus();
        }
        const std::string text = ReadFile(err);
        if (c.moment == kBeforeBox && !text.empty())
            EXPECT_EQ(text, "ERROR: Can't load demo's data file\n");
        else
            EXPECT_EQ(text, "");
    }
}

// The X server killed, as a crash ends it, a few tenths of a second after
// the demo starts or the moment its window is made (SDL and the GL driver
// then still setting up, the driver asking the server things over the
// connection's XCB side, past Xlib's handler), as the window is shown (the
// data and
// the first scene still loading) and mid-run: the demo ends by itself with
// code 0; a dead server has nothing left to restore. So it does with a
// server reached over TCP with a display number of 100 or more, as busy
// hosts that forward X hand out. (A server lost at each of the demo's
// requests is its own test.)
TEST_F(DemoE2eTest, EndsWithZeroWhenItsXServerIsLost) {
    enum Moment { kAfterStart, kAtCreation, kShown, kMidRun };
    struct Case {
        const char* when;
        Moment moment;
        testsupport::XTransport transport;
        int afterMs;  // kAfterStart: this long after the demo started
    };
    const Case cases[] = {
        {"as its window is shown", kShown, testsupport::XTransport::kLocal, 0},
        {"mid-run", kMidRun, testsupport::XTransport::kLocal, 0},
        {"over TCP from :100, as its window is made", kAtCreation, testsupport::XTransport::kTcpFrom100, 0},
        {"over TCP from :100, 200 ms after the start", kAfterStart, testsupport::XTransport::kTcpFrom100, 200},
        {"over TCP from :100, 300 ms after the start", kAfterStart, testsupport::XTransport::kTcpFrom100, 300},
        {"over TCP from :100, 400 ms after the start", kAfterStart, testsupport::XTransport::kTcpFrom100, 400},
        {"over TCP from :100, 500 ms after the start", kAfterStart, testsupport::XTransport::kTcpFrom100, 500},
        {"over TCP from :100, 600 ms after the start", kAfterStart, testsupport::XTransport::kTcpFrom100, 600},
        {"over TCP from :100, as its window is shown", kShown, testsupport::XTransport::kTcpFrom100, 0},
        {"over TCP from :100, mid-run", kMidRun, testsupport::XTransport::kTcpFrom100, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when);
        testsupport::PrivateXServer server("640x480x24", false, c.transport);
        ASSERT_FALSE(server.DisplayName().empty()) << "Xvfb did not start";
        const std::string err = kBuildDir + "/e2e_server_lost_stderr.txt";
        std::unique_ptr<DemoProcess> demo;
        {
            // The test's own connection closes (at the end of this block)
            // before the server goes: Xlib would end the test process with it.
            XScreen screen(server.DisplayName());
            ASSERT_NE(screen.Connection(), nullptr);
            if (c.moment == kAtCreation) screen.WatchForNewWindows();
            demo = std::make_unique<DemoProcess>(kBuildDir, err,
                                                 std::vector<std::pair<std::string, std::string>>{
                                                     {"DISPLAY", server.DisplayName()}});
            ASSERT_TRUE(demo->Started());
            if (c.moment == kAtCreation) {
                ASSERT_NE(screen.WaitForNewWindow(*demo, 640, 480), 0u) << ReadFile(err);
            } else if (c.moment == kAfterStart) {
                std::this_thread::sleep_for(std::chrono::milliseconds(c.afterMs));
            } else if (c.moment == kMidRun) {
                ASSERT_NE(screen.WaitForPicture(*demo, kBuildDir + "/e2e_server_lost.png"), 0u)
                    << ReadFile(err);
                std::this_thread::sleep_for(1s);
            } else {
                ASSERT_NE(screen.WaitForShownWindowOf(*demo), 0u) << ReadFile(err);
            }
        }
        server.Kill();
        // A stuck program never ends: the limit only tells a hang from an end.
        ASSERT_TRUE(demo->WaitForExit(20s)) << "the demo did not end";
        EXPECT_TRUE(demo->ExitedWithZero()) << demo->WaitStatus() << " " << ReadFile(err);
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
    testsupport::PrivateXServer bare("640x480x24", false, testsupport::XTransport::kLocal, {"-fp", "built-ins"});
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
