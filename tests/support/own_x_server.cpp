// Linked into every test program that draws: before its first test, the
// program starts an X server of its own (Xvfb, 640x480x24, no window manager:
// the screen the demo is made for) and points DISPLAY at it, whatever DISPLAY
// held. So a plain `ctest` from a desktop neither shows its windows there nor
// depends on that screen's size, its window manager or its mode switches.
// The server ends with the program (the kernel signals it when its parent
// goes), never from inside the run: a test program whose display vanished
// before its own exit would end with Xlib's error instead of its result.

#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/support/private_x_server.h"

namespace {

// Never deleted: see above. A global, not a member of the environment that
// GoogleTest deletes at its end, so the server stays reachable to the last
// (a leak checker counts a pointer lost with its holder as a leak).
testsupport::PrivateXServer* g_server = nullptr;

class OwnXServer : public ::testing::Environment {
public:
    void SetUp() override {
        g_server = new testsupport::PrivateXServer("640x480x24");
        ASSERT_FALSE(g_server->DisplayName().empty()) << "Xvfb did not start";
        setenv("DISPLAY", g_server->DisplayName().c_str(), 1);
        // Nor a Wayland compositor of the desktop: SDL might take it first.
        unsetenv("WAYLAND_DISPLAY");
        // Mesa's software renderer whatever graphics card the machine has:
        // the renderer the tests' expected pixels and states hold for.
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    }
};

// Environments are set up only when tests run, not when ctest lists them.
::testing::Environment* const g_ownXServer = ::testing::AddGlobalTestEnvironment(new OwnXServer);

}  // namespace
