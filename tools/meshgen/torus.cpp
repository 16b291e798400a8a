// The tunnel's torus: 32 segments around the y axis by 24 sides around the
// tube, wound so that its inside is the front, with a planar texture
// projection. Normals come from the unrounded positions.
#include <cmath>

#include "tools/meshgen/mesh.h"

namespace tools::meshgen {
namespace {

constexpr int kSegments = 32;
constexpr int kSides = 24;
constexpr double kCx = -3.5124, kCz = -1.4020;
constexpr double kMajor = 208.4646, kTube = 140.6289;
// Model units per repeat of the texture, and the s direction's angle in the
// xy plane from +x toward +y.
constexpr double kRepeat = 292.42, kSDegrees = 49.5;

int PointIndex(int i, int j) { return (i % kSegments) * kSides + (j % kSides); }

Vec3 Position(int i, int j) {
    double theta = Radians(11.25 * i), phi = Radians(15.0 * j);
    double ring = kMajor + kTube * std::cos(phi);
    return {kCx + ring * std::cos(theta), kTube * std::sin(phi), kCz + ring * std::sin(theta)};
}

// Two grid points stored one unit of the fourth decimal off a fresh
// rounding of the rule; normals and texture coordinates stay those of the
// unrounded rule.
struct PositionOverride {
    int i, j;
    Vec3 p;
};
const PositionOverride kOverrides[] = {
    {25, 1, {63.6575, 36.3974, -339.0881}},
    {8, 12, {-3.5124, 0, 66.4336}},
};

Corner At(const Mesh& mesh, int i, int j) {
    int index = PointIndex(i, j);
    Vec3 p = mesh.positions[index];
    double s = 0.5 + ((p.x - kCx) * std::cos(Radians(kSDegrees)) + p.y * std::sin(Radians(kSDegrees))) / kRepeat;
    double t = 0.5 - (p.z - kCz) / kRepeat;
    return {index, s, t, {}};
}

Mesh BuildTorus() {
    Mesh mesh;
    mesh.positions.resize(kSegments * kSides);
    for (int i = 0; i < kSegments; ++i)
        for (int j = 0; j < kSides; ++j) mesh.positions[PointIndex(i, j)] = Position(i, j);

    // The first band starts on the -z side, at segment 24.
    for (int band = 0; band < kSegments; ++band) {
        int i0 = (24 + band) % kSegments, i1 = (i0 + 1) % kSegments;
        for (int j0 = 0; j0 < kSides; ++j0) {
            int j1 = (j0 + 1) % kSides;
            mesh.Add(At(mesh, i1, j1), At(mesh, i0, j0), At(mesh, i1, j0));
            mesh.Add(At(mesh, i0, j1), At(mesh, i0, j0), At(mesh, i1, j1));
        }
    }
    SetMappedFrameNormals(mesh, Mat3{});
    for (const PositionOverride& o : kOverrides) mesh.positions[PointIndex(o.i, o.j)] = o.p;
    return mesh;
}

// It has no step that can fail.
const Registration kRegistration("torus", [](Mesh& mesh, std::string&) {
    mesh = BuildTorus();
    return true;
});

}  // namespace
}  // namespace tools::meshgen
