#pragma once
// Runs a model routine against the recording GL and returns its vertices.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/fake_gl.h"
#include "tests/support/mesh_check.h"

namespace testsupport {

inline testsupport::MeshList Capture(void (*draw)()) {
    testsupport::resetFakeGl();
    draw();
    testsupport::MeshList mesh;
    std::string why;
    EXPECT_TRUE(testsupport::VerticesFromCalls(testsupport::fakeGlCalls(), mesh, why)) << why;
    return mesh;
}

}  // namespace testsupport
