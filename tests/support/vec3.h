#pragma once
// Three-component vector arithmetic in double precision for the tests that
// measure meshes: single-precision positions are widened before any
// arithmetic, so a test's own rounding never hides a fault in a table.

#include <array>
#include <cmath>

namespace testsupport {

using V3 = std::array<double, 3>;

inline V3 Widen(const std::array<float, 3>& a) { return {a[0], a[1], a[2]}; }
inline V3 Sub(V3 a, V3 b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
inline V3 Sub(const std::array<float, 3>& a, const std::array<float, 3>& b) { return Sub(Widen(a), Widen(b)); }
inline V3 Cross(V3 a, V3 b) { return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]}; }
inline double Dot(V3 a, V3 b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
inline double Len(V3 a) { return std::sqrt(Dot(a, a)); }
inline V3 Scale(V3 a, double k) { return {a[0] * k, a[1] * k, a[2] * k}; }
// Scaled to length 1; a zero vector stays zero.
inline V3 Unit(V3 a) {
    double l = Len(a);
    return l > 0 ? Scale(a, 1 / l) : a;
}

}  // namespace testsupport
