#pragma once
// The hip band's cage cells in the order its triangle list holds them. The
// band is a box of 9 x 3 x 1 cells; lattice place (i, j, k) runs i along the
// band (0 the free end, 18 the tucked end), j across its thickness (0 toward
// the body) and k down its height (0 on top), even places being cage
// corners. Each cell lists its four corners counter-clockwise from outside,
// from the corner its triangles start at. Header-only, so the tests that
// read the band's table back name its points by the same definition.
#include <algorithm>
#include <vector>

namespace tools::meshgen {

struct LatticePlace {
    int i, j, k;
};

inline std::vector<std::vector<LatticePlace>> HipBandCells() {
    enum Side { kFree, kTucked, kTop, kBottom, kOuter, kInner };
    auto corners = [](Side side, int a, int b) -> std::vector<LatticePlace> {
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
    auto from = [&](Side side, int a, int b, LatticePlace first) {
        std::vector<LatticePlace> c = corners(side, a, b);
        auto at = std::find_if(c.begin(), c.end(), [&](const LatticePlace& l) {
            return l.i == first.i && l.j == first.j && l.k == first.k;
        });
        std::rotate(c.begin(), at, c.end());
        return c;
    };
    std::vector<std::vector<LatticePlace>> cells;
    cells.push_back(from(kFree, 0, 0, {0, 0, 0}));
    cells.push_back(from(kTucked, 0, 0, {18, 2, 2}));
    for (int a = 0; a < 9; ++a) cells.push_back(from(kBottom, a, 0, {2 * a, 2, 2}));
    for (int a = 0; a < 9; ++a) cells.push_back(from(kOuter, a, 0, {2 * a, 6, 0}));
    for (int a = 0; a < 9; ++a) cells.push_back(from(kTop, a, 0, {2 * a, 0, 0}));
    for (int a = 0; a < 9; ++a) cells.push_back(from(kInner, a, 0, {2 * a, 0, 2}));
    cells.push_back(from(kFree, 0, 1, {0, 2, 0}));
    cells.push_back(from(kTucked, 0, 1, {18, 2, 2}));
    for (int a = 0; a < 9; ++a) cells.push_back(from(kBottom, a, 1, {2 * a, 2, 2}));
    for (int a = 0; a < 9; ++a) cells.push_back(from(kTop, a, 1, {2 * a + 2, 2, 0}));
    cells.push_back(from(kFree, 0, 2, {0, 4, 0}));
    for (int a = 0; a < 9; ++a) {
        cells.push_back(from(kTop, a, 2, {2 * a + 2, 4, 0}));
        if (a < 8) cells.push_back(from(kBottom, a, 2, {2 * a, 4, 2}));
    }
    cells.push_back(from(kTucked, 0, 2, {18, 4, 2}));
    cells.push_back(from(kBottom, 8, 2, {16, 4, 2}));
    return cells;
}

}  // namespace tools::meshgen
