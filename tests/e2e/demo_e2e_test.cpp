// The real program, started as a person would start it, on the X server of
// the test run: it shows frames, leaves on Escape or when its window is
// closed, and reports a missing data file in a message box. Key presses go
// through xdotool, as from a keyboard; the screen is read back from the
// root window.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/png_writer.h"

// Last: the X headers define macros (None, Status) that clash with names
// in the headers above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// The program in a working directory of the test's choosing, with its
// standard error going to a file and sound through SDL's dummy driver.
class DemoProcess {
public:
    DemoProcess(const std::string& workingDir, const std::string& errFile) {
        pid_ = fork();
        if (pid_ == 0) {
            // Ends with the test, should the test process die first.
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (chdir(workingDir.c_str()) != 0) _exit(127);
            const int fd = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (fd >= 0) dup2(fd, 2);
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            execl(VELTRANE_BINARY, VELTRANE_BINARY, static_cast<char*>(nullptr));
            _exit(127);
        }
    }
    ~DemoProcess() {
        if (pid_ > 0 && !exited_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    bool started() const { return pid_ > 0; }
    bool Running() {
        Poll();
        return !exited_;
    }
    // True when the process ended within `limit`; its status is then known.
    bool WaitForExit(std::chrono::milliseconds limit) {
        const auto until = Clock::now() + limit;
        while (Running() && Clock::now() < until) std::this_thread::sleep_for(20ms);
        return exited_;
    }
    bool ExitedWithZero() const {
        return exited_ && WIFEXITED(status_) && WEXITSTATUS(status_) == 0;
    }
    int status() const { return status_; }

private:
    void Poll() {
        if (exited_ || pid_ <= 0) return;
        if (waitpid(pid_, &status_, WNOHANG) == pid_) exited_ = true;
    }
    pid_t pid_ = -1;
    int status_ = 0;
    bool exited_ = false;
};

bool Xdotool(const std::string& args) {
    return std::system(("timeout 10 xdotool " + args + " >/dev/null 2>&1").c_str()) == 0;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class DemoE2eTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The program's window comes and goes under the test: a request on a
        // window that just went away is an error to retry, not a reason for
        // Xlib to end the test process.
        XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
        display_ = XOpenDisplay(nullptr);
        // The test run provides an X server; without one this test fails.
        ASSERT_NE(display_, nullptr) << "no X display";
        std::ifstream data(std::string(VELTRANE_BUILD_DIR) + "/Data.bin");
        ASSERT_TRUE(data.good()) << "the build makes Data.bin next to the program";
    }
    void TearDown() override {
        if (display_ != nullptr) XCloseDisplay(display_);
    }

    // A top-level window whose name is exactly `name`, or 0.
    Window FindWindow(const char* name) {
        Window rootReturn, parent, *children = nullptr;
        unsigned int count = 0;
        Window found = 0;
        if (!XQueryTree(display_, DefaultRootWindow(display_), &rootReturn, &parent, &children,
                        &count))
            return 0;
        for (unsigned int i = 0; i < count && found == 0; ++i) {
            // The name's bytes whatever its encoding: the message box stores
            // it as UTF-8, which XFetchName does not hand out.
            XTextProperty title = {};
            if (XGetWMName(display_, children[i], &title) && title.value != nullptr) {
                if (std::string(reinterpret_cast<const char*>(title.value), title.nitems) == name)
                    found = children[i];
                XFree(title.value);
            }
        }
        if (children != nullptr) XFree(children);
        return found;
    }

    Window WaitForWindow(DemoProcess& demo, const char* name) {
        const auto until = Clock::now() + 30s;
        while (demo.Running() && Clock::now() < until) {
            if (Window w = FindWindow(name)) return w;
            std::this_thread::sleep_for(100ms);
        }
        return 0;
    }

    // A window's pixels as top-down RGB bytes; empty when it cannot be read.
    std::vector<uint8_t> Grab(Window window, int& width, int& height) {
        std::vector<uint8_t> rgb;
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(display_, window, &attributes)) return rgb;
        // A window that is not (yet, or any more) on screen cannot be read.
        if (attributes.map_state != IsViewable) return rgb;
        width = attributes.width;
        height = attributes.height;
        XImage* image = XGetImage(display_, window, 0, 0, width, height, AllPlanes, ZPixmap);
        if (image == nullptr) return rgb;
        rgb.reserve(static_cast<size_t>(width) * height * 3);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const unsigned long p = XGetPixel(image, x, y);
                rgb.push_back(static_cast<uint8_t>((p & image->red_mask) >> 16));
                rgb.push_back(static_cast<uint8_t>((p & image->green_mask) >> 8));
                rgb.push_back(static_cast<uint8_t>(p & image->blue_mask));
            }
        XDestroyImage(image);
        return rgb;
    }

    // A drawn picture: a good part of the pixels lit and many colours, which
    // neither an empty window nor the server's two-colour background has.
    static bool LooksLikeAPicture(const std::vector<uint8_t>& rgb) {
        if (rgb.empty()) return false;
        size_t lit = 0;
        std::set<uint32_t> colours;
        for (size_t i = 0; i + 2 < rgb.size(); i += 3) {
            lit += (rgb[i] | rgb[i + 1] | rgb[i + 2]) > 8;
            if (colours.size() < 64) colours.insert(rgb[i] << 16 | rgb[i + 1] << 8 | rgb[i + 2]);
        }
        return lit * 5 > rgb.size() / 3 && colours.size() >= 64;
    }

    // Waits until the demo's window shows a drawn picture; saves it for a
    // person to look at.
    bool WaitForPicture(DemoProcess& demo, const std::string& png) {
        const Window window = WaitForWindow(demo, "Veltrane");
        if (window == 0) return false;
        const auto until = Clock::now() + 30s;
        while (demo.Running() && Clock::now() < until) {
            int w = 0, h = 0;
            const std::vector<uint8_t> rgb = Grab(window, w, h);
            if (LooksLikeAPicture(rgb)) {
                testsupport::WritePng(png.c_str(), w, h, rgb.data(), 3);
                return true;
            }
            std::this_thread::sleep_for(200ms);
        }
        return false;
    }

    Display* display_ = nullptr;
};

TEST_F(DemoE2eTest, ShowsFramesAndLeavesOnEscape) {
    const std::string err = std::string(VELTRANE_BUILD_DIR) + "/e2e_escape_stderr.txt";
    DemoProcess demo(VELTRANE_BUILD_DIR, err);
    ASSERT_TRUE(demo.started());
    ASSERT_TRUE(WaitForPicture(demo, std::string(VELTRANE_BUILD_DIR) + "/e2e_first_picture.png"))
        << "no picture on screen; stderr: " << ReadFile(err);
    // Still running some seconds in: nothing ended it but us.
    std::this_thread::sleep_for(2s);
    ASSERT_TRUE(demo.Running());
    ASSERT_TRUE(Xdotool("key Escape"));
    ASSERT_TRUE(demo.WaitForExit(15s)) << "Escape did not end the demo";
    EXPECT_TRUE(demo.ExitedWithZero()) << demo.status();
    EXPECT_EQ(ReadFile(err), "");
}

// A window manager's close request: the client message every window
// system sends to the window it wants closed.
TEST_F(DemoE2eTest, LeavesWhenItsWindowIsClosed) {
    const std::string err = std::string(VELTRANE_BUILD_DIR) + "/e2e_close_stderr.txt";
    DemoProcess demo(VELTRANE_BUILD_DIR, err);
    ASSERT_TRUE(demo.started());
    ASSERT_TRUE(WaitForPicture(demo, std::string(VELTRANE_BUILD_DIR) + "/e2e_close_picture.png"));
    const Window window = WaitForWindow(demo, "Veltrane");
    ASSERT_NE(window, 0u);
    XEvent close = {};
    close.xclient.type = ClientMessage;
    close.xclient.window = window;
    close.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
    close.xclient.format = 32;
    close.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
    close.xclient.data.l[1] = CurrentTime;
    XSendEvent(display_, window, False, NoEventMask, &close);
    XFlush(display_);
    ASSERT_TRUE(demo.WaitForExit(15s)) << "closing the window did not end the demo";
    EXPECT_TRUE(demo.ExitedWithZero()) << demo.status();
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
        ASSERT_TRUE(demo.started());
        const Window box = WaitForWindow(demo, "ERROR");
        if (box != 0) {
            // The box's one button answers Return, sent to the box itself:
            // without a window manager nothing gives it the focus.
            ASSERT_TRUE(Xdotool("key --window " + std::to_string(box) + " Return"));
            ASSERT_TRUE(demo.WaitForExit(15s)) << "the confirmed box did not end the demo";
        } else {
            ASSERT_TRUE(demo.WaitForExit(15s));
            EXPECT_NE(ReadFile(err).find("Can't load demo's data file"), std::string::npos)
                << ReadFile(err);
        }
        EXPECT_TRUE(demo.ExitedWithZero()) << demo.status();
    }
    std::remove(err.c_str());
    rmdir(dir.c_str());
}

}  // namespace
