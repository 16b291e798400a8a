/*
 * Checks meshes captured from the fake GL. VerticesFromCalls turns a glBegin(GL_TRIANGLES)...glEnd
 * log into a flat list of vertices, three per triangle. Inspect then reports counts, bounds,
 * four-decimal value form, edge topology, volume and area. RuleNormals builds angle-weighted
 * normals under a linear map so that CompareNormals can measure the captured normals against them.
 * CrossingTriangles finds pairs of triangles that meet without sharing a corner, and Solid answers
 * winding-number, distance and ray queries. Positions are matched by exact float value through
 * PositionIds, so two corners join only when their coordinates are equal.
 */
#include "tests/support/mesh_check.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <numeric>
#include <set>
#include <tuple>

#include "tests/support/vec3.h"

namespace testsupport {

namespace {

// Each row of m is dotted with p, so m is read row-major.
V3 Apply(const Mat3& m, V3 p) {
    return {Dot({m[0][0], m[0][1], m[0][2]}, p), Dot({m[1][0], m[1][1], m[1][2]}, p),
            Dot({m[2][0], m[2][1], m[2][2]}, p)};
}
// Cofactor expansion along the first row. RuleNormals only uses its sign.
double Det(const Mat3& m) {
    return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
           m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
}
double Angle(V3 at, V3 b, V3 c) {
    V3 u = Sub(b, at), v = Sub(c, at);
    // Uses atan2 of |u x v| and u . v, which stays accurate near 0 and pi. A zero-length edge
    // gives atan2(0, 0), which is 0.
    return std::atan2(Len(Cross(u, v)), Dot(u, v));
}

// Distinct positions by exact value; the index of each vertex's position.
std::vector<int> PositionIds(const MeshList& mesh, size_t& count) {
    std::map<std::array<float, 3>, int> ids;
    std::vector<int> out;
    out.reserve(mesh.size());
    // emplace inserts only new positions, and the id is the map size before insertion, so ids
    // follow first appearance. Positions A, B, A get 0, 1, 0 and a count of 2.
    for (const MeshVertex& v : mesh) out.push_back(ids.emplace(v.p, static_cast<int>(ids.size())).first->second);
    count = ids.size();
    return out;
}

struct UnionFind {
    std::vector<int> parent;
    explicit UnionFind(size_t n) : parent(n) { std::iota(parent.begin(), parent.end(), 0); }
    int Find(int a) {
        while (parent[a] != a) a = parent[a] = parent[parent[a]];
        return a;
    }
    // Links the two roots. Joining elements that are already in one set changes nothing.
    void Join(int a, int b) { parent[Find(a)] = Find(b); }
    // Counts sets among used elements only, so positions no triangle or edge touched do not count
    // as pieces.
    size_t Roots(const std::vector<bool>& used) {
        size_t n = 0;
        for (size_t i = 0; i < parent.size(); ++i)
            if (used[i] && Find(static_cast<int>(i)) == static_cast<int>(i)) ++n;
        return n;
    }
};

void CheckValue(float v, const char* what, size_t vertex, MeshReport& r) {
    if (IsFourDecimalFloat(v)) return;
    // Every failing value is counted, but only the first eight are described, to keep the report
    // short.
    ++r.valueFormErrorCount;
    if (r.valueFormErrors.size() < 8) {
        char buf[96];
        std::snprintf(buf, sizeof buf, "vertex %zu %s %.9g", vertex, what, v);
        r.valueFormErrors.push_back(buf);
    }
}

}  // namespace

bool VerticesFromCalls(const std::vector<GlCall>& calls, MeshList& out, std::string& why) {
    // On failure, out holds the vertices parsed up to that point.
    out.clear();
    // The log must begin with glBegin taking exactly the single argument GL_TRIANGLES. glBegin
    // followed directly by glEnd passes and gives an empty mesh.
    if (calls.size() < 2 || calls.front().name != "glBegin" || calls.front().args != std::vector<double>{GL_TRIANGLES}) {
        why = "does not open with glBegin(GL_TRIANGLES)";
        return false;
    }
    if (calls.back().name != "glEnd") {
        why = "does not close with glEnd()";
        return false;
    }
    const size_t body = calls.size() - 2;
    // Each vertex is exactly three calls, so a body of 7 calls is rejected here before the
    // per-vertex check.
    if (body % 3 != 0) {
        why = "calls between glBegin and glEnd are not whole vertices";
        return false;
    }
    for (size_t i = 1; i + 1 < calls.size(); i += 3) {
        const GlCall &n = calls[i], &t = calls[i + 1], &p = calls[i + 2];
        // The order within a vertex is fixed: normal, then texture coordinate, then position. Any
        // other call or order stops the parse.
        if (n.name != "glNormal3f" || t.name != "glTexCoord2f" || p.name != "glVertex3f") {
            why = "vertex " + std::to_string(out.size()) + " is not glNormal3f, glTexCoord2f, glVertex3f";
            return false;
        }
        // The fake widened floats to double, so narrowing back gives the exact float that was
        // passed.
        auto f = [](double d) { return static_cast<float>(d); };
        out.push_back({{f(n.args[0]), f(n.args[1]), f(n.args[2])}, {f(t.args[0]), f(t.args[1])},
                       {f(p.args[0]), f(p.args[1]), f(p.args[2])}});
    }
    return true;
}

bool IsFourDecimalFloat(float v) {
    if (!std::isfinite(v)) return false;
    // Negative zero fails, even though it prints as -0.0000.
    if (v == 0 && std::signbit(v)) return false;
    // The nearest four-decimal number to the float, read back as a float,
    // must be the float itself.
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.4f", static_cast<double>(v));
    // For example, 0.1f prints as 0.1000 and reads back as 0.1f, so it passes. 0.12345f prints
    // with only four decimals and reads back as a different float, so it fails.
    return std::strtof(buf, nullptr) == v;
}

MeshReport Inspect(const MeshList& mesh) {
    MeshReport r;
    r.vertices = mesh.size();
    // Only whole triples count as triangles. Any leftover vertices still count toward vertices and
    // the per-vertex checks.
    r.triangles = mesh.size() / 3;
    size_t positionCount = 0;
    std::vector<int> pid = PositionIds(mesh, positionCount);
    r.positions = positionCount;

    std::set<std::array<float, 3>> normals;
    std::set<std::array<float, 2>> texcoords;
    // A position counts once for each distinct texture coordinate it carries, so a seam shows up
    // as more pairs than positions.
    std::set<std::tuple<int, float, float>> pairs;
    std::set<std::array<float, 8>> records;
    // The sentinels let the first vertex set both lengths. An empty mesh keeps 1e30 and 0.
    r.minNormalLength = 1e30;
    r.maxNormalLength = 0;
    for (size_t i = 0; i < mesh.size(); ++i) {
        const MeshVertex& v = mesh[i];
        normals.insert(v.n);
        texcoords.insert(v.st);
        pairs.insert({pid[i], v.st[0], v.st[1]});
        records.insert({v.n[0], v.n[1], v.n[2], v.st[0], v.st[1], v.p[0], v.p[1], v.p[2]});
        double len = Len(Widen(v.n));
        r.minNormalLength = std::min(r.minNormalLength, len);
        r.maxNormalLength = std::max(r.maxNormalLength, len);
        for (int k = 0; k < 3; ++k) CheckValue(v.n[k], "normal", i, r);
        for (int k = 0; k < 2; ++k) CheckValue(v.st[k], "texcoord", i, r);
        for (int k = 0; k < 3; ++k) CheckValue(v.p[k], "position", i, r);
        for (int k = 0; k < 3; ++k) {
            // Bounds start from vertex 0 rather than from sentinels.
            r.minP[k] = i == 0 ? v.p[k] : std::min(r.minP[k], v.p[k]);
            r.maxP[k] = i == 0 ? v.p[k] : std::max(r.maxP[k], v.p[k]);
        }
        for (int k = 0; k < 2; ++k) {
            r.minST[k] = i == 0 ? v.st[k] : std::min(r.minST[k], v.st[k]);
            r.maxST[k] = i == 0 ? v.st[k] : std::max(r.maxST[k], v.st[k]);
        }
    }
    r.normals = normals.size();
    r.texcoords = texcoords.size();
    r.positionTexcoordPairs = pairs.size();
    r.records = records.size();

    // Directed edge uses, triangles, volume and area.
    std::map<std::pair<int, int>, int> directed;
    std::set<std::array<int, 3>> seenTriangles;
    UnionFind pieces(positionCount);
    std::vector<bool> used(positionCount, false);
    V3 centroidSum{};
    for (size_t t = 0; t < r.triangles; ++t) {
        int a = pid[3 * t], b = pid[3 * t + 1], c = pid[3 * t + 2];
        V3 p0 = Widen(mesh[3 * t].p), p1 = Widen(mesh[3 * t + 1].p), p2 = Widen(mesh[3 * t + 2].p);
        V3 cr = Cross(Sub(p1, p0), Sub(p2, p0));
        // Repeated corners or collinear corners (a zero cross product) make a triangle degenerate.
        if (a == b || b == c || a == c || Len(cr) == 0) ++r.degenerate;
        std::array<int, 3> key = {a, b, c};
        std::sort(key.begin(), key.end());
        // The key is sorted, so the same three positions count as a repeat in any order or
        // winding.
        if (!seenTriangles.insert(key).second) ++r.repeated;
        // Each triangle uses its edges a->b, b->c, c->a. Two triangles wound consistently across a
        // shared edge use it in opposite directions.
        ++directed[{a, b}];
        ++directed[{b, c}];
        ++directed[{c, a}];
        pieces.Join(a, b);
        pieces.Join(b, c);
        used[a] = used[b] = used[c] = true;
        // p0 . (p1 x p2) is six times the signed volume of the tetrahedron formed with the origin.
        // Over a closed surface these sum to the enclosed volume, which is positive when the
        // triangles turn counter-clockwise seen from outside.
        double v6 = Dot(p0, Cross(p1, p2));
        r.signedVolume += v6 / 6;
        r.area += Len(cr) / 2;
        // Each tetrahedron's centroid, (p0 + p1 + p2 + origin) / 4, is weighted by its signed
        // volume.
        for (int k = 0; k < 3; ++k) centroidSum[k] += v6 / 6 * (p0[k] + p1[k] + p2[k]) / 4;
    }
    // A zero total volume leaves the centroid at its default value, instead of dividing by zero.
    if (r.signedVolume != 0)
        for (int k = 0; k < 3; ++k) r.volumeCentroid[k] = centroidSum[k] / r.signedVolume;
    r.pieces = pieces.Roots(used);

    std::map<std::pair<int, int>, int> undirected;
    for (auto [e, n] : directed) {
        // An edge used n times in the same direction adds n - 1. Two neighbours with clashing
        // winding add 1.
        if (n > 1) r.sameWayEdges += static_cast<size_t>(n - 1);
        undirected[{std::min(e.first, e.second), std::max(e.first, e.second)}] += n;
    }
    r.edges = undirected.size();
    UnionFind loops(positionCount);
    std::vector<bool> onBoundary(positionCount, false);
    for (auto [e, n] : undirected) {
        // An edge used once lies on the boundary. Boundary edges joined through shared positions
        // form one loop, so two loops touching at a vertex count as one.
        if (n == 1) {
            ++r.boundaryEdges;
            loops.Join(e.first, e.second);
            onBoundary[e.first] = onBoundary[e.second] = true;
        }
        if (n > 2) ++r.nonManifoldEdges;
    }
    r.boundaryLoops = loops.Roots(onBoundary);
    // V - E + F over shared positions. A closed sphere-like surface gives 2; for example, a
    // tetrahedron gives 4 - 6 + 4.
    r.euler = static_cast<long>(r.positions) - static_cast<long>(r.edges) + static_cast<long>(r.triangles);
    return r;
}

std::vector<std::array<double, 3>> RuleNormals(const MeshList& mesh, const NormalRule& rule) {
    size_t positionCount = 0;
    std::vector<int> pid = PositionIds(mesh, positionCount);
    const size_t triangles = mesh.size() / 3;
    // A map with a negative determinant flips the winding, so the face normals are negated to keep
    // them on the same side.
    const double side = Det(rule.g) < 0 ? -1.0 : 1.0;
    // Without groups every triangle is in group 0. Otherwise groups is indexed by triangle number.
    auto group = [&](size_t t) { return rule.groups.empty() ? 0 : rule.groups[t]; };

    std::vector<V3> q(mesh.size());
    for (size_t i = 0; i < mesh.size(); ++i) q[i] = Apply(rule.g, Widen(mesh[i].p));

    // Sum per (position, group).
    std::map<std::pair<int, int>, V3> sums;
    for (size_t t = 0; t < triangles; ++t) {
        // This is the face's unit normal in mapped space. Each corner then adds it, weighted by
        // that corner's interior angle.
        V3 f = Scale(Unit(Cross(Sub(q[3 * t + 1], q[3 * t]), Sub(q[3 * t + 2], q[3 * t]))), side);
        for (int k = 0; k < 3; ++k) {
            double w = Angle(q[3 * t + k], q[3 * t + (k + 1) % 3], q[3 * t + (k + 2) % 3]);
            // Sums are kept per position and group, so faces in different groups that meet at one
            // position do not blend.
            V3& s = sums[{pid[3 * t + k], group(t)}];
            for (int i = 0; i < 3; ++i) s[i] += f[i] * w;
        }
    }
    std::vector<V3> out(mesh.size());
    // Vertex i belongs to triangle i / 3, and that triangle's group picks its sum.
    for (size_t i = 0; i < mesh.size(); ++i) out[i] = Unit(sums[{pid[i], group(i / 3)}]);
    return out;
}

NormalDeviation CompareNormals(const MeshList& mesh, const std::vector<std::array<double, 3>>& rule) {
    NormalDeviation d;
    double sum = 0;
    // Only the vertices present in both lists are compared.
    for (size_t i = 0; i < mesh.size() && i < rule.size(); ++i) {
        V3 n = Widen(mesh[i].n);
        for (int k = 0; k < 3; ++k) {
            double e = std::fabs(n[k] - rule[i][k]);
            // A strict > keeps the earliest vertex when errors tie.
            if (e > d.maxComponent) {
                d.maxComponent = e;
                d.worstVertex = i;
            }
        }
        // The captured normal is made unit length first. The rule's vector is used as given.
        double c = Dot(Unit(n), rule[i]);
        d.minCosine = std::min(d.minCosine, c);
        sum += c;
    }
    // The mean divides by the mesh size. An empty mesh reports a mean cosine of 1.
    d.meanCosine = mesh.empty() ? 1 : sum / static_cast<double>(mesh.size());
    return d;
}

namespace {

using Tri = std::array<V3, 3>;

// Six times the signed volume of the tetrahedron (a, b, c, d): positive when
// d lies on the side of the plane (a, b, c) that its counter-clockwise turn
// faces, zero when the four points lie in one plane.
double Orient(const V3& a, const V3& b, const V3& c, const V3& d) {
    // This is the triple product of the edges from a with the offset to d.
    return Dot(Cross(Sub(b, a), Sub(c, a)), Sub(d, a));
}

// Zero has neither sign, so a point lying in the plane never counts as being on the same side.
bool SameSign(double a, double b) { return (a > 0 && b > 0) || (a < 0 && b < 0); }

// Points in one plane, seen along the axis that plane faces most.
using P2 = std::array<double, 2>;
// Drops the given axis: 0 leaves (y, z), 1 leaves (x, z) and 2 leaves (x, y).
P2 Drop(const V3& p, int axis) { return {p[axis == 0 ? 1 : 0], p[axis == 2 ? 1 : 2]}; }
double Orient2(const P2& a, const P2& b, const P2& c) {
    return (b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0]);
}
bool Between(const P2& a, const P2& b, const P2& p) {
    return std::min(a[0], b[0]) <= p[0] && p[0] <= std::max(a[0], b[0]) && std::min(a[1], b[1]) <= p[1] &&
           p[1] <= std::max(a[1], b[1]);
}
// Segments (a, b) and (c, d) in a plane meet, touching included.
bool SegmentsMeet(const P2& a, const P2& b, const P2& c, const P2& d) {
    const double o1 = Orient2(a, b, c), o2 = Orient2(a, b, d), o3 = Orient2(c, d, a), o4 = Orient2(c, d, b);
    if (SameSign(o1, o2) || SameSign(o3, o4)) return false;
    // Here neither segment has both ends strictly on one side of the other's line. Unless all four
    // points are collinear, they cross or touch.
    if (o1 != 0 || o2 != 0) return true;
    // On one line: they meet where their extents overlap.
    return Between(a, b, c) || Between(a, b, d) || Between(c, d, a) || Between(c, d, b);
}
bool InsideTriangle2(const P2& p, const P2& a, const P2& b, const P2& c) {
    const double o1 = Orient2(a, b, p), o2 = Orient2(b, c, p), o3 = Orient2(c, a, p);
    // Accepts either winding, and points on an edge count as inside.
    return (o1 >= 0 && o2 >= 0 && o3 >= 0) || (o1 <= 0 && o2 <= 0 && o3 <= 0);
}
// A segment lying in the plane of triangle t meets it.
bool SegmentMeetsTriangleInItsPlane(const V3& p, const V3& q, const Tri& t) {
    const V3 n = Cross(Sub(t[1], t[0]), Sub(t[2], t[0]));
    int axis = 0;
    // The axis with the largest normal component gives the projection that flattens the triangle
    // least.
    for (int k = 1; k < 3; ++k)
        if (std::fabs(n[k]) > std::fabs(n[axis])) axis = k;
    const P2 a = Drop(t[0], axis), b = Drop(t[1], axis), c = Drop(t[2], axis), p2 = Drop(p, axis),
             q2 = Drop(q, axis);
    return InsideTriangle2(p2, a, b, c) || InsideTriangle2(q2, a, b, c) || SegmentsMeet(p2, q2, a, b) ||
           SegmentsMeet(p2, q2, b, c) || SegmentsMeet(p2, q2, c, a);
}
// The segment from p to q meets triangle t (closed: touching counts).
bool SegmentMeetsTriangle(const V3& p, const V3& q, const Tri& t) {
    const double dp = Orient(t[0], t[1], t[2], p), dq = Orient(t[0], t[1], t[2], q);
    // Both ends strictly on one side means no contact. An end lying in the plane falls through to
    // the tests below.
    if (SameSign(dp, dq)) return false;
    if (dp == 0 && dq == 0) return SegmentMeetsTriangleInItsPlane(p, q, t);
    // The line through p and q passes the triangle's plane inside it when
    // it turns the same way about all three edges.
    const double s0 = Orient(p, q, t[0], t[1]), s1 = Orient(p, q, t[1], t[2]), s2 = Orient(p, q, t[2], t[0]);
    return (s0 >= 0 && s1 >= 0 && s2 >= 0) || (s0 <= 0 && s1 <= 0 && s2 <= 0);
}
// Two triangles meet exactly when an edge of one meets the other: where
// they cross, the ends of the segment they share lie on their edges.
bool TrianglesMeet(const Tri& a, const Tri& b) {
    for (int k = 0; k < 3; ++k) {
        if (SegmentMeetsTriangle(a[k], a[(k + 1) % 3], b)) return true;
        if (SegmentMeetsTriangle(b[k], b[(k + 1) % 3], a)) return true;
    }
    return false;
}

}  // namespace

std::vector<TrianglePair> CrossingTriangles(const MeshList& mesh) {
    size_t positionCount = 0;
    const std::vector<int> pid = PositionIds(mesh, positionCount);
    const size_t triangles = mesh.size() / 3;
    std::vector<Tri> tri(triangles);
    std::vector<V3> lo(triangles), hi(triangles);
    for (size_t t = 0; t < triangles; ++t) {
        for (int k = 0; k < 3; ++k) tri[t][k] = Widen(mesh[3 * t + k].p);
        for (int axis = 0; axis < 3; ++axis) {
            // Each triangle's bounding box, used by the sweep and by the quick rejection below.
            lo[t][axis] = std::min({tri[t][0][axis], tri[t][1][axis], tri[t][2][axis]});
            hi[t][axis] = std::max({tri[t][0][axis], tri[t][1][axis], tri[t][2][axis]});
        }
    }
    // Sweep along the axis the list spans most: boxes in order of their
    // lower end, each compared with those that start before it ends.
    int sweep = 0;
    V3 extentLo{1e300, 1e300, 1e300}, extentHi{-1e300, -1e300, -1e300};
    for (size_t t = 0; t < triangles; ++t)
        for (int axis = 0; axis < 3; ++axis) {
            extentLo[axis] = std::min(extentLo[axis], lo[t][axis]);
            extentHi[axis] = std::max(extentHi[axis], hi[t][axis]);
        }
    for (int axis = 1; axis < 3; ++axis)
        if (extentHi[axis] - extentLo[axis] > extentHi[sweep] - extentLo[sweep]) sweep = axis;
    std::vector<size_t> order(triangles);
    std::iota(order.begin(), order.end(), size_t{0});
    // Sorting by lower end means the inner loop can stop at the first box that starts past a's
    // upper end, since every later box starts later still.
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return lo[a][sweep] < lo[b][sweep]; });

    std::vector<TrianglePair> out;
    for (size_t i = 0; i < order.size(); ++i) {
        const size_t a = order[i];
        for (size_t j = i + 1; j < order.size() && lo[order[j]][sweep] <= hi[a][sweep]; ++j) {
            const size_t b = order[j];
            bool apart = false;
            for (int axis = 0; axis < 3; ++axis)
                apart = apart || lo[b][axis] > hi[a][axis] || lo[a][axis] > hi[b][axis];
            if (apart) continue;
            bool shareCorner = false;
            for (int p = 0; p < 3; ++p)
                for (int q = 0; q < 3; ++q) shareCorner = shareCorner || pid[3 * a + p] == pid[3 * b + q];
            if (shareCorner || !TrianglesMeet(tri[a], tri[b])) continue;
            out.push_back({std::min(a, b), std::max(a, b)});
        }
    }
    // Sorting by (a, b) makes the result independent of the sweep axis and the sort order above.
    std::sort(out.begin(), out.end(), [](const TrianglePair& x, const TrianglePair& y) {
        return x.a != y.a ? x.a < y.a : x.b < y.b;
    });
    return out;
}

}  // namespace testsupport

namespace testsupport {

Solid::Solid(const MeshList& mesh) {
    // Only whole triples become triangles. A trailing partial triple is ignored.
    for (size_t t = 0; t + 2 < mesh.size(); t += 3)
        triangles_.push_back({Widen(mesh[t].p), Widen(mesh[t + 1].p), Widen(mesh[t + 2].p)});
}

double Solid::WindingNumber(const V3& p) const {
    // Each triangle's signed solid angle seen from p (Van Oosterom and
    // Strackee); the sum over a closed surface is 4 pi inside and 0 outside.
    double total = 0;
    for (const auto& tri : triangles_) {
        V3 a = Sub(tri[0], p), b = Sub(tri[1], p), c = Sub(tri[2], p);
        double la = Len(a), lb = Len(b), lc = Len(c);
        double numerator = Dot(a, Cross(b, c));
        double denominator = la * lb * lc + Dot(a, b) * lc + Dot(b, c) * la + Dot(c, a) * lb;
        // 2 atan2(numerator, denominator) is the signed solid angle of one triangle. Reversed
        // winding flips its sign, so an inside-out closed surface gives -1 inside.
        total += 2 * std::atan2(numerator, denominator);
    }
    return total / (4 * M_PI);
}

namespace {

// The point of triangle (a, b, c) nearest p (Ericson, Real-Time Collision
// Detection, 5.1.5).
V3 NearestOnTriangle(const V3& p, const V3& a, const V3& b, const V3& c) {
    V3 ab = Sub(b, a), ac = Sub(c, a), ap = Sub(p, a);
    double d1 = Dot(ab, ap), d2 = Dot(ac, ap);
    // This walks the Voronoi regions of the triangle in turn: the corner a, then b, the edge ab,
    // the corner c, the edge ac, the edge bc, and finally the interior.
    if (d1 <= 0 && d2 <= 0) return a;
    V3 bp = Sub(p, b);
    double d3 = Dot(ab, bp), d4 = Dot(ac, bp);
    if (d3 >= 0 && d4 <= d3) return b;
    double vc = d1 * d4 - d3 * d2;
    // On edge ab, the parameter d1 / (d1 - d3) runs from 0 at a to 1 at b.
    if (vc <= 0 && d1 >= 0 && d3 <= 0) return {a[0] + ab[0] * d1 / (d1 - d3), a[1] + ab[1] * d1 / (d1 - d3),
                                                a[2] + ab[2] * d1 / (d1 - d3)};
    V3 cp = Sub(p, c);
    double d5 = Dot(ab, cp), d6 = Dot(ac, cp);
    if (d6 >= 0 && d5 <= d6) return c;
    double vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0) {
        double w = d2 / (d2 - d6);
        return {a[0] + ac[0] * w, a[1] + ac[1] * w, a[2] + ac[2] * w};
    }
    double va = d3 * d6 - d5 * d4;
    if (va <= 0 && d4 - d3 >= 0 && d5 - d6 >= 0) {
        double w = (d4 - d3) / ((d4 - d3) + (d5 - d6));
        return {b[0] + (c[0] - b[0]) * w, b[1] + (c[1] - b[1]) * w, b[2] + (c[2] - b[2]) * w};
    }
    // p projects inside the triangle; va, vb and vc act as unnormalised barycentric weights.
    double denom = 1 / (va + vb + vc);
    double v = vb * denom, w = vc * denom;
    return {a[0] + ab[0] * v + ac[0] * w, a[1] + ab[1] * v + ac[1] * w, a[2] + ab[2] * v + ac[2] * w};
}

}  // namespace

double Solid::Distance(const V3& p) const {
    // Checks every triangle. An empty solid returns 1e300.
    double best = 1e300;
    for (const auto& tri : triangles_) best = std::min(best, Len(Sub(p, NearestOnTriangle(p, tri[0], tri[1], tri[2]))));
    return best;
}

// Negative where Inside(p) holds, positive elsewhere; both use the same unsigned distance.
double Solid::SignedDistance(const V3& p) const { return Inside(p) ? -Distance(p) : Distance(p); }

double Solid::RayDistance(const V3& origin, const V3& direction) const {
    // Moeller-Trumbore, taking either side of each triangle.
    const V3 d = Unit(direction);
    // -1 means that no triangle was hit.
    double best = -1;
    for (const auto& tri : triangles_) {
        V3 e1 = Sub(tri[1], tri[0]), e2 = Sub(tri[2], tri[0]);
        V3 h = Cross(d, e2);
        double det = Dot(e1, h);
        // Rays nearly parallel to the triangle's plane are skipped.
        if (std::fabs(det) < 1e-12) continue;
        V3 s = Sub(origin, tri[0]);
        // u and v are barycentric coordinates of the hit point. Together with u + v <= 1, these
        // bounds keep the hit inside the triangle, edges included.
        double u = Dot(s, h) / det;
        if (u < 0 || u > 1) continue;
        V3 q = Cross(s, e1);
        double v = Dot(d, q) / det;
        if (v < 0 || u + v > 1) continue;
        double t = Dot(e2, q) / det;
        // t is measured along the unit direction, so it is a distance. Only hits in front (t > 0)
        // count, and an origin lying on the surface does not hit at t = 0.
        if (t > 0 && (best < 0 || t < best)) best = t;
    }
    return best;
}

}  // namespace testsupport
