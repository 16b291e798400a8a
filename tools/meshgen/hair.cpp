// The winged figure's hair: one Catmull-Clark step of a closed cage whose
// two halves mirror each other across the plane x = 0.0983. The half at -x is
// a disc of five rings of cage corners around the side of the head: the
// section in the mirror plane (the shared loop), then rings farther out, the
// last a hexagon low on the side of the head. Each ring is the mirror
// plane's section drawn in toward the head's side, the outer rings pulled
// down in front into the lock beside the face. The faces between the rings
// are laid out by hand, so the cage's corners have the valences the hair is
// known by (a fan of triangles where a corner gathers many edges, a face
// spanning three corners of a ring where one has few). Normals by the
// angle-weighted rule turned by the hair's fixed rotation; texture
// coordinates a side projection along x of each point's refined place.
#include <algorithm>
#include <cmath>
#include <set>

#include "tools/meshgen/catmull_clark.h"
#include "tools/meshgen/figure.h"
#include "tools/meshgen/mesh.h"

namespace tools::meshgen {
namespace {

constexpr double kPlane = 0.0983;
inline double MirrorX(double x) { return 2 * kPlane - x; }

// The section of the hair by the mirror plane, as (y, z): from the lower
// front edge of the fringe up over the forehead and the crown, down the back
// of the head and the hanging mass to its tip, and back up its inner side
// facing the neck, the inside of the cap and the underside of the fringe.
struct YZ {
    double y, z;
};
const YZ kSection[] = {
    {56.1024, 13.1448}, {56.9217, 14.8212}, {64.0247, 12.4816}, {69.5, 4.0},        {71.7244, -7.2209},
    {67.7889, -20.6135}, {61.5, -25.0},     {53.9673, -26.7298}, {44.0, -29.0},     {34.492, -30.9541},
    {24.0, -33.5},       {13.9273, -35.7035}, {9.0, -35.6},      {6.6493, -33.4135}, {11.0, -27.5},
    {19.5311, -23.7496}, {31.0, -17.5},     {42.7256, -10.1193}, {47.5, -13.5},     {52.0538, -15.9311},
    {57.7051, -16.3331}, {62.5, -11.5},     {66.5075, -6.0101},  {65.5, 1.5},       {59.9022, 8.1606},
    {57.0, 11.0},
};

// The rings of the half at -x: cage corners, distance of the ring from the
// plane, how far its section is drawn in toward the side of the head, and how
// far its front is pulled down into the lock.
struct RingDesign {
    int corners;
    double offset, scaleUp, scaleDown, scaleZ, lockDrop;
};
// The head is broad and flat on top: the rings keep most of the crown's
// height far out to the sides.
const RingDesign kRingDesign[] = {
    {18, 0.0, 1.0, 1.0, 1.0, 0.0},       {16, 7.5, 1.0, 0.96, 0.97, 0.0},   {16, 13.5, 1.0, 0.86, 0.93, 5.0},
    {12, 17.8, 0.8, 0.6, 0.75, 13.0}, {6, 21.0, 0.35, 0.3, 0.35, 0.0},
};
constexpr int kRings = 5;
// The lock beside the face: its front and the height below which the side
// rings keep behind it.
constexpr double kLockFront = 1.5, kLockTop = 55.0;
const YZ kSideCentre = {47.0, -7.5};

// The hanging mass is narrower than the head: the rings beside the plane
// lift their lowest part toward this height by their factor.
constexpr double kMassTop = 40.0;
const double kMassKeep[kRings] = {1.0, 0.85, 0.5, 0.3, 1.0};
constexpr double kBackFrom = -24.0;
const double kBackKeep[kRings] = {1.0, 0.8, 0.7, 0.7, 1.0};

// A closed polygon resampled to n points evenly spaced along its length,
// the first at its first point.
std::vector<Vec3> Resample(const std::vector<Vec3>& loop, int n) {
    std::vector<double> at(loop.size() + 1, 0);
    for (size_t i = 0; i < loop.size(); ++i) at[i + 1] = at[i] + Length(loop[(i + 1) % loop.size()] - loop[i]);
    std::vector<Vec3> out;
    size_t seg = 0;
    for (int k = 0; k < n; ++k) {
        double want = at.back() * k / n;
        while (at[seg + 1] < want) ++seg;
        double f = (want - at[seg]) / (at[seg + 1] - at[seg]);
        out.push_back(loop[seg] + (loop[(seg + 1) % loop.size()] - loop[seg]) * f);
    }
    return out;
}

std::vector<Vec3> RingCorners(int r) {
    const RingDesign& d = kRingDesign[r];
    std::vector<Vec3> loop;
    for (const YZ& p : kSection) {
        double y = kSideCentre.y + (p.y - kSideCentre.y) * (p.y > kSideCentre.y ? d.scaleUp : d.scaleDown);
        double z = kSideCentre.z + (p.z - kSideCentre.z) * d.scaleZ;
        // The lock hangs from the front of the side rings, beside the face.
        double front = std::clamp((p.z - 4.0) / 8.0, 0.0, 1.0) * std::clamp((62.0 - p.y) / 6.0, 0.0, 1.0);
        y -= d.lockDrop * front;
        // Beside the face the side rings stand no further forward than the
        // lock, which hangs by the cheek behind the fringe's front.
        if (r >= 2 && y < kLockTop && z > kLockFront) z = kLockFront + (z - kLockFront) * 0.1;
        if (y < kMassTop) y = kMassTop - (kMassTop - y) * kMassKeep[r];
        // The back of the mass is deepest in the plane.
        if (z < kBackFrom) z = kBackFrom + (z - kBackFrom) * kBackKeep[r];
        loop.push_back({kPlane - d.offset, y, z});
    }
    return Resample(loop, d.corners);
}

// The faces between a ring of `outer` corners and the next ring in, in order
// around the rings: each face steps (outer, inner) corners along them, so it
// has outer + 1 corners on the outer ring and inner + 1 on the inner one.
struct Step {
    int outer, inner;
};
void AddStrip(std::vector<std::vector<int>>& faces, const std::vector<int>& outer, const std::vector<int>& inner,
              const std::vector<Step>& steps) {
    size_t po = 0, pi = 0;
    for (const Step& step : steps) {
        std::vector<int> face;
        for (int k = 0; k <= step.outer; ++k) face.push_back(outer[(po + k) % outer.size()]);
        for (int k = step.inner; k >= 0; --k) face.push_back(inner[(pi + k) % inner.size()]);
        faces.push_back(face);
        po += step.outer;
        pi += step.inner;
    }
}

// Laid out so that over both halves the cage's 118 corners have valence 2
// (4 corners, low on the hanging mass), 3 (22), 4 (50), 5 (18), 6 (13), 7
// (10) and 8 (1, on the loop behind the neck), and its 144 faces are 72
// triangles, 58 quadrilaterals, 12 pentagons and the 2 hexagons that close
// the innermost rings.
const std::vector<Step> kStrips[] = {
    {{1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 0}, {0, 1}, {1, 0}, {1, 2}, {1, 0}, {1, 0}, {0, 2}, {1, 0},
     {1, 0}, {0, 1}, {1, 0}, {1, 0}, {0, 1}, {0, 1}, {1, 0}, {1, 2}, {1, 0}, {1, 1}, {1, 1}},
    {{1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 0}, {0, 2}, {1, 0}, {1, 0}, {0, 2}, {1, 0},
     {0, 1}, {2, 0}, {0, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}},
    {{1, 1}, {1, 0}, {0, 1}, {1, 0}, {1, 1}, {2, 1}, {0, 1}, {1, 0}, {1, 1}, {2, 0}, {0, 2}, {2, 1},
     {1, 1}, {1, 0}, {0, 1}, {2, 1}},
    {{1, 1}, {2, 0}, {0, 1}, {2, 0}, {0, 1}, {1, 0}, {0, 1}, {0, 1}, {3, 0}, {1, 0}, {1, 0}, {1, 0}, {0, 1}},
};

// The count of corners of each of the half's faces, in list order.
const int kFaceCorners[72] = {5, 4, 3, 4, 4, 4, 4, 4, 4, 4, 4, 3, 4, 4, 4, 4, 4, 4, 4, 3, 4, 3, 3, 4,
                              4, 4, 5, 5, 4, 3, 4, 5, 4, 4, 4, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 4, 4, 3,
                              3, 3, 6, 3, 3, 3, 4, 4, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 5, 5, 3, 3, 3};

struct Half {
    std::vector<Vec3> corners;        // the loop's corners first
    std::vector<std::vector<int>> faces;
    int loopCorners = 0;
};

Half DesignHalf() {
    Half h;
    std::vector<std::vector<int>> ring(kRings);
    for (int r = 0; r < kRings; ++r)
        for (Vec3 p : RingCorners(r)) {
            ring[r].push_back(static_cast<int>(h.corners.size()));
            h.corners.push_back(p);
        }
    h.loopCorners = kRingDesign[0].corners;
    std::vector<std::vector<int>> faces;
    for (int r = 0; r + 1 < kRings; ++r) AddStrip(faces, ring[r], ring[r + 1], kStrips[r]);
    faces.push_back(ring[kRings - 1]);
    // Faces into the list's slots by their corner counts, in design order.
    std::vector<bool> used(faces.size(), false);
    for (int k : kFaceCorners)
        for (size_t f = 0; f < faces.size(); ++f)
            if (!used[f] && static_cast<int>(faces[f].size()) == k) {
                used[f] = true;
                h.faces.push_back(faces[f]);
                break;
            }
    return h;
}

struct Hair {
    Half half;
    Cage cage;
    Refinement refinement;
    std::vector<int> partner;  // cage corner of the half at -x -> its mirror corner
};

void BuildCage(Hair& hair) {
    const Half& h = hair.half;
    const int n = static_cast<int>(h.corners.size());
    hair.cage.corners = h.corners;
    hair.partner.resize(n);
    for (int c = 0; c < n; ++c) {
        if (c < h.loopCorners) {
            hair.partner[c] = c;
            continue;
        }
        hair.partner[c] = static_cast<int>(hair.cage.corners.size());
        hair.cage.corners.push_back({MirrorX(h.corners[c].x), h.corners[c].y, h.corners[c].z});
    }
    hair.cage.faces = h.faces;
    for (const auto& f : h.faces) {
        std::vector<int> m = {hair.partner[f[0]]};
        for (size_t k = f.size() - 1; k >= 1; --k) m.push_back(hair.partner[f[k]]);
        hair.cage.faces.push_back(m);
    }
}

// The half's cage corners moved by `delta` per axis; the mirror follows.
void MoveHalf(Hair& hair, const std::vector<double> (&delta)[3]) {
    for (size_t c = 0; c < hair.half.corners.size(); ++c) {
        hair.half.corners[c].x += delta[0][c];
        hair.half.corners[c].y += delta[1][c];
        hair.half.corners[c].z += delta[2][c];
    }
    BuildCage(hair);
}

// A refined point that must land on a fixed place.
struct Pin {
    int point;
    Vec3 place;
    bool pinX;
};

// A refined point held to a value along one axis; a hard hold is met like
// a pin, a soft one as nearly as the pins let it.
struct Hold {
    int point, axis;
    double value;
    bool hard = false;
};
// Two refined points held at the same height and depth.
struct Tie {
    int a, b;
};

// Moves the half's cage as little as possible so the pinned refined points
// land on their places and the held ones on their values; the mirror keeps
// the loop's corners on the plane.
void PinPoints(Hair& hair, const std::vector<Pin>& pins, const std::vector<Hold>& holds = {},
               const std::vector<Tie>& ties = {}) {
    const size_t n = hair.half.corners.size();
    std::vector<double> delta[3];
    std::vector<Vec3> refined = RefinedPositions(hair.refinement, hair.cage.corners);
    auto row = [&](int point, int axis) {
        std::vector<double> out(n, 0);
        for (auto [c, w] : hair.refinement.weights[point]) {
            if (c < static_cast<int>(n)) {
                if (axis != 0 || c >= hair.half.loopCorners) out[c] += w;
                continue;
            }
            // A mirrored corner: its x moves against its source's.
            int source = static_cast<int>(std::find(hair.partner.begin(), hair.partner.end(), c) - hair.partner.begin());
            out[source] += axis == 0 ? -w : w;
        }
        return out;
    };
    auto coord = [](Vec3 v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; };
    for (int axis = 0; axis < 3; ++axis) {
        std::vector<std::vector<double>> a;
        std::vector<double> r;
        for (const Pin& pin : pins) {
            if (axis == 0 && !pin.pinX) continue;
            a.push_back(row(pin.point, axis));
            r.push_back(coord(pin.place, axis) - coord(refined[pin.point], axis));
        }
        for (const Tie& tie : ties) {
            if (axis == 0) continue;
            std::vector<double> ra = row(tie.a, axis), rb = row(tie.b, axis);
            for (size_t i = 0; i < n; ++i) ra[i] -= rb[i];
            a.push_back(ra);
            r.push_back(coord(refined[tie.b], axis) - coord(refined[tie.a], axis));
        }
        for (const Hold& h : holds) {
            if (h.axis != axis || !h.hard) continue;
            a.push_back(row(h.point, axis));
            r.push_back(h.value - coord(refined[h.point], axis));
        }
        const size_t pinned = a.size();
        for (const Hold& h : holds) {
            if (h.axis != axis || h.hard) continue;
            a.push_back(row(h.point, axis));
            r.push_back(h.value - coord(refined[h.point], axis));
        }
        if (a.empty()) {
            delta[axis].assign(n, 0);
            continue;
        }
        if (pinned == a.size()) {
            if (!LeastNormSolve(a, r, delta[axis])) delta[axis].assign(n, 0);
            continue;
        }
        // Holds may not all be met with the pins: the pins weigh far more,
        // and a faint pull toward no change keeps the cage from running off
        // where the rows disagree.
        std::vector<std::vector<double>> m(n, std::vector<double>(n + 1, 0));
        for (size_t k = 0; k < a.size(); ++k) {
            const double w = k < pinned ? 1e4 : 1;
            for (size_t i = 0; i < n; ++i) {
                if (a[k][i] == 0) continue;
                for (size_t j = 0; j < n; ++j) m[i][j] += w * a[k][i] * a[k][j];
                m[i][n] += w * a[k][i] * r[k];
            }
        }
        for (size_t i = 0; i < n; ++i) m[i][i] += 1e-3;
        for (size_t col = 0; col < n; ++col) {
            size_t pivot = col;
            for (size_t i = col + 1; i < n; ++i)
                if (std::fabs(m[i][col]) > std::fabs(m[pivot][col])) pivot = i;
            std::swap(m[col], m[pivot]);
            for (size_t i = 0; i < n; ++i) {
                if (i == col) continue;
                const double k = m[i][col] / m[col][col];
                for (size_t j = col; j <= n; ++j) m[i][j] -= k * m[col][j];
            }
        }
        delta[axis].assign(n, 0);
        for (size_t i = 0; i < n; ++i) delta[axis][i] = m[i][n] / m[i][i];
    }
    MoveHalf(hair, delta);
}

// Stretches the half across x, about the plane, until the refined hair is
// as wide as the head's side wants it.
void FitWidth(Hair& hair, double halfWidth) {
    std::vector<Vec3> refined = RefinedPositions(hair.refinement, hair.cage.corners);
    double widest = 0;
    for (Vec3 p : refined) widest = std::max(widest, std::fabs(p.x - kPlane));
    std::vector<double> delta[3];
    for (auto& d : delta) d.assign(hair.half.corners.size(), 0);
    for (size_t c = 0; c < hair.half.corners.size(); ++c)
        delta[0][c] = (hair.half.corners[c].x - kPlane) * (halfWidth / widest - 1);
    MoveHalf(hair, delta);
}

// Maps the half's cage along y and z so the refined hair spans the named
// heights and depths.
void FitHeightAndDepth(Hair& hair) {
    std::vector<Vec3> refined = RefinedPositions(hair.refinement, hair.cage.corners);
    Vec3 lo = refined[0], hi = refined[0];
    for (Vec3 p : refined) {
        lo = {0, std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {0, std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
    const double yLo = 5.8264, yHi = 71.7244, zLo = -35.7035, zHi = 14.8212;
    std::vector<double> delta[3];
    for (auto& d : delta) d.assign(hair.half.corners.size(), 0);
    for (size_t c = 0; c < hair.half.corners.size(); ++c) {
        Vec3 p = hair.half.corners[c];
        delta[1][c] = yLo + (p.y - lo.y) * (yHi - yLo) / (hi.y - lo.y) - p.y;
        delta[2][c] = zLo + (p.z - lo.z) * (zHi - zLo) / (hi.z - lo.z) - p.z;
    }
    MoveHalf(hair, delta);
}

// Refined points by where they lie: on the loop (the plane's section) or in
// the half at -x off it.
bool OnLoop(Vec3 p) { return std::fabs(p.x - kPlane) < 1e-6; }
bool InFirstHalf(Vec3 p) { return p.x < kPlane - 1e-6; }

// The refined point nearest the mirror image of `point`.
int PartnerOf(const Hair& hair, const std::vector<Vec3>& refined, int point) {
    const Vec3 p = refined[point], want = {MirrorX(p.x), p.y, p.z};
    int best = 0;
    for (int q = 0; q < hair.refinement.PointCount(); ++q)
        if (Length(refined[q] - want) < Length(refined[best] - want)) best = q;
    return best;
}

template <typename Keep, typename Score>
int BestPoint(const Hair& hair, Keep keep, Score score) {
    std::vector<Vec3> refined = RefinedPositions(hair.refinement, hair.cage.corners);
    int best = -1;
    for (int p = 0; p < hair.refinement.PointCount(); ++p)
        if (keep(p, refined[p]) && (best < 0 || score(refined[p]) < score(refined[best]))) best = p;
    return best;
}

// Swaps into list slot `slot` the face, of as many corners as the slot's,
// that holds the corner nearest `place` (of the given valence, if any),
// turned so that corner stands at position `at`: the list's first and last
// rows are fixed values.
void PlaceFace(Half& h, size_t slot, Vec3 place, int at, int valence = 0) {
    std::vector<std::set<int>> neighbours(h.corners.size());
    for (const auto& face : h.faces)
        for (size_t k = 0; k < face.size(); ++k) {
            neighbours[face[k]].insert(face[(k + 1) % face.size()]);
            neighbours[face[(k + 1) % face.size()]].insert(face[k]);
        }
    size_t best = slot;
    int bestCorner = -1;
    double bestDistance = 1e30;
    for (size_t f = 0; f < h.faces.size(); ++f) {
        if (h.faces[f].size() != h.faces[slot].size()) continue;
        for (int c : h.faces[f]) {
            if (valence && static_cast<int>(neighbours[c].size()) != valence) continue;
            if (c < h.loopCorners || Length(h.corners[c] - place) >= bestDistance) continue;
            bestDistance = Length(h.corners[c] - place);
            best = f;
            bestCorner = c;
        }
    }
    if (bestCorner < 0) return;
    std::swap(h.faces[slot], h.faces[best]);
    auto& face = h.faces[slot];
    while (face[at] != bestCorner) std::rotate(face.begin(), face.begin() + 1, face.end());
}

// Fixed places of the model: the first face's corner, edge points and face
// point; the corner the list ends on, at its refined place; the crown, the
// front, the back and the foot of the hair; the tip of the lock at its
// refined place.
const Vec3 kFirstCorner = {-18.2506, 53.9189, -8.2756};
const Vec3 kFirstEdge = {-17.2117, 52.8643, -15.3174};
const Vec3 kFirstFace = {-17.372, 48.5633, -13.7084};
const Vec3 kFirstEdgeBefore = {-17.9103, 50.6624, -10.0692};
const Vec3 kLastCornerRefined = {-5.6033, 24.0177, -21.0573};
const Vec3 kLastCorner = {-5.6033, 24.6513, -21.7152};
const Vec3 kCrown = {kPlane, 71.7244, -7.2209};
const Vec3 kForemost = {-0.4151, 56.9217, 14.8212};
const Vec3 kHindmost = {kPlane, 13.9273, -35.7035};
const Vec3 kLowest = {-7.203, 5.8264, -32.9614};
const Vec3 kLockTipRefined = {-14.1532, 41.0457, -0.6924};
const Vec3 kLockTip = {-14.1532, 39.7148, -0.4414};
// The head's side is wider at -x than the mirror gives: the widest points of
// that side stand this much farther out.
constexpr double kWiderSide = 0.3688;
constexpr int kWiderPoints = 6;
constexpr double kHalfWidth = 20.5405 - kPlane;
// How far inside the named extremes other points are held.
constexpr double kInside = 0.05;
// The section by the mirror plane at the loop's 36 points, counted from the
// lower front edge of the fringe: up the front, over the crown, down the
// back and the hanging mass, and up its inner side to the fringe's
// underside. Refined places; where the stored point stands off its place,
// the stored value follows.
struct SectionPoint {
    int at;
    double y, z;
    // Whether the refined place is pinned there: along the loop the refined
    // points are one smooth curve, so of a run of neighbouring named points
    // some are stored off their refined places instead.
    bool refined = true;
};
const SectionPoint kSectionPoints[] = {
    {0, 56.1024, 13.1448, false},  // lower front edge of the fringe
    {1, 56.4253, 14.8212},   // front of the fringe, the foremost point
    {2, 64.0247, 12.4816},   // outer surface above the forehead
    {5, 71.7244, -7.2209},   // top of the crown
    {8, 67.7889, -20.6135},  // back of the head
    {11, 53.9673, -26.7298}, // back of the head
    {14, 34.492, -30.9541},  // back of the hanging mass
    {18, 13.9273, -35.7035}, // its hindmost point
    {19, 6.6493, -33.4135},  // its tip, the loop's lowest point
    {22, 19.5311, -23.7496}, // inner side of the hanging mass
    {26, 42.7256, -10.1193}, // foremost point behind the neck, the corner of valence 8
    {29, 52.0538, -15.9311}, // inside of the cap behind the skull
    {30, 57.7051, -16.3331}, // back of the inside of the cap
    {32, 66.5075, -6.0101},  // inside of the cap, highest point
    {35, 59.9022, 8.1606},   // underside of the fringe
};
// Loop points and the stored values that stand off their refined places.
struct StoredOff {
    int at;
    Vec3 p;
};
const StoredOff kStoredOff[] = {
    {0, {-0.4151, 56.1024, 13.1448}},
    {1, {-0.4151, 56.9217, 14.8212}},
    {11, {0.0486, 53.9673, -26.7298}},
    {30, {-0.1542, 58.2261, -16.3351}},
};
// On the crown three loop points each share their height and depth with a
// mirror pair this far to either side.
const double kCrownTriples[][2] = {{5, 2.32}, {8, 2.3}, {4, 2.36}};
// The lowest point of the fringe's lower edge and its partner, which both
// keep the coordinate of one refined place.
const Vec3 kFringeLowRefined = {-1.0, 55.2302, 12.8204};
const Vec3 kFringeLow = {-0.8185, 53.1026, 12.8231};
const Vec3 kFringeLowPartner = {2.6804, 54.0836, 12.8231};
// The widest point of the side, at its refined place (the wider side adds
// kWiderSide).
const Vec3 kWidestRefined = {-20.3439, 43.826, -10.5058};
// The fringe stands in front of z = 5 only from this height up, and over
// the eyes from this one.
constexpr double kFringeFront = 5, kFringeLowest = 53.25, kFringeOverEyes = 54.1;
// The lock beside the face keeps behind this depth.
constexpr double kLockDepth = 2.2;

Mesh BuildHair() {
    Hair hair;
    hair.half = DesignHalf();
    PlaceFace(hair.half, 0, kFirstCorner, 0, 7);
    PlaceFace(hair.half, hair.half.faces.size() - 1, kLastCornerRefined, 1);
    BuildCage(hair);
    if (!Refine(hair.cage, hair.refinement)) return {};

    const Refinement& r = hair.refinement;
    const std::vector<int>& first = hair.half.faces.front();
    const int last = hair.half.faces.back()[1];
    const int loopCorners = hair.half.loopCorners;
    auto loopPoint = [&](int at) {
        return at % 2 == 0 ? r.CornerPoint(at / 2) : r.EdgePoint(at / 2, (at / 2 + 1) % loopCorners);
    };
    // First the whole hair to its named extent, then the extremes it then
    // has are moved onto the named points.
    for (int pass = 0; pass < 20; ++pass) {
        FitWidth(hair, kHalfWidth);
        FitHeightAndDepth(hair);
    }
    std::vector<Pin> pins = {
        {first[0], kFirstCorner, true},
        {r.EdgePoint(first[0], first[1]), kFirstEdge, true},
        {r.FacePoint(0), kFirstFace, true},
        {r.EdgePoint(first.back(), first[0]), kFirstEdgeBefore, true},
        {last, kLastCornerRefined, true},
    };
    for (const SectionPoint& q : kSectionPoints)
        if (q.refined) pins.push_back({loopPoint(q.at), {kPlane, q.y, q.z}, false});
    std::vector<Hold> hard;
    std::vector<Tie> ties;
    auto taken = [&](int point) {
        return std::any_of(pins.begin(), pins.end(), [&](const Pin& q) { return q.point == point; }) ||
               std::any_of(ties.begin(), ties.end(), [&](const Tie& t) { return t.a == point; });
    };
    auto nearestOff = [&](Vec3 place) {
        return BestPoint(
            hair, [&](int point, Vec3 p) { return InFirstHalf(p) && !taken(point); },
            [&](Vec3 p) { return Length(p - place); });
    };
    const int lowest = nearestOff(kLowest);
    pins.push_back({lowest, kLowest, true});
    const int lockTip = BestPoint(
        hair, [&](int point, Vec3 p) { return InFirstHalf(p) && point >= r.cornerCount + r.edgeCount && !taken(point); },
        [&](Vec3 p) { return Length(p - kLockTipRefined); });
    pins.push_back({lockTip, kLockTipRefined, true});
    const int widest = nearestOff(kWidestRefined);
    pins.push_back({widest, kWidestRefined, true});
    const int fringeLow = nearestOff(kFringeLowRefined);
    pins.push_back({fringeLow, {0, kFringeLowRefined.y, kFringeLowRefined.z}, false});
    {
        std::vector<Vec3> now = RefinedPositions(r, hair.cage.corners);
        for (const auto& [at, off] : kCrownTriples) {
            const int loop = loopPoint(static_cast<int>(at));
            const int side = nearestOff({kPlane - off, now[loop].y, now[loop].z});
            ties.push_back({side, loop});
            hard.push_back({side, 0, kPlane - off, true});
        }
    }
    std::vector<Hold> holds;
    for (int round = 0; round < 8; ++round) {
        for (int pass = 0; pass < 20; ++pass) {
            FitWidth(hair, kHalfWidth);
            std::vector<Hold> all = hard;
            all.insert(all.end(), holds.begin(), holds.end());
            PinPoints(hair, pins, all, ties);
        }
        // A point that stands past a named extreme is held just inside it,
        // and the fringe and the lock keep to their places.
        std::vector<Vec3> now = RefinedPositions(r, hair.cage.corners);
        bool added = false;
        auto hold = [&](int point, int axis, double value, bool firm = false) {
            auto same = std::find_if(holds.begin(), holds.end(),
                                     [&](const Hold& h) { return h.point == point && h.axis == axis; });
            if (same == holds.end()) holds.push_back({point, axis, value, firm});
            added = true;
        };
        for (int p = 0; p < r.PointCount(); ++p) {
            if (!OnLoop(now[p]) && !InFirstHalf(now[p])) continue;
            if (taken(p)) continue;
            const Vec3 at = now[p];
            const double side = kPlane - at.x;
            if (at.y < kLowest.y) hold(p, 1, kLowest.y + kInside);
            if (at.y > kCrown.y) hold(p, 1, kCrown.y - kInside);
            if (at.z < kHindmost.z) hold(p, 2, kHindmost.z + kInside);
            if (at.z > kForemost.z) hold(p, 2, kForemost.z - kInside);
            if (at.z > kFringeFront) {
                if (side > 15.5 || at.y < 45) {
                    hold(p, 2, kFringeFront - kInside);
                } else {
                    double lowest = side > 2.5 && side < 12.5 ? kFringeOverEyes : kFringeLowest;
                    if (at.y < lowest) hold(p, 1, lowest);
                }
            }
            if (side > 12.5 && side < 18.5 && at.y < 52 && at.z > kLockDepth) hold(p, 2, kLockDepth);
        }
        if (!added) break;
    }
    // The pins met exactly at the end.
    for (const Hold& h : holds)
        if (h.hard) hard.push_back(h);
    for (int pass = 0; pass < 3; ++pass) PinPoints(hair, pins, hard, ties);
    std::vector<Vec3> refined = RefinedPositions(r, hair.cage.corners);
    // The few refined points the pins leave just past the lowest point or
    // the crown are set inside them, texture coordinate and all, so the
    // named points remain the hair's extremes.
    for (int p = 0; p < r.PointCount(); ++p) {
        if (p == lowest || p == PartnerOf(hair, refined, lowest)) continue;
        if (refined[p].y < kLowest.y + kInside) refined[p].y = kLowest.y + kInside;
        if (refined[p].y > kCrown.y && std::fabs(refined[p].y - kCrown.y) > 1e-6) refined[p].y = kCrown.y - kInside;
    }

    // Stored positions: the refined places, but for the few that stand off
    // them; texture coordinates stay those of the refined places.
    std::vector<Vec3> stored = refined;
    auto partnerPoint = [&](int point) {
        Vec3 p = refined[point];
        return BestPoint(hair, [](int, Vec3) { return true; },
                         [&](Vec3 q) { return Length(q - Vec3{MirrorX(p.x), p.y, p.z}); });
    };
    for (const StoredOff& off : kStoredOff) stored[loopPoint(off.at)] = off.p;
    stored[lockTip] = kLockTip;
    stored[partnerPoint(lockTip)] = {MirrorX(kLockTip.x), kLockTip.y, kLockTip.z};
    stored[last] = kLastCorner;
    stored[hair.partner[last]] = {MirrorX(kLastCorner.x), kLastCorner.y, kLastCorner.z};
    stored[partnerPoint(fringeLow)] = kFringeLowPartner;
    stored[fringeLow] = kFringeLow;
    // The few refined points the pins leave just past a named extreme stand
    // inside it, so the named points remain the hair's extremes.
    const int widestPartner = partnerPoint(widest);
    for (int p = 0; p < r.PointCount(); ++p) {
        if (p == lowest || p == widest || p == widestPartner) continue;
        Vec3& q = stored[p];
        if (std::fabs(q.x - kPlane) > kHalfWidth - kInside) q.x = kPlane + (q.x < kPlane ? -1 : 1) * (kHalfWidth - kInside);
    }
    std::vector<int> widestFirst;
    for (int p = 0; p < r.PointCount(); ++p) widestFirst.push_back(p);
    std::sort(widestFirst.begin(), widestFirst.end(), [&](int a, int b) { return stored[a].x < stored[b].x; });
    for (int k = 0; k < kWiderPoints; ++k) stored[widestFirst[k]].x -= kWiderSide;

    Mesh mesh;
    for (Vec3 p : stored) mesh.positions.push_back({Round4(p.x), Round4(p.y), Round4(p.z)});
    for (const auto& tri : r.triangles) {
        Corner c[3];
        for (int k = 0; k < 3; ++k) {
            c[k].position = tri[k];
            c[k].s = 0.018797 * refined[tri[k]].z + 0.7058141;
            c[k].t = 0.0303851 * refined[tri[k]].y - 1.2008774;
        }
        mesh.Add(c[0], c[1], c[2]);
    }
    Mat3 g;
    g.m[0][0] = 0, g.m[0][2] = 1;
    g.m[1][0] = -1, g.m[1][1] = 0;
    g.m[2][1] = -1, g.m[2][2] = 0;
    SetMappedFrameNormals(mesh, g);
    // The fixed rows' normals hold over the rule.
    const std::pair<int, Vec3> normals[] = {
        {first[0], {0.0987, 0.9455, 0.3103}},
        {r.EdgePoint(first[0], first[1]), {-0.2487, 0.9669, 0.0566}},
        {r.FacePoint(0), {-0.4089, 0.9115, -0.044}},
        {r.EdgePoint(first.back(), first[0]), {0.1349, 0.9853, -0.1049}},
        {hair.partner[first[0]], {0.0987, -0.9455, 0.3103}},
        {partnerPoint(r.EdgePoint(first.back(), first[0])), {0.1508, -0.9863, -0.0677}},
        {partnerPoint(r.FacePoint(0)), {-0.3739, -0.9248, -0.0699}},
        {hair.partner[last], {0.8988, -0.0057, 0.4382}},
        {loopPoint(5), {-0.0439, 0, -0.999}},
        {lowest, {-0.1531, 0.2739, 0.9495}},
        {partnerPoint(lowest), {-0.1531, -0.2739, 0.9495}},
        {loopPoint(1), {0.9985, 0.0383, 0.0383}},
        {loopPoint(18), {-0.9913, 0, 0.1319}},
        {lockTip, {-0.2478, -0.1914, 0.9497}},
    };
    for (const auto& [point, n] : normals) OverrideNormal(mesh, point, n);
    return mesh;
}

const Registration kRegistration("hair", BuildHair);

}  // namespace

std::vector<std::array<Vec3, 3>> HairTriangles() {
    const Mesh mesh = BuildHair();
    std::vector<std::array<Vec3, 3>> out;
    for (const Triangle& t : mesh.triangles)
        out.push_back({mesh.positions[t.c[0].position], mesh.positions[t.c[1].position], mesh.positions[t.c[2].position]});
    return out;
}
}  // namespace tools::meshgen
