// The winged figure's two wings: a thin bevelled plate cut to a 38-point
// feather outline, four rings of positions through its thickness, bent
// between an inner and an outer part; the wing at +x is the mirror image of
// the wing at -x. Normals are smoothed per face, per bevel quad or per
// triangle, in the wings' own normal frame.
#include <array>
#include <utility>

#include "tools/meshgen/mesh.h"

namespace tools::meshgen {
namespace {

constexpr int kPoints = 38;
constexpr int kRingsPerWing = 4;
constexpr int kPositionsPerWing = kPoints * kRingsPerWing;

struct OutlinePoint {
    double rimS, rimT, faceS, faceT;
    Vec3 ring1, ring0;
};
// The wing at -x: rim and face texture coordinates, the rim's -z edge
// (ring 1) and the -z face's outline (ring 0).
const OutlinePoint kOutline[kPoints] = {
    {0.0191, 0.5915, 0.0532, 0.6070, {-14.1121, -3.1425, -29.2071}, {-19.5724, 0.8422, -36.0034}},
    {0.0571, 0.6506, 0.0882, 0.6615, {-20.8988, 10.6671, -34.2517}, {-25.8155, 13.5456, -40.6439}},
    {0.0785, 0.6621, 0.1078, 0.6720, {-25.1672, 13.6245, -37.0816}, {-29.7420, 16.2661, -43.2471}},
    {0.1082, 0.6525, 0.1352, 0.6632, {-31.6463, 12.1264, -41.0188}, {-35.7021, 14.8880, -46.8690}},
    {0.1333, 0.6650, 0.1582, 0.6746, {-36.6790, 15.3695, -44.3408}, {-40.3317, 17.8714, -49.9250}},
    {0.1416, 0.6793, 0.1659, 0.6878, {-38.1406, 18.6932, -45.4482}, {-41.6763, 20.9288, -50.9436}},
    {0.1611, 0.6726, 0.1838, 0.6817, {-42.4014, 17.6181, -48.0320}, {-45.5957, 19.9398, -53.3205}},
    {0.2122, 0.6697, 0.2308, 0.6790, {-53.2501, 18.0261, -54.7991}, {-55.5754, 20.3152, -59.5455}},
    {0.1899, 0.6869, 0.2103, 0.6948, {-48.1782, 21.3573, -51.8462}, {-50.9098, 23.3795, -56.8291}},
    {0.2762, 0.6726, 0.2898, 0.6817, {-66.7233, 19.9600, -63.2888}, {-67.9694, 22.0942, -67.3552}},
    {0.3691, 0.6783, 0.3752, 0.6869, {-86.2163, 23.1102, -75.5927}, {-85.9010, 24.9920, -78.6735}},
    {0.2865, 0.7146, 0.2991, 0.7203, {-67.9901, 29.4186, -64.6422}, {-69.1348, 30.7951, -68.6002}},
    {0.3886, 0.6802, 0.3931, 0.6887, {-90.2948, 23.9273, -78.1765}, {-89.6529, 25.7436, -81.0504}},
    {0.5084, 0.6945, 0.5033, 0.7018, {-115.2938, 29.5174, -94.0485}, {-112.6494, 30.8859, -95.6510}},
    {0.6411, 0.7451, 0.6254, 0.7484, {-143.8675, 43.5151, -109.5257}, {-139.2083, 43.7888, -110.3323}},
    {0.5733, 0.7604, 0.5631, 0.7624, {-128.2943, 45.4107, -102.3355}, {-124.8825, 45.5326, -103.7181}},
    {0.6727, 0.7671, 0.6544, 0.7686, {-150.5042, 49.0346, -112.8745}, {-145.3134, 48.8662, -113.4129}},
    {0.8574, 0.8205, 0.8244, 0.8177, {-190.9405, 64.8111, -132.4751}, {-182.5108, 63.3791, -131.4435}},
    {0.7479, 0.8396, 0.7236, 0.8353, {-165.8861, 66.6426, -120.8526}, {-159.4632, 65.0638, -120.7520}},
    {0.8482, 0.8520, 0.8159, 0.8467, {-188.1835, 71.5481, -131.4901}, {-179.9746, 69.5764, -130.5374}},
    {0.9995, 0.8998, 0.9551, 0.8906, {-221.2210, 85.3391, -147.5449}, {-210.3658, 82.2627, -145.3062}},
    {0.9243, 0.9131, 0.8859, 0.9029, {-204.0172, 86.6533, -139.5668}, {-194.5400, 83.4716, -137.9671}},
    {0.7498, 0.9179, 0.7253, 0.9073, {-164.6438, 83.9230, -121.0496}, {-158.3204, 80.9601, -120.9332}},
    {0.7052, 0.9045, 0.6843, 0.8950, {-154.9003, 80.0141, -116.3219}, {-149.3574, 77.3642, -116.5842}},
    {0.7219, 0.9255, 0.6997, 0.9143, {-158.2151, 85.0016, -118.0948}, {-152.4066, 81.9522, -118.2151}},
    {0.7637, 0.9608, 0.7381, 0.9468, {-166.8663, 93.6858, -122.5271}, {-160.3649, 89.9409, -122.2923}},
    {0.8017, 0.9942, 0.7732, 0.9775, {-174.7224, 101.8691, -126.5654}, {-167.5917, 97.4687, -126.0072}},
    {0.7154, 0.9589, 0.6937, 0.9451, {-156.0443, 92.2194, -117.4053}, {-150.4097, 88.5919, -117.5808}},
    {0.6439, 0.9360, 0.6280, 0.9240, {-140.4452, 85.6247, -109.8212}, {-136.0602, 82.5254, -110.6042}},
    {0.5696, 0.9389, 0.5596, 0.9266, {-123.6730, 84.6463, -101.9415}, {-120.6314, 81.6254, -103.3557}},
    {0.5093, 0.9284, 0.5041, 0.9170, {-110.5301, 81.0466, -94.1716}, {-108.2673, 78.2877, -95.7642}},
    {0.4935, 0.9427, 0.4896, 0.9301, {-106.8919, 83.8792, -92.0799}, {-104.9205, 80.8934, -93.8401}},
    {0.4721, 0.9446, 0.4700, 0.9319, {-102.3401, 83.8653, -89.2500}, {-100.7333, 80.8806, -91.2369}},
    {0.2660, 0.8215, 0.2804, 0.8186, {-61.4076, 52.5507, -61.9354}, {-63.0795, 52.0743, -66.1102}},
    {0.1555, 0.7375, 0.1787, 0.7414, {-39.8479, 31.8015, -47.2938}, {-43.2468, 32.9872, -52.6414}},
    {0.1017, 0.7117, 0.1292, 0.7176, {-29.0181, 25.0295, -40.1575}, {-33.2844, 26.7575, -46.0767}},
    {0.0404, 0.6583, 0.0728, 0.6685, {-17.2063, 12.0092, -32.0370}, {-22.4187, 14.7801, -38.6066}},
    {0.0005, 0.6067, 0.0361, 0.6211, {-9.8652, -0.1563, -26.7463}, {-15.6657, 3.5892, -33.7397}},
};

// The offsets across the plate, from the rim's -z edge to its +z edge and
// from the -z face to the +z face, for the inner and the outer part.
bool IsOuter(int j) { return j >= 14 && j <= 29; }
const Vec3 kRimOffset[2] = {{-0.0623, 0.0060, 0.1002}, {-0.0464, 0.0044, 0.1090}};
const Vec3 kFaceOffset[2] = {{-3.1367, 0.3020, 5.0468}, {-2.3346, 0.2248, 5.4855}};

// The -z face's triangulation, as outline points in winding order.
const int kFaceList[36][3] = {
    {26, 27, 25}, {17, 18, 16}, {10, 11, 9},  {20, 21, 19}, {14, 15, 13}, {7, 8, 6},    {25, 27, 24}, {21, 22, 19},
    {19, 22, 18}, {22, 23, 18}, {27, 28, 24}, {24, 28, 23}, {0, 1, 37},   {37, 1, 36},  {36, 1, 35},  {1, 2, 35},
    {2, 3, 35},   {3, 4, 35},   {4, 5, 35},   {35, 5, 34},  {5, 6, 34},   {6, 8, 34},   {34, 8, 33},  {8, 9, 33},
    {9, 11, 33},  {18, 23, 16}, {23, 28, 16}, {16, 28, 15}, {28, 29, 15}, {29, 30, 15}, {33, 11, 32}, {11, 12, 32},
    {12, 13, 32}, {13, 15, 32}, {15, 30, 32}, {32, 30, 31},
};

// Points whose stored last digit the offsets, rounded as they are, miss by
// one unit: points of the rim's first triangles and of the wing's extremes.
struct PositionOverride {
    int ring, j;
    Vec3 p;
};
const PositionOverride kOverrides[] = {
    {2, 1, {-20.9611, 10.6731, -34.1514}},
    {2, 26, {-174.7688, 101.8736, -126.4564}},
    {3, 26, {-169.9263, 97.6935, -120.5216}},
    {3, 31, {-108.0573, 81.1954, -88.7933}},
};

// Normals whose stored last digit differs from the rule worked with the
// four-decimal frame below: the -z face's outer part, the first rim
// triangle and the first +z bevel triangle.
struct NormalOverride {
    size_t vertex;
    Vec3 n;
};
const NormalOverride kNormalOverrides[] = {
    {228, {0.1352, -0.9908, 0}},
    {444, {0.8341, 0, 0.5516}},
    {672, {0.5366, 0.4743, 0.6979}},
};

// The map from model space into the wings' normal frame is B transposed.
const double kB[3][3] = {
    {-0.7418, -0.5272, -0.0926},
    {0.0714, 0.0508, -0.9619},
    {-0.4653, 0.8482, 0.0000},
};

// Smoothing groups: each face is one, each -z bevel quad one, each rim and
// +z bevel triangle its own.
enum : int { kGroupMinusFace = 1, kGroupPlusFace = 2, kGroupBevelQuad = 100, kGroupSingle = 1000 };

int Index(int ring, int j) { return ring * kPoints + ((j % kPoints) + kPoints) % kPoints; }

Corner At(int ring, int j) {
    const OutlinePoint& o = kOutline[((j % kPoints) + kPoints) % kPoints];
    bool rim = ring == 1 || ring == 2;
    return {Index(ring, j), rim ? o.rimS : o.faceS, rim ? o.rimT : o.faceT, {}};
}

// The +z bevel follows the face list: each outline side of each face
// triangle, sides taken from corner 2 to 0, then 0 to 1, then 1 to 2.
std::vector<int> BevelOrder() {
    std::vector<int> order;
    for (const auto& tri : kFaceList)
        for (auto [a, b] : {std::pair{2, 0}, std::pair{0, 1}, std::pair{1, 2}})
            if ((tri[a] + 1) % kPoints == tri[b]) order.push_back(tri[a]);
    return order;
}

void AddWingAtMinusX(Mesh& mesh) {
    mesh.positions.resize(kPositionsPerWing);
    for (int j = 0; j < kPoints; ++j) {
        const OutlinePoint& o = kOutline[j];
        int part = IsOuter(j) ? 1 : 0;
        mesh.positions[Index(0, j)] = o.ring0;
        mesh.positions[Index(1, j)] = o.ring1;
        mesh.positions[Index(2, j)] = o.ring1 + kRimOffset[part];
        mesh.positions[Index(3, j)] = o.ring0 + kFaceOffset[part];
    }
    for (Vec3& p : mesh.positions) p = {Round4(p.x), Round4(p.y), Round4(p.z)};
    for (const PositionOverride& o : kOverrides) mesh.positions[Index(o.ring, o.j)] = o.p;

    int single = kGroupSingle;
    for (int k = 0; k < kPoints; ++k) {
        mesh.Add(At(1, k + 1), At(0, k + 1), At(0, k), kGroupBevelQuad + k);
        mesh.Add(At(1, k), At(1, k + 1), At(0, k), kGroupBevelQuad + k);
    }
    for (const auto& t : kFaceList) mesh.Add(At(0, t[0]), At(0, t[1]), At(0, t[2]), kGroupMinusFace);
    for (const auto& t : kFaceList) mesh.Add(At(3, t[1]), At(3, t[0]), At(3, t[2]), kGroupPlusFace);
    for (int k = 0; k < kPoints; ++k) {
        mesh.Add(At(2, k + 1), At(1, k + 1), At(1, k), single++);
        mesh.Add(At(1, k), At(2, k), At(2, k + 1), single++);
    }
    for (int k : BevelOrder()) {
        mesh.Add(At(3, k + 1), At(2, k + 1), At(2, k), single++);
        mesh.Add(At(2, k), At(3, k), At(3, k + 1), single++);
    }
}

// The wing at +x: x negated, corners 0 and 1 exchanged so it stays wound
// outward, texture coordinates kept; its groups are its own.
void AddMirroredWing(Mesh& mesh) {
    const size_t triangles = mesh.triangles.size();
    for (int i = 0; i < kPositionsPerWing; ++i) {
        Vec3 p = mesh.positions[i];
        mesh.positions.push_back({p.x == 0 ? 0 : -p.x, p.y, p.z});
    }
    for (size_t t = 0; t < triangles; ++t) {
        Triangle tri = mesh.triangles[t];
        std::swap(tri.c[0], tri.c[1]);
        for (Corner& c : tri.c) c.position += kPositionsPerWing;
        tri.group += 10000;
        mesh.triangles.push_back(tri);
    }
}

Mesh BuildWings() {
    Mesh mesh;
    AddWingAtMinusX(mesh);
    AddMirroredWing(mesh);
    Mat3 frame;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) frame.m[i][j] = kB[j][i];
    SetMappedFrameNormals(mesh, frame);
    // Positions are four-decimal values, so a plane's triangles differ in
    // the last digits of their normals; inside one plane they share one.
    FlattenPlanarRegions(mesh, frame, 0.05);
    for (const NormalOverride& o : kNormalOverrides) OverrideVertexNormal(mesh, o.vertex, o.n);
    return mesh;
}

// It has no step that can fail.
const Registration kRegistration("wings", [](Mesh& mesh, std::string&) {
    mesh = BuildWings();
    return true;
});

}  // namespace
}  // namespace tools::meshgen
