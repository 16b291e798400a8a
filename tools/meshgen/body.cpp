// The winged figure's body: a box-modelled cage (one eight-sided tube from
// the hips through the trunk and neck to the top of the head, with arms and
// mitten hands extruded from the trunk's sides and legs with wedge feet from
// its base) smoothed by two Catmull-Clark steps, given the relief the cage
// is too coarse for (nose, brow, chin, chest, shoulder blades, buttocks) and
// split into triangles. Two eye sockets are cut into the face, each rimmed
// by a loop of 19 points that the eyes cover; the points of the first and
// last triangles are set where the body passes through them, the positions
// are made up to the body's count by splitting the longest edges, the
// outermost points are drawn out to the figure's bounds, and the hips are
// shaped to seat the band the figure wears there. Normals are the smooth,
// corner-angle-weighted normals of the surface itself; texture coordinates
// are a box projection of the skin picture, one chart per patch of
// triangles that face the same way.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tools/meshgen/catmull_clark.h"
#include "tools/meshgen/figure.h"
#include "tools/meshgen/mesh.h"
#include "tools/meshgen/solvers.h"

namespace tools::meshgen {
namespace {

constexpr int kPositions = 2374;
// The head: the part of the figure above this height.
constexpr double kHeadFrom = 35;
constexpr int kLoopPoints = 19;
// How far the tip of the band's free end stands from the body.
constexpr double kFreeEndDistance = 38.4;

// ---------------------------------------------------------------- the cage

using Cage = QuadCage;

// One cross-section of the trunk-and-head tube: height, half-width at the
// sides and at the middle corners, and depth in front and behind at the
// middle and at the sides.
struct Ring {
    double y, x, m, front, back, sideFront, sideBack;
};
const Ring kRings[] = {
    {-118, 29, 8, 15, -27, 11, -22},    // between the legs
    {-80, 33, 14, 23, -36, 15, -29},    // hips
    {-44, 24, 12, 19, -28, 12, -22},    // waist
    {-4, 31, 13, 29, -29, 19, -24},     // chest
    {16, 35, 13, 21, -29, 13, -23},     // shoulders
    {27, 9, 5, 7, -13, 6, -11},         // neck
    {38, 12, 6.5, 16, -18, 9.5, -15.5},  // jaw
    {57, 19.5, 9, 14, -26, 9, -22},     // eyes
    {71, 14.5, 8, 9, -20, 6, -17},      // crown
};
constexpr int kRingCount = sizeof kRings / sizeof kRings[0];

struct Step {
    Vec3 centre, scale;
};
// Each arm: the upper arm, the elbow, the wrist, and the hand, a mitten
// broad across and flat from palm to back, its thumb pulled from its front.
const Step kLeftArm[] = {
    {{-55, 9, -4}, {1, 0.85, 0.55}},
    {{-100, 1, -13}, {1, 0.8, 0.8}},
    {{-139, -5, -21}, {1, 0.62, 0.62}},
    {{-178, -8, -27}, {1, 0.6, 2.4}},
};
const Step kRightArm[] = {
    {{56, 9, -6}, {1, 0.85, 0.55}},
    {{104, 3, -22}, {1, 0.8, 0.8}},
    {{150, -1, -44}, {1, 0.62, 0.62}},
    {{192, -5, -72}, {1, 0.6, 2.4}},
};
// Each leg: the knee, the ankle, and the foot, a wedge that runs forward
// from the heel and thins toward the toes, standing on a flat sole.
const Step kLeftLeg[] = {
    {{-17, -205, 0}, {0.85, 1, 0.5}},
    {{-15, -282, -4}, {0.7, 1, 0.62}},
    {{-15, -314, 21}, {1.2, 1, 5.6}},
};

// The side face of the segment just pulled out that looks most along `dir`.
int SideFacing(const Cage& cage, Vec3 dir) {
    const int first = static_cast<int>(cage.faces.size()) - 4;
    Vec3 centre;
    for (int k = 0; k < 4; ++k) centre = centre + cage.Centre(first + k) * 0.25;
    int best = first;
    for (int k = 1; k < 4; ++k)
        if (Dot(cage.Centre(first + k) - centre, dir) > Dot(cage.Centre(best) - centre, dir)) best = first + k;
    return best;
}

// A thumb out of the hand's front side, toward the fingers' end.
void AddThumb(Cage& cage, Vec3 toward) {
    const int face = SideFacing(cage, {0, 0, 1});
    const Vec3 c = cage.Centre(face);
    cage.Extrude(face, c + Vec3{0, -1, 4} + toward * 2.0, {0.55, 0.7, 0.55});
    cage.Extrude(face, c + Vec3{0, -2, 10} + toward * 7.0, {0.75, 0.75, 0.75});
}

Cage BuildCage() {
    Cage cage;
    for (const Ring& r : kRings) {
        const double xs[8] = {-r.x, -r.m, r.m, r.x, r.x, r.m, -r.m, -r.x};
        const double zs[8] = {r.sideFront, r.front, r.front, r.sideFront, r.sideBack, r.back, r.back, r.sideBack};
        for (int k = 0; k < 8; ++k) cage.corners.push_back({xs[k], r.y, zs[k]});
    }
    auto at = [](int ring, int k) { return ring * 8 + (k % 8); };
    // Around each ring: the front left to right, then the back right to left.
    for (int r = 0; r + 1 < kRingCount; ++r)
        for (int k = 0; k < 8; ++k) cage.faces.push_back({at(r, k), at(r, k + 1), at(r + 1, k + 1), at(r + 1, k)});
    const int top = kRingCount - 1;
    const int bottomLeft = static_cast<int>(cage.faces.size());
    cage.faces.push_back({at(0, 0), at(0, 7), at(0, 6), at(0, 1)});
    cage.faces.push_back({at(0, 1), at(0, 6), at(0, 5), at(0, 2)});
    const int bottomRight = static_cast<int>(cage.faces.size());
    cage.faces.push_back({at(0, 2), at(0, 5), at(0, 4), at(0, 3)});
    cage.faces.push_back({at(top, 0), at(top, 1), at(top, 6), at(top, 7)});
    cage.faces.push_back({at(top, 1), at(top, 2), at(top, 5), at(top, 6)});
    cage.faces.push_back({at(top, 2), at(top, 3), at(top, 4), at(top, 5)});

    // The arms leave the sides between the chest and shoulder rings.
    const int leftSide = 3 * 8 + 7, rightSide = 3 * 8 + 3;
    for (const Step& s : kLeftArm) cage.Extrude(leftSide, s.centre, s.scale);
    AddThumb(cage, {-1, 0, 0});
    for (const Step& s : kRightArm) cage.Extrude(rightSide, s.centre, s.scale);
    AddThumb(cage, Normalize(Vec3{1, 0, -0.6}));
    for (const Step& s : kLeftLeg) cage.Extrude(bottomLeft, s.centre, s.scale);
    for (const Step& s : kLeftLeg) cage.Extrude(bottomRight, {-s.centre.x, s.centre.y, s.centre.z}, s.scale);
    return cage;
}

// ------------------------------------------------------------- the shaping

double Smooth(double edge0, double edge1, double x) {
    double t = std::clamp((x - edge0) / (edge1 - edge0), 0.0, 1.0);
    return t * t * (3 - 2 * t);
}
double Bump(double x, double y, double cx, double cy, double rx, double ry) {
    double dx = (x - cx) / rx, dy = (y - cy) / ry;
    return Exp(-(dx * dx + dy * dy));
}

// The relief the cage is too coarse to hold, laid on the smoothed surface:
// the face's nose, brow and chin, the chest, the shoulder blades, the spine
// and the buttocks, all as depth along z; then the hands broadened into
// flat mittens and the feet into wedges on flat soles.
void ShapeRelief(std::vector<Vec3>& points) {
    for (Vec3& p : points) {
        const double ax = std::fabs(p.x);
        if (p.y > kHeadFrom && p.z > 3) {
            // The nose: a ridge from the brow that stands out most at its
            // tip and ends in a rounded base above the mouth.
            double rise = Smooth(56, 45.5, p.y) * (1 - Smooth(45.5, 42.5, p.y) * 0.85);
            double width = 1.9 + 1.6 * Smooth(52, 44, p.y);
            p.z += 4.2 * rise * Exp(-(p.x / width) * (p.x / width)) * Smooth(3, 9, p.z);
            // The brow over each eye and the chin.
            p.z += 1.4 * Bump(ax, p.y, 7.5, 55.2, 4.5, 1.5) * Smooth(3, 8, p.z);
            p.z += 1.6 * Bump(p.x, p.y, 0, 37.5, 5, 2.8);
            // The mouth, a shallow line under the nose.
            p.z -= 0.5 * Bump(p.x, p.y, 0, 41.2, 3.5, 0.6);
        }
        if (p.y < 30 && p.y > -130 && ax < 40) {
            if (p.z > 0) p.z += 3.0 * Bump(ax, p.y, 11, 4, 8, 6);     // chest
            if (p.z < 0) {
                p.z -= 2.0 * Bump(ax, p.y, 12, 8, 7, 8);              // shoulder blades
                p.z += 1.2 * Bump(p.x, p.y, 0, -15, 2.5, 30);         // spine
                p.z -= 6.0 * Bump(ax, p.y, 12, -95, 10, 11);          // buttocks
                p.z += 2.5 * Bump(p.x, p.y, 0, -100, 2.2, 12);        // their cleft
            }
        }
    }
    // Hands: broad across and flat beyond the wrist, widest at the fingers.
    struct Hand {
        Vec3 wrist, tip;
    };
    const Hand hands[2] = {{{-139, -5, -21}, {-178, -8, -27}}, {{150, -1, -44}, {192, -5, -72}}};
    for (const Hand& h : hands) {
        const Vec3 axis = Normalize(h.tip - h.wrist);
        const double length = Length(h.tip - h.wrist);
        const Vec3 across = Normalize(Cross(axis, {0, 1, 0}));
        const Vec3 up = Cross(across, axis);
        for (Vec3& p : points) {
            Vec3 d = p - h.wrist;
            double along = Dot(d, axis) / length;
            if (along < -0.3) continue;
            double t = Smooth(-0.2, 0.5, along);
            double a = Dot(d, across), u = Dot(d, up);
            p = p + across * (a * 0.35 * t) + up * (u * -0.3 * t);
        }
    }
    // Feet: broader toward the toes, lower toward them, flat underneath.
    for (Vec3& p : points) {
        if (p.y > -270) continue;
        const double side = p.x < 0 ? -1 : 1;
        const double cx = side * 15;
        double t = Smooth(0, 40, p.z) * Smooth(-270, -290, p.y);
        p.x = cx + (p.x - cx) * (1 + 0.45 * t);
        const double sole = -311;
        if (p.y > sole) p.y = sole + (p.y - sole) * (1 - 0.35 * t);
        if (p.y < sole) p.y = sole + (p.y - sole) * 0.4;
    }
}

// --------------------------------------------------------- the triangle mesh

struct Surface {
    std::vector<Vec3> p;
    std::vector<std::array<int, 3>> t;

    std::map<std::pair<int, int>, int> DirectedEdges() const {
        std::map<std::pair<int, int>, int> e;
        for (int i = 0; i < static_cast<int>(t.size()); ++i)
            for (int k = 0; k < 3; ++k) e[{t[i][k], t[i][(k + 1) % 3]}] = i;
        return e;
    }
};

Surface Triangulate(const Cage& c) {
    Surface s;
    s.p = c.corners;
    for (const auto& q : c.faces) {
        // Split each quad along its shorter diagonal.
        if (Length(c.corners[q[0]] - c.corners[q[2]]) <= Length(c.corners[q[1]] - c.corners[q[3]])) {
            s.t.push_back({q[0], q[1], q[2]});
            s.t.push_back({q[0], q[2], q[3]});
        } else {
            s.t.push_back({q[0], q[1], q[3]});
            s.t.push_back({q[1], q[2], q[3]});
        }
    }
    return s;
}

// An eye socket: centre, the long axis toward the inner corner, the axis
// up and the semi-axes of the opening along them.
struct Socket {
    Vec3 centre, u, v;
    double a, b;
};
Socket SocketAt(double side) {
    // side -1: the socket at -x; +1: its mirror image.
    Socket s;
    s.centre = {side * 7.20, 50.55, 8.23};
    // The eye's own axes, mirrored for the socket at +x.
    s.u = {-side * kEyeAxisU.x, kEyeAxisU.y, kEyeAxisU.z};
    s.v = {-side * kEyeAxisV.x, kEyeAxisV.y, kEyeAxisV.z};
    s.a = 3.82;
    s.b = 2.01;
    return s;
}

// The socket's depth axis, out of the face.
Vec3 DepthAxis(const Socket& socket) {
    Vec3 w = Normalize(Cross(socket.u, socket.v));
    return w.z < 0 ? w * -1.0 : w;
}

// A point in the socket's own frame: along u and v in units of the
// opening's semi-axes, and its depth along w.
Vec3 SocketLocal(const Socket& socket, Vec3 w, Vec3 p) {
    Vec3 d = p - socket.centre;
    return Vec3{Dot(d, socket.u) / socket.a, Dot(d, socket.v) / socket.b, Dot(d, w)};
}

// Removes the triangles whose middles lie in the socket's opening.
void CutOpening(Surface& s, const Socket& socket, Vec3 w) {
    std::vector<std::array<int, 3>> kept;
    for (const auto& tri : s.t) {
        Vec3 c = (s.p[tri[0]] + s.p[tri[1]] + s.p[tri[2]]) * (1.0 / 3);
        Vec3 l = SocketLocal(socket, w, c);
        bool inside = l.x * l.x + l.y * l.y < 1.6 * 1.6 && std::fabs(l.z) < 9;
        if (!inside) kept.push_back(tri);
    }
    s.t = kept;
}

// The cut's edge, in the direction its triangles run along it, started at
// the top of the opening, where both loops run level, so the strip closes
// where it is regular. `earlier` holds the edges from before the cut, so
// openings cut before are not part of it. Empty when the edge is not one
// loop.
std::vector<int> OpeningEdge(const Surface& s, const Socket& socket, Vec3 w,
                             const std::set<std::pair<int, int>>& earlier) {
    std::map<int, int> next;
    auto directed = s.DirectedEdges();
    for (const auto& [e, tri] : directed)
        if (!directed.count({e.second, e.first}) && earlier.count({e.second, e.first})) next[e.first] = e.second;
    std::vector<int> outer;
    int start = next.begin()->first, at = start;
    do {
        outer.push_back(at);
        at = next.at(at);
    } while (at != start && outer.size() <= next.size());
    if (outer.size() != next.size()) return {};
    std::rotate(outer.begin(), std::max_element(outer.begin(), outer.end(), [&](int x, int y) {
                    return SocketLocal(socket, w, s.p[x]).y < SocketLocal(socket, w, s.p[y]).y;
                }),
                outer.end());
    return outer;
}

// The angles of the edge's points around the socket, unwrapped along the
// edge's own direction: one more than the points, the last the first's
// after a whole turn.
std::vector<double> UnwrappedAngles(const Surface& s, const Socket& socket, Vec3 w, const std::vector<int>& outer) {
    auto angle = [&](Vec3 p) {
        Vec3 l = SocketLocal(socket, w, p);
        return Atan2(l.y, l.x);
    };
    const int n = static_cast<int>(outer.size());
    std::vector<double> outerAngle(n + 1);
    outerAngle[0] = angle(s.p[outer[0]]);
    for (int i = 1; i <= n; ++i) {
        double a = angle(s.p[outer[i % n]]);
        while (a - outerAngle[i - 1] > kPi) a -= 2 * kPi;
        while (a - outerAngle[i - 1] < -kPi) a += 2 * kPi;
        outerAngle[i] = a;
    }
    return outerAngle;
}

// The rim: 19 new points evenly around the opening's outline, `step`
// radians apart from half a step past `first`.
std::vector<int> AddRim(Surface& s, const Socket& socket, double first, double step) {
    std::vector<int> inner;
    for (int j = 0; j < kLoopPoints; ++j) {
        double a = first + step * (j + 0.5);
        s.p.push_back(socket.centre + socket.u * (socket.a * Cos(a)) + socket.v * (socket.b * Sin(a)));
        inner.push_back(static_cast<int>(s.p.size()) - 1);
    }
    return inner;
}

// Joins the cut's edge to the rim by a strip. The edge is taken against its
// direction and the rim along the same sense, from the rim's point just
// before the edge's first one, always closing the shorter of the two next
// diagonals; a candidate that would face into the head is never taken.
void ZipStrip(Surface& s, Vec3 w, const std::vector<int>& outer, const std::vector<int>& rim) {
    const int n = static_cast<int>(outer.size());
    // inner[0] is the last rim point, then the rim in order.
    std::vector<int> inner = rim;
    inner.insert(inner.begin(), inner.back());
    auto facesOut = [&](int x, int y, int z) { return Dot(Cross(s.p[y] - s.p[x], s.p[z] - s.p[x]), w) > 0; };
    int i = 0, j = 0;
    while (i < n || j < kLoopPoints) {
        bool advanceOuter = j >= kLoopPoints;
        if (i < n && j < kLoopPoints) {
            bool outerOk = facesOut(outer[(i + 1) % n], outer[i], inner[j]);
            bool innerOk = facesOut(inner[j], inner[j + 1], outer[i % n]);
            advanceOuter = Length(s.p[outer[(i + 1) % n]] - s.p[inner[j]]) < Length(s.p[inner[j + 1]] - s.p[outer[i]]);
            if (advanceOuter != outerOk && outerOk != innerOk) advanceOuter = outerOk;
        }
        if (advanceOuter) {
            s.t.push_back({outer[(i + 1) % n], outer[i], inner[j]});
            ++i;
        } else {
            s.t.push_back({inner[j], inner[j + 1], outer[i % n]});
            ++j;
        }
    }
}

// Cuts the triangles around a socket away and rims the opening with a loop
// of 19 points on its outline, joined to the cut's edge by a strip. Empty
// when the cut's edge is not one loop.
std::vector<int> CutSocket(Surface& s, const Socket& socket) {
    const Vec3 w = DepthAxis(socket);
    std::set<std::pair<int, int>> earlier;
    for (const auto& [e, tri] : s.DirectedEdges()) earlier.insert(e);
    CutOpening(s, socket, w);
    const std::vector<int> outer = OpeningEdge(s, socket, w, earlier);
    if (outer.empty()) return {};
    const std::vector<double> outerAngle = UnwrappedAngles(s, socket, w, outer);
    // The rim runs round in the same sense as the edge.
    const double dir = outerAngle.back() > outerAngle.front() ? 1 : -1;
    const std::vector<int> rim = AddRim(s, socket, outerAngle.front(), dir * 2 * kPi / kLoopPoints);
    ZipStrip(s, w, outer, rim);
    return rim;
}

void RemoveUnused(Surface& s, std::vector<int>& keep) {
    std::vector<int> map(s.p.size(), -1);
    std::vector<Vec3> p;
    for (auto& tri : s.t)
        for (int& i : tri) {
            if (map[i] < 0) {
                map[i] = static_cast<int>(p.size());
                p.push_back(s.p[i]);
            }
            i = map[i];
        }
    for (int& k : keep) k = map[k];
    s.p = p;
}

// Splits the edge between triangles (a, b, c) and (b, a, d) at its middle.
void SplitEdge(Surface& s, int a, int b) {
    auto edges = s.DirectedEdges();
    int t0 = edges.at({a, b}), t1 = edges.at({b, a});
    auto third = [&](int t) {
        for (int k : s.t[t])
            if (k != a && k != b) return k;
        return -1;
    };
    int c = third(t0), d = third(t1);
    s.p.push_back((s.p[a] + s.p[b]) * 0.5);
    int m = static_cast<int>(s.p.size()) - 1;
    s.t[t0] = {a, m, c};
    s.t[t1] = {b, m, d};
    s.t.push_back({m, b, c});
    s.t.push_back({m, a, d});
}

// The points the body passes through at the back of its head (its first
// triangles) and at its lower back (its last one), with their texture
// coordinates.
struct Pinned {
    Vec3 p;
    double s, t;
};
const Pinned kHeadBack[5] = {
    {{-1.1099, 59.2426, -21.9594}, 0.4781, 0.9713},  // A
    {{3.2432, 59.0818, -21.7513}, 0.4811, 0.9713},   // B
    {{3.1470, 52.9688, -22.8813}, 0.4809, 0.9566},   // C
    {{-3.1464, 53.0990, -22.8813}, 0.4781, 0.9566},  // D
    {{-1.1339, 64.5705, -19.5614}, 0.4811, 0.9851},  // E
};
const Pinned kLowerBack[3] = {
    {{16.2192, -66.5550, -27.0415}, 0.5216, 0.6446},
    {{11.8963, -70.4216, -28.3847}, 0.5100, 0.6346},
    {{6.5500, -55.7100, -22.9882}, 0.5032, 0.6540},
};

// The triangle (a, b, c), as wound, whose corners lie nearest the targets.
std::array<int, 3> NearestTriangle(const Surface& s, const Vec3 (&want)[3], const std::set<int>& avoid) {
    double best = 1e30;
    std::array<int, 3> found{};
    for (const auto& tri : s.t)
        for (int r = 0; r < 3; ++r) {
            std::array<int, 3> c = {tri[r], tri[(r + 1) % 3], tri[(r + 2) % 3]};
            if (avoid.count(c[0]) || avoid.count(c[1]) || avoid.count(c[2])) continue;
            double d = 0;
            for (int k = 0; k < 3; ++k) {
                Vec3 e = s.p[c[k]] - want[k];
                d += Dot(e, e);
            }
            if (d < best) best = d, found = c;
        }
    return found;
}

int Opposite(const Surface& s, int a, int b) {
    for (const auto& tri : s.t)
        for (int k = 0; k < 3; ++k)
            if (tri[k] == a && tri[(k + 1) % 3] == b) return tri[(k + 2) % 3];
    return -1;
}

// Evens out the points around moved ones so no triangle folds over.
void Relax(Surface& s, const std::set<int>& fixed, Vec3 around, double radius, int rounds) {
    std::vector<std::set<int>> ring(s.p.size());
    for (const auto& tri : s.t)
        for (int k = 0; k < 3; ++k) {
            ring[tri[k]].insert(tri[(k + 1) % 3]);
            ring[tri[k]].insert(tri[(k + 2) % 3]);
        }
    for (int round = 0; round < rounds; ++round)
        for (size_t i = 0; i < s.p.size(); ++i) {
            if (fixed.count(static_cast<int>(i)) || Length(s.p[i] - around) > radius) continue;
            Vec3 mean;
            for (int j : ring[i]) mean = mean + s.p[j];
            mean = mean * (1.0 / ring[i].size());
            s.p[i] = s.p[i] * 0.5 + mean * 0.5;
        }
}

// Draws the points beyond `from` out (or in) so the outermost lands on `to`,
// along one axis; only points `within` the part concerned move, and pinned
// points stay.
template <typename Within>
void Reach(Surface& s, int axis, double from, double to, const std::set<int>& fixed, Within within) {
    double extreme = from;
    for (Vec3& p : s.p) {
        double v = Axis(p, axis);
        if (!within(p)) continue;
        if ((to > from && v > extreme) || (to < from && v < extreme)) extreme = v;
    }
    for (size_t i = 0; i < s.p.size(); ++i) {
        if (fixed.count(static_cast<int>(i)) || !within(s.p[i])) continue;
        double& v = Axis(s.p[i], axis);
        if ((to > from && v > from) || (to < from && v < from)) v = from + (v - from) * (to - from) / (extreme - from);
    }
}

// Where a strip triangle at a socket's corner turns into the head, turns
// the diagonal it shares with a neighbour, so both face out of the socket.
void FlipInwardStripTriangles(Surface& s, const std::set<int>& rim) {
    auto facing = [&](const std::array<int, 3>& t) {
        Vec3 c = (s.p[t[0]] + s.p[t[1]] + s.p[t[2]]) * (1.0 / 3);
        const Vec3 w = DepthAxis(SocketAt(c.x < 0 ? -1 : 1));
        return Dot(Cross(s.p[t[1]] - s.p[t[0]], s.p[t[2]] - s.p[t[0]]), w);
    };
    for (size_t i = 0; i < s.t.size(); ++i) {
        const auto tri = s.t[i];
        if (!rim.count(tri[0]) && !rim.count(tri[1]) && !rim.count(tri[2])) continue;
        if (facing(tri) > 0) continue;
        for (int k = 0; k < 3; ++k) {
            int a = tri[k], b = tri[(k + 1) % 3], c = tri[(k + 2) % 3];
            if (rim.count(a) && rim.count(b)) continue;
            for (size_t j = 0; j < s.t.size(); ++j) {
                const auto& o = s.t[j];
                int r = o[0] == b ? 0 : o[1] == b ? 1 : o[2] == b ? 2 : -1;
                if (r < 0 || o[(r + 1) % 3] != a) continue;
                int d = o[(r + 2) % 3];
                std::array<int, 3> first = {c, a, d}, second = {d, b, c};
                if (facing(first) > 0 && facing(second) > 0) {
                    s.t[i] = first;
                    s.t[j] = second;
                    k = 3;
                }
                break;
            }
        }
    }
}

// Presses the face back around a socket toward the opening's depth, so it
// falls to the rim in a shallow hollow rather than a deep funnel, and keeps
// every point of it outside the rim.
void HollowAroundSocket(Surface& s, const std::set<int>& fixed, const Socket& socket, double side) {
    const Vec3 w = DepthAxis(socket);
    for (size_t i = 0; i < s.p.size(); ++i) {
        if (fixed.count(static_cast<int>(i))) continue;
        Vec3 d = s.p[i] - socket.centre;
        double depth = Dot(d, w), lu = Dot(d, socket.u) / socket.a, lv = Dot(d, socket.v) / socket.b;
        double r = std::sqrt(lu * lu + lv * lv);
        if (depth <= 0 || depth > 9 || r > 2.6 || s.p[i].x * side <= 0) continue;
        double f = r <= 1 ? 1 : (2.6 - r) / 1.6;
        f = f * f * (3 - 2 * f);
        s.p[i] = s.p[i] - w * (depth * f * 0.85);
    }
    Relax(s, fixed, socket.centre, 10, 6);
    // Nothing of the face may slide over the rim into the opening.
    for (size_t i = 0; i < s.p.size(); ++i) {
        if (fixed.count(static_cast<int>(i))) continue;
        Vec3 d = s.p[i] - socket.centre;
        double lu = Dot(d, socket.u) / socket.a, lv = Dot(d, socket.v) / socket.b;
        double r = std::sqrt(lu * lu + lv * lv);
        if (std::fabs(Dot(d, w)) > 9 || r >= 1.45) continue;
        double grow = 1.45 / std::max(r, 1e-6) - 1;
        s.p[i] = s.p[i] + socket.u * (lu * socket.a * grow) + socket.v * (lv * socket.b * grow);
    }
}

// The points of the first and last triangles: the head's back
// (A, B, C, D, E, as triangles (A, B, C), (C, D, A) and (E, B, A)) and the
// lower back.
struct PinnedPoints {
    std::array<int, 5> head;
    std::array<int, 3> last;
};

// Sets the first and last triangles' points on the nearest fitting
// triangles and evens out the surface around them; the pinned points join
// `fixed`.
PinnedPoints PinHeadAndBackPoints(Surface& s, std::set<int>& fixed) {
    PinnedPoints pins;
    const Vec3 abc[3] = {kHeadBack[0].p, kHeadBack[1].p, kHeadBack[2].p};
    std::array<int, 3> head = NearestTriangle(s, abc, fixed);
    int a = head[0], b = head[1], c = head[2];
    pins.head = {a, b, c, Opposite(s, a, c), Opposite(s, b, a)};
    for (int k = 0; k < 5; ++k) {
        s.p[pins.head[k]] = kHeadBack[k].p;
        fixed.insert(pins.head[k]);
    }
    Relax(s, fixed, kHeadBack[0].p, 22, 20);
    const Vec3 low[3] = {kLowerBack[0].p, kLowerBack[1].p, kLowerBack[2].p};
    pins.last = NearestTriangle(s, low, fixed);
    for (int k = 0; k < 3; ++k) {
        s.p[pins.last[k]] = kLowerBack[k].p;
        fixed.insert(pins.last[k]);
    }
    Relax(s, fixed, kLowerBack[0].p, 24, 6);
    return pins;
}

// Makes up the count by splitting the longest edges away from the pinned
// points and the sockets, whose strips stay as zipped.
void SplitToCount(Surface& s, const std::set<int>& fixed) {
    while (static_cast<int>(s.p.size()) < kPositions) {
        double longest = 0;
        std::pair<int, int> pick{-1, -1};
        for (const auto& [edge, tri] : s.DirectedEdges()) {
            if (edge.first > edge.second || fixed.count(edge.first) || fixed.count(edge.second)) continue;
            Vec3 mid = (s.p[edge.first] + s.p[edge.second]) * 0.5;
            if (Length(mid - SocketAt(-1).centre) < 9 || Length(mid - SocketAt(1).centre) < 9) continue;
            double l = Length(s.p[edge.first] - s.p[edge.second]);
            if (l > longest) longest = l, pick = edge;
        }
        SplitEdge(s, pick.first, pick.second);
    }
}

// The figure's bounds: the outermost points of the hands, feet, head and
// toes are drawn out (or in) to them.
const Vec3 kBoundsLow = {-177.9974, -314.5937, -78.1620};
const Vec3 kBoundsHigh = {194.3376, 69.9743, 46.8852};
// The head's front, the tip of the nose, and its sides.
constexpr double kHeadFront = 16.11, kHeadSide = 17.71;
void ReachBounds(Surface& s, const std::set<int>& fixed) {
    auto any = [](Vec3) { return true; };
    auto feet = [](Vec3 p) { return p.y < -250; };
    auto head = [](Vec3 p) { return p.y > kHeadFrom; };
    Reach(s, 0, -160, kBoundsLow.x, fixed, any);
    Reach(s, 0, 175, kBoundsHigh.x, fixed, any);
    Reach(s, 1, -300, kBoundsLow.y, fixed, feet);
    Reach(s, 1, 60, kBoundsHigh.y, fixed, head);
    Reach(s, 2, -55, kBoundsLow.z, fixed, [](Vec3 p) { return p.x > 100; });
    Reach(s, 2, 20, kBoundsHigh.z, fixed, feet);
    Reach(s, 2, 12, kHeadFront, fixed, head);
}

// ------------------------------------------------------- the band's seat

// The distance from p to the surface, negative inside it (the side the
// nearest triangle's winding faces away from).
double SignedDistance(const Surface& s, Vec3 p, Vec3& nearest) {
    double best = 1e300;
    Vec3 side;
    for (const auto& t : s.t) {
        Vec3 q = p - FromTriangle(p, s.p[t[0]], s.p[t[1]], s.p[t[2]]);
        double d = Length(p - q);
        if (d < best - 1e-9) {
            best = d;
            nearest = q;
            side = Cross(s.p[t[1]] - s.p[t[0]], s.p[t[2]] - s.p[t[0]]);
        } else if (d < best + 1e-9) {
            side = side + Normalize(Cross(s.p[t[1]] - s.p[t[0]], s.p[t[2]] - s.p[t[0]]));
        }
    }
    return Dot(p - nearest, side) < 0 ? -best : best;
}

// Spreads a change at `at` smoothly over the surface around it: calls
// `add(i, w)` for each point i within twice `radius` of it, the pinned
// ones excepted, with the Gaussian weight w of its distance.
template <typename Add>
void SpreadAround(const Surface& s, const std::set<int>& fixed, Vec3 at, double radius, Add add) {
    for (size_t i = 0; i < s.p.size(); ++i) {
        const double r = Length(s.p[i] - at);
        if (r > 2 * radius || fixed.count(static_cast<int>(i))) continue;
        add(i, Exp(-(r / radius) * (r / radius)));
    }
}

// Area-weighted vertex normals of the surface.
std::vector<Vec3> VertexNormals(const Surface& s) {
    std::vector<Vec3> n = AreaWeightedNormalSums(s.p, s.t);
    for (Vec3& v : n) v = Normalize(v);
    return n;
}

// The band at the hips lies on the body: its inner face rests on the skin
// over the front and the +x hip, the cord stands a little off the back and
// the -x side, and the free end stands off the -x hip. The body's skin
// there is drawn out or pressed in, smoothly, until each band point sits at
// its distance.
void SeatTheBand(Surface& s, const std::set<int>& fixed, const std::vector<BandPoint>& band) {
    struct Goal {
        Vec3 p;
        double low, high;  // the distance wanted from the skin
    };
    std::vector<Goal> goals;
    for (const BandPoint& b : band) {
        if (b.i == 0 && b.j == 3 && b.k == 1) {
            goals.push_back({b.p, kFreeEndDistance, kFreeEndDistance});
        } else if (b.j == 0 && b.i >= 3 && b.i <= 9) {
            goals.push_back({b.p, 0.6, 1.6});
        } else if (b.j == 0 && b.i >= 10) {
            goals.push_back({b.p, 3.4, 4.6});
        } else {
            goals.push_back({b.p, 1.2, 1e9});
        }
    }
    const double radius = 7;
    for (int round = 0; round < 40; ++round) {
        std::vector<Vec3> normal = VertexNormals(s);
        std::vector<double> push(s.p.size(), 0), weight(s.p.size(), 0);
        for (const Goal& g : goals) {
            Vec3 nearest;
            double d = SignedDistance(s, g.p, nearest);
            double error = d < g.low ? d - g.low : d > g.high ? d - g.high : 0;
            if (error == 0) continue;
            SpreadAround(s, fixed, nearest, radius, [&](size_t i, double w) {
                push[i] += w * error;
                weight[i] += w;
            });
        }
        for (size_t i = 0; i < s.p.size(); ++i)
            if (weight[i] > 0) s.p[i] = s.p[i] + normal[i] * (0.6 * push[i] / std::max(weight[i], 1.0));
    }
}

// The hair's outer surface seen from the middle of the head: how far out
// along a ray from there its outermost crossing lies.
class HairCover {
public:
    static constexpr Vec3 kCentre = kHeadMiddle;
    // How far inside the hair's outer surface the skin is drawn.
    static constexpr double kUnder = 1.0;
    // The hair hangs no lower over the skin; the jaw and neck are left alone.
    static constexpr double kLowest = kHairLowest;

    explicit HairCover(std::vector<std::array<Vec3, 3>> hair) : hair_(std::move(hair)) {}

    // The distance from the centre to the outermost crossing along `dir`
    // (unit), or -1 where the ray misses the hair.
    double Outer(Vec3 dir) const {
        double best = -1;
        for (const auto& tri : hair_) {
            Vec3 e1 = tri[1] - tri[0], e2 = tri[2] - tri[0], h = Cross(dir, e2);
            double det = Dot(e1, h);
            if (std::fabs(det) < 1e-12) continue;
            Vec3 q = kCentre - tri[0];
            double u = Dot(q, h) / det;
            if (u < 0 || u > 1) continue;
            Vec3 c = Cross(q, e1);
            double v = Dot(dir, c) / det;
            if (v < 0 || u + v > 1) continue;
            best = std::max(best, Dot(e2, c) / det);
        }
        return best;
    }

    // The radial move that brings a skin point at p to `under` inside the
    // hair; zero where it is there already, where the ray misses the hair,
    // and on the parts of the head the hair leaves bare.
    Vec3 Tuck(Vec3 p, double under = kUnder) const {
        if (!HairMustCover(p)) return {};
        const Vec3 dir = Normalize(p - kCentre);
        const double reach = Outer(dir), at = Length(p - kCentre);
        if (reach < 0 || at < reach - under) return {};
        return dir * (reach - under - at);
    }

private:
    std::vector<std::array<Vec3, 3>> hair_;
};

// The hair covers the top, the sides and the back of the head: wherever a
// line from the middle of the head out through the skin meets the hair, the
// skin stays inside the hair's outer surface. Skin that would show through
// is drawn in under it, and its surroundings follow smoothly.
void TuckUnderHair(Surface& s, const std::set<int>& fixed, const HairCover& hair) {
    for (int round = 0; round < 6; ++round) {
        std::vector<Vec3> move(s.p.size());
        bool any = false;
        for (size_t i = 0; i < s.p.size(); ++i) {
            if (fixed.count(static_cast<int>(i))) continue;
            move[i] = hair.Tuck(s.p[i]);
            any = any || Length(move[i]) > 0;
        }
        if (!any) break;
        // Spread each move over the neighbourhood so no crease forms.
        std::vector<Vec3> spread(s.p.size());
        std::vector<double> weight(s.p.size(), 0);
        for (size_t i = 0; i < s.p.size(); ++i) {
            if (Length(move[i]) == 0) continue;
            SpreadAround(s, fixed, s.p[i], 3, [&](size_t j, double w) {
                spread[j] = spread[j] + move[i] * w;
                weight[j] += w;
            });
        }
        for (size_t j = 0; j < s.p.size(); ++j)
            if (weight[j] > 0) s.p[j] = s.p[j] + spread[j] * (1.0 / std::max(weight[j], 1.0));
    }
}

// The whole figure's box and the head's, whose sides the points that hold
// them keep and no other point may pass.
struct HeadBounds {
    Vec3 lo, hi, headLo, headHi;
};
HeadBounds BoundsOf(const Surface& s) {
    HeadBounds b{s.p[0], s.p[0], {}, {}};
    bool inHead = false;
    for (Vec3 p : s.p) {
        b.lo = {std::min(b.lo.x, p.x), std::min(b.lo.y, p.y), std::min(b.lo.z, p.z)};
        b.hi = {std::max(b.hi.x, p.x), std::max(b.hi.y, p.y), std::max(b.hi.z, p.z)};
        if (p.y <= kHeadFrom) continue;
        // The head's box starts from its first point (its y is not kept).
        if (!inHead) b.headLo = b.headHi = {p.x, 0, p.z};
        inHead = true;
        b.headLo = {std::min(b.headLo.x, p.x), 0, std::min(b.headLo.z, p.z)};
        b.headHi = {std::max(b.headHi.x, p.x), 0, std::max(b.headHi.z, p.z)};
    }
    return b;
}

// The points the smoothing under the hair leaves where they are: the pinned
// ones, those below the head and those that hold one of the bounds.
std::vector<bool> Staying(const Surface& s, const std::set<int>& fixed, const HeadBounds& b) {
    std::vector<bool> stays(s.p.size(), false);
    for (size_t i = 0; i < s.p.size(); ++i) {
        const Vec3 p = s.p[i];
        stays[i] = fixed.count(static_cast<int>(i)) || p.y < kHeadFrom || p.x == b.lo.x || p.x == b.hi.x ||
                   p.y == b.lo.y || p.y == b.hi.y || p.z == b.lo.z || p.z == b.hi.z || p.x == b.headLo.x ||
                   p.x == b.headHi.x || p.z == b.headLo.z || p.z == b.headHi.z;
    }
    return stays;
}

// The most rounds the smoothing of folds under the hair takes.
constexpr int kUnfoldRounds = 400;

// The tuck's moves follow the hair's shape, and wherever it dents or
// creases they pull a point in further than its neighbours, so a triangle
// there can turn over (face away from the smooth normal at one of its
// corners), and a change of the hair by half a unit moves where, whatever
// the spreading. So the folds are smoothed out afterwards, in rounds until
// none is left: each point of a turned (or nearly turned) triangle and, the
// longer a fold resists, a wider ring around it moves halfway to the mean of
// its neighbours, then back under the hair if that carried it out. Points
// that hold one of the figure's bounds stay, so do the pinned ones. False
// when a triangle is still turned over after the last round.
bool UnfoldUnderHair(Surface& s, const std::set<int>& fixed, const HairCover& hair) {
    // The least cosine between a triangle and its corners' smooth normals
    // (summed by area, which takes no angle from the C library), about 78
    // degrees: some room short of the fold itself, so that rounding the
    // stored positions to four decimals, or the angle-weighted normals
    // stored in the end, cannot turn one over again.
    constexpr double kLeastCosine = 0.2;
    const size_t n = s.p.size();
    std::vector<std::set<int>> ring(n);
    for (const auto& tri : s.t)
        for (int k = 0; k < 3; ++k) {
            ring[tri[k]].insert(tri[(k + 1) % 3]);
            ring[tri[k]].insert(tri[(k + 2) % 3]);
        }
    const HeadBounds bounds = BoundsOf(s);
    const Vec3 lo = bounds.lo, hi = bounds.hi, headLo = bounds.headLo, headHi = bounds.headHi;
    const std::vector<bool> stays = Staying(s, fixed, bounds);
    const bool maySettle = MaySettle();
    // The widening of the head's sides and top after the tuck can carry
    // skin out through the hair again; it goes back under, and the rounds
    // below smooth out whatever that turns over.
    for (size_t i = 0; i < n; ++i) {
        const Vec3 move = hair.Tuck(s.p[i]);
        if (!stays[i] && Length(move) > HairCover::kUnder) s.p[i] = s.p[i] + move;
    }
    for (int round = 0; round < kUnfoldRounds; ++round) {
        const std::vector<Vec3> normal = VertexNormals(s);
        std::set<int> moving;
        for (const auto& tri : s.t) {
            Vec3 p[3];
            for (int k = 0; k < 3; ++k) p[k] = s.p[tri[k]];
            if (std::max({p[0].y, p[1].y, p[2].y}) <= HairCover::kLowest) continue;
            const Vec3 face = Normalize(Cross(p[1] - p[0], p[2] - p[0]));
            bool turned = false;
            for (int c : tri) turned = turned || Dot(face, normal[c]) < kLeastCosine;
            if (turned) moving.insert(tri.begin(), tri.end());
        }
        if (moving.empty() && maySettle) return true;
        // At most four rings: a fold held by a pinned or bound point must
        // not flatten the whole head around it.
        for (int grow = 0; grow < std::min(round / 20, 4); ++grow) {
            std::set<int> wider = moving;
            for (int i : moving) wider.insert(ring[i].begin(), ring[i].end());
            moving.swap(wider);
        }
        std::vector<Vec3> next = s.p;
        for (int i : moving) {
            if (stays[i]) continue;
            Vec3 mean;
            for (int j : ring[i]) mean = mean + s.p[j];
            Vec3 p = s.p[i] * 0.5 + mean * (0.5 / ring[i].size());
            p = p + hair.Tuck(p);
            p = {std::clamp(p.x, lo.x, hi.x), std::min(p.y, hi.y), std::clamp(p.z, lo.z, hi.z)};
            if (p.y > kHeadFrom) p = {std::clamp(p.x, headLo.x, headHi.x), p.y, std::clamp(p.z, headLo.z, headHi.z)};
            next[i] = p;
        }
        s.p.swap(next);
    }
    return false;
}

// Calls `at` with each point of a grid of `steps` steps along a side of the
// triangle (a, b, c).
template <typename At>
void ForEachGridPoint(Vec3 a, Vec3 b, Vec3 c, int steps, At at) {
    for (int i = 0; i <= steps; ++i)
        for (int j = 0; i + j <= steps; ++j) {
            const int k = steps - i - j;
            at((a * i + b * j + c * k) * (1.0 / steps));
        }
}

// A triangle is flat and the hair's outer surface is not: where the hair
// dips between the corners of a triangle of skin, the triangle shows
// through it though every corner lies under it, and where the hair creases
// the dip can be a speck a fraction of a unit across. So each triangle of
// the head is first scanned on a coarse grid of kScanSteps steps along a
// side; one that comes within kNear of the hair's outer surface there is
// looked at across its face on a fine grid of kCoverSteps steps, and where
// a point of it lies less than kUnderBetween inside the hair, the
// triangle's corners are drawn in along their own rays from the middle of
// the head by as much as that point needs, the points that stay excepted.
// False when every point of every triangle lies under the hair.
bool TuckTrianglesUnderHair(Surface& s, const std::vector<bool>& stays, const HairCover& hair) {
    constexpr int kScanSteps = 6, kCoverSteps = 40;
    constexpr double kNear = 0.5, kUnderBetween = 0.15;
    std::vector<double> need(s.p.size(), 0);
    bool any = false;
    for (const auto& tri : s.t) {
        const Vec3 a = s.p[tri[0]], b = s.p[tri[1]], c = s.p[tri[2]];
        if (std::max({a.y, b.y, c.y}) < HairCover::kLowest) continue;
        bool near = false;
        ForEachGridPoint(a, b, c, kScanSteps, [&](Vec3 p) { near = near || Length(hair.Tuck(p, kNear)) > 0; });
        if (!near) continue;
        ForEachGridPoint(a, b, c, kCoverSteps, [&](Vec3 p) {
            const double depth = Length(hair.Tuck(p, kUnderBetween));
            if (depth == 0) return;
            any = true;
            for (int q : tri) need[q] = std::max(need[q], depth);
        });
    }
    for (size_t i = 0; i < s.p.size(); ++i)
        if (need[i] > 0 && !stays[i]) s.p[i] = s.p[i] - Normalize(s.p[i] - HairCover::kCentre) * need[i];
    return any;
}

// Box projection: a triangle takes the axis its face looks along most, and
// the picture spans the figure's extent on the other two axes.
void BoxProjection(const Mesh& mesh, int i0, int i1, int i2, Corner (&corners)[3]) {
    const Vec3 lo = kBoundsLow, hi = kBoundsHigh;
    Vec3 n = Cross(mesh.positions[i1] - mesh.positions[i0], mesh.positions[i2] - mesh.positions[i0]);
    double m[3] = {std::fabs(n.x), std::fabs(n.y), std::fabs(n.z)};
    int axis = m[0] >= m[1] && m[0] >= m[2] ? 0 : m[1] >= m[2] ? 1 : 2;
    bool positive = Axis(n, axis) > 0;
    const int idx[3] = {i0, i1, i2};
    for (int k = 0; k < 3; ++k) {
        Vec3 p = mesh.positions[idx[k]];
        double x = (p.x - lo.x) / (hi.x - lo.x), y = (p.y - lo.y) / (hi.y - lo.y), z = (p.z - lo.z) / (hi.z - lo.z);
        double u = 0, v = 0;
        if (axis == 0) u = positive ? 1 - z : z, v = 1 - y;
        if (axis == 1) u = x, v = positive ? z : 1 - z;
        if (axis == 2) u = positive ? x : 1 - x, v = 1 - y;
        corners[k] = {idx[k], 0.0005 + 0.9958 * u, 0.0005 + 0.999 * v, {}};
    }
}

// The triangle list in emission order: the head's back first, the lower
// back last, everything else between, with smooth normals of its own.
Mesh Emit(const Surface& s, const PinnedPoints& pins) {
    Mesh mesh;
    for (Vec3 p : s.p) mesh.positions.push_back({Round4(p.x), Round4(p.y), Round4(p.z)});
    const auto [a, b, c, d, e] = pins.head;
    auto pinned = [](int i, const Pinned& p) { return Corner{i, p.s, p.t, {}}; };
    mesh.Add(pinned(a, kHeadBack[0]), pinned(b, kHeadBack[1]), pinned(c, kHeadBack[2]));
    mesh.Add(pinned(c, kHeadBack[2]), pinned(d, kHeadBack[3]), pinned(a, kHeadBack[0]));
    mesh.Add(pinned(e, kHeadBack[4]), pinned(b, kHeadBack[1]), pinned(a, kHeadBack[0]));
    auto same = [](const std::array<int, 3>& t, int x, int y, int z) {
        for (int r = 0; r < 3; ++r)
            if (t[r] == x && t[(r + 1) % 3] == y && t[(r + 2) % 3] == z) return true;
        return false;
    };
    const auto& last = pins.last;
    for (const auto& t : s.t) {
        if (same(t, a, b, c) || same(t, c, d, a) || same(t, e, b, a) || same(t, last[0], last[1], last[2])) continue;
        Corner corners[3];
        BoxProjection(mesh, t[0], t[1], t[2], corners);
        mesh.Add(corners[0], corners[1], corners[2]);
    }
    mesh.Add(pinned(last[0], kLowerBack[0]), pinned(last[1], kLowerBack[1]), pinned(last[2], kLowerBack[2]));
    SetMappedFrameNormals(mesh, Mat3{});
    return mesh;
}

bool BuildBody(Mesh& mesh, std::string& failure) {
    // The band and the hair the body lies against.
    std::vector<BandPoint> band;
    if (!HipBandPoints(band, failure)) return Fail(failure, "the hip band: " + failure);
    Cage smooth = SubdivideQuads(SubdivideQuads(BuildCage()));
    if (smooth.faces.empty()) return Fail(failure, "subdividing the cage: it is not closed");
    ShapeRelief(smooth.corners);
    Surface s = Triangulate(smooth);
    std::vector<int> rims;
    for (double side : {-1.0, 1.0}) {
        std::vector<int> rim = CutSocket(s, SocketAt(side));
        if (rim.empty()) return Fail(failure, "cutting an eye socket: the cut's edge is not one loop");
        rims.insert(rims.end(), rim.begin(), rim.end());
    }
    RemoveUnused(s, rims);
    std::set<int> fixed(rims.begin(), rims.end());
    for (double side : {-1.0, 1.0}) HollowAroundSocket(s, fixed, SocketAt(side), side);
    const PinnedPoints pins = PinHeadAndBackPoints(s, fixed);
    SplitToCount(s, fixed);
    ReachBounds(s, fixed);
    SeatTheBand(s, fixed, band);
    const HairCover hair(HairTriangles());
    TuckUnderHair(s, fixed, hair);
    // The head's sides, under the broad fall of the hair over the ears,
    // reach the head's full width.
    auto head = [](Vec3 p) { return p.y > kHeadFrom && p.y < 52; };
    Reach(s, 0, -14, -kHeadSide, fixed, head);
    Reach(s, 0, 14, kHeadSide, fixed, head);
    Reach(s, 1, 60, kBoundsHigh.y, fixed, [](Vec3 p) { return p.y > kHeadFrom; });
    FlipInwardStripTriangles(s, std::set<int>(rims.begin(), rims.end()));
    const std::string stillTurned = "smoothing the skin under the hair: triangles of the head still turned over after " +
                                    std::to_string(kUnfoldRounds) + " rounds";
    if (!UnfoldUnderHair(s, fixed, hair)) return Fail(failure, stillTurned);
    // Drawing triangles in under the hair can turn one over, and smoothing
    // it out can carry another out again: in turns until both hold.
    constexpr int kCoverRounds = 20;
    const bool maySettle = MaySettle();
    for (int round = 0; TuckTrianglesUnderHair(s, Staying(s, fixed, BoundsOf(s)), hair) || !maySettle; ++round) {
        if (round == kCoverRounds)
            return Fail(failure, "drawing the skin under the hair: it still shows through after " +
                                     std::to_string(kCoverRounds) + " rounds");
        if (!UnfoldUnderHair(s, fixed, hair)) return Fail(failure, stillTurned);
    }
    mesh = Emit(s, pins);
    if (static_cast<int>(mesh.positions.size()) != kPositions ||
        mesh.triangles.size() != 2 * kPositions - 2 * kLoopPoints)
        return Fail(failure, "emitting the triangles: " + std::to_string(mesh.positions.size()) + " positions and " +
                                 std::to_string(mesh.triangles.size()) + " triangles");
    return true;
}

const Registration kRegistration("body", BuildBody);

}  // namespace
}  // namespace tools::meshgen
