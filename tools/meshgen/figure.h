#pragma once
// What the generators of the winged figure's parts share: the band at the
// hips lies against the body and the hair over its head, so the body is
// shaped around the band's and the hair's stored points; the eyes sit in the
// body's sockets, so both are laid out in the eyes' frame. The constants are
// inline, so the tests of the figure read the same definitions.
#include <array>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "tools/meshgen/mesh.h"

namespace tools::meshgen {

// A stored point of the hip band with its lattice place: i along the band
// (0 the free end, 18 the tucked end), j across it (0 toward the body), k
// down it (0 on top).
struct BandPoint {
    Vec3 p;
    int i, j, k;
};
// False, with `failure` naming the step, when the band's fit fails.
bool HipBandPoints(std::vector<BandPoint>& out, std::string& failure);

// The hair's triangles as stored, each corner a position: as the hair's fit
// left them, kept in its generated file.
std::vector<std::array<Vec3, 3>> HairTriangles();

// Where the hair covers the head. Skin is judged from the middle of the
// head: it lies under the hair when the line from there out through it
// meets the hair's outer surface beyond it. Every point of the skin above
// the hair's lowest reach must lie under it, but for the face below the
// hairline, which stays bare; where a line from the middle meets no hair at
// all (below the hair's hem, over the ears, and the brow between the eyes)
// no skin shape can be covered, and the skin is left as it is.
inline constexpr Vec3 kHeadMiddle = {0, 50, -5};
inline constexpr double kHairLowest = 38;
inline bool HairMustCover(Vec3 p) {
    if (p.y < kHairLowest) return false;
    const bool face = p.z > 2 && p.y < 55 && std::fabs(p.x) < 13;
    return !face;
}

// The frame of the eye at -x: the centroid of its positions, the long axis
// u toward the inner corner, v up and w out of its front. The eye at +x and
// its socket are the mirror images in x = 0.
inline const Vec3 kEyeOrigin = {-7.4227, 50.8388, 8.3243};
inline const Vec3 kEyeAxisU = {0.9117, -0.0500, 0.4077};
inline const Vec3 kEyeAxisV = {-0.0092, 0.9898, 0.1421};
inline const Vec3 kEyeAxisW = {-0.4107, -0.1333, 0.9020};

// Positions of the eye at -x whose partner in the eye at +x is not the exact
// mirror image but 0.0001 off it in one coordinate.
inline const std::pair<Vec3, Vec3> kEyeDeviations[8] = {
    {{-11.3506, 50.2018, 5.8153}, {11.3506, 50.2018, 5.8154}},
    {{-3.7311, 49.6675, 9.5215}, {3.7310, 49.6675, 9.5215}},
    {{-3.1562, 49.5883, 9.3466}, {3.1562, 49.5882, 9.3466}},
    {{-9.0192, 49.7028, 7.9250}, {9.0191, 49.7028, 7.9250}},
    {{-5.5268, 48.9869, 8.9968}, {5.5268, 48.9868, 8.9968}},
    {{-8.8839, 51.2987, 8.3462}, {8.8839, 51.2986, 8.3462}},
    {{-8.6215, 50.0705, 8.3609}, {8.6214, 50.0705, 8.3609}},
    {{-6.9906, 51.2246, 9.3189}, {6.9906, 51.2245, 9.3189}},
};

}  // namespace tools::meshgen
