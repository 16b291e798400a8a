// The two animated meshes through the real driver: double-precision client
// arrays and 32-bit indices are accepted, the surface reaches the screen,
// and the client arrays stay enabled for the next scene.

#include <GL/gl.h>
#include <gtest/gtest.h>

#include "demo/morph_mesh.h"
#include "demo/wave_mesh.h"
#include "platform/win32/testing.h"
#include "tests/support/gl_window.h"

namespace {

struct MeshCase {
    const char* name;
    void (*update)();
    void (*draw)();
    float distance;  // from the eye, so the mesh fills the middle of the view
};

const MeshCase kMeshes[] = {
    {"wave", [] { WaveMesh(2286, waveBaseVertices, waveVertices, 2, 0, 2, 20, 0, 20, 5, 0, 5); },
     DrawWaveSphere, 120.0f},
    {"morph", [] { MorphMesh(438, morphShapeA, morphShapeB, morphVertices, 50); }, DrawMorphMesh,
     120.0f},
    {"morph lines", [] { MorphMesh(438, morphShapeA, morphShapeB, morphVertices, 50); },
     DrawMorphMeshLines, 120.0f},
};

TEST(AnimatedMeshesGl, DrawFromDoubleClientArraysAndLeaveThemEnabled) {
    platform::win32::testing::Reset();
    testsupport::GlWindow window;
    ASSERT_TRUE(window.Open()) << window.error;
    for (const MeshCase& m : kMeshes) {
        SCOPED_TRACE(m.name);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glDisable(GL_TEXTURE_2D);
        glDisable(GL_BLEND);
        glColor4f(1, 1, 1, 1);
        glLoadIdentity();
        glTranslatef(0, 0, -m.distance);
        m.update();
        m.draw();
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        EXPECT_TRUE(glIsEnabled(GL_VERTEX_ARRAY));
        EXPECT_TRUE(glIsEnabled(GL_NORMAL_ARRAY));
        EXPECT_TRUE(glIsEnabled(GL_TEXTURE_COORD_ARRAY));
        // Something white around the middle of the view.
        auto pixels = window.ReadPixels();
        int lit = 0;
        for (int y = 140; y < 340; ++y)
            for (int x = 220; x < 420; ++x) lit += pixels[(y * 640 + x) * 4] > 200;
        EXPECT_GT(lit, 50);
        glEnable(GL_TEXTURE_2D);
    }
    window.Close();
}

}  // namespace
