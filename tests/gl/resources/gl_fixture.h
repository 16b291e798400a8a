#pragma once
// A 640 x 480 window with the display kernel's baseline state and
// projection, opened once per test, and the pixel helpers the drawing tests
// share.

#include "tests/support/gl_window.h"
#include "tests/support/pixels.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

class GlResources : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(window.Open()) << window.error;
        glViewport(0, 0, 640, 480);
        glClearColor(0.0f, 0.0f, 0.25f, 0.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    void TearDown() override { window.Close(); }

    // Pixel (x, y) counted from the window's lower-left corner, as GL counts.
    std::vector<uint8_t> At(int x, int y) const {
        std::vector<uint8_t> p = window.Pixel(x, 479 - y);
        p.resize(3);
        return p;
    }
    static bool Near(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int tolerance) {
        return a.size() == 3 && b.size() == 3 && testsupport::Near(a.data(), b.data(), tolerance);
    }
    static GLint Bound() {
        GLint name = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &name);
        return name;
    }

    testsupport::GlWindow window;
};
