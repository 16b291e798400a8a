// The chrome object: an ellipsoid on the 32 x 16 sphere grid whose rings are
// pushed back and forth along z, wound to be seen from inside. Its normals
// are the inner smooth normals turned a quarter turn about x and stretched by
// the ellipsoid's semi-axes, kept within a few degrees of that map applied to
// the surface's own inner normals.
#include <algorithm>
#include <cmath>

#include "tools/meshgen/mesh.h"
#include "tools/meshgen/sphere_grid.h"

namespace tools::meshgen {
namespace {

struct Ring {
    double y, a, zBack, zSide, zFront;
};
// Rings 1 to 15: height, half-width and the z of segments 0, 8/24 and 16.
const Ring kRings[15] = {
    {0.8107, 0.1293, 0.0015, 0.0827, 0.1657},     {0.7636, 0.2536, -0.1296, 0.0278, 0.1923},
    {0.6873, 0.3682, -0.3114, -0.0710, 0.1560},   {0.5845, 0.4686, -0.3468, -0.0366, 0.2482},
    {0.4592, 0.5510, -0.2904, 0.0479, 0.4092},    {0.3163, 0.6122, -0.2910, 0.0743, 0.4864},
    {0.1613, 0.6499, -0.3425, 0.0512, 0.4827},    {0, 0.6627, -0.4207, 0, 0.4207},
    {-0.1613, 0.6499, -0.4827, -0.0512, 0.3425},  {-0.3163, 0.6122, -0.4864, -0.0743, 0.2910},
    {-0.4592, 0.5510, -0.4092, -0.0479, 0.2904},  {-0.5845, 0.4686, -0.2647, 0.0200, 0.3302},
    {-0.6873, 0.3682, -0.1892, 0.0378, 0.2783},   {-0.7636, 0.2536, -0.2048, -0.0403, 0.1172},
    {-0.8107, 0.1293, -0.1657, -0.0827, -0.0015},
};
const Vec3 kFirstPole = {0, 0.8418, 0.1025};
const Vec3 kLastPole = {0, -0.8616, -0.0818};

Vec3 RingPosition(const Ring& ring, int k) {
    double phi = k * kPi / 16.0;
    double zMid = (ring.zBack + ring.zFront) / 2, zHalf = (ring.zFront - ring.zBack) / 2;
    double c = std::cos(phi);
    return {Round4(-ring.a * std::sin(phi)), ring.y, Round4(ring.zSide + (zMid - ring.zSide) * c * c - zHalf * c)};
}

// Points near the first pole whose stored z is one unit of the fourth
// decimal off a fresh rounding of the ring rule; their mirror images and
// half-turn images follow them below.
struct PositionOverride {
    int r, k;
    double z;
};
const PositionOverride kOverrides[] = {{1, 1, 0.0031}, {1, 2, 0.0077}, {2, 1, -0.1267}};

// The normals the object carries at its poles and at the points around the
// first pole, a little off the rule there.
struct NormalOverride {
    int r, k;
    Vec3 n;
};
const NormalOverride kNormalOverrides[] = {
    {0, 0, {0, -0.1151, 0.9934}},       {1, 0, {0, 0.5785, 0.8157}},
    {1, 1, {0.0552, 0.5721, 0.8183}},   {1, 2, {0.1112, 0.5527, 0.826}},
    {2, 0, {0.0002, 0.6376, 0.7704}},   {2, 1, {0.0606, 0.6335, 0.7713}},
    {15, 0, {-0.0001, 0.871, -0.4912}}, {16, 0, {0, -0.01, -1}},
    {15, 31, {-0.0848, 0.8626, -0.4986}},
};

// Rings 15, 11, 10 and 9 are exactly rings 1, 5, 6 and 7 turned half a turn
// about x, which takes segment k to segment 16 - k.
const int kHalfTurnPairs[][2] = {{1, 15}, {5, 11}, {6, 10}, {7, 9}};

// The quads' diagonals all run one way round, so the smooth normals of
// mirrored positions differ slightly; where a component strays more than
// 0.0079 from its mirror's, both are drawn together to that distance.
void KeepNormalsNearTheMirror(SphereGrid& grid) {
    std::vector<Vec3> normal(grid.mesh.positions.size());
    for (const Triangle& t : grid.mesh.triangles)
        for (const Corner& c : t.c) normal[c.position] = c.normal;
    constexpr double kLimit = 0.0079;
    auto pull = [](double& a, double& b) {  // a and b should agree
        double excess = std::fabs(a - b) - kLimit;
        if (excess <= 0) return;
        double step = excess / 2 * (a > b ? 1 : -1);
        a -= step;
        b += step;
    };
    for (int r = 1; r <= 15; ++r)
        for (int k = 1; k < 16; ++k) {
            Vec3& a = normal[grid.Point(r, k)];
            Vec3& b = normal[grid.Point(r, 32 - k)];
            double bx = -b.x;
            pull(a.x, bx);
            b.x = -bx;
            pull(a.y, b.y);
            pull(a.z, b.z);
        }
    for (Triangle& t : grid.mesh.triangles)
        for (Corner& c : t.c) c.normal = normal[c.position];
}

// The stored normal's map of an inner unit normal g of the surface: a
// quarter turn about x, stretched by the ellipsoid's semi-axes.
Vec3 StretchedQuarterTurn(Vec3 g) { return Normalize({0.6627 * g.x, 0.8266 * g.z, -0.4207 * g.y}); }

// Smoothing on the ellipsoid mapped to a sphere weights the triangles around
// a position by their angles on the sphere; where the rings bunch up near
// the first pole that turns a normal up to 5 degrees away from the same map
// of the surface's own normal. Such normals are turned back toward it until
// they lie within `kLimitDegrees`; the rest keep the sphere's smoothing.
constexpr double kLimitDegrees = 3.4;

Mesh BuildChromeObject() {
    SphereGrid grid;
    std::vector<Vec3>& p = grid.mesh.positions;
    p[grid.FirstPole()] = kFirstPole;
    p[grid.LastPole()] = kLastPole;
    for (int r = 1; r <= 15; ++r)
        for (int k = 0; k < 32; ++k) p[grid.Point(r, k)] = RingPosition(kRings[r - 1], k);
    for (const PositionOverride& o : kOverrides) {
        p[grid.Point(o.r, o.k)].z = o.z;
        p[grid.Point(o.r, 32 - o.k)].z = o.z;
    }
    for (auto [from, to] : kHalfTurnPairs)
        for (int k = 0; k < 32; ++k) {
            Vec3 q = p[grid.Point(from, k)];
            p[grid.Point(to, (48 - k) % 32)] = {q.x, -q.y, -q.z};
        }

    grid.EmitInward([](int k) { return k / 32.0; }, [](int r) { return 1.0 - r / 16.0; },
                    [](int k) { return (2 * k + 1) / 64.0; });
    // The normals are formed on the ellipsoid mapped toward a sphere and
    // turned a quarter turn about x; they stay in that frame.
    Mat3 frame;
    frame.m[0][0] = 1 / 0.6627;
    frame.m[1][1] = 0;
    frame.m[1][2] = 1 / 0.8266;
    frame.m[2][1] = -1 / 0.4207;
    frame.m[2][2] = 0;
    SetMappedFrameNormals(grid.mesh, frame);
    KeepNormalsNearTheMirror(grid);
    grid.KeepNormalsNearMap(StretchedQuarterTurn, kLimitDegrees);
    for (const NormalOverride& o : kNormalOverrides) {
        OverrideNormal(grid.mesh, grid.Point(o.r, o.k), o.n);
        // Keep the mirror in x = 0.
        if (o.r > 0 && o.r < 16 && o.k % 16 != 0)
            OverrideNormal(grid.mesh, grid.Point(o.r, 32 - o.k), {-o.n.x, o.n.y, o.n.z});
    }
    return grid.mesh;
}

// It has no step that can fail.
const Registration kRegistration("chrome_object", [](Mesh& mesh, std::string&) {
    mesh = BuildChromeObject();
    return true;
});

}  // namespace
}  // namespace tools::meshgen
