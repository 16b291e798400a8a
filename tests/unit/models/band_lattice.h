#pragma once
// The hip band's lattice places read back from its triangle list, by the
// generator's own cell order.
#include <array>
#include <map>
#include <vector>

#include "tests/support/mesh_check.h"
#include "tools/meshgen/hip_band_cells.h"

namespace testsupport {

using testsupport::MeshList;
using BandPlace = tools::meshgen::LatticePlace;

// The band's lattice place of every stored position. Each cell is one
// subdivided quad: 8 triangles, two per corner q (rows 6q to 6q + 5), whose
// first corner is the cell's corner q, second the edge point toward corner
// q + 1 and third the face point, the cell's centre.
inline std::map<std::array<float, 3>, BandPlace> BandLattice(const MeshList& m) {
    const std::vector<std::vector<BandPlace>> cells = tools::meshgen::HipBandCells();
    std::map<std::array<float, 3>, BandPlace> out;
    for (size_t c = 0; c < cells.size() && 24 * (c + 1) <= m.size(); ++c) {
        const std::vector<BandPlace>& l = cells[c];
        out[m[24 * c + 2].p] = {(l[0].i + l[2].i) / 2, (l[0].j + l[2].j) / 2, (l[0].k + l[2].k) / 2};
        for (int q = 0; q < 4; ++q) {
            const BandPlace& a = l[q];
            const BandPlace& b = l[(q + 1) % 4];
            out[m[24 * c + 6 * q].p] = a;
            out[m[24 * c + 6 * q + 1].p] = {(a.i + b.i) / 2, (a.j + b.j) / 2, (a.k + b.k) / 2};
        }
    }
    return out;
}

}  // namespace testsupport
