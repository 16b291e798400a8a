#pragma once
// Catmull-Clark subdivision. One step of a closed polygon cage, cut into
// triangles, as the figure's hair and hip feathers are built: every refined point is a fixed
// linear mix of cage corners, so a generator can also move the cage until
// chosen refined points land where they must (least change of the cage,
// by the toolkit's LeastNormSolve).

#include <array>
#include <map>
#include <utility>
#include <vector>

#include "tools/meshgen/mesh.h"
#include "tools/meshgen/solvers.h"

namespace tools::meshgen {

// Faces list their corners counter-clockwise as seen from outside, starting
// at the corner the triangle order starts from.
struct Cage {
    std::vector<Vec3> corners;
    std::vector<std::vector<int>> faces;
};

// Refined points are numbered corner points first (one per cage corner),
// then edge points (one per cage edge, in order of first use), then face
// points (one per face).
struct Refinement {
    int cornerCount = 0, edgeCount = 0, faceCount = 0;
    // Per refined point: the cage corners it mixes and their weights.
    std::vector<std::vector<std::pair<int, double>>> weights;
    // Per face k corners: triangles (c(j), m(j), f) then (f, m(j-1), c(j)),
    // for j = 0 .. k-1, as refined point numbers.
    std::vector<std::array<int, 3>> triangles;
    std::map<std::pair<int, int>, int> edges;  // (lower, higher corner) -> edge number
    // Per edge number: the face that uses it first, then the other.
    std::vector<std::array<int, 2>> edgeFaces;

    int CornerPoint(int corner) const { return corner; }
    int EdgePoint(int a, int b) const;  // -1 when a and b share no cage edge
    int FacePoint(int face) const { return cornerCount + edgeCount + face; }
    int PointCount() const { return cornerCount + edgeCount + faceCount; }
};

// The refinement of a closed cage: false when an edge does not have exactly
// two faces beside it, run in opposite directions.
bool Refine(const Cage& cage, Refinement& out);

// The refined points' positions for the cage's corners.
std::vector<Vec3> RefinedPositions(const Refinement& r, const std::vector<Vec3>& corners);

// A closed cage of quadrilaterals for box modelling (the figure's body),
// each face counter-clockwise from outside.
struct QuadCage {
    std::vector<Vec3> corners;
    std::vector<std::array<int, 4>> faces;

    Vec3 Centre(int face) const;
    // Pulls a face out into a new segment: its corners move to `centre`,
    // scaled per axis about the old centre; four side faces join old and new.
    void Extrude(int face, Vec3 centre, Vec3 scale);
};

// One Catmull-Clark step of a closed quad cage, kept as quads: the points
// Refine numbers and places, but worked out on the positions directly (face
// points, then edge points from them, then corners), which rounds them
// differently from the mixes of RefinedPositions; the body's shape is built
// on these. Face f gives four quads (corner, next edge point, face point,
// previous edge point), one per corner. Empty when the cage does not refine.
QuadCage SubdivideQuads(const QuadCage& in);

}  // namespace tools::meshgen
