#pragma once
// What each compiled-in model promises, as data: one record per model, read
// by the table-driven suite in models_test.cpp.

#include <array>
#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/mesh_check.h"

namespace testsupport {

struct SampleRow {
    size_t vertex;
    testsupport::MeshVertex v;
};

// A published row whose normal is given only by the model's normal rule.
struct TexturePositionRow {
    size_t vertex;
    std::array<float, 2> st;
    std::array<float, 3> p;
};

// A stated relation between the stored normals and the surface: the smooth
// front-side normal by `rule`, taken through the map `out` and scaled to unit
// length, lies within `worstDegrees` of each position's stored normal, and
// the cosines between them average at least `meanCosine` over the positions
// (zero where no mean is stated).
struct NormalRelation {
    testsupport::NormalRule rule;
    testsupport::Mat3 out;
    double worstDegrees;
    double meanCosine = 0;
    // Positions named by the sample rows carry fixed normals that this
    // relation does not bind (another relation of the model still does).
    bool namedPositionsExempt = false;
};

// A count the model's description leaves open.
constexpr size_t kUnstated = static_cast<size_t>(-1);

struct ModelCase {
    std::string name;
    void (*draw)();
    size_t triangles;
    size_t positions, normals, texcoords, records, positionTexcoordPairs;
    size_t pieces;
    long euler;
    // Edges used by one triangle only, and the loops they form: the openings.
    size_t boundaryEdges = 0, boundaryLoops = 0;
    // Signed volume of the whole list: its sign is the winding; with a
    // `volumeTolerance` above zero the value is met to within it (relative).
    double volume, volumeTolerance;
    // Surface area where the model states one, met to within `areaTolerance`
    // (relative); zero when unstated.
    double area = 0, areaTolerance = 0;
    std::array<float, 3> minP, maxP;
    std::array<float, 2> minST, maxST;
    // Texture-coordinate bounds met to within this where the model's shape
    // is designed and its coordinates follow from it; zero means exactly.
    float stTolerance = 0;
    std::array<float, 3> lastNormal;
    bool lastNormalStated = true;  // otherwise the normal rule gives it
    std::array<float, 2> lastTexcoord;
    std::vector<SampleRow> rows;
    std::vector<TexturePositionRow> texturePositionRows;
    // Records that every vertex at the record's position carries.
    std::vector<testsupport::MeshVertex> pointRows;
    // The normal rule, and how far stored normals may stray from it per
    // component; positions named by the sample rows carry the rows' values
    // and are held to `rowPointCosine` against the rule instead.
    testsupport::NormalRule rule;
    // More positions held to `rowPointCosine`: the mirror images of named ones.
    std::vector<std::array<float, 3>> ruleExempt;
    double normalTolerance;
    double rowPointCosine;
    // Where the model states how its normals follow from the surface, the
    // statements themselves replace `rule`: each holds at every position,
    // named ones included.
    std::vector<NormalRelation> relations;
};

const std::vector<ModelCase>& ModelCases();

// Test names show the model, not its bytes.
inline void PrintTo(const ModelCase& m, std::ostream* os) { *os << m.name; }

}  // namespace testsupport
