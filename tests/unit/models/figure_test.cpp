// What the figure's body and eyes promise each other and beyond the common
// model properties: the body's only openings are the two eye sockets, each
// eye covers its socket, the body has no folded or sliver triangles, and
// the eyes are mirror images built from one ring-and-spoke structure with a
// front-projected picture.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <set>
#include <vector>

#include "models/models.h"
#include "tests/support/capture.h"
#include "tests/support/mesh_check.h"
#include "tests/support/vec3.h"
#include "tools/meshgen/figure.h"

namespace {

using testsupport::Capture;
using testsupport::MeshList;
using P = std::array<float, 3>;

using testsupport::Cross;
using testsupport::Dot;
using testsupport::Sub;

// The body's boundary loops: edges that no triangle runs back along, chained.
std::vector<std::vector<P>> Openings(const MeshList& mesh) {
    std::set<std::pair<P, P>> edges;
    for (size_t t = 0; t + 2 < mesh.size(); t += 3)
        for (int k = 0; k < 3; ++k) edges.insert({mesh[t + k].p, mesh[t + (k + 1) % 3].p});
    std::map<P, P> next;
    for (const auto& e : edges)
        if (!edges.count({e.second, e.first})) next[e.first] = e.second;
    std::vector<std::vector<P>> loops;
    std::set<P> seen;
    for (const auto& [start, unused] : next) {
        if (seen.count(start)) continue;
        std::vector<P> loop;
        P at = start;
        while (!seen.count(at) && next.count(at)) {
            seen.insert(at);
            loop.push_back(at);
            at = next[at];
        }
        loops.push_back(loop);
    }
    return loops;
}

// The frame of the eye at `side` (-1 or 1) of x = 0, as the generator lays
// the eyes out: the eye at +x mirrors the one at -x.
struct EyeFrame {
    std::array<double, 3> origin, u, v, w;
};
std::array<double, 3> Mirrored(tools::meshgen::Vec3 a, double side) { return {-side * a.x, a.y, a.z}; }
EyeFrame FrameOfEye(double side) {
    return {Mirrored(tools::meshgen::kEyeOrigin, side), Mirrored(tools::meshgen::kEyeAxisU, side),
            Mirrored(tools::meshgen::kEyeAxisV, side), Mirrored(tools::meshgen::kEyeAxisW, side)};
}

TEST(FigureBody, OpeningsAreTheTwoEyeSocketsAndTheEyesCoverThem) {
    std::vector<std::vector<P>> loops = Openings(Capture(DrawBody));
    ASSERT_EQ(loops.size(), 2u);
    for (const auto& loop : loops) {
        EXPECT_EQ(loop.size(), 19u);
        std::array<double, 3> c{};
        for (const P& p : loop)
            for (int k = 0; k < 3; ++k) c[k] += p[k] / loop.size();
        const double side = c[0] < 0 ? -1 : 1;
        SCOPED_TRACE(side < 0 ? "opening at -x" : "opening at +x");
        EXPECT_NEAR(std::fabs(c[0]), 7.2, 0.3);
        EXPECT_NEAR(c[1], 50.55, 0.3);
        EXPECT_NEAR(c[2], 8.23, 0.3);
        // Seen along the eye's depth, every rim point lies inside the eye's
        // widest outline (its rim ring: centre (-0.019, -0.048), semi-axes
        // 4.812 and 2.559 in the eye's frame), and the eye's lens sits in
        // the opening's depth.
        EyeFrame f = FrameOfEye(side);
        for (const P& p : loop) {
            std::array<double, 3> d = {p[0] - f.origin[0], p[1] - f.origin[1], p[2] - f.origin[2]};
            double u = (Dot(d, f.u) + 0.019) / 4.812, v = (Dot(d, f.v) + 0.048) / 2.559;
            EXPECT_LT(u * u + v * v, 0.9) << p[0] << ", " << p[1] << ", " << p[2];
            EXPECT_GT(Dot(d, f.w), -0.85);
            EXPECT_LT(Dot(d, f.w), 0.72);
        }
    }
}

TEST(FigureBody, HasNoFoldedOrSliverTrianglesAndKeepsTheHeadInItsBox) {
    MeshList mesh = Capture(DrawBody);
    double smallest = 1e9;
    size_t folded = 0;
    for (size_t t = 0; t + 2 < mesh.size(); t += 3) {
        std::array<double, 3> n = Cross(Sub(mesh[t + 1].p, mesh[t].p), Sub(mesh[t + 2].p, mesh[t].p));
        smallest = std::min(smallest, 0.5 * std::sqrt(Dot(n, n)));
        // A triangle turned against the smooth normals of its corners is
        // folded over its neighbours.
        for (int k = 0; k < 3; ++k) {
            const auto& sn = mesh[t + k].n;
            if (Dot(n, {sn[0], sn[1], sn[2]}) <= 0) {
                ++folded;
                ADD_FAILURE() << "folded triangle " << t / 3 << " at " << mesh[t].p[0] << ", " << mesh[t].p[1] << ", "
                              << mesh[t].p[2];
                break;
            }
        }
    }
    EXPECT_EQ(folded, 0u);
    EXPECT_GE(smallest, 0.03) << "smallest triangle area";
    float xMax = 0, zMin = 0, zMax = 0;
    for (const auto& v : mesh)
        if (v.p[1] > 35) {
            xMax = std::max(xMax, std::fabs(v.p[0]));
            zMin = std::min(zMin, v.p[2]);
            zMax = std::max(zMax, v.p[2]);
        }
    EXPECT_NEAR(xMax, 17.71, 0.01);
    EXPECT_NEAR(zMin, -22.88, 0.01);
    EXPECT_NEAR(zMax, 16.11, 0.01) << "the tip of the nose";
}

// The eye at +x is the eye at -x mirrored in x = 0, corners taken first,
// third, second, with the same texture coordinates; the eight points the
// generator keeps 0.0001 off the exact mirror are stored so.
TEST(FigureEyes, SecondEyeMirrorsTheFirst) {
    MeshList mesh = Capture(DrawEyes);
    ASSERT_EQ(mesh.size(), 1992u);
    auto stored = [](tools::meshgen::Vec3 a) { return P{float(a.x), float(a.y), float(a.z)}; };
    std::map<P, P> deviations;
    for (const auto& [first, second] : tools::meshgen::kEyeDeviations) deviations[stored(first)] = stored(second);
    std::set<P> deviated;
    size_t mirroredNormals = 0;
    for (size_t t = 0; t < 332; ++t)
        for (int k = 0; k < 3; ++k) {
            const auto& first = mesh[3 * t + k];
            const auto& second = mesh[996 + 3 * t + (3 - k) % 3];
            auto dev = deviations.find(first.p);
            P want = dev != deviations.end() ? dev->second : P{-first.p[0], first.p[1], first.p[2]};
            if (dev != deviations.end()) deviated.insert(first.p);
            ASSERT_EQ(second.p, want) << "triangle " << t << " corner " << k;
            EXPECT_EQ(second.st, first.st);
            mirroredNormals += second.n == P{-first.n[0], first.n[1], first.n[2]};
        }
    EXPECT_EQ(deviated.size(), deviations.size());
    // Each eye's normals are smoothed in one frame that has no mirror
    // symmetry, so mirrored normals are the exception.
    EXPECT_LT(mirroredNormals, 100u);
}

// Seven rings of 14, 28, 28, 28, 28, 28 and 14 spokes joined as the eye's
// connectivity table says leave this many neighbours per point, per eye.
TEST(FigureEyes, EachEyeHasTheRingAndSpokeNeighbourCounts) {
    MeshList mesh = Capture(DrawEyes);
    for (size_t eye = 0; eye < 2; ++eye) {
        std::map<P, std::set<P>> neighbours;
        for (size_t t = 332 * eye; t < 332 * (eye + 1); ++t)
            for (int k = 0; k < 3; ++k) {
                neighbours[mesh[3 * t + k].p].insert(mesh[3 * t + (k + 1) % 3].p);
                neighbours[mesh[3 * t + k].p].insert(mesh[3 * t + (k + 2) % 3].p);
            }
        std::map<size_t, size_t> histogram;
        for (const auto& [p, n] : neighbours) ++histogram[n.size()];
        EXPECT_EQ(neighbours.size(), 168u);
        EXPECT_EQ(histogram, (std::map<size_t, size_t>{{5, 51}, {6, 81}, {7, 33}, {8, 3}})) << "eye " << eye;
    }
}

// The picture lies on each eye as a front projection: one plane comes within
// 0.0214 (s) and 0.0042 (t) of every coordinate, mirrored on the second eye.
TEST(FigureEyes, TextureIsAFrontProjectionMirroredOnTheSecondEye) {
    MeshList mesh = Capture(DrawEyes);
    for (size_t i = 0; i < mesh.size(); ++i) {
        const auto& v = mesh[i];
        const tools::meshgen::Vec3 o = tools::meshgen::kEyeOrigin;
        double dx = i < 996 ? v.p[0] - o.x : -o.x - v.p[0], dy = v.p[1] - o.y;
        EXPECT_NEAR(v.st[0], 0.3944 + 0.1501 * dx + 0.0084 * dy, 0.0215) << "vertex " << i;
        EXPECT_NEAR(v.st[1], 0.5383 + 0.0023 * dx + 0.1838 * dy, 0.0043) << "vertex " << i;
    }
}

// The list runs in blocks: the rim band's even quads, the back cap, the
// middle band's even quads, the front triangles, ..., the front cap. Each
// block touches exactly the points of its rings; the second eye repeats the
// order.
TEST(FigureEyes, BlocksOfTheListTouchTheirRings) {
    MeshList mesh = Capture(DrawEyes);
    struct Block {
        size_t first, last, points;
    };
    const Block blocks[] = {
        {0, 27, 56},     // 14 quads between rings 1 and 2, every point of both
        {28, 39, 14},    // back cap
        {40, 67, 56},    // 14 quads between rings 3 and 4
        {68, 81, 42},    // front triangles: ring 5 and the front cap's ring
        {320, 331, 14},  // front cap
    };
    for (size_t eye = 0; eye < 2; ++eye) {
        std::set<P> back, front;
        for (const Block& b : blocks) {
            std::set<P> points;
            for (size_t t = b.first; t <= b.last; ++t)
                for (int k = 0; k < 3; ++k) points.insert(mesh[3 * (332 * eye + t) + k].p);
            EXPECT_EQ(points.size(), b.points) << "eye " << eye << " triangles " << b.first << " to " << b.last;
            if (b.first == 28) back = points;
            if (b.first == 320) front = points;
        }
        // The caps lie at the two ends of the eye's depth.
        EyeFrame f = FrameOfEye(eye == 0 ? -1 : 1);
        auto depth = [&](const P& p) {
            return Dot({p[0] - f.origin[0], p[1] - f.origin[1], p[2] - f.origin[2]}, f.w);
        };
        for (const P& p : back) EXPECT_LT(depth(p), -0.7);
        for (const P& p : front) EXPECT_GT(depth(p), 0.55);
    }
}

}  // namespace
