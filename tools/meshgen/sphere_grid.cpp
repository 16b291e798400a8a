#include "tools/meshgen/sphere_grid.h"

#include <utility>

namespace tools::meshgen {

void SphereGrid::Emit(const ColumnS& s, const RingT& t, const PoleS& poleS, bool outward) {
    auto grid = [&](int r, int k) { return Corner{Point(r, k), s(k), t(r), {}}; };
    auto pole = [&](int r, int k) { return Corner{Point(r, 0), poleS(k), t(r), {}}; };
    auto add = [&](Corner a, Corner b, Corner c) {
        if (outward) std::swap(a, b);
        mesh.Add(a, b, c);
    };
    for (int k = 0; k < kSegments; ++k) add(grid(1, k), pole(0, k), grid(1, k + 1));
    for (int b = 1; b < kRings - 1; ++b)
        for (int k = 0; k < kSegments; ++k) {
            add(grid(b + 1, k), grid(b, k), grid(b + 1, k + 1));
            add(grid(b + 1, k + 1), grid(b, k), grid(b, k + 1));
        }
    for (int k = 0; k < kSegments; ++k) add(grid(kRings - 1, k + 1), pole(kRings, k), grid(kRings - 1, k));
}

void SphereGrid::EmitInward(const ColumnS& s, const RingT& t, const PoleS& poleS) { Emit(s, t, poleS, false); }
void SphereGrid::EmitOutward(const ColumnS& s, const RingT& t, const PoleS& poleS) { Emit(s, t, poleS, true); }

}  // namespace tools::meshgen
