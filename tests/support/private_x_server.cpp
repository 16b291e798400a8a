#include "tests/support/private_x_server.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>
#include <thread>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace testsupport {

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// True once the window manager `manager` puts windows in frames: it takes
// charge of the screen (holds the redirection of the root window's children,
// which only one client may) before it reads its settings, and handles
// requests only after that. So a probe window, which names its own position
// so that twm places it without asking anyone, is shown once the screen is
// taken, and must end up in a frame. `manager` becomes -1 if it ends.
bool WindowManagerIsReady(const std::string& display, pid_t& manager,
                          std::chrono::steady_clock::time_point until) {
    Display* x = XOpenDisplay(display.c_str());
    if (x == nullptr) return false;
    const Window root = DefaultRootWindow(x);
    const Window probe = XCreateSimpleWindow(x, root, 0, 0, 8, 8, 0, 0, 0);
    XSizeHints position = {};
    position.flags = USPosition;
    XSetWMNormalHints(x, probe, &position);
    bool mapped = false, framed = false;
    while (!framed && std::chrono::steady_clock::now() < until) {
        if (waitpid(manager, nullptr, WNOHANG) == manager) {
            manager = -1;
            break;
        }
        if (!mapped) {
            XWindowAttributes attributes = {};
            if (XGetWindowAttributes(x, root, &attributes) &&
                (attributes.all_event_masks & SubstructureRedirectMask) != 0) {
                XMapWindow(x, probe);
                mapped = true;
            }
        } else {
            Window rootReturn, parent = 0, *children = nullptr;
            unsigned int count = 0;
            if (XQueryTree(x, probe, &rootReturn, &parent, &children, &count)) {
                if (children != nullptr) XFree(children);
                framed = parent != root;
            }
        }
        if (!framed) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    XDestroyWindow(x, probe);
    XCloseDisplay(x);
    return framed;
}

// twm asks the user to place a window that comes without a position unless
// told to place it by itself; nobody is there to click. Its fonts are the
// one the server has built in, as Xvfb may have no font files; twm ends at
// once when a font it names is missing.
constexpr char kTwmSettings[] =
    "RandomPlacement\nNoGrabServer\n"
    "TitleFont \"fixed\"\nResizeFont \"fixed\"\nMenuFont \"fixed\"\n"
    "IconFont \"fixed\"\nIconManagerFont \"fixed\"\n";

}  // namespace

PrivateXServer::PrivateXServer(const std::string& screen, bool withWindowManager,
                               XTransport transport, const std::vector<std::string>& options) {
    if (transport == XTransport::kLocal) {
        const std::string number = StartServer(screen, -1, options);
        if (!number.empty()) display_ = ":" + number;
    } else {
        // Xvfb takes no first number to search from: numbers are tried one
        // by one, from a place of this process's own so that tests side by
        // side rarely try the same ones.
        const int first = static_cast<int>(getpid() % 100);
        for (int i = 0; i < 100 && display_.empty(); ++i) {
            const std::string number = StartServer(screen, 100 + (first + i) % 100, options);
            if (!number.empty()) display_ = "127.0.0.1:" + number;
        }
    }
    if (withWindowManager && !display_.empty() && !StartWindowManager()) display_.clear();
}

std::string PrivateXServer::StartServer(const std::string& screen, int number,
                                        const std::vector<std::string>& options) {
    int fds[2];
    if (pipe(fds) != 0) return "";
    // -displayfd: the server takes the first free display number (or the one
    // given) and writes it to the pipe once it accepts connections.
    // -noreset: the server stays up between the test's connections instead of
    // resetting, and refusing them, whenever its last client leaves. Over TCP
    // it still lets only this host in.
    const std::string fd = std::to_string(fds[1]);
    std::vector<std::string> command = {"Xvfb"};
    if (number >= 0) command.push_back(":" + std::to_string(number));
    command.insert(command.end(), {"-displayfd", fd, "-screen", "0", screen});
    if (number >= 0)
        command.insert(command.end(), {"-listen", "tcp", "-noreset"});
    else
        command.insert(command.end(), {"-nolisten", "tcp", "-noreset"});
    command.insert(command.end(), options.begin(), options.end());
    std::vector<char*> argv;
    for (std::string& arg : command) argv.push_back(arg.data());
    argv.push_back(nullptr);
    const pid_t test = getpid();
    pid_ = fork();
    if (pid_ == 0) {
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        // The test may have ended before the line above took effect.
        if (getppid() != test) _exit(0);
        close(fds[0]);
        const int null = open("/dev/null", O_WRONLY);
        if (null >= 0) {
            dup2(null, 1);
            dup2(null, 2);
        }
        execvp(argv[0], argv.data());
        _exit(127);
    }
    close(fds[1]);
    if (pid_ < 0) {
        close(fds[0]);
        return "";
    }
    std::string taken;
    pollfd readable = {fds[0], POLLIN, 0};
    char c;
    while (poll(&readable, 1, 20000) == 1 && read(fds[0], &c, 1) == 1 && c != '\n') taken += c;
    close(fds[0]);
    if (taken.empty()) {
        // The number was taken, or the server could not start.
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
    return taken;
}

bool PrivateXServer::StartWindowManager() {
    char settings[] = "/tmp/veltrane_twmrcXXXXXX";
    const int fd = mkstemp(settings);
    if (fd < 0) return false;
    settings_ = settings;
    const bool written = write(fd, kTwmSettings, sizeof(kTwmSettings) - 1) ==
                         static_cast<ssize_t>(sizeof(kTwmSettings) - 1);
    close(fd);
    if (written) {
        windowManager_ = fork();
        if (windowManager_ == 0) {
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            const int null = open("/dev/null", O_WRONLY);
            if (null >= 0) {
                dup2(null, 1);
                dup2(null, 2);
            }
            execlp("twm", "twm", "-display", display_.c_str(), "-f", settings,
                   static_cast<char*>(nullptr));
            _exit(127);
        }
    }
    return windowManager_ > 0 &&
           WindowManagerIsReady(display_, windowManager_, Clock::now() + 30s);
}

PrivateXServer::~PrivateXServer() {
    if (windowManager_ > 0) {
        kill(windowManager_, SIGTERM);
        waitpid(windowManager_, nullptr, 0);
    }
    // Kept while the manager runs: it reads them only after it has taken
    // charge of the screen.
    if (!settings_.empty()) unlink(settings_.c_str());
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
}

void PrivateXServer::Kill() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
}

}  // namespace testsupport
