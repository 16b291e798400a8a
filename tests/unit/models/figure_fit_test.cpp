// How the figure's parts sit on one another, drawn under one transform: the
// band at the hips rides on the body without cutting into it, the hair
// covers the top, sides and back of the head, and each eye fills its socket.
// Every measure goes through the shared mesh checker's solid.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <set>
#include <vector>

#include "models/models.h"
#include "tests/support/mesh_check.h"
#include "tests/unit/models/band_lattice.h"
#include "tests/support/capture.h"
#include "tools/meshgen/figure.h"

namespace {

using testsupport::MeshList;
using testsupport::Solid;
using P3 = std::array<float, 3>;
using V3 = std::array<double, 3>;

V3 Wide(const P3& p) { return {p[0], p[1], p[2]}; }

TEST(FigureFit, HipBandRidesOnTheHips) {
    const MeshList body = testsupport::Capture(DrawBody), band = testsupport::Capture(DrawHipFeathers);
    const Solid skin(body);
    const std::map<P3, testsupport::BandPlace> lattice = testsupport::BandLattice(band);
    ASSERT_EQ(lattice.size(), 314u);
    std::map<int, double> nearest;
    for (const auto& [p, l] : lattice) {
        const double d = skin.SignedDistance(Wide(p));
        EXPECT_GT(d, 0) << "band point (" << l.i << ", " << l.j << ", " << l.k << ") inside the body";
        double& n = nearest.emplace(l.i, 1e9).first->second;
        n = std::min(n, d);
    }
    ASSERT_EQ(nearest.size(), 19u);
    for (const auto& [ring, d] : nearest) {
        if (ring <= 2) {
            EXPECT_GT(d, 2.6) << "ring " << ring << " leaves the body";
        }
        if (ring >= 3 && ring <= 9) {
            EXPECT_LE(d, 2.6) << "ring " << ring << " rests on the front and the +x hip";
        }
        if (ring >= 10) {
            EXPECT_GE(d, 2.5) << "ring " << ring << ", the cord, stands off the back";
            EXPECT_LE(d, 6.1) << "ring " << ring << ", the cord, stands off the back";
        }
    }
    EXPECT_NEAR(skin.Distance({-70.9156, -64.9881, -3.0851}), 38.4, 0.05) << "the tip of the free end";
}

}  // namespace

namespace {

// The hair covers the top, the sides and the back of the head: every point
// of the skin where the hair must cover it (the generator's own definition:
// all of the head above the hair's lowest reach but the face below the
// hairline) lies under the hair wherever a line from the middle of the head
// out through it meets the hair; and the hair sits on the head rather than
// floating over it. The points are taken across each triangle of the skin,
// not only at its corners: a flat triangle spans wherever the hair's surface
// dips between the corners it covers. The hair itself reaches over the top
// (above y 60) and down the sides and back (above y 44, behind z -4) but for
// one opening over each ear, between the lock and the side, up to y 45.2:
// seen from the middle of the head, skin shows there, as a face does below
// its fringe.
TEST(FigureFit, HairCoversTheTopSidesAndBackOfTheHead) {
    using tools::meshgen::HairMustCover;
    using tools::meshgen::kHairLowest;
    using tools::meshgen::kHeadMiddle;
    const MeshList body = testsupport::Capture(DrawBody), hair = testsupport::Capture(DrawHair);
    const Solid cover(hair);
    const V3 centre = {kHeadMiddle.x, kHeadMiddle.y, kHeadMiddle.z};
    // Each triangle at the points of a grid of this many steps along a side:
    // where the hair creases, skin can show through a speck a fraction of a
    // unit across.
    constexpr int kSteps = 24;
    constexpr double kOverTheEar = 45.5;
    size_t checked = 0, shownTriangles = 0;
    double widestGap = 0, furthestOut = 0;
    for (size_t t = 0; t + 2 < body.size(); t += 3) {
        const V3 c[3] = {Wide(body[t].p), Wide(body[t + 1].p), Wide(body[t + 2].p)};
        if (std::max({c[0][1], c[1][1], c[2][1]}) < kHairLowest) continue;
        bool shown = false;
        for (int i = 0; i <= kSteps; ++i)
            for (int j = 0; i + j <= kSteps; ++j) {
                const int k = kSteps - i - j;
                V3 p;
                for (int a = 0; a < 3; ++a) p[a] = (i * c[0][a] + j * c[1][a] + k * c[2][a]) / kSteps;
                const V3 d = {p[0] - centre[0], p[1] - centre[1], p[2] - centre[2]};
                const bool hairMeetsTheLine = cover.RayDistance(centre, d) >= 0;
                const bool top = p[1] > 60;
                const bool sideOrBack = p[1] > 44 && p[2] < -4;
                if ((top || sideOrBack) && !hairMeetsTheLine) {
                    // The hair reaches there: not at all only in the opening over an ear.
                    EXPECT_TRUE(p[1] < kOverTheEar && std::fabs(p[0]) > 12 && p[2] < -4)
                        << "the hair leaves the head bare at " << p[0] << ", " << p[1] << ", " << p[2];
                }
                const bool corner = i == kSteps || j == kSteps || k == kSteps;
                if (top && corner && hairMeetsTheLine) widestGap = std::max(widestGap, cover.Distance(p));
                if (!HairMustCover({p[0], p[1], p[2]}) || !hairMeetsTheLine) continue;
                ++checked;
                if (cover.RayDistance(p, d) < 0 && !cover.Inside(p)) {
                    shown = true;
                    furthestOut = std::max(furthestOut, cover.Distance(p));
                }
            }
        if (shown) {
            ++shownTriangles;
            ADD_FAILURE() << "skin shows through the hair in the triangle at " << c[0][0] << ", " << c[0][1] << ", "
                          << c[0][2];
        }
    }
    EXPECT_GT(checked, 1000u);
    EXPECT_EQ(shownTriangles, 0u) << "the furthest out by " << furthestOut;
    EXPECT_LT(widestGap, 6.0) << "the hair sits on the crown";
}

// Each eye fills its socket: seen along the eye's depth, every point of the
// opening lies behind the eye, and the opening's rim lies close against it.
TEST(FigureFit, EachEyeFillsItsSocket) {
    const MeshList body = testsupport::Capture(DrawBody), eyes = testsupport::Capture(DrawEyes);
    const Solid eye(eyes);
    // The rims: edges that no triangle runs back along.
    std::set<std::pair<P3, P3>> edges;
    for (size_t t = 0; t + 2 < body.size(); t += 3)
        for (int k = 0; k < 3; ++k) edges.insert({body[t + k].p, body[t + (k + 1) % 3].p});
    std::vector<P3> rim;
    for (const auto& e : edges)
        if (!edges.count({e.second, e.first})) rim.push_back(e.first);
    ASSERT_EQ(rim.size(), 38u);
    for (double side : {-1.0, 1.0}) {
        SCOPED_TRACE(side < 0 ? "socket at -x" : "socket at +x");
        const V3 w = {side * 0.4107, -0.1333, 0.9020};  // out of the eye's front
        std::vector<V3> loop;
        V3 c{};
        for (const P3& p : rim)
            if (p[0] * side > 0) {
                loop.push_back(Wide(p));
                for (int k = 0; k < 3; ++k) c[k] += p[k];
            }
        ASSERT_EQ(loop.size(), 19u);
        for (double& x : c) x /= 19;
        double gap = 0;
        for (const V3& p : loop) {
            gap = std::max(gap, eye.Distance(p));
            for (double f : {0.0, 0.5, 0.95}) {
                const V3 q = {c[0] + (p[0] - c[0]) * f, c[1] + (p[1] - c[1]) * f, c[2] + (p[2] - c[2]) * f};
                const V3 back = {q[0] - 5 * w[0], q[1] - 5 * w[1], q[2] - 5 * w[2]};
                EXPECT_GT(eye.RayDistance(back, w), 0) << "the opening shows past the eye at " << q[0] << ", " << q[1];
            }
        }
        EXPECT_LT(gap, 1.0) << "the rim stands off the eye";
    }
}

}  // namespace
