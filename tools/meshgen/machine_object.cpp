// The machine object: a flattened, warped pebble on the 32 x 16 sphere grid,
// wound outward. Each ring is an ellipse about its own centre, off the line
// between the poles, whose plane leans and warps; a smooth displacement
// carries the body through its fixed points (rows, extremes) exactly. The
// rings' shapes are fitted so that the body keeps its ring table (heights
// along the pole line and distances from it), its volume, surface, centroid
// and the ends' domes, and so that no triangle or edge grows past its
// largest size. Normals are the outer smooth normals of the body turned half
// a turn about x with x and y stretched by 1.8.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <vector>

#include "tools/meshgen/mesh.h"
#include "tools/meshgen/sphere_grid.h"

namespace tools::meshgen {
namespace {

const Vec3 kFirstPole = {0.9979, -3.1876, -0.2047};
const Vec3 kLastPole = {-0.8467, 3.5374, 0.2865};

// Rings 1 to 15 as the body shows them, measured from the first pole along
// the pole line (height) and from the line (distance): the mean, least and
// greatest of each over the ring's 32 positions, the lean of the ring's
// best-fit plane against the square to the line (degrees) and the largest
// distance of a position off that plane.
struct RingTarget {
    double height, heightLeast, heightGreatest;
    double distance, distanceLeast, distanceGreatest;
    double lean, warp;
};
const RingTarget kRings[15] = {
    {0.0292, -0.4491, 0.4726, 0.4469, 0.3465, 0.5747, 40.8, 0.031},
    {0.1265, -0.7790, 0.9097, 0.8852, 0.6787, 1.2145, 38.5, 0.129},
    {0.3124, -0.9003, 1.3068, 1.3032, 0.9848, 1.8781, 35.0, 0.278},
    {0.6078, -0.7832, 1.7228, 1.6854, 1.2478, 2.5208, 30.9, 0.448},
    {1.0235, -0.4004, 2.1905, 2.0134, 1.4526, 3.1451, 26.9, 0.598},
    {1.5361, 0.1680, 2.7436, 2.2689, 1.5378, 3.6640, 23.8, 0.672},
    {2.1116, 0.8229, 3.3704, 2.4393, 1.5753, 3.9690, 22.1, 0.692},
    {2.7271, 1.4784, 4.0387, 2.5196, 1.5101, 3.9971, 21.5, 0.693},
    {3.3675, 2.1360, 4.7211, 2.5077, 1.4387, 3.8183, 21.8, 0.690},
    {4.0244, 2.8185, 5.3967, 2.3976, 1.3377, 3.5221, 23.1, 0.692},
    {4.6910, 3.4591, 6.0501, 2.1755, 1.2413, 3.0719, 25.6, 0.663},
    {5.3601, 4.1413, 6.6471, 1.8314, 1.0773, 2.4574, 29.4, 0.592},
    {5.9983, 4.9047, 7.1114, 1.3895, 0.8781, 1.8023, 34.1, 0.425},
    {6.5245, 5.6835, 7.3528, 0.9154, 0.6404, 1.1912, 38.9, 0.216},
    {6.8699, 6.4125, 7.3219, 0.4505, 0.3320, 0.5680, 42.5, 0.056},
};
// The rings are about twice as long as they are wide: the ratio of their
// two spreads within their planes stays in this band.
constexpr double kSpreadLeast = 1.88, kSpreadGreatest = 2.08;

constexpr double kVolume = 77.9505;
constexpr double kArea = 108.64;
const Vec3 kCentroid = {0.317, -0.2485, 0.0166};
constexpr double kLargestTriangle = 0.3284;
constexpr double kLongestEdge = 1.4832;
// The ends are shallow domes bent away from the pole line: each cap's
// outward normal (its triangles' normals summed by area), and how far its
// ring lies from the pole.
const Vec3 kFirstCapNormal = {-0.4142, -0.8846, -0.2142};
const Vec3 kLastCapNormal = {0.4046, 0.85, 0.3372};
constexpr double kFirstCapReach[2] = {0.347, 0.744};
constexpr double kLastCapReach[2] = {0.357, 0.752};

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
// Reach of the displacement that carries the body onto its anchors, in
// model units.
constexpr double kReach = 0.9;

double Component(Vec3 v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }
void SetComponent(Vec3& v, int axis, double value) { (axis == 0 ? v.x : axis == 1 ? v.y : v.z) = value; }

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

// One ring's shape across the pole line (coordinates u along e1, v along
// e2): an ellipse with semi-axes `along` (segments 8 to 24, across x) and
// `across` (segments 0 to 16), turned by `turn` radians, centred at (`u`,
// `v`) and made egg-shaped by the second waves `eggCos`, `eggSin` of its
// radius. Along the line its height around the ring is a short Fourier
// series: `height` at the centre, the lean as the first waves and the warp
// as the second and third.
enum RingParam {
    kAlong, kAcross, kU, kV, kTurn, kEggCos, kEggSin, kPoint, kSpacing, kTaper,
    kHeight, kLeanSin, kLeanCos, kWarp2Cos, kWarp2Sin, kWarp3Cos, kWarp3Sin,
    kRingParams
};
using RingShape = std::array<double, kRingParams>;
constexpr int kParams = 15 * kRingParams;
using Params = std::array<double, kParams>;

void PlaceRings(SphereGrid& grid, const Params& x) {
    const Frame f = PoleFrame();
    std::vector<Vec3>& p = grid.mesh.positions;
    p[grid.FirstPole()] = kFirstPole;
    p[grid.LastPole()] = kLastPole;
    for (int r = 1; r <= 15; ++r) {
        const double* s = &x[(r - 1) * kRingParams];
        for (int k = 0; k < 32; ++k) {
            // The segments' spacing around the ring may bunch toward its
            // long ends or its sides.
            double phi = 2 * kPi * k / 32;
            phi += s[kSpacing] * std::sin(2 * phi);
            // Segment 0 on the +v side, 8 toward -u (-x), 16 toward -v, 24 toward +u.
            double egg = 1 + s[kEggCos] * std::cos(2 * phi) + s[kEggSin] * std::sin(2 * phi) + s[kPoint] * std::cos(4 * phi);
            // Tapered toward -u: blunt on the low +x side, pointed on the high -x side.
            double a = -s[kAlong] * std::sin(phi) * egg,
                   b = s[kAcross] * std::cos(phi) * egg * (1 - s[kTaper] * std::sin(phi));
            double c = std::cos(s[kTurn]), sn = std::sin(s[kTurn]);
            double du = a * c - b * sn, dv = a * sn + b * c;
            double h = s[kHeight] + s[kLeanSin] * std::sin(phi) + s[kLeanCos] * std::cos(phi) +
                       s[kWarp2Cos] * std::cos(2 * phi) + s[kWarp2Sin] * std::sin(2 * phi) +
                       s[kWarp3Cos] * std::cos(3 * phi) + s[kWarp3Sin] * std::sin(3 * phi);
            p[grid.Point(r, k)] = kFirstPole + f.a * h + f.e1 * (s[kU] + du) + f.e2 * (s[kV] + dv);
        }
    }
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
    const int extremes[][4] = {{3, 24, 1, -1}, {15, 11, 1, 1}, {9, 9, 0, -1}, {8, 27, 0, 1}, {7, 16, 2, -1}, {9, 0, 2, 1}};
    for (const auto& e : extremes) {
        const int index = grid.Point(e[0], e[1]), axis = e[2];
        const bool isMax = e[3] > 0;
        const double bound = Component(p[index], axis);
        for (int i = 0; i < static_cast<int>(p.size()); ++i) {
            if (i == index) continue;
            double v = Component(p[i], axis);
            if (isMax ? v >= bound : v <= bound) SetComponent(p[i], axis, isMax ? bound - 0.0002 : bound + 0.0002);
        }
    }
}

// Segment 0 is every ring's greatest z and segment 16 its least; where the
// pull tipped a ring, the positions past them are set back just inside.
void KeepSeamOnTop(SphereGrid& grid) {
    std::vector<Vec3>& p = grid.mesh.positions;
    for (int r = 1; r <= 15; ++r) {
        const double top = p[grid.Point(r, 0)].z;
        for (int k = 1; k < 32; ++k) {
            Vec3& q = p[grid.Point(r, k)];
            if (q.z >= top) q.z = top - 0.0002;
        }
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

// The body from its ring shapes, through every shaping step; `stored` also
// rounds the positions to the values the table holds.
void ShapeBody(SphereGrid& grid, const Params& x, bool stored) {
    PlaceRings(grid, x);
    PullOntoAnchors(grid);
    if (!stored) return;
    KeepAnchoredExtremes(grid);
    KeepSeamOnTop(grid);
    if (stored)
        for (Vec3& q : grid.mesh.positions) q = {Round4(AwayFromZero(q.x)), Round4(AwayFromZero(q.y)), Round4(AwayFromZero(q.z))};
}

// Eigenvalues (ascending) and unit eigenvectors of a symmetric 3x3 matrix,
// by Jacobi rotations.
void SymmetricEigen(double a[3][3], double value[3], Vec3 vector[3]) {
    double v[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int sweep = 0; sweep < 50; ++sweep) {
        double off = std::fabs(a[0][1]) + std::fabs(a[0][2]) + std::fabs(a[1][2]);
        if (off < 1e-15) break;
        for (int p = 0; p < 2; ++p)
            for (int q = p + 1; q < 3; ++q) {
                if (std::fabs(a[p][q]) < 1e-300) continue;
                double theta = (a[q][q] - a[p][p]) / (2 * a[p][q]);
                double t = (theta >= 0 ? 1 : -1) / (std::fabs(theta) + std::sqrt(theta * theta + 1));
                double c = 1 / std::sqrt(t * t + 1), s = t * c;
                for (int k = 0; k < 3; ++k) {
                    double akp = a[k][p], akq = a[k][q];
                    a[k][p] = c * akp - s * akq;
                    a[k][q] = s * akp + c * akq;
                }
                for (int k = 0; k < 3; ++k) {
                    double apk = a[p][k], aqk = a[q][k];
                    a[p][k] = c * apk - s * aqk;
                    a[q][k] = s * apk + c * aqk;
                }
                for (int k = 0; k < 3; ++k) {
                    double vkp = v[k][p], vkq = v[k][q];
                    v[k][p] = c * vkp - s * vkq;
                    v[k][q] = s * vkp + c * vkq;
                }
            }
    }
    int order[3] = {0, 1, 2};
    std::sort(order, order + 3, [&](int i, int j) { return a[i][i] < a[j][j]; });
    for (int i = 0; i < 3; ++i) {
        value[i] = a[order[i]][order[i]];
        vector[i] = {v[0][order[i]], v[1][order[i]], v[2][order[i]]};
    }
}

// How far the shaped body is from what it must show, as weighted residuals:
// each weight is one over the error that counts as one unit.
std::vector<double> Residuals(SphereGrid& grid, const Params& x) {
    ShapeBody(grid, x, false);
    const Frame f = PoleFrame();
    const std::vector<Vec3>& p = grid.mesh.positions;
    std::vector<double> out;
    auto hinge = [](double v, double lo, double hi) { return v < lo ? v - lo : v > hi ? v - hi : 0.0; };

    for (int r = 1; r <= 15; ++r) {
        const RingTarget& want = kRings[r - 1];
        double h[32], d[32];
        Vec3 mean;
        for (int k = 0; k < 32; ++k) {
            Vec3 q = p[grid.Point(r, k)] - kFirstPole;
            h[k] = Dot(q, f.a);
            d[k] = Length(q - f.a * h[k]);
            mean = mean + p[grid.Point(r, k)] * (1.0 / 32);
        }
        auto meanOf = [](const double* v) {
            double s = 0;
            for (int k = 0; k < 32; ++k) s += v[k];
            return s / 32;
        };
        out.push_back(1000 * (meanOf(h) - want.height));
        out.push_back(1000 * (*std::min_element(h, h + 32) - want.heightLeast));
        out.push_back(1000 * (*std::max_element(h, h + 32) - want.heightGreatest));
        out.push_back(1000 * (meanOf(d) - want.distance));
        out.push_back(1000 * (*std::min_element(d, d + 32) - want.distanceLeast));
        out.push_back(1000 * (*std::max_element(d, d + 32) - want.distanceGreatest));
        // The ring's best-fit plane: its normal is the covariance's least axis.
        double cov[3][3] = {};
        for (int k = 0; k < 32; ++k) {
            Vec3 q = p[grid.Point(r, k)] - mean;
            double c[3] = {q.x, q.y, q.z};
            for (int i = 0; i < 3; ++i)
                for (int j = 0; j < 3; ++j) cov[i][j] += c[i] * c[j];
        }
        double value[3];
        Vec3 axis[3];
        SymmetricEigen(cov, value, axis);
        double lean = std::acos(std::min(1.0, std::fabs(Dot(axis[0], f.a)))) * 180 / kPi;
        double off = 0;
        for (int k = 0; k < 32; ++k) off = std::max(off, std::fabs(Dot(p[grid.Point(r, k)] - mean, axis[0])));
        out.push_back(20 * (lean - want.lean));
        out.push_back(1000 * (off - want.warp));
        out.push_back(30 * hinge(std::sqrt(value[2] / value[1]), kSpreadLeast + 0.01, kSpreadGreatest - 0.01));
        // Segment 0 the ring's greatest z, segment 16 its least.
        double seam = 0;
        for (int k = 1; k < 32; ++k) seam += std::max(0.0, p[grid.Point(r, k)].z - p[grid.Point(r, 0)].z + 0.001);
        for (int k = 0; k < 32; ++k)
            if (k != 16) seam += std::max(0.0, p[grid.Point(r, 16)].z - p[grid.Point(r, k)].z + 0.001);
        out.push_back(1000 * seam);
    }

    // The anchored extremes stay the extremes.
    {
        const int extremes[][4] = {{3, 24, 1, -1}, {15, 11, 1, 1}, {9, 9, 0, -1}, {8, 27, 0, 1}, {7, 16, 2, -1}, {9, 0, 2, 1}};
        double past = 0;
        for (const auto& e : extremes) {
            const int index = grid.Point(e[0], e[1]), axis = e[2];
            const double bound = Component(p[index], axis);
            for (int i = 0; i < static_cast<int>(p.size()); ++i)
                if (i != index) past += std::pow(std::max(0.0, e[3] * (Component(p[i], axis) - bound) + 0.003), 2);
        }
        out.push_back(1000 * std::sqrt(past));
    }
    double volume = 0, area = 0, triangleExcess = 0, inward = 0;
    Vec3 centroid;
    for (const Triangle& t : grid.mesh.triangles) {
        Vec3 a = p[t.c[0].position], b = p[t.c[1].position], c = p[t.c[2].position];
        double v6 = Dot(a, Cross(b, c));
        volume += v6 / 6;
        centroid = centroid + (a + b + c) * (v6 / 24);
        double s = Length(Cross(b - a, c - a)) / 2;
        area += s;
        triangleExcess += std::pow(std::max(0.0, s - (kLargestTriangle - 0.002)), 2);
        for (int k = 0; k < 3; ++k) {
            // Each edge is walked once in each direction: count it once.
            int i = t.c[k].position, j = t.c[(k + 1) % 3].position;
            if (i < j) triangleExcess += std::pow(std::max(0.0, Length(p[i] - p[j]) - (kLongestEdge - 0.005)), 2);
        }
    }
    centroid = centroid * (1 / volume);
    // Neighbouring triangles turn gently against each other: no folds.
    {
        std::vector<Vec3> unit(grid.mesh.triangles.size());
        for (size_t i = 0; i < unit.size(); ++i) {
            const Triangle& t = grid.mesh.triangles[i];
            unit[i] = Normalize(Cross(p[t.c[1].position] - p[t.c[0].position], p[t.c[2].position] - p[t.c[0].position]));
        }
        // Triangle 2i and 2i + 1 of a band share the quad's diagonal; the
        // ring edges join band neighbours 64 triangles apart.
        for (size_t i = 32; i + 1 < 928; i += 2) {
            inward += std::pow(std::max(0.0, 0.7 - Dot(unit[i], unit[i + 1])), 2);
            if (i + 64 < 928) inward += std::pow(std::max(0.0, 0.7 - Dot(unit[i + 1], unit[i + 64])), 2);
            size_t next = (i - 32) % 64 == 62 ? i - 62 : i + 2;
            inward += std::pow(std::max(0.0, 0.7 - Dot(unit[i + 1], unit[next])), 2);
        }
    }
    // Every triangle faces away from the centroid.
    for (const Triangle& t : grid.mesh.triangles) {
        Vec3 a = p[t.c[0].position], b = p[t.c[1].position], c = p[t.c[2].position];
        double facing = Dot(Normalize(Cross(b - a, c - a)), Normalize((a + b + c) * (1.0 / 3) - centroid));
        inward += std::pow(std::max(0.0, 0.1 - facing), 2);
    }
    out.push_back(100 * (volume - kVolume));
    out.push_back(20 * (area - kArea));
    out.push_back(1000 * (centroid.x - kCentroid.x));
    out.push_back(1000 * (centroid.y - kCentroid.y));
    out.push_back(1000 * (centroid.z - kCentroid.z));
    out.push_back(1000 * std::sqrt(triangleExcess));
    out.push_back(1000 * std::sqrt(inward));

    // The ends' domes.
    for (int cap = 0; cap < 2; ++cap) {
        Vec3 sum;
        const size_t first = cap == 0 ? 0 : grid.mesh.triangles.size() - 32;
        for (size_t i = first; i < first + 32; ++i) {
            const Triangle& t = grid.mesh.triangles[i];
            Vec3 a = p[t.c[0].position], b = p[t.c[1].position], c = p[t.c[2].position];
            sum = sum + Cross(b - a, c - a);
        }
        Vec3 n = Normalize(sum) - (cap == 0 ? kFirstCapNormal : kLastCapNormal);
        out.push_back(300 * n.x);
        out.push_back(300 * n.y);
        out.push_back(300 * n.z);
        const Vec3 pole = cap == 0 ? kFirstPole : kLastPole;
        const double* reach = cap == 0 ? kFirstCapReach : kLastCapReach;
        double lo = 1e9, hi = 0;
        for (int k = 0; k < 32; ++k) {
            double d = Length(p[grid.Point(cap == 0 ? 1 : 15, k)] - pole);
            lo = std::min(lo, d);
            hi = std::max(hi, d);
        }
        out.push_back(1000 * (lo - reach[0]));
        out.push_back(1000 * (hi - reach[1]));
    }

    // The rings change smoothly from one to the next.
    const double smooth[kRingParams] = {3, 3, 3, 3, 1, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3};
    for (int r = 1; r + 1 < 15; ++r)
        for (int i = 0; i < kRingParams; ++i)
            out.push_back(smooth[i] *
                          (x[(r - 1) * kRingParams + i] - 2 * x[r * kRingParams + i] + x[(r + 1) * kRingParams + i]));
    return out;
}

double Cost(const std::vector<double>& r) {
    double s = 0;
    for (double v : r) s += v * v;
    return s;
}

// Where the fit settles, ring by ring in the order of RingParam: the start of
// the fit, so a build takes a few polishing steps instead of the whole
// descent from the table's rough reading. The descent from that reading
// (RoughStart) reaches these values; after a change to the residuals, fit
// from RoughStart again and write the result here.
const double kSettled[kParams] = {
    0.43371712528497214, 0.34299240974798412, 0.014158273735697446, -0.01063006271198667, -0.047158407076565906, -0.017062875600563292, -0.023254472103564232, -0.0086852109552101268, 0.003375275411602591, -0.029234659385667976, 0.047109248570552778, 0.48410874143791865, 0.023264221202028708, 0.019021183621239838, 0.011864942373423734, 0.016857313981882054, 0.0058907616742904416,
    1.0814726046248131, 0.65602446570437423, 0.018341498204539109, -0.012138054738253773, -0.13945963053681337, -0.03429909368761222, -0.075959987169988905, 0.027384397744964858, -0.037697654491995566, 0.18493248179457941, 0.12184677922626184, 0.83186434275259646, -0.0030813355342694006, 0.067998272366269416, 0.0067447561475265563, 0.0027584817976455058, -0.0098693677888123509,
    1.6373204368472518, 0.98981093630213879, -0.10609587442530247, 0.048045115549276089, -0.070760028253911589, -0.035821159873333237, -0.043954351459956874, 0.041518218558227994, -0.017490625551257643, 0.17335383512769087, 0.29583370203556275, 1.0611017645601268, -0.02938851301550046, 0.15455522486793447, 0.12459461822093176, -0.059315443112131126, -0.003062508462282528,
    2.1479563929034478, 1.2575601322672334, -0.11604138314410588, -0.046490753802377119, -0.068559478519149883, -0.055931611895509534, 0.028597806327254616, 0.063842908059888126, -0.078958047565288, 0.22524370696939819, 0.59701676463013398, 1.135133729960055, -0.16019120985764146, 0.13854182316735367, 0.32363271761376261, -0.024839861750947104, 0.069747367333172272,
    2.6537172916701421, 1.4173643344684055, -0.31803107866502534, -0.037565643446099042, -0.056259349571378972, -0.033015830099327598, -0.041497321714681006, 0.031583047151973388, -0.15597966464023832, 0.28346576815899932, 0.99306159436821606, 1.0245685600797281, -0.10004711988774662, 0.066145829331222691, 0.50031203606247066, 0.015208882711683825, 0.081890772126898492,
    2.9451871941173797, 1.4818266964105336, -0.46529814956972099, 0.034346227769420416, -0.045102766445769868, -0.058101540539817094, 0.0014580170538125241, 0.019341292511275018, -0.083512126857692576, 0.1187749259968411, 1.5613409970347918, 0.96212950371127082, 0.15966325200438877, 0.093147006084940837, 0.5245682289838719, 0.12662173752870062, -0.099794837071033524,
    3.216351278715055, 1.5947394886912558, -0.42625796210691214, 0.13559919022116165, -0.019002803073042772, -0.084953994958471502, -0.015943053814995927, -0.023902079042924677, -0.19171503649089933, 0.20853876348637651, 2.1227530976407918, 0.89381040798593958, 0.056855286137344106, -0.048711486194231879, 0.54004366502410228, 0.073550786454021813, -0.13186993145615339,
    3.2845145168506908, 1.504328084604815, -0.1330220748421736, 0.11838635858216548, -0.078903532107503754, 0.016743309054084398, -0.14122470856684194, 0.006073076897751154, -0.057499155691471834, 0.27722973582126259, 2.7434521400132859, 0.88227579296443659, -0.087375472921767311, -0.0079386498066320327, 0.46267539222201826, -0.038368302100656712, -0.12543570984333363,
    3.1984522809727522, 1.5326147045483791, 0.22892768325569038, 0.1402994715824705, -0.086407230466589116, 0.025274891826887583, -0.042177512290490056, 0.014024791783341943, -0.065210555804678785, 0.17258030984217268, 3.35238145323618, 0.85039778301604851, -0.14302226114043398, 0.010476743550280847, 0.41503170879828671, -0.090297177764079167, -0.26389903585156599,
    3.0759600162825578, 1.4403806182838941, 0.11967263695760323, 0.11029202886631273, -0.034866240860371718, -0.021547403698645953, -0.020559006405089206, 0.041415871983032121, -0.0085346305887420027, 0.27888252531848085, 4.0257374314905858, 0.8930306284672539, -0.27727496323077189, -0.090043755739620812, 0.5150114787494311, -0.11581992918796985, -0.20213380125281757,
    2.7886550710849645, 1.3173834881848028, 0.092353790310422443, -0.083206237222890805, -0.0085980269236761719, -0.019478340201625408, -0.051830747420521885, 0.047227610928669415, 0.060699115322573265, 0.24381096668880808, 4.6896949300872386, 0.90357835225425398, -0.28745068333497803, -0.11286133742336184, 0.55075803121973244, -0.12873986328334433, -0.08744481062644649,
    2.1079076605937899, 1.2215794677196099, 0.26690101897067847, -0.12350161606838753, 0.14251642710762991, 0.0071625966540801479, 0.011154779867413034, 0.057205323351486891, 0.2459272851183977, 0.17775751399760656, 5.3650622354064348, 0.94749170601373511, -0.19651201968835874, -0.087078048654222848, 0.45379945415703721, -0.026476884988669524, -0.14948938334664241,
    1.6098030695328431, 0.92466073779693969, 0.15578021743483672, 0.087191380766624957, 0.15942400972192913, -0.0065156415116077084, -0.04453193840307481, 0.0016423199781799643, 0.26220950872578519, 0.14122382140655676, 6.018700905341281, 0.93632956338330486, -0.20201576918303718, -0.026637143563372937, 0.34573483998538951, -0.074695208474770819, -0.073476639783483955,
    1.0242257235519614, 0.64611954700423258, 0.098750763690882801, 0.067022404940815294, 0.27311124250283036, -0.0082999733181914181, -0.038913853946252568, -0.0021418549561391929, 0.25796414435292581, 0.28352128668339022, 6.5226131032784602, 0.82972516838970656, -0.043489550637943575, -0.10967125120656554, 0.16930264551513236, -0.0051229474795630933, 0.084011843963134616,
    0.51584020594257951, 0.26269820563118057, -0.0041494230452661747, -0.050511009950899487, 0.16531789778388706, -3.5445482107102582e-05, 0.08155599326678338, 0.0026990123242725639, 0.03918354343465668, -0.43823255976955977, 6.888711154681328, 0.52486188619300844, -0.013289452228732491, 0.027807249499098467, 0.053077575483845882, -0.0080337692770866276, 0.0085135314384038752,
};

// Fits the ring shapes by damped Gauss-Newton (Levenberg-Marquardt) steps
// with differences for derivatives: the whole descent from a rough start,
// a few polishing steps from the settled one.
constexpr int kDescentSteps = 400, kPolishSteps = 2;

// A start read off the ring table.
Params RoughStart() {
    Params x{};
    for (int r = 1; r <= 15; ++r) {
        const RingTarget& t = kRings[r - 1];
        double* s = &x[(r - 1) * kRingParams];
        s[kAlong] = (t.distanceGreatest + t.distance) / 2;
        s[kAcross] = t.distanceLeast;
        // The fattest rings reach furthest on their high, -x side, but
        // taper there: their area, and the body's centroid, lie toward +x.
        s[kU] = r >= 5 && r <= 10 ? -0.25 : 0;
        s[kTaper] = r >= 4 && r <= 12 ? 0.3 : 0;
        s[kHeight] = t.height;
        // Height falls toward +u, where segment 24 lies.
        s[kLeanSin] = std::tan(Radians(t.lean)) * s[kAlong];
        s[kWarp2Sin] = t.warp;
    }
    return x;
}

Params FitRings(SphereGrid& grid, Params x, int steps) {
    std::vector<double> r = Residuals(grid, x);
    double cost = Cost(r), lambda = 1e-2;
    for (int iteration = 0; iteration < steps; ++iteration) {
        const size_t m = r.size();
        std::vector<std::vector<double>> jac(kParams, std::vector<double>(m));
        for (int i = 0; i < kParams; ++i) {
            Params y = x;
            double step = 1e-6 * std::max(1.0, std::fabs(x[i]));
            y[i] += step;
            std::vector<double> ry = Residuals(grid, y);
            for (size_t j = 0; j < m; ++j) jac[i][j] = (ry[j] - r[j]) / step;
        }
        std::vector<std::vector<double>> normal(kParams, std::vector<double>(kParams));
        std::vector<double> gradient(kParams);
        for (int i = 0; i < kParams; ++i) {
            for (int k = i; k < kParams; ++k) {
                double s = 0;
                for (size_t j = 0; j < m; ++j) s += jac[i][j] * jac[k][j];
                normal[i][k] = normal[k][i] = s;
            }
            double g = 0;
            for (size_t j = 0; j < m; ++j) g += jac[i][j] * r[j];
            gradient[i] = -g;
        }
        bool accepted = false, converged = false;
        for (int attempt = 0; attempt < 12 && !accepted; ++attempt) {
            std::vector<std::vector<double>> a = normal;
            for (int i = 0; i < kParams; ++i) a[i][i] += lambda * (normal[i][i] + 1e-9);
            std::vector<double> step = Solve(a, gradient);
            Params y = x;
            for (int i = 0; i < kParams; ++i) y[i] += step[i];
            std::vector<double> ry = Residuals(grid, y);
            double c = Cost(ry);
            if (c < cost) {
                accepted = true;
                converged = cost - c < 1e-9 * cost;
                x = y;
                r = ry;
                cost = c;
                lambda = std::max(lambda / 3, 1e-9);
            } else {
                lambda *= 4;
            }
        }
        if (!accepted || converged) break;
    }
    return x;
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

// Smoothing in the stretched frame weights the triangles around a position
// by their angles there; where the body bends sharply that turns a normal
// away from the same stretch of the surface's own outer normal. Such
// normals are turned back toward it until they lie within `kLimitDegrees`.
constexpr double kLimitDegrees = 8.5;

Vec3 StretchedHalfTurn(Vec3 g) { return Normalize({1.8 * g.x, -1.8 * g.y, -g.z}); }

void KeepNormalsNearTheSurfaceMap(SphereGrid& grid) {
    Mesh own = grid.mesh;
    SetMappedFrameNormals(own, Mat3{});
    std::vector<Vec3> target(own.positions.size());
    for (const Triangle& t : own.triangles)
        for (const Corner& c : t.c) target[c.position] = StretchedHalfTurn(c.normal);
    const double limit = Radians(kLimitDegrees);
    for (Triangle& t : grid.mesh.triangles)
        for (Corner& c : t.c) {
            Vec3 w = target[c.position], n = Normalize(c.normal);
            double angle = std::acos(std::min(1.0, Dot(n, w)));
            if (angle <= limit) continue;
            Vec3 across = Normalize(n - w * Dot(n, w));
            c.normal = w * std::cos(limit) + across * std::sin(limit);
        }
}

double ColumnS(double k) { return 2.01 * k / 32 - 0.48009; }
double RingT(int r) { return 2.01 * (1 - r / 16.0) - 0.50576; }

Mesh BuildMachineObject() {
    SphereGrid grid;
    grid.EmitOutward([](int k) { return ColumnS(k); }, RingT, [](int k) { return ColumnS(k + 0.5); });
    Params settled;
    std::copy(std::begin(kSettled), std::end(kSettled), settled.begin());
    const bool rough = std::getenv("MESHGEN_ROUGH_START") != nullptr;
    Params x = FitRings(grid, rough ? RoughStart() : settled, rough ? kDescentSteps : kPolishSteps);

    // The fit meets the volume only to its weight; the last step, on the
    // stored values, scales the rings' widths across x for it exactly.
    auto volumeAt = [&](double widths) {
        Params y = x;
        for (int r = 0; r < 15; ++r) y[r * kRingParams + kAcross] *= widths;
        ShapeBody(grid, y, true);
        return SignedVolume(grid.mesh);
    };
    double lo = 0.98, hi = 1.02;
    for (int i = 0; i < 50; ++i) {
        double mid = (lo + hi) / 2;
        (volumeAt(mid) < kVolume ? lo : hi) = mid;
    }
    volumeAt((lo + hi) / 2);

    // Outer normals of the body with x and y stretched by 1.8, turned half a
    // turn about x: the frame diag(1, -1, -1.8) up to a positive factor.
    SetMappedFrameNormals(grid.mesh, Diagonal(1, -1, -1.8));
    KeepNormalsNearTheSurfaceMap(grid);
    for (const NormalOverride& o : kNormalOverrides) OverrideNormal(grid.mesh, grid.Point(o.r, o.k), o.n);
    for (Triangle& t : grid.mesh.triangles)
        for (Corner& c : t.c) c.normal = {AwayFromZero(c.normal.x), AwayFromZero(c.normal.y), AwayFromZero(c.normal.z)};
    return grid.mesh;
}

const Registration kRegistration("machine_object", BuildMachineObject);

}  // namespace
}  // namespace tools::meshgen
