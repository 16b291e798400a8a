// scripts/play, the demo's launcher (scripts/run plays through it), ended by
// a signal while the demo plays: a launcher's SIGTERM, a closed terminal's
// SIGHUP, Ctrl-C's SIGINT to the whole foreground group or an INT to the
// script alone. The script ends soon after, and nothing it started is left:
// neither the demo nor, where there was no display, the private X server it
// started for it. Run with the display of a server of the test's own, and
// with none at all.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "tests/e2e/demo_process.h"
#include "tests/support/private_x_server.h"
// Last: see x_screen.h.
#include "tests/e2e/x_screen.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using e2e::DemoProcess;
using e2e::ReadFile;

const std::string kBuildDir = VELTRANE_BUILD_DIR;
const std::string kPlay = std::string(VELTRANE_SOURCE_DIR) + "/scripts/play";

// True when the process `pid` runs the program `name`.
bool Named(pid_t pid, const std::string& name) {
    std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
    std::string text;
    return std::getline(comm, text) && text == name;
}

// The child of `parent` running the program `name`, or -1.
pid_t ChildNamed(pid_t parent, const std::string& name) {
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", ignored)) {
        std::ifstream stat(entry.path() / "stat");
        std::string text;
        if (!std::getline(stat, text)) continue;
        const size_t open = text.find('('), close = text.rfind(')');
        if (open == std::string::npos || close == std::string::npos) continue;
        std::istringstream fields(text.substr(close + 1));
        char state = 0;
        long ppid = 0;
        if (fields >> state >> ppid && ppid == parent && state != 'Z' &&
            text.substr(open + 1, close - open - 1) == name)
            return static_cast<pid_t>(std::stol(text));
    }
    return -1;
}

// True while the process `pid` runs (a zombie only waits to be reaped).
bool Alive(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text;
    if (!std::getline(stat, text)) return false;
    const size_t close = text.rfind(')');
    return close != std::string::npos && close + 2 < text.size() && text[close + 2] != 'Z';
}

// The private server's ":N", as the script names it on standard error once
// it has started it; empty if it never does.
std::string PrivateDisplayNamedIn(const std::string& errFile, DemoProcess& script) {
    const auto until = Clock::now() + 30s;
    while (script.Running() && Clock::now() < until) {
        const std::string text = ReadFile(errFile);
        const size_t at = text.find("private X server (");
        if (at != std::string::npos) {
            const size_t start = at + 18, end = text.find(')', start);
            if (end != std::string::npos) return text.substr(start, end - start);
        }
        std::this_thread::sleep_for(20ms);
    }
    return "";
}

// True once the process `pid` shows its window on `screen`.
bool WaitForTheWindowOf(pid_t pid, e2e::XScreen& screen, DemoProcess& script) {
    const auto until = Clock::now() + 60s;
    while (script.Running() && Clock::now() < until) {
        if (Window w = screen.FindWindowOf(pid)) {
            XWindowAttributes attributes;
            if (XGetWindowAttributes(screen.Connection(), w, &attributes) &&
                attributes.map_state == IsViewable)
                return true;
        }
        std::this_thread::sleep_for(20ms);
    }
    return false;
}

TEST(PlayScriptE2eTest, EndingTheScriptEndsTheDemoAndItsServer) {
    struct Case {
        const char* name;
        bool display;  // false: no DISPLAY, the script starts a server
        int signal;
        bool toGroup;  // as a terminal sends Ctrl-C
    };
    const Case cases[] = {
        {"display_SIGTERM", true, SIGTERM, false},
        {"display_SIGINT_group", true, SIGINT, true},
        {"display_SIGHUP", true, SIGHUP, false},
        {"no_display_SIGTERM", false, SIGTERM, false},
        {"no_display_SIGHUP", false, SIGHUP, false},
        {"no_display_SIGINT_group", false, SIGINT, true},
        {"no_display_SIGINT", false, SIGINT, false},
    };
    std::ifstream data(kBuildDir + "/Data.bin");
    ASSERT_TRUE(data.good()) << "the build makes Data.bin next to the program";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<testsupport::PrivateXServer> server;
        if (c.display) {
            server = std::make_unique<testsupport::PrivateXServer>("640x480x24");
            ASSERT_FALSE(server->DisplayName().empty()) << "Xvfb did not start";
        }
        e2e::TempDir folder;
        ASSERT_FALSE(folder.Path().empty());
        const std::string err = folder.Path() + "/stderr.txt";
        DemoProcess script({kPlay}, folder.Path(), err,
                           {{"BUILD_DIR", kBuildDir},
                            {"DISPLAY", c.display ? server->DisplayName() : ""}});
        ASSERT_TRUE(script.Started());
        const std::string display =
            c.display ? server->DisplayName() : PrivateDisplayNamedIn(err, script);
        ASSERT_FALSE(display.empty()) << "no private server named; " << ReadFile(err);
        // The script itself once it has become the demo, or its child.
        pid_t demo = -1;
        const auto until = Clock::now() + 30s;
        while (script.Running() && Clock::now() < until) {
            demo = Named(script.Pid(), "veltrane") ? script.Pid() : ChildNamed(script.Pid(), "veltrane");
            if (demo > 0) break;
            std::this_thread::sleep_for(20ms);
        }
        ASSERT_GT(demo, 0) << "the script started no demo; " << ReadFile(err);
        {
            // Closed before the server may go: Xlib would end the test with it.
            e2e::XScreen screen(display);
            ASSERT_NE(screen.Connection(), nullptr) << display;
            ASSERT_TRUE(WaitForTheWindowOf(demo, screen, script))
                << "the demo showed no window; " << ReadFile(err);
        }
        // Its first frames drawn: the demo plays.
        std::this_thread::sleep_for(1s);
        ASSERT_TRUE(script.Running()) << ReadFile(err);
        const auto sent = Clock::now();
        ASSERT_EQ(kill(c.toGroup ? -script.Pid() : script.Pid(), c.signal), 0);
        // The limit only tells a script that waits for nothing from one that
        // ends.
        ASSERT_TRUE(script.WaitForExit(15s)) << "the script did not end";
        EXPECT_TRUE(script.WaitUntilNothingIsLeft(2s))
            << "the demo or its X server outlived the script";
        EXPECT_FALSE(Alive(demo)) << "the demo outlived the script";
        if (!c.display) {
            Display* left = XOpenDisplay(display.c_str());
            EXPECT_EQ(left, nullptr) << "the private server outlived the script";
            if (left != nullptr) XCloseDisplay(left);
        }
        const int status = script.WaitStatus();
        RecordProperty(std::string(c.name) + "_status",
                       WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status));
        RecordProperty(std::string(c.name) + "_ms",
                       static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                            script.EndedAt() - sent).count()));
    }
}

}  // namespace
