// scripts/play, the demo's launcher, and scripts/run, which installs, builds
// and then plays through it, ended by a signal: a launcher's SIGTERM, a
// closed terminal's SIGHUP, Ctrl-C's SIGINT or Ctrl-\'s SIGQUIT, to the
// whole foreground group or to the script alone, while the demo plays, while
// the private X server starts, during the package step or during the build.
// Nothing the script started is left soon after (the demo, the private X
// server, cmake, make and what they run), and the script itself ends by that
// signal, so that a calling shell or loop stops too. Played with the display
// of a server of the test's own, and with none at all; scripts/run builds a
// stand-in project whose build only waits, from a copy of the scripts.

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
const std::string kScripts = std::string(VELTRANE_SOURCE_DIR) + "/scripts";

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

// A project in `root` for scripts/run: a copy of the scripts, and a build
// whose one target, the demo's name, marks in the build folder that it runs
// and then waits, as a long compile does. `bin` holds a package query that
// marks `root` and takes its time, so that the package step can be caught.
bool MakeStandInProject(const std::string& root) {
    namespace fs = std::filesystem;
    std::error_code error;
    fs::copy(kScripts, root + "/scripts", fs::copy_options::recursive, error);
    if (error) return false;
    std::ofstream(root + "/CMakeLists.txt")
        << "cmake_minimum_required(VERSION 3.25)\n"
           "project(stand_in NONE)\n"
           "add_custom_target(veltrane COMMAND ${CMAKE_COMMAND} -E touch building\n"
           "  COMMAND sleep 600)\n";
    fs::create_directories(root + "/bin", error);
    const std::string query = root + "/bin/dpkg-query";
    std::ofstream(query) << "#!/bin/sh\ntouch '" << root << "/packages'\nsleep 0.2\n"
                         << "exec /usr/bin/dpkg-query \"$@\"\n";
    fs::permissions(query, fs::perms::owner_all, fs::perm_options::add, error);
    return !error && fs::exists(root + "/CMakeLists.txt");
}

// Waits up to `limit` for `path` to exist while the script runs.
bool WaitForFile(const std::string& path, DemoProcess& script, std::chrono::seconds limit) {
    const auto until = Clock::now() + limit;
    while (script.Running() && Clock::now() < until) {
        if (std::filesystem::exists(path)) return true;
        std::this_thread::sleep_for(2ms);
    }
    return false;
}

// When the signal comes.
enum class Moment {
    kPackageStep,  // scripts/run checks or installs packages
    kBuild,        // scripts/run's build: cmake, make and what they run
    kServerStart,  // scripts/play waits for its private X server
    kPlaying,      // the demo's first frames are drawn
};
struct Case {
    const char* name;
    bool run;      // scripts/run rather than scripts/play
    Moment moment;
    bool display;  // false: no DISPLAY, the script starts a server
    int signal;
    bool toGroup;  // as a terminal sends Ctrl-C
};

// Starts the script, signals it at the case's moment, and checks how it
// ended; a failed assertion ends only this case.
void EndTheScript(const Case& c) {
    std::unique_ptr<testsupport::PrivateXServer> server;
    if (c.display) {
        server = std::make_unique<testsupport::PrivateXServer>("640x480x24");
        ASSERT_FALSE(server->DisplayName().empty()) << "Xvfb did not start";
    }
    e2e::TempDir folder;
    ASSERT_FALSE(folder.Path().empty());
    const std::string err = folder.Path() + "/stderr.txt";
    std::vector<std::pair<std::string, std::string>> environment = {
        {"BUILD_DIR", kBuildDir}, {"DISPLAY", c.display ? server->DisplayName() : ""}};
    std::string command = kScripts + "/play";
    if (c.run) {
        ASSERT_TRUE(MakeStandInProject(folder.Path()));
        command = folder.Path() + "/scripts/run";
        const char* path = getenv("PATH");
        environment = {{"BUILD_DIR", folder.Path() + "/build"},
                       {"PATH", folder.Path() + "/bin:" + (path ? path : "/usr/bin:/bin")}};
    }
    DemoProcess script({command}, folder.Path(), err, environment);
    ASSERT_TRUE(script.Started());
    pid_t demo = -1;
    std::string display;
    switch (c.moment) {
    case Moment::kPackageStep:
        ASSERT_TRUE(WaitForFile(folder.Path() + "/packages", script, 30s))
            << "no package step; " << ReadFile(err);
        break;
    case Moment::kBuild:
        ASSERT_TRUE(WaitForFile(folder.Path() + "/build/building", script, 60s))
            << "no build; " << ReadFile(err);
        break;
    case Moment::kServerStart: {
        const auto until = Clock::now() + 30s;
        while (script.Running() && Clock::now() < until && ChildNamed(script.Pid(), "Xvfb") < 0)
            std::this_thread::sleep_for(1ms);
        ASSERT_GT(ChildNamed(script.Pid(), "Xvfb"), 0) << "no server started; " << ReadFile(err);
        ASSERT_EQ(ChildNamed(script.Pid(), "veltrane"), -1) << "the demo started already";
        break;
    }
    case Moment::kPlaying: {
        display = c.display ? server->DisplayName() : PrivateDisplayNamedIn(err, script);
        ASSERT_FALSE(display.empty()) << "no private server named; " << ReadFile(err);
        const auto until = Clock::now() + 30s;
        while (script.Running() && Clock::now() < until) {
            // The script's child, or the script itself should it become
            // the demo.
            demo = Named(script.Pid(), "veltrane") ? script.Pid()
                                                   : ChildNamed(script.Pid(), "veltrane");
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
        break;
    }
    }
    ASSERT_TRUE(script.Running()) << ReadFile(err);
    const auto sent = Clock::now();
    ASSERT_EQ(kill(c.toGroup ? -script.Pid() : script.Pid(), c.signal), 0);
    // The limit only tells a script that waits for nothing from one that
    // ends.
    ASSERT_TRUE(script.WaitForExit(15s)) << "the script did not end; " << ReadFile(err);
    EXPECT_TRUE(script.WaitUntilNothingIsLeft(2s))
        << "something the script started outlived it; " << ReadFile(err);
    if (demo > 0) {
        EXPECT_FALSE(Alive(demo)) << "the demo outlived the script";
    }
    if (c.moment == Moment::kPlaying && !c.display) {
        Display* left = XOpenDisplay(display.c_str());
        EXPECT_EQ(left, nullptr) << "the private server outlived the script";
        if (left != nullptr) XCloseDisplay(left);
    }
    const int status = script.WaitStatus();
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal)
        << "the script ended with "
        << (WIFEXITED(status) ? "code " + std::to_string(WEXITSTATUS(status))
                              : "signal " + std::to_string(WTERMSIG(status)))
        << ", not by the signal; " << ReadFile(err);
    ::testing::Test::RecordProperty(std::string(c.name) + "_ms",
                   static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                        script.EndedAt() - sent).count()));
}

TEST(PlayScriptE2eTest, EndingAScriptEndsWhatItStartedAndThenTheScript) {
    const Case cases[] = {
        {"display_SIGTERM", false, Moment::kPlaying, true, SIGTERM, false},
        {"display_SIGINT_group", false, Moment::kPlaying, true, SIGINT, true},
        {"display_SIGINT", false, Moment::kPlaying, true, SIGINT, false},
        {"display_SIGHUP", false, Moment::kPlaying, true, SIGHUP, false},
        {"no_display_SIGTERM", false, Moment::kPlaying, false, SIGTERM, false},
        {"no_display_SIGHUP", false, Moment::kPlaying, false, SIGHUP, false},
        {"no_display_SIGINT_group", false, Moment::kPlaying, false, SIGINT, true},
        {"no_display_SIGINT", false, Moment::kPlaying, false, SIGINT, false},
        {"no_display_SIGQUIT", false, Moment::kPlaying, false, SIGQUIT, false},
        {"server_start_SIGINT", false, Moment::kServerStart, false, SIGINT, false},
        {"server_start_SIGQUIT", false, Moment::kServerStart, false, SIGQUIT, false},
        {"run_package_step_SIGINT", true, Moment::kPackageStep, false, SIGINT, false},
        {"run_package_step_SIGQUIT", true, Moment::kPackageStep, false, SIGQUIT, false},
        {"run_build_SIGTERM", true, Moment::kBuild, false, SIGTERM, false},
        {"run_build_SIGHUP", true, Moment::kBuild, false, SIGHUP, false},
        {"run_build_SIGINT", true, Moment::kBuild, false, SIGINT, false},
        {"run_build_SIGINT_group", true, Moment::kBuild, false, SIGINT, true},
    };
    std::ifstream data(kBuildDir + "/Data.bin");
    ASSERT_TRUE(data.good()) << "the build makes Data.bin next to the program";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EndTheScript(c);
    }
}

}  // namespace
