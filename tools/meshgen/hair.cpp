// The winged figure's hair: one Catmull-Clark step of a closed cage whose
// two halves mirror each other across the plane x = 0.0983. The half at -x is
// a disc of five rings of cage corners around the side of the head: the
// section in the mirror plane (the shared loop), then rings farther out, the
// last a hexagon low on the side of the head. Each ring is the mirror
// plane's section drawn in toward the head's side, the outer rings pulled
// down in front into the lock beside the face. The faces between the rings
// are laid out by hand, so the cage's corners have the valences the hair's
// triangle list shows (a fan of triangles where a corner gathers many
// edges, a face spanning three corners of a ring where one has few); each
// corner sits round its ring where its neighbours put it, so no face is
// twisted. The points the hair passes through are then met a step at a
// time, the cage evened out after each step with those points held, so the
// surface bends smoothly to them and never folds over. Texture coordinates
// are a side projection along x of each point's refined place, so they are
// one subdivision step of coordinates at the cage's corners. A few stored
// positions stand off their refined places, no further than their texture
// coordinates allow: points the hair passes through, points held inside its
// extremes, and points moved apart where the lock and the inside of the cap
// would pass through each other. Normals by the angle-weighted rule turned
// by the hair's fixed rotation.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <iterator>
#include <set>

#include "tools/meshgen/catmull_clark.h"
#include "tools/meshgen/figure.h"
#include "tools/meshgen/hair_cage.h"
#include "tools/meshgen/mesh.h"
#include "tools/meshgen/solvers.h"

namespace tools::meshgen {
namespace {

constexpr double kPlane = 0.0983;
inline double MirrorX(double x) { return 2 * kPlane - x; }
inline Vec3 MirrorImage(Vec3 p) { return {MirrorX(p.x), p.y, p.z}; }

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
// The inner rings are turned against the loop by this fraction of a turn
// (the innermost fully, the others in proportion), which brings the corner
// that opens the list round to the top of the side of the head with its
// face the right way up.
constexpr double kTwist = -0.14;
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

// Fixed places of the model: the first face's corner, edge points and face
// point; the corner the list ends on, at its refined place; the crown, the
// front, the back and the foot of the hair; the tip of the lock at its
// refined place.
const Vec3 kFirstCorner = {-18.2506, 53.9189, -8.2756};
const Vec3 kFirstEdge = {-17.2117, 52.8643, -15.3174};
const Vec3 kFirstFace = {-17.372, 48.5633, -13.7084};
const Vec3 kFirstEdgeBefore = {-17.9103, 50.6624, -10.0692};
// The way the first face faces: out of the side of the head.
const Vec3 kFirstOutward = {-0.9455, -0.3103, 0.0987};
const Vec3 kLastCornerRefined = {-5.6033, 24.0177, -21.0573};
const Vec3 kLastCorner = {-5.6033, 24.6513, -21.7152};
const Vec3 kCrown = {kPlane, 71.7244, -7.2209};
const Vec3 kForemost = {-0.4151, 56.9217, 14.8212};
const Vec3 kHindmost = {kPlane, 13.9273, -35.7035};
const Vec3 kLowest = {-7.203, 5.8264, -32.9614};
const Vec3 kLockTipRefined = {-14.1532, 41.0457, -0.6924};
const Vec3 kLockTip = {-14.1532, 39.7148, -0.4414};

// The point of ring `r` a fraction `along` of the way round it: the
// section's point that far along its length, drawn in toward the side of
// the head as the ring's design says. Equal fractions on two rings are
// points of the same place on the section.
Vec3 RingPoint(int r, double along) {
    const RingDesign& d = kRingDesign[r];
    const int count = static_cast<int>(std::size(kSection));
    std::vector<double> at(count + 1, 0);
    for (int i = 0; i < count; ++i) {
        const YZ a = kSection[i], b = kSection[(i + 1) % count];
        at[i + 1] = at[i] + std::hypot(b.y - a.y, b.z - a.z);
    }
    const double want = at.back() * (along - std::floor(along));
    int seg = 0;
    while (seg + 1 < count && at[seg + 1] < want) ++seg;
    const double f = (want - at[seg]) / (at[seg + 1] - at[seg]);
    const YZ a = kSection[seg], b = kSection[(seg + 1) % count];
    const YZ p = {a.y + (b.y - a.y) * f, a.z + (b.z - a.z) * f};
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
    return {kPlane - d.offset, y, z};
}

// Where each corner of the half lies round its ring, as a fraction: the
// loop's corners evenly spaced, every other corner at the mean of its
// neighbours (the disc laid flat with its rim on a circle, which keeps the
// faces between two rings from crossing over one another).
std::vector<double> RingFractions(const std::vector<std::vector<int>>& faces, int corners, int loopCorners) {
    std::vector<std::set<int>> neighbours(corners);
    for (const auto& face : faces)
        for (size_t k = 0; k < face.size(); ++k) {
            neighbours[face[k]].insert(face[(k + 1) % face.size()]);
            neighbours[face[(k + 1) % face.size()]].insert(face[k]);
        }
    std::vector<double> u(corners, 0), v(corners, 0);
    for (int c = 0; c < loopCorners; ++c) {
        u[c] = std::cos(2 * kPi * c / loopCorners);
        v[c] = std::sin(2 * kPi * c / loopCorners);
    }
    for (int sweep = 0; sweep < 2000; ++sweep)
        for (int c = loopCorners; c < corners; ++c) {
            double su = 0, sv = 0;
            for (int n : neighbours[c]) su += u[n], sv += v[n];
            u[c] = su / neighbours[c].size();
            v[c] = sv / neighbours[c].size();
        }
    std::vector<double> out(corners);
    for (int c = 0; c < corners; ++c) {
        const double turn = std::atan2(v[c], u[c]) / (2 * kPi);
        out[c] = turn - std::floor(turn);
    }
    return out;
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

struct Half {
    std::vector<Vec3> corners;        // the loop's corners first
    std::vector<std::vector<int>> faces;
    int loopCorners = 0;
};

Half DesignHalf() {
    Half h;
    std::vector<std::vector<int>> ring(kRings);
    int corners = 0;
    for (int r = 0; r < kRings; ++r)
        for (int k = 0; k < kRingDesign[r].corners; ++k) ring[r].push_back(corners++);
    h.loopCorners = kRingDesign[0].corners;
    std::vector<std::vector<int>> faces;
    for (int r = 0; r + 1 < kRings; ++r) AddStrip(faces, ring[r], ring[r + 1], kStrips[r]);
    faces.push_back(ring[kRings - 1]);
    const std::vector<double> along = RingFractions(faces, corners, h.loopCorners);
    for (int r = 0; r < kRings; ++r)
        for (int c : ring[r]) h.corners.push_back(RingPoint(r, along[c] + kTwist * r / (kRings - 1)));
    // Faces into the list's slots by their corner counts, in design order.
    std::vector<bool> used(faces.size(), false);
    for (int k : kHairFaceCorners)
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
// Two refined points held at the same height and depth, or, on the way
// there, `apart` from each other.
struct Tie {
    int a, b;
    Vec3 apart = {};
};

// How refined point `point` moves along `axis` when each of the half's cage
// corners moves one unit: a mirrored corner's x moves against its source's,
// and the loop's corners keep to the plane.
std::vector<double> PointRow(const Hair& hair, const std::vector<int>& sourceOf, int point, int axis) {
    const size_t n = hair.half.corners.size();
    std::vector<double> out(n, 0);
    for (auto [c, w] : hair.refinement.weights[point]) {
        if (c < static_cast<int>(n)) {
            if (axis != 0 || c >= hair.half.loopCorners) out[c] += w;
            continue;
        }
        out[sourceOf[c]] += axis == 0 ? -w : w;
    }
    return out;
}

// The half's corner that each cage corner is, or mirrors.
std::vector<int> SourcesOf(const Hair& hair) {
    std::vector<int> sourceOf(hair.cage.corners.size(), -1);
    for (size_t c = 0; c < hair.partner.size(); ++c) sourceOf[hair.partner[c]] = static_cast<int>(c);
    return sourceOf;
}

// Moves the half's cage as little as possible so the pinned refined points
// land on their places and the held ones on their values; the mirror keeps
// the loop's corners on the plane. False, with the cage unmoved, when an
// axis's solve fails.
bool PinPoints(Hair& hair, const std::vector<Pin>& pins, const std::vector<Hold>& holds = {},
               const std::vector<Tie>& ties = {}) {
    const size_t n = hair.half.corners.size();
    std::vector<double> delta[3];
    std::vector<Vec3> refined = RefinedPositions(hair.refinement, hair.cage.corners);
    const std::vector<int> sourceOf = SourcesOf(hair);
    for (int axis = 0; axis < 3; ++axis) {
        std::vector<std::vector<double>> a;
        std::vector<double> r;
        for (const Pin& pin : pins) {
            if (axis == 0 && !pin.pinX) continue;
            a.push_back(PointRow(hair, sourceOf, pin.point, axis));
            r.push_back(Axis(pin.place, axis) - Axis(refined[pin.point], axis));
        }
        for (const Tie& tie : ties) {
            if (axis == 0) continue;
            std::vector<double> ra = PointRow(hair, sourceOf, tie.a, axis), rb = PointRow(hair, sourceOf, tie.b, axis);
            for (size_t i = 0; i < n; ++i) ra[i] -= rb[i];
            a.push_back(ra);
            r.push_back(Axis(refined[tie.b], axis) + Axis(tie.apart, axis) - Axis(refined[tie.a], axis));
        }
        for (const Hold& h : holds) {
            if (h.axis != axis || !h.hard) continue;
            a.push_back(PointRow(hair, sourceOf, h.point, axis));
            r.push_back(h.value - Axis(refined[h.point], axis));
        }
        const size_t pinned = a.size();
        for (const Hold& h : holds) {
            if (h.axis != axis || h.hard) continue;
            a.push_back(PointRow(hair, sourceOf, h.point, axis));
            r.push_back(h.value - Axis(refined[h.point], axis));
        }
        if (a.empty()) {
            delta[axis].assign(n, 0);
            continue;
        }
        if (pinned == a.size()) {
            if (!LeastNormSolve(a, r, delta[axis])) return false;
            continue;
        }
        // Holds may not all be met with the pins: the pins weigh far more,
        // and a faint pull toward no change keeps the cage from running off
        // where the conditions disagree.
        Matrix m(n, std::vector<double>(n + 1, 0));
        for (size_t k = 0; k < a.size(); ++k) {
            const double w = k < pinned ? 1e4 : 1;
            for (size_t i = 0; i < n; ++i) {
                if (a[k][i] == 0) continue;
                for (size_t j = 0; j < n; ++j) m[i][j] += w * a[k][i] * a[k][j];
                m[i][n] += w * a[k][i] * r[k];
            }
        }
        for (size_t i = 0; i < n; ++i) m[i][i] += 1e-3;
        if (!GaussJordan(m, 0, delta[axis])) return false;
    }
    MoveHalf(hair, delta);
    return true;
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

// Maps the half's cage along y and z so the refined hair spans its heights
// and depths, from its lowest point to its crown and from its back to the
// front of the fringe.
void FitHeightAndDepth(Hair& hair) {
    std::vector<Vec3> refined = RefinedPositions(hair.refinement, hair.cage.corners);
    Vec3 lo = refined[0], hi = refined[0];
    for (Vec3 p : refined) {
        lo = {0, std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {0, std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
    const double yLo = kLowest.y, yHi = kCrown.y, zLo = kHindmost.z, zHi = kForemost.z;
    std::vector<double> delta[3];
    for (auto& d : delta) d.assign(hair.half.corners.size(), 0);
    for (size_t c = 0; c < hair.half.corners.size(); ++c) {
        Vec3 p = hair.half.corners[c];
        delta[1][c] = yLo + (p.y - lo.y) * (yHi - yLo) / (hi.y - lo.y) - p.y;
        delta[2][c] = zLo + (p.z - lo.z) * (zHi - zLo) / (hi.z - lo.z) - p.z;
    }
    MoveHalf(hair, delta);
}

// Refined points in the half at -x, off the loop.
bool InFirstHalf(Vec3 p) { return p.x < kPlane - 1e-6; }

// Of `points`, the one nearest the mirror image of `p` (the first such).
int MirrorPartner(const std::vector<Vec3>& points, Vec3 p) {
    const Vec3 want = MirrorImage(p);
    int best = 0;
    for (int q = 0; q < static_cast<int>(points.size()); ++q)
        if (Length(points[q] - want) < Length(points[best] - want)) best = q;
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
// faces start at points the hair passes through.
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

// The head's side is wider at -x than the mirror gives: the widest points of
// that side stand this much farther out.
constexpr double kWiderSide = 0.3688;
constexpr int kWiderPoints = 6;
constexpr double kHalfWidth = 20.5405 - kPlane;
// How far inside the hair's extremes other points are held.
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
    // points are one smooth curve, so of a run of neighbouring points here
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
// The eyes lie this far to either side of the mirror plane; over them the
// fringe's lower edge comes down to this height, this far in front (the eyes
// stand to z 9.77 and their top at y 53.41), and beyond this distance from
// the plane it turns back toward the temple by so much in height and depth.
constexpr double kEyeInner = 2.5, kEyeOuter = 11.5;
const YZ kFringeEdge = {54.3, 13.0};
constexpr double kFringeTurn = 9, kFringeTurnBack = 0.2;
// How far from the plane the hair's outer surface stands at the temple.
constexpr double kTempleSide = 18.4;
// Steps of settling the points beside those whose normals the hair keeps.
constexpr int kSettlingSteps = 1000;
// The lock beside the face keeps behind this depth.
constexpr double kLockDepth = 2.2;
// The picture is laid on the hair from the side: s across its depth, t up
// its height, repeating below the head.
double SideS(Vec3 p) { return 0.018797 * p.z + 0.7058141; }
double SideT(Vec3 p) { return 0.0303851 * p.y - 1.2008774; }
// The height at which the last pins hold the crown triple just in front of
// the crown's top (its loop point; the pair beside it is tied to it).
constexpr double kCrownMiddle = 71.6;
// Points the last pins leave below the lowest point are held this far above
// it.
constexpr double kAboveLowest = 0.1;
// How far a stored point may stand off its refined place in depth and in
// height, a little inside what its texture coordinate allows (0.025 in s,
// 0.065 in t).
constexpr double kMostOffInDepth = 1.25, kMostOffInHeight = 2.0;
// In how many steps the pins are met, and how many steps of fairing follow
// each.
constexpr int kPinSteps = 10, kFairingSteps = 60;
// How firmly each step keeps the cage as it was: the smoothing is free to
// go wherever the surface's shape lets it.
constexpr double kKeepShape = 0.01;

// Which triangles of the refined surface meet where: those at each point,
// the pairs that share an edge (in the order of the edges' points), and the
// edges of each triangle, as numbers in that list.
struct Adjacency {
    std::vector<std::vector<int>> trianglesAt;
    std::vector<std::array<int, 2>> edges;
    std::vector<std::vector<int>> edgesOf;
};
Adjacency AdjacencyOf(const Refinement& r) {
    Adjacency a;
    a.trianglesAt.assign(r.PointCount(), {});
    for (size_t t = 0; t < r.triangles.size(); ++t)
        for (int p : r.triangles[t]) a.trianglesAt[p].push_back(static_cast<int>(t));
    std::map<std::pair<int, int>, std::vector<int>> sides;
    for (size_t t = 0; t < r.triangles.size(); ++t)
        for (int k = 0; k < 3; ++k) {
            const int p = r.triangles[t][k], q = r.triangles[t][(k + 1) % 3];
            sides[{std::min(p, q), std::max(p, q)}].push_back(static_cast<int>(t));
        }
    a.edgesOf.assign(r.triangles.size(), {});
    for (const auto& [e, ts] : sides) {
        if (ts.size() != 2) continue;
        for (int t : ts) a.edgesOf[t].push_back(static_cast<int>(a.edges.size()));
        a.edges.push_back({ts[0], ts[1]});
    }
    return a;
}

// The outward normal wanted at a refined point.
struct NormalGoal {
    int point;
    Vec3 g;
};

// Evens the cage out under its pins: moves the half's corners to make the
// refined surface as smooth as it can be (the normals of triangles that
// share an edge as near alike as they can be, which leaves no fold), with
// the outward normal at a few points as wanted and every point inside its
// limits, while every pin, hold and tie stays met exactly: steps are taken
// only along moves of the cage that leave the pinned points in place.
class Fairing {
public:
    Fairing(Hair& hair, const std::vector<Pin>& pins, const std::vector<Hold>& holds, const std::vector<Tie>& ties,
            const std::map<int, Vec3>& fixed, const std::vector<NormalGoal>& normals,
            std::function<double(int, Vec3)> limit, const Adjacency& adjacency)
        : hair_(hair), r_(hair.refinement), fixed_(fixed), normals_(normals), limit_(std::move(limit)),
          trianglesAt_(adjacency.trianglesAt), edges_(adjacency.edges) {
        n_ = static_cast<int>(hair.half.corners.size());
        sourceOf_ = SourcesOf(hair);
        for (int axis = 0; axis < 3; ++axis) {
            for (const Pin& pin : pins)
                if (axis != 0 || pin.pinX) rows_[axis].push_back(PointRow(hair, sourceOf_, pin.point, axis));
            for (const Tie& tie : ties) {
                if (axis == 0) continue;
                std::vector<double> a = PointRow(hair, sourceOf_, tie.a, axis), b = PointRow(hair, sourceOf_, tie.b, axis);
                for (int i = 0; i < n_; ++i) a[i] -= b[i];
                rows_[axis].push_back(a);
            }
            for (const Hold& h : holds)
                if (h.axis == axis) rows_[axis].push_back(PointRow(hair, sourceOf_, h.point, axis));
        }
        const int points = r_.PointCount();
        // What each of the half's corners reaches: the points it moves, the
        // triangles on them, the edges between those and the normals there.
        std::vector<std::set<int>> pts(n_);
        for (int p = 0; p < points; ++p)
            for (auto [c, w] : r_.weights[p]) pts[c < n_ ? c : sourceOf_[c]].insert(p);
        const std::vector<std::vector<int>>& edgesOf = adjacency.edgesOf;
        reach_.resize(n_);
        for (int c = 0; c < n_; ++c) {
            std::set<int> tris, edges, goals;
            for (int p : pts[c])
                if (!fixed_.count(p))
                    for (int t : trianglesAt_[p]) tris.insert(t);
            for (int t : tris) edges.insert(edgesOf[t].begin(), edgesOf[t].end());
            for (size_t k = 0; k < normals_.size(); ++k)
                for (int t : trianglesAt_[normals_[k].point])
                    if (tris.count(t)) goals.insert(static_cast<int>(k));
            for (int p : pts[c]) (fixed_.count(p) ? reach_[c].held : reach_[c].points).push_back(p);
            reach_[c].triangles.assign(tris.begin(), tris.end());
            reach_[c].edges.assign(edges.begin(), edges.end());
            reach_[c].goals.assign(goals.begin(), goals.end());
        }
        x_.resize(3 * n_);
        for (int c = 0; c < n_; ++c) {
            x_[3 * c] = hair.half.corners[c].x;
            x_[3 * c + 1] = hair.half.corners[c].y;
            x_[3 * c + 2] = hair.half.corners[c].z;
        }
        places_.resize(points);
        for (int p = 0; p < points; ++p) places_[p] = Place(p);
    }

    // Limited-memory quasi-Newton steps, each along moves that keep the
    // pins. False, with the cage unmoved, when a projection fails.
    bool Run(int iterations) {
        DescentProblem problem;
        problem.energy = [this] { return Total(); };
        problem.gradient = [this](std::vector<double>& raw) { return Gradient(raw); };
        problem.project = [this](std::vector<double>& move) { return Project(move); };
        problem.moved = [this] { Update(); };
        if (!LimitedMemoryBfgs(x_, problem, iterations, 8)) return false;
        for (int c = 0; c < n_; ++c) hair_.half.corners[c] = {x_[3 * c], x_[3 * c + 1], x_[3 * c + 2]};
        BuildCage(hair_);
        return true;
    }

    double Total() const {
        double e = VolumeTerm(Volume());
        for (const auto& [p, place] : fixed_) e += HeldTerm(p);
        for (size_t k = 0; k < edges_.size(); ++k) e += EdgeTerm(static_cast<int>(k));
        for (size_t k = 0; k < normals_.size(); ++k) e += NormalTerm(static_cast<int>(k));
        for (size_t p = 0; p < places_.size(); ++p) e += LimitTerm(static_cast<int>(p));
        return e;
    }

private:
    struct Reach {
        std::vector<int> points, edges, goals, triangles, held;
    };

    Vec3 Corner(int c) const {
        if (c < n_) return {x_[3 * c], x_[3 * c + 1], x_[3 * c + 2]};
        const int s = sourceOf_[c];
        return {MirrorX(x_[3 * s]), x_[3 * s + 1], x_[3 * s + 2]};
    }
    Vec3 Place(int p) const {
        auto at = fixed_.find(p);
        if (at != fixed_.end()) return at->second;
        Vec3 out;
        for (auto [c, w] : r_.weights[p]) out = out + Corner(c) * w;
        return out;
    }
    void Update() {
        for (size_t p = 0; p < places_.size(); ++p) places_[p] = Place(static_cast<int>(p));
    }
    Vec3 FaceNormal(int t) const {
        const auto& tri = r_.triangles[t];
        return Normalize(Cross(places_[tri[1]] - places_[tri[0]], places_[tri[2]] - places_[tri[0]]));
    }
    // Bending across an edge: nothing where the two triangles lie in one
    // plane, growing fast as they fold onto each other.
    double EdgeTerm(int e) const {
        const double bend = 1 - Dot(FaceNormal(edges_[e][0]), FaceNormal(edges_[e][1]));
        return bend + 4 * bend * bend;
    }
    double NormalTerm(int k) const {
        const int p = normals_[k].point;
        const Vec3 sum = AngleWeightedNormalSum(places_, r_.triangles, trianglesAt_[p], p);
        return kNormalWeight * (1 - Dot(Normalize(sum), normals_[k].g));
    }
    double LimitTerm(int p) const { return kLimitWeight * limit_(p, places_[p]); }
    // A point stored off the surface stays near its place on it.
    double HeldTerm(int p) const {
        Vec3 refined;
        for (auto [c, w] : r_.weights[p]) refined = refined + Corner(c) * w;
        const Vec3 off = refined - fixed_.at(p);
        return kHeldWeight * Dot(off, off);
    }
    double TriangleVolume(int t) const {
        const auto& tri = r_.triangles[t];
        return Dot(places_[tri[0]], Cross(places_[tri[1]], places_[tri[2]])) / 6;
    }
    double Volume() const {
        double v = 0;
        for (size_t t = 0; t < r_.triangles.size(); ++t) v += TriangleVolume(static_cast<int>(t));
        return v;
    }
    // The shell holds about the hair's volume.
    double VolumeTerm(double v) const {
        const double off = (v - kVolume) / kVolume;
        return kVolumeWeight * off * off;
    }

    // Differences over what each corner reaches: a corner moves few points.
    // `raw` gets the slope before the moves that would shift a pin are
    // taken out of it. Empty when that projection fails.
    std::vector<double> Gradient(std::vector<double>& raw) {
        std::vector<double> g(x_.size(), 0);
        const double h = 1e-5;
        // The volume term through its slope: each corner changes the volume
        // only by the triangles it moves.
        const double volume = Volume(), volumeSlope = (VolumeTerm(volume + 1) - VolumeTerm(volume - 1)) / 2;
        for (int c = 0; c < n_; ++c) {
            const Reach& reach = reach_[c];
            auto local = [&]() {
                double e = 0, v = 0;
                for (int k : reach.edges) e += EdgeTerm(k);
                for (int k : reach.goals) e += NormalTerm(k);
                for (int p : reach.points) e += LimitTerm(p);
                for (int p : reach.held) e += HeldTerm(p);
                for (int t : reach.triangles) v += TriangleVolume(t);
                return e + volumeSlope * v;
            };
            for (int axis = 0; axis < 3; ++axis) {
                if (axis == 0 && c < hair_.half.loopCorners) continue;
                double& v = x_[3 * c + axis];
                const double keep = v;
                double side[2];
                for (int k = 0; k < 2; ++k) {
                    v = keep + (k ? -h : h);
                    for (int p : reach.points) places_[p] = Place(p);
                    side[k] = local();
                }
                v = keep;
                for (int p : reach.points) places_[p] = Place(p);
                g[3 * c + axis] = (side[0] - side[1]) / (2 * h);
            }
        }
        raw = g;
        if (!Project(g)) g.clear();
        return g;
    }

    // Takes out of `v` whatever would move a pinned point; false when the
    // solve for it fails.
    bool Project(std::vector<double>& v) const {
        for (int axis = 0; axis < 3; ++axis) {
            if (rows_[axis].empty()) continue;
            std::vector<double> part(n_), along(rows_[axis].size()), out;
            for (int c = 0; c < n_; ++c) part[c] = v[3 * c + axis];
            for (size_t k = 0; k < rows_[axis].size(); ++k) along[k] = Inner(rows_[axis][k], part);
            if (!LeastNormSolve(rows_[axis], along, out)) return false;
            for (int c = 0; c < n_; ++c) v[3 * c + axis] -= out[c];
        }
        return true;
    }

    // How much each wish weighs against smoothness.
    static constexpr double kNormalWeight = 400, kLimitWeight = 100, kHeldWeight = 1, kVolumeWeight = 3000;
    static constexpr double kVolume = 26862.2;
    Hair& hair_;
    const Refinement& r_;
    std::map<int, Vec3> fixed_;
    std::vector<NormalGoal> normals_;
    std::function<double(int, Vec3)> limit_;
    int n_ = 0;
    std::vector<int> sourceOf_;
    std::vector<std::vector<double>> rows_[3];
    const std::vector<std::vector<int>>& trianglesAt_;
    const std::vector<std::array<int, 2>>& edges_;
    std::vector<Reach> reach_;
    std::vector<double> x_;
    std::vector<Vec3> places_;
};

// Lays the cage out afresh under its pins: the smoothest refined surface
// (every free point as near as it can be to the middle of its neighbours)
// that meets every pin, hold and tie exactly, kept near the cage as laid out
// by `keep`. The measure is quadratic in the corners, so its one minimum
// is found directly; unlike bending, it has no folded state to stick in.
bool Untangle(Hair& hair, const std::vector<Pin>& pins, const std::vector<Hold>& holds, const std::vector<Tie>& ties,
              const std::map<int, Vec3>& fixed, double keep) {
    const Refinement& r = hair.refinement;
    const int n = static_cast<int>(hair.half.corners.size());
    const std::vector<int> sourceOf = SourcesOf(hair);
    const std::vector<Vec3> refined = RefinedPositions(r, hair.cage.corners);
    std::vector<std::set<int>> ring(r.PointCount());
    for (const auto& tri : r.triangles)
        for (int k = 0; k < 3; ++k) {
            ring[tri[k]].insert(tri[(k + 1) % 3]);
            ring[tri[(k + 1) % 3]].insert(tri[k]);
        }
    std::vector<double> solved[3];
    for (int axis = 0; axis < 3; ++axis) {
        std::vector<double> u(n);
        for (int c = 0; c < n; ++c) u[c] = Axis(hair.half.corners[c], axis);
        // Each point as its row over the corners plus what does not move.
        std::vector<std::vector<double>> row(r.PointCount());
        std::vector<double> rest(r.PointCount());
        for (int p = 0; p < r.PointCount(); ++p) {
            auto at = fixed.find(p);
            if (at != fixed.end()) {
                row[p].assign(n, 0);
                rest[p] = Axis(at->second, axis);
                continue;
            }
            row[p] = PointRow(hair, sourceOf, p, axis);
            rest[p] = Axis(refined[p], axis);
            for (int c = 0; c < n; ++c) rest[p] -= row[p][c] * u[c];
        }
        // Normal equations of the smoothness and keep terms, then the
        // constraints, in one symmetric system.
        std::vector<std::vector<double>> cons;
        std::vector<double> want;
        for (const Pin& pin : pins)
            if (axis != 0 || pin.pinX) {
                cons.push_back(row[pin.point]);
                want.push_back(Axis(pin.place, axis) - rest[pin.point]);
            }
        for (const Tie& tie : ties) {
            if (axis == 0) continue;
            std::vector<double> a = row[tie.a];
            for (int c = 0; c < n; ++c) a[c] -= row[tie.b][c];
            cons.push_back(a);
            want.push_back(Axis(tie.apart, axis) - (rest[tie.a] - rest[tie.b]));
        }
        for (const Hold& h : holds)
            if (h.axis == axis) {
                cons.push_back(row[h.point]);
                want.push_back(h.value - rest[h.point]);
            }
        const int m = static_cast<int>(cons.size()), size = n + m;
        Matrix k(size, std::vector<double>(size + 1, 0));
        for (int p = 0; p < r.PointCount(); ++p) {
            if (fixed.count(p)) continue;
            std::vector<double> l = row[p];
            const double share = 1.0 / ring[p].size();
            for (int q : ring[p])
                for (int c = 0; c < n; ++c) l[c] -= share * row[q][c];
            double b = 0;
            for (int c = 0; c < n; ++c) b += l[c] * u[c];
            for (int i = 0; i < n; ++i) {
                if (l[i] == 0) continue;
                for (int j = 0; j < n; ++j) k[i][j] += l[i] * l[j];
                k[i][size] += l[i] * b;
            }
        }
        for (int c = 0; c < n; ++c) {
            const bool still = axis == 0 && c < hair.half.loopCorners;
            k[c][c] += still ? 1 : keep;
            k[c][size] += (still ? 1 : keep) * u[c];
        }
        for (int i = 0; i < m; ++i) {
            for (int c = 0; c < n; ++c) k[n + i][c] = k[c][n + i] = cons[i][c];
            k[n + i][n + i] = -1e-9;
            k[n + i][size] = want[i];
        }
        std::vector<double> x;
        if (!GaussJordan(k, 1e-15, x)) return false;
        solved[axis].assign(x.begin(), x.begin() + n);
    }
    for (int c = 0; c < n; ++c) hair.half.corners[c] = {solved[0][c], solved[1][c], solved[2][c]};
    BuildCage(hair);
    return true;
}

// Puts first in the list the face, turned to start at a corner of valence
// 7, whose pinned points (that corner, the edge points beside it and the
// face point) the cage as laid out already holds nearest their places and
// facing out of the side of the head, as the normals kept there do, so
// pinning them bends the surface least; the cage is then refined afresh.
bool ChooseFirstFace(Hair& hair, const Vec3 (&places)[4], Vec3 outward) {
    Half& h = hair.half;
    const Refinement& r = hair.refinement;
    const std::vector<Vec3> refined = RefinedPositions(r, hair.cage.corners);
    std::vector<int> valence(hair.cage.corners.size(), 0);
    for (const auto& [edge, number] : r.edges) {
        ++valence[edge.first];
        ++valence[edge.second];
    }
    double best = 1e30;
    size_t bestFace = 0;
    int bestAt = 0;
    for (size_t f = 0; f < h.faces.size(); ++f) {
        const std::vector<int>& face = h.faces[f];
        if (face.size() != h.faces.front().size()) continue;
        const int k = static_cast<int>(face.size());
        for (int at = 0; at < k; ++at) {
            const int c = face[at], next = face[(at + 1) % k], before = face[(at + k - 1) % k];
            if (c < h.loopCorners || valence[c] != 7) continue;
            const Vec3 now[4] = {refined[r.CornerPoint(c)], refined[r.EdgePoint(c, next)],
                                 refined[r.FacePoint(static_cast<int>(f))], refined[r.EdgePoint(before, c)]};
            double cost = 0;
            for (int q = 0; q < 4; ++q) cost += Dot(now[q] - places[q], now[q] - places[q]);
            const Vec3 facing = Normalize(Cross(now[1] - now[0], now[2] - now[0]));
            if (Dot(facing, outward) < 0.5 || cost >= best) continue;
            best = cost;
            bestFace = f;
            bestAt = at;
        }
    }
    std::swap(h.faces[0], h.faces[bestFace]);
    std::rotate(h.faces[0].begin(), h.faces[0].begin() + bestAt, h.faces[0].end());
    BuildCage(hair);
    return Refine(hair.cage, hair.refinement);
}

// The refined point at place `at` along the loop, counted from its first
// corner: corner points at even places, edge points between them.
int LoopPoint(const Hair& hair, int at) {
    const Refinement& r = hair.refinement;
    const int corners = hair.half.loopCorners;
    return at % 2 == 0 ? r.CornerPoint(at / 2) : r.EdgePoint(at / 2, (at / 2 + 1) % corners);
}

// The points whose normals the hair keeps over the rule (the first face's
// corner, edge and face points and their mirror images, the last corner's
// mirror, the crown, the lowest point, the lock's tip and a few on the
// loop), with those normals as stored.
std::vector<std::pair<int, Vec3>> FixedNormals(const Hair& hair, const std::vector<Vec3>& refined, int lowest,
                                               int lockTip) {
    const Refinement& r = hair.refinement;
    const std::vector<int>& first = hair.half.faces.front();
    const int last = hair.half.faces.back()[1];
    auto partner = [&](int point) { return MirrorPartner(refined, refined[point]); };
    return {
        {first[0], {0.0987, 0.9455, 0.3103}},
        {r.EdgePoint(first[0], first[1]), {-0.2487, 0.9669, 0.0566}},
        {r.FacePoint(0), {-0.4089, 0.9115, -0.044}},
        {r.EdgePoint(first.back(), first[0]), {0.1349, 0.9853, -0.1049}},
        {hair.partner[first[0]], {0.0987, -0.9455, 0.3103}},
        {partner(r.EdgePoint(first.back(), first[0])), {0.1508, -0.9863, -0.0677}},
        {partner(r.FacePoint(0)), {-0.3739, -0.9248, -0.0699}},
        {hair.partner[last], {0.8988, -0.0057, 0.4382}},
        {LoopPoint(hair, 5), {-0.0439, 0, -0.999}},
        {lowest, {-0.1531, 0.2739, 0.9495}},
        {partner(lowest), {-0.1531, -0.2739, 0.9495}},
        {LoopPoint(hair, 1), {0.9985, 0.0383, 0.0383}},
        {LoopPoint(hair, 18), {-0.9913, 0, 0.1319}},
        {lockTip, {-0.2478, -0.1914, 0.9497}},
    };
}

// In front of z = 5 only the fringe stands, above its lower edge, which
// hangs higher over the eyes; the edge rises steeply past the fringe's
// sides. Its height at `side` from the mirror plane.
double FringeEdge(double side) {
    const double overEyes = std::clamp(std::min(side - 2.5, 12.5 - side) / 0.5 + 0.5, 0.0, 1.0);
    return kFringeLowest + (kFringeOverEyes - kFringeLowest) * overEyes + 20 * std::max(0.0, side - 15.5);
}

using Corners = std::array<Vec3, 3>;

// How far two triangles pass through each other: the length of the segment
// they have in common, zero when they do not meet. It shrinks to nothing
// as they are drawn apart, so a descent can separate them.
double CrossingLength(const Corners& a, const Corners& b) {
    const Vec3 na = Cross(a[1] - a[0], a[2] - a[0]), nb = Cross(b[1] - b[0], b[2] - b[0]);
    const Vec3 along = Cross(na, nb);
    const double length = Length(along);
    if (length < 1e-12 * Length(na) * Length(nb)) return 0;
    // The part of triangle t on the plane through `at` with normal n, as an
    // interval along the line the two planes share.
    auto cut = [&](const Corners& t, Vec3 n, Vec3 at, double& lo, double& hi) {
        double d[3];
        for (int k = 0; k < 3; ++k) d[k] = Dot(n, t[k] - at);
        if ((d[0] > 0 && d[1] > 0 && d[2] > 0) || (d[0] < 0 && d[1] < 0 && d[2] < 0)) return false;
        lo = 1e300, hi = -1e300;
        for (int k = 0; k < 3; ++k) {
            const int j = (k + 1) % 3;
            if (d[k] == 0) {
                lo = std::min(lo, Dot(t[k], along));
                hi = std::max(hi, Dot(t[k], along));
            } else if ((d[k] > 0) != (d[j] > 0) && d[j] != 0) {
                const Vec3 p = t[k] + (t[j] - t[k]) * (d[k] / (d[k] - d[j]));
                lo = std::min(lo, Dot(p, along));
                hi = std::max(hi, Dot(p, along));
            }
        }
        return lo <= hi;
    };
    double loA, hiA, loB, hiB;
    if (!cut(a, nb, b[0], loA, hiA) || !cut(b, na, a[0], loB, hiB)) return 0;
    return std::max(0.0, std::min(hiA, hiB) - std::max(loA, loB)) / length;
}

// The stored positions around the points whose normals the hair keeps,
// settled so that the rule's normal at each of those points comes to the
// kept one: only the points beside them move, each pair of mirror
// partners alike, as little and as smoothly as it can (no crease sharper
// than before), inside the limits of the hair's shape and within what the
// texture rule lets a stored point stand off its refined place. Points that
// must stay where they are (`still`) do not move. Parting, it moves instead
// the corners of triangles that pass through each other until none do, the
// normals at those points held as they are.
class NormalSettling {
public:
    NormalSettling(std::vector<Vec3>& stored, const Refinement& r, const std::vector<int>& partner,
                   const std::vector<NormalGoal>& goals, const std::set<int>& still,
                   std::function<double(int, Vec3)> limit, const std::vector<Vec3>& places, bool parting,
                   const Adjacency& adjacency)
        : p_(stored), base_(stored), r_(r), partner_(partner), goals_(goals), limit_(std::move(limit)),
          trianglesAt_(adjacency.trianglesAt), edges_(adjacency.edges), places_(places), parting_(parting) {
        const std::vector<std::vector<int>>& edgesOf = adjacency.edgesOf;
        // Settling, the points beside each goal, one of each mirror pair (the
        // one at -x, or the loop point itself) standing for both.
        std::set<int> movers;
        if (!parting)
            for (const NormalGoal& goal : goals)
                for (int t : trianglesAt_[goal.point])
                    for (int q : r.triangles[t]) {
                        if (still.count(q) || still.count(partner[q])) continue;
                        movers.insert(p_[q].x <= kPlane || partner[q] == q ? q : partner[q]);
                    }
        // When parting: pairs of triangles without a shared point that lie
        // near enough to meet as the points move; the corners of those that
        // pass through each other are the points that move.
        if (parting) FindNearPairs();
        std::set<int> toPart;
        for (const auto& pair : pairs_) {
            if (CrossingLength(TriangleAt(pair[0]), TriangleAt(pair[1])) <= 0) continue;
            for (int t : pair)
                for (int q : r.triangles[t]) {
                    if (still.count(q) || still.count(partner[q])) continue;
                    const int m = p_[q].x <= kPlane || partner[q] == q ? q : partner[q];
                    // Only points whose mirror partner is theirs in turn,
                    // so each pair moves as one.
                    if (partner[partner[m]] != m) continue;
                    if (movers.insert(m).second) toPart.insert(m);
                }
        }
        movers_.assign(movers.begin(), movers.end());
        std::vector<std::vector<int>> pairsOf(r.triangles.size());
        for (size_t k = 0; k < pairs_.size(); ++k)
            for (int t : pairs_[k]) pairsOf[t].push_back(static_cast<int>(k));
        for (int m : movers_) {
            std::set<int> tris, edges, near, pairs;
            for (int q : {m, partner[m]})
                for (int t : trianglesAt_[q]) tris.insert(t);
            for (int t : tris) edges.insert(edgesOf[t].begin(), edgesOf[t].end());
            for (int t : tris) pairs.insert(pairsOf[t].begin(), pairsOf[t].end());
            for (size_t k = 0; k < goals.size(); ++k)
                for (int t : trianglesAt_[goals[k].point])
                    if (tris.count(t)) near.insert(static_cast<int>(k));
            reach_.push_back({std::vector<int>(edges.begin(), edges.end()), std::vector<int>(near.begin(), near.end()),
                              std::vector<int>(pairs.begin(), pairs.end()), toPart.count(m) > 0});
        }
        for (const auto& e : edges_) bentBefore_.push_back(Bend(e));
        for (int m : movers_) limitBefore_.push_back(limit_(m, p_[m]));
        x_.assign(3 * movers_.size(), 0);
    }

    // Moves one point at a time by a step along each axis while that lowers
    // the cost, the step shrinking when no move does: the crossing cost has
    // kinks where a slope would mislead.
    void Search(double from, double to) {
        PatternSearchProblem problem;
        for (double& v : x_) problem.coordinates.push_back(&v);
        problem.cost = [this](size_t k) { return Local(k / 3); };
        problem.changed = [this](size_t) { Apply(); };
        problem.clamp = [this](size_t k, double v) { return Clamp(k, v); };
        PatternSearch(problem, from, to, 200, 1e-9);
    }
    void Run(int iterations) {
        double e = Total(), step = 0.05;
        for (int it = 0; it < iterations && step > 1e-6; ++it) {
            const std::vector<double> g = Gradient(), from = x_;
            double length = 0;
            for (double v : g) length += v * v;
            length = std::sqrt(length);
            if (length < 1e-12) break;
            for (;;) {
                for (size_t k = 0; k < x_.size(); ++k) x_[k] = Clamp(k, from[k] - step * g[k] / length);
                Apply();
                const double next = Total();
                if (next < e) {
                    e = next;
                    step *= 1.5;
                    break;
                }
                step *= 0.5;
                if (step < 1e-6) {
                    x_ = from;
                    Apply();
                    break;
                }
            }
        }
    }

private:
    struct Reach {
        std::vector<int> edges, goals, pairs;
        bool toPart = false;
    };
    Corners TriangleAt(int t) const {
        const auto& tri = r_.triangles[t];
        return {p_[tri[0]], p_[tri[1]], p_[tri[2]]};
    }
    void FindNearPairs() {
        const double reach = 4;
        const size_t n = r_.triangles.size();
        std::vector<Vec3> lo(n), hi(n);
        for (size_t t = 0; t < n; ++t) {
            const Corners c = TriangleAt(static_cast<int>(t));
            lo[t] = {std::min({c[0].x, c[1].x, c[2].x}) - reach, std::min({c[0].y, c[1].y, c[2].y}) - reach,
                     std::min({c[0].z, c[1].z, c[2].z}) - reach};
            hi[t] = {std::max({c[0].x, c[1].x, c[2].x}), std::max({c[0].y, c[1].y, c[2].y}),
                     std::max({c[0].z, c[1].z, c[2].z})};
        }
        for (size_t a = 0; a < n; ++a)
            for (size_t b = a + 1; b < n; ++b) {
                if (lo[a].x > hi[b].x || lo[b].x > hi[a].x || lo[a].y > hi[b].y || lo[b].y > hi[a].y ||
                    lo[a].z > hi[b].z || lo[b].z > hi[a].z)
                    continue;
                bool shared = false;
                for (int p : r_.triangles[a])
                    for (int q : r_.triangles[b]) shared = shared || p == q;
                if (!shared) pairs_.push_back({static_cast<int>(a), static_cast<int>(b)});
            }
    }
    // Two triangles passing through each other cost by how far they do,
    // and coming closer than a hair's breadth costs a little, so they part
    // with room to spare.
    double PairTerm(int k) const {
        const Corners a = TriangleAt(pairs_[k][0]), b = TriangleAt(pairs_[k][1]);
        double e = 0;
        const double crossing = CrossingLength(a, b);
        if (crossing > 0) {
            // How deep each passes the other's plane on its shallower side.
            auto depth = [](const Corners& t, const Corners& through) {
                const Vec3 n = Normalize(Cross(through[1] - through[0], through[2] - through[0]));
                double above = 0, below = 0;
                for (const Vec3& p : t) {
                    const double d = Dot(n, p - through[0]);
                    (d > 0 ? above : below) += std::fabs(d);
                }
                return std::min(above, below);
            };
            const double d = std::min(depth(a, b), depth(b, a)) + kClearance;
            e += kCrossWeight * crossing * d;
        }
        for (int i = 0; i < 3; ++i) {
            const double da = kClearance - Length(FromTriangle(a[i], b[0], b[1], b[2])),
                         db = kClearance - Length(FromTriangle(b[i], a[0], a[1], a[2]));
            if (da > 0) e += kClearWeight * da * da;
            if (db > 0) e += kClearWeight * db * db;
        }
        return e;
    }
    // How far a point may move across x, and in height and depth at most
    // as far as its texture coordinate lets it stand off its refined place.
    // While parting, points may go further across x, which the texture
    // coordinates do not see.
    double Clamp(size_t k, double v) const {
        const double most[3] = {parting_ ? 4.0 : 2.0, kMostOffInHeight, kMostOffInDepth};
        return std::clamp(v, -most[k % 3], most[k % 3]);
    }
    void Apply() {
        for (size_t i = 0; i < movers_.size(); ++i) {
            const int m = movers_[i], q = partner_[m];
            Vec3 d = {q == m ? 0 : x_[3 * i], x_[3 * i + 1], x_[3 * i + 2]};
            p_[m] = base_[m] + d;
            // Nothing passes the hair's extremes.
            p_[m].x = std::clamp(p_[m].x, kPlane - (kHalfWidth - kInside), kPlane + kHalfWidth - kInside);
            p_[m].y = std::clamp(p_[m].y, kLowest.y + kInside, kCrown.y - kInside);
            p_[m].z = std::clamp(p_[m].z, kHindmost.z + kInside, kForemost.z - kInside);
            // Nor stands a point further off its refined place in height and
            // depth than its texture coordinate allows.
            const Vec3 place = places_[m];
            p_[m].y = std::clamp(p_[m].y, place.y - kMostOffInHeight, place.y + kMostOffInHeight);
            p_[m].z = std::clamp(p_[m].z, place.z - kMostOffInDepth, place.z + kMostOffInDepth);
            d = p_[m] - base_[m];
            if (q != m) p_[q] = base_[q] + Vec3{-d.x, d.y, d.z};
        }
    }
    Vec3 FaceNormal(int t) const {
        const auto& tri = r_.triangles[t];
        return Normalize(Cross(p_[tri[1]] - p_[tri[0]], p_[tri[2]] - p_[tri[0]]));
    }
    Vec3 Rule(int point) const { return Normalize(AngleWeightedNormalSum(p_, r_.triangles, trianglesAt_[point], point)); }
    double Bend(const std::array<int, 2>& e) const { return 1 - Dot(FaceNormal(e[0]), FaceNormal(e[1])); }
    // An edge may bend as far as it did; beyond that it costs, steeply.
    double EdgeTerm(int e) const {
        const double over = std::max(0.0, Bend(edges_[e]) - std::max(bentBefore_[e], kFreeBend));
        return kBendWeight * (over + 10 * over * over);
    }
    double GoalTerm(int k) const { return kGoalWeight * (1 - Dot(Rule(goals_[k].point), goals_[k].g)); }
    // A point moved only to part triangles may not stand further outside
    // the hair's limits than it did; those moved for a normal are held to
    // the limits themselves.
    double MoverTerm(size_t i) const {
        const Vec3 d = {x_[3 * i], x_[3 * i + 1], x_[3 * i + 2]};
        const double outside = limit_(movers_[i], p_[movers_[i]]);
        const double worse = reach_[i].toPart ? std::max(0.0, outside - limitBefore_[i]) : outside;
        return kMoveWeight * Dot(d, d) + kLimitWeight * worse;
    }
    // The terms mover i's moves change.
    double Local(size_t i) const {
        double e = MoverTerm(i);
        for (int k : reach_[i].edges) e += EdgeTerm(k);
        for (int k : reach_[i].goals) e += GoalTerm(k);
        for (int k : reach_[i].pairs) e += PairTerm(k);
        return e;
    }
    double Total() const {
        double e = 0;
        for (size_t k = 0; k < goals_.size(); ++k) e += GoalTerm(static_cast<int>(k));
        for (size_t k = 0; k < edges_.size(); ++k) e += EdgeTerm(static_cast<int>(k));
        for (size_t i = 0; i < movers_.size(); ++i) e += MoverTerm(i);
        for (size_t k = 0; k < pairs_.size(); ++k) e += PairTerm(static_cast<int>(k));
        return e;
    }
    std::vector<double> Gradient() {
        std::vector<double> g(x_.size(), 0);
        const double h = 1e-6;
        for (size_t i = 0; i < movers_.size(); ++i) {
            for (int axis = 0; axis < 3; ++axis) {
                double& v = x_[3 * i + axis];
                const double keep = v;
                v = keep + h;
                Apply();
                const double up = Local(i);
                v = keep - h;
                Apply();
                const double down = Local(i);
                v = keep;
                Apply();
                g[3 * i + axis] = (up - down) / (2 * h);
            }
        }
        return g;
    }

    static constexpr double kGoalWeight = 1000, kBendWeight = 5, kMoveWeight = 0.05, kLimitWeight = 100;
    static constexpr double kCrossWeight = 20000, kClearWeight = 2000, kClearance = 0.05;
    // Bending between neighbours that any smooth shell of this size has.
    static constexpr double kFreeBend = 0.15;
    std::vector<Vec3>& p_;
    const std::vector<Vec3> base_;
    const Refinement& r_;
    const std::vector<int>& partner_;
    std::vector<NormalGoal> goals_;
    std::function<double(int, Vec3)> limit_;
    const std::vector<std::vector<int>>& trianglesAt_;
    const std::vector<std::array<int, 2>>& edges_;
    std::vector<double> bentBefore_;
    std::vector<int> movers_;
    std::vector<Reach> reach_;
    std::vector<std::array<int, 2>> pairs_;
    std::vector<double> limitBefore_;
    // Where one subdivision step of the cage puts each point.
    const std::vector<Vec3>& places_;
    const bool parting_;
    std::vector<double> x_;
};

// The hair's fit in its steps, each taking up what the one before left.
class HairFit {
public:
    // The cage laid out to the hair's full extent and turned so that its
    // first face starts where the points it passes through are; from here
    // on the refined surface keeps its triangles.
    bool LayOutCage(std::string& failure) {
        hair_.half = DesignHalf();
        PlaceFace(hair_.half, 0, kFirstCorner, 0, 7);
        PlaceFace(hair_.half, hair_.half.faces.size() - 1, kLastCornerRefined, 1);
        BuildCage(hair_);
        if (!Refine(hair_.cage, hair_.refinement)) return Fail(failure, "refining the cage: an edge without two faces");
        last_ = hair_.half.faces.back()[1];
        // First the whole hair to its full extent, then the extremes it then
        // has are moved onto the points it passes through.
        for (int pass = 0; pass < 20; ++pass) {
            FitWidth(hair_, kHalfWidth);
            FitHeightAndDepth(hair_);
        }
        if (!ChooseFirstFace(hair_, {kFirstCorner, kFirstEdge, kFirstFace, kFirstEdgeBefore}, kFirstOutward))
            return Fail(failure,
                        "choosing the first face: the turned cage does not refine (an edge without two faces)");
        adjacency_ = AdjacencyOf(hair_.refinement);
        return true;
    }

    // What the fit holds the surface to, chosen on the cage as laid out:
    // the pins, holds and ties, the points stored off the surface, the
    // normals wanted and the points that make the extremes.
    void ChooseConditions() {
        PinFirstFaceAndSection();
        PinNearestPoints();
        PinFringeEdge();
        TieCrownToLoop();
        HoldStoredPointsAndExtremes();
    }

    // The pins are met a step at a time, each step evening the cage out
    // anew, so the surface follows them without folding over.
    bool MeetPinsStepwise(std::string& failure) {
        auto toward = [&](Vec3 from, Vec3 to, double t) { return from + (to - from) * t; };
        for (int step = 1; step <= kPinSteps; ++step) {
            const double t = static_cast<double>(step) / kPinSteps;
            std::vector<Pin> pinsNow = pins_;
            for (Pin& pin : pinsNow) pin.place = toward(start_[pin.point], pin.place, t);
            std::vector<Hold> holdsNow = hard_;
            for (Hold& h : holdsNow) {
                const double from = Axis(start_[h.point], h.axis);
                h.value = from + (h.value - from) * t;
            }
            std::vector<Tie> tiesNow = ties_;
            for (Tie& tie : tiesNow) tie.apart = (start_[tie.a] - start_[tie.b]) * (1 - t);
            std::map<int, Vec3> fixedNow;
            for (const auto& [point, place] : fixed_) fixedNow[point] = toward(start_[point], place, t);
            const std::string at = "pin step " + std::to_string(step) + " of " + std::to_string(kPinSteps);
            if (!Untangle(hair_, pinsNow, holdsNow, tiesNow, fixedNow, kKeepShape))
                return Fail(failure, at + ": untangling the cage: its system has no solution");
            FindFacingHead(RefinedPositions(hair_.refinement, hair_.cage.corners));
            if (!Fairing(hair_, pinsNow, holdsNow, tiesNow, fixedNow, goals_, Limits(), adjacency_).Run(kFairingSteps))
                return Fail(failure, at + ": fairing the cage: a move could not be kept to the pins");
        }
        return true;
    }

    // The pins met in full; then again with the middle of the crown held
    // below its top, and again with the points they leave past the hair's
    // limits held inside them.
    bool MeetPinsAtLast(std::string& failure) {
        if (!MeetPins("after the fairing", failure)) return false;
        // The pins on points stored off their places are met only now, which
        // lifts the middle of the crown past its top: the loop's point there
        // is held below it, as high as keeps the lower front edge of the
        // fringe, which the same pins draw down, within its texture allowance.
        hard_.push_back({LoopPoint(hair_, 4), 1, kCrownMiddle, true});
        if (!MeetPins("with the crown held", failure)) return false;
        // They also leave a few points past the hair's limits: one just below
        // its lowest point, which would take the picture past its last row,
        // and a few of the lock's in front of z = 5 below the fringe. Each is
        // held just inside, or, for the lock, as near as lets its stored
        // point stand behind z = 5 within its texture allowance (the stored
        // positions do the rest); a hold moves the cage by little, and only
        // near it.
        const Refinement& r = hair_.refinement;
        const std::vector<Vec3> at = RefinedPositions(r, hair_.cage.corners);
        for (int p = 0; p < r.PointCount(); ++p) {
            if (at[p].x > kPlane + 1e-6 || extremes_.count(p) || fixed_.count(p)) continue;
            if (at[p].y < kLowest.y + kInside) hard_.push_back({p, 1, kLowest.y + kAboveLowest, true});
            if (at[p].z > kFringeFront + kMostOffInDepth &&
                at[p].y < FringeEdge(std::fabs(at[p].x - kPlane)) - kMostOffInHeight)
                hard_.push_back({p, 2, kFringeFront - kInside + kMostOffInDepth, true});
        }
        return MeetPins("with the extremes held", failure);
    }

    // The refined places, which give the texture coordinates, and the
    // stored positions, which start from them inside the hair's limits: the
    // few the pins leave just past the lowest point or the crown are stored
    // inside them, so the points the hair passes through remain its
    // extremes; a few points stand off their places, and the wider side's
    // widest points stand farther out.
    bool StorePositions(std::string& failure) {
        const Refinement& r = hair_.refinement;
        places_ = RefinedPositions(r, hair_.cage.corners);
        inside_ = places_;
        for (int p = 0; p < r.PointCount(); ++p) {
            if (p == lowest_ || p == MirrorPartner(inside_, inside_[lowest_])) continue;
            if (inside_[p].y < kLowest.y + kInside) inside_[p].y = kLowest.y + kInside;
            if (inside_[p].y > kCrown.y && std::fabs(inside_[p].y - kCrown.y) > 1e-6) inside_[p].y = kCrown.y - kInside;
            // Likewise the few left in front of z = 5 below the fringe: stored
            // behind it where that is near enough, else up at the fringe's edge.
            const double edge = FringeEdge(std::fabs(inside_[p].x - kPlane));
            if (!fixed_.count(p) && inside_[p].z > kFringeFront && inside_[p].y < edge) {
                if (inside_[p].z - kFringeFront <= kMostOffInDepth && edge - inside_[p].y > kMostOffInHeight)
                    inside_[p].z = kFringeFront - kInside;
                else
                    inside_[p].y = edge;
            }
        }
        // No refined place lies where the picture's repeat begins: its
        // coordinate t would round to 0 itself, on neither side of the repeat.
        for (int p = 0; p < r.PointCount(); ++p)
            if (std::fabs(SideT(places_[p])) < 0.00005)
                return Fail(failure, "texture coordinates: point " + std::to_string(p) + " has t 0");

        // Stored positions: the places inside the limits, but for the few
        // that stand off them; texture coordinates stay those of the places.
        stored_ = inside_;
        PutHeldPoints([&](int point, Vec3 place) { stored_[point] = place; });
        // The few refined points the pins leave just past an extreme stand
        // inside it, so the points that make the extremes remain them.
        const int widestPartner = StoredPartner(widest_);
        for (int p = 0; p < r.PointCount(); ++p) {
            if (p == lowest_ || p == widest_ || p == widestPartner) continue;
            Vec3& q = stored_[p];
            if (std::fabs(q.x - kPlane) > kHalfWidth - kInside)
                q.x = kPlane + (q.x < kPlane ? -1 : 1) * (kHalfWidth - kInside);
        }
        for (int p = 0; p < r.PointCount(); ++p) widestFirst_.push_back(p);
        std::sort(widestFirst_.begin(), widestFirst_.end(), [&](int a, int b) { return stored_[a].x < stored_[b].x; });
        for (int k = 0; k < kWiderPoints; ++k) stored_[widestFirst_[k]].x -= kWiderSide;
        return true;
    }

    // The points beside those whose normals the hair keeps are settled so
    // the rule gives those normals there, or nearly; then the points of
    // triangles that pass through each other move apart.
    void SettleAndPart() {
        const Refinement& r = hair_.refinement;
        std::vector<int> partnerOf(r.PointCount());
        for (int p = 0; p < r.PointCount(); ++p) partnerOf[p] = StoredPartner(p);
        std::set<int> still = {lowest_, widest_, StoredPartner(widest_)};
        for (int k = 0; k < kWiderPoints; ++k) still.insert(widestFirst_[k]), still.insert(StoredPartner(widestFirst_[k]));
        for (const Pin& pin : pins_) still.insert(pin.point);
        for (const Tie& tie : ties_) still.insert(tie.a);
        for (const SectionPoint& q : kSectionPoints) still.insert(LoopPoint(hair_, q.at));
        for (const auto& [at, off] : kCrownTriples) still.insert(LoopPoint(hair_, static_cast<int>(at)));
        for (int p = 0; p < r.PointCount(); ++p)
            if (Length(stored_[p] - inside_[p]) > 1e-9) still.insert(p);
        std::vector<NormalGoal> wanted;
        for (const auto& [point, n] : FixedNormals(hair_, inside_, lowest_, lockTip_)) {
            wanted.push_back({point, {-n.y, -n.z, n.x}});
            still.insert(point);
        }
        FindFacingHead(stored_);
        NormalSettling settling(stored_, r, partnerOf, wanted, still, Limits(), places_, false, adjacency_);
        settling.Run(kSettlingSteps);
        // Then the points of triangles that pass through each other move
        // apart, with the inner surface as it now faces.
        FindFacingHead(stored_);
        // The wider side's points may move while parting, mirrored, so the
        // side stays wider by as much.
        std::set<int> stillParting = still;
        for (int k = 0; k < kWiderPoints; ++k) {
            stillParting.erase(widestFirst_[k]);
            stillParting.erase(StoredPartner(widestFirst_[k]));
        }
        NormalSettling parting(stored_, r, partnerOf, wanted, stillParting, Limits(), places_, true, adjacency_);
        parting.Search(0.4, 0.001);
    }

    // The triangle list: the stored positions, the places' texture
    // coordinates, and normals by the angle-weighted rule turned by the
    // hair's fixed rotation, the kept normals holding over it.
    void Emit(Mesh& mesh) const {
        const Refinement& r = hair_.refinement;
        mesh = Mesh();
        for (Vec3 p : stored_) mesh.positions.push_back({Round4(p.x), Round4(p.y), Round4(p.z)});
        for (const auto& tri : r.triangles) {
            Corner c[3];
            for (int k = 0; k < 3; ++k) {
                c[k].position = tri[k];
                c[k].s = SideS(places_[tri[k]]);
                c[k].t = SideT(places_[tri[k]]);
            }
            mesh.Add(c[0], c[1], c[2]);
        }
        Mat3 g;
        g.m[0][0] = 0, g.m[0][2] = 1;
        g.m[1][0] = -1, g.m[1][1] = 0;
        g.m[2][1] = -1, g.m[2][2] = 0;
        SetMappedFrameNormals(mesh, g);
        for (const auto& [point, n] : FixedNormals(hair_, inside_, lowest_, lockTip_)) OverrideNormal(mesh, point, n);
    }

private:
    // Three passes of the least change that meets every pin, hold and tie.
    bool MeetPins(const char* when, std::string& failure) {
        for (int pass = 0; pass < 3; ++pass)
            if (!PinPoints(hair_, pins_, hard_, ties_))
                return Fail(failure, std::string("meeting the pins ") + when + ": the least change has no solution");
        return true;
    }

    // Of the places, the one nearest the mirror image of a point as stored
    // inside the limits.
    int StoredPartner(int point) const { return MirrorPartner(places_, inside_[point]); }

    // A point's mirror partner: of the points as the cage was laid out, the
    // one nearest its mirror image.
    int Partner(int point) const { return MirrorPartner(start_, start_[point]); }

    // The points held at places of their own, while the cage is evened out
    // and as stored: the loop's points that stand off the surface, and three
    // mirrored pairs (the lock's tip, the list's last corner and the
    // fringe's lowest point), each with its partner. `put(point, place)`
    // holds one.
    template <typename Put>
    void PutHeldPoints(Put put) const {
        for (const StoredOff& off : kStoredOff) put(LoopPoint(hair_, off.at), off.p);
        struct MirroredPair {
            int point;
            Vec3 place, partnerPlace;
        };
        const MirroredPair pairs[] = {
            {lockTip_, kLockTip, MirrorImage(kLockTip)},
            {last_, kLastCorner, MirrorImage(kLastCorner)},
            {fringeLow_, kFringeLow, kFringeLowPartner},
        };
        for (const MirroredPair& pair : pairs) {
            put(pair.point, pair.place);
            put(Partner(pair.point), pair.partnerPlace);
        }
    }

    // Points of the inner surface at the temple, once the surface is known:
    // they face the head and stay clear of the outer surface's limit.
    void FindFacingHead(const std::vector<Vec3>& at) {
        facingHead_.clear();
        const std::vector<Vec3> sum = AngleWeightedNormalSums(at, hair_.refinement.triangles);
        for (int p = 0; p < hair_.refinement.PointCount(); ++p)
            if (sum[p].x * (at[p].x - kPlane) < 0) facingHead_.insert(p);
    }

    // How far a point stands outside the hair's limits, as a sum of
    // squares; the points that make the extremes are free.
    double Limit(int point, Vec3 at) const {
        if (extremes_.count(point)) return 0.0;
        double v = 0;
        auto over = [&](double amount) {
            if (amount > 0) v += amount * amount;
        };
        const double side = std::fabs(at.x - kPlane);
        over(kLowest.y + kInside - at.y);
        over(at.y - (kCrown.y - kInside));
        over(kHindmost.z + kInside - at.z);
        over(at.z - (kForemost.z - kInside));
        over(side - (kHalfWidth - kInside));
        const double front = at.z - (kFringeFront - kInside);
        over(std::min(front, FringeEdge(side) - at.y));
        // Beside the face, below the fringe, the lock keeps behind its
        // depth; the limit eases off steeply outside that stretch.
        over(at.z - kLockDepth - 10 * std::max({0.0, 12.5 - side, side - 18.5, at.y - 52}));
        // Above the lock, at the temple, the outer surface stands clear of
        // the side of the head, which the head's full width brings out there.
        if (at.y > 48 && at.y < 55 && at.z > -7.5 && at.z < -3 && side > 17 && !facingHead_.count(point))
            over(kTempleSide - side);
        return v;
    }
    std::function<double(int, Vec3)> Limits() const {
        return [this](int point, Vec3 at) { return Limit(point, at); };
    }

    // The first face's corner, edges and middle and the list's last corner
    // on the points the hair passes through there; the mirror loop on the
    // section's points.
    void PinFirstFaceAndSection() {
        const Refinement& r = hair_.refinement;
        const std::vector<int>& first = hair_.half.faces.front();
        pins_ = {
            {first[0], kFirstCorner, true},
            {r.EdgePoint(first[0], first[1]), kFirstEdge, true},
            {r.FacePoint(0), kFirstFace, true},
            {r.EdgePoint(first.back(), first[0]), kFirstEdgeBefore, true},
            {last_, kLastCornerRefined, true},
        };
        for (const SectionPoint& q : kSectionPoints)
            if (q.refined) pins_.push_back({LoopPoint(hair_, q.at), {kPlane, q.y, q.z}, false});
    }

    // Whether a point is pinned or tied already.
    bool Taken(int point) const {
        return std::any_of(pins_.begin(), pins_.end(), [&](const Pin& q) { return q.point == point; }) ||
               std::any_of(ties_.begin(), ties_.end(), [&](const Tie& t) { return t.a == point; });
    }

    // Of the points of the half at -x not yet taken, the one nearest `place`.
    int NearestFree(Vec3 place) const {
        return BestPoint(
            hair_, [&](int point, Vec3 p) { return InFirstHalf(p) && !Taken(point); },
            [&](Vec3 p) { return Length(p - place); });
    }

    // The lowest point, the lock's tip (a face point), the widest point and
    // the fringe's lowest point: each the free point nearest its place.
    void PinNearestPoints() {
        const Refinement& r = hair_.refinement;
        lowest_ = NearestFree(kLowest);
        pins_.push_back({lowest_, kLowest, true});
        lockTip_ = BestPoint(
            hair_,
            [&](int point, Vec3 p) { return InFirstHalf(p) && point >= r.cornerCount + r.edgeCount && !Taken(point); },
            [&](Vec3 p) { return Length(p - kLockTipRefined); });
        pins_.push_back({lockTip_, kLockTipRefined, true});
        widest_ = NearestFree(kWidestRefined);
        pins_.push_back({widest_, kWidestRefined, true});
        fringeLow_ = NearestFree(kFringeLowRefined);
        pins_.push_back({fringeLow_, {0, kFringeLowRefined.y, kFringeLowRefined.z}, false});
    }

    // The fringe's lower edge over the eyes: of each column of points in
    // front of them, the lowest is brought down to just above the eyes and
    // well in front of them, the outer columns a little higher and farther
    // back where the fringe turns toward the temple; the column of the
    // fringe's lowest point is held by it already.
    void PinFringeEdge() {
        const Refinement& r = hair_.refinement;
        std::vector<Vec3> now = RefinedPositions(r, hair_.cage.corners);
        std::map<long, int> lowestOfColumn;
        std::set<long> heldColumns;
        for (int p = 0; p < r.PointCount(); ++p) {
            const double side = kPlane - now[p].x;
            if (!InFirstHalf(now[p]) || now[p].z < 9 || side < kEyeInner || side > kEyeOuter) continue;
            const long column = std::lround(side);
            if (Taken(p)) heldColumns.insert(column);
            auto at = lowestOfColumn.find(column);
            if (at == lowestOfColumn.end() || now[p].y < now[at->second].y) lowestOfColumn[column] = p;
        }
        for (const auto& [column, p] : lowestOfColumn) {
            if (heldColumns.count(column)) continue;
            const double turn = kPlane - now[p].x > kFringeTurn ? kFringeTurnBack : 0;
            pins_.push_back({p, {0, kFringeEdge.y + turn, kFringeEdge.z - turn}, false});
        }
    }

    // On the crown, three loop points each share their height and depth
    // with a mirror pair to either side: the free point nearest each place
    // is tied to its loop point and held at its distance from the plane.
    void TieCrownToLoop() {
        std::vector<Vec3> now = RefinedPositions(hair_.refinement, hair_.cage.corners);
        for (const auto& [at, off] : kCrownTriples) {
            const int loop = LoopPoint(hair_, static_cast<int>(at));
            const int side = NearestFree({kPlane - off, now[loop].y, now[loop].z});
            ties_.push_back({side, loop});
            hard_.push_back({side, 0, kPlane - off, true});
        }
    }

    // The cage as laid out, before any pin moves it; the points stored off
    // the surface, which stay where they are stored while the cage is
    // evened out around them; the normals wanted; the points that make the
    // extremes.
    void HoldStoredPointsAndExtremes() {
        start_ = RefinedPositions(hair_.refinement, hair_.cage.corners);
        PutHeldPoints([&](int point, Vec3 place) { fixed_[point] = place; });
        for (const auto& [point, n] : FixedNormals(hair_, start_, lowest_, lockTip_))
            goals_.push_back({point, {-n.y, -n.z, n.x}});
        extremes_ = {lowest_, Partner(lowest_), widest_, Partner(widest_), LoopPoint(hair_, 5), LoopPoint(hair_, 18)};
        for (const auto& [point, place] : fixed_) extremes_.insert(point);
        for (const Tie& tie : ties_) extremes_.insert(tie.a);
    }

    Hair hair_;
    Adjacency adjacency_;
    // The list's last corner and the points pinned to the lowest point, the
    // lock's tip, the widest point and the fringe's lowest point.
    int last_ = 0, lowest_ = 0, lockTip_ = 0, widest_ = 0, fringeLow_ = 0;
    std::vector<Pin> pins_;
    std::vector<Hold> hard_;
    std::vector<Tie> ties_;
    std::vector<Vec3> start_;
    std::map<int, Vec3> fixed_;
    std::vector<NormalGoal> goals_;
    std::set<int> extremes_, facingHead_;
    std::vector<Vec3> places_, inside_, stored_;
    // Every point, the one farthest toward -x first.
    std::vector<int> widestFirst_;
};

// The whole fit: the cage laid out, its refined surface brought through
// the points the hair passes through and evened out, the stored positions
// settled and parted, texture coordinates and normals given. False, with
// `failure` naming the step, when a step fails.
bool FitHair(Mesh& mesh, std::string& failure) {
    HairFit fit;
    if (!fit.LayOutCage(failure)) return false;
    fit.ChooseConditions();
    if (!fit.MeetPinsStepwise(failure) || !fit.MeetPinsAtLast(failure) || !fit.StorePositions(failure)) return false;
    fit.SettleAndPart();
    fit.Emit(mesh);
    return true;
}

// Every corner of a position carries the same texture coordinate and
// normal: one smoothing group, a side projection of each point's refined
// place, normals kept per point.
bool SameAtEachPosition(const Mesh& mesh) {
    std::vector<const Corner*> first(mesh.positions.size(), nullptr);
    for (const Triangle& tri : mesh.triangles)
        for (const Corner& c : tri.c) {
            const Corner*& f = first[c.position];
            if (!f) {
                f = &c;
                continue;
            }
            if (f->s != c.s || f->t != c.t || f->normal.x != c.normal.x || f->normal.y != c.normal.y ||
                f->normal.z != c.normal.z)
                return false;
        }
    return true;
}

bool RefitHair(const std::string& path, std::string& failure) {
    Mesh mesh;
    if (!FitHair(mesh, failure)) return false;
    if (!SameAtEachPosition(mesh))
        return Fail(failure, "keeping the fit: a point's corners carry different texture coordinates or normals");
    std::vector<double> points(8 * mesh.positions.size());
    for (const Triangle& tri : mesh.triangles)
        for (const Corner& c : tri.c) {
            const Vec3 p = mesh.positions[c.position];
            const double values[8] = {p.x, p.y, p.z, c.s, c.t, c.normal.x, c.normal.y, c.normal.z};
            std::copy(values, values + 8, points.begin() + 8 * c.position);
        }
    std::vector<int> triangles;
    for (const Triangle& tri : mesh.triangles)
        for (const Corner& c : tri.c) triangles.push_back(c.position);
    OutputFile out;
    if (!out.Open(path)) return Fail(failure, out.Failure());
    std::fputs("// written by meshgen --refit hair, do not edit: the hair as its fit leaves\n"
               "// it, which the hair's table and the body's cover are built from. Refresh\n"
               "// after a change to the fit (about 7 s):\n"
               "//   build/tools/meshgen/meshgen --refit hair tools/meshgen/hair_fit.inc\n"
               "// The fit runs through the C library's atan2, sine and cosine, whose last\n"
               "// bits differ between its code paths, and its descents carry such a\n"
               "// difference far: these values are what an x86-64 machine gives whose glibc\n"
               "// takes its FMA and AVX2 path (glibc 2.36 on a processor with both).\n"
               "// Where the refit writes other values, they are another hair, which the\n"
               "// hair's and the figure's tests must pass before it replaces this one.\n",
               out.get());
    std::fputs("// Per point: position x, y, z; texture s, t; normal x, y, z.\n"
               "const double kFitPoints[][8] = {\n",
               out.get());
    // One braced row per point and per triangle, as the arrays' rows are.
    for (size_t i = 0; i < points.size(); i += 8)
        std::fprintf(out.get(), "    {%.17g, %.17g, %.17g, %.17g, %.17g, %.17g, %.17g, %.17g},\n", points[i],
                     points[i + 1], points[i + 2], points[i + 3], points[i + 4], points[i + 5], points[i + 6],
                     points[i + 7]);
    std::fputs("};\n// The triangles, as points, in emission order.\nconst int kFitTriangles[][3] = {\n", out.get());
    for (size_t i = 0; i < triangles.size(); i += 3)
        std::fprintf(out.get(), "    {%d, %d, %d},\n", triangles[i], triangles[i + 1], triangles[i + 2]);
    std::fputs("};\n", out.get());
    return out.Close() || Fail(failure, out.Failure());
}

#include "tools/meshgen/hair_fit.inc"

// The hair's table: the fit's points as it left them, nothing computed.
bool BuildHair(Mesh& mesh, std::string&) {
    mesh = Mesh();
    for (const auto& p : kFitPoints) mesh.positions.push_back({p[0], p[1], p[2]});
    for (const auto& t : kFitTriangles) {
        Corner c[3];
        for (int k = 0; k < 3; ++k) {
            const double* p = kFitPoints[t[k]];
            c[k] = {t[k], p[3], p[4], {p[5], p[6], p[7]}};
        }
        mesh.Add(c[0], c[1], c[2]);
    }
    return true;
}

const Registration kRegistration("hair", BuildHair, RefitHair);

}  // namespace

std::vector<std::array<Vec3, 3>> HairTriangles() {
    std::vector<std::array<Vec3, 3>> out;
    for (const auto& t : kFitTriangles) {
        std::array<Vec3, 3> corners;
        for (int k = 0; k < 3; ++k) corners[k] = {kFitPoints[t[k]][0], kFitPoints[t[k]][1], kFitPoints[t[k]][2]};
        out.push_back(corners);
    }
    return out;
}
}  // namespace tools::meshgen
