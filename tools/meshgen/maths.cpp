#include "tools/meshgen/maths.h"

#include <algorithm>
#include <cmath>

namespace tools::meshgen {

double Length(Vec3 a) { return std::sqrt(Dot(a, a)); }

Vec3 Normalize(Vec3 a) {
    double len = Length(a);
    return len > 0 ? a * (1.0 / len) : a;
}

Vec3 operator*(const Mat3& a, Vec3 p) {
    return {a.m[0][0] * p.x + a.m[0][1] * p.y + a.m[0][2] * p.z,
            a.m[1][0] * p.x + a.m[1][1] * p.y + a.m[1][2] * p.z,
            a.m[2][0] * p.x + a.m[2][1] * p.y + a.m[2][2] * p.z};
}

Mat3 operator*(const Mat3& a, const Mat3& b) {
    Mat3 r;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            r.m[i][j] = 0;
            for (int k = 0; k < 3; ++k) r.m[i][j] += a.m[i][k] * b.m[k][j];
        }
    return r;
}

double Determinant(const Mat3& a) {
    const auto& m = a.m;
    return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
           m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
           m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
}

Mat3 Diagonal(double x, double y, double z) {
    Mat3 r;
    r.m[0][0] = x;
    r.m[1][1] = y;
    r.m[2][2] = z;
    return r;
}

Mat3 RotationX(double degrees) {
    double c = std::cos(Radians(degrees)), s = std::sin(Radians(degrees));
    Mat3 r;
    r.m[1][1] = c;
    r.m[1][2] = -s;
    r.m[2][1] = s;
    r.m[2][2] = c;
    return r;
}

namespace {

// ln 2 and pi / 2 split so that a whole multiple of the first part, up to
// 2^20, is exact.
constexpr double kLn2High = 6.93147180369123816490e-01, kLn2Low = 1.90821492927058770002e-10;
constexpr double kHalfPiHigh = 1.57079632673412561417e+00, kHalfPiLow = 6.07710050650619224932e-11;

// The nearest whole number, halves away from zero, by comparisons only.
double Nearest(double v) {
    const double whole = static_cast<double>(static_cast<long long>(v));
    const double rest = v - whole;
    return rest >= 0.5 ? whole + 1 : rest <= -0.5 ? whole - 1 : whole;
}

// Taylor series of sin and cos on [-pi/4, pi/4], to well past the last place.
double SinSeries(double r) {
    const double r2 = r * r;
    double term = r, sum = r;
    for (int n = 1; n <= 11; ++n) {
        term = -term * r2 / ((2 * n) * (2 * n + 1));
        sum += term;
    }
    return sum;
}
double CosSeries(double r) {
    const double r2 = r * r;
    double term = 1, sum = 1;
    for (int n = 1; n <= 11; ++n) {
        term = -term * r2 / ((2 * n - 1) * (2 * n));
        sum += term;
    }
    return sum;
}

// sin and cos of x by the quarter turn it lies in.
void SinCosOf(double x, double& sine, double& cosine) {
    const double k = Nearest(x / (kHalfPiHigh + kHalfPiLow));
    const double r = (x - k * kHalfPiHigh) - k * kHalfPiLow;
    const double s = SinSeries(r), c = CosSeries(r);
    const long long quarter = static_cast<long long>(k) & 3;
    sine = quarter == 0 ? s : quarter == 1 ? c : quarter == 2 ? -s : -c;
    cosine = quarter == 0 ? c : quarter == 1 ? -s : quarter == 2 ? -c : s;
}

// atan of 0 <= t <= 1: halving the angle twice (atan t = 2 atan(t / (1 +
// sqrt(1 + t^2)))) brings t under tan(pi/16), where the series is short.
double AtanUnit(double t) {
    for (int halving = 0; halving < 2; ++halving) t = t / (1 + std::sqrt(1 + t * t));
    const double t2 = t * t;
    double term = t, sum = t;
    for (int n = 1; n <= 12; ++n) {
        term = -term * t2;
        sum += term / (2 * n + 1);
    }
    return 4 * sum;
}

}  // namespace

double Exp(double x) {
    if (x < -745) return 0;
    const double k = Nearest(x / (kLn2High + kLn2Low));
    const double r = (x - k * kLn2High) - k * kLn2Low;
    double term = 1, sum = 1;
    for (int n = 1; n <= 14; ++n) {
        term = term * r / n;
        sum += term;
    }
    return std::ldexp(sum, static_cast<int>(k));
}

double Sin(double x) {
    double s, c;
    SinCosOf(x, s, c);
    return s;
}

double Cos(double x) {
    double s, c;
    SinCosOf(x, s, c);
    return c;
}

double Atan2(double y, double x) {
    if (x == 0 && y == 0) return 0;
    const double ax = std::fabs(x), ay = std::fabs(y);
    // The angle from the x axis within the first octant, then reflected.
    double a = ay <= ax ? AtanUnit(ay / ax) : kPi / 2 - AtanUnit(ax / ay);
    if (x < 0) a = kPi - a;
    return y < 0 ? -a : a;
}

double CornerAngle(Vec3 at, Vec3 b, Vec3 c) {
    Vec3 u = b - at, v = c - at;
    // atan2 of |u x v| and u . v stays accurate for the slivers' tiny angles,
    // where acos of the normalised dot product loses most of its digits.
    return std::atan2(Length(Cross(u, v)), Dot(u, v));
}

Vec3 FromTriangle(Vec3 p, Vec3 a, Vec3 b, Vec3 c) {
    // Which of the triangle's corners, sides or face is nearest, by the
    // signs of p's projections on its sides.
    const Vec3 ab = b - a, ac = c - a, ap = p - a;
    const double d1 = Dot(ab, ap), d2 = Dot(ac, ap);
    if (d1 <= 0 && d2 <= 0) return ap;
    const Vec3 bp = p - b;
    const double d3 = Dot(ab, bp), d4 = Dot(ac, bp);
    if (d3 >= 0 && d4 <= d3) return bp;
    const double vc = d1 * d4 - d3 * d2;
    if (vc <= 0 && d1 >= 0 && d3 <= 0) return ap - ab * (d1 / (d1 - d3));
    const Vec3 cp = p - c;
    const double d5 = Dot(ab, cp), d6 = Dot(ac, cp);
    if (d6 >= 0 && d5 <= d6) return cp;
    const double vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0) return ap - ac * (d2 / (d2 - d6));
    const double va = d3 * d6 - d5 * d4;
    if (va <= 0 && d4 - d3 >= 0 && d5 - d6 >= 0) return bp - (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    const double denom = 1 / (va + vb + vc);
    return ap - ab * (vb * denom) - ac * (vc * denom);
}

void SymmetricEigen(double a[3][3], double value[3], Vec3 vector[3]) {
    double v[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int sweep = 0; sweep < 50; ++sweep) {
        double off = std::fabs(a[0][1]) + std::fabs(a[0][2]) + std::fabs(a[1][2]);
        if (off < 1e-15) break;
        for (int p = 0; p < 2; ++p)
            for (int q = p + 1; q < 3; ++q) {
                if (std::fabs(a[p][q]) < 1e-300) continue;
                double theta = (a[q][q] - a[p][p]) / (2 * a[p][q]);
                double t = (theta >= 0 ? 1 : -1) / (std::fabs(theta) + std::sqrt(theta * theta + 1));
                double c = 1 / std::sqrt(t * t + 1), s = t * c;
                for (int k = 0; k < 3; ++k) {
                    double akp = a[k][p], akq = a[k][q];
                    a[k][p] = c * akp - s * akq;
                    a[k][q] = s * akp + c * akq;
                }
                for (int k = 0; k < 3; ++k) {
                    double apk = a[p][k], aqk = a[q][k];
                    a[p][k] = c * apk - s * aqk;
                    a[q][k] = s * apk + c * aqk;
                }
                for (int k = 0; k < 3; ++k) {
                    double vkp = v[k][p], vkq = v[k][q];
                    v[k][p] = c * vkp - s * vkq;
                    v[k][q] = s * vkp + c * vkq;
                }
            }
    }
    int order[3] = {0, 1, 2};
    std::sort(order, order + 3, [&](int i, int j) { return a[i][i] < a[j][j]; });
    for (int i = 0; i < 3; ++i) {
        value[i] = a[order[i]][order[i]];
        vector[i] = {v[0][order[i]], v[1][order[i]], v[2][order[i]]};
    }
}

std::vector<Vec3> AreaWeightedNormalSums(const std::vector<Vec3>& positions,
                                         const std::vector<std::array<int, 3>>& triangles) {
    std::vector<Vec3> sum(positions.size());
    for (const auto& t : triangles) {
        Vec3 f = Cross(positions[t[1]] - positions[t[0]], positions[t[2]] - positions[t[0]]);
        for (int k : t) sum[k] = sum[k] + f;
    }
    return sum;
}

namespace {

// Triangle t's share of the angle-weighted normal at its corner k.
Vec3 AngleWeightedShare(const std::vector<Vec3>& positions, const std::array<int, 3>& t, int k) {
    const Vec3 n = Normalize(Cross(positions[t[1]] - positions[t[0]], positions[t[2]] - positions[t[0]]));
    return n * CornerAngle(positions[t[k]], positions[t[(k + 1) % 3]], positions[t[(k + 2) % 3]]);
}

}  // namespace

Vec3 AngleWeightedNormalSum(const std::vector<Vec3>& positions, const std::vector<std::array<int, 3>>& triangles,
                            const std::vector<int>& around, int point) {
    Vec3 sum;
    for (int u : around) {
        const std::array<int, 3>& t = triangles[u];
        sum = sum + AngleWeightedShare(positions, t, t[0] == point ? 0 : t[1] == point ? 1 : 2);
    }
    return sum;
}

std::vector<Vec3> AngleWeightedNormalSums(const std::vector<Vec3>& positions,
                                          const std::vector<std::array<int, 3>>& triangles) {
    std::vector<Vec3> sum(positions.size());
    for (const auto& t : triangles)
        for (int k = 0; k < 3; ++k) sum[t[k]] = sum[t[k]] + AngleWeightedShare(positions, t, k);
    return sum;
}

Solid MeasureSolid(const std::vector<Vec3>& positions, const std::vector<std::array<int, 3>>& triangles) {
    Solid s;
    Vec3 moment;
    for (const auto& t : triangles) {
        Vec3 a = positions[t[0]], b = positions[t[1]], c = positions[t[2]];
        // Six times the signed volume of the tetrahedron from the origin.
        double v6 = Dot(a, Cross(b, c));
        s.volume += v6 / 6;
        moment = moment + (a + b + c) * (v6 / 24);
        s.area += Length(Cross(b - a, c - a)) / 2;
    }
    s.centre = moment * (1 / s.volume);
    return s;
}

}  // namespace tools::meshgen
