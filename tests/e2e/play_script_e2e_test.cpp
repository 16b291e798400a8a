// scripts/play, the demo's launcher, and scripts/run, which installs, builds
// and then plays through it, ended by a signal: a launcher's SIGTERM, a
// closed terminal's SIGHUP, Ctrl-C's SIGINT or Ctrl-\'s SIGQUIT, to the
// whole foreground group or to the script alone, while the demo plays, while
// the private X server starts, during the package step or during the build.
// Nothing the script started is left once it has ended (the demo, the
// private X server, cmake, make and what they run, which take their time to
// end and say so; an apt-get command under way is let end first), nothing
// more is said, and the script itself ends by that signal, so that a
// calling shell or loop stops too; a SIGKILL to its group leaves nothing
// either, soon after. Played with the display of a server of the test's
// own, and with none at all; scripts/run builds a stand-in project from a
// copy of the scripts, whose build waits as a compile does, until the test
// lets it make a stand-in demo. On a terminal with `stty tostop` (a
// pseudo-terminal of the test's own, Ctrl-C typed) no step is stopped by
// its output. Ctrl-Z typed at an interactive bash during the build stops
// everything the script started; `fg` or `bg` goes on with all of it, and
// `kill -9` on the stopped job leaves nothing. Run by a user without root
// and without a working sudo, with a package missing, scripts/run names it
// and the command that installs it as root, and fails before building.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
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

// The state of the process `pid` as the kernel shows it ('R', 'S', 'T' when
// stopped, 'Z' when it only waits to be reaped...), or 0 once it is gone.
char StateOf(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text;
    if (!std::getline(stat, text)) return 0;
    const size_t close = text.rfind(')');
    return close != std::string::npos && close + 2 < text.size() ? text[close + 2] : 0;
}

// True while the process `pid` runs (a zombie only waits to be reaped).
bool Alive(pid_t pid) {
    const char state = StateOf(pid);
    return state != 0 && state != 'Z';
}

// The live processes but `except` whose environment holds `variable`
// ("NAME=value"), each with how long its threads have run on a processor so
// far, in nanoseconds.
std::map<pid_t, long long> RunTimesOfThoseWith(const std::string& variable, pid_t except) {
    std::map<pid_t, long long> found;
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", ignored)) {
        const std::string name = entry.path().filename();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        const pid_t pid = static_cast<pid_t>(std::stol(name));
        if (pid == except || !Alive(pid)) continue;
        std::ifstream environ(entry.path() / "environ");
        bool holds = false;
        for (std::string text; !holds && std::getline(environ, text, '\0');) holds = text == variable;
        if (!holds) continue;
        long long total = 0;
        for (const auto& task : std::filesystem::directory_iterator(entry.path() / "task", ignored)) {
            std::ifstream schedstat(task.path() / "schedstat");
            long long nanoseconds = 0;
            if (schedstat >> nanoseconds) total += nanoseconds;
        }
        found[pid] = total;
    }
    return found;
}

// The processes of `runTimes` by number, name and state, for a failure's
// message.
std::string Listed(const std::map<pid_t, long long>& runTimes) {
    std::string list;
    for (const auto& [pid, nanoseconds] : runTimes) {
        std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
        std::string name = "(gone)";
        std::getline(comm, name);
        const char state = StateOf(pid);
        list += std::to_string(pid) + " " + name + " " + (state ? std::string(1, state) : "") +
                " " + std::to_string(nanoseconds) + " ns; ";
    }
    return list;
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

// Writes an executable shell script.
bool WriteProgram(const std::string& path, const std::string& text) {
    std::ofstream(path) << "#!/bin/sh\n" << text;
    std::error_code error;
    std::filesystem::permissions(path, std::filesystem::perms::all, error);
    return !error;
}

// What the stand-in build's compile says when a SIGTERM has ended it.
const std::string kCompileEnded = "The stand-in compile was ended.";

// A project in `root` for scripts/run: a copy of the scripts, and a build
// whose one target, the demo's name, runs a stand-in compile and then makes a
// stand-in demo in the build folder, which writes a line to its output, marks
// that it plays and waits. The compile marks in the build folder that it
// runs and goes on, polling, until the file "go" is in `root`; a SIGTERM
// ends it half a second later, with a line on its standard error, as make
// and its jobs take their time to end and say so. `bin` holds a package
// query that marks `root` and takes its time, so that the package step can
// be caught, and that reports `missing`, if not empty, as not installed; and
// an apt-get that marks `root` as each of its commands starts and, a second
// later, ends.
bool MakeStandInProject(const std::string& root, const std::string& missing) {
    namespace fs = std::filesystem;
    std::error_code error;
    fs::copy(kScripts, root + "/scripts", fs::copy_options::recursive, error);
    if (error) return false;
    std::ofstream(root + "/CMakeLists.txt")
        << "cmake_minimum_required(VERSION 3.25)\n"
           "project(stand_in NONE)\n"
           "add_custom_target(veltrane COMMAND ${CMAKE_SOURCE_DIR}/compile\n"
           "  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/demo veltrane)\n";
    fs::create_directories(root + "/bin", error);
    return !error && fs::exists(root + "/CMakeLists.txt") &&
           WriteProgram(root + "/compile",
                        "trap 'sleep 0.5; echo \"" + kCompileEnded + "\" >&2; exit 143' TERM\n"
                        "touch building\n"
                        "while [ ! -e '" + root + "/go' ]; do sleep 0.1; done\n") &&
           WriteProgram(root + "/demo", "echo 'The stand-in demo plays.'\ntouch playing\n"
                                        "exec sleep 600\n") &&
           WriteProgram(root + "/bin/dpkg-query",
                        "touch '" + root + "/packages'\nsleep 0.2\nfor last; do :; done\n"
                        "if [ -n '" + missing + "' ] && [ \"$last\" = '" + missing +
                            "' ]; then exit 1; fi\n"
                        "exec /usr/bin/dpkg-query \"$@\"\n") &&
           WriteProgram(root + "/bin/apt-get", "touch '" + root + "'/apt-\"$1\"-started\nsleep 1\n"
                                               "touch '" + root + "'/apt-\"$1\"-ended\n");
}

// A folder in `into` holding the programs of the folders of `path`, as links,
// the first of each name as a search of `path` finds it, but sudo: a PATH
// without it.
std::string PathWithoutSudo(const std::string& path, const std::string& into) {
    namespace fs = std::filesystem;
    std::error_code ignored;
    fs::create_directories(into, ignored);
    std::istringstream folders(path);
    for (std::string folder; std::getline(folders, folder, ':');) {
        for (const auto& entry : fs::directory_iterator(folder, ignored)) {
            if (entry.path().filename() != "sudo")
                fs::create_symlink(entry.path(), into / entry.path().filename(), ignored);
        }
    }
    return into;
}

// A pseudo-terminal with `stty tostop`, acting as the terminal a person
// types into: what is written to it is kept, and a key typed (Ctrl-C, Ctrl-\)
// sends its signal to the terminal's foreground process group.
class Terminal {
public:
    Terminal() {
        master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) return;
        const char* name = ptsname(master_);
        // Kept open, so that the terminal and its modes last between programs.
        if (name == nullptr || (slave_ = open(name, O_RDWR | O_NOCTTY | O_CLOEXEC)) < 0) return;
        termios modes;
        if (tcgetattr(slave_, &modes) != 0) return;
        modes.c_lflag |= TOSTOP;
        if (tcsetattr(slave_, TCSANOW, &modes) != 0) return;
        device_ = name;
        reader_ = std::thread([this] { Read(); });
    }
    ~Terminal() {
        stop_ = true;
        if (reader_.joinable()) reader_.join();
        if (slave_ >= 0) close(slave_);
        if (master_ >= 0) close(master_);
    }
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;

    // Empty when no terminal could be made.
    const std::string& Device() const { return device_; }
    bool Type(char key) { return write(master_, &key, 1) == 1; }
    bool Type(const std::string& text) {
        return write(master_, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    }
    std::string Output() {
        std::lock_guard<std::mutex> lock(mutex_);
        return output_;
    }

private:
    // Read as it comes, so that no writer waits for room.
    void Read() {
        while (!stop_) {
            pollfd ready = {master_, POLLIN, 0};
            if (poll(&ready, 1, 20) <= 0) continue;
            char buffer[4096];
            const ssize_t n = read(master_, buffer, sizeof buffer);
            if (n > 0) {
                std::lock_guard<std::mutex> lock(mutex_);
                output_.append(buffer, static_cast<size_t>(n));
            }
        }
    }
    int master_ = -1, slave_ = -1;
    std::string device_;
    std::atomic<bool> stop_{false};
    std::thread reader_;
    std::mutex mutex_;
    std::string output_;
};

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
    kPackageStep,    // scripts/run checks or installs packages
    kBuild,          // scripts/run's build: cmake, make and what they run
    kServerStart,    // scripts/play waits for its private X server
    kPlaying,        // the demo's first frames are drawn
    kStandInPlays,   // scripts/run built a stand-in demo, which plays
    kInstall,        // scripts/run updates the package lists, to install a
                     // missing package
    kNoRootNoSudo,   // none: scripts/run, run by a user without root and
                     // without sudo, finds a package missing and ends
    kNoRootSudoFails,  // the same with a sudo that fails
};
// Who gets the signal.
enum class To {
    kScript,
    kGroup,     // as an IDE's stop button or a CI time-out sends SIGKILL
    kTerminal,  // the script runs on a terminal with `stty tostop`, where
                // Ctrl-C (SIGINT) or Ctrl-\ (SIGQUIT) is typed
};
struct Case {
    const char* name;
    bool run;      // scripts/run rather than scripts/play
    Moment moment;
    bool display;  // false: no DISPLAY, the script starts a server
    int signal;    // 0: none, the script ends by itself
    To to;
};

// The package the no-root cases report as not installed.
const std::string kMissing = "xfonts-base";

// Checks how scripts/run, run without root and without a working sudo,
// ended: by itself, with a failure, naming the missing package and the
// command that installs it as root, and before building anything.
void CheckNoRootEnding(DemoProcess& script, const std::string& root, const std::string& err) {
    ASSERT_TRUE(script.WaitForExit(30s)) << "the script did not end; " << ReadFile(err);
    EXPECT_TRUE(script.WaitUntilNothingIsLeft(2s))
        << "something the script started outlived it; " << ReadFile(err);
    const int status = script.WaitStatus();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 0)
        << "the script did not fail; " << ReadFile(err);
    const std::string said = ReadFile(err);
    EXPECT_NE(said.find("Missing packages: " + kMissing), std::string::npos) << said;
    EXPECT_NE(said.find("su -c 'apt-get update && apt-get install " + kMissing + "'"),
              std::string::npos) << said;
    EXPECT_FALSE(std::filesystem::exists(root + "/build")) << "the script built; " << said;
}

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
    std::vector<std::string> command = {kScripts + "/play"};
    const bool noRoot = c.moment == Moment::kNoRootNoSudo || c.moment == Moment::kNoRootSudoFails;
    if (c.run) {
        ASSERT_TRUE(MakeStandInProject(folder.Path(),
                                       noRoot || c.moment == Moment::kInstall ? kMissing : ""));
        // The build ends at once.
        if (c.moment == Moment::kStandInPlays) std::ofstream(folder.Path() + "/go");
        command = {folder.Path() + "/scripts/run"};
        const char* given = getenv("PATH");
        std::string path = given ? given : "/usr/bin:/bin";
        if (noRoot) {
            path = PathWithoutSudo(path, folder.Path() + "/path");
            if (c.moment == Moment::kNoRootSudoFails) {
                ASSERT_TRUE(WriteProgram(folder.Path() + "/bin/sudo",
                                         "echo 'sudo: a password is required' >&2\nexit 1\n"));
            }
            // Nobody's: the script could build there, were it to try.
            ASSERT_EQ(chown(folder.Path().c_str(), 65534, 65534), 0);
            command.insert(command.begin(), {"/usr/bin/setpriv", "--reuid=65534",
                                             "--regid=65534", "--clear-groups", "--"});
        }
        environment = {{"BUILD_DIR", folder.Path() + "/build"},
                       {"PATH", folder.Path() + "/bin:" + path}};
    }
    std::unique_ptr<Terminal> terminal;
    if (c.to == To::kTerminal) {
        terminal = std::make_unique<Terminal>();
        ASSERT_FALSE(terminal->Device().empty()) << "no pseudo-terminal";
    }
    DemoProcess script(command, folder.Path(), err, environment,
                       terminal ? terminal->Device() : "");
    ASSERT_TRUE(script.Started());
    // What the script and its steps said.
    const auto said = [&] {
        return ReadFile(err) + (terminal ? "; on the terminal: " + terminal->Output() : "");
    };
    if (noRoot) {
        CheckNoRootEnding(script, folder.Path(), err);
        return;
    }
    pid_t demo = -1;
    std::string display;
    switch (c.moment) {
    case Moment::kPackageStep:
        ASSERT_TRUE(WaitForFile(folder.Path() + "/packages", script, 30s))
            << "no package step; " << ReadFile(err);
        break;
    case Moment::kBuild:
        ASSERT_TRUE(WaitForFile(folder.Path() + "/build/building", script, 60s))
            << "no build; " << said();
        break;
    case Moment::kStandInPlays:
        ASSERT_TRUE(WaitForFile(folder.Path() + "/build/playing", script, 90s))
            << "the stand-in demo did not play; " << said();
        break;
    case Moment::kInstall:
        ASSERT_TRUE(WaitForFile(folder.Path() + "/apt-update-started", script, 30s))
            << "no install; " << said();
        break;
    case Moment::kNoRootNoSudo:
    case Moment::kNoRootSudoFails:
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
    if (terminal) {
        // The step writes there: the terminal is what it is tested on.
        const std::string line = c.moment == Moment::kStandInPlays ? "The stand-in demo plays."
                                                                   : "Build files have been written";
        const auto until = Clock::now() + 5s;
        while (terminal->Output().find(line) == std::string::npos && Clock::now() < until)
            std::this_thread::sleep_for(20ms);
        ASSERT_NE(terminal->Output().find(line), std::string::npos) << said();
    }
    ASSERT_TRUE(script.Running()) << said();
    const auto sent = Clock::now();
    if (c.to == To::kTerminal) {
        ASSERT_TRUE(c.signal == SIGINT || c.signal == SIGQUIT);
        ASSERT_TRUE(terminal->Type(c.signal == SIGINT ? '\x03' : '\x1c'));
    } else {
        ASSERT_EQ(kill(c.to == To::kGroup ? -script.Pid() : script.Pid(), c.signal), 0);
    }
    // The limit only tells a script that waits for nothing from one that
    // ends.
    ASSERT_TRUE(script.WaitForExit(15s)) << "the script did not end; " << said();
    const std::string saidByTheEnd = said();
    // A SIGKILL leaves the build to end once the script is gone; any other
    // signal ends everything before the script.
    EXPECT_TRUE(script.WaitUntilNothingIsLeft(c.signal == SIGKILL ? 2s : 0ms))
        << "something the script started outlived it; " << said();
    if (c.moment == Moment::kBuild && c.signal != SIGKILL) {
        EXPECT_NE(saidByTheEnd.find(kCompileEnded), std::string::npos)
            << "the script did not wait for the build to end; " << saidByTheEnd;
    }
    if (terminal) {
        // Time for anything left to say more.
        std::this_thread::sleep_for(700ms);
        EXPECT_EQ(said(), saidByTheEnd) << "something was said once the script had ended";
    }
    if (demo > 0) {
        EXPECT_FALSE(Alive(demo)) << "the demo outlived the script";
    }
    if (c.moment == Moment::kInstall) {
        // apt-get cut off half-way would leave packages half-installed.
        EXPECT_TRUE(std::filesystem::exists(folder.Path() + "/apt-update-ended"))
            << "the apt-get command under way was cut off";
        EXPECT_FALSE(std::filesystem::exists(folder.Path() + "/apt-install-started"))
            << "the install went on after the signal";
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
        << ", not by the signal; " << said();
    ::testing::Test::RecordProperty(std::string(c.name) + "_ms",
                   static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                        script.EndedAt() - sent).count()));
}

TEST(PlayScriptE2eTest, EndingAScriptEndsWhatItStartedAndThenTheScript) {
    const Case cases[] = {
        {"display_SIGTERM", false, Moment::kPlaying, true, SIGTERM, To::kScript},
        {"display_SIGINT_group", false, Moment::kPlaying, true, SIGINT, To::kGroup},
        {"display_SIGINT", false, Moment::kPlaying, true, SIGINT, To::kScript},
        {"display_SIGHUP", false, Moment::kPlaying, true, SIGHUP, To::kScript},
        {"no_display_SIGTERM", false, Moment::kPlaying, false, SIGTERM, To::kScript},
        {"no_display_SIGHUP", false, Moment::kPlaying, false, SIGHUP, To::kScript},
        {"no_display_SIGINT_group", false, Moment::kPlaying, false, SIGINT, To::kGroup},
        {"no_display_SIGINT", false, Moment::kPlaying, false, SIGINT, To::kScript},
        {"no_display_SIGQUIT", false, Moment::kPlaying, false, SIGQUIT, To::kScript},
        {"server_start_SIGINT", false, Moment::kServerStart, false, SIGINT, To::kScript},
        {"server_start_SIGQUIT", false, Moment::kServerStart, false, SIGQUIT, To::kScript},
        {"run_package_step_SIGINT", true, Moment::kPackageStep, false, SIGINT, To::kScript},
        {"run_package_step_SIGQUIT", true, Moment::kPackageStep, false, SIGQUIT, To::kScript},
        {"run_install_SIGTERM", true, Moment::kInstall, false, SIGTERM, To::kScript},
        {"run_build_SIGTERM", true, Moment::kBuild, false, SIGTERM, To::kScript},
        {"run_build_SIGHUP", true, Moment::kBuild, false, SIGHUP, To::kScript},
        {"run_build_SIGINT", true, Moment::kBuild, false, SIGINT, To::kScript},
        {"run_build_SIGINT_group", true, Moment::kBuild, false, SIGINT, To::kGroup},
        {"run_build_SIGKILL_group", true, Moment::kBuild, false, SIGKILL, To::kGroup},
        {"run_tostop_build_ctrl_c", true, Moment::kBuild, false, SIGINT, To::kTerminal},
        {"run_tostop_playing_ctrl_c", true, Moment::kStandInPlays, false, SIGINT, To::kTerminal},
        {"run_no_root_no_sudo", true, Moment::kNoRootNoSudo, false, 0, To::kScript},
        {"run_no_root_sudo_fails", true, Moment::kNoRootSudoFails, false, 0, To::kScript},
    };
    std::ifstream data(kBuildDir + "/Data.bin");
    ASSERT_TRUE(data.good()) << "the build makes Data.bin next to the program";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EndTheScript(c);
    }
}

// What the shell is told once Ctrl-Z has stopped the script's job.
enum class Then {
    kFg,    // `fg`
    kBg,    // `bg`, and `fg` once the build has ended (the demo, in the
            // background, stops as it writes to the terminal under
            // `stty tostop`)
    kKill,  // `kill -9 %1`: the script dies stopped
};
struct StopCase {
    const char* name;
    Then then;
};

// Waits up to `limit` for `done` while `shell` runs.
template <typename Done>
bool WaitUntil(Done done, DemoProcess& shell, std::chrono::seconds limit) {
    const auto until = Clock::now() + limit;
    while (!done() && shell.Running() && Clock::now() < until) std::this_thread::sleep_for(5ms);
    return done();
}

// Runs scripts/run from an interactive bash on a terminal with `stty tostop`,
// as a person does, types Ctrl-Z during the build, checks that everything
// the script started stops, then goes on as the case says; a failed
// assertion ends only this case.
void StopTheBuild(const StopCase& c) {
    e2e::TempDir folder;
    ASSERT_FALSE(folder.Path().empty());
    ASSERT_TRUE(MakeStandInProject(folder.Path(), ""));
    Terminal terminal;
    ASSERT_FALSE(terminal.Device().empty()) << "no pseudo-terminal";
    const std::string err = folder.Path() + "/stderr.txt", build = folder.Path() + "/build";
    const char* given = getenv("PATH");
    DemoProcess shell({"/bin/bash", "--norc", "--noprofile", "--noediting", "-i"}, folder.Path(),
                      err,
                      {{"BUILD_DIR", build},
                       {"PATH", folder.Path() + "/bin:" + (given ? given : "/usr/bin:/bin")},
                       {"HISTFILE", folder.Path() + "/history"}},
                      terminal.Device());
    ASSERT_TRUE(shell.Started());
    // Everything the shell starts carries it.
    const std::string started = "BUILD_DIR=" + build;
    const auto said = [&] { return ReadFile(err) + "; on the terminal: " + terminal.Output(); };
    ASSERT_TRUE(terminal.Type("scripts/run\n"));
    ASSERT_TRUE(WaitForFile(build + "/building", shell, 60s)) << "no build; " << said();
    const pid_t script = ChildNamed(shell.Pid(), "bash");
    ASSERT_GT(script, 0) << said();

    const auto typed = Clock::now();
    ASSERT_TRUE(terminal.Type('\x1a'));
    ASSERT_TRUE(WaitUntil([&] { return StateOf(script) == 'T'; }, shell, 1s))
        << "the script did not stop; " << said();
    // From a second after Ctrl-Z, nothing the script started runs or starts
    // anything, and the build does not end, though it may now.
    std::this_thread::sleep_until(typed + 1s);
    const auto stopped = RunTimesOfThoseWith(started, shell.Pid());
    std::ofstream(folder.Path() + "/go");
    std::this_thread::sleep_for(1s);
    const auto later = RunTimesOfThoseWith(started, shell.Pid());
    EXPECT_EQ(later, stopped) << "something the script started went on: " << Listed(stopped)
                              << "and then " << Listed(later);
    EXPECT_FALSE(std::filesystem::exists(build + "/veltrane")) << "the build went on";

    if (c.then == Then::kKill) {
        ASSERT_TRUE(terminal.Type("kill -9 %1\n"));
        ASSERT_TRUE(WaitUntil([&] { return !Alive(script); }, shell, 5s)) << said();
        EXPECT_TRUE(WaitUntil([&] { return RunTimesOfThoseWith(started, shell.Pid()).empty(); },
                              shell, 2s))
            << "something the script started outlived it: "
            << Listed(RunTimesOfThoseWith(started, shell.Pid())) << said();
        return;
    }
    if (c.then == Then::kBg) {
        ASSERT_TRUE(terminal.Type("bg\n"));
        ASSERT_TRUE(WaitForFile(build + "/veltrane", shell, 30s))
            << "the build did not go on in the background; " << said();
    }
    ASSERT_TRUE(terminal.Type("fg\n"));
    ASSERT_TRUE(WaitForFile(build + "/playing", shell, 60s))
        << "the stand-in demo did not play; " << said();
    // Ctrl-C still ends everything, and then the script, by SIGINT.
    ASSERT_TRUE(terminal.Type('\x03'));
    ASSERT_TRUE(WaitUntil([&] { return !Alive(script); }, shell, 15s))
        << "the script did not end; " << said();
    const auto left = RunTimesOfThoseWith(started, shell.Pid());
    EXPECT_TRUE(left.empty()) << "something the script started outlived it: " << Listed(left);
    ASSERT_TRUE(terminal.Type("echo \"status $?\"\n"));
    EXPECT_TRUE(WaitUntil(
        [&] { return terminal.Output().find("status 130") != std::string::npos; }, shell, 5s))
        << said();
}

TEST(PlayScriptE2eTest, CtrlZAtTheBuildStopsAllOfItAndTheShellGoesOnWithIt) {
    const StopCase cases[] = {
        {"fg", Then::kFg},
        {"bg", Then::kBg},
        {"kill", Then::kKill},
    };
    for (const StopCase& c : cases) {
        SCOPED_TRACE(c.name);
        StopTheBuild(c);
    }
}

}  // namespace
