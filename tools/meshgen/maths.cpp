#include "tools/meshgen/maths.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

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

constexpr double kInfinity = std::numeric_limits<double>::infinity();

// ln 2 and pi / 2 split so that a whole multiple of the first part, up to
// 2^20, is exact.
constexpr double kLn2High = 6.93147180369123816490e-01, kLn2Low = 1.90821492927058770002e-10;
constexpr double kHalfPiHigh = 1.57079632673412561417e+00, kHalfPiLow = 6.07710050650619224932e-11;

// e^x rounds to 0 at and below the first (ln 2^-1075 rounded down: e^x is
// under half the least subnormal there) and is infinite above the second
// (past ln of the largest double, 709.78); between them x / ln 2 is a small
// whole number.
constexpr double kExpZeroAtOrBelow = -745.1332191019412, kExpInfinityAbove = 710;

// The nearest whole number, halves away from zero, by comparisons only.
// Callers keep |v| under 2^21, where the cast is defined.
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

// sin and cos of r + tail, |tail| under a unit in the last place of r, to
// first order in the tail.
void SinCosNear(double r, double tail, double& sine, double& cosine) {
    const double s = SinSeries(r), c = CosSeries(r);
    sine = s + tail * c;
    cosine = c - tail * s;
}

// sin and cos by the quarter turn q (taken mod 4) the angle lies in, from
// those of the angle less q quarter turns.
void ByQuarter(long long q, double s, double c, double& sine, double& cosine) {
    const long long quarter = q & 3;
    sine = quarter == 0 ? s : quarter == 1 ? c : quarter == 2 ? -s : -c;
    cosine = quarter == 0 ? c : quarter == 1 ? -s : quarter == 2 ? -c : s;
}

// 2 / pi to 1216 places of binary, 32 to a word, most significant first:
// enough that for every double the places left out of the product below
// are worth under 2^-170 of a quarter turn, far past the 106 places kept
// even where a double comes closest to a multiple of pi / 2 (2^-61 of one).
constexpr uint32_t kTwoOverPi[] = {
    0xA2F9836E, 0x4E441529, 0xFC2757D1, 0xF534DDC0, 0xDB629599, 0x3C439041, 0xFE5163AB, 0xDEBBC561,
    0xB7246E3A, 0x424DD2E0, 0x06492EEA, 0x09D1921C, 0xFE1DEB1C, 0xB129A73E, 0xE88235F5, 0x2EBB4484,
    0xE99C7026, 0xB45F7E41, 0x3991D639, 0x835339F4, 0x9C845F8B, 0xBDF9283B, 0x1FF897FF, 0xDE05980F,
    0xEF2F118B, 0x5A0A6D1F, 0x6D367ECF, 0x27CB09B7, 0x4F463F66, 0x9E5FEA2D, 0x7527BAC7, 0xEBE5F17B,
    0x3D0739F7, 0x8A5292EA, 0x6BFB5FB1, 0x1F8D5D08, 0x56033046, 0xFC7B6BAB};
// pi / 2 as the sum of two doubles.
constexpr double kHalfPi1 = 0x1.921fb54442d18p+0, kHalfPi2 = 0x1.1a62633145c07p-54;

// Whole-number arithmetic wide enough for one double times 256 places of
// 2 / pi: little-endian words of 32 bits.
constexpr int kWindowWords = 8, kProductWords = kWindowWords + 2;

// The 64 bits of `p` from bit `at` up.
uint64_t Bits64(const uint32_t (&p)[kProductWords], int at) {
    uint64_t v = 0;
    for (int bit = 0; bit < 64; bit += 32) {
        const int from = at + bit, word = from / 32, shift = from % 32;
        uint64_t piece = word < kProductWords ? p[word] >> shift : 0;
        if (shift != 0 && word + 1 < kProductWords) piece |= static_cast<uint64_t>(p[word + 1]) << (32 - shift);
        v |= (piece & 0xFFFFFFFF) << bit;
    }
    return v;
}

// The exact product of two doubles as a rounded value and its error
// (Dekker's, by halves of 26 bits: no fused multiply-add).
void TwoProduct(double a, double b, double& product, double& error) {
    auto split = [](double v, double& high, double& low) {
        const double c = 134217729.0 * v;  // 2^27 + 1
        high = c - (c - v);
        low = v - high;
    };
    double ah, al, bh, bl;
    split(a, ah, al);
    split(b, bh, bl);
    product = a * b;
    error = ((ah * bh - product) + ah * bl + al * bh) + al * bl;
}

// Payne and Hanek's reduction of 0.5 <= x (finite): x = (q + f) pi / 2 with
// q whole and |f| <= 1/2, from x's 53 bits times the places of 2 / pi that
// reach its fraction, in whole numbers, so the reduction is exact for every
// double; returns q, and r + tail = f pi / 2.
long long ReduceExactly(double x, double& r, double& tail) {
    uint64_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    const uint64_t mantissa = (bits & ((uint64_t{1} << 52) - 1)) | (uint64_t{1} << 52);
    const int e = static_cast<int>((bits >> 52) & 0x7FF) - 1075;  // x = mantissa 2^e
    // The places of 2/pi worth 2^(2 - e) and more give x only whole
    // multiples of 4 quarter turns: the window skips them in whole words.
    const int skip = e >= 2 ? (e - 2) / 32 : 0;
    uint32_t window[kWindowWords];
    for (int w = 0; w < kWindowWords; ++w) window[w] = kTwoOverPi[skip + kWindowWords - 1 - w];
    const uint32_t m[2] = {static_cast<uint32_t>(mantissa), static_cast<uint32_t>(mantissa >> 32)};
    uint32_t p[kProductWords] = {};
    for (int w = 0; w < kWindowWords; ++w) {
        uint64_t carry = 0;
        for (int h = 0; h < 2; ++h) {
            const uint64_t t = static_cast<uint64_t>(window[w]) * m[h] + p[w + h] + carry;
            p[w + h] = static_cast<uint32_t>(t);
            carry = t >> 32;
        }
        p[w + 2] = static_cast<uint32_t>(carry);
    }
    // The product is x 2/pi less a multiple of 4, with `point` bits after
    // the binary point: the two above it are q mod 4, the 192 below it f.
    const int point = 32 * (kWindowWords + skip) - e;
    long long q = static_cast<long long>(Bits64(p, point) & 3);
    uint64_t f[3] = {Bits64(p, point - 192), Bits64(p, point - 128), Bits64(p, point - 64)};
    const bool negative = (f[2] >> 63) != 0;
    if (negative) {  // f - 1, to the nearest quarter turn
        ++q;
        uint64_t carry = 1;
        for (uint64_t& word : f) {
            word = ~word + carry;
            carry = carry != 0 && word == 0 ? 1 : 0;
        }
    }
    // f's leading 106 bits as a sum of two doubles (exact: they are whole
    // numbers under 2^53 times powers of 2).
    int shift = 0;
    while (f[2] == 0 && shift < 192) {
        f[2] = f[1], f[1] = f[0], f[0] = 0;
        shift += 64;
    }
    if (f[2] == 0) {
        r = tail = 0;
        return q;
    }
    while ((f[2] >> 63) == 0) {
        f[2] = f[2] << 1 | f[1] >> 63;
        f[1] = f[1] << 1 | f[0] >> 63;
        f[0] <<= 1;
        ++shift;
    }
    const double high = std::ldexp(static_cast<double>(f[2] >> 11), -53 - shift);
    const double low = std::ldexp(static_cast<double>((f[2] & 0x7FF) << 42 | f[1] >> 22), -106 - shift);
    // (high + low)(pi/2), to about 2^-100 of itself.
    double product, error;
    TwoProduct(high, kHalfPi1, product, error);
    const double rest = error + (high * kHalfPi2 + low * kHalfPi1);
    r = product + rest;
    tail = rest - (r - product);
    if (negative) r = -r, tail = -tail;
    return q;
}

// sin and cos of finite x by the quarter turn it lies in. Below 2^20 the
// quarter turns come off in two parts, k times the first exact; where that
// leaves too little of x for the second part's error (x within k 2^-26 of
// k quarter turns, k 2^-86 being the error), and from 2^20 on, the
// reduction is exact.
void SinCosOf(double x, double& sine, double& cosine) {
    const double ax = std::fabs(x);
    if (ax < 1048576) {
        const double k = Nearest(x / (kHalfPiHigh + kHalfPiLow));
        const double r = (x - k * kHalfPiHigh) - k * kHalfPiLow;
        if (std::fabs(r) * 67108864 >= std::fabs(k)) {
            ByQuarter(static_cast<long long>(k), SinSeries(r), CosSeries(r), sine, cosine);
            return;
        }
    }
    double r, tail, s, c;
    const long long q = ReduceExactly(ax, r, tail);
    SinCosNear(r, tail, s, c);
    ByQuarter(q, s, c, sine, cosine);
    if (x < 0) sine = -sine;
}

// atan of 0 <= t <= 1: halving the angle twice (atan t = 2 atan(t / (1 +
// sqrt(1 + t^2)))) brings t under tan(pi/16), where the series is short.
// Under 2^-28 atan t is t to the last place (t^3/3 is under half a unit in
// it), which the halvings would lose in the subnormal range.
double AtanUnit(double t) {
    if (t < 0x1p-28) return t;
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
    if (x != x) return x + x;
    if (x <= kExpZeroAtOrBelow) return 0;
    if (x > kExpInfinityAbove) return kInfinity;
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
    if (x == 0) return x;  // keeps the zero's sign, which the series would drop
    if (x - x != 0) return x - x;  // infinite or not a number: not a number
    double s, c;
    SinCosOf(x, s, c);
    return s;
}

double Cos(double x) {
    if (x - x != 0) return x - x;
    double s, c;
    SinCosOf(x, s, c);
    return c;
}

double Atan2(double y, double x) {
    if (x != x || y != y) return x + y;
    const double ax = std::fabs(x), ay = std::fabs(y);
    // The angle from the x axis within the first octant, then reflected by
    // the signs, a zero's too: on the axes and at the infinities the angle
    // is the limit from the side its zeros' signs say.
    double a;
    if (ay == 0) a = 0;
    else if (ay == kInfinity && ax == kInfinity) a = kPi / 4;
    else a = ay <= ax ? AtanUnit(ay / ax) : kPi / 2 - AtanUnit(ax / ay);
    if (std::signbit(x)) a = kPi - a;
    return std::signbit(y) ? -a : a;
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
