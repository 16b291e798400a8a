// One Catmull-Clark step as the model generators take it: the refined
// points of a cube worked by hand, the triangle order around each face, the
// refusal of cages that are not closed and consistently wound, and the quad
// form the body is built on, which must be the same step.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "tools/meshgen/catmull_clark.h"

namespace {

using tools::meshgen::Cage;
using tools::meshgen::Refinement;
using tools::meshgen::Vec3;

// The cube [-1, 1]^3, faces counter-clockwise from outside.
Cage Cube() {
    Cage c;
    for (int i = 0; i < 8; ++i) c.corners.push_back({i & 1 ? 1.0 : -1.0, i & 2 ? 1.0 : -1.0, i & 4 ? 1.0 : -1.0});
    c.faces = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    return c;
}

void ExpectAt(Vec3 p, Vec3 want) {
    EXPECT_NEAR(p.x, want.x, 1e-12);
    EXPECT_NEAR(p.y, want.y, 1e-12);
    EXPECT_NEAR(p.z, want.z, 1e-12);
}

TEST(CatmullClark, CubeRefinesToTheHandWorkedPoints) {
    Cage cube = Cube();
    Refinement r;
    ASSERT_TRUE(tools::meshgen::Refine(cube, r));
    EXPECT_EQ(r.cornerCount, 8);
    EXPECT_EQ(r.edgeCount, 12);
    EXPECT_EQ(r.faceCount, 6);
    for (const auto& w : r.weights) {
        double sum = 0;
        for (auto [corner, weight] : w) sum += weight;
        EXPECT_NEAR(sum, 1.0, 1e-12);
    }
    std::vector<Vec3> p = tools::meshgen::RefinedPositions(r, cube.corners);
    // Valence 3: (F + 2R) / 3 with F = (1/3, 1/3, 1/3) and R = (2/3, 2/3, 2/3).
    ExpectAt(p[r.CornerPoint(7)], {5.0 / 9, 5.0 / 9, 5.0 / 9});
    ExpectAt(p[r.CornerPoint(0)], {-5.0 / 9, -5.0 / 9, -5.0 / 9});
    // The mean of the edge's ends and the two face centres beside it.
    ExpectAt(p[r.EdgePoint(3, 7)], {0.75, 0.75, 0});
    ExpectAt(p[r.FacePoint(5)], {1, 0, 0});
    EXPECT_EQ(r.EdgePoint(0, 7), -1);
}

TEST(CatmullClark, EachFaceIsTwoTrianglesPerCornerAroundItsFacePoint) {
    Cage cube = Cube();
    Refinement r;
    ASSERT_TRUE(tools::meshgen::Refine(cube, r));
    ASSERT_EQ(r.triangles.size(), 48u);
    // Face 1 = {4, 5, 7, 6}, its first corner 4: (c0, m0, f), (f, m3, c0), (c1, m1, f), ...
    const std::array<int, 3> t8 = {4, r.EdgePoint(4, 5), r.FacePoint(1)};
    const std::array<int, 3> t9 = {r.FacePoint(1), r.EdgePoint(6, 4), 4};
    const std::array<int, 3> t10 = {5, r.EdgePoint(5, 7), r.FacePoint(1)};
    EXPECT_EQ(r.triangles[8], t8);
    EXPECT_EQ(r.triangles[9], t9);
    EXPECT_EQ(r.triangles[10], t10);
}

TEST(CatmullClark, RefusesCagesThatAreOpenOrWoundAgainstThemselves) {
    struct Case {
        const char* name;
        void (*spoil)(Cage&);
    };
    const Case cases[] = {
        {"a face missing", [](Cage& c) { c.faces.pop_back(); }},
        {"a face reversed", [](Cage& c) { std::reverse(c.faces[2].begin(), c.faces[2].end()); }},
        {"a corner out of range", [](Cage& c) { c.faces[0][1] = 8; }},
        {"a two-cornered face", [](Cage& c) { c.faces.push_back({0, 1}); }},
    };
    for (const Case& k : cases) {
        Cage cage = Cube();
        k.spoil(cage);
        Refinement r;
        EXPECT_FALSE(tools::meshgen::Refine(cage, r)) << k.name;
        tools::meshgen::QuadCage quads;
        quads.corners = cage.corners;
        for (const auto& f : cage.faces)
            if (f.size() == 4) quads.faces.push_back({f[0], f[1], f[2], f[3]});
        if (quads.faces.size() == cage.faces.size()) {
            EXPECT_TRUE(tools::meshgen::SubdivideQuads(quads).faces.empty()) << k.name;
            EXPECT_TRUE(tools::meshgen::SubdivideQuads(quads).corners.empty()) << k.name;
        }
    }
}

TEST(CatmullClark, TheQuadStepIsTheRefinementKeptAsQuads) {
    // A cube stretched and with one corner pulled out, so no two points
    // are alike by symmetry; refined twice, as the body is.
    Cage cage = Cube();
    for (Vec3& c : cage.corners) c = {c.x * 2, c.y, c.z * 0.5};
    cage.corners[6] = {-3, 2.5, 1};
    tools::meshgen::QuadCage quads;
    quads.corners = cage.corners;
    for (const auto& f : cage.faces) quads.faces.push_back({f[0], f[1], f[2], f[3]});
    for (int step = 0; step < 2; ++step) {
        Refinement r;
        ASSERT_TRUE(tools::meshgen::Refine(cage, r));
        const std::vector<Vec3> want = tools::meshgen::RefinedPositions(r, cage.corners);
        quads = tools::meshgen::SubdivideQuads(quads);
        ASSERT_EQ(quads.corners.size(), want.size()) << "step " << step;
        for (size_t p = 0; p < want.size(); ++p) ExpectAt(quads.corners[p], want[p]);
        // Each quad is the two triangles the refinement makes at a corner.
        ASSERT_EQ(quads.faces.size() * 2, r.triangles.size());
        cage.faces.clear();
        for (size_t q = 0; q < quads.faces.size(); ++q) {
            const auto& f = quads.faces[q];
            const std::array<int, 3> first = {f[0], f[1], f[2]}, second = {f[2], f[3], f[0]};
            EXPECT_EQ(r.triangles[2 * q], first) << "quad " << q;
            EXPECT_EQ(r.triangles[2 * q + 1], second) << "quad " << q;
            cage.faces.push_back({f[0], f[1], f[2], f[3]});
        }
        cage.corners = quads.corners;
    }
}

}  // namespace
