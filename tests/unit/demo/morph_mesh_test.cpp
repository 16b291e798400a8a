/*
 * Checks the morph mesh's fixed tables against pinned values and their expected shape, then drives
 * MorphMesh through its cycle and checks the client-array draws. The tables and the morph state
 * (morphRange, morphFactor, morphPhase) are globals. The MorphCycle fixture resets them with
 * ResetDemoState, so each cycle test starts from a first call. Mesh topology is checked twice:
 * directly on the indices, and through the shared checker, which welds by position.
 */
#include "demo/morph_mesh.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <set>
#include <utility>

#include "tests/support/demo_state.h"
#include "tests/support/fake_gl.h"
#include "tests/support/mesh_check.h"

namespace {

using Pos = std::array<double, 3>;

// Vertex v of a flat x, y, z array: components 3v to 3v + 2.
Pos At(const double* shape, int v) { return {shape[3 * v], shape[3 * v + 1], shape[3 * v + 2]}; }

// Expected values of one vertex in both shapes, with its normal and texture coordinate.
struct MorphRow {
    int vertex;
    Pos a, b, normal;
    double tex[2];
};

TEST(MorphMeshTables, PinnedVerticesAndFirstTriangles) {
    const MorphRow rows[] = {
        {0, {15.2945, -29.9942, -9.7169}, {19.5302, -13.8602, -12.9289}, {0, 0, 1}, {0.0005, 0.0005}},
        {1, {15.2945, -29.9942, 10.2051}, {19.5302, -13.8602, 12.8648}, {0, 0, 1}, {0.9995, 0.0005}},
        {10, {-5.1164, 30.0176, -9.7169}, {-10.2687, 13.4195, -12.9289}, {0, 0, -1}, {0.9995, 0.6746}},
        {100, {5.4565, 14.1040, 2.2459}, {4.6626, 4.9672, 0.8676}, {0.5, 0, -0.866}, {0.3254, 0.2654}},
        {145, {14.6221, 18.0472, 1.1470}, {41.6457, 1.2779, 0.8794}, {0, -1, 0}, {0.5453, 0.1998}},
    };
    for (const MorphRow& r : rows) {
        SCOPED_TRACE(r.vertex);
        for (int c = 0; c < 3; ++c) {
            EXPECT_DOUBLE_EQ(morphShapeA[3 * r.vertex + c], r.a[c]);
            EXPECT_DOUBLE_EQ(morphShapeB[3 * r.vertex + c], r.b[c]);
            EXPECT_DOUBLE_EQ(morphNormals[3 * r.vertex + c], r.normal[c]);
        }
        EXPECT_DOUBLE_EQ(morphTexCoords[2 * r.vertex], r.tex[0]);
        EXPECT_DOUBLE_EQ(morphTexCoords[2 * r.vertex + 1], r.tex[1]);
    }
    // The first three triangles of the index list, compared as nine indices.
    const uint32_t first[9] = {145, 143, 142, 142, 144, 145, 5, 4, 0};
    EXPECT_TRUE(std::equal(first, first + 9, morphIndices));
}

TEST(MorphMeshTables, BoundsOfBothShapes) {
    struct Bounds {
        const double* shape;
        double lo[3], hi[3];
    };
    const Bounds cases[] = {
        {morphShapeA, {-14.955, -29.994, -9.717}, {15.295, 30.018, 10.205}},
        {morphShapeB, {-43.534, -13.860, -12.929}, {41.646, 13.420, 12.865}},
    };
    for (const Bounds& b : cases) {
        for (int c = 0; c < 3; ++c) {
            // The bounds start far outside any coordinate, so the first vertex sets both.
            double lo = 1e9, hi = -1e9;
            for (int v = 0; v < kMorphVertexCount; ++v) {
                lo = std::min(lo, b.shape[3 * v + c]);
                hi = std::max(hi, b.shape[3 * v + c]);
            }
            // The expected bounds are given to three decimals; 0.00051 allows half a unit in the
            // last place plus a small margin.
            EXPECT_NEAR(lo, b.lo[c], 0.00051) << c;
            EXPECT_NEAR(hi, b.hi[c], 0.00051) << c;
        }
    }
}

TEST(MorphMeshTables, SharedPositionsAgreeInBothShapesAndSplitOnlyAttributes) {
    // Groups vertex indices by their shape-A position; 114 groups means some vertices repeat a
    // position.
    std::map<Pos, std::set<int>> byA;
    for (int v = 0; v < kMorphVertexCount; ++v) byA[At(morphShapeA, v)].insert(v);
    EXPECT_EQ(byA.size(), 114u);
    std::set<Pos> distinctB;
    for (int v = 0; v < kMorphVertexCount; ++v) distinctB.insert(At(morphShapeB, v));
    EXPECT_EQ(distinctB.size(), 114u);
    for (const auto& [pos, group] : byA) {
        int first = *group.begin();
        for (int v : group) {
            // Vertices that share a position in A share it in B too, so a surface welded by
            // position stays welded through the whole morph.
            EXPECT_EQ(At(morphShapeB, v), At(morphShapeB, first)) << v;
            if (v == first) continue;
            // A repeated position is allowed only when it carries a different normal or texture
            // coordinate; an exact duplicate fails here.
            bool differs = At(morphNormals, v) != At(morphNormals, first) ||
                           morphTexCoords[2 * v] != morphTexCoords[2 * first] ||
                           morphTexCoords[2 * v + 1] != morphTexCoords[2 * first + 1];
            EXPECT_TRUE(differs) << v << " repeats vertex " << first;
        }
    }
}

// The triangles as the records a draw sends, for the shared mesh checker,
// which welds vertices by position.
testsupport::MeshList AsRecords(const double* shape) {
    testsupport::MeshList mesh;
    for (int i = 0; i < kMorphIndexCount; ++i) {
        // One record per index, in index order, so each three consecutive records form a triangle.
        uint32_t v = morphIndices[i];
        testsupport::MeshVertex r;
        for (int c = 0; c < 3; ++c) {
            // Narrowed to float, since the checker's records hold floats.
            r.n[c] = static_cast<float>(morphNormals[3 * v + c]);
            r.p[c] = static_cast<float>(shape[3 * v + c]);
        }
        r.st = {static_cast<float>(morphTexCoords[2 * v]), static_cast<float>(morphTexCoords[2 * v + 1])};
        mesh.push_back(r);
    }
    return mesh;
}

// The shared positions touch at single points, so the surface welded by
// position keeps every edge it has by index: both views see 300 shared and
// 69 border edges.
TEST(MorphMeshTables, OpenSurfaceWith300SharedAnd69BorderEdges) {
    // byIndex counts each edge without direction; directed counts it as wound, from v to w.
    std::map<std::pair<int, int>, int> byIndex, directed;
    for (int t = 0; t < kMorphIndexCount / 3; ++t) {
        const uint32_t* i = &morphIndices[3 * t];
        for (int c = 0; c < 3; ++c) {
            int v = static_cast<int>(i[c]), w = static_cast<int>(i[(c + 1) % 3]);
            ASSERT_LT(v, kMorphVertexCount);
            ++byIndex[std::minmax(v, w)];
            ++directed[{v, w}];
        }
    }
    int shared = 0, border = 0, other = 0;
    // An edge used by two triangles is shared, by one it is a border, by more it is other. 300 × 2
    // + 69 = 669 edge uses, three for each of the 223 triangles.
    for (const auto& [e, n] : byIndex) (n == 2 ? shared : n == 1 ? border : other) += 1;
    EXPECT_EQ(shared, 300);
    EXPECT_EQ(border, 69);
    EXPECT_EQ(other, 0);
    // Consistently wound: a shared edge runs once each way.
    for (const auto& [e, n] : directed) EXPECT_EQ(n, 1);

    // Both shapes are checked, since each is welded by its own positions.
    for (const double* shape : {morphShapeA, morphShapeB}) {
        testsupport::MeshReport r = testsupport::Inspect(AsRecords(shape));
        EXPECT_EQ(r.triangles, 223u);
        EXPECT_EQ(r.positions, 114u);
        EXPECT_EQ(r.edges, 369u);
        EXPECT_EQ(r.boundaryEdges, 69u);
        EXPECT_EQ(r.nonManifoldEdges, 0u);
        EXPECT_EQ(r.sameWayEdges, 0u);
        EXPECT_EQ(r.degenerate, 0u);
        EXPECT_EQ(r.repeated, 0u);
        EXPECT_EQ(r.valueFormErrorCount, 0u);
    }
}

TEST(MorphMeshTables, NormalsUnitTexCoordsInsideTheUnitSquare) {
    for (int v = 0; v < kMorphVertexCount; ++v) {
        Pos n = At(morphNormals, v);
        // Normals must be unit length to within 1e-4; texture coordinates must stay at least
        // 0.0005 inside the unit square, the extremes pinned above.
        EXPECT_NEAR(std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]), 1.0, 0.0001) << v;
        for (int c = 0; c < 2; ++c) {
            EXPECT_GE(morphTexCoords[2 * v + c], 0.0005) << v;
            EXPECT_LE(morphTexCoords[2 * v + c], 0.9995) << v;
        }
    }
}

TEST(MorphMeshTables, IndexPairsGive334SegmentsOf35Points) {
    int self = 0;
    // Read as GL_LINES pairs, the 669 indices give 334 segments with one index left over; 35 of
    // them join an index to itself.
    for (int p = 0; p < 334; ++p) self += morphIndices[2 * p] == morphIndices[2 * p + 1];
    EXPECT_EQ(self, 35);
}

// SetUp resets the morph globals so every test begins with the cycle's first call.
class MorphCycle : public ::testing::Test {
protected:
    void SetUp() override { testsupport::ResetDemoState(); }
    // The 438 values are 146 vertices of x, y and z. With 50 steps the range is 100 / 50 = 2.
    static void SceneCall() { MorphMesh(438, morphShapeA, morphShapeB, morphVertices, 50); }
};

TEST_F(MorphCycle, FirstTwoCallsOutputShapeAAndOnlyTheSecondMovesTheFactor) {
    SceneCall();
    EXPECT_FLOAT_EQ(morphRange, 2.0f);
    EXPECT_EQ(morphFactor, 0.0f);
    // On the first call the factor is still 0, so the output equals shape A.
    EXPECT_TRUE(std::equal(morphShapeA, morphShapeA + 438, morphVertices));
    SceneCall();
    EXPECT_EQ(morphFactor, 0.001f);
    // The second call moves the factor to 0.001, yet the output still equals A; the third output
    // shows that factor applied one call later.
    EXPECT_TRUE(std::equal(morphShapeA, morphShapeA + 438, morphVertices));
    SceneCall();
    // Third output: a + (b - a) / 2 x 0.001, in double precision.
    double a = morphShapeA[0], b = morphShapeB[0];
    // An exact comparison: the expected value is built in double from the float factor, (b - a) /
    // 2 × 0.001f.
    EXPECT_EQ(morphVertices[0], a + (b - a) / 2.0 * static_cast<double>(0.001f));
}

TEST_F(MorphCycle, OneCycleLasts4001CallsAndPeaksJustBelowShapeB) {
    float peak = 0.0f;
    int resetCall = 0;
    for (int call = 1; call <= 4002; ++call) {
        // before holds the phase at the start of each call; the first call starting with a phase
        // above 4 is where the cycle restarts.
        float before = morphPhase;
        SceneCall();
        peak = std::max(peak, morphFactor);
        if (resetCall == 0 && before > 4.0f) resetCall = call;
    }
    // The restart comes on call 4002, so one cycle takes 4001 calls.
    EXPECT_EQ(resetCall, 4002);
    // The factor never reaches the range of 2, so the output stops just short of shape B. After
    // the restart the factor is slightly below zero and the phase is back at 0.001.
    EXPECT_NEAR(peak, 1.999037f, 0.0000005f);
    EXPECT_NEAR(morphFactor, -0.0020f, 0.00005f);
    EXPECT_FLOAT_EQ(morphPhase, 0.001f);
}

TEST_F(MorphCycle, RangeFollowsTheIntegerDivisionOfSteps) {
    // range = 100 / steps in integer division: 3 gives 33; 51 and 100 both give 1.
    const std::pair<int, float> cases[] = {{1, 100.0f}, {3, 33.0f}, {50, 2.0f}, {51, 1.0f}, {100, 1.0f}};
    double out[3];
    for (const auto& [steps, range] : cases) {
        // A count of 3 morphs a single vertex into the three-element out.
        MorphMesh(3, morphShapeA, morphShapeB, out, steps);
        EXPECT_EQ(morphRange, range) << steps;
    }
}

TEST_F(MorphCycle, AStepCountOutsideOneToHundredChangesNothing) {
    // Two calls come first so the factor and phase are nonzero, and any reset would show.
    SceneCall();
    SceneCall();
    const float range = morphRange, factor = morphFactor, phase = morphPhase;
    for (int steps : {0, -1, 101, std::numeric_limits<int>::min()}) {
        // Sentinel values reveal any write to out.
        double out[3] = {7.0, 8.0, 9.0};
        MorphMesh(3, morphShapeA, morphShapeB, out, steps);
        EXPECT_EQ(out[0], 7.0) << steps;
        EXPECT_EQ(out[2], 9.0) << steps;
        EXPECT_EQ(morphRange, range) << steps;
        EXPECT_EQ(morphFactor, factor) << steps;
        EXPECT_EQ(morphPhase, phase) << steps;
    }
}

TEST(DrawMorphMesh, TrianglesAndLinesUseTheSameIndexList) {
    // The fake records every argument as a double, so pointers are compared as their addresses
    // converted to double.
    auto addr = [](const void* p) { return static_cast<double>(reinterpret_cast<uintptr_t>(p)); };
    const std::pair<void (*)(), GLenum> cases[] = {{DrawMorphMesh, GL_TRIANGLES},
                                                   {DrawMorphMeshLines, GL_LINES}};
    for (const auto& [draw, mode] : cases) {
        testsupport::ResetFakeGl();
        draw();
        // Both draws set the same three arrays and send all 669 indices; only the mode differs.
        const std::vector<testsupport::GlCall> want = {
            {"glEnableClientState", {GL_VERTEX_ARRAY}},
            {"glVertexPointer", {3, GL_DOUBLE, 0, addr(morphVertices)}},
            {"glEnableClientState", {GL_NORMAL_ARRAY}},
            {"glNormalPointer", {GL_DOUBLE, 0, addr(morphNormals)}},
            {"glEnableClientState", {GL_TEXTURE_COORD_ARRAY}},
            {"glTexCoordPointer", {2, GL_DOUBLE, 0, addr(morphTexCoords)}},
            {"glDrawElements", {static_cast<double>(mode), 669, GL_UNSIGNED_INT, addr(morphIndices)}},
        };
        // The whole log is compared, so an extra call or a different order fails too.
        EXPECT_EQ(testsupport::FakeGl().calls, want);
    }
}

}  // namespace
