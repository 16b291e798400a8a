// The sky sphere: a 12-column, 6-band sphere grid seen from inside, tilted
// by 2.5 degrees about x, with its normals taken on the untilted sphere.
#include <cmath>

#include "tools/meshgen/mesh.h"

namespace tools::meshgen {
namespace {

constexpr int kColumns = 12;
constexpr int kRings = 6;  // rings 0 and 6 are the poles
constexpr double kRadius = 1060.0335;
constexpr double kTiltDegrees = 2.5;
const Vec3 kCentre = {-0.5465, -5.5775, 0};

// Grid point (i, j) to position index: top pole 0, rings 1..5 of 12, bottom pole 61.
int PointIndex(int i, int j) {
    if (i == 0) return 0;
    if (i == kRings) return 1 + (kRings - 1) * kColumns;
    return 1 + (i - 1) * kColumns + (j % kColumns);
}

// The untilted unit direction of grid point (i, j).
Vec3 Direction(int i, int j) {
    double phi = Radians(90.0 - 30.0 * i), lambda = Radians(30.0 * j);
    return {-std::cos(phi) * std::sin(lambda), std::sin(phi), -std::cos(phi) * std::cos(lambda)};
}

// Grid points whose stored values differ from a fresh rounding of the rule
// by one or two units of the fourth decimal: points of the first and last
// caps, and the points on the equator at each quarter turn.
struct PositionOverride {
    int i, j;
    Vec3 p;
};
const PositionOverride kOverrides[] = {
    {1, 0, {-0.5465, 934.6838, -489.4691}},
    {1, 1, {-265.5549, 931.5864, -418.5278}},
    {5, 0, {-0.5465, -899.6007, -569.5555}},
    {5, 1, {-265.5549, -902.6981, -498.6143}},
    {3, 0, {-0.5465, 40.6605, -1059.0247}},
    {3, 3, {-1060.5801, -5.5775, 0.0001}},
    {3, 6, {-0.5463, -51.8155, 1059.0247}},
    {3, 9, {1059.4871, -5.5775, -0.0002}},
    {5, 11, {264.4618, -902.6981, -498.6144}},
};

Corner At(int i, int j, double s) { return {PointIndex(i, j), s, 1.0 - i / double(kRings), {}}; }
Corner Grid(int i, int j) { return At(i, j, j / double(kColumns)); }
// A pole corner takes the s of the middle of its cap triangle's column.
Corner Pole(int i, int j) { return At(i, j, (j + 0.5) / kColumns); }

Mesh BuildSkySphere() {
    Mesh mesh;
    // Positions before the tilt, so the normals can be formed on the sphere
    // as it was modelled.
    mesh.positions.resize(2 + (kRings - 1) * kColumns);
    for (int i = 0; i <= kRings; ++i)
        for (int j = 0; j < kColumns; ++j) mesh.positions[PointIndex(i, j)] = kRadius * Direction(i, j);

    for (int j = 0; j < kColumns; ++j) mesh.Add(Grid(1, j), Pole(0, j), Grid(1, j + 1));
    for (int b = 1; b <= 4; ++b)
        for (int j = 0; j < kColumns; ++j) {
            mesh.Add(Grid(b + 1, j), Grid(b, j), Grid(b + 1, j + 1));
            mesh.Add(Grid(b + 1, j + 1), Grid(b, j), Grid(b, j + 1));
        }
    for (int j = 0; j < kColumns; ++j) mesh.Add(Grid(5, j + 1), Pole(6, j), Grid(5, j));

    SetMappedFrameNormals(mesh, Mat3{});

    const Mat3 tilt = RotationX(kTiltDegrees);
    for (Vec3& p : mesh.positions) p = kCentre + tilt * p;
    for (const PositionOverride& o : kOverrides) mesh.positions[PointIndex(o.i, o.j)] = o.p;
    return mesh;
}

// It has no step that can fail.
const Registration kRegistration("sky_sphere", [](Mesh& mesh, std::string&) {
    mesh = BuildSkySphere();
    return true;
});

}  // namespace
}  // namespace tools::meshgen
