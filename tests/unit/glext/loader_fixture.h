#pragma once
// A clean extension loader for every test: program-start state, the fake
// GL answering a version and an extension string, the fake WGL answering
// look-ups. Helpers read flags and pointers by name.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "glext/glext.h"
#include "glext/glext_local.h"
#include "glext/arb_loaders.h"
#include "glext/ati_loaders.h"
#include "glext/ext_loaders.h"
#include "glext/nv_loaders.h"
#include "glext/version_loaders.h"
#include "glext/wgl_loaders.h"
#include "tests/support/fake_gl.h"
#include "tests/support/glext_names.h"
#include "tests/unit/glext/fake_wgl.h"

namespace testsupport {

// Every entry-point pointer of the loader, with its name.
std::vector<glext::EntryPointSlot> allEntryPoints();
// The value of the pointer named `name`; a failure when there is none.
PROC pointerNamed(const std::string& name);

class ExtLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetFakeGl();
        resetFakeWgl();
        glext::ResetForTesting();
    }
    void TearDown() override { glext::ResetForTesting(); }

    // Strings must outlive the test body: the fakes keep only the pointer.
    void advertiseGl(const std::string& version, const std::string& extensions) {
        version_ = version;
        glExtensions_ = extensions;
        fakeGl().version = version_.c_str();
        fakeGl().extensions = glExtensions_.c_str();
    }
    void advertiseWgl(const std::string& extensions) {
        wglExtensions_ = extensions;
        fakeWgl().arbString = wglExtensions_.c_str();
        fakeWgl().extString = wglExtensions_.c_str();
    }

    std::string version_;
    std::string glExtensions_;
    std::string wglExtensions_;
};

}  // namespace testsupport
