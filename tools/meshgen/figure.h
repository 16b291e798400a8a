#pragma once
// What the generators of the winged figure's parts share: the band at the
// hips lies against the body and the hair over its head, so the body is
// shaped around the band's and the hair's stored points.
#include <array>
#include <vector>

#include "tools/meshgen/mesh.h"

namespace tools::meshgen {

// A stored point of the hip band with its lattice place: i along the band
// (0 the free end, 18 the tucked end), j across it (0 toward the body), k
// down it (0 on top).
struct BandPoint {
    Vec3 p;
    int i, j, k;
};
std::vector<BandPoint> HipBandPoints();

// The hair's triangles as stored, each corner a position.
std::vector<std::array<Vec3, 3>> HairTriangles();

}  // namespace tools::meshgen
