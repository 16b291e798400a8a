// The machine object: a flattened, warped pebble on the 32 x 16 sphere grid,
// wound outward. Each ring is an ellipse about its own centre, off the line
// between the poles, whose plane leans and warps; a smooth displacement
// carries the body through its fixed points (rows, extremes) exactly. The
// rings' shapes are fitted so that the body keeps its ring table (heights
// along the pole line and distances from it), its volume, surface, centroid
// and the ends' domes, so that no triangle or edge grows past its largest
// size, and so that neighbouring triangles meet at gentle angles: the rings
// pass close to the fixed points themselves, so the displacement stays
// small and raises no lumps. Normals are the outer smooth normals of the
// body turned half a turn about x with x and y stretched by 1.8.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <map>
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
    kHeight, kLeanSin, kLeanCos, kWarp2Cos, kWarp2Sin, kWarp3Cos, kWarp3Sin, kPhase, kBunch,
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
            // long ends or its sides (`spacing`), or toward one end
            // (`bunch`), and slide round it as a whole (`phase`).
            double phi = 2 * kPi * k / 32 + s[kPhase];
            phi += s[kSpacing] * std::sin(2 * phi) + s[kBunch] * std::cos(phi);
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
void PullOntoAnchors(SphereGrid& grid, std::vector<double>* misses) {
    std::vector<Vec3>& p = grid.mesh.positions;
    const size_t n = std::size(kAnchors);
    std::vector<Vec3> centre(n);
    for (size_t i = 0; i < n; ++i) centre[i] = p[grid.Point(kAnchors[i].r, kAnchors[i].k)];
    if (misses)
        for (size_t i = 0; i < n; ++i)
            for (int axis = 0; axis < 3; ++axis)
                if (kAnchors[i].axis < 0 || kAnchors[i].axis == axis)
                    misses->push_back(Component(kAnchors[i].p, axis) - Component(centre[i], axis));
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
void ShapeBody(SphereGrid& grid, const Params& x, bool stored, std::vector<double>* misses = nullptr) {
    PlaceRings(grid, x);
    PullOntoAnchors(grid, misses);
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

// The normals the rows give; the surface around them must agree with them.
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

Vec3 StretchedHalfTurn(Vec3 g) { return Normalize({1.8 * g.x, -1.8 * g.y, -g.z}); }

// The pairs of triangles that share an edge; the grid's connectivity never
// changes, so it is found once.
const std::vector<std::array<int, 2>>& NeighbourPairs(const Mesh& mesh) {
    static std::vector<std::array<int, 2>> pairs;
    if (!pairs.empty()) return pairs;
    std::map<std::pair<int, int>, int> first;
    for (size_t i = 0; i < mesh.triangles.size(); ++i)
        for (int k = 0; k < 3; ++k) {
            int a = mesh.triangles[i].c[k].position, b = mesh.triangles[i].c[(k + 1) % 3].position;
            auto key = std::make_pair(std::min(a, b), std::max(a, b));
            auto found = first.find(key);
            if (found == first.end())
                first[key] = static_cast<int>(i);
            else
                pairs.push_back({found->second, static_cast<int>(i)});
        }
    return pairs;
}

// The greatest (`sign` 1) or least (-1) of a ring's 32 values, rounded off
// so that it changes smoothly as another value takes the lead: the fit's
// steps follow its slope, which the plain greatest lacks where two tie.
double SoftGreatest(const double* v, int sign) {
    constexpr double temperature = 0.003;
    double top = sign * v[0];
    for (int k = 1; k < 32; ++k) top = std::max(top, sign * v[k]);
    double sum = 0;
    for (int k = 0; k < 32; ++k) sum += std::exp((sign * v[k] - top) / temperature);
    return sign * (top + temperature * std::log(sum));
}

// The weights of the fit that change as the descent proceeds: it first
// settles the rings' shapes with gentle bends, then presses the bends
// harder, then closes in on the body's totals and the rings' spreads.
struct FitStage {
    int steps;
    double bendWeight, bendFree;  // per degree of bend past `bendFree`
    double area, centroid, spread;
    double triangleMargin;  // kept below the largest triangle
};
const FitStage kStages[] = {
    {400, 1, 18, 200, 1000, 100, 0.002},
    {150, 2, 17, 200, 1000, 100, 0.002},
    {120, 2, 17, 500, 3000, 300, 0.004},
};
// A bend past this many degrees costs more on top: the sharpest few are
// the lumps that show.
constexpr double kSharpFree = 35, kSharpWeight = 5;
// The rings' own miss of each anchor, before the pull carries them onto it:
// one unit of residual per thousandth of a model unit.
constexpr double kAnchorWeight = 1000;

// How far the shaped body is from what it must show, as weighted residuals:
// each weight is one over the error that counts as one unit.
std::vector<double> Residuals(SphereGrid& grid, const Params& x, const FitStage& stage) {
    std::vector<double> misses;
    ShapeBody(grid, x, false, &misses);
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
        out.push_back(1000 * (SoftGreatest(h, -1) - want.heightLeast));
        out.push_back(1000 * (SoftGreatest(h, 1) - want.heightGreatest));
        out.push_back(1000 * (meanOf(d) - want.distance));
        out.push_back(1000 * (SoftGreatest(d, -1) - want.distanceLeast));
        out.push_back(1000 * (SoftGreatest(d, 1) - want.distanceGreatest));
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
        out.push_back(stage.spread * hinge(std::sqrt(value[2] / value[1]), kSpreadLeast + 0.01, kSpreadGreatest - 0.01));
        // Segment 0 the ring's greatest z, segment 16 its least.
        double seam = 0;
        for (int k = 1; k < 32; ++k) seam += std::max(0.0, p[grid.Point(r, k)].z - p[grid.Point(r, 0)].z + 0.001);
        for (int k = 0; k < 32; ++k)
            if (k != 16) seam += std::max(0.0, p[grid.Point(r, 16)].z - p[grid.Point(r, k)].z + 0.001);
        out.push_back(1000 * seam);
    }

    // The anchored extremes stay the extremes: each position that passes
    // one is a residual of its own, so the fit sees which one to move.
    {
        const int extremes[][4] = {{3, 24, 1, -1}, {15, 11, 1, 1}, {9, 9, 0, -1}, {8, 27, 0, 1}, {7, 16, 2, -1}, {9, 0, 2, 1}};
        for (const auto& e : extremes) {
            const int index = grid.Point(e[0], e[1]), axis = e[2];
            const double bound = Component(p[index], axis);
            for (int i = 0; i < static_cast<int>(p.size()); ++i)
                if (i != index) out.push_back(1000 * std::max(0.0, e[3] * (Component(p[i], axis) - bound) + 0.003));
        }
    }
    double volume = 0, area = 0, inward = 0;
    Vec3 centroid;
    for (const Triangle& t : grid.mesh.triangles) {
        Vec3 a = p[t.c[0].position], b = p[t.c[1].position], c = p[t.c[2].position];
        double v6 = Dot(a, Cross(b, c));
        volume += v6 / 6;
        centroid = centroid + (a + b + c) * (v6 / 24);
        double s = Length(Cross(b - a, c - a)) / 2;
        area += s;
        out.push_back(3000 * std::max(0.0, s - (kLargestTriangle - stage.triangleMargin)));
        for (int k = 0; k < 3; ++k) {
            // Each edge is walked once in each direction: count it once.
            int i = t.c[k].position, j = t.c[(k + 1) % 3].position;
            if (i < j) out.push_back(3000 * std::max(0.0, Length(p[i] - p[j]) - (kLongestEdge - 0.005)));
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
    out.push_back(stage.area * (area - kArea));
    out.push_back(stage.centroid * (centroid.x - kCentroid.x));
    out.push_back(stage.centroid * (centroid.y - kCentroid.y));
    out.push_back(stage.centroid * (centroid.z - kCentroid.z));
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
    const double smooth[kRingParams] = {3, 3, 3, 3, 1, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 1, 3};
    for (int r = 1; r + 1 < 15; ++r)
        for (int i = 0; i < kRingParams; ++i)
            out.push_back(smooth[i] *
                          (x[(r - 1) * kRingParams + i] - 2 * x[r * kRingParams + i] + x[(r + 1) * kRingParams + i]));

    // The rings pass near the anchors of their own accord, so the pull onto
    // them stays small and raises no bumps.
    for (double miss : misses) out.push_back(kAnchorWeight * miss);

    // No crease: neighbouring triangles bend against each other by at most
    // a gentle angle.
    {
        const std::vector<std::array<int, 2>>& pairs = NeighbourPairs(grid.mesh);
        std::vector<Vec3> unit(grid.mesh.triangles.size());
        for (size_t i = 0; i < unit.size(); ++i) {
            const Triangle& t = grid.mesh.triangles[i];
            unit[i] = Normalize(Cross(p[t.c[1].position] - p[t.c[0].position], p[t.c[2].position] - p[t.c[0].position]));
        }
        for (const auto& pair : pairs) {
            double angle = std::acos(std::max(-1.0, std::min(1.0, Dot(unit[pair[0]], unit[pair[1]])))) * 180 / kPi;
            out.push_back(stage.bendWeight * std::max(0.0, angle - stage.bendFree));
            out.push_back(kSharpWeight * std::max(0.0, angle - kSharpFree));
        }
    }

    // The surface around each row's position turns the way the row's normal
    // says, so that normal keeps the stated relation.
    {
        std::vector<Vec3> g(p.size());
        for (const Triangle& t : grid.mesh.triangles) {
            Vec3 n = Normalize(Cross(p[t.c[1].position] - p[t.c[0].position], p[t.c[2].position] - p[t.c[0].position]));
            for (int k = 0; k < 3; ++k) {
                Vec3 a = p[t.c[k].position], b = p[t.c[(k + 1) % 3].position], c = p[t.c[(k + 2) % 3].position];
                double angle = std::acos(std::max(-1.0, std::min(1.0, Dot(Normalize(b - a), Normalize(c - a)))));
                g[t.c[k].position] = g[t.c[k].position] + n * angle;
            }
        }
        for (const NormalOverride& o : kNormalOverrides) {
            Vec3 w = StretchedHalfTurn(Normalize(g[grid.Point(o.r, o.k)]));
            double angle = std::acos(std::max(-1.0, std::min(1.0, Dot(w, Normalize(o.n))))) * 180 / kPi;
            out.push_back(20 * std::max(0.0, angle - 7.5));
        }
    }
    return out;
}

double Cost(const std::vector<double>& r) {
    double s = 0;
    for (double v : r) s += v * v;
    return s;
}

// Where the fit settles, ring by ring in the order of RingParam, so that a
// build shapes the body at once instead of taking the whole descent. The
// descent through kStages from the table's rough reading (RoughStart)
// reaches these values; after a change to the residuals, run meshgen with
// MESHGEN_ROUGH_START set, which descends afresh and prints the table to
// write here.
const double kSettled[kParams] = {
    0.49869138984210376, 0.37549470557285081, -0.066621760416571085, -0.015525842733574749, 0.13204475915155303, -0.051751814267671462, 0.015157426753884916, -0.0039942337202396516, 0.09389853310572345, 0.14260182992624248, 0.016812975643741675, 0.4230284788714187, -0.029308119898356563, 0.080658841661403885, -0.019035054569109807, -0.0054228791499261247, -0.022396287960146938, -0.22070606813592136, -0.12880530038226254,
    1.1665215213196674, 0.61553672202904786, -0.16378421017787423, -0.053520367895248458, 0.16900730906669434, 0.10253471337555595, 0.021838381415479047, 0.0033128598090307435, -0.034632644120015786, 0.31913136450984714, 0.16375476410459533, 0.84115548354923841, -0.034083419109996925, 0.13896527389290042, -0.037809444369865206, -0.060481452443555767, 0.022088887303292906, -0.1344396898353398, -0.20189942459327445,
    1.6312464843027537, 0.92921065538100722, -0.30152438085129757, 0.085923189889903856, -0.12349471781864853, 0.072695114723682633, -0.020947576220545563, 0.036466931978434716, 0.031505624595753616, 0.25686010971477019, 0.41421651183997116, 1.0247955414551089, -0.1848090340396337, 0.22552683481065999, 0.1072444025217273, -0.064633044132616821, -0.054428813763090035, 0.15843393977562206, -0.20032978581596561,
    2.0269297270141244, 1.2556143542513978, -0.23770951539287802, 0.051357419997115447, -0.18557983260780689, -0.072237676267726453, -0.021443629977604853, 0.059250195770575338, -0.0045089015874462237, 0.23715978375884633, 0.6673862130329139, 1.077023541233626, -0.30541599700274286, 0.24562707014244864, 0.24869215681051526, -0.14930818321793948, -0.10029423275229893, 0.13834083230768116, -0.11823720167301126,
    2.3805694165376927, 1.5137169383351297, -0.28057033820604854, 0.033265805857022997, -0.26411063317672973, -0.1157814453133197, -0.08648234724176658, 0.092006832777004263, 0.010218336899450285, 0.32197767658900672, 1.0826706880751038, 0.97963844120983945, -0.40285402255201375, 0.23955953784322834, 0.38807579047663299, -0.17098061191945507, -0.2165781602580874, 0.12585394539741235, -0.12006269793510324,
    2.8684904315002657, 1.6101907048343396, -0.38856246927296917, -0.044886094808283601, -0.34609283405920677, -0.024727105064088473, -0.21801856280576745, 0.086150057450723502, -0.032244424669182481, 0.30396403223672824, 1.614057038539835, 0.97093729152811969, -0.49381366681221833, 0.20093710316452432, 0.38069903191309346, -0.20598256484925828, -0.22706148046257349, 0.1269845595554078, -0.16289777860828444,
    3.1268173050103694, 1.6230013329940816, -0.42288580650579954, -0.038896873069691799, -0.29430291438961437, -0.024734207763660809, -0.22872269243643861, 0.084536034292289855, -0.015117923893229671, 0.42525500355198231, 2.17795435361149, 0.87644173141961967, -0.43409047470951245, -0.018160904129298848, 0.5404956149539466, -0.07479575206663823, -0.19716868873966462, 0.062721839403210272, -0.16459239122612912,
    3.0412874371513077, 1.7260744608781304, -0.31300952977666374, 0.062407980728561414, -0.22555657194657006, -0.11470054866377304, -0.24963598107663026, 0.042788349777008898, 0.038524957046716699, 0.47636143207868331, 2.8733404197479362, 0.84011982354996739, -0.50577308197960136, 0.076438001144062365, 0.42049383407120206, -0.11882925297176974, -0.36393276289803617, -0.015837926315195271, -0.30383524994707417,
    3.073836703509738, 1.6769746324368928, -0.26148804209016019, 0.023367978076746523, -0.1498266792605536, -0.10865959486607528, -0.24998511031405329, -0.00038203000214212496, 0.02231243110313369, 0.43115468098383231, 3.4817855790547427, 0.82941039076925593, -0.56883936458561934, -0.00036815262428419336, 0.34888422225440868, -0.091856448380876088, -0.4010742871616213, -0.06424602312499858, -0.26775213393647596,
    3.1188906092585245, 1.4514068578467594, -0.18409749808868334, -0.068474656942217771, -0.068242716648784132, 0.016301714128979933, -0.23663999191797008, -0.014264328339510442, 0.0087938064296599686, 0.54456277591345281, 4.1262713332822516, 0.85306970793681736, -0.51556336916127343, -0.016521528431499018, 0.38698266419182348, -0.11474866023402124, -0.36067367410191081, -0.12579176142834847, -0.23609180858316767,
    2.8187324524882333, 1.3171091770095751, -0.16072459916352838, -0.07293706032588182, -0.041487822574188933, 0.082616196310613621, -0.23289851129910927, -0.039097033725871519, 0.080023136646168141, 0.6306637505433299, 4.768254545776748, 0.86140857517374625, -0.50218745832931644, -0.23512560737403865, 0.45892691115996881, -0.0062357019037279863, -0.15901438751805402, -0.12662649565476641, -0.23652143419474111,
    2.2304264280560764, 1.1930562017067257, -0.13708208190497878, 0.020239950054518414, 0.065834380971599465, 0.013144461344081796, -0.18438148442530955, -0.088252882467374505, 0.14912945405441211, 0.52424523747563134, 5.431435319692727, 0.82662430208819115, -0.50635337106280598, -0.20779918995144056, 0.36913722984967168, 0.095985478886487882, -0.17847312517826586, -0.1859898112622983, -0.25007839641701107,
    1.6702574219666166, 0.9864026111961105, -0.020043877444608029, 0.091717452052526932, 0.20936312488011666, 0.044676099931641761, -0.10895622755327561, -0.066512185084393591, 0.19067284471511078, 0.31056866876802341, 6.0349792860022529, 0.78192903019261595, -0.42667083842196546, -0.09463311673128047, 0.20609336338930689, 0.10339337822632176, -0.19099812001644251, -0.27194461019587912, -0.12924718406914285,
    1.0520234882243975, 0.7071644840156317, 0.23669002926954533, 0.056346019686788922, 0.23580611931652892, 0.066641162961738193, 0.0077446284884156429, -0.049560330578730244, 0.2432608997343661, 0.22583513527086316, 6.5018461683216202, 0.67759887152288278, -0.13304811332007993, -0.028077145289663926, 0.043383447698970054, 0.098293149541304761, -0.1066906168901295, -0.24204253445975987, 0.01458525624054182,
    0.53929433757444867, 0.37915169715976205, 0.069864577573322803, -0.02366260622215912, 0.20008458582950983, 0.012304887905235542, 0.049326418233286158, -0.050263477401968584, 0.19150419318491382, 0.076885445493201157, 6.8200606585029186, 0.38597295866336656, -0.05609914568096698, -0.010375372675610593, -0.0077779154895390975, 0.046296056958010617, -0.043216906552271617, -0.19891580197472472, 0.16722052097495729,
};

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

// Fits the ring shapes by damped Gauss-Newton (Levenberg-Marquardt) steps
// with differences for derivatives.
Params FitRings(SphereGrid& grid, Params x, const FitStage& stage) {
    std::vector<double> r = Residuals(grid, x, stage);
    double cost = Cost(r), lambda = 1e-2, difference = 1e-6;
    for (int iteration = 0; iteration < stage.steps; ++iteration) {
        const size_t m = r.size();
        std::vector<std::vector<double>> jac(kParams, std::vector<double>(m));
        for (int i = 0; i < kParams; ++i) {
            Params y = x;
            double step = difference * std::max(1.0, std::fabs(x[i]));
            y[i] += step;
            std::vector<double> ry = Residuals(grid, y, stage);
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
            std::vector<double> ry = Residuals(grid, y, stage);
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
        if (!accepted && difference < 1e-3) {
            // The residuals bend sharply (least, greatest, hinges): a wider
            // difference sees the slope across such a kink.
            difference *= 10;
            lambda = 1e-2;
            continue;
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

// Smoothing in the stretched frame weights the triangles around a position
// by their angles there; where the body bends sharply that turns a normal
// away from the same stretch of the surface's own outer normal. Such
// normals are turned back toward it until they lie within `kLimitDegrees`.
constexpr double kLimitDegrees = 8.5;

double ColumnS(double k) { return 2.01 * k / 32 - 0.48009; }
double RingT(int r) { return 2.01 * (1 - r / 16.0) - 0.50576; }

// Volume, surface and centroid of the stored body.
std::array<double, 5> BodyTotals(SphereGrid& grid, const Params& x) {
    ShapeBody(grid, x, true);
    const std::vector<Vec3>& p = grid.mesh.positions;
    double volume = 0, area = 0;
    Vec3 centroid;
    for (const Triangle& t : grid.mesh.triangles) {
        Vec3 a = p[t.c[0].position], b = p[t.c[1].position], c = p[t.c[2].position];
        double v6 = Dot(a, Cross(b, c));
        volume += v6 / 6;
        centroid = centroid + (a + b + c) * (v6 / 24);
        area += Length(Cross(b - a, c - a)) / 2;
    }
    centroid = centroid * (1 / volume);
    return {volume, area, centroid.x, centroid.y, centroid.z};
}

Params WithShared(Params x, const std::array<double, 5>& shared) {
    for (int r = 0; r < 15; ++r) {
        double* s = &x[r * kRingParams];
        s[kAcross] *= 1 + shared[0];
        s[kAlong] *= 1 + shared[1];
        s[kU] += shared[2];
        s[kV] += shared[3];
        s[kHeight] += shared[4];
    }
    return x;
}

Params MeetBodyTotals(SphereGrid& grid, const Params& x) {
    const std::array<double, 5> want = {kVolume, kArea, kCentroid.x, kCentroid.y, kCentroid.z};
    std::array<double, 5> shared{};
    for (int iteration = 0; iteration < 8; ++iteration) {
        std::array<double, 5> at = BodyTotals(grid, WithShared(x, shared));
        std::vector<double> miss(5);
        for (int i = 0; i < 5; ++i) miss[i] = want[i] - at[i];
        std::vector<std::vector<double>> jac(5, std::vector<double>(5));
        for (int j = 0; j < 5; ++j) {
            std::array<double, 5> moved = shared;
            moved[j] += 1e-3;
            std::array<double, 5> there = BodyTotals(grid, WithShared(x, moved));
            for (int i = 0; i < 5; ++i) jac[i][j] = (there[i] - at[i]) / 1e-3;
        }
        std::vector<double> step = Solve(jac, miss);
        for (int j = 0; j < 5; ++j) shared[j] += step[j];
    }
    return WithShared(x, shared);
}

Mesh BuildMachineObject() {
    SphereGrid grid;
    grid.EmitOutward([](int k) { return ColumnS(k); }, RingT, [](int k) { return ColumnS(k + 0.5); });
    Params settled;
    std::copy(std::begin(kSettled), std::end(kSettled), settled.begin());
    Params x = settled;
    if (std::getenv("MESHGEN_ROUGH_START")) {
        x = RoughStart();
        for (const FitStage& stage : kStages) x = FitRings(grid, x, stage);
        for (int r = 0; r < 15; ++r)
            for (int i = 0; i < kRingParams; ++i)
                std::fprintf(stderr, "%s%.17g%s", i == 0 ? "    " : "", x[r * kRingParams + i], i + 1 < kRingParams ? ", " : ",\n");
    }

    // The fit meets the volume, surface and centroid only to their weights.
    // On the stored values, a few Newton steps on five settings shared by
    // all rings (both widths, and a shift across and along the pole line)
    // bring all five onto their values; the last step then scales the
    // widths across x for the volume exactly.
    x = MeetBodyTotals(grid, x);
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
    grid.KeepNormalsNearMap(StretchedHalfTurn, kLimitDegrees);
    for (const NormalOverride& o : kNormalOverrides) OverrideNormal(grid.mesh, grid.Point(o.r, o.k), o.n);
    for (Triangle& t : grid.mesh.triangles)
        for (Corner& c : t.c) c.normal = {AwayFromZero(c.normal.x), AwayFromZero(c.normal.y), AwayFromZero(c.normal.z)};
    return grid.mesh;
}

const Registration kRegistration("machine_object", BuildMachineObject);

}  // namespace
}  // namespace tools::meshgen
