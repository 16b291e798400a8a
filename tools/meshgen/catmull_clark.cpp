#include "tools/meshgen/catmull_clark.h"

#include <algorithm>

namespace tools::meshgen {

int Refinement::EdgePoint(int a, int b) const {
    auto it = edges.find({std::min(a, b), std::max(a, b)});
    return it == edges.end() ? -1 : cornerCount + it->second;
}

namespace {

using Weights = std::vector<std::pair<int, double>>;

void AddScaled(std::map<int, double>& into, const Weights& w, double k) {
    for (auto [corner, weight] : w) into[corner] += weight * k;
}

Weights ToWeights(const std::map<int, double>& m) { return Weights(m.begin(), m.end()); }

}  // namespace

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
            if (!directed.emplace(std::make_pair(a, b), f).second) return false;
            facesAt[a].push_back(f);
            auto key = std::make_pair(std::min(a, b), std::max(a, b));
            if (out.edges.emplace(key, static_cast<int>(out.edges.size())).second) {
                neighbours[a].push_back(b);
                neighbours[b].push_back(a);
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
        if (v < 2 || facesAt[c].size() != neighbours[c].size()) return false;
        std::map<int, double> m;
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
        auto mid = [&](int j) { return out.EdgePoint(face[(j + k) % k], face[(j + 1 + k) % k]); };
        for (int j = 0; j < k; ++j) {
            out.triangles.push_back({face[j], mid(j), out.FacePoint(f)});
            out.triangles.push_back({out.FacePoint(f), mid(j - 1), face[j]});
        }
    }
    return true;
}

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
    std::array<int, 4> old = faces[face], now{};
    Vec3 c = Centre(face);
    for (int k = 0; k < 4; ++k) {
        Vec3 d = corners[old[k]] - c;
        corners.push_back(centre + Vec3{d.x * scale.x, d.y * scale.y, d.z * scale.z});
        now[k] = static_cast<int>(corners.size()) - 1;
    }
    for (int k = 0; k < 4; ++k) faces.push_back({old[k], old[(k + 1) % 4], now[(k + 1) % 4], now[k]});
    faces[face] = now;
}

QuadCage SubdivideQuads(const QuadCage& in) {
    QuadCage out;
    const int nv = static_cast<int>(in.corners.size());
    std::map<std::pair<int, int>, int> edgeIndex;
    std::vector<std::array<int, 2>> edges, edgeFaces;
    auto key = [](int a, int b) { return std::make_pair(std::min(a, b), std::max(a, b)); };
    for (int fi = 0; fi < static_cast<int>(in.faces.size()); ++fi)
        for (int k = 0; k < 4; ++k) {
            auto e = key(in.faces[fi][k], in.faces[fi][(k + 1) % 4]);
            auto it = edgeIndex.find(e);
            if (it == edgeIndex.end()) {
                edgeIndex[e] = static_cast<int>(edges.size());
                edges.push_back({e.first, e.second});
                edgeFaces.push_back({fi, -1});
            } else {
                edgeFaces[it->second][1] = fi;
            }
        }
    std::vector<Vec3> facePoint(in.faces.size());
    for (size_t fi = 0; fi < in.faces.size(); ++fi) facePoint[fi] = in.Centre(static_cast<int>(fi));
    std::vector<Vec3> edgePoint(edges.size());
    std::vector<Vec3> faceSum(nv), edgeSum(nv);
    std::vector<int> valence(nv, 0);
    for (size_t e = 0; e < edges.size(); ++e) {
        Vec3 a = in.corners[edges[e][0]], b = in.corners[edges[e][1]];
        edgePoint[e] = (a + b + facePoint[edgeFaces[e][0]] + facePoint[edgeFaces[e][1]]) * 0.25;
        for (int end : edges[e]) {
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
    const int edgeBase = nv;
    out.corners.insert(out.corners.end(), edgePoint.begin(), edgePoint.end());
    const int faceBase = static_cast<int>(out.corners.size());
    out.corners.insert(out.corners.end(), facePoint.begin(), facePoint.end());
    for (int fi = 0; fi < static_cast<int>(in.faces.size()); ++fi)
        for (int k = 0; k < 4; ++k) {
            int here = in.faces[fi][k];
            int next = edgeBase + edgeIndex[key(here, in.faces[fi][(k + 1) % 4])];
            int prev = edgeBase + edgeIndex[key(in.faces[fi][(k + 3) % 4], here)];
            out.faces.push_back({here, next, faceBase + fi, prev});
        }
    return out;
}

}  // namespace tools::meshgen
