#pragma once
// The mesh the model generators build: an indexed triangle list with one
// texture coordinate and one normal per corner, the normal rules the models
// use, and the registry of generators. The generators build in double and
// round once, at the end, so every table comes out the same on every machine.

#include <array>
#include <string>
#include <vector>

#include "tools/meshgen/maths.h"
#include "tools/meshgen/table.h"

namespace tools::meshgen {

// One triangle corner: which position it uses, its texture coordinate and,
// once a normal rule has run, its normal.
struct Corner {
    int position = 0;
    double s = 0, t = 0;
    Vec3 normal;
};

struct Triangle {
    std::array<Corner, 3> c;
    // Corners blend normals only with triangles of the same group; models
    // without creases keep every triangle in group 0.
    int group = 0;
};

struct Mesh {
    std::vector<Vec3> positions;
    std::vector<Triangle> triangles;

    void Add(Corner a, Corner b, Corner c, int group = 0) { triangles.push_back({{a, b, c}, group}); }
};

// The triangles as index triples into the positions.
std::vector<std::array<int, 3>> TriangleIndices(const Mesh& mesh);

// Smooth normals formed in a model's modelling frame: positions are mapped by
// `g`; each triangle's unit normal there, taken on the side its winding makes
// the front (a mirroring map keeps that side, so the cross product is turned
// by the sign of the determinant), is weighted by its interior angle at the
// corner, measured on the mapped triangle, and summed over the triangles of
// the corner's group that use the same position. The sum, scaled to length 1,
// is stored and not mapped back.
void SetMappedFrameNormals(Mesh& mesh, const Mat3& g);

// Makes flat-shaded parts exactly flat: within each smoothing group,
// triangles that share an edge and whose normals in the frame `g` differ by
// less than `degrees` form one planar region; a corner whose triangles in
// its group all lie in one region takes that region's normal, so every
// triangle inside a plane carries one and the same normal value. Groups of
// one triangle join coplanar neighbouring groups of one.
void FlattenPlanarRegions(Mesh& mesh, const Mat3& g, double degrees);

// Gives every corner at `position` the normal `n`: where a model keeps a
// normal of its own at a point, it holds over the rule.
void OverrideNormal(Mesh& mesh, int position, Vec3 n);

// Gives vertex `vertex` (3 t + corner, in emission order) the normal `n`,
// and with it every corner of the same smoothing group that carried the same
// rounded normal, so a flat group stays flat.
void OverrideVertexNormal(Mesh& mesh, size_t vertex, Vec3 n);

// The triangle list in emission order, every value rounded to four places.
std::vector<Row> Flatten(const Mesh& mesh);

// A generator: builds one model's triangle list in emission order into
// `mesh`. False when a step fails (a solve found no answer, a fit did not
// settle), with `failure` naming the step and saying what went wrong; the
// mesh is then of no use and no table may be written from it.
using BuildFn = bool (*)(Mesh& mesh, std::string& failure);
// A model whose shape starts from the result of a long fit keeps that result
// in a generated file in the source tree; its refit runs the fit afresh and
// writes the file. False, with `failure` saying why, when the fit fails or
// the file cannot be written; a failed fit writes nothing.
using RefitFn = bool (*)(const std::string& path, std::string& failure);

// Sets `failure` to `why` and returns false: a failing step's last line.
bool Fail(std::string& failure, std::string why);

// Generators register themselves by name (the stem of the model's routine
// file), so adding a model needs no edit elsewhere.
struct Registration {
    Registration(const char* name, BuildFn build, RefitFn refit = nullptr);
};
struct Generator {
    std::string name;
    BuildFn build;
    RefitFn refit;
};
const std::vector<Generator>& Generators();

}  // namespace tools::meshgen
