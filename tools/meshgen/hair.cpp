// The winged figure's hair: one Catmull-Clark step of a closed cage whose
// two halves mirror each other across the plane x = 0.0983. The half at -x is
// a disc of five rings of cage corners around the side of the head: the
// section in the mirror plane (the shared loop), then rings farther out, the
// last a hexagon over the widest point. Each ring is the mirror plane's
// section drawn in toward the head's side, the outer rings pulled down in
// front into the lock beside the face. Normals by the angle-weighted rule
// turned by the hair's fixed rotation; texture coordinates a side
// projection along x of each point's refined place.
#include <algorithm>
#include <cmath>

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
    {55.0, 14.5},  {60.5, 16.6},  {67.5, 14.5},  {72.5, 7.0},   {74.5, -3.0},  {74.0, -13.0}, {70.0, -22.5},
    {62.0, -28.0}, {50.0, -30.0}, {38.0, -33.0}, {25.0, -37.0}, {14.0, -40.0}, {6.0, -38.5},  {2.0, -34.0},
    {6.5, -33.0},  {17.0, -31.0}, {29.0, -28.5}, {39.0, -21.0}, {44.0, -14.0}, {50.0, -17.5}, {58.0, -19.5},
    {66.0, -13.0}, {70.0, -4.5},  {69.0, 3.0},   {64.0, 10.5},  {57.5, 12.5},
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
        if (y < kMassTop) y = kMassTop - (kMassTop - y) * kMassKeep[r];
        // The back of the mass is deepest in the plane.
        if (z < kBackFrom) z = kBackFrom + (z - kBackFrom) * kBackKeep[r];
        loop.push_back({kPlane - d.offset, y, z});
    }
    return Resample(loop, d.corners);
}

// The faces between a ring of `outer` corners and the next ring in, as a
// repeating pattern: Q a quadrilateral, O a triangle on two outer corners, I
// a triangle on two inner corners, P a pentagon on three outer corners.
void AddStrip(std::vector<std::vector<int>>& faces, const std::vector<int>& outer, const std::vector<int>& inner,
              const char* pattern) {
    size_t po = 0, pi = 0;
    const size_t a = outer.size(), b = inner.size();
    auto o = [&](size_t k) { return outer[(po + k) % a]; };
    auto in = [&](size_t k) { return inner[(pi + k) % b]; };
    for (const char* c = pattern; *c; ++c) switch (*c) {
            case 'Q': faces.push_back({o(0), o(1), in(1), in(0)}); ++po, ++pi; break;
            case 'O': faces.push_back({o(0), o(1), in(0)}); ++po; break;
            case 'I': faces.push_back({o(0), in(1), in(0)}); ++pi; break;
            case 'P': faces.push_back({o(0), o(1), o(2), in(1), in(0)}); po += 2, ++pi; break;
        }
}

const char* const kStrips[] = {
    "PQQQQQQQPQQQQQQQ",           // loop to the first ring, 18 to 16
    "OIQOIQOIQOIOIQOIQOIQOIOIQ",  // 16 to 16
    "PQQPQQPQQPQQ",               // 16 to 12
    "OIOOIOOIOOIOOIOOIO",         // 12 to the hexagon's 6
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

// Moves the half's cage as little as possible so the pinned refined points
// land on their places; the mirror keeps the loop's corners on the plane.
void PinPoints(Hair& hair, const std::vector<Pin>& pins) {
    const size_t n = hair.half.corners.size();
    std::vector<double> delta[3];
    std::vector<Vec3> refined = RefinedPositions(hair.refinement, hair.cage.corners);
    for (int axis = 0; axis < 3; ++axis) {
        std::vector<std::vector<double>> a;
        std::vector<double> r;
        for (const Pin& pin : pins) {
            if (axis == 0 && !pin.pinX) continue;
            std::vector<double> row(n, 0);
            for (auto [c, w] : hair.refinement.weights[pin.point]) {
                if (c < static_cast<int>(n)) {
                    if (axis != 0 || c >= hair.half.loopCorners) row[c] += w;
                    continue;
                }
                // A mirrored corner: its x moves against its source's.
                int source = static_cast<int>(std::find(hair.partner.begin(), hair.partner.end(), c) - hair.partner.begin());
                row[source] += axis == 0 ? -w : w;
            }
            a.push_back(row);
            Vec3 want = pin.place, have = refined[pin.point];
            r.push_back(axis == 0 ? want.x - have.x : axis == 1 ? want.y - have.y : want.z - have.z);
        }
        if (a.empty() || !LeastNormSolve(a, r, delta[axis])) delta[axis].assign(n, 0);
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

template <typename Keep, typename Score>
int BestPoint(const Hair& hair, Keep keep, Score score) {
    std::vector<Vec3> refined = RefinedPositions(hair.refinement, hair.cage.corners);
    int best = -1;
    for (int p = 0; p < hair.refinement.PointCount(); ++p)
        if (keep(p, refined[p]) && (best < 0 || score(refined[p]) < score(refined[best]))) best = p;
    return best;
}

// Swaps into list slot `slot` the face, of as many corners as the slot's,
// that holds the corner nearest `place`, turned so that corner stands at
// position `at`: the list's first and last rows are fixed values.
void PlaceFace(Half& h, size_t slot, Vec3 place, int at) {
    size_t best = slot;
    int bestCorner = -1;
    double bestDistance = 1e30;
    for (size_t f = 0; f < h.faces.size(); ++f) {
        if (h.faces[f].size() != h.faces[slot].size()) continue;
        for (int c : h.faces[f]) {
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
const Vec3 kForemostRefined = {kPlane, 56.4253, 14.8212};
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
// The foot of the loop.
const Vec3 kLoopTip = {kPlane, 6.6493, -33.4135};

Mesh BuildHair() {
    Hair hair;
    hair.half = DesignHalf();
    PlaceFace(hair.half, 0, kFirstCorner, 0);
    PlaceFace(hair.half, hair.half.faces.size() - 1, kLastCornerRefined, 1);
    BuildCage(hair);
    if (!Refine(hair.cage, hair.refinement)) return {};

    const Refinement& r = hair.refinement;
    const std::vector<int>& first = hair.half.faces.front();
    const int last = hair.half.faces.back()[1];
    // First the whole hair to its named extent, then the extremes it then
    // has are moved onto the named points.
    for (int pass = 0; pass < 20; ++pass) {
        FitWidth(hair, kHalfWidth);
        FitHeightAndDepth(hair);
    }
    const int lockTip = BestPoint(
        hair, [&](int point, Vec3 p) { return InFirstHalf(p) && point >= r.cornerCount + r.edgeCount; },
        [&](Vec3 p) { return Length(p - kLockTipRefined); });
    auto nearestOnLoop = [&](Vec3 place) {
        return BestPoint(hair, [](int, Vec3 p) { return OnLoop(p); }, [&](Vec3 p) { return Length(p - place); });
    };
    const int crown = nearestOnLoop(kCrown);
    const int foremost = nearestOnLoop(kForemostRefined);
    const int hindmost = nearestOnLoop(kHindmost);
    const int loopTip = nearestOnLoop(kLoopTip);
    const int lowest = BestPoint(hair, [](int, Vec3 p) { return InFirstHalf(p); }, [](Vec3 p) { return Length(p - kLowest); });
    const std::vector<Pin> pins = {
        {first[0], kFirstCorner, true},
        {r.EdgePoint(first[0], first[1]), kFirstEdge, true},
        {r.FacePoint(0), kFirstFace, true},
        {r.EdgePoint(first.back(), first[0]), kFirstEdgeBefore, true},
        {last, kLastCornerRefined, true},
        {crown, kCrown, false},
        {foremost, kForemostRefined, false},
        {hindmost, kHindmost, false},
        {loopTip, kLoopTip, false},
        {lowest, kLowest, true},
        {lockTip, kLockTipRefined, true},
    };
    std::vector<Pin> held = pins;
    for (int round = 0; round < 4; ++round) {
        for (int pass = 0; pass < 20; ++pass) {
            FitWidth(hair, kHalfWidth);
            PinPoints(hair, held);
        }
        // A point that stands past a named extreme is held just inside it.
        std::vector<Vec3> now = RefinedPositions(r, hair.cage.corners);
        for (int p = 0; p < r.PointCount(); ++p) {
            if (!OnLoop(now[p]) && !InFirstHalf(now[p])) continue;
            if (std::any_of(held.begin(), held.end(), [&](const Pin& q) { return q.point == p; })) continue;
            Vec3 inside = now[p];
            inside.y = std::clamp(inside.y, kLowest.y + kInside, kCrown.y - kInside);
            inside.z = std::clamp(inside.z, kHindmost.z + kInside, kForemost.z - kInside);
            if (inside.y != now[p].y || inside.z != now[p].z) held.push_back({p, inside, !OnLoop(now[p])});
        }
    }
    std::vector<Vec3> refined = RefinedPositions(r, hair.cage.corners);

    // Stored positions: the refined places, but for the few that stand off
    // them; texture coordinates stay those of the refined places.
    std::vector<Vec3> stored = refined;
    auto partnerPoint = [&](int point) {
        Vec3 p = refined[point];
        return BestPoint(hair, [](int, Vec3) { return true; },
                         [&](Vec3 q) { return Length(q - Vec3{MirrorX(p.x), p.y, p.z}); });
    };
    stored[foremost] = kForemost;
    stored[lockTip] = kLockTip;
    stored[partnerPoint(lockTip)] = {MirrorX(kLockTip.x), kLockTip.y, kLockTip.z};
    stored[last] = kLastCorner;
    stored[hair.partner[last]] = {MirrorX(kLastCorner.x), kLastCorner.y, kLastCorner.z};
    std::vector<int> widest;
    for (int p = 0; p < r.PointCount(); ++p) widest.push_back(p);
    std::sort(widest.begin(), widest.end(), [&](int a, int b) { return refined[a].x < refined[b].x; });
    for (int k = 0; k < kWiderPoints; ++k) stored[widest[k]].x -= kWiderSide;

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
        {crown, {-0.0439, 0, -0.999}},
        {lowest, {-0.1531, 0.2739, 0.9495}},
        {partnerPoint(lowest), {-0.1531, -0.2739, 0.9495}},
        {foremost, {0.9985, 0.0383, 0.0383}},
        {hindmost, {-0.9913, 0, 0.1319}},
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
