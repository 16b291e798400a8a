/*
 * Turns a closed polygon cage into one Catmull-Clark refinement step. Refine checks that the cage
 * is closed and every edge is shared by two faces. It numbers the undirected edges and gives each
 * refined point a list of weights over the cage corners. It also builds a triangle list over the
 * refined points. RefinedPositions applies those weights to any set of corner positions.
 * SubdivideQuads uses Refine only for checking and numbering, then computes positions directly and
 * emits quads instead of triangles.
 */
#include "tools/meshgen/catmull_clark.h"

#include <algorithm>

namespace tools::meshgen {

// Edges are stored under the sorted pair, so (5,2) and (2,5) find the same edge. Edge number n
// maps to point cornerCount + n, and an unknown pair gives -1.
int Refinement::EdgePoint(int a, int b) const {
    auto it = edges.find({std::min(a, b), std::max(a, b)});
    return it == edges.end() ? -1 : cornerCount + it->second;
}

namespace {

using Weights = std::vector<std::pair<int, double>>;

// Adds w scaled by k into the accumulator, summing weights that name the same corner.
void AddScaled(std::map<int, double>& into, const Weights& w, double k) {
    for (auto [corner, weight] : w) into[corner] += weight * k;
}

Weights ToWeights(const std::map<int, double>& m) { return Weights(m.begin(), m.end()); }

}  // namespace

// Returns false and leaves out partly filled if the cage is not closed: a face with fewer than
// three corners, an index out of range, or a repeated corner on an edge. It also fails on a
// directed edge used twice, one with no reverse, or a corner with too few or unbalanced edges.
bool Refine(const Cage& cage, Refinement& out) {
    out = Refinement{};
    const int nc = static_cast<int>(cage.corners.size());
    const int nf = static_cast<int>(cage.faces.size());
    // Directed edges must each appear once and pair with their reverse.
    std::map<std::pair<int, int>, int> directed;  // -> face
    std::vector<std::vector<int>> facesAt(nc), neighbours(nc);
    for (int f = 0; f < nf; ++f) {
        const auto& face = cage.faces[f];
        const int k = static_cast<int>(face.size());
        if (k < 3) return false;
        for (int j = 0; j < k; ++j) {
            int a = face[j], b = face[(j + 1) % k];
            if (a < 0 || a >= nc || b < 0 || b >= nc || a == b) return false;
            // Because each directed edge is unique and must have its reverse, every undirected
            // edge ends up with exactly two faces, so slot 1 of edgeFaces is always filled on
            // success.
            if (!directed.emplace(std::make_pair(a, b), f).second) return false;
            facesAt[a].push_back(f);
            auto key = std::make_pair(std::min(a, b), std::max(a, b));
            // The new edge's number is the map size before insertion, so edges are numbered in
            // first-seen order.
            auto [at, added] = out.edges.emplace(key, static_cast<int>(out.edges.size()));
            if (added) {
                neighbours[a].push_back(b);
                neighbours[b].push_back(a);
                out.edgeFaces.push_back({f, -1});
            } else {
                out.edgeFaces[at->second][1] = f;
            }
        }
    }
    for (auto [e, f] : directed)
        if (!directed.count({e.second, e.first})) return false;
    out.cornerCount = nc;
    out.edgeCount = static_cast<int>(out.edges.size());
    out.faceCount = nf;
    out.weights.assign(out.PointCount(), {});

    std::vector<Weights> facePoint(nf);
    for (int f = 0; f < nf; ++f) {
        const auto& face = cage.faces[f];
        // A face point is the plain mean of its corners; a quad gives each corner 0.25.
        for (int c : face) facePoint[f].push_back({c, 1.0 / face.size()});
        out.weights[out.FacePoint(f)] = facePoint[f];
    }
    // Edge point: the mean of the edge's two corners and its two face points.
    for (auto [e, number] : out.edges) {
        std::map<int, double> m;
        m[e.first] += 0.25;
        m[e.second] += 0.25;
        AddScaled(m, facePoint[directed.at({e.first, e.second})], 0.25);
        AddScaled(m, facePoint[directed.at({e.second, e.first})], 0.25);
        out.weights[nc + number] = ToWeights(m);
    }
    // Corner point: (F + 2R + (v - 3) C) / v.
    for (int c = 0; c < nc; ++c) {
        const double v = static_cast<double>(neighbours[c].size());
        // A corner needs as many faces as edges, as on a closed surface. Otherwise the face mean
        // below would be divided by the wrong count.
        if (v < 2 || facesAt[c].size() != neighbours[c].size()) return false;
        std::map<int, double> m;
        // Each face point gets 1/v for the mean and 1/v for the outer division. The weights total
        // 1/v + 2/v + (v-3)/v = 1; for v = 4 that is 0.25 + 0.5 + 0.25.
        for (int f : facesAt[c]) AddScaled(m, facePoint[f], 1.0 / v / v);
        for (int n : neighbours[c]) {
            m[c] += 2.0 * 0.5 / v / v;
            m[n] += 2.0 * 0.5 / v / v;
        }
        m[c] += (v - 3) / v;
        out.weights[c] = ToWeights(m);
    }
    for (int f = 0; f < nf; ++f) {
        const auto& face = cage.faces[f];
        const int k = static_cast<int>(face.size());
        // Adding k before the modulo lets mid(-1) wrap to the edge from the last corner to corner
        // 0.
        auto mid = [&](int j) { return out.EdgePoint(face[(j + k) % k], face[(j + 1 + k) % k]); };
        for (int j = 0; j < k; ++j) {
            // Each corner's quarter of the face is split along the corner-to-face-point diagonal
            // into two triangles.
            out.triangles.push_back({face[j], mid(j), out.FacePoint(f)});
            out.triangles.push_back({out.FacePoint(f), mid(j - 1), face[j]});
        }
    }
    return true;
}

// Each refined point is the weighted sum of cage corners. The corners vector must cover every
// index Refine saw.
std::vector<Vec3> RefinedPositions(const Refinement& r, const std::vector<Vec3>& corners) {
    std::vector<Vec3> out(r.weights.size());
    for (size_t p = 0; p < r.weights.size(); ++p)
        for (auto [c, w] : r.weights[p]) out[p] = out[p] + corners[c] * w;
    return out;
}

Vec3 QuadCage::Centre(int face) const {
    Vec3 c;
    for (int i : faces[face]) c = c + corners[i];
    return c * 0.25;
}

void QuadCage::Extrude(int face, Vec3 centre, Vec3 scale) {
    // old is a copy, because faces.push_back below can reallocate and invalidate any reference
    // into faces.
    std::array<int, 4> old = faces[face], now{};
    Vec3 c = Centre(face);
    for (int k = 0; k < 4; ++k) {
        Vec3 d = corners[old[k]] - c;
        corners.push_back(centre + Vec3{d.x * scale.x, d.y * scale.y, d.z * scale.z});
        now[k] = static_cast<int>(corners.size()) - 1;
    }
    // Each side quad joins old edge k to its copy, with the old pair first and the new pair
    // reversed.
    for (int k = 0; k < 4; ++k) faces.push_back({old[k], old[(k + 1) % 4], now[(k + 1) % 4], now[k]});
    faces[face] = now;
}

QuadCage SubdivideQuads(const QuadCage& in) {
    Cage cage{in.corners, {}};
    for (const auto& face : in.faces) cage.faces.push_back({face.begin(), face.end()});
    Refinement r;
    QuadCage out;
    // A cage that fails the check gives an empty QuadCage.
    if (!Refine(cage, r)) return out;
    // The refinement's rules worked on the positions: the same points as
    // RefinedPositions gives, rounded differently.
    const int nv = r.cornerCount;
    std::vector<std::pair<int, int>> edges(r.edgeCount);
    for (const auto& [e, number] : r.edges) edges[number] = e;
    std::vector<Vec3> facePoint(in.faces.size());
    for (size_t fi = 0; fi < in.faces.size(); ++fi) facePoint[fi] = in.Centre(static_cast<int>(fi));
    std::vector<Vec3> edgePoint(edges.size());
    // valence counts edges per corner; Refine has checked that this equals the face count, so
    // faceSum/n is a mean.
    std::vector<Vec3> faceSum(nv), edgeSum(nv);
    std::vector<int> valence(nv, 0);
    for (size_t e = 0; e < edges.size(); ++e) {
        Vec3 a = in.corners[edges[e].first], b = in.corners[edges[e].second];
        edgePoint[e] = (a + b + facePoint[r.edgeFaces[e][0]] + facePoint[r.edgeFaces[e][1]]) * 0.25;
        for (int end : {edges[e].first, edges[e].second}) {
            edgeSum[end] = edgeSum[end] + (a + b) * 0.5;
            ++valence[end];
        }
    }
    for (size_t fi = 0; fi < in.faces.size(); ++fi)
        for (int i : in.faces[fi]) faceSum[i] = faceSum[i] + facePoint[fi];
    for (int i = 0; i < nv; ++i) {
        double n = valence[i];
        out.corners.push_back((faceSum[i] * (1 / n) + edgeSum[i] * (2 / n) + in.corners[i] * (n - 3)) * (1 / n));
    }
    // Edge point e lands at index nv + e, the index that r.EdgePoint returns.
    out.corners.insert(out.corners.end(), edgePoint.begin(), edgePoint.end());
    out.corners.insert(out.corners.end(), facePoint.begin(), facePoint.end());
    for (int fi = 0; fi < static_cast<int>(in.faces.size()); ++fi) {
        const std::array<int, 4>& f = in.faces[fi];
        // Each input quad becomes four quads: the corner, the midpoint toward the next corner, the
        // face point, and the midpoint from the previous corner.
        for (int k = 0; k < 4; ++k)
            out.faces.push_back(
                {f[k], r.EdgePoint(f[k], f[(k + 1) % 4]), r.FacePoint(fi), r.EdgePoint(f[(k + 3) % 4], f[k])});
    }
    return out;
}

}  // namespace tools::meshgen
