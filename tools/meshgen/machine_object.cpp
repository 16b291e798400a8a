// The machine object: a flattened, warped pebble on the 32 x 16 sphere grid,
// wound outward. Each ring is an ellipse about its own centre, off the line
// between the poles, whose plane leans and warps; a smooth displacement
// carries the body through its fixed points (the points it passes through
// near its poles and on its seam, and its extremes) exactly. The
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
#include <iterator>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "tools/meshgen/mesh.h"
#include "tools/meshgen/solvers.h"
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

// Grid points whose positions are fixed: the poles and the points around
// them, a point of ring 8 on the seam, and the extremes of each axis.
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
// The anchored extremes: ring, segment, axis, and -1 for the least value
// along that axis or 1 for the greatest.
const int kExtremes[][4] = {{3, 24, 1, -1}, {15, 11, 1, 1}, {9, 9, 0, -1}, {8, 27, 0, 1}, {7, 16, 2, -1}, {9, 0, 2, 1}};
// Reach of the displacement that carries the body onto its anchors, in
// model units.
constexpr double kReach = 0.9;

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

// Moves every position by a sum of Gaussian bumps centred on the anchors,
// weighted so that each anchor lands exactly on its fixed value. False,
// with the positions unmoved, when the weights' system cannot be solved.
bool PullOntoAnchors(SphereGrid& grid, std::vector<double>* misses) {
    std::vector<Vec3>& p = grid.mesh.positions;
    const size_t n = std::size(kAnchors);
    std::vector<Vec3> centre(n);
    for (size_t i = 0; i < n; ++i) centre[i] = p[grid.Point(kAnchors[i].r, kAnchors[i].k)];
    if (misses)
        for (size_t i = 0; i < n; ++i)
            for (int axis = 0; axis < 3; ++axis)
                if (kAnchors[i].axis < 0 || kAnchors[i].axis == axis)
                    misses->push_back(Axis(kAnchors[i].p, axis) - Axis(centre[i], axis));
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
            want[i] = pinned ? Axis(a.p, axis) - Axis(centre[i], axis) : 0;
        }
        Matrix system = m;
        for (size_t i = 0; i < n; ++i) system[i].push_back(want[i]);
        std::vector<double> w;
        if (!GaussJordan(system, 0, w)) return false;
        for (size_t i = 0; i < n; ++i) Axis(weights[i], axis) = w[i];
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
            Axis(q, a.axis) = Axis(a.p, a.axis);
    }
    return true;
}

// The fixed extremes stay the extremes: any other position that the
// pull carried past one is set back just inside it.
void KeepAnchoredExtremes(SphereGrid& grid) {
    std::vector<Vec3>& p = grid.mesh.positions;
    for (const auto& e : kExtremes) {
        const int index = grid.Point(e[0], e[1]), axis = e[2];
        const bool isMax = e[3] > 0;
        const double bound = Axis(p[index], axis);
        for (int i = 0; i < static_cast<int>(p.size()); ++i) {
            if (i == index) continue;
            double v = Axis(p[i], axis);
            if (isMax ? v >= bound : v <= bound) Axis(p[i], axis) = isMax ? bound - 0.0002 : bound + 0.0002;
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
// rounds the positions to the values the table holds. False when the pull
// onto the anchors fails.
bool ShapeBody(SphereGrid& grid, const Params& x, bool stored, std::vector<double>* misses = nullptr) {
    PlaceRings(grid, x);
    if (!PullOntoAnchors(grid, misses)) return false;
    if (!stored) return true;
    KeepAnchoredExtremes(grid);
    KeepSeamOnTop(grid);
    if (stored)
        for (Vec3& q : grid.mesh.positions) q = {Round4(AwayFromZero(q.x)), Round4(AwayFromZero(q.y)), Round4(AwayFromZero(q.z))};
    return true;
}

// The normals the body carries at the poles and the points around them; the
// surface around them must agree with them.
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

using Residual = std::vector<double>;

// One ring against its row of the ring table: its heights along the pole
// line and distances from it (mean, least, greatest), the lean and warp of
// its best-fit plane, the ratio of its spreads, and its seam on top.
void RingResiduals(const SphereGrid& grid, int r, const Frame& f, const FitStage& stage, Residual& out) {
    const std::vector<Vec3>& p = grid.mesh.positions;
    auto hinge = [](double v, double lo, double hi) { return v < lo ? v - lo : v > hi ? v - hi : 0.0; };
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

// The anchored extremes stay the extremes: each position that passes one
// is a residual of its own, so the fit sees which one to move.
void ExtremeResiduals(const SphereGrid& grid, Residual& out) {
    const std::vector<Vec3>& p = grid.mesh.positions;
    for (const auto& e : kExtremes) {
        const int index = grid.Point(e[0], e[1]), axis = e[2];
        const double bound = Axis(p[index], axis);
        for (int i = 0; i < static_cast<int>(p.size()); ++i)
            if (i != index) out.push_back(1000 * std::max(0.0, e[3] * (Axis(p[i], axis) - bound) + 0.003));
    }
}

// No triangle or edge grows past its largest size.
void SizeResiduals(const SphereGrid& grid, const FitStage& stage, Residual& out) {
    const std::vector<Vec3>& p = grid.mesh.positions;
    for (const Triangle& t : grid.mesh.triangles) {
        Vec3 a = p[t.c[0].position], b = p[t.c[1].position], c = p[t.c[2].position];
        const double size = Length(Cross(b - a, c - a)) / 2;
        out.push_back(3000 * std::max(0.0, size - (kLargestTriangle - stage.triangleMargin)));
        for (int k = 0; k < 3; ++k) {
            // Each edge is walked once in each direction: count it once.
            int i = t.c[k].position, j = t.c[(k + 1) % 3].position;
            if (i < j) out.push_back(3000 * std::max(0.0, Length(p[i] - p[j]) - (kLongestEdge - 0.005)));
        }
    }
}

// Each triangle's unit normal, in the order of the grid's triangles.
std::vector<Vec3> UnitNormals(const SphereGrid& grid) {
    const std::vector<Vec3>& p = grid.mesh.positions;
    std::vector<Vec3> unit(grid.mesh.triangles.size());
    for (size_t i = 0; i < unit.size(); ++i) {
        const Triangle& t = grid.mesh.triangles[i];
        unit[i] = Normalize(Cross(p[t.c[1].position] - p[t.c[0].position], p[t.c[2].position] - p[t.c[0].position]));
    }
    return unit;
}

// How far the body folds in on itself: neighbouring triangles that turn
// sharply against each other, and triangles that face the centroid.
double InwardCost(const SphereGrid& grid, const std::vector<Vec3>& unit, Vec3 centroid) {
    const std::vector<Vec3>& p = grid.mesh.positions;
    double inward = 0;
    // Triangle 2i and 2i + 1 of a band share the quad's diagonal; the ring
    // edges join band neighbours 64 triangles apart.
    for (size_t i = 32; i + 1 < 928; i += 2) {
        inward += std::pow(std::max(0.0, 0.7 - Dot(unit[i], unit[i + 1])), 2);
        if (i + 64 < 928) inward += std::pow(std::max(0.0, 0.7 - Dot(unit[i + 1], unit[i + 64])), 2);
        size_t next = (i - 32) % 64 == 62 ? i - 62 : i + 2;
        inward += std::pow(std::max(0.0, 0.7 - Dot(unit[i + 1], unit[next])), 2);
    }
    for (const Triangle& t : grid.mesh.triangles) {
        Vec3 a = p[t.c[0].position], b = p[t.c[1].position], c = p[t.c[2].position];
        double facing = Dot(Normalize(Cross(b - a, c - a)), Normalize((a + b + c) * (1.0 / 3) - centroid));
        inward += std::pow(std::max(0.0, 0.1 - facing), 2);
    }
    return inward;
}

// The body's volume, surface and centroid, and no fold.
void TotalResiduals(const SphereGrid& grid, const std::vector<Vec3>& unit, const FitStage& stage, Residual& out) {
    const Solid body = MeasureSolid(grid.mesh.positions, TriangleIndices(grid.mesh));
    const double inward = InwardCost(grid, unit, body.centre);
    out.push_back(100 * (body.volume - kVolume));
    out.push_back(stage.area * (body.area - kArea));
    out.push_back(stage.centroid * (body.centre.x - kCentroid.x));
    out.push_back(stage.centroid * (body.centre.y - kCentroid.y));
    out.push_back(stage.centroid * (body.centre.z - kCentroid.z));
    out.push_back(1000 * std::sqrt(inward));
}

// The ends' domes: each cap's outward normal and how far its ring lies
// from the pole.
void CapResiduals(const SphereGrid& grid, Residual& out) {
    const std::vector<Vec3>& p = grid.mesh.positions;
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
}

// The rings change smoothly from one to the next.
void SmoothnessResiduals(const Params& x, Residual& out) {
    const double smooth[kRingParams] = {3, 3, 3, 3, 1, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 1, 3};
    for (int r = 1; r + 1 < 15; ++r)
        for (int i = 0; i < kRingParams; ++i)
            out.push_back(smooth[i] *
                          (x[(r - 1) * kRingParams + i] - 2 * x[r * kRingParams + i] + x[(r + 1) * kRingParams + i]));
}

// No crease: neighbouring triangles bend against each other by at most a
// gentle angle.
void BendResiduals(const SphereGrid& grid, const std::vector<Vec3>& unit, const FitStage& stage, Residual& out) {
    for (const auto& pair : NeighbourPairs(grid.mesh)) {
        double angle = std::acos(std::max(-1.0, std::min(1.0, Dot(unit[pair[0]], unit[pair[1]])))) * 180 / kPi;
        out.push_back(stage.bendWeight * std::max(0.0, angle - stage.bendFree));
        out.push_back(kSharpWeight * std::max(0.0, angle - kSharpFree));
    }
}

// The surface around each point with a given normal turns the way that
// normal says, so the normal lies near the stretched half turn of the
// surface's own normal there, as every other normal does.
void NormalOverrideResiduals(const SphereGrid& grid, Residual& out) {
    const std::vector<Vec3>& p = grid.mesh.positions;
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

// How far the shaped body is from what it must show, as weighted residuals:
// each weight is one over the error that counts as one unit. Where the body
// cannot be shaped, every residual is NaN, which the fit refuses.
Residual Residuals(SphereGrid& grid, const Params& x, const FitStage& stage) {
    std::vector<double> misses;
    const bool shaped = ShapeBody(grid, x, false, &misses);
    const Frame f = PoleFrame();
    Residual out;
    for (int r = 1; r <= 15; ++r) RingResiduals(grid, r, f, stage, out);
    ExtremeResiduals(grid, out);
    SizeResiduals(grid, stage, out);
    const std::vector<Vec3> unit = UnitNormals(grid);
    TotalResiduals(grid, unit, stage, out);
    CapResiduals(grid, out);
    SmoothnessResiduals(x, out);
    // The rings pass near the anchors of their own accord, so the pull onto
    // them stays small and raises no bumps.
    for (double miss : misses) out.push_back(kAnchorWeight * miss);
    BendResiduals(grid, unit, stage, out);
    NormalOverrideResiduals(grid, out);
    if (!shaped) out.assign(out.size(), std::numeric_limits<double>::quiet_NaN());
    return out;
}

// Where the fit settles, ring by ring in the order of RingParam, so that a
// build shapes the body at once instead of taking the whole descent. The
// descent through kStages from a rough reading of the ring table (RoughStart)
// reaches these values; `meshgen --refit machine_object <file>` descends
// afresh and writes them.
const double kSettled[kParams] = {
#include "tools/meshgen/machine_object_fit.inc"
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

// Fits the ring shapes for one stage of the descent; false when the fit fails.
bool FitRings(SphereGrid& grid, Params& x, const FitStage& stage) {
    auto residuals = [&](const std::vector<double>& settings) {
        Params y;
        std::copy(settings.begin(), settings.end(), y.begin());
        return Residuals(grid, y, stage);
    };
    std::vector<double> fitted(x.begin(), x.end());
    if (!LevenbergMarquardt(fitted, residuals, stage.steps)) return false;
    std::copy(fitted.begin(), fitted.end(), x.begin());
    return true;
}

// Smoothing in the stretched frame weights the triangles around a position
// by their angles there; where the body bends sharply that turns a normal
// away from the same stretch of the surface's own outer normal. Such
// normals are turned back toward it until they lie within `kLimitDegrees`.
constexpr double kLimitDegrees = 8.5;

double ColumnS(double k) { return 2.01 * k / 32 - 0.48009; }
double RingT(int r) { return 2.01 * (1 - r / 16.0) - 0.50576; }

// Volume, surface and centroid of the stored body; NaN where it cannot be
// shaped.
std::array<double, 5> BodyTotals(SphereGrid& grid, const Params& x) {
    if (!ShapeBody(grid, x, true)) {
        const double nan = std::numeric_limits<double>::quiet_NaN();
        return {nan, nan, nan, nan, nan};
    }
    const Solid body = MeasureSolid(grid.mesh.positions, TriangleIndices(grid.mesh));
    return {body.volume, body.area, body.centre.x, body.centre.y, body.centre.z};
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

constexpr const char* kCannotShape = "the body cannot be shaped (the pull onto the anchors has no solution)";

// False, with `failure` saying why, when the body cannot be shaped or a
// Newton step cannot be solved.
bool MeetBodyTotals(SphereGrid& grid, Params& x, std::string& failure) {
    const std::array<double, 5> want = {kVolume, kArea, kCentroid.x, kCentroid.y, kCentroid.z};
    std::array<double, 5> shared{};
    for (int iteration = 0; iteration < 8; ++iteration) {
        std::array<double, 5> at = BodyTotals(grid, WithShared(x, shared));
        if (std::isnan(at[0])) return Fail(failure, kCannotShape);
        std::vector<double> miss(5);
        for (int i = 0; i < 5; ++i) miss[i] = want[i] - at[i];
        std::vector<std::vector<double>> jac(5, std::vector<double>(5));
        for (int j = 0; j < 5; ++j) {
            std::array<double, 5> moved = shared;
            moved[j] += 1e-3;
            std::array<double, 5> there = BodyTotals(grid, WithShared(x, moved));
            if (std::isnan(there[0])) return Fail(failure, kCannotShape);
            for (int i = 0; i < 5; ++i) jac[i][j] = (there[i] - at[i]) / 1e-3;
        }
        for (int i = 0; i < 5; ++i) jac[i].push_back(miss[i]);
        std::vector<double> step;
        if (!GaussJordan(jac, 0, step)) return Fail(failure, "a Newton step has no solution");
        for (int j = 0; j < 5; ++j) shared[j] += step[j];
    }
    x = WithShared(x, shared);
    return true;
}

// The sphere grid with the body's triangles and texture rule, positions unset.
SphereGrid EmptyBody() {
    SphereGrid grid;
    grid.EmitOutward([](int k) { return ColumnS(k); }, RingT, [](int k) { return ColumnS(k + 0.5); });
    return grid;
}

bool BuildMachineObject(Mesh& mesh, std::string& failure) {
    SphereGrid grid = EmptyBody();
    Params x;
    std::copy(std::begin(kSettled), std::end(kSettled), x.begin());

    // The fit meets the volume, surface and centroid only to their weights.
    // On the stored values, a few Newton steps on five settings shared by
    // all rings (both widths, and a shift across and along the pole line)
    // bring all five onto their values; the last step then scales the
    // widths across x for the volume exactly.
    if (!MeetBodyTotals(grid, x, failure)) return Fail(failure, "meeting the body's totals: " + failure);
    bool shaped = true;
    auto volumeAt = [&](double widths) {
        Params y = x;
        for (int r = 0; r < 15; ++r) y[r * kRingParams + kAcross] *= widths;
        shaped = shaped && ShapeBody(grid, y, true);
        return MeasureSolid(grid.mesh.positions, TriangleIndices(grid.mesh)).volume;
    };
    double lo = 0.98, hi = 1.02;
    for (int i = 0; i < 50; ++i) {
        double mid = (lo + hi) / 2;
        (volumeAt(mid) < kVolume ? lo : hi) = mid;
    }
    volumeAt((lo + hi) / 2);
    if (!shaped) return Fail(failure, std::string("meeting the volume: ") + kCannotShape);

    // Outer normals of the body with x and y stretched by 1.8, turned half a
    // turn about x: the frame diag(1, -1, -1.8) up to a positive factor.
    SetMappedFrameNormals(grid.mesh, Diagonal(1, -1, -1.8));
    grid.KeepNormalsNearMap(StretchedHalfTurn, kLimitDegrees);
    for (const NormalOverride& o : kNormalOverrides) OverrideNormal(grid.mesh, grid.Point(o.r, o.k), o.n);
    for (Triangle& t : grid.mesh.triangles)
        for (Corner& c : t.c) c.normal = {AwayFromZero(c.normal.x), AwayFromZero(c.normal.y), AwayFromZero(c.normal.z)};
    mesh = grid.mesh;
    return true;
}

// The whole descent from the rough start, written as the settled values'
// file: fifteen lines of nineteen, one ring to a line. A stage that fails
// ends the refit before anything is written.
bool RefitMachineObject(const std::string& path, std::string& failure) {
    SphereGrid grid = EmptyBody();
    Params x = RoughStart();
    for (size_t stage = 0; stage < std::size(kStages); ++stage) {
        std::fprintf(stderr, "meshgen: machine_object: fit stage %zu of %zu\n", stage + 1, std::size(kStages));
        if (!FitRings(grid, x, kStages[stage]))
            return Fail(failure, "fit stage " + std::to_string(stage + 1) + " of " +
                                     std::to_string(std::size(kStages)) +
                                     ": the ring fit failed (residuals or a damped step not finite)");
    }
    OutputFile out;
    if (!out.Open(path)) return Fail(failure, out.Failure());
    std::fputs("// written by meshgen --refit machine_object, do not edit: where the\n"
               "// machine object's ring fit settles, 15 rings of 19 settings in the order of\n"
               "// RingParam. Refresh after a change to the fit (about 7 minutes on one core):\n"
               "//   build/tools/meshgen/meshgen --refit machine_object tools/meshgen/machine_object_fit.inc\n"
               "// The fit's sines, cosines, exponentials and arc cosines come from the C\n"
               "// library, whose last bits depend on the code it picks for the CPU, and the\n"
               "// descent carries them on. This file is reproduced byte for byte on x86-64\n"
               "// where glibc picks its code for CPUs with FMA and AVX2, built by g++ or\n"
               "// clang, optimised (-O2 or -O3); under glibc's code for CPUs without them\n"
               "// (GLIBC_TUNABLES=glibc.cpu.hwcaps=-FMA,-AVX2) every value differs, by a few\n"
               "// hundredths at most. Refresh it on a machine of the first kind.\n",
               out.get());
    WriteValues(out.get(), std::vector<double>(x.begin(), x.end()), kRingParams, "%.17g");
    return out.Close() || Fail(failure, out.Failure());
}

const Registration kRegistration("machine_object", BuildMachineObject, RefitMachineObject);

}  // namespace
}  // namespace tools::meshgen
