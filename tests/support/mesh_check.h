#pragma once
// The mesh-property checker shared by the model tests: takes a triangle list
// of (normal, texture coordinate, position) records exactly as a draw routine
// sends it and measures what the models promise: counts, topology, winding
// and volume, bounds, the four-decimal value form, and the normals recomputed
// by a model's own rule. It is written independently of the generators, so
// a fault in either shows as a disagreement.

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "tests/support/fake_gl.h"

namespace testsupport {

struct MeshVertex {
    std::array<float, 3> n;
    std::array<float, 2> st;
    std::array<float, 3> p;
    bool operator==(const MeshVertex& o) const { return n == o.n && st == o.st && p == o.p; }
};
using MeshList = std::vector<MeshVertex>;

// The vertices of the glNormal3f / glTexCoord2f / glVertex3f triples in a
// recorded call sequence. Returns false (and what it has) when the calls are
// not exactly glBegin(GL_TRIANGLES), whole triples, glEnd().
bool VerticesFromCalls(const std::vector<GlCall>& calls, MeshList& out, std::string& why);

struct MeshReport {
    size_t vertices = 0, triangles = 0;
    size_t positions = 0, normals = 0, texcoords = 0, records = 0, positionTexcoordPairs = 0;
    size_t edges = 0;            // distinct undirected edges between distinct positions
    size_t boundaryEdges = 0;    // used by one triangle
    size_t nonManifoldEdges = 0; // used by more than two
    size_t sameWayEdges = 0;     // used twice in the same direction
    size_t boundaryLoops = 0;
    size_t pieces = 0;           // connected by shared positions
    long euler = 0;              // positions - edges + triangles
    size_t degenerate = 0;       // zero area as stored
    size_t repeated = 0;         // the same three positions as an earlier triangle
    double signedVolume = 0;     // positive when the winding faces outward
    double area = 0;
    std::array<double, 3> volumeCentroid{};
    std::array<float, 3> minP{}, maxP{};
    std::array<float, 2> minST{}, maxST{};
    double minNormalLength = 0, maxNormalLength = 0;
    std::vector<std::string> valueFormErrors;  // the first few offending values
    size_t valueFormErrorCount = 0;
};

MeshReport Inspect(const MeshList& mesh);

// The value form: the float nearest to a decimal of at most four places, and
// not a negative zero.
bool IsFourDecimalFloat(float v);

using Mat3 = std::array<std::array<double, 3>, 3>;
constexpr Mat3 kIdentity = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};

// A model's normal rule: positions mapped by `g`; every triangle's unit normal
// there (on the side its winding makes the front, whatever the sign of g's
// determinant), weighted by its interior angle at the corner on the mapped
// triangle, summed over the triangles of the corner's group that share the
// corner's position, scaled to length 1. `groups` holds one group per
// triangle; empty means one group.
struct NormalRule {
    Mat3 g = kIdentity;
    std::vector<int> groups;
};

// The rule's normal for every vertex of the list.
std::vector<std::array<double, 3>> RuleNormals(const MeshList& mesh, const NormalRule& rule);

struct NormalDeviation {
    double maxComponent = 0;   // largest |stored - rule| over all components
    size_t worstVertex = 0;
    double minCosine = 1, meanCosine = 1;  // per vertex, stored against rule
};
NormalDeviation CompareNormals(const MeshList& mesh, const std::vector<std::array<double, 3>>& rule);

// Two triangles of one list, by their numbers in it (a < b).
struct TrianglePair {
    size_t a, b;
};

// The pairs of triangles that have no corner position in common and still
// meet: one passes through the other, or touches it. A shell that never
// passes through itself has none. Corners are one position when their
// values are equal, as the lists repeat a shared corner in every triangle
// that uses it; triangles that share a corner position are not compared.
// Candidates come from a sweep over the triangles' bounding boxes, so the
// largest models take a moment, not minutes.
std::vector<TrianglePair> CrossingTriangles(const MeshList& mesh);

}  // namespace testsupport

namespace testsupport {

// How one model sits against another drawn in the same frame: a closed (or
// nearly closed) triangle list taken as a solid, asked where points lie.
// Small openings, such as the body's eye sockets, are tolerated: inside is
// decided by the winding number, which an opening changes only by the solid
// angle it subtends.
class Solid {
public:
    explicit Solid(const MeshList& mesh);

    // The winding number of the surface about p: about 1 inside, 0 outside.
    double WindingNumber(const std::array<double, 3>& p) const;
    bool Inside(const std::array<double, 3>& p) const { return WindingNumber(p) > 0.5; }
    // The distance from p to the nearest point of the surface.
    double Distance(const std::array<double, 3>& p) const;
    // Distance, negative for a point inside.
    double SignedDistance(const std::array<double, 3>& p) const;
    // The distance along the ray from `origin` in `direction` (any length)
    // to the first triangle it crosses; negative when it crosses none.
    double RayDistance(const std::array<double, 3>& origin, const std::array<double, 3>& direction) const;

private:
    std::vector<std::array<std::array<double, 3>, 3>> triangles_;
};

}  // namespace testsupport
