// What each model promises beyond the shared properties: the sky's seam and
// poles, the chrome shell's faces toward its centre, the machine object's
// grid and texture rule, the wings' mirror, the synapse's seam and spread of
// valences, the torus's tube and its planar texture projection.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <set>
#include <vector>

#include "models/models.h"
#include "tests/support/mesh_check.h"
#include "tests/support/vec3.h"
#include "tests/support/capture.h"
#include "tools/meshgen/table.h"

namespace {

using testsupport::MeshList;
using testsupport::MeshVertex;
using testsupport::Cross;
using testsupport::Dot;
using testsupport::Sub;
using testsupport::V3;

V3 P(const MeshVertex& v) { return {v.p[0], v.p[1], v.p[2]}; }
V3 FaceNormal(const MeshList& m, size_t t) {
    return Cross(Sub(P(m[3 * t + 1]), P(m[3 * t])), Sub(P(m[3 * t + 2]), P(m[3 * t])));
}
// Positions in the order they first occur: the grid order of the sphere-grid models.
std::vector<std::array<float, 3>> FirstOccurrence(const MeshList& m) {
    std::vector<std::array<float, 3>> out;
    std::set<std::array<float, 3>> seen;
    for (const MeshVertex& v : m)
        if (seen.insert(v.p).second) out.push_back(v.p);
    return out;
}
// A value as the tables store it: the generators' own four-decimal form.
float Stored(double v) { return static_cast<float>(tools::meshgen::Round4(v)); }

// ---- Sky sphere ----

TEST(SkySphere, PolesShareOnePositionAndNormalWithAMidColumnCoordinatePerCapTriangle) {
    MeshList m = testsupport::Capture(DrawSkySphere);
    // Pole corners: corner 1 of the 12 top-cap and of the 12 bottom-cap triangles.
    for (size_t first : {size_t(0), size_t(108)}) {
        std::set<float> s;
        for (size_t t = first; t < first + 12; ++t) {
            const MeshVertex& pole = m[3 * t + 1];
            EXPECT_TRUE(pole.p == m[3 * first + 1].p && pole.n == m[3 * first + 1].n);
            EXPECT_EQ(pole.st[0], Stored((t - first + 0.5) / 12)) << "triangle " << t;
            s.insert(pole.st[0]);
        }
        EXPECT_EQ(s.size(), 12u);
    }
    // The normals do not follow the tilt.
    EXPECT_TRUE((m[1].n == std::array<float, 3>{0, -1, 0}));
    EXPECT_TRUE((m[325].n == std::array<float, 3>{0, 1, 0}));
}

TEST(SkySphere, NoTriangleSpansTheSeamAndTheCentreIsInFrontOfEveryFace) {
    MeshList m = testsupport::Capture(DrawSkySphere);
    const V3 centre = {-0.5465, -5.5775, 0};
    for (size_t t = 0; t < m.size() / 3; ++t) {
        float lo = std::min({m[3 * t].st[0], m[3 * t + 1].st[0], m[3 * t + 2].st[0]});
        float hi = std::max({m[3 * t].st[0], m[3 * t + 1].st[0], m[3 * t + 2].st[0]});
        EXPECT_LE(hi - lo, 0.084f) << "triangle " << t;
        EXPECT_GT(Dot(FaceNormal(m, t), Sub(centre, P(m[3 * t]))), 0) << "triangle " << t;
    }
}

TEST(SkySphere, ColumnsMirrorAboutTheCentrePlane) {
    MeshList m = testsupport::Capture(DrawSkySphere);
    std::vector<std::array<float, 3>> points = FirstOccurrence(m);
    for (const auto& p : points) {
        double best = 1e9;
        for (const auto& q : points)
            best = std::min(best, std::fabs((-1.093 - p[0]) - q[0]) + std::fabs(p[1] - q[1]) + std::fabs(p[2] - q[2]));
        EXPECT_LE(best, 0.0005 * 3) << p[0] << " " << p[1] << " " << p[2];
    }
}

// ---- Chrome object ----

TEST(ChromeObject, TwelveTrianglesOfBandTwoTurnAwayFromTheCentre) {
    MeshList m = testsupport::Capture(DrawChromeObject);
    std::set<size_t> clockwise;
    for (size_t t = 0; t < m.size() / 3; ++t)
        if (Dot(FaceNormal(m, t), Sub({0, 0, 0}, P(m[3 * t]))) < 0) clockwise.insert(t);
    std::set<size_t> expected;
    for (size_t k = 13; k <= 18; ++k) {
        expected.insert(32 + 64 + 2 * k);
        expected.insert(32 + 64 + 2 * k + 1);
    }
    EXPECT_EQ(clockwise, expected);
}

TEST(ChromeObject, PolesOnlyAtCornerOneOfTheCapsAndTheSeamCarriesBothEnds) {
    MeshList m = testsupport::Capture(DrawChromeObject);
    const std::array<float, 3> first = {0, 0.8418f, 0.1025f}, last = {0, -0.8616f, -0.0818f};
    for (size_t i = 0; i < m.size(); ++i) {
        size_t t = i / 3;
        bool cap = t < 32 || t >= 928;
        bool isPole = m[i].p == first || m[i].p == last;
        EXPECT_EQ(isPole, cap && i % 3 == 1) << "vertex " << i;
        if (isPole) {
            EXPECT_TRUE(m[i].st[0] > 0 && m[i].st[0] < 1) << "vertex " << i;
        }
    }
    // Segment 0 of ring 1: s = 0 in quad 0's triangles, s = 1 in quad 31's.
    EXPECT_EQ(m[0].st[0], 0.0f);
    EXPECT_EQ(m[95].st[0], 1.0f);
    EXPECT_TRUE(m[0].p == m[95].p);
}

TEST(ChromeObject, PositionsMirrorExactlyInXAndNormalsNearly) {
    MeshList m = testsupport::Capture(DrawChromeObject);
    std::map<std::array<float, 3>, std::array<float, 3>> normalAt;
    for (const MeshVertex& v : m) normalAt[v.p] = v.n;
    for (const auto& [p, n] : normalAt) {
        auto mirror = normalAt.find({p[0] == 0 ? 0.0f : -p[0], p[1], p[2]});
        ASSERT_NE(mirror, normalAt.end()) << p[0] << " " << p[1] << " " << p[2];
        EXPECT_NEAR(mirror->second[0], -n[0], 0.008);
        EXPECT_NEAR(mirror->second[1], n[1], 0.008);
        EXPECT_NEAR(mirror->second[2], n[2], 0.008);
    }
}

// ---- Machine object ----

TEST(MachineObject, GridOrderTextureRuleAndPoles) {
    MeshList m = testsupport::Capture(DrawMachineObject);
    std::vector<std::array<float, 3>> grid = FirstOccurrence(m);
    ASSERT_EQ(grid.size(), 482u);
    std::map<std::array<float, 3>, std::pair<int, int>> place;  // position -> (ring, segment)
    place[grid[0]] = {0, 0};
    place[grid[481]] = {16, 0};
    for (int r = 1; r <= 15; ++r)
        for (int k = 0; k < 32; ++k) place[grid[1 + 32 * (r - 1) + k]] = {r, k};
    auto s = [](double column) { return Stored(2.01 * column / 32 - 0.48009); };
    auto t = [](int ring) { return Stored(2.01 * (1 - ring / 16.0) - 0.50576); };
    for (size_t i = 0; i < m.size(); ++i) {
        size_t tri = i / 3;
        auto [r, k] = place.at(m[i].p);
        bool cap = tri < 32 || tri >= 928;
        bool pole = r == 0 || r == 16;
        EXPECT_EQ(pole, cap && i % 3 == 0) << "vertex " << i;
        EXPECT_EQ(m[i].st[1], t(r)) << "vertex " << i;
        if (pole) {
            EXPECT_EQ(m[i].st[0], s(tri % 32 + 0.5)) << "vertex " << i;
        } else {
            // Column 32 is segment 0 reached from segment 31.
            float a = s(k), b = s(32);
            EXPECT_TRUE(m[i].st[0] == a || (k == 0 && m[i].st[0] == b)) << "vertex " << i;
        }
    }
}

TEST(MachineObject, SeamOnTopExtremesAtTheirGridPointsAndNoZero) {
    MeshList m = testsupport::Capture(DrawMachineObject);
    std::vector<std::array<float, 3>> grid = FirstOccurrence(m);
    auto at = [&](int r, int k) { return grid[1 + 32 * (r - 1) + k]; };
    for (int r = 1; r <= 15; ++r) {
        for (int k = 1; k < 32; ++k) EXPECT_LT(at(r, k)[2], at(r, 0)[2]) << "ring " << r << " segment " << k;
        for (int k = 0; k < 32; ++k)
            if (k != 16) {
                EXPECT_GT(at(r, k)[2], at(r, 16)[2]) << "ring " << r << " segment " << k;
            }
    }
    EXPECT_EQ(at(3, 24)[1], -3.72f);
    EXPECT_EQ(at(15, 11)[1], 3.727f);
    EXPECT_EQ(at(9, 9)[0], -3.9053f);
    EXPECT_EQ(at(8, 27)[0], 3.9053f);
    EXPECT_EQ(at(7, 16)[2], -1.7834f);
    EXPECT_EQ(at(9, 0)[2], 1.7633f);
    EXPECT_TRUE((at(8, 0) == std::array<float, 3>{1.5598f, -0.9205f, 1.7451f}));
    for (const MeshVertex& v : m)
        for (float x : {v.n[0], v.n[1], v.n[2], v.st[0], v.st[1], v.p[0], v.p[1], v.p[2]}) EXPECT_GE(std::fabs(x), 0.0003f);
}

TEST(MachineObject, BodyCentroidAndLargestPieces) {
    MeshList m = testsupport::Capture(DrawMachineObject);
    testsupport::MeshReport r = testsupport::Inspect(m);
    // Half a unit in the last place of each coordinate.
    EXPECT_NEAR(r.volumeCentroid[0], 0.317, 0.0005);
    EXPECT_NEAR(r.volumeCentroid[1], -0.2485, 0.00005);
    EXPECT_NEAR(r.volumeCentroid[2], 0.0166, 0.00005);
    double largestArea = 0, longestEdge = 0;
    for (size_t t = 0; t < m.size() / 3; ++t) {
        largestArea = std::max(largestArea, testsupport::Len(FaceNormal(m, t)) / 2);
        for (int c = 0; c < 3; ++c)
            longestEdge = std::max(longestEdge, testsupport::Len(Sub(P(m[3 * t + c]), P(m[3 * t + (c + 1) % 3]))));
    }
    EXPECT_LE(largestArea, 0.32845);
    EXPECT_LE(longestEdge, 1.48325);
}

// A smooth pebble: no crease or lump, so neighbouring triangles meet at
// gentle angles, and only a small share of the edges bends noticeably.
TEST(MachineObject, NeighbouringTrianglesMeetAtGentleAngles) {
    MeshList m = testsupport::Capture(DrawMachineObject);
    std::map<std::pair<std::array<float, 3>, std::array<float, 3>>, std::vector<size_t>> sides;
    for (size_t t = 0; t < m.size() / 3; ++t)
        for (int c = 0; c < 3; ++c) {
            std::array<float, 3> a = m[3 * t + c].p, b = m[3 * t + (c + 1) % 3].p;
            sides[{std::min(a, b), std::max(a, b)}].push_back(t);
        }
    ASSERT_EQ(sides.size(), 1440u);
    double sharpest = 0;
    size_t bent = 0;
    for (const auto& [edge, triangles] : sides) {
        ASSERT_EQ(triangles.size(), 2u);
        V3 a = testsupport::Unit(FaceNormal(m, triangles[0])), b = testsupport::Unit(FaceNormal(m, triangles[1]));
        double degrees = std::acos(std::clamp(Dot(a, b), -1.0, 1.0)) * 180 / M_PI;
        sharpest = std::max(sharpest, degrees);
        if (degrees > 20) ++bent;
    }
    EXPECT_LE(sharpest, 50.0);
    EXPECT_LE(bent, 130u);
}

// ---- Wings ----

TEST(Wings, TheWingAtPlusXMirrorsTheFirstWithCornersZeroAndOneExchanged) {
    MeshList m = testsupport::Capture(DrawWings);
    const int swap[3] = {1, 0, 2};
    size_t normalsDiffer = 0;
    for (size_t t = 0; t < 300; ++t)
        for (int c = 0; c < 3; ++c) {
            const MeshVertex& right = m[900 + 3 * t + c];
            const MeshVertex& left = m[3 * t + swap[c]];
            EXPECT_NEAR(right.p[0], -left.p[0], 0.0001) << "triangle " << t;
            EXPECT_NEAR(right.p[1], left.p[1], 0.0001) << "triangle " << t;
            EXPECT_NEAR(right.p[2], left.p[2], 0.0001) << "triangle " << t;
            EXPECT_TRUE(right.st == left.st) << "triangle " << t;
            normalsDiffer += right.n != left.n;
        }
    EXPECT_GT(normalsDiffer, 800u);
}

TEST(Wings, EachWingIsClosedWithItsOwnVolumeAndFlatWherePlanar) {
    MeshList m = testsupport::Capture(DrawWings);
    for (int wing = 0; wing < 2; ++wing) {
        MeshList one(m.begin() + 900 * wing, m.begin() + 900 * (wing + 1));
        testsupport::MeshReport r = testsupport::Inspect(one);
        EXPECT_EQ(r.positions, 152u);
        EXPECT_EQ(r.edges, 450u);
        EXPECT_EQ(r.euler, 2);
        EXPECT_NEAR(r.signedVolume, 39724, 39724 * 0.0005);
    }
    // The wing at -x: 276 of its 300 triangles and 126 of its 150 pairs carry
    // one normal on all corners; its -z face's inner part faces (0, -1, 0).
    size_t flat = 0, pairs = 0;
    for (size_t t = 0; t < 300; ++t) flat += m[3 * t].n == m[3 * t + 1].n && m[3 * t].n == m[3 * t + 2].n;
    for (size_t q = 0; q < 150; ++q) {
        bool same = true;
        for (int i = 1; i < 6; ++i) same = same && m[6 * q].n == m[6 * q + i].n;
        pairs += same;
    }
    EXPECT_EQ(flat, 276u);
    EXPECT_EQ(pairs, 126u);
    size_t inner = 0;
    for (size_t i = 228; i < 336; ++i) inner += m[i].n == std::array<float, 3>{0, -1, 0};
    EXPECT_GT(inner, 40u);
}

// ---- Synapse ----

TEST(Synapse, SixteenSeamPositionsCarryTwoCoordinatesOneApart) {
    MeshList m = testsupport::Capture(DrawSynapse);
    std::map<std::array<float, 3>, std::set<std::array<float, 2>>> at;
    for (const MeshVertex& v : m) at[v.p].insert(v.st);
    size_t seam = 0;
    for (const auto& [p, st] : at) {
        ASSERT_LE(st.size(), 2u);
        if (st.size() < 2) continue;
        ++seam;
        auto lo = *st.begin(), hi = *st.rbegin();
        EXPECT_EQ(lo[1], hi[1]);
        EXPECT_NEAR(hi[0] - lo[0], 1.0, 1e-6);
        EXPECT_LE(p[0], 0.0167f);
    }
    EXPECT_EQ(seam, 16u);
}

TEST(Synapse, TextureFollowsTheSphericalProjection) {
    MeshList m = testsupport::Capture(DrawSynapse);
    for (size_t i = 0; i < m.size(); ++i) {
        double dx = 1.15 * m[i].p[0], dy = m[i].p[1] + 1.43, dz = 1.15 * (m[i].p[2] + 0.11);
        double len = std::sqrt(dx * dx + dy * dy + dz * dz);
        EXPECT_NEAR(m[i].st[1], std::acos(dy / len) / M_PI, 0.0017) << "vertex " << i;
        if (std::acos(std::fabs(dy) / len) > 3 * M_PI / 180) {
            double s = 0.5 + std::atan2(dz, dx) / (2 * M_PI);
            double off = std::fabs(m[i].st[0] - s);
            EXPECT_LE(std::min(off, std::fabs(off - 1)), 0.0014) << "vertex " << i;
        }
    }
}

TEST(Synapse, ValencesSpreadAsDesignedAndEightCornersAtTheTop) {
    MeshList m = testsupport::Capture(DrawSynapse);
    std::map<std::array<float, 3>, std::set<std::array<float, 3>>> neighbours;
    size_t topCorners = 0;
    for (size_t t = 0; t < m.size() / 3; ++t)
        for (int k = 0; k < 3; ++k) {
            neighbours[m[3 * t + k].p].insert(m[3 * t + (k + 1) % 3].p);
            neighbours[m[3 * t + k].p].insert(m[3 * t + (k + 2) % 3].p);
            topCorners += m[3 * t + k].p == std::array<float, 3>{0.0256f, 8.8805f, 0.0398f};
        }
    std::map<size_t, size_t> spread;
    for (const auto& [p, n] : neighbours) ++spread[n.size()];
    std::map<size_t, size_t> wanted = {{4, 24}, {5, 25}, {6, 54}, {7, 15}, {8, 11}, {9, 2}, {10, 3}, {12, 1}};
    EXPECT_EQ(spread, wanted);
    EXPECT_EQ(topCorners, 8u);
}

// The blade's second tip stands out as a peak of its own: every position
// that shares a triangle with it lies lower, so its normal can point up.
TEST(Synapse, TheBladesSecondTipIsALocalPeak) {
    MeshList m = testsupport::Capture(DrawSynapse);
    const std::array<float, 3> tip = {1.5859f, 7.797f, 0.0078f};
    size_t neighbours = 0;
    for (size_t t = 0; t < m.size() / 3; ++t)
        for (int k = 0; k < 3; ++k) {
            if (m[3 * t + k].p != tip) continue;
            for (int j : {1, 2}) {
                EXPECT_LT(m[3 * t + (k + j) % 3].p[1], tip[1]) << "triangle " << t;
                ++neighbours;
            }
        }
    EXPECT_GE(neighbours, 6u);
}

// The body's mass sits low and central under the thin blade: the centre of
// the enclosed volume, to three places.
TEST(Synapse, CentreOfVolumeSitsUnderTheBody) {
    testsupport::MeshReport r = testsupport::Inspect(testsupport::Capture(DrawSynapse));
    const std::array<double, 3> wanted = {0.012, -2.429, -0.038};
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(r.volumeCentroid[k], wanted[k], 0.0005) << "axis " << k;
}

// ---- Torus ----

// Every position lies on the torus: a tube of radius 140.6289 around a
// circle of radius 208.4646 in the plane y = 0, centred at (-3.5124, 0,
// -1.402); the four-decimal rounding moves a point off it by less than a
// unit of the fourth decimal in each coordinate.
TEST(Torus, EveryPositionLiesOnTheTube) {
    const double cx = -3.5124, cz = -1.4020, ring = 208.4646, tube = 140.6289;
    for (const MeshVertex& v : testsupport::Capture(DrawTorus)) {
        const double across = std::hypot(v.p[0] - cx, v.p[2] - cz) - ring;
        EXPECT_NEAR(std::hypot(across, v.p[1]), tube, 0.0002) << v.p[0] << " " << v.p[1] << " " << v.p[2];
    }
}

// The texture is one planar projection: the same affine map of the position
// gives every vertex's s and t (to their rounding), and its two directions
// are square to each other and equally long, so the picture is not sheared
// or stretched on the surface.
TEST(Torus, TextureIsOnePlanarProjectionWithSquareTexels) {
    MeshList m = testsupport::Capture(DrawTorus);
    // Least squares for st = A p + c: normal equations of (x, y, z, 1).
    double n[4][4] = {}, r[2][4] = {};
    for (const MeshVertex& v : m) {
        const double q[4] = {v.p[0], v.p[1], v.p[2], 1};
        for (int i = 0; i < 4; ++i) {
            for (int j = 0; j < 4; ++j) n[i][j] += q[i] * q[j];
            for (int k = 0; k < 2; ++k) r[k][i] += q[i] * v.st[k];
        }
    }
    double map[2][4];
    for (int k = 0; k < 2; ++k) {
        double a[4][5];
        for (int i = 0; i < 4; ++i) {
            for (int j = 0; j < 4; ++j) a[i][j] = n[i][j];
            a[i][4] = r[k][i];
        }
        for (int c = 0; c < 4; ++c)
            for (int i = 0; i < 4; ++i) {
                if (i == c) continue;
                const double f = a[i][c] / a[c][c];
                for (int j = c; j < 5; ++j) a[i][j] -= f * a[c][j];
            }
        for (int i = 0; i < 4; ++i) map[k][i] = a[i][4] / a[i][i];
    }
    for (size_t i = 0; i < m.size(); ++i)
        for (int k = 0; k < 2; ++k) {
            const double want = map[k][0] * m[i].p[0] + map[k][1] * m[i].p[1] + map[k][2] * m[i].p[2] + map[k][3];
            EXPECT_NEAR(m[i].st[k], want, 0.0001) << "vertex " << i << " axis " << k;
        }
    const V3 ds = {map[0][0], map[0][1], map[0][2]}, dt = {map[1][0], map[1][1], map[1][2]};
    EXPECT_NEAR(Dot(ds, dt), 0, 1e-9);
    EXPECT_NEAR(testsupport::Len(ds), testsupport::Len(dt), 1e-7);
}

}  // namespace
