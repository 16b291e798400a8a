// The whole demo on the real clock, as a person watches it: on an X server
// of its own (so the rest of the suite runs beside it), it plays for 3:47,
// shows every cue of the music in its title and ends by itself with code 0,
// writing nothing to standard error.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include "tests/e2e/demo_process.h"
#include "tests/support/private_x_server.h"
// Last: see x_screen.h.
#include "tests/e2e/x_screen.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

TEST(DemoFullRun, PlaysEveryCueAndEndsByItselfAt347) {
    const std::string build = VELTRANE_BUILD_DIR;
    std::ifstream data(build + "/Data.bin");
    ASSERT_TRUE(data.good()) << "the build makes Data.bin next to the program";
    testsupport::PrivateXServer server("640x480x24");
    ASSERT_FALSE(server.DisplayName().empty()) << "Xvfb did not start";
    e2e::XScreen screen(server.DisplayName());
    ASSERT_NE(screen.Connection(), nullptr);

    const std::string err = build + "/e2e_full_run_stderr.txt";
    const auto started = Clock::now();
    // One drawing thread for the software renderer: the frames need not be
    // fast, and the rest of the suite keeps the other cores.
    e2e::DemoProcess demo(build, err, {{"DISPLAY", server.DisplayName()}, {"LP_NUM_THREADS", "1"}});
    ASSERT_TRUE(demo.Started());
    const Window window = screen.WaitForWindowOf(demo);
    ASSERT_NE(window, 0u) << e2e::ReadFile(err);

    // The title changes at every cue; the last one read before the window
    // goes is the run's last.
    std::string lastTitle;
    const auto until = started + 280s;
    while (demo.Running() && Clock::now() < until) {
        const std::string title = screen.Title(window);
        if (!title.empty()) lastTitle = title;
        std::this_thread::sleep_for(200ms);
    }
    ASSERT_TRUE(demo.WaitForExit(1s)) << "the demo did not end by itself";
    const double seconds =
        std::chrono::duration<double>(demo.EndedAt() - started).count();
    RecordProperty("run_ms", static_cast<int>(seconds * 1000));
    RecordProperty("peak_kb", static_cast<int>(demo.PeakKilobytes()));
    EXPECT_TRUE(demo.ExitedWithZero()) << demo.WaitStatus();
    EXPECT_GE(seconds, 227.0);
    EXPECT_LE(seconds, 232.0);
    EXPECT_EQ(e2e::CueCount(lastTitle), 49) << lastTitle;
    EXPECT_EQ(e2e::ReadFile(err), "");
}

}  // namespace
