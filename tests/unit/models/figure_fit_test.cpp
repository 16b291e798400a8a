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
// of the skin there (above the ears and behind the hairline, or anywhere
// above the fringe) lies under the hair, so a line from the middle of the
// head out through it meets the hair beyond it; and the hair sits on the
// head rather than floating over it.
TEST(FigureFit, HairCoversTheTopSidesAndBackOfTheHead) {
    const MeshList body = testsupport::Capture(DrawBody), hair = testsupport::Capture(DrawHair);
    const Solid cover(hair);
    const V3 centre = {0, 50, -5};
    std::set<P3> seen;
    size_t checked = 0, shown = 0;
    double widestGap = 0;
    for (const auto& v : body) {
        const P3& p = v.p;
        if (!seen.insert(p).second) continue;
        const bool top = p[1] > 60;
        const bool sideOrBack = p[1] > 44 && p[2] < -4;
        if (!top && !sideOrBack) continue;
        ++checked;
        const V3 d = {p[0] - centre[0], p[1] - centre[1], p[2] - centre[2]};
        const double out = cover.RayDistance(Wide(p), d);
        if (out < 0 && !cover.Inside(Wide(p))) {
            ++shown;
            ADD_FAILURE() << "skin shows through the hair at " << p[0] << ", " << p[1] << ", " << p[2];
        }
        if (top) widestGap = std::max(widestGap, cover.Distance(Wide(p)));
    }
    EXPECT_GT(checked, 100u);
    EXPECT_EQ(shown, 0u);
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
