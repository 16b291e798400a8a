#pragma once
// The mesh toolkit's maths: double-precision vectors and 3x3 maps, angles,
// and the solid measures (volume, centre of volume, surface) of a closed
// triangle list. Everything a generator computes is built from these, so
// each operation is written once and keeps one order of arithmetic.

#include <array>
#include <vector>

namespace tools::meshgen {

struct Vec3 {
    double x = 0, y = 0, z = 0;
};

inline Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vec3 operator*(Vec3 a, double k) { return {a.x * k, a.y * k, a.z * k}; }
inline Vec3 operator*(double k, Vec3 a) { return a * k; }
inline double Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vec3 Cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double Length(Vec3 a);
// `a` scaled to length 1 (multiplied by one over its length); a zero vector stays zero.
Vec3 Normalize(Vec3 a);

// Coordinate `axis` (0 x, 1 y, 2 z) of a vector, to read or to set.
inline double Axis(const Vec3& v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }
inline double& Axis(Vec3& v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }

// Row-major 3x3 matrix: (M * p).x = m[0][0] p.x + m[0][1] p.y + m[0][2] p.z.
struct Mat3 {
    double m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
};
Vec3 operator*(const Mat3& a, Vec3 p);
Mat3 operator*(const Mat3& a, const Mat3& b);
double Determinant(const Mat3& a);
Mat3 Diagonal(double x, double y, double z);
// Rotation about +x by `degrees`, right-handed: a positive angle turns +y toward +z.
Mat3 RotationX(double degrees);

constexpr double kPi = 3.14159265358979323846;
inline double Radians(double degrees) { return degrees * kPi / 180.0; }

// e^x, sine and cosine, and the angle of (x, y), built only from the
// operations IEEE 754 rounds exactly (+, -, *, / and the square root, with
// contraction off) and whole-number arithmetic, so they give the same bits
// on every machine, whichever code path the C library would take for its
// own; fitting loops use these, not the C library's.
// Every double has a defined result, as C's Annex F gives them: e^x is 0
// from ln 2^-1075 down and infinite past 709.78 and at +inf; not a number
// in gives not a number out, as do Sin and Cos of an infinity; Sin keeps a
// zero's sign, and the signs of zeros and infinities choose Atan2's
// quadrant (Atan2(+-0, -1) = +-pi, Atan2(+-0, +0) = +-0, Atan2(+-inf,
// -inf) = +-3pi/4).
// Accuracy, measured against a 64-bit long double reference over 20 million
// samples each across the whole range: Exp within 5.2 units in the last
// place (of the subnormal spacing for subnormal results); Sin and Cos within
// 4.1, at their zeros too (0.51 there) and up to the largest double, as the
// quarter turns come off exactly wherever the two-part reduction would lose
// places (below 2^20 near a multiple of pi/2, everywhere beyond), so never
// more than 4.6e-16 off; Atan2 within 6.1.
double Exp(double x);
double Sin(double x);
double Cos(double x);
double Atan2(double y, double x);

// The interior angle (radians) of a triangle at its corner `at`.
double CornerAngle(Vec3 at, Vec3 b, Vec3 c);

// The way from the nearest point of triangle (a, b, c) to p: p less that
// point, zero when p lies on the triangle.
Vec3 FromTriangle(Vec3 p, Vec3 a, Vec3 b, Vec3 c);

// Eigenvalues (ascending) and unit eigenvectors of a symmetric 3x3 matrix,
// by Jacobi rotations; `a` is worked on in place.
void SymmetricEigen(double a[3][3], double value[3], Vec3 vector[3]);

// Per position, the sum of the cross products (twice the area, along the
// normal) of the triangles that use it: the area-weighted smooth normal,
// before it is scaled to length 1.
std::vector<Vec3> AreaWeightedNormalSums(const std::vector<Vec3>& positions,
                                         const std::vector<std::array<int, 3>>& triangles);

// The angle-weighted normal sum at `point`: over the triangles `around` (by
// their numbers in `triangles`; each uses `point`), the unit normal of each,
// on the side its winding makes the front, times its interior angle at
// `point`. Scaled to length 1 it is the smooth normal of the angle-weighted
// rule.
Vec3 AngleWeightedNormalSum(const std::vector<Vec3>& positions, const std::vector<std::array<int, 3>>& triangles,
                            const std::vector<int>& around, int point);
// The same sum at every position, over all the triangles that use it.
std::vector<Vec3> AngleWeightedNormalSums(const std::vector<Vec3>& positions,
                                          const std::vector<std::array<int, 3>>& triangles);

// Volume (signed: positive when the triangles wind counter-clockwise seen
// from outside), centre of volume and surface of a closed triangle list.
struct Solid {
    double volume = 0, area = 0;
    Vec3 centre;
};
Solid MeasureSolid(const std::vector<Vec3>& positions, const std::vector<std::array<int, 3>>& triangles);

}  // namespace tools::meshgen
