#include "tools/morphgen/morph_design.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "tools/meshgen/maths.h"
#include "tools/meshgen/table.h"

namespace tools::morphgen {

namespace {

using tools::meshgen::AreaWeightedNormalSums;
using tools::meshgen::Cross;
using tools::meshgen::Dot;
using tools::meshgen::Round4HalfAway;
using tools::meshgen::Vec3;

// A position as the table stores it.
Vec3 Point(const std::array<double, 3>& p) { return {p[0], p[1], p[2]}; }

// Shape A's box section, the same for every ring: x from -14.955 to 15.2945,
// z from -9.7169 to 10.2051.
constexpr double kCentreXA = 0.16975;
constexpr double kHalfWidthA = 15.12475;
constexpr double kCentreZA = 0.2441;
constexpr double kHalfDepthA = 9.961;
// Shape B's rings share one depth centre.
constexpr double kCentreZB = -0.03205;

// One ring of the tube. Its vertices run round the section from the
// right-back corner: right wall (sideR vertices), right-front corner, front
// wall, left-front corner, left wall (sideL), left-back corner, back wall.
// On a pinched ring the back wall holds 2 front + 1 vertices, so every front
// vertex has a back twin at the same x and two neighbouring pinches never
// bring two edges together; pinched rings are never neighbours, so no edge
// joins two pinches either.
struct RingSpec {
    bool pinched;
    int sideR, sideL, front, back;
    double yA, yB;
    double centreXB, halfWidthB, halfDepthB;
    // How far a pinched pair moves along y, in each shape.
    double sagA, sagB;
};

// 35 + 16 + 45 + 16 + 34 = 146 vertices; the open ends hold 35 + 34 = 69
// border edges, the four bands 223 triangles; the pinched rings 10 + 13 + 9
// = 32 pairs.
constexpr RingSpec kRings[5] = {
    {true, 0, 0, 10, 21, -29.9942, -13.8602, 0.0, 19.5302, 12.89685, 0.0, 0.0},
    {false, 1, 1, 5, 5, -6.0, -7.0, 0.0, 30.0, 9.0, 0.0, 0.0},
    {true, 1, 0, 13, 27, 18.0472, 1.2779, -3.0, 40.534, 6.0, -3.9432, 3.6893},
    {false, 1, 1, 5, 5, 24.5, 7.0, 0.0, 32.0, 9.0, 0.0, 0.0},
    {true, 1, 1, 9, 19, 30.0176, 13.4195, 0.0, 29.38, 12.89685, 0.0, 0.0},
};
constexpr int kRingCount = 5;

enum class Wall { Corner, Right, Front, Left, Back };

struct RingVertex {
    int ring;
    Wall wall;
    int slot;     // 1-based place along its wall
    double u;     // place round the section, 0 to 1, by arc length in shape A
    double xA, zA;
    double s;     // texture s: 0 to 1 and back round the section
};

struct Builder {
    std::vector<RingVertex> rv;
    std::vector<std::vector<int>> rings;
    std::vector<std::array<int, 3>> tris;
    std::vector<int> pinchOf;  // partner index or -1

    void BuildRings() {
        const double a = kHalfWidthA, b = kHalfDepthA;
        const double perimeter = 4.0 * a + 4.0 * b;
        for (int k = 0; k < kRingCount; ++k) {
            const RingSpec& r = kRings[k];
            std::vector<int> ids;
            auto add = [&](Wall w, int slot, double x, double z, double arc, double s) {
                ids.push_back(static_cast<int>(rv.size()));
                rv.push_back({k, w, slot, arc / perimeter, x, z, s});
            };
            add(Wall::Corner, 0, a, -b, 0.0, 0.0);
            for (int j = 1; j <= r.sideR; ++j) {
                double z = -b + 2.0 * b * j / (r.sideR + 1);
                add(Wall::Right, j, a, z, z + b, (z + b) / (2.0 * b));
            }
            add(Wall::Corner, 1, a, b, 2.0 * b, 1.0);
            for (int j = 1; j <= r.front; ++j) {
                double x = a - 2.0 * a * j / (r.front + 1);
                add(Wall::Front, j, x, b, 2.0 * b + (a - x), (x + a) / (2.0 * a));
            }
            add(Wall::Corner, 2, -a, b, 2.0 * b + 2.0 * a, 0.0);
            for (int j = 1; j <= r.sideL; ++j) {
                double z = b - 2.0 * b * j / (r.sideL + 1);
                add(Wall::Left, j, -a, z, 2.0 * b + 2.0 * a + (b - z), (b - z) / (2.0 * b));
            }
            add(Wall::Corner, 3, -a, -b, 4.0 * b + 2.0 * a, 1.0);
            for (int j = 1; j <= r.back; ++j) {
                double x = -a + 2.0 * a * j / (r.back + 1);
                add(Wall::Back, j, x, -b, 4.0 * b + 2.0 * a + (x + a), (a - x) / (2.0 * a));
            }
            rings.push_back(ids);
        }
        pinchOf.assign(rv.size(), -1);
    }

    // Joins two rings into a band, always advancing the ring whose next
    // vertex comes first round the section, so corners meet corners.
    void Stitch(const std::vector<int>& lo, const std::vector<int>& up) {
        size_t i = 0, j = 0;
        const size_t nl = lo.size(), nu = up.size();
        while (i < nl || j < nu) {
            double nextLo = i + 1 < nl ? rv[lo[i + 1]].u : 1.0;
            double nextUp = j + 1 < nu ? rv[up[j + 1]].u : 1.0;
            if (i < nl && (j >= nu || nextLo <= nextUp)) {
                tris.push_back({lo[i], lo[(i + 1) % nl], up[j % nu]});
                ++i;
            } else {
                tris.push_back({lo[i % nl], up[(j + 1) % nu], up[j]});
                ++j;
            }
        }
    }

    void BuildBands() {
        for (int k = 0; k + 1 < kRingCount; ++k) Stitch(rings[k], rings[k + 1]);
    }
};

// Union of pinched pairs: the position each vertex ends up sharing.
std::vector<int> PositionIds(const std::vector<int>& pinchOf) {
    std::vector<int> id(pinchOf.size());
    for (size_t v = 0; v < id.size(); ++v)
        id[v] = pinchOf[v] >= 0 ? std::min<int>(static_cast<int>(v), pinchOf[v]) : static_cast<int>(v);
    return id;
}

// A pinch is allowed when no triangle collapses and no two edges of the
// surface come to lie on the same pair of positions: the pairs touch only at
// single points, so the surface keeps every edge it has.
bool PinchesAreClean(const std::vector<std::array<int, 3>>& tris, const std::vector<int>& pinchOf) {
    std::vector<int> id = PositionIds(pinchOf);
    std::map<std::pair<int, int>, std::pair<int, int>> seen;
    for (const auto& t : tris) {
        for (int c = 0; c < 3; ++c) {
            int v = t[c], w = t[(c + 1) % 3];
            if (id[v] == id[w]) return false;
            std::pair<int, int> byPos = std::minmax(id[v], id[w]);
            std::pair<int, int> byIndex = std::minmax(v, w);
            auto [it, fresh] = seen.emplace(byPos, byIndex);
            if (!fresh && it->second != byIndex) return false;
        }
    }
    return true;
}

int Twin(const Builder& m, int v);

int NearestOnWall(const Builder& m, int ring, Wall wall, double x, bool needTwin) {
    int best = -1;
    for (int v : m.rings[ring]) {
        if (m.rv[v].wall != wall || (needTwin && Twin(m, v) < 0)) continue;
        if (best < 0 || std::fabs(m.rv[v].xA - x) < std::fabs(m.rv[best].xA - x)) best = v;
    }
    return best;
}

int Twin(const Builder& m, int v) {
    const RingVertex& r = m.rv[v];
    const int wall = kRings[r.ring].front;
    if (!kRings[r.ring].pinched) return -1;
    int twinSlot = -1;
    Wall twinWall = Wall::Corner;
    if (r.wall == Wall::Front) {
        twinWall = Wall::Back;
        twinSlot = 2 * (wall + 1 - r.slot);
    } else if (r.wall == Wall::Back && r.slot % 2 == 0) {
        twinWall = Wall::Front;
        twinSlot = wall + 1 - r.slot / 2;
    }
    for (int w : m.rings[r.ring])
        if (m.rv[w].wall == twinWall && m.rv[w].slot == twinSlot) return w;
    return -1;
}

constexpr int kPinchCount = 32;

// Pinches every front vertex of the pinched rings with its back twin, and
// checks that the surface keeps all its edges and triangles.
bool ChoosePinches(Builder& m, int mustPinch, int mustNotPinch) {
    std::vector<int> pinch(m.rv.size(), -1);
    int count = 0;
    for (size_t v = 0; v < m.rv.size(); ++v) {
        if (m.rv[v].wall != Wall::Front) continue;
        int w = Twin(m, static_cast<int>(v));
        if (w < 0) continue;
        pinch[v] = w;
        pinch[w] = static_cast<int>(v);
        ++count;
    }
    if (count != kPinchCount || pinch[mustPinch] < 0 || pinch[mustNotPinch] >= 0) return false;
    if (!PinchesAreClean(m.tris, pinch)) return false;
    m.pinchOf = pinch;
    return true;
}

}  // namespace

bool BuildMorphDesign(MorphDesign& out, const char** failure) {
    auto fail = [failure](const char* why) {
        if (failure) *failure = why;
        return false;
    };
    Builder m;
    m.BuildRings();
    m.BuildBands();

    // Counter-clockwise seen from outside: check one wall triangle.
    {
        const auto& t = m.tris[0];
        Vec3 p[3];
        for (int c = 0; c < 3; ++c) {
            const RingVertex& r = m.rv[t[c]];
            p[c] = {r.xA, kRings[r.ring].yA, r.zA};
        }
        Vec3 n = Cross(p[1] - p[0], p[2] - p[0]);
        Vec3 outward = {p[0].x, 0.0, p[0].z};
        if (Dot(n, outward) < 0.0)
            for (auto& tri : m.tris) std::swap(tri[1], tri[2]);
    }

    // The vertices whose values are pinned: the corners of the first ring,
    // a back vertex of the last ring, one pinch and the tip of the wing.
    const int cornerRB = m.rings[0][0];
    int frontCorner = -1;
    for (int v : m.rings[0])
        if (m.rv[v].wall == Wall::Corner && m.rv[v].slot == 1) frontCorner = v;
    const int topBack = NearestOnWall(m, 4, Wall::Back, -5.1164 - kCentreXA, false);
    const int pinchBack = NearestOnWall(m, 2, Wall::Back, 5.4565 - kCentreXA, true);
    int wingTip = -1;
    for (int v : m.rings[2])
        if (m.rv[v].wall == Wall::Right) wingTip = v;
    if (frontCorner < 0 || topBack < 0 || pinchBack < 0 || wingTip < 0) return fail("pinned vertices");

    if (!ChoosePinches(m, pinchBack, topBack)) return fail("no clean set of 32 pinches");

    // Positions of both shapes, normals and texture coordinates by vertex.
    const size_t n = m.rv.size();
    std::vector<MorphVertex> verts(n);
    for (size_t v = 0; v < n; ++v) {
        const RingVertex& r = m.rv[v];
        const RingSpec& ring = kRings[r.ring];
        bool pinched = m.pinchOf[v] >= 0;
        // A pinch pulls both walls to the middle of the section.
        double zA = pinched ? 0.0 : r.zA;
        verts[v].a = {r.xA + kCentreXA, ring.yA + (pinched ? ring.sagA : 0.0), zA + kCentreZA};
        double xB = ring.centreXB + (r.xA / kHalfWidthA) * ring.halfWidthB;
        double zB = kCentreZB + (zA / kHalfDepthA) * ring.halfDepthB;
        verts[v].b = {xB, ring.yB + (pinched ? ring.sagB : 0.0), zB};
        double t = (ring.yA - kRings[0].yA) / (kRings[kRingCount - 1].yA - kRings[0].yA);
        verts[v].tex = {0.0005 + 0.999 * r.s, 0.0005 + 0.999 * t};
    }

    // Pinned positions, placed by hand over the computed ones.
    auto place = [&verts](int v, std::array<double, 3> a, std::array<double, 3> b) {
        verts[v].a = a;
        verts[v].b = b;
    };
    place(topBack, {-5.1164, 30.0176, -9.7169}, {-10.2687, 13.4195, -12.9289});
    place(pinchBack, {5.4565, 14.1040, 2.2459}, {4.6626, 4.9672, 0.8676});
    place(m.pinchOf[pinchBack], {5.4565, 14.1040, 2.2459}, {4.6626, 4.9672, 0.8676});
    place(wingTip, {14.6221, 18.0472, 1.1470}, {41.6457, 1.2779, 0.8794});
    for (auto& v : verts)
        for (int c = 0; c < 3; ++c) {
            v.a[c] = Round4HalfAway(v.a[c]);
            v.b[c] = Round4HalfAway(v.b[c]);
        }

    // Smooth normals of the tall shape, area-weighted over each vertex's own
    // triangles: the two vertices of a pinch keep the normal of their wall.
    std::vector<Vec3> tall(n);
    for (size_t v = 0; v < n; ++v) tall[v] = Point(verts[v].a);
    const std::vector<Vec3> sum = AreaWeightedNormalSums(tall, m.tris);
    for (size_t v = 0; v < n; ++v) {
        double len = std::sqrt(Dot(sum[v], sum[v]));
        verts[v].normal = {Round4HalfAway(sum[v].x / len), Round4HalfAway(sum[v].y / len), Round4HalfAway(sum[v].z / len)};
        for (int d = 0; d < 2; ++d) verts[v].tex[d] = Round4HalfAway(verts[v].tex[d]);
    }
    verts[cornerRB].normal = {0.0, 0.0, 1.0};
    verts[frontCorner].normal = {0.0, 0.0, 1.0};
    verts[topBack].normal = {0.0, 0.0, -1.0};
    verts[topBack].tex = {0.9995, 0.6746};
    verts[pinchBack].normal = {0.5, 0.0, -0.866};
    verts[pinchBack].tex = {0.3254, 0.2654};
    verts[wingTip].normal = {0.0, -1.0, 0.0};
    verts[wingTip].tex = {0.5453, 0.1998};

    // Numbering: the pinned vertices take their places, the quad round the
    // wing tip opens the index list, then a triangle of the first corner.
    std::vector<int> label(n, -1);
    std::vector<bool> used(n, false);
    auto give = [&](int v, int l) {
        if (v < 0 || label[v] >= 0 || used[l]) return false;
        label[v] = l;
        used[l] = true;
        return true;
    };
    bool ok = give(cornerRB, 0) && give(frontCorner, 1) && give(topBack, 10) &&
              give(pinchBack, 100) && give(wingTip, 145);
    if (!ok) return fail("pinned labels");

    std::vector<std::array<int, 3>> order;
    std::vector<bool> placed(m.tris.size(), false);
    auto rotateTo = [](std::array<int, 3> t, int first) {
        while (t[0] != first) t = {t[1], t[2], t[0]};
        return t;
    };
    // The quad (145, 143, 142), (142, 144, 145).
    bool quadDone = false;
    for (size_t i = 0; i < m.tris.size() && !quadDone; ++i) {
        const auto& t1 = m.tris[i];
        if (std::find(t1.begin(), t1.end(), wingTip) == t1.end()) continue;
        std::array<int, 3> r1 = rotateTo(t1, wingTip);
        int u = r1[1], w = r1[2];
        for (size_t j = 0; j < m.tris.size() && !quadDone; ++j) {
            if (j == i) continue;
            const auto& t2 = m.tris[j];
            if (std::find(t2.begin(), t2.end(), w) == t2.end() ||
                std::find(t2.begin(), t2.end(), wingTip) == t2.end())
                continue;
            std::array<int, 3> r2 = rotateTo(t2, w);
            if (r2[2] != wingTip) continue;
            int z = r2[1];
            if (label[u] >= 0 || label[w] >= 0 || label[z] >= 0) continue;
            give(w, 142);
            give(u, 143);
            give(z, 144);
            order.push_back(r1);
            order.push_back(r2);
            placed[i] = placed[j] = true;
            quadDone = true;
        }
    }
    if (!quadDone) return fail("quad round the wing tip");
    bool cornerDone = false;
    for (size_t i = 0; i < m.tris.size() && !cornerDone; ++i) {
        const auto& t = m.tris[i];
        if (placed[i] || std::find(t.begin(), t.end(), cornerRB) == t.end()) continue;
        std::array<int, 3> r = rotateTo(t, cornerRB);
        if (label[r[1]] >= 0 || label[r[2]] >= 0) continue;
        give(r[1], 5);
        give(r[2], 4);
        order.push_back({r[1], r[2], r[0]});
        placed[i] = true;
        cornerDone = true;
    }
    if (!cornerDone) return fail("triangle at the first corner");
    int next = 0;
    for (size_t v = 0; v < n; ++v) {
        if (label[v] >= 0) continue;
        while (used[next]) ++next;
        give(static_cast<int>(v), next);
    }

    // The rest of the triangles in pairs. Read as line segments, the list
    // joins the last corner of each even triangle to the first of the next
    // one: 35 of those joins are a vertex to itself (quads split along a
    // diagonal), the others join two different vertices.
    constexpr int kSelfJoins = 35;
    int selfJoins = 1;  // the opening quad
    std::vector<int> rest;
    for (size_t i = 0; i < m.tris.size(); ++i)
        if (!placed[i]) rest.push_back(static_cast<int>(i));
    // Triangle 3 pairs with (5, 4, 0): it must not start at vertex 0.
    auto startNotAt = [&rotateTo](std::array<int, 3> t, int avoid) {
        return t[0] != avoid ? t : rotateTo(t, t[1]);
    };
    std::vector<bool> taken(m.tris.size(), false);
    auto takeAny = [&]() {
        for (int i : rest)
            if (!taken[i]) {
                taken[i] = true;
                return i;
            }
        return -1;
    };
    {
        int i = takeAny();
        order.push_back(startNotAt(m.tris[i], order.back()[2]));
    }
    while (true) {
        int i = takeAny();
        if (i < 0) break;
        std::array<int, 3> t1 = m.tris[i];
        int partner = -1;
        int shared = -1;
        if (selfJoins < kSelfJoins) {
            for (int j : rest) {
                if (taken[j]) continue;
                for (int v : m.tris[j])
                    if (std::find(t1.begin(), t1.end(), v) != t1.end()) shared = v;
                if (shared >= 0) {
                    partner = j;
                    break;
                }
            }
        }
        if (partner >= 0) {
            taken[partner] = true;
            std::array<int, 3> r1 = rotateTo(t1, shared);
            order.push_back({r1[1], r1[2], r1[0]});
            order.push_back(rotateTo(m.tris[partner], shared));
            ++selfJoins;
            continue;
        }
        order.push_back(t1);
        int j = takeAny();
        if (j < 0) break;
        order.push_back(startNotAt(m.tris[j], t1[2]));
    }
    if (selfJoins != kSelfJoins) return fail("self joins");

    out.vertices.assign(n, MorphVertex{});
    for (size_t v = 0; v < n; ++v) out.vertices[label[v]] = verts[v];
    out.indices.clear();
    for (const auto& t : order)
        for (int v : t) out.indices.push_back(static_cast<uint32_t>(label[v]));
    return true;
}

}  // namespace tools::morphgen
