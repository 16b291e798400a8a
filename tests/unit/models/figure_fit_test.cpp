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
#include "tests/unit/models/capture.h"

namespace {

using testsupport::MeshList;
using testsupport::Solid;
using P3 = std::array<float, 3>;
using V3 = std::array<double, 3>;

V3 Wide(const P3& p) { return {p[0], p[1], p[2]}; }

TEST(FigureFit, HipBandRidesOnTheHips) {
    const MeshList body = modeltest::Capture(DrawBody), band = modeltest::Capture(DrawHipFeathers);
    const Solid skin(body);
    const std::map<P3, modeltest::BandPlace> lattice = modeltest::BandLattice(band);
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
