#pragma once
// A clean extension loader for every test: program-start state, the fake
// GL answering a version and an extension string, and the win32 layer's
// wglGetProcAddress answering from a script through its testing seam.
// Helpers read the look-ups, flags and pointers by name.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "glext/glext.h"
#include "glext/glext_local.h"
#include "platform/win32/testing.h"
#include "tests/support/fake_gl.h"
#include "tests/support/glext_names.h"

namespace testsupport {

// The device context the layer reports as current while the script runs.
inline const HDC kCurrentDc = reinterpret_cast<HDC>(static_cast<uintptr_t>(0x5d));

// What the scripted wglGetProcAddress answers.
struct WglScript {
    // Whether it answers the two extension-string functions, and what each
    // of them returns.
    bool arbStringFunction = true;
    bool extStringFunction = true;
    const char* arbString = "";
    const char* extString = "";
    // Names that are never resolved, and names whose n-th look-up (from 1)
    // alone fails. Any other name gets a distinct address per look-up, so a
    // test can tell which look-up a pointer came from; it is never called.
    std::set<std::string> missing;
    std::map<std::string, int> missingOnce;

    // The device contexts the ARB string function was called with.
    std::vector<HDC> arbStringDcs;
};

WglScript& ScriptedWgl();
// A clean win32 layer, the default script in force, kCurrentDc current.
void ResetWglScript();

// Every name wglGetProcAddress was asked for, in order, as the seam logged it.
std::vector<std::string> Lookups();
// The look-ups made before ExtInitWGL started (the GL loaders) and from its
// start on (string functions and WGL loaders).
std::vector<std::string> GlPhaseLookups();
std::vector<std::string> WglPhaseLookups();
// What the last look-up of `name` answered; null when there was none.
PROC LastResultFor(const std::string& name);

// Every entry-point pointer of the loader, with its name.
std::vector<glext::EntryPointSlot> AllEntryPoints();
// The value of the pointer named `name`; a failure when there is none.
PROC PointerNamed(const std::string& name);

class ExtLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetFakeGl();
        ResetWglScript();
        glext::ResetForTesting();
    }
    void TearDown() override {
        glext::ResetForTesting();
        platform::win32::testing::Reset();
    }

    // Strings must outlive the test body: the fakes keep only the pointer.
    void AdvertiseGl(const std::string& version, const std::string& extensions) {
        version_ = version;
        glExtensions_ = extensions;
        FakeGl().version = version_.c_str();
        FakeGl().extensions = glExtensions_.c_str();
    }
    void AdvertiseWgl(const std::string& extensions) {
        wglExtensions_ = extensions;
        ScriptedWgl().arbString = wglExtensions_.c_str();
        ScriptedWgl().extString = wglExtensions_.c_str();
    }

    std::string version_;
    std::string glExtensions_;
    std::string wglExtensions_;
};

}  // namespace testsupport
