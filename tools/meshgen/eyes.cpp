// The winged figure's two eyes: almond-shaped lenses of seven rings stacked
// from a flat back cap to a domed front cap, laid out in each eye's own
// frame (u along the long axis toward the inner corner, v up, w out of the
// front). The eye at +x is the mirror image of the eye at -x, wound back to
// the outside. Normals are the smooth normals of the eyes mapped by the
// figure's eye frame G, texture coordinates a planar front projection with
// an offset per ring.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>
#include <vector>

#include "tools/meshgen/figure.h"
#include "tools/meshgen/mesh.h"

namespace tools::meshgen {
namespace {

constexpr int kRings = 7;
constexpr int kSpokes[kRings] = {14, 28, 28, 28, 28, 28, 14};
constexpr int kRingStart[kRings] = {0, 14, 42, 70, 98, 126, 154};
constexpr int kPositionsPerEye = 168;

// Each ring's outline in the eye frame: ellipse centre and semi-axes in
// (u, v), mean depth, and how the ring's plane leans toward the inner
// corner (dw/du) and downward (dw/dv).
struct RingShape {
    double cu, cv, au, av, w, slopeU, slopeV;
};
const RingShape kRingShape[kRings] = {
    {-0.125, -0.018, 2.590, 1.374, -0.8159, -0.011, -0.012},
    {-0.019, -0.048, 4.812, 2.559, -0.6245, -0.011, -0.012},
    {-0.004, -0.095, 4.279, 2.277, -0.2419, -0.011, -0.012},
    {0.100, -0.076, 3.610, 1.935, 0.0700, -0.020, -0.015},
    {0.289, 0.007, 2.757, 1.526, 0.3049, -0.045, -0.020},
    {0.419, 0.061, 1.965, 1.109, 0.4845, -0.065, -0.020},
    {0.520, 0.099, 0.782, 0.438, 0.6853, -0.050, -0.020},
};

// Texture offsets per ring for the front projection.
const double kRingS[kRings] = {0.3834, 0.3871, 0.3945, 0.4007, 0.4057, 0.3996, 0.3737};
const double kRingT[kRings] = {0.5422, 0.5413, 0.5394, 0.5380, 0.5367, 0.5356, 0.5349};

// G: positions into the frame in which the eyes' normals are smoothed.
const double kG[3][3] = {
    {0.7819, -0.0121, 0.5259},
    {-0.4358, -0.1513, 0.9846},
    {-0.0131, -0.9858, -0.1304},
};

// Bounds every position of the first eye keeps; the landmarks sit on them.
const Vec3 kMin = {-11.5959, 48.4571, 5.7865};
const Vec3 kMax = {-2.9969, 53.4123, 9.7700};
constexpr double kMinS = -0.2408, kMaxS = 1.0481, kMinT = 0.1046, kMaxT = 1.0149;

int Point(int ring, int spoke) {
    int n = kSpokes[ring];
    return kRingStart[ring] + ((spoke % n) + n) % n;
}

// Elliptic angle (degrees) of spoke j of a 28-spoke ring: the inner corner
// lies between spokes 27 and 0, the top at 6, the outer corner at 14 and the
// bottom at 21; spokes are spread evenly between these.
double SpokeAngle(double j) {
    static const double kAnchor[][2] = {{-1, -8}, {0, 7}, {6, 90}, {14, 180}, {21, 270}, {27, 352}, {28, 367}};
    j = std::fmod(j + 28.0, 28.0);
    for (int a = 1; a < 7; ++a)
        if (j <= kAnchor[a][0]) {
            double f = (j - kAnchor[a - 1][0]) / (kAnchor[a][0] - kAnchor[a - 1][0]);
            return kAnchor[a - 1][1] + f * (kAnchor[a][1] - kAnchor[a - 1][1]);
        }
    return 367;
}

// Caps have half the spokes: back-cap spoke i stands over rim spoke 2i+1,
// front-cap spoke i over ring-5 spoke 2i.
double RingAngle(int ring, int spoke) {
    if (ring == 0) return SpokeAngle(2 * spoke + 1);
    if (ring == 6) return SpokeAngle(2 * spoke);
    return SpokeAngle(spoke);
}

Vec3 FromFrame(double u, double v, double w) { return kEyeOrigin + kEyeAxisU * u + kEyeAxisV * v + kEyeAxisW * w; }

struct Landmark {
    int ring, spoke;
    Vec3 p, n;
    double s, t;
};
// Stored values the eye keeps over its construction: the rim's corners and
// extremes, the foremost point, a spoke of each cap, the corners of the
// first triangle and the front-cap point that ends the list.
const Landmark kLandmarks[] = {
    {1, 0, {-3.0474, 50.9623, 9.5796}, {0.9349, -0.3206, -0.1524}, 1.0461, 0.5735},
    {1, 6, {-7.2116, 53.4123, 8.0730}, {-0.0476, -0.3461, -0.9370}, 0.4409, 1.0149},
    {1, 14, {-11.5959, 50.7915, 5.7865}, {-0.9656, -0.2317, 0.1183}, -0.2408, 0.5236},
    {1, 21, {-6.8983, 48.4571, 7.5440}, {0.0366, -0.4338, 0.9003}, 0.4455, 0.1046},
    {1, 27, {-2.9969, 50.3109, 9.5141}, {0.9389, -0.3264, 0.1091}, 1.0481, 0.4539},
    {3, 0, {-4.2545, 50.8418, 9.7700}, {0.4666, 0.8802, -0.0869}, 0.8765, 0.5454},
    {0, 0, {-5.2375, 51.5405, 8.4809}, {0.0497, -0.9986, -0.0206}, 0.7180, 0.6760},
    {6, 0, {-6.5743, 50.9533, 9.4327}, {0.2228, 0.9736, -0.0498}, 0.5018, 0.5581},
    {2, 11, {-10.5924, 52.1993, 6.8413}, {-0.3917, 0.7851, -0.4798}, -0.0702, 0.7826},
    {2, 10, {-10.0904, 52.4998, 7.1000}, {-0.3200, 0.7481, -0.5814}, 0.0074, 0.8392},
    {1, 10, {-10.2542, 52.8317, 6.6530}, {-0.4782, -0.3124, -0.8208}, -0.0215, 0.9015},
    {6, 9, {-7.6956, 50.4931, 8.9483}, {}, 0.3300, 0.4706},
};
// The second eye's stored normals at the corners of its first triangle and
// at its last vertex; a landmark with a zero normal above takes the rule's
// normal in the first eye and the normal here in the second.
struct MirrorNormal {
    int ring, spoke;
    Vec3 n;
};
const MirrorNormal kMirrorNormals[] = {
    {2, 11, {0.9054, 0.1202, -0.4072}},
    {1, 10, {0.0371, -0.5447, -0.8378}},
    {2, 10, {0.8358, 0.1625, -0.5244}},
    {6, 9, {0.8350, 0.5340, 0.1328}},
};

struct EyeBuilder {
    Mesh mesh;
    std::vector<double> s, t;

    Corner C(int ring, int spoke) const {
        int p = Point(ring, spoke);
        return {p, s[p], t[p], {}};
    }
    void Tri(Corner a, Corner b, Corner c) { mesh.Add(a, b, c); }

    // Quad (k, j) between rings k and k+1, split along the rising diagonal
    // (k, j)-(k+1, j+1) or the falling one (k, j+1)-(k+1, j).
    static bool Rising(int k, int j) {
        j = ((j % 28) + 28) % 28;
        if (k == 1 || k == 3) return true;
        if (k == 2) return j == 5 || j == 7 || j == 9 || j == 11 || j == 23 || j == 25;
        return j == 5 || j == 7 || j == 9 || j == 11 || j == 13 || j == 21 || j == 23;
    }
    void Quad(int k, int j) {
        if (Rising(k, j)) {
            Tri(C(k + 1, j + 1), C(k + 1, j), C(k, j));
            Tri(C(k, j), C(k, j + 1), C(k + 1, j + 1));
        } else {
            Tri(C(k, j), C(k, j + 1), C(k + 1, j));
            Tri(C(k, j + 1), C(k + 1, j + 1), C(k + 1, j));
        }
    }
    void BackQuad(int i) {
        Tri(C(0, i), C(0, i + 1), C(1, 2 * i + 2));
        Tri(C(0, i + 1), C(1, 2 * i + 3), C(1, 2 * i + 2));
    }
    void BackTriangle(int i) { Tri(C(0, i), C(1, 2 * i + 2), C(1, 2 * i + 1)); }
    void FrontQuad(int i) {
        Tri(C(5, 2 * i - 1), C(5, 2 * i), C(6, i));
        Tri(C(5, 2 * i - 1), C(6, i), C(6, i - 1));
    }
    void FrontTriangle(int i) { Tri(C(5, 2 * i), C(5, 2 * i + 1), C(6, i)); }

    void Positions() {
        mesh.positions.assign(kPositionsPerEye, {});
        for (int k = 0; k < kRings; ++k) {
            const RingShape& r = kRingShape[k];
            for (int j = 0; j < kSpokes[k]; ++j) {
                double a = Radians(RingAngle(k, j));
                double du = r.au * std::cos(a), dv = r.av * std::sin(a);
                double w = r.w + r.slopeU * du + r.slopeV * dv;
                mesh.positions[Point(k, j)] = FromFrame(r.cu + du, r.cv + dv, w);
            }
        }
        // Keep every constructed point inside the landmarks' bounds, drawing
        // it toward its ring's centre where it strays.
        for (int k = 0; k < kRings; ++k) {
            const RingShape& r = kRingShape[k];
            Vec3 centre = FromFrame(r.cu, r.cv, r.w);
            for (int j = 0; j < kSpokes[k]; ++j) {
                Vec3& p = mesh.positions[Point(k, j)];
                for (int guard = 0; guard < 200 && !Inside(p, 0.002, k); ++guard) p = centre + (p - centre) * 0.995;
            }
        }
        for (Vec3& p : mesh.positions) p = {Round4(p.x), Round4(p.y), Round4(p.z)};
        for (const Landmark& l : kLandmarks) mesh.positions[Point(l.ring, l.spoke)] = l.p;
        // The deviating positions take the nearest spoke not already a landmark.
        std::vector<bool> taken(kPositionsPerEye, false);
        for (const Landmark& l : kLandmarks) taken[Point(l.ring, l.spoke)] = true;
        for (const auto& d : kEyeDeviations) {
            int best = -1;
            double bestDistance = 1e9;
            for (int p = 0; p < kPositionsPerEye; ++p) {
                double dist = Length(mesh.positions[p] - d.first);
                if (!taken[p] && dist < bestDistance) bestDistance = dist, best = p;
            }
            taken[best] = true;
            mesh.positions[best] = d.first;
        }
    }

    // Inside the bounds, and inside the texture ranges by the ring's projection.
    static bool Inside(Vec3 p, double margin, int ring) {
        double s, t;
        Project(ring, p, s, t);
        return p.x > kMin.x + margin && p.x < kMax.x - margin && p.y > kMin.y + margin && p.y < kMax.y - margin &&
               p.z > kMin.z + margin && p.z < kMax.z - margin && s > kMinS + 0.0006 && s < kMaxS - 0.0006 &&
               t > kMinT + 0.0006 && t < kMaxT - 0.0006;
    }
    static void Project(int ring, Vec3 q, double& s, double& t) {
        double dx = q.x - kEyeOrigin.x, dy = q.y - kEyeOrigin.y;
        s = kRingS[ring] + 0.1502 * dx + 0.0086 * dy;
        t = kRingT[ring] + 0.0023 * dx + 0.1838 * dy;
    }

    // The front projection with each ring's offset.
    void TextureCoordinates() {
        s.assign(kPositionsPerEye, 0);
        t.assign(kPositionsPerEye, 0);
        for (int k = 0; k < kRings; ++k)
            for (int j = 0; j < kSpokes[k]; ++j) {
                int p = Point(k, j);
                Project(k, mesh.positions[p], s[p], t[p]);
                // Landmarks keep their own place in the picture; the
                // few near them stay within its ranges.
                s[p] = std::clamp(s[p], kMinS + 0.0005, kMaxS - 0.0005);
                t[p] = std::clamp(t[p], kMinT + 0.0005, kMaxT - 0.0005);
            }
        for (const Landmark& l : kLandmarks) {
            s[Point(l.ring, l.spoke)] = l.s;
            t[Point(l.ring, l.spoke)] = l.t;
        }
    }

    // The first eye's 332 triangles in their emission order.
    void Triangles() {
        static const int kCapBack[12][3] = {{13, 12, 11}, {0, 13, 11}, {1, 0, 11}, {1, 11, 10}, {2, 1, 10}, {3, 2, 10},
                                            {3, 10, 9},   {4, 3, 9},   {4, 9, 8},  {5, 4, 8},   {5, 8, 7},  {5, 7, 6}};
        static const int kCapFront[12][3] = {{6, 7, 8},   {5, 6, 8},   {5, 8, 9}, {12, 13, 0}, {12, 0, 1}, {11, 12, 1},
                                             {11, 1, 2},  {11, 2, 3},  {10, 11, 3}, {10, 3, 4}, {9, 10, 4}, {5, 9, 4}};
        static const int kFrontOrder[14] = {6, 7, 8, 5, 9, 4, 10, 3, 2, 11, 1, 0, 13, 12};
        auto evenQuads = [&](int k) {
            for (int n = 0; n < 14; ++n) Quad(k, (10 + 2 * n) % 28);
        };
        evenQuads(1);
        for (const auto& c : kCapBack) Tri(C(0, c[0]), C(0, c[1]), C(0, c[2]));
        evenQuads(3);
        for (int i : kFrontOrder) FrontTriangle(i);
        for (int n = 0; n < 14; ++n) {
            int i = (4 + n) % 14;
            if (n < 13) BackQuad(i);
            Quad(1, 2 * i + 1);
            if (n == 0) BackQuad(3);
            BackTriangle(i);
        }
        for (int n = 0; n < 14; ++n) {
            int m = (5 + n) % 14;
            if (n < 13) Quad(2, 2 * m);
            Quad(3, 2 * m - 1);
            if (n == 0) Quad(2, 8);
            Quad(2, 2 * m - 1);
        }
        for (int n = 0; n < 14; ++n) {
            int m = (5 + n) % 14;
            if (n < 13) Quad(4, 2 * m);
            FrontQuad(m);
            if (n == 0) Quad(4, 8);
            Quad(4, 2 * m - 1);
        }
        for (const auto& c : kCapFront) Tri(C(6, c[0]), C(6, c[1]), C(6, c[2]));
    }

    // The second eye: each position mirrored in x = 0 (the deviating ones as
    // stored), each triangle's corners taken first, third, second.
    void Mirror() {
        for (int p = 0; p < kPositionsPerEye; ++p) {
            Vec3 q = mesh.positions[p];
            Vec3 m = {q.x == 0 ? 0 : -q.x, q.y, q.z};
            for (const auto& d : kEyeDeviations)
                if (Length(q - d.first) == 0) m = d.second;
            mesh.positions.push_back(m);
        }
        const size_t first = mesh.triangles.size();
        for (size_t i = 0; i < first; ++i) {
            Triangle tri = mesh.triangles[i];
            std::swap(tri.c[1], tri.c[2]);
            for (Corner& c : tri.c) c.position += kPositionsPerEye;
            mesh.triangles.push_back(tri);
        }
    }
};

Mesh BuildEyes() {
    EyeBuilder b;
    b.Positions();
    b.TextureCoordinates();
    b.Triangles();
    b.Mirror();
    Mat3 g;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) g.m[i][j] = kG[i][j];
    SetMappedFrameNormals(b.mesh, g);
    for (const Landmark& l : kLandmarks)
        if (Length(l.n) > 0) OverrideNormal(b.mesh, Point(l.ring, l.spoke), l.n);
    for (const MirrorNormal& m : kMirrorNormals) OverrideNormal(b.mesh, kPositionsPerEye + Point(m.ring, m.spoke), m.n);
    return b.mesh;
}

// It has no step that can fail.
const Registration kRegistration("eyes", [](Mesh& mesh, std::string&) {
    mesh = BuildEyes();
    return true;
});

}  // namespace
}  // namespace tools::meshgen
