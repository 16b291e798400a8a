#pragma once
// Triangulates a closed surface that is star-shaped about a centre: the
// convex hull of the points' directions seen from the centre gives the
// connectivity, and every hull face, carried back to the points themselves,
// faces away from the centre. So any set of points with distinct directions
// becomes one closed, outward-wound piece of genus 0.
#include <array>
#include <vector>

#include "tools/meshgen/mesh.h"

namespace tools::meshgen {

// Triangles as index triples into `points`, counter-clockwise seen from
// outside. Empty when fewer than four points or the directions are degenerate.
std::vector<std::array<int, 3>> StarTriangulation(const std::vector<Vec3>& points, Vec3 centre);

}  // namespace tools::meshgen
