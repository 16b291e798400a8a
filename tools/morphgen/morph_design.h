#pragma once
// The morph mesh's design: one open surface with two sets of positions. The
// surface is a box-section tube stacked in four rings along y, open at both
// ends; 32 pairs of vertices on its front and back walls are pinched
// together like the buttons of a quilted cushion, so the pair shares one
// position but keeps the normal and texture coordinate of its own wall.
// Shape A is a tall pleated column; shape B spreads the same rings into a
// wide, flat wing.

#include <array>
#include <cstdint>
#include <vector>

namespace tools::morphgen {

struct MorphVertex {
    std::array<double, 3> a;       // position in the tall shape
    std::array<double, 3> b;       // position in the wide shape
    std::array<double, 3> normal;  // unit normal, shared by both shapes
    std::array<double, 2> tex;     // texture coordinate
};

struct MorphDesign {
    std::vector<MorphVertex> vertices;  // 146
    std::vector<uint32_t> indices;      // 669: 223 triangles
};

// Builds the mesh; every value is rounded to four decimals. Deterministic.
// Returns false when the design's own checks fail (a bug of the generator).
bool BuildMorphDesign(MorphDesign& out, const char** failure);

}  // namespace tools::morphgen
