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

// A stored row whose texture coordinate and position are the model's own and
// whose normal the model's normal rule gives.
struct TexturePositionRow {
    size_t vertex;
    std::array<float, 2> st;
    std::array<float, 3> p;
};

// How the stored normals follow from the surface: the smooth
// front-side normal by `rule`, taken through the map `out` and scaled to unit
// length, lies within `worstDegrees` of each position's stored normal, and
// the cosines between them average at least `meanCosine` over the positions
// (zero: the mean is not bounded).
struct NormalRelation {
    testsupport::NormalRule rule;
    testsupport::Mat3 out;
    double worstDegrees;
    double meanCosine = 0;
    // Positions of the sample rows carry normals of their own that this
    // relation does not bind (another relation of the model still does).
    bool sampleRowsExempt = false;
};

// A count the model leaves free: any value passes.
constexpr size_t kAnyCount = static_cast<size_t>(-1);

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
    // Surface area where the model has one to keep, met to within
    // `areaTolerance` (relative); zero when its area is free.
    double area = 0, areaTolerance = 0;
    std::array<float, 3> minP, maxP;
    std::array<float, 2> minST, maxST;
    // Texture-coordinate bounds met to within this where the model's shape
    // is designed and its coordinates follow from it; zero means exactly.
    float stTolerance = 0;
    std::array<float, 3> lastNormal;
    bool lastNormalFixed = true;  // otherwise the normal rule gives it
    std::array<float, 2> lastTexcoord;
    std::vector<SampleRow> rows;
    std::vector<TexturePositionRow> texturePositionRows;
    // Records that every vertex at the record's position carries.
    std::vector<testsupport::MeshVertex> pointRows;
    // The normal rule, and how far stored normals may stray from it per
    // component; positions of the sample rows carry the rows' values
    // and are held to `rowPointCosine` against the rule instead.
    testsupport::NormalRule rule;
    // More positions held to `rowPointCosine`: the mirror images of the rows' ones.
    std::vector<std::array<float, 3>> ruleExempt;
    double normalTolerance;
    double rowPointCosine;
    // Where the model's normals follow from the surface by relations of
    // their own, those replace `rule`: each holds at every position, the
    // sample rows' ones included.
    std::vector<NormalRelation> relations;
    // The surface never passes through itself: no triangle meets another
    // that it shares no corner with.
    bool closedShell = true;
};

const std::vector<ModelCase>& ModelCases();

// Test names show the model, not its bytes.
inline void PrintTo(const ModelCase& m, std::ostream* os) { *os << m.name; }

}  // namespace testsupport
