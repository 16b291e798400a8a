#pragma once
// Runs a model routine against the recording GL and returns its vertices;
// a call sequence that is not one whole triangle list fails the test.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/fake_gl.h"
#include "tests/support/mesh_check.h"

namespace testsupport {

inline MeshList Capture(void (*draw)()) {
    ResetFakeGl();
    draw();
    MeshList mesh;
    std::string why;
    EXPECT_TRUE(VerticesFromCalls(FakeGlCalls(), mesh, why)) << why;
    return mesh;
}

}  // namespace testsupport
