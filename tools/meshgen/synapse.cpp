// The synapse shape: a small central body around the origin, four flat arms
// reaching down and out at quarter turns about y (the -x arm forked), and a
// thin blade rising above. The positions are designed as points on that
// surface; their connectivity is the star triangulation about a centre in
// the body, so the surface is closed, outward-wound and of genus 0 by
// construction. Texture coordinates are a spherical projection about a
// vertical axis, with a seam down the -x side; normals are the outer smooth
// normals of the shape stretched by 1.15 in x and z, turned half a turn
// about (1, 0, 1).
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <set>
#include <unordered_map>
#include <cmath>
#include <utility>
#include <vector>

#include "tools/meshgen/hull.h"
#include "tools/meshgen/mesh.h"
#include "tools/meshgen/solvers.h"

namespace tools::meshgen {
namespace {

constexpr int kPositions = 135;
constexpr size_t kSeamPositions = 16;
const Vec3 kCentre = {0, -2.4, 0};

// Fixed points: the first triangle (on the body's underside, its third
// corner the projection's lower pole), the last triangle (at the blade's
// second tip), the topmost position and the arm tips.
const Vec3 kFirstA = {-1.2058, -4.1435, -2.1809};
const Vec3 kFirstB = {0.0357, -5.1377, -3.6946};
const Vec3 kLowerPole = {0.0167, -5.1702, -0.0174};
const Vec3 kBladeTip = {1.5859, 7.797, 0.0078};
const Vec3 kLastE = {1.8557, 6.256, 0.1581};
const Vec3 kLastF = {1.9357, 6.2893, 0.0038};
const Vec3 kTop = {0.0256, 8.8805, 0.0398};
const Vec3 kTipPlusX = {9.8067, -7.4033, -0.0145};
const Vec3 kTipPlusZ = {0.0401, -7.9079, 9.5846};
const Vec3 kTipMinusX = {-9.8926, -7.5228, -0.0146};
const Vec3 kTipMinusZ = {0.0401, -7.5762, -9.8093};
const Vec3 kForkTip = {-10.6291, -3.5314, 0.0095};

// One flat arm: from its root on the body to its tip, with cross-sections
// that hold an upper and a lower edge in the arm's vertical plane and two
// points across it.
struct Arm {
    Vec3 root, tip;
    double height, width;  // half-sizes of the cross-section at the root
    double start = 0;      // where along the arm the first section lies
};

void AddArm(std::vector<Vec3>& out, const Arm& arm, int sections) {
    Vec3 along = arm.tip - arm.root;
    Vec3 horizontal = Normalize(Vec3{along.x, 0, along.z});
    Vec3 across = Cross(Vec3{0, 1, 0}, horizontal);  // the thin direction
    Vec3 up = Normalize(Cross(across, Normalize(along)));
    for (int i = 1; i <= sections; ++i) {
        double f = arm.start + (1 - arm.start) * i / double(sections + 1);
        Vec3 spine = arm.root + along * f;
        double taper = 1.0 - 0.7 * f;
        out.push_back(spine + up * (arm.height * taper));
        out.push_back(spine - up * (arm.height * taper));
        out.push_back(spine + across * (arm.width * taper));
        out.push_back(spine - across * (arm.width * taper));
    }
    out.push_back(arm.tip);
}

// The blade: an outline in the plane z = 0 with faces at +-thickness.
void AddBlade(std::vector<Vec3>& out) {
    // Outline from the -x edge's foot up to the top, then down the +x edge.
    const Vec3 outline[] = {
        {-0.42, 2.9, 0.02}, {-0.36, 4.6, 0.03},  {-0.22, 6.3, 0.03},  {-0.08, 7.7, 0.03},
        {0.62, 8.25, 0.02}, {2.45, 5.15, 0.02},  {3.17, 3.6, 0.01},   {2.35, 2.6, 0.02},
    };
    for (const Vec3& p : outline) out.push_back(p);
    out.push_back(kTop);
    out.push_back(kBladeTip);
    out.push_back(kLastF);
    out.push_back(kLastE);
    // Face points on both sides, a little inside the outline.
    const Vec3 faces[] = {{0.5, 3.4, 0}, {1.6, 3.3, 0}, {0.3, 5.2, 0}, {1.45, 4.9, 0}, {0.25, 6.9, 0}, {1.1, 6.6, 0}};
    for (const Vec3& p : faces) {
        double thickness = 0.62 - 0.06 * (p.y - 3.3);
        out.push_back(p + Vec3{0, 0, thickness});
        out.push_back(p - Vec3{0, 0, thickness});
    }
    out.push_back({0.55, 7.75, -0.28});
    // Just below the top, nearest the projection's upper pole.
    out.push_back({-0.005, 8.6, -0.035});
}

// Whether a point's direction from the centre falls inside the circle
// through the first triangle's three directions: any point there would keep
// the first triangle out of the triangulation.
bool InsideFirstTriangleCap(Vec3 p) {
    Vec3 a = Normalize(kFirstA - kCentre), b = Normalize(kFirstB - kCentre), c = Normalize(kLowerPole - kCentre);
    Vec3 n = Cross(b - a, c - a);
    if (Dot(n, a) < 0) n = n * -1.0;
    return Dot(n, Normalize(p - kCentre)) > Dot(n, a) + 1e-9;
}

const Vec3 kBodySemi = {2.95, 3.6, 2.95};
const Vec3 kBodyCentre = {0, -1.62, 0};
// Heights of the seam's points on the body's -x side.
const double kSeamHeights[] = {0.6, -1.2};

// The point of the body's ellipsoid at height y on the -x side's seam
// (z just past the projection's axis, so its s lies just below 1).
Vec3 BodySurface(double y) {
    double v = (y - kBodyCentre.y) / kBodySemi.y;
    return {-kBodySemi.x * std::sqrt(std::max(0.0, 1 - v * v)), y, 0.02};
}

// Whether a direction lies near the -x half-plane, where the seam's own
// points stand.
bool NearSeam(Vec3 dir) { return dir.x < 0 && std::fabs(std::atan2(dir.z, -dir.x)) < Radians(35); }

// Body points on an ellipsoid about the centre, spread by a Fibonacci
// lattice, leaving out the directions the arms, the blade and the seam take.
std::vector<Vec3> BodyPoints(int count, const std::vector<Vec3>& taken) {
    const Vec3 semi = kBodySemi;
    const Vec3 centre = kBodyCentre;
    std::vector<Vec3> out;
    for (int n = count / 2; n < 10 * count && static_cast<int>(out.size()) != count; ++n) {
        out.clear();
        // The lattice's +z half and its mirror image: the body is nearly
        // symmetric about z = 0, as the shape is.
        for (int i = 0; i < n; ++i) {
            double y = 1 - 2 * (i + 0.5) / n;
            double r = std::sqrt(1 - y * y), phi = i * kPi * (3 - std::sqrt(5.0));
            Vec3 u = {r * std::cos(phi), y, std::fabs(r * std::sin(phi))};
            for (double side : {1.0, -1.0}) {
                Vec3 p = centre + Vec3{semi.x * u.x, semi.y * u.y, side * semi.z * u.z};
                Vec3 dir = Normalize(p - kCentre);
                bool clear = !InsideFirstTriangleCap(p) && !NearSeam(dir);
                for (const Vec3& t : taken)
                    if (Dot(dir, Normalize(t - kCentre)) > std::cos(Radians(13))) clear = false;
                if (clear) out.push_back(p);
            }
        }
    }
    return out;
}

std::vector<Vec3> DesignPoints() {
    std::vector<Vec3> p = {kFirstA, kFirstB, kLowerPole};
    const double h = 0.85, w = 0.55;
    AddArm(p, {{2.6, -3.9, -0.01}, kTipPlusX, h, w}, 3);
    AddArm(p, {{0.03, -4.1, 2.6}, kTipPlusZ, h, w}, 3);
    AddArm(p, {{0.03, -3.6, -2.6}, kTipMinusZ, h, w, 0.25}, 3);
    AddArm(p, {{-2.6, -3.9, 0.01}, kTipMinusX, h, w}, 2);
    // The -x arm forks: a second, flatter branch from its first section.
    AddArm(p, {{-4.6, -4.0, 0.005}, kForkTip, 0.8, 0.6}, 1);
    // The seam's path down the body's -x side, between the blade and the arm.
    for (double y : kSeamHeights) p.push_back(BodySurface(y));
    AddBlade(p);
    for (const Vec3& q : p)
        if (InsideFirstTriangleCap(q)) std::fprintf(stderr, "synapse: %g %g %g inside the first triangle's circle\n", q.x, q.y, q.z);
    std::vector<Vec3> body = BodyPoints(kPositions - static_cast<int>(p.size()), p);
    p.insert(p.end(), body.begin(), body.end());
    return p;
}

// s and t of the projection about the vertical axis through (0, -1.43, -0.11),
// x and z stretched by 1.15; s in (0, 1], before any seam correction.
std::pair<double, double> Projection(Vec3 p) {
    Vec3 d = {1.15 * p.x, p.y + 1.43, 1.15 * (p.z + 0.11)};
    double t = std::acos(d.y / Length(d)) / kPi;
    double s = 0.5 + std::atan2(d.z, d.x) / (2 * kPi);
    return {s, t};
}

// How many positions have 3, 4, ... 12 neighbours: the shape's hand-made
// look, which a plain triangulation of its points does not have.
const int kValenceWanted[13] = {0, 0, 0, 0, 24, 25, 54, 15, 11, 2, 3, 0, 1};
constexpr int kTopValence = 8;

struct FlipState {
    std::vector<std::array<int, 3>> faces;
    std::vector<int> valence;
};

std::vector<int> Valences(const std::vector<std::array<int, 3>>& faces, size_t positions) {
    std::vector<int> v(positions, 0);
    for (const auto& f : faces)
        for (int i : f) ++v[i];  // on a closed surface, corners around a position = neighbours
    return v;
}

int ValenceCost(const std::vector<int>& valence, int top) {
    int hist[64] = {};
    for (int v : valence) ++hist[std::min(v, 63)];
    int cost = 0;
    for (int k = 0; k < 64; ++k) cost += std::abs(hist[k] - (k < 13 ? kValenceWanted[k] : 0));
    return cost + 4 * std::abs(valence[top] - kTopValence);
}

// Flips edges of the star triangulation, keeping it a radial graph about the
// centre (so still closed and embedded) and keeping the triangles in `keep`,
// until the valences match the wanted spread or no flip helps. A fixed
// pseudo-random walk over ties keeps the result the same on every build.
std::vector<std::array<int, 3>> ShapeValences(std::vector<std::array<int, 3>> faces, const std::vector<Vec3>& p,
                                              int top, const std::vector<std::array<int, 3>>& keep,
                                              const std::function<bool(const std::vector<std::array<int, 3>>&)>& ok,
                                              uint32_t seed, int& finalCost) {
    auto sorted = [](std::array<int, 3> f) {
        std::sort(f.begin(), f.end());
        return f;
    };
    std::set<std::array<int, 3>> kept;
    for (const auto& f : keep) kept.insert(sorted(f));
    auto outward = [&](int a, int b, int c) {
        Vec3 u = p[a] - kCentre, v = p[b] - kCentre, w = p[c] - kCentre;
        Vec3 n = Cross(p[b] - p[a], p[c] - p[a]);
        return Dot(u, Cross(v, w)) > 1e-6 && Length(n) > 0.05;
    };
    std::vector<int> valence = Valences(faces, p.size());
    int cost = ValenceCost(valence, top);
    uint32_t rng = seed;
    auto bestFaces = faces;
    int bestCost = cost;
    const int rounds = 30000;
    for (int round = 0; round < rounds && bestCost > 0; ++round) {
        // Every interior edge once: (face, corner) with its opposite face.
        auto key = [](int a, int b) { return (static_cast<uint64_t>(a) << 32) | static_cast<uint32_t>(b); };
        std::unordered_map<uint64_t, std::pair<int, int>> edgeAt;
        edgeAt.reserve(faces.size() * 6);
        for (int f = 0; f < static_cast<int>(faces.size()); ++f)
            for (int k = 0; k < 3; ++k) edgeAt[key(faces[f][k], faces[f][(k + 1) % 3])] = {f, k};
        struct Move {
            int f1, f2;
            std::array<int, 3> t1, t2;
            int cost;
        };
        std::vector<Move> moves;
        for (int f = 0; f < static_cast<int>(faces.size()); ++f)
            for (int k = 0; k < 3; ++k) {
            const std::pair<int, int> at = {f, k};
            const int a = faces[f][k], b = faces[f][(k + 1) % 3];
            if (a > b) continue;
            auto other = edgeAt.find(key(b, a));
            if (other == edgeAt.end()) continue;
            int f1 = at.first, f2 = other->second.first;
            if (kept.count(sorted(faces[f1])) || kept.count(sorted(faces[f2]))) continue;
            int c = faces[f1][(at.second + 2) % 3], d = faces[f2][(other->second.second + 2) % 3];
            if (c == d || edgeAt.count(key(c, d)) || edgeAt.count(key(d, c))) continue;
            if (valence[a] <= 4 || valence[b] <= 4) continue;
            if (!outward(c, a, d) || !outward(c, d, b)) continue;
            // A flip across a ridge or a valley adds surface; keep the
            // shape's own surface close to what it was.
            auto area = [&](int i, int j, int k) { return Length(Cross(p[j] - p[i], p[k] - p[i])); };
            if (area(c, a, d) + area(c, d, b) > 1.08 * (area(a, b, c) + area(b, a, d))) continue;
            valence[a]--, valence[b]--, valence[c]++, valence[d]++;
            int after = ValenceCost(valence, top);
            valence[a]++, valence[b]++, valence[c]--, valence[d]--;
            moves.push_back({f1, f2, {c, a, d}, {c, d, b}, after});
            }
        if (moves.empty()) break;
        // Mostly the best move; now and then, less often as the walk goes
        // on, any move that costs at most two, to leave a local minimum.
        rng = rng * 1664525u + 1013904223u;
        bool wander = (rng >> 8) % 1000 < static_cast<uint32_t>(400 * (rounds - round) / rounds);
        int best = cost;
        for (const Move& m : moves) best = std::min(best, m.cost);
        std::vector<const Move*> pick;
        for (const Move& m : moves)
            if (wander ? m.cost <= cost + 2 : m.cost == best) pick.push_back(&m);
        if (pick.empty()) continue;
        rng = rng * 1664525u + 1013904223u;
        const Move& m = *pick[(rng >> 8) % pick.size()];
        auto trial = faces;
        trial[m.f1] = m.t1;
        trial[m.f2] = m.t2;
        if (!ok(trial)) continue;
        faces = trial;
        valence = Valences(faces, p.size());
        cost = ValenceCost(valence, top);
        if (cost < bestCost) {
            bestCost = cost;
            bestFaces = faces;
        }
    }
    finalCost = bestCost;
    return bestFaces;
}

// Angle-weighted outer normals at every position, with x and z stretched by
// `stretch`, in the positions' frame (not turned).
std::vector<Vec3> OuterNormals(const std::vector<Vec3>& p, const std::vector<std::array<int, 3>>& faces, double stretch) {
    std::vector<Vec3> stretched;
    for (Vec3 q : p) stretched.push_back({stretch * q.x, q.y, stretch * q.z});
    std::vector<Vec3> sum = AngleWeightedNormalSums(stretched, faces);
    for (Vec3& n : sum) n = Normalize(n);
    return sum;
}

double AngleBetween(Vec3 a, Vec3 b) { return std::acos(std::clamp(Dot(Normalize(a), Normalize(b)), -1.0, 1.0)); }

// A stored coordinate: four places, and (as the designed values are) never
// a whole number, zero, or a value that three places would hold.
double FourPlaces(double v) {
    double r = Round4(v);
    return std::fabs(r * 1000 - std::round(r * 1000)) < 1e-6 ? Round4(r + 0.0001) : r;
}

// Above this the blade closes at the top, where its positions bound the
// texture's t; they keep their designed places.
const double kBladeTop = 8;

const Solid kSolidWanted = {190.81, 287.64, {0.012, -2.429, -0.038}};
// The origin sits inside the body, this far from every position.
constexpr double kOriginClearance = 2.07;
// No position lies farther from the origin than the arms' tips.
constexpr double kFarthest = 12.42;

// The designed points give the shape's look but not where its mass lies:
// the thin parts above hold too much of it against the broad foot below.
// Every free position slides along its ray from the centre (so the surface
// stays a radial graph about it, closed and embedded, and every triangle
// keeps its corners), by factors that vary smoothly over the surface, until
// the volume, its centre and the surface come where the shape wants them.
// The moves keep the shape's limits (the blade thin, the arms flat, the box,
// the origin's clearance) and its smoothness (the outer normals with and
// without the texture's stretch stay close, and each triangle's corners'
// normals face its front). A pattern search with fixed steps and rounds
// keeps the result the same on every build.
void SettleMass(std::vector<Vec3>& p, const std::vector<std::array<int, 3>>& faces, const std::vector<bool>& frozen) {
    const std::vector<Vec3> start = p;
    std::vector<int> movable;
    for (int i = 0; i < static_cast<int>(p.size()); ++i)
        if (!frozen[i]) movable.push_back(i);
    std::vector<std::pair<int, int>> edges;
    for (const auto& f : faces)
        for (int k = 0; k < 3; ++k)
            if (f[k] < f[(k + 1) % 3]) edges.push_back({f[k], f[(k + 1) % 3]});
    Vec3 lo = p[0], hi = p[0];
    for (const Vec3& q : p) {
        lo = {std::min(lo.x, q.x), std::min(lo.y, q.y), std::min(lo.z, q.z)};
        hi = {std::max(hi.x, q.x), std::max(hi.y, q.y), std::max(hi.z, q.z)};
    }
    std::vector<double> scale(p.size(), 0);  // log of each position's factor
    // Positions are judged as they will be stored, to four places.
    auto place = [&](int i) {
        Vec3 q = kCentre + (start[i] - kCentre) * std::exp(scale[i]);
        p[i] = scale[i] == 0 ? start[i] : Vec3{FourPlaces(q.x), FourPlaces(q.y), FourPlaces(q.z)};
    };
    auto over = [](double v) { return v > 0 ? v * v : 0.0; };
    // What the shape must keep, whatever the weights: zero when it does.
    auto broken = [&]() {
        double bad = 0;
        for (int j : movable) {
            const Vec3 q = p[j];
            bad += over(kOriginClearance + 0.002 - Length(q)) + over(Length(q) - kFarthest);
            if (q.y > 2.5) bad += over(std::fabs(q.z) - 0.74) + over(-0.41 - q.x) + over(q.x - 3.16);
            if (std::hypot(q.x, q.z) > 3.9) bad += over(std::min(std::fabs(q.x), std::fabs(q.z)) - 0.95);
            bad += over(lo.x + 0.01 - q.x) + over(q.x - hi.x + 0.01) + over(lo.y + 0.01 - q.y) +
                   over(q.y - hi.y + 0.01) + over(lo.z + 0.01 - q.z) + over(q.z - hi.z + 0.01);
        }
        std::vector<Vec3> own = OuterNormals(p, faces, 1.0), stretched = OuterNormals(p, faces, 1.15);
        for (size_t i = 0; i < p.size(); ++i) bad += over(AngleBetween(own[i], stretched[i]) - Radians(4.3));
        for (const auto& f : faces) {
            Vec3 mean = Normalize(stretched[f[0]] + stretched[f[1]] + stretched[f[2]]);
            bad += over(0.05 - Dot(mean, Normalize(Cross(p[f[1]] - p[f[0]], p[f[2]] - p[f[0]]))));
        }
        return bad;
    };
    struct Weights {
        double centre, volume, area, smooth;
    };
    auto cost = [&](const Weights& w) {
        Solid s = MeasureSolid(p, faces);
        Vec3 off = s.centre - kSolidWanted.centre;
        double c = w.centre * Dot(off, off) + w.volume * over(std::fabs(s.volume / kSolidWanted.volume - 1) - 0.002) +
                   w.area * over(std::fabs(s.area / kSolidWanted.area - 1) - 0.002);
        for (const auto& [i, j] : edges) c += w.smooth * (scale[i] - scale[j]) * (scale[i] - scale[j]);
        return c + 1e6 * broken();
    };
    std::vector<double*> factors;
    for (int j : movable) factors.push_back(&scale[j]);
    auto search = [&](const Weights& w, double firstStep, double lastStep) {
        CompassSearch(
            factors, [&] { return cost(w); }, [&](size_t k) { place(movable[k]); }, firstStep, lastStep, 20);
    };
    // First the shape, smoothly; then the centre, to the last place.
    search({4000, 40000, 200000, 0.5}, 0.08, 0.002);
    search({1e7, 40000, 200000, 0.05}, 0.004, 0.0002);
}

// The positions in `fixed` carry normals of their own that the surface
// around them must bear out. Their neighbours move, within the shape's
// limits (the blade stays thin, the arms flat, the box and the star about
// the centre kept), until the outer normals there agree with the fixed
// ones; a pattern search with fixed steps and rounds keeps the result the
// same on every build.
void ShapeAroundFixedNormals(std::vector<Vec3>& p, const std::vector<std::array<int, 3>>& faces,
                             const std::vector<std::pair<int, Vec3>>& fixed, const std::vector<bool>& frozen) {
    const std::vector<Vec3> start = p;
    std::vector<std::vector<int>> around(p.size());
    for (int f = 0; f < static_cast<int>(faces.size()); ++f)
        for (int i : faces[f]) around[i].push_back(f);
    std::vector<int> movable;
    std::vector<bool> isFixed(p.size(), false), watched(p.size(), false);
    for (const auto& [i, n] : fixed) isFixed[i] = true;
    for (const auto& [i, n] : fixed)
        for (int f : around[i])
            for (int j : faces[f])
                if (!frozen[j] && !isFixed[j] && std::find(movable.begin(), movable.end(), j) == movable.end())
                    movable.push_back(j);
    for (int j : movable)
        for (int f : around[j])
            for (int k : faces[f]) watched[k] = !isFixed[k];
    std::vector<int> nearby;
    for (int f = 0; f < static_cast<int>(faces.size()); ++f)
        if (watched[faces[f][0]] || watched[faces[f][1]] || watched[faces[f][2]] || isFixed[faces[f][0]] ||
            isFixed[faces[f][1]] || isFixed[faces[f][2]])
            nearby.push_back(f);
    Vec3 lo = p[0], hi = p[0];
    for (const Vec3& q : p) {
        lo = {std::min(lo.x, q.x), std::min(lo.y, q.y), std::min(lo.z, q.z)};
        hi = {std::max(hi.x, q.x), std::max(hi.y, q.y), std::max(hi.z, q.z)};
    }
    auto limits = [&](int j) {
        const Vec3 q = p[j];
        double bad = 0;
        auto over = [&](double v) { bad += v > 0 ? v * v : 0; };
        if (q.y > 2.5) {
            over(std::fabs(q.z) - 0.74);
            over(-0.41 - q.x);
            over(q.x - 3.16);
        }
        if (std::hypot(q.x, q.z) > 3.9) over(std::min(std::fabs(q.x), std::fabs(q.z)) - 0.95);
        over(lo.x + 0.01 - q.x), over(q.x - hi.x + 0.01), over(lo.y + 0.01 - q.y), over(q.y - hi.y + 0.01);
        over(lo.z + 0.01 - q.z), over(q.z - hi.z + 0.01);
        for (int f : around[j]) {
            Vec3 a = p[faces[f][0]], b = p[faces[f][1]], c = p[faces[f][2]];
            over(0.05 - Dot(a - kCentre, Cross(b - kCentre, c - kCentre)));
            over(0.04 - Length(Cross(b - a, c - a)));
        }
        Vec3 d = q - start[j];
        return 1e4 * bad + 0.05 * Dot(d, d);
    };
    auto cost = [&]() {
        std::vector<Vec3> own = OuterNormals(p, faces, 1.0), stretched = OuterNormals(p, faces, 1.15);
        double c = 0;
        auto excess = [](double angle, double degrees) {
            double e = std::max(0.0, angle - Radians(degrees));
            return e * e;
        };
        for (const auto& [i, n] : fixed) {
            Vec3 turned = {n.z, -n.y, n.x};
            c += 300 * excess(AngleBetween(own[i], turned), 2.0) + 30 * excess(AngleBetween(stretched[i], turned), 0.4);
        }
        for (size_t i = 0; i < p.size(); ++i)
            if (watched[i]) c += 100 * excess(AngleBetween(own[i], stretched[i]), 4.3);
        // Each triangle's corners' normals, taken together, face its front.
        std::vector<Vec3> stored = stretched;
        for (const auto& [i, n] : fixed) stored[i] = Vec3{n.z, -n.y, n.x};
        for (int f : nearby) {
            Vec3 a = p[faces[f][0]], b = p[faces[f][1]], d = p[faces[f][2]];
            Vec3 mean = Normalize(stored[faces[f][0]] + stored[faces[f][1]] + stored[faces[f][2]]);
            double front = Dot(mean, Normalize(Cross(b - a, d - a)));
            c += front < 0.05 ? 1e3 * (0.05 - front) * (0.05 - front) : 0;
        }
        for (int j : movable) c += limits(j);
        return c;
    };
    std::vector<double*> coordinates;
    for (int j : movable)
        for (int axis = 0; axis < 3; ++axis) coordinates.push_back(&Axis(p[j], axis));
    CompassSearch(coordinates, cost, [](size_t) {}, 0.2, 0.004, 12);
    for (int j : movable) p[j] = {FourPlaces(p[j].x), FourPlaces(p[j].y), FourPlaces(p[j].z)};
}

int IndexOf(const std::vector<Vec3>& points, Vec3 p) {
    for (int i = 0; i < static_cast<int>(points.size()); ++i)
        if (Length(points[i] - p) < 1e-9) return i;
    return -1;
}

// The triangles in emission order: the fixed first triangle, then the
// rest from the bottom up, then the fixed last triangle; each fixed
// triangle starts at its own first corner.
std::vector<std::array<int, 3>> Ordered(std::vector<std::array<int, 3>> faces, const std::vector<Vec3>& p,
                                        std::array<int, 3> first, std::array<int, 3> last) {
    auto rotateTo = [](std::array<int, 3>& f, int corner) {
        while (f[0] != corner) std::rotate(f.begin(), f.begin() + 1, f.end());
    };
    auto same = [](std::array<int, 3> a, std::array<int, 3> b) {
        std::sort(a.begin(), a.end());
        std::sort(b.begin(), b.end());
        return a == b;
    };
    std::vector<std::array<int, 3>> middle, head, tail;
    for (auto f : faces) {
        if (same(f, first)) {
            rotateTo(f, first[0]);
            head.push_back(f);
        } else if (same(f, last)) {
            rotateTo(f, last[0]);
            tail.push_back(f);
        } else {
            middle.push_back(f);
        }
    }
    auto height = [&](const std::array<int, 3>& f) { return p[f[0]].y + p[f[1]].y + p[f[2]].y; };
    std::stable_sort(middle.begin(), middle.end(),
                     [&](const auto& a, const auto& b) { return height(a) < height(b); });
    head.insert(head.end(), middle.begin(), middle.end());
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

// Fixed texture coordinates (s, t) by position; the lower pole's is
// the seam's smaller value.
struct TexOverride {
    Vec3 p;
    double s, t;
};
const TexOverride kTexOverrides[] = {
    {kFirstA, 0.165, 0.7469},   {kFirstB, 0.2507, 0.7334}, {kLowerPole, 0.7573, 0.9907},
    {kBladeTip, 0.5119, 0.0628}, {kLastE, 0.5229, 0.0875},  {kLastF, 0.5095, 0.0899},
    {kTop, 0.7082, 0.0056},     {kTipMinusX, 0.9984, 0.6565},
};

// Fixed normals by position.
struct NormalOverrideAt {
    Vec3 p, n;
};
const NormalOverrideAt kNormalOverrides[] = {
    {kFirstA, {-0.3313, 0.7329, -0.5942}},  {kFirstB, {0.173, 0.9842, 0.0366}},
    {kLowerPole, {-0.0077, 0.9999, -0.011}}, {kBladeTip, {0.0009, -0.997, -0.0779}},
    {kLastE, {0.9432, -0.1642, 0.2888}},    {kLastF, {-0.0164, -0.4073, 0.9132}},
    {kTop, {0.003, -1, 0.003}},
};

// Where a triangle crosses the seam (its corners' s spread over more than
// half a turn), its corners on the high side take s - 1, so that it samples
// the texture continuously under the repeat wrap mode. The topmost position
// keeps its one coordinate: the triangle there that spans the whole turn is
// the price of a pole.
void ApplySeam(Mesh& mesh, int top) {
    for (Triangle& t : mesh.triangles) {
        double lo = std::min({t.c[0].s, t.c[1].s, t.c[2].s}), hi = std::max({t.c[0].s, t.c[1].s, t.c[2].s});
        if (hi - lo <= 0.5) continue;
        for (Corner& c : t.c)
            if (c.s > 0.5 && c.position != top) c.s -= 1;
    }
}

bool BuildSynapse(Mesh& mesh, std::string& failure) {
    mesh.positions = DesignPoints();
    // Stored positions are four-decimal values: the normals are formed on
    // those, as a reader of the table would form them.
    for (Vec3& q : mesh.positions) q = {Round4(q.x), Round4(q.y), Round4(q.z)};
    const std::vector<Vec3>& p = mesh.positions;
    if (p.size() != kPositions)
        return Fail(failure, "designing the points: " + std::to_string(p.size()) + " positions, not " +
                                 std::to_string(kPositions));
    std::array<int, 3> first = {IndexOf(p, kFirstA), IndexOf(p, kFirstB), IndexOf(p, kLowerPole)};
    std::array<int, 3> last = {IndexOf(p, kBladeTip), IndexOf(p, kLastE), IndexOf(p, kLastF)};
    std::vector<std::pair<double, double>> st(p.size());
    for (size_t i = 0; i < p.size(); ++i) st[i] = Projection(p[i]);
    for (const TexOverride& o : kTexOverrides) st[IndexOf(p, o.p)] = {o.s, o.t};
    const int top = IndexOf(p, kTop);
    auto textured = [&](const std::vector<std::array<int, 3>>& faces) {
        Mesh m;
        for (const auto& f : faces) {
            auto corner = [&](int i) { return Corner{i, st[i].first, st[i].second, {}}; };
            m.Add(corner(f[0]), corner(f[1]), corner(f[2]));
        }
        ApplySeam(m, top);
        return m;
    };
    // The seam keeps its 16 positions through the flips.
    auto seamHolds = [&](const std::vector<std::array<int, 3>>& faces) {
        Mesh m = textured(faces);
        std::set<std::pair<int, double>> uses;
        std::set<int> seam;
        for (const Triangle& t : m.triangles)
            for (const Corner& c : t.c) uses.insert({c.position, c.s});
        std::map<int, int> count;
        for (const auto& u : uses) count[u.first]++;
        for (const auto& [position, n] : count)
            if (n > 1) seam.insert(position);
        return seam.size() == kSeamPositions;
    };
    // A few fixed walks; the first that reaches the wanted spread wins.
    const std::vector<std::array<int, 3>> start = StarTriangulation(p, kCentre);
    std::vector<std::array<int, 3>> faces;
    int bestCost = 1 << 30;
    for (uint32_t seed = 1; seed <= 8 && bestCost > 0; ++seed) {
        int cost = 0;
        auto walked = ShapeValences(start, p, top, {first, last}, seamHolds, seed, cost);
        if (cost < bestCost) {
            bestCost = cost;
            faces = walked;
        }
    }
    {
        // Seam positions and the ones that bound the box or carry fixed
        // texture coordinates stay put.
        std::vector<bool> frozen(p.size(), false);
        Mesh seamed = textured(faces);
        std::map<int, std::set<double>> sAt;
        for (const Triangle& t : seamed.triangles)
            for (const Corner& c : t.c) sAt[c.position].insert(c.s);
        for (const auto& [i, values] : sAt) frozen[i] = values.size() > 1;
        for (const Vec3& q : {kTipPlusX, kTipPlusZ, kTipMinusX, kTipMinusZ, kForkTip, kTop}) frozen[IndexOf(p, q)] = true;
        for (const TexOverride& o : kTexOverrides) frozen[IndexOf(p, o.p)] = true;
        std::vector<std::pair<int, Vec3>> fixed;
        for (const NormalOverrideAt& o : kNormalOverrides) fixed.push_back({IndexOf(p, o.p), o.n});
        ShapeAroundFixedNormals(mesh.positions, faces, fixed, frozen);
        // The mass settles in the body, around the fixed normals
        // as they now stand: those positions and their neighbours stay put.
        std::vector<bool> settled = frozen;
        for (const auto& [i, n] : fixed)
            for (const auto& f : faces)
                if (f[0] == i || f[1] == i || f[2] == i) settled[f[0]] = settled[f[1]] = settled[f[2]] = true;
        for (size_t i = 0; i < p.size(); ++i) settled[i] = settled[i] || p[i].y > kBladeTop;
        SettleMass(mesh.positions, faces, settled);
        for (size_t i = 0; i < p.size(); ++i) st[i] = Projection(p[i]);
        for (const TexOverride& o : kTexOverrides) st[IndexOf(p, o.p)] = {o.s, o.t};
        if (!seamHolds(faces)) return Fail(failure, "reshaping around the fixed normals: the seam moved");
    }
    mesh.triangles = textured(Ordered(faces, p, first, last)).triangles;

    // The outer normals of the shape stretched by 1.15 across x and z, then
    // turned half a turn about (1, 0, 1): (x, y, z) to (z, -y, x).
    Mat3 turn;
    turn.m[0][0] = 0;
    turn.m[0][2] = 1;
    turn.m[1][1] = -1;
    turn.m[2][0] = 1;
    turn.m[2][2] = 0;
    SetMappedFrameNormals(mesh, turn * Diagonal(1.15, 1, 1.15));
    // Where the stretch turns a normal far from the surface's own, it leans
    // back toward the own one, by no more than keeps it near the stretched.
    Mesh own = mesh;
    SetMappedFrameNormals(own, turn);
    for (size_t t = 0; t < mesh.triangles.size(); ++t)
        for (int k = 0; k < 3; ++k) {
            Vec3& n = mesh.triangles[t].c[k].normal;
            const Vec3 w = own.triangles[t].c[k].normal;
            double angle = AngleBetween(n, w), lean = std::min(angle - Radians(3.8), Radians(0.66));
            if (lean <= 0) continue;
            Vec3 across = Normalize(w - n * Dot(n, w));
            n = n * std::cos(lean) + across * std::sin(lean);
        }
    for (const NormalOverrideAt& o : kNormalOverrides) OverrideNormal(mesh, IndexOf(p, o.p), o.n);
    return true;
}

const Registration kRegistration("synapse", BuildSynapse);

}  // namespace
}  // namespace tools::meshgen
