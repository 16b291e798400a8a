// The machine object: a flattened, warped pebble on the 32 x 16 sphere grid,
// wound outward. Each ring is an off-centre ellipse about the line between
// the poles, leaning and warped as the body's ring table describes; a smooth
// displacement then carries the body through its fixed points (rows,
// extremes) exactly. Normals are the outer smooth normals of the body turned
// half a turn about x with x and y stretched by 1.8.
#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

#include "tools/meshgen/mesh.h"
#include "tools/meshgen/sphere_grid.h"

namespace tools::meshgen {
namespace {

const Vec3 kFirstPole = {0.9979, -3.1876, -0.2047};
const Vec3 kLastPole = {-0.8467, 3.5374, 0.2865};

// Rings 1 to 15 along the pole line: mean height from the first pole, mean,
// least and greatest distance from the line, the lean of the ring's plane
// (degrees) and how far the ring warps off it.
struct RingShape {
    double height, distance, least, greatest, lean, warp;
};
const RingShape kRings[15] = {
    {0.0292, 0.4469, 0.3465, 0.5747, 40.8, 0.031}, {0.1265, 0.8852, 0.6787, 1.2145, 38.5, 0.129},
    {0.3124, 1.3032, 0.9848, 1.8781, 35.0, 0.278}, {0.6078, 1.6854, 1.2478, 2.5208, 30.9, 0.448},
    {1.0235, 2.0134, 1.4526, 3.1451, 26.9, 0.598}, {1.5361, 2.2689, 1.5378, 3.6640, 23.8, 0.672},
    {2.1116, 2.4393, 1.5753, 3.9690, 22.1, 0.692}, {2.7271, 2.5196, 1.5101, 3.9971, 21.5, 0.693},
    {3.3675, 2.5077, 1.4387, 3.8183, 21.8, 0.690}, {4.0244, 2.3976, 1.3377, 3.5221, 23.1, 0.692},
    {4.6910, 2.1755, 1.2413, 3.0719, 25.6, 0.663}, {5.3601, 1.8314, 1.0773, 2.4574, 29.4, 0.592},
    {5.9983, 1.3895, 0.8781, 1.8023, 34.1, 0.425}, {6.5245, 0.9154, 0.6404, 1.1912, 38.9, 0.216},
    {6.8699, 0.4505, 0.3320, 0.5680, 42.5, 0.056},
};

// Grid points whose positions are fixed: rows, the ring-8 seam point
// and the extremes of each axis.
// An extreme pins only its own axis (`axis` 0, 1 or 2; -1 pins all three).
struct Anchor {
    int r, k;
    Vec3 p;
    int axis = -1;
};
const Anchor kAnchors[] = {
    {0, 0, kFirstPole},
    {16, 0, kLastPole},
    {1, 0, {1.0891, -3.2759, 0.1416}},
    {1, 1, {0.964, -3.2181, 0.1388}},
    {1, 2, {0.8381, -3.1595, 0.1228}},
    {1, 31, {1.2084, -3.3309, 0.1311}},
    {2, 0, {1.1358, -3.2661, 0.4788}},
    {2, 1, {0.8907, -3.169, 0.4717}},
    {15, 0, {-0.7141, 3.32, 0.6233}},
    {15, 31, {-0.5973, 3.265, 0.6118}},
    {8, 0, {1.5598, -0.9205, 1.7451}},
    {3, 24, {2.4571, -3.72, -0.244}},
    {15, 11, {-1.319, 3.727, 0.1111}},
    {9, 9, {-3.9053, 0, 0}, 0},
    {8, 27, {3.9053, 0, 0}, 0},
    {7, 16, {0, 0, -1.7834}, 2},
    {9, 0, {0, 0, 1.7633}, 2},
};
constexpr double kVolume = 77.9505;
// Reach of the displacement that carries the body onto its anchors, in
// model units.
constexpr double kReach = 0.9;

double Component(Vec3 v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }
void SetComponent(Vec3& v, int axis, double value) { (axis == 0 ? v.x : axis == 1 ? v.y : v.z) = value; }

// The long semi-axis of an ellipse with short semi-axis `s` whose mean
// distance from its centre, over evenly spaced parameters, is `mean`.
double LongSemiAxis(double s, double mean) {
    auto meanOf = [s](double l) {
        double sum = 0;
        for (int k = 0; k < 32; ++k) {
            double phi = 2 * kPi * k / 32;
            sum += std::sqrt(l * l * std::sin(phi) * std::sin(phi) + s * s * std::cos(phi) * std::cos(phi));
        }
        return sum / 32;
    };
    double lo = s, hi = 10 * s + 10;
    for (int i = 0; i < 100; ++i) {
        double mid = (lo + hi) / 2;
        (meanOf(mid) < mean ? lo : hi) = mid;
    }
    return (lo + hi) / 2;
}

// The pole line's frame: `a` from the first pole to the last, `e2` the
// direction of greatest z across it, `e1` toward +x.
struct Frame {
    Vec3 a, e1, e2;
};
Frame PoleFrame() {
    Frame f;
    f.a = Normalize(kLastPole - kFirstPole);
    Vec3 z = {0, 0, 1};
    f.e2 = Normalize(z - f.a * Dot(z, f.a));
    f.e1 = Cross(f.a, f.e2);
    return f;
}

// The smooth body before the anchors pull on it; `thickness` scales the
// short axes.
void ShapeBody(SphereGrid& grid, double thickness) {
    const Frame f = PoleFrame();
    std::vector<Vec3>& p = grid.mesh.positions;
    p[grid.FirstPole()] = kFirstPole;
    p[grid.LastPole()] = kLastPole;
    for (int r = 1; r <= 15; ++r) {
        const RingShape& ring = kRings[r - 1];
        double s = ring.least * thickness;
        // A little longer than the mean distance alone gives: the anchors
        // and the volume pull the body in, and its surface would fall short.
        double l = LongSemiAxis(ring.least, ring.distance) * 1.04;
        double lean = std::tan(Radians(ring.lean));
        for (int k = 0; k < 32; ++k) {
            double phi = 2 * kPi * k / 32;
            // The ring's plane leans down toward +x; the ring warps off it.
            // The lean tips the ring's z along the pole line's slight z
            // slope; the short axis takes that back, so that segment 0
            // stays the ring's greatest z and segment 16 its least.
            // The long axis turns against the short one, most at the
            // middle of the body: segment 0 lies off the line toward +x.
            double twist = Radians(7.5 + 11.5 * std::pow(std::sin(kPi * r / 16), 2));
            double x1 = -l * std::sin(phi - twist);
            double h = ring.height - lean * x1 + ring.warp * std::cos(2 * phi);
            double x2 = s * std::cos(phi) - f.a.z * lean * l * std::sin(phi - twist) / f.e2.z;
            p[grid.Point(r, k)] = kFirstPole + f.a * h + f.e1 * x1 + f.e2 * x2;
        }
    }
}

double SignedVolume(const Mesh& mesh) {
    double v = 0;
    for (const Triangle& t : mesh.triangles) {
        Vec3 a = mesh.positions[t.c[0].position], b = mesh.positions[t.c[1].position],
             c = mesh.positions[t.c[2].position];
        v += Dot(a, Cross(b, c)) / 6;
    }
    return v;
}

// Solves a small dense system by Gaussian elimination with partial pivoting.
std::vector<double> Solve(std::vector<std::vector<double>> m, std::vector<double> b) {
    const size_t n = b.size();
    for (size_t c = 0; c < n; ++c) {
        size_t pivot = c;
        for (size_t r = c + 1; r < n; ++r)
            if (std::fabs(m[r][c]) > std::fabs(m[pivot][c])) pivot = r;
        std::swap(m[c], m[pivot]);
        std::swap(b[c], b[pivot]);
        for (size_t r = c + 1; r < n; ++r) {
            double k = m[r][c] / m[c][c];
            for (size_t j = c; j < n; ++j) m[r][j] -= k * m[c][j];
            b[r] -= k * b[c];
        }
    }
    std::vector<double> x(n);
    for (size_t i = n; i-- > 0;) {
        double sum = b[i];
        for (size_t j = i + 1; j < n; ++j) sum -= m[i][j] * x[j];
        x[i] = sum / m[i][i];
    }
    return x;
}

// Moves every position by a sum of Gaussian bumps centred on the anchors,
// weighted so that each anchor lands exactly on its fixed value.
void PullOntoAnchors(SphereGrid& grid) {
    std::vector<Vec3>& p = grid.mesh.positions;
    const size_t n = std::size(kAnchors);
    std::vector<Vec3> centre(n);
    for (size_t i = 0; i < n; ++i) centre[i] = p[grid.Point(kAnchors[i].r, kAnchors[i].k)];
    auto kernel = [](Vec3 a, Vec3 b) {
        Vec3 d = a - b;
        return std::exp(-Dot(d, d) / (kReach * kReach));
    };
    std::vector<std::vector<double>> m(n, std::vector<double>(n));
    for (size_t i = 0; i < n; ++i)
        for (size_t j = 0; j < n; ++j) m[i][j] = kernel(centre[i], centre[j]);
    std::vector<Vec3> weights(n);
    for (int axis = 0; axis < 3; ++axis) {
        std::vector<double> want(n);
        for (size_t i = 0; i < n; ++i) {
            const Anchor& a = kAnchors[i];
            bool pinned = a.axis < 0 || a.axis == axis;
            want[i] = pinned ? Component(a.p, axis) - Component(centre[i], axis) : 0;
        }
        std::vector<double> w = Solve(m, want);
        for (size_t i = 0; i < n; ++i) SetComponent(weights[i], axis, w[i]);
    }
    std::vector<Vec3> moved = p;
    for (size_t q = 0; q < p.size(); ++q)
        for (size_t i = 0; i < n; ++i) moved[q] = moved[q] + weights[i] * kernel(p[q], centre[i]);
    p = moved;
    // Exact fixed values, free of the solve's last-bit error.
    for (const Anchor& a : kAnchors) {
        Vec3& q = p[grid.Point(a.r, a.k)];
        if (a.axis < 0)
            q = a.p;
        else
            SetComponent(q, a.axis, Component(a.p, a.axis));
    }
}

// The fixed extremes stay the extremes: any other position that the
// pull carried past one is set back just inside it.
void KeepAnchoredExtremes(SphereGrid& grid) {
    std::vector<Vec3>& p = grid.mesh.positions;
    const int extremes[][3] = {{3, 24, 1}, {15, 11, 1}, {9, 9, 0}, {8, 27, 0}, {7, 16, 2}, {9, 0, 2}};
    for (const auto& e : extremes) {
        const int index = grid.Point(e[0], e[1]), axis = e[2];
        const double bound = Component(p[index], axis);
        const bool isMax = [&] {
            double sum = 0;
            for (const Vec3& q : p) sum += Component(q, axis);
            return bound > sum / p.size();
        }();
        for (int i = 0; i < static_cast<int>(p.size()); ++i) {
            if (i == index) continue;
            double v = Component(p[i], axis);
            if (isMax ? v >= bound : v <= bound) SetComponent(p[i], axis, isMax ? bound - 0.0002 : bound + 0.0002);
        }
    }
}

// Segment 0 is every ring's greatest z and segment 16 its least; where the
// pull tipped a ring, its segment 16 is lowered just past the others.
void KeepSeamOnTop(SphereGrid& grid) {
    std::vector<Vec3>& p = grid.mesh.positions;
    for (int r = 1; r <= 15; ++r) {
        double least = 1e9;
        for (int k = 0; k < 32; ++k)
            if (k != 16) least = std::min(least, p[grid.Point(r, k)].z);
        Vec3& q = p[grid.Point(r, 16)];
        if (q.z >= least) q.z = least - 0.0002;
    }
}

// No stored value of this model is zero; the smallest magnitude is 0.0003.
double AwayFromZero(double v) {
    if (std::fabs(v) >= 0.00025) return v;
    return v < 0 ? -0.0003 : 0.0003;
}

struct NormalOverride {
    int r, k;
    Vec3 n;
};
const NormalOverride kNormalOverrides[] = {
    {0, 0, {-0.4033, 0.912, 0.075}},      {16, 0, {0.3762, -0.9148, -0.1473}},
    {1, 0, {-0.3999, 0.916, -0.0319}},    {1, 1, {-0.3978, 0.9173, -0.0199}},
    {1, 2, {-0.394, 0.9191, -0.0094}},    {1, 31, {-0.3997, 0.9156, -0.0441}},
    {2, 0, {-0.3456, 0.9245, -0.1609}},   {2, 1, {-0.365, 0.9218, -0.1303}},
    {15, 0, {0.3909, -0.9004, -0.1908}},  {15, 31, {0.443, -0.8844, -0.1473}},
};

double ColumnS(double k) { return 2.01 * k / 32 - 0.48009; }
double RingT(int r) { return 2.01 * (1 - r / 16.0) - 0.50576; }

Mesh BuildMachineObject() {
    SphereGrid grid;
    grid.EmitOutward([](int k) { return ColumnS(k); }, RingT, [](int k) { return ColumnS(k + 0.5); });

    // The thickness that gives the body its volume, by bisection.
    double lo = 0.3, hi = 3;
    for (int i = 0; i < 60; ++i) {
        double mid = (lo + hi) / 2;
        ShapeBody(grid, mid);
        PullOntoAnchors(grid);
        (SignedVolume(grid.mesh) < kVolume ? lo : hi) = mid;
    }
    ShapeBody(grid, (lo + hi) / 2);
    PullOntoAnchors(grid);
    KeepAnchoredExtremes(grid);
    KeepSeamOnTop(grid);
    for (Vec3& q : grid.mesh.positions) q = {AwayFromZero(q.x), AwayFromZero(q.y), AwayFromZero(q.z)};

    // Outer normals of the body with x and y stretched by 1.8, turned half a
    // turn about x: the frame diag(1, -1, -1.8) up to a positive factor.
    SetMappedFrameNormals(grid.mesh, Diagonal(1, -1, -1.8));
    for (const NormalOverride& o : kNormalOverrides) OverrideNormal(grid.mesh, grid.Point(o.r, o.k), o.n);
    for (Triangle& t : grid.mesh.triangles)
        for (Corner& c : t.c) c.normal = {AwayFromZero(c.normal.x), AwayFromZero(c.normal.y), AwayFromZero(c.normal.z)};
    return grid.mesh;
}

const Registration kRegistration("machine_object", BuildMachineObject);


}  // namespace
}  // namespace tools::meshgen
