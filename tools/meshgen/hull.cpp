#include "tools/meshgen/hull.h"

#include <cmath>
#include <cstdint>
#include <map>
#include <utility>

namespace tools::meshgen {

namespace {

struct Face {
    std::array<int, 3> v;
    Vec3 normal;
    double offset;
    bool alive = true;
};

Face MakeFace(const std::vector<Vec3>& d, int a, int b, int c) {
    Face f;
    f.v = {a, b, c};
    f.normal = Cross(d[b] - d[a], d[c] - d[a]);
    f.offset = Dot(f.normal, d[a]);
    return f;
}

}  // namespace

std::vector<std::array<int, 3>> StarTriangulation(const std::vector<Vec3>& points, Vec3 centre) {
    const int n = static_cast<int>(points.size());
    if (n < 4) return {};
    // Unit directions, nudged by a tiny deterministic amount so that no four
    // of them lie on one circle (mirror-symmetric designs make such sets,
    // where the hull's diagonal would be a matter of rounding).
    std::vector<Vec3> d(n);
    uint32_t state = 12345;
    auto jitter = [&state] {
        state = state * 1664525u + 1013904223u;
        return (static_cast<double>(state >> 8) / 16777216.0 - 0.5) * 1e-7;
    };
    for (int i = 0; i < n; ++i) {
        Vec3 u = Normalize(points[i] - centre);
        d[i] = Normalize(u + Vec3{jitter(), jitter(), jitter()});
    }

    // A first tetrahedron from points 0..3 (they must not be coplanar).
    std::vector<Face> faces;
    Vec3 inside = (d[0] + d[1] + d[2] + d[3]) * 0.25;
    auto addOutward = [&](int a, int b, int c) {
        Face f = MakeFace(d, a, b, c);
        if (Dot(f.normal, inside) > f.offset) f = MakeFace(d, a, c, b);
        faces.push_back(f);
    };
    if (std::fabs(Dot(Cross(d[1] - d[0], d[2] - d[0]), d[3] - d[0])) < 1e-12) return {};
    addOutward(0, 1, 2);
    addOutward(0, 1, 3);
    addOutward(0, 2, 3);
    addOutward(1, 2, 3);

    for (int p = 4; p < n; ++p) {
        // Faces that see the new point; their boundary is the horizon.
        std::map<std::pair<int, int>, int> horizon;
        bool seen = false;
        for (Face& f : faces) {
            if (!f.alive || Dot(f.normal, d[p]) - f.offset <= 1e-15) continue;
            f.alive = false;
            seen = true;
            for (int k = 0; k < 3; ++k) {
                int a = f.v[k], b = f.v[(k + 1) % 3];
                // An edge seen from both sides is interior to the visible region.
                auto back = horizon.find({b, a});
                if (back != horizon.end())
                    horizon.erase(back);
                else
                    horizon[{a, b}] = 1;
            }
        }
        if (!seen) return {};  // a direction inside the hull: not on the sphere
        for (const auto& [edge, unused] : horizon) faces.push_back(MakeFace(d, edge.first, edge.second, p));
    }

    std::vector<std::array<int, 3>> out;
    for (const Face& f : faces)
        if (f.alive) out.push_back(f.v);
    return out;
}

}  // namespace tools::meshgen
