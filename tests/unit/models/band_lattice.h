#pragma once
// The hip band's lattice places read back from its triangle list.
#include <algorithm>
#include <array>
#include <map>
#include <vector>

#include "tests/support/mesh_check.h"

namespace testsupport {

using testsupport::MeshList;

struct BandPlace {
    int i, j, k;
};

// The band's lattice place of every stored position, read from the list:
// 78 cells of 8 triangles in the listed order, each with its corners from
// its first one, its edge points between them and its face point.
inline std::map<std::array<float, 3>, BandPlace> BandLattice(const MeshList& m) {
    enum Side { kFree, kTucked, kTop, kBottom, kOuter, kInner };
    auto corners = [](Side side, int a, int b) -> std::vector<BandPlace> {
        int i0 = 2 * a, j0 = 2 * b;
        switch (side) {
            case kFree: return {{0, j0, 0}, {0, j0, 2}, {0, j0 + 2, 2}, {0, j0 + 2, 0}};
            case kTucked: return {{18, j0, 2}, {18, j0, 0}, {18, j0 + 2, 0}, {18, j0 + 2, 2}};
            case kTop: return {{i0, j0, 0}, {i0, j0 + 2, 0}, {i0 + 2, j0 + 2, 0}, {i0 + 2, j0, 0}};
            case kBottom: return {{i0, j0, 2}, {i0 + 2, j0, 2}, {i0 + 2, j0 + 2, 2}, {i0, j0 + 2, 2}};
            case kOuter: return {{i0, 6, 0}, {i0, 6, 2}, {i0 + 2, 6, 2}, {i0 + 2, 6, 0}};
            case kInner: return {{i0, 0, 0}, {i0 + 2, 0, 0}, {i0 + 2, 0, 2}, {i0, 0, 2}};
        }
        return {};
    };
    struct Cell {
        Side side;
        int a, b;
        BandPlace first;
    };
    std::vector<Cell> cells = {{kFree, 0, 0, {0, 0, 0}}, {kTucked, 0, 0, {18, 2, 2}}};
    for (int a = 0; a < 9; ++a) cells.push_back({kBottom, a, 0, {2 * a, 2, 2}});
    for (int a = 0; a < 9; ++a) cells.push_back({kOuter, a, 0, {2 * a, 6, 0}});
    for (int a = 0; a < 9; ++a) cells.push_back({kTop, a, 0, {2 * a, 0, 0}});
    for (int a = 0; a < 9; ++a) cells.push_back({kInner, a, 0, {2 * a, 0, 2}});
    cells.push_back({kFree, 0, 1, {0, 2, 0}});
    cells.push_back({kTucked, 0, 1, {18, 2, 2}});
    for (int a = 0; a < 9; ++a) cells.push_back({kBottom, a, 1, {2 * a, 2, 2}});
    for (int a = 0; a < 9; ++a) cells.push_back({kTop, a, 1, {2 * a + 2, 2, 0}});
    cells.push_back({kFree, 0, 2, {0, 4, 0}});
    for (int a = 0; a < 9; ++a) {
        cells.push_back({kTop, a, 2, {2 * a + 2, 4, 0}});
        if (a < 8) cells.push_back({kBottom, a, 2, {2 * a, 4, 2}});
    }
    cells.push_back({kTucked, 0, 2, {18, 4, 2}});
    cells.push_back({kBottom, 8, 2, {16, 4, 2}});

    std::map<std::array<float, 3>, BandPlace> out;
    for (size_t c = 0; c < cells.size() && 24 * (c + 1) <= m.size(); ++c) {
        std::vector<BandPlace> l = corners(cells[c].side, cells[c].a, cells[c].b);
        while (l[0].i != cells[c].first.i || l[0].j != cells[c].first.j || l[0].k != cells[c].first.k)
            std::rotate(l.begin(), l.begin() + 1, l.end());
        BandPlace centre = {(l[0].i + l[2].i) / 2, (l[0].j + l[2].j) / 2, (l[0].k + l[2].k) / 2};
        out[m[24 * c + 2].p] = centre;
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
