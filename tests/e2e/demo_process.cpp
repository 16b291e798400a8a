#include "tests/e2e/demo_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

namespace e2e {

using Clock = std::chrono::steady_clock;

namespace {

// Inherited by everything the program starts, whatever process group or
// session it moves to, so that nothing it started escapes the count of
// what is left.
constexpr char kMarkName[] = "VELTRANE_E2E_STARTED_BY";

// Live processes (not zombies, which only wait to be reaped by whoever
// adopted them) in the process group `group` or carrying `mark` in their
// environment.
std::vector<pid_t> LiveMembersOf(pid_t group, const std::string& mark) {
    std::vector<pid_t> live;
    const std::string marked = std::string(kMarkName) + "=" + mark;
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", ignored)) {
        const std::string name = entry.path().filename();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::ifstream stat(entry.path() / "stat");
        std::string text;
        if (!std::getline(stat, text)) continue;
        // After the command's name, which may hold anything up to its last
        // ')': the state, the parent and the group.
        const size_t close = text.rfind(')');
        if (close == std::string::npos) continue;
        std::istringstream fields(text.substr(close + 1));
        char state = 0;
        long parent = 0, pgrp = 0;
        if (!(fields >> state >> parent >> pgrp) || state == 'Z') continue;
        bool member = pgrp == group;
        std::ifstream environ(entry.path() / "environ");
        for (std::string variable; !member && std::getline(environ, variable, '\0');)
            member = variable == marked;
        if (member) live.push_back(static_cast<pid_t>(std::stol(name)));
    }
    return live;
}

}  // namespace

DemoProcess::DemoProcess(const std::string& workingDir, const std::string& errFile,
                         const std::vector<std::pair<std::string, std::string>>& environment)
    : DemoProcess(std::vector<std::string>{VELTRANE_BINARY}, workingDir, errFile, environment) {}

DemoProcess::DemoProcess(const std::vector<std::string>& command, const std::string& workingDir,
                         const std::string& errFile,
                         const std::vector<std::pair<std::string, std::string>>& environment,
                         const std::string& terminal) {
    if (command.empty()) return;
    static std::atomic<int> started{0};
    mark_ = std::to_string(getpid()) + "." + std::to_string(++started);
    std::vector<char*> argv;
    for (const std::string& arg : command) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    pid_ = fork();
    if (pid_ == 0) {
        // Ends with the test, should the test process die first.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // Signals as a shell starts a program: whatever the test runner
        // ignores, the demo must take care of itself.
        for (int sig : {SIGPIPE, SIGTERM, SIGINT, SIGQUIT, SIGHUP}) signal(sig, SIG_DFL);
        if (terminal.empty()) {
            setpgid(0, 0);
        } else {
            const int tty = setsid() < 0 ? -1 : open(terminal.c_str(), O_RDWR);
            if (tty < 0 || ioctl(tty, TIOCSCTTY, 0) != 0) _exit(127);
            dup2(tty, 0);
            dup2(tty, 1);
            if (tty > 2) close(tty);
        }
        if (chdir(workingDir.c_str()) != 0) _exit(127);
        const int fd = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0) dup2(fd, 2);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        setenv(kMarkName, mark_.c_str(), 1);
        for (const auto& [name, value] : environment) {
            if (value.empty())
                unsetenv(name.c_str());
            else
                setenv(name.c_str(), value.c_str(), 1);
        }
        execv(argv[0], argv.data());
        _exit(127);
    }
    // Also here, so that the group exists before the test signals it; a
    // session's leader makes its group itself, and could not once in one.
    if (pid_ > 0 && terminal.empty()) setpgid(pid_, pid_);
}

DemoProcess::~DemoProcess() {
    if (pid_ <= 0) return;
    // The group's number stays taken while any member lives, even after its
    // first member has been reaped, so this reaches only what the program
    // started.
    kill(-pid_, SIGKILL);
    for (pid_t left : LiveMembersOf(pid_, mark_)) kill(left, SIGKILL);
    if (!exited_) waitpid(pid_, nullptr, 0);
}

bool DemoProcess::Running() {
    Poll();
    return !exited_;
}

bool DemoProcess::WaitForExit(std::chrono::milliseconds limit) {
    const auto until = Clock::now() + limit;
    while (Running() && Clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return exited_;
}

bool DemoProcess::ExitedWithZero() const {
    return exited_ && WIFEXITED(status_) && WEXITSTATUS(status_) == 0;
}

bool DemoProcess::WaitUntilNothingIsLeft(std::chrono::milliseconds limit) {
    const auto until = Clock::now() + limit;
    for (;;) {
        Poll();
        if (exited_ && LiveMembersOf(pid_, mark_).empty()) return true;
        if (Clock::now() >= until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

void DemoProcess::Poll() {
    if (exited_ || pid_ <= 0) return;
    rusage usage = {};
    if (wait4(pid_, &status_, WNOHANG, &usage) == pid_) {
        exited_ = true;
        endedAt_ = Clock::now();
        peakKilobytes_ = usage.ru_maxrss;
    }
}

bool DemoProcess::FirstThreadRun(ThreadRun* run) {
    Poll();
    if (exited_ || pid_ <= 0) return false;
    // The process's flags, the 9th field of its stat line (the 7th after the
    // name), hold the kernel's "exiting" flag from the first step of its end.
    constexpr unsigned long kExiting = 0x4;
    std::ifstream stat("/proc/" + std::to_string(pid_) + "/stat");
    std::string text;
    if (!std::getline(stat, text)) return false;
    const size_t close = text.rfind(')');
    if (close == std::string::npos) return false;
    std::istringstream fields(text.substr(close + 1));
    std::string field;
    for (int i = 3; i <= 8 && fields >> field; ++i) {
    }
    unsigned long flags = 0;
    if (!(fields >> flags)) return false;
    // The first of schedstat's three numbers: time on a processor, in
    // nanoseconds.
    std::ifstream schedstat("/proc/" + std::to_string(pid_) + "/schedstat");
    long long nanoseconds = 0;
    if (!(schedstat >> nanoseconds)) return false;
    run->microseconds = nanoseconds / 1000;
    run->ending = (flags & kExiting) != 0;
    return true;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TempDir::TempDir() {
    char pattern[] = "/tmp/veltrane_e2eXXXXXX";
    if (mkdtemp(pattern) != nullptr) path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
}

}  // namespace e2e
