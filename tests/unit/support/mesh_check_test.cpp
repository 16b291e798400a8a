// The mesh checker's search for triangles that pass through each other, on
// small shapes built in code whose answer is known.
#include "tests/support/mesh_check.h"

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>
#include <vector>

namespace {

using testsupport::MeshList;
using P3 = std::array<float, 3>;
using Face = std::array<P3, 3>;

MeshList Triangles(const std::vector<Face>& faces) {
    MeshList out;
    for (const Face& f : faces)
        for (const P3& p : f) out.push_back({{0, 0, 1}, {0, 0}, p});
    return out;
}

// The octahedron with corners on the axes at distance 1, wound outward.
std::vector<Face> Octahedron() {
    const P3 top = {0, 0, 1}, bottom = {0, 0, -1};
    const P3 ring[4] = {{1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, -1, 0}};
    std::vector<Face> faces;
    for (int k = 0; k < 4; ++k) {
        faces.push_back({ring[k], ring[(k + 1) % 4], top});
        faces.push_back({ring[(k + 1) % 4], ring[k], bottom});
    }
    return faces;
}

struct PairCase {
    std::string name;
    std::vector<Face> faces;
    size_t pairs;
};

const Face kFloor = {{{0, 0, 0}, {4, 0, 0}, {0, 4, 0}}};

TEST(CrossingTriangles, TellsTrianglesThatMeetFromThoseThatDoNot) {
    const std::vector<PairCase> cases = {
        {"one pierces the other", {kFloor, {{{1, 1, -1}, {1, 1, 1}, {-1, 1, 0}}}}, 1},
        {"one stands on the other's face", {kFloor, {{{1, 1, 0}, {2, 1, 3}, {1, 2, 3}}}}, 1},
        {"a fin across the edge", {kFloor, {{{1, -1, 0}, {1, 2, 0.5f}, {1, 2, -0.5f}}}}, 1},
        {"overlap in one plane", {kFloor, {{{1, 1, 0}, {5, 1, 0}, {1, 5, 0}}}}, 1},
        {"just above", {kFloor, {{{1, 1, 0.001f}, {2, 1, 3}, {1, 2, 3}}}}, 0},
        {"side by side in one plane", {kFloor, {{{4.001f, 0, 0}, {4.001f, 4, 0}, {0.001f, 4.001f, 0}}}}, 0},
        {"touching at a shared corner", {kFloor, {{{0, 0, 0}, {-2, 0, 1}, {0, -2, 1}}}}, 0},
        {"sharing an edge, folded", {kFloor, {{{4, 0, 0}, {0, 0, 0}, {2, -1, 2}}}}, 0},
    };
    for (const PairCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(testsupport::CrossingTriangles(Triangles(c.faces)).size(), c.pairs);
    }
}

TEST(CrossingTriangles, AClosedShellHasNoneUntilOneFaceIsDentedThroughIt) {
    EXPECT_TRUE(testsupport::CrossingTriangles(Triangles(Octahedron())).empty());

    // Each face of the octahedron cut into four: the top corner's four
    // faces are then small, and pushing the corner down past the bottom
    // one drives them through faces they share no corner with.
    std::vector<Face> shell;
    auto mid = [](const P3& a, const P3& b) { return P3{(a[0] + b[0]) / 2, (a[1] + b[1]) / 2, (a[2] + b[2]) / 2}; };
    for (const Face& f : Octahedron()) {
        const P3 ab = mid(f[0], f[1]), bc = mid(f[1], f[2]), ca = mid(f[2], f[0]);
        shell.push_back({f[0], ab, ca});
        shell.push_back({ab, f[1], bc});
        shell.push_back({ca, bc, f[2]});
        shell.push_back({ab, bc, ca});
    }
    EXPECT_TRUE(testsupport::CrossingTriangles(Triangles(shell)).empty());

    const P3 top = {0, 0, 1}, dented = {0.1f, 0.05f, -1.6f};
    std::set<size_t> moved;
    for (size_t f = 0; f < shell.size(); ++f)
        for (P3& p : shell[f])
            if (p == top) {
                p = dented;
                moved.insert(f);
            }
    ASSERT_EQ(moved.size(), 4u);
    const std::vector<testsupport::TrianglePair> pairs = testsupport::CrossingTriangles(Triangles(shell));
    EXPECT_FALSE(pairs.empty());
    for (const testsupport::TrianglePair& p : pairs) {
        EXPECT_LT(p.a, p.b);
        EXPECT_TRUE(moved.count(p.a) || moved.count(p.b)) << "triangles " << p.a << " and " << p.b;
    }
}

// The same shell listed in another order, and shifted far from the origin,
// gives the same pairs: the sweep misses none and finds none it should not.
TEST(CrossingTriangles, PairsDoNotDependOnListOrderOrPlace) {
    std::vector<Face> faces = Octahedron();
    faces.push_back({{{-0.3f, -0.3f, 0}, {0.3f, -0.3f, 0}, {0, 0.3f, 0}}});  // inside, apart from all
    faces.push_back({{{-2, 0.1f, 0.3f}, {2, 0.1f, 0.3f}, {0, 0.1f, 3}}});    // through two top faces
    const size_t expected = testsupport::CrossingTriangles(Triangles(faces)).size();
    EXPECT_EQ(expected, 2u);
    std::vector<Face> turned(faces.rbegin(), faces.rend());
    for (Face& f : turned)
        for (P3& p : f) p = {p[0] + 900, p[1] - 700, p[2] + 50};
    EXPECT_EQ(testsupport::CrossingTriangles(Triangles(turned)).size(), expected);
}

}  // namespace
