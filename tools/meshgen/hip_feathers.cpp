// The band the winged figure wears around its hips: one Catmull-Clark step
// of a box cage of 9 x 3 x 1 cells laid along the band's course, broad over
// the front, a cord over the back, one end standing off the -x hip. Lattice
// point (i, j, k): i along the band (0 the free end, 18 the tucked end), j
// across its thickness (0 toward the body), k down its height (0 on top).
// Normals by the angle-weighted rule in the band's stretched modelling
// frame; texture coordinates by a spherical projection in that frame, with
// a seam between rings 7 and 8.
#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>

#include "tools/meshgen/catmull_clark.h"
#include "tools/meshgen/figure.h"
#include "tools/meshgen/hip_band_cells.h"
#include "tools/meshgen/mesh.h"
#include "tools/meshgen/solvers.h"

namespace tools::meshgen {
namespace {

constexpr int kCageRings = 10;  // every even i
constexpr double kFrameStretch = 0.6434;

// Course of the band per even ring: centre, height, thickness.
struct RingTarget {
    Vec3 centre;
    double height, thickness;
};
const RingTarget kRings[kCageRings] = {
    {{-62.30, -68.05, 2.05}, 18.16, 7.60},   {{-36.00, -74.84, 15.04}, 25.17, 8.68},
    {{8.45, -83.01, 19.80}, 30.74, 8.53},    {{26.16, -81.89, 14.11}, 29.16, 8.00},
    {{33.26, -61.52, -4.25}, 16.20, 6.08},   {{20.94, -51.06, -23.34}, 8.62, 5.94},
    {{4.91, -49.57, -30.73}, 7.88, 6.19},    {{-18.24, -49.07, -26.79}, 7.88, 6.03},
    {{-31.01, -46.56, -8.69}, 7.88, 6.06},   {{-27.06, -44.08, 6.64}, 5.91, 5.59},
};

// The two middle columns of the cage lie this far apart: the middle cells
// of the top, the bottom and the caps are slivers that flatten the band's
// narrow sides.
constexpr double kMiddleGap = 0.13;

// Lattice points the band passes through, with the normals it has there.
struct Pin {
    int i, j, k;
    Vec3 p;
    Vec3 n;
};
const Pin kPins[] = {
    {0, 0, 0, {-56.8975, -64.7916, -0.6448}, {-0.8193, -0.5405, 0.1911}},
    {0, 0, 1, {-57.9781, -70.7513, 0.403}, {-0.7907, -0.3775, 0.4819}},
    {0, 1, 1, {-64.9126, -67.8797, -2.0857}, {-0.8544, -0.0973, 0.5105}},
    {0, 1, 0, {-61.7076, -60.5058, -3.2023}, {-0.8943, -0.4274, -0.1325}},
    {17, 5, 2, {-31.3008, -48.9577, 0.8596}, {0.2322, 0.5305, 0.8152}},
    {17, 6, 2, {-32.9324, -47.9111, -0.392}, {0.2013, 0.8651, 0.4595}},
    {16, 6, 2, {-33.6381, -49.3013, -9.2523}, {-0.0669, 0.8825, 0.4655}},
    {0, 3, 1, {-70.9156, -64.9881, -3.0851}, {-0.4889, 0.8706, 0.0552}},
    {18, 3, 1, {-24.7584, -43.5568, 12.2562}, {0.9595, -0.2688, -0.0846}},
    {18, 3, 0, {-26.0625, -40.9409, 9.4539}, {0.398, -0.0788, -0.914}},
    {5, 1, 2, {20.3205, -99.9558, 21.0526}, {-0.2176, -0.0098, 0.976}},
    {8, 6, 2, {37.5829, -66.1144, -3.905}, {-0.0599, -0.9944, -0.0873}},
    {12, 6, 1, {5.2728, -49.5486, -33.72}, {-0.9843, -0.1709, 0.0437}},
    {4, 5, 2, {8.6362, -96.3347, 27.401}, {0.8364, 0.0179, 0.5479}},
    {7, 0, 0, {26.9927, -65.3578, 3.4014}, {-0.3167, 0.9475, 0.0449}},
};

int CageCorner(int i, int j, int k) { return (i / 2) * 8 + (k / 2) * 4 + j / 2; }

struct Band {
    Cage cage;
    Refinement refinement;
    std::vector<std::vector<LatticePlace>> cells;
    std::map<std::set<int>, int> faceOf;  // cage corners of a cell -> face

    // The refined point of a lattice point on the box's surface.
    int Point(int i, int j, int k) const {
        int odd = (i & 1) + (j & 1) + (k & 1);
        if (odd == 0) return refinement.CornerPoint(CageCorner(i, j, k));
        if (odd == 1) {
            int di = i & 1, dj = j & 1, dk = k & 1;
            return refinement.EdgePoint(CageCorner(i - di, j - dj, k - dk), CageCorner(i + di, j + dj, k + dk));
        }
        std::set<int> key;
        for (int a : {-1, 1})
            for (int b : {-1, 1}) {
                int ii = i, jj = j, kk = k;
                // Step the two odd indices to their even neighbours.
                int* first = (i & 1) ? &ii : &jj;
                int* second = (k & 1) ? &kk : &jj;
                *first += a;
                *second += b;
                key.insert(CageCorner(ii, jj, kk));
            }
        return refinement.FacePoint(faceOf.at(key));
    }
};

// The cage of one ring: a box section about the centre, its inner face
// toward the body and its top up.
void PlaceRing(std::vector<Vec3>& corners, int a, Vec3 centre, Vec3 along, double halfHeight, double halfThickness) {
    Vec3 up = {0, 1, 0};
    Vec3 out = Normalize(Cross(along, up));  // (along, up, out) right-handed: outward at the front
    const double across[4] = {-halfThickness, -kMiddleGap / 2, kMiddleGap / 2, halfThickness};
    for (int jj = 0; jj < 4; ++jj)
        for (int kk = 0; kk < 2; ++kk)
            corners[a * 8 + kk * 4 + jj] = centre + out * across[jj] + up * (kk == 0 ? halfHeight : -halfHeight);
}

std::vector<Vec3> BuildCorners(const Vec3 (&centre)[kCageRings], const double (&h)[kCageRings],
                               const double (&w)[kCageRings]) {
    std::vector<Vec3> corners(kCageRings * 8);
    for (int a = 0; a < kCageRings; ++a) {
        Vec3 prev = centre[std::max(a - 1, 0)], next = centre[std::min(a + 1, kCageRings - 1)];
        PlaceRing(corners, a, centre[a], Normalize(next - prev), h[a], w[a]);
    }
    return corners;
}

// A lattice point held to a value along one axis.
struct Hold {
    int point, axis;
    double value;
};

// Moves the cage as little as possible so the fixed lattice points land on
// their positions and the held points on their values; with
// `pairsTogether` the two middle columns of a row move as one, so the
// slivers between them keep their width. False when the least change
// cannot be solved for.
bool PinFixedPoints(Band& band, bool pairsTogether, const std::vector<Hold>& held = {}) {
    const int corners = static_cast<int>(band.cage.corners.size());
    // Unknowns: every corner, or per ring and side (top, bottom) the inner
    // column, the middle pair and the outer column.
    auto group = [pairsTogether](int corner) {
        if (!pairsTogether) return corner;
        int ring = corner / 8, side = (corner % 8) / 4, column = corner % 4;
        return ring * 6 + side * 3 + (column == 0 ? 0 : column == 3 ? 2 : 1);
    };
    const int groups = group(corners - 1) + 1;
    std::vector<Hold> holds = held;
    for (const Pin& pin : kPins) {
        const int point = band.Point(pin.i, pin.j, pin.k);
        holds.push_back({point, 0, pin.p.x});
        holds.push_back({point, 1, pin.p.y});
        holds.push_back({point, 2, pin.p.z});
    }
    std::vector<Vec3> p = RefinedPositions(band.refinement, band.cage.corners);
    for (int axis = 0; axis < 3; ++axis) {
        std::vector<std::vector<double>> a;
        std::vector<double> r, dx;
        for (const Hold& h : holds) {
            if (h.axis != axis) continue;
            std::vector<double> row(groups, 0);
            for (auto [c, weight] : band.refinement.weights[h.point]) row[group(c)] += weight;
            a.push_back(row);
            r.push_back(h.value - Axis(p[h.point], axis));
        }
        if (a.empty()) continue;
        if (!LeastNormSolve(a, r, dx)) return false;
        for (int c = 0; c < corners; ++c) Axis(band.cage.corners[c], axis) += dx[group(c)];
    }
    return true;
}

// The band's extremes on each axis, each reached by one of the fixed points.
const Vec3 kLow = {-70.9156, -99.9558, -33.72};
const Vec3 kHigh = {37.5829, -40.9409, 27.401};

// Holds every point that stands past an extreme just inside it, until none
// does: the fixed points then remain the band's extremes. False, with
// `failure` saying why, when meeting the holds fails or points still stand
// past the extremes after the last round.
bool HoldWithinExtremes(Band& band, std::string& failure) {
    constexpr int kRounds = 8;
    std::vector<Hold> held;
    std::set<int> pinned;
    for (const Pin& pin : kPins) pinned.insert(band.Point(pin.i, pin.j, pin.k));
    const bool maySettle = MaySettle();
    for (int round = 0; round < kRounds; ++round) {
        std::vector<Vec3> p = RefinedPositions(band.refinement, band.cage.corners);
        bool added = false;
        for (int point = 0; point < static_cast<int>(p.size()); ++point) {
            if (pinned.count(point)) continue;
            for (int axis = 0; axis < 3; ++axis) {
                const double v = Axis(p[point], axis), lo = Axis(kLow, axis), hi = Axis(kHigh, axis);
                const double want = v < lo ? lo + 0.001 : v > hi ? hi - 0.001 : v;
                if (want == v) continue;
                auto same = std::find_if(held.begin(), held.end(),
                                         [&](const Hold& h) { return h.point == point && h.axis == axis; });
                if (same == held.end()) held.push_back({point, axis, want});
                added = true;
            }
        }
        if (!added && maySettle) return true;
        if (!PinFixedPoints(band, true, held)) return Fail(failure, "the holds have no solution");
    }
    return Fail(failure, "points still stand past them after " + std::to_string(kRounds) + " rounds");
}

// Moves the cage rings until the refined even rings have the course's
// centres, heights and thicknesses while the fixed points stay pinned.
bool FitCourse(Band& band, std::string& failure) {
    Vec3 centre[kCageRings];
    double h[kCageRings], w[kCageRings];
    for (int a = 0; a < kCageRings; ++a) {
        centre[a] = kRings[a].centre;
        h[a] = kRings[a].height / 2;
        w[a] = kRings[a].thickness / 2;
    }
    for (int pass = 0; pass < 60; ++pass) {
        band.cage.corners = BuildCorners(centre, h, w);
        if (!PinFixedPoints(band, false))
            return Fail(failure, "fitting the course, pass " + std::to_string(pass + 1) +
                                     ": pinning the fixed points has no solution");
        std::vector<Vec3> p = RefinedPositions(band.refinement, band.cage.corners);
        for (int a = 0; a < kCageRings; ++a) {
            const int i = 2 * a;
            Vec3 sum;
            for (int j = 0; j <= 6; ++j) sum = sum + p[band.Point(i, j, 0)] + p[band.Point(i, j, 2)];
            sum = sum + p[band.Point(i, 0, 1)] + p[band.Point(i, 6, 1)];
            Vec3 measuredCentre = sum * (1.0 / 16);
            Vec3 top, bottom;
            for (int j = 1; j <= 5; ++j) {
                top = top + p[band.Point(i, j, 0)] * 0.2;
                bottom = bottom + p[band.Point(i, j, 2)] * 0.2;
            }
            double height = Length(top - bottom);
            double thickness = Length(p[band.Point(i, 0, 1)] - p[band.Point(i, 6, 1)]);
            centre[a] = centre[a] + (kRings[a].centre - measuredCentre);
            h[a] *= kRings[a].height / height;
            w[a] *= kRings[a].thickness / thickness;
        }
    }
    band.cage.corners = BuildCorners(centre, h, w);
    if (!PinFixedPoints(band, false))
        return Fail(failure, "fitting the course: pinning the fixed points has no solution");
    // The pins bend the middle columns apart; they are closed up again about
    // their middle, and the pins met once more with each pair moving as one.
    for (int row = 0; row < kCageRings * 2; ++row) {
        Vec3& inner = band.cage.corners[row * 4 + 1];
        Vec3& outer = band.cage.corners[row * 4 + 2];
        const Vec3 mid = (inner + outer) * 0.5;
        const Vec3 out = Normalize(band.cage.corners[row * 4 + 3] - band.cage.corners[row * 4]);
        inner = mid - out * (kMiddleGap / 2);
        outer = mid + out * (kMiddleGap / 2);
    }
    if (!PinFixedPoints(band, true))
        return Fail(failure, "closing the middle columns: pinning the fixed points has no solution");
    if (!HoldWithinExtremes(band, failure)) return Fail(failure, "holding points within the extremes: " + failure);
    return true;
}

// The spherical projection of the modelling frame, as drawn coordinates.
void Project(Vec3 p, double& s, double& t) {
    const double cosTilt = 0.99891, sinTilt = 0.04664;
    Vec3 d = {p.x - 11.9742, p.y + 49.7812, p.z + 3.1598};
    double a = d.z / kFrameStretch;
    double b = -(cosTilt * d.x + sinTilt * d.y);
    double c = sinTilt * d.x - cosTilt * d.y;
    double phi = std::atan2(b, a) * 180.0 / kPi;
    s = 0.75 - phi / 360.0;
    s -= std::floor(s);
    t = std::acos(c / std::sqrt(a * a + b * b + c * c)) / kPi;
}

bool BuildBand(Band& band, std::string& failure) {
    band.cells = HipBandCells();
    for (size_t f = 0; f < band.cells.size(); ++f) {
        std::vector<int> face;
        for (const LatticePlace& l : band.cells[f]) face.push_back(CageCorner(l.i, l.j, l.k));
        band.cage.faces.push_back(face);
        band.faceOf[std::set<int>(face.begin(), face.end())] = static_cast<int>(f);
    }
    band.cage.corners.assign(kCageRings * 8, {});
    if (!Refine(band.cage, band.refinement)) return Fail(failure, "refining the cage: an edge without two faces");
    return FitCourse(band, failure);
}

bool BuildHipFeathers(Mesh& mesh, std::string& failure) {
    Band band;
    if (!BuildBand(band, failure)) return false;

    for (Vec3 p : RefinedPositions(band.refinement, band.cage.corners)) mesh.positions.push_back({Round4(p.x), Round4(p.y), Round4(p.z)});
    for (const auto& tri : band.refinement.triangles) {
        Corner c[3];
        for (int k = 0; k < 3; ++k) {
            c[k].position = tri[k];
            Project(mesh.positions[tri[k]], c[k].s, c[k].t);
        }
        // A triangle across the picture's edge takes the far side's values
        // one lower, so it shows the picture running on rather than all of
        // it squeezed in reverse.
        double lo = std::min({c[0].s, c[1].s, c[2].s}), hi = std::max({c[0].s, c[1].s, c[2].s});
        if (hi - lo > 0.5)
            for (Corner& corner : c)
                if (corner.s > 0.5) corner.s -= 1;
        mesh.Add(c[0], c[1], c[2]);
    }

    Mat3 g;
    g.m[0][0] = 0, g.m[0][2] = 1 / kFrameStretch;
    g.m[1][0] = -1, g.m[1][1] = 0;
    g.m[2][1] = -1, g.m[2][2] = 0;
    SetMappedFrameNormals(mesh, g);
    for (const Pin& pin : kPins) OverrideNormal(mesh, band.Point(pin.i, pin.j, pin.k), pin.n);
    return true;
}

const Registration kRegistration("hip_feathers", BuildHipFeathers);

}  // namespace

bool HipBandPoints(std::vector<BandPoint>& out, std::string& failure) {
    Band band;
    out.clear();
    if (!BuildBand(band, failure)) return false;
    const std::vector<Vec3> p = RefinedPositions(band.refinement, band.cage.corners);
    for (int i = 0; i <= 18; ++i)
        for (int j = 0; j <= 6; ++j)
            for (int k = 0; k <= 2; ++k) {
                if (i != 0 && i != 18 && j != 0 && j != 6 && k != 0 && k != 2) continue;
                Vec3 q = p[band.Point(i, j, k)];
                out.push_back({{Round4(q.x), Round4(q.y), Round4(q.z)}, i, j, k});
            }
    return true;
}
}  // namespace tools::meshgen
