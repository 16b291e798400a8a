/*
 * Fills `mesh` with the sphere grid's triangles and texture coordinates, then limits how far the
 * stored normals may lean. Emit walks the first cap, the bands and the last cap, and gets either
 * winding from one shared order by swapping the first two corners. KeepNormalsNearMap reads the
 * corners already in `mesh`, so it runs after emission.
 */
#include "tools/meshgen/sphere_grid.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace tools::meshgen {

void SphereGrid::Emit(const ColumnS& s, const RingT& t, const PoleS& poleS, bool outward) {
    // Point wraps column 32 to column 0's position, while s(32) still gives the seam its own s.
    auto grid = [&](int r, int k) { return Corner{Point(r, k), s(k), t(r), {}}; };
    // Point(r, 0) is a pole for r = 0 or kRings; only poleS(k) varies per triangle.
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

void SphereGrid::KeepNormalsNearMap(NormalMap map, double limitDegrees) {
    Mesh own = mesh;
    SetMappedFrameNormals(own, Mat3{});
    // A position shared by several corners keeps the target of the last corner visited.
    std::vector<Vec3> target(own.positions.size());
    for (const Triangle& t : own.triangles)
        for (const Corner& c : t.c) target[c.position] = map(c.normal);
    const double limit = Radians(limitDegrees);
    for (Triangle& t : mesh.triangles)
        for (Corner& c : t.c) {
            Vec3 w = target[c.position], n = Normalize(c.normal);
            // Clamping to 1 keeps rounding just above 1 from making acos return NaN.
            double angle = std::acos(std::min(1.0, Dot(n, w)));
            if (angle <= limit) continue;
            // The part of n perpendicular to w, so the turn stays in their plane.
            Vec3 across = Normalize(n - w * Dot(n, w));
            // With unit w and across and a 10-degree limit, the result lies exactly 10 degrees
            // from w.
            c.normal = w * std::cos(limit) + across * std::sin(limit);
        }
}

}  // namespace tools::meshgen
