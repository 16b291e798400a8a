// The toolkit's measures on shapes worked by hand: a unit cube's volume,
// surface and centre (and the sign its winding gives the volume), the
// area-weighted normal sums of a flat square, and the eigen axes of a
// stretched and turned covariance; and its own e^x, sine, cosine and atan2
// against the C library's, at the extremes of the doubles and over their
// whole range.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <sstream>
#include <vector>

#include "tools/meshgen/maths.h"

namespace {

using tools::meshgen::Vec3;

// The cube [0, 1]^3 as 12 triangles, counter-clockwise from outside.
std::vector<Vec3> CubeCorners() {
    std::vector<Vec3> p;
    for (int i = 0; i < 8; ++i) p.push_back({double(i & 1), double((i >> 1) & 1), double((i >> 2) & 1)});
    return p;
}
std::vector<std::array<int, 3>> CubeTriangles() {
    const int quads[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    std::vector<std::array<int, 3>> t;
    for (const auto& q : quads) {
        t.push_back({q[0], q[1], q[2]});
        t.push_back({q[0], q[2], q[3]});
    }
    return t;
}

TEST(Maths, SolidMeasuresOfAUnitCubeAndTheSignOfItsWinding) {
    const tools::meshgen::Solid cube = tools::meshgen::MeasureSolid(CubeCorners(), CubeTriangles());
    EXPECT_NEAR(cube.volume, 1, 1e-12);
    EXPECT_NEAR(cube.area, 6, 1e-12);
    EXPECT_NEAR(cube.centre.x, 0.5, 1e-12);
    EXPECT_NEAR(cube.centre.y, 0.5, 1e-12);
    EXPECT_NEAR(cube.centre.z, 0.5, 1e-12);
    std::vector<std::array<int, 3>> inward = CubeTriangles();
    for (auto& t : inward) std::swap(t[1], t[2]);
    const tools::meshgen::Solid turned = tools::meshgen::MeasureSolid(CubeCorners(), inward);
    EXPECT_NEAR(turned.volume, -1, 1e-12);
    EXPECT_NEAR(turned.area, 6, 1e-12);
    EXPECT_NEAR(turned.centre.x, 0.5, 1e-12);
}

TEST(Maths, AreaWeightedSumsCountEachTriangleAtEachOfItsCorners) {
    // A unit square in z = 0 cut along (0, 2): corners 0 and 2 carry both
    // halves, 1 and 3 one each; each half adds twice its area along +z.
    const std::vector<Vec3> p = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    const std::vector<Vec3> sum = tools::meshgen::AreaWeightedNormalSums(p, {{0, 1, 2}, {0, 2, 3}});
    const double want[4] = {2, 1, 2, 1};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(sum[k].x, 0) << "corner " << k;
        EXPECT_EQ(sum[k].y, 0) << "corner " << k;
        EXPECT_NEAR(sum[k].z, want[k], 1e-15) << "corner " << k;
    }
}

TEST(Maths, AngleWeightedSumsWeighEachTriangleByItsAngleAtThePoint) {
    // A unit square in z = 0 fanned from its centre (4), and a fifth
    // triangle folded up along +y from the edge (1, 2), standing in x = 1:
    // the centre gathers four right angles along +z; corner 1 an angle of
    // 45 degrees along +z and one of 90 along +x.
    const std::vector<Vec3> p = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0.5, 0.5, 0}, {1, 0, 1}};
    const std::vector<std::array<int, 3>> t = {{0, 1, 4}, {1, 2, 4}, {2, 3, 4}, {3, 0, 4}, {1, 2, 5}};
    const double quarter = tools::meshgen::kPi / 4;
    struct Case {
        int point;
        std::vector<int> around;
        Vec3 sum;
    };
    const Case cases[] = {
        {4, {0, 1, 2, 3}, {0, 0, 2 * tools::meshgen::kPi}},
        {1, {0, 1, 4}, {2 * quarter, 0, 2 * quarter}},
        {5, {4}, {quarter, 0, 0}},
        {1, {0}, {0, 0, quarter}},
    };
    const std::vector<Vec3> all = tools::meshgen::AngleWeightedNormalSums(p, t);
    for (const Case& c : cases) {
        const Vec3 sum = tools::meshgen::AngleWeightedNormalSum(p, t, c.around, c.point);
        EXPECT_NEAR(sum.x, c.sum.x, 1e-12) << "point " << c.point;
        EXPECT_NEAR(sum.y, c.sum.y, 1e-12) << "point " << c.point;
        EXPECT_NEAR(sum.z, c.sum.z, 1e-12) << "point " << c.point;
    }
    // Over every triangle, the sum at each point is the one over those that use it.
    EXPECT_NEAR(all[4].z, 2 * tools::meshgen::kPi, 1e-12);
    EXPECT_NEAR(all[1].x, 2 * quarter, 1e-12);
    EXPECT_NEAR(all[1].z, 2 * quarter, 1e-12);
}

TEST(Maths, ExactOperationFunctionsAgreeWithTheCLibraryToTheLastPlaces) {
    // Across each function's range, turns of every quarter and both signs:
    // within a few units in the last place of the C library's values.
    auto near = [](double got, double want) { return std::fabs(got - want) <= 4e-16 * std::max(1.0, std::fabs(want)); };
    for (double x : {-745.0, -700.5, -40.0, -3.3, -1.0, -0.3466, -1e-9, 0.0, 1e-9, 0.25, 0.6931, 1.0, 7.5, 30.0})
        EXPECT_TRUE(near(tools::meshgen::Exp(x), std::exp(x)) || std::exp(x) < 1e-300) << "e^" << x;
    for (double x : {-100.0, -7.0, -3.1415926, -2.0, -0.7854, -1e-12, 0.0, 0.5, 0.7854, 1.5707963, 2.3, 3.1415926, 4.0,
                     5.5, 6.2831853, 50.0}) {
        EXPECT_TRUE(near(tools::meshgen::Sin(x), std::sin(x))) << "sin " << x;
        EXPECT_TRUE(near(tools::meshgen::Cos(x), std::cos(x))) << "cos " << x;
    }
    const double values[] = {-3.0, -1.0, -0.4142, -1e-10, 0.0, 1e-10, 0.4142, 1.0, 2.5, 1e6};
    for (double y : values)
        for (double x : values)
            EXPECT_TRUE(near(tools::meshgen::Atan2(y, x), std::atan2(y, x))) << "atan2 " << y << ", " << x;
}

// How many doubles lie from a to b (0: the same bits; a zero's sign counts).
uint64_t UlpsApart(double a, double b) {
    int64_t ia, ib;
    std::memcpy(&ia, &a, sizeof ia);
    std::memcpy(&ib, &b, sizeof ib);
    // Ordered as the values are: negatives below -0, -0 one below +0.
    if (ia < 0) ia = std::numeric_limits<int64_t>::min() - ia - 1;
    if (ib < 0) ib = std::numeric_limits<int64_t>::min() - ib - 1;
    return ia > ib ? uint64_t(ia) - uint64_t(ib) : uint64_t(ib) - uint64_t(ia);
}

TEST(Maths, ExactOperationFunctionsAtTheExtremesOfTheDoubles) {
    // Overflow, underflow, not-a-number, the infinities and signed zeros as
    // C's Annex F gives them, and arguments far past the range where pi / 2
    // in two parts reduces exactly. `ulps` 0 asks for these very bits; the
    // other values are the true ones rounded, within the header's bounds.
    using tools::meshgen::kPi;
    const double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
    const double least = std::numeric_limits<double>::denorm_min(), most = std::numeric_limits<double>::max();
    // The double nearest a multiple of pi / 2 of all: cos is 4.7e-19 there.
    const double nearest = 6381956970095103.0 * std::ldexp(1.0, 797);
    enum Function { kExp, kSin, kCos, kAtan2 };
    const char* names[] = {"Exp", "Sin", "Cos", "Atan2"};
    struct Case {
        Function f;
        double x, y;  // Atan2(x, y)
        double want;
        int ulps;
    };
    const Case cases[] = {
        {kExp, nan, 0, nan, 0},
        {kExp, -inf, 0, 0.0, 0},
        {kExp, inf, 0, inf, 0},
        {kExp, -0.0, 0, 1, 0},
        {kExp, -1e308, 0, 0.0, 0},
        {kExp, -745.1332191019412, 0, 0.0, 0},  // e^x under half the least double
        {kExp, -745.1332191019411, 0, least, 0},
        {kExp, -708.5, 0, 2.006132305331306e-308, 3},
        {kExp, 709.782712893384, 0, 1.7976931348622732e+308, 5},
        {kExp, 709.79, 0, inf, 0},
        {kExp, 3e9, 0, inf, 0},
        {kExp, 1e20, 0, inf, 0},
        {kExp, most, 0, inf, 0},
        {kSin, nan, 0, nan, 0},
        {kSin, inf, 0, nan, 0},
        {kSin, -inf, 0, nan, 0},
        {kSin, 0.0, 0, 0.0, 0},
        {kSin, -0.0, 0, -0.0, 0},
        {kSin, -least, 0, -least, 0},
        {kSin, 3.141592653589793, 0, 1.2246467991473532e-16, 4},
        {kSin, 6.283185307179586, 0, -2.4492935982947064e-16, 4},
        {kSin, 642615.9188844458, 0, 8.859201669192259e-17, 4},
        {kSin, 1e15, 0, 0.8582727931702359, 4},
        {kSin, 1e18, 0, -0.9929693207404051, 4},
        {kSin, 1.45e19, 0, -0.8046166030154607, 4},
        {kSin, -1e22, 0, 0.8522008497671888, 4},
        {kSin, nearest, 0, 1, 4},
        {kSin, 1e300, 0, -0.8178819121159085, 4},
        {kSin, most, 0, 0.004961954789184062, 4},
        {kCos, nan, 0, nan, 0},
        {kCos, -inf, 0, nan, 0},
        {kCos, -0.0, 0, 1, 0},
        {kCos, 1698673.2849629424, 0, -5.038136613397025e-17, 4},
        {kCos, 1e15, 0, -0.5131937377869703, 4},
        {kCos, -1.45e19, 0, -0.5937946801309866, 4},
        {kCos, 1e22, 0, 0.523214785395139, 4},
        {kCos, nearest, 0, -4.687165924254628e-19, 4},
        {kCos, -most, 0, -0.9999876894265599, 4},
        {kAtan2, nan, 1, nan, 0},
        {kAtan2, 1, nan, nan, 0},
        {kAtan2, 0.0, -1, kPi, 0},
        {kAtan2, -0.0, -1, -kPi, 0},
        {kAtan2, 0.0, 1, 0.0, 0},
        {kAtan2, -0.0, 1, -0.0, 0},
        {kAtan2, 0.0, -0.0, kPi, 0},
        {kAtan2, -0.0, -0.0, -kPi, 0},
        {kAtan2, 0.0, 0.0, 0.0, 0},
        {kAtan2, -0.0, 0.0, -0.0, 0},
        {kAtan2, 1, -0.0, kPi / 2, 0},
        {kAtan2, -1, 0.0, -kPi / 2, 0},
        {kAtan2, inf, inf, 0.7853981633974483, 0},
        {kAtan2, -inf, inf, -0.7853981633974483, 0},
        {kAtan2, inf, -inf, 2.356194490192345, 0},
        {kAtan2, -inf, -inf, -2.356194490192345, 0},
        {kAtan2, 1, inf, 0.0, 0},
        {kAtan2, -1, inf, -0.0, 0},
        {kAtan2, 1, -inf, kPi, 0},
        {kAtan2, -1, -inf, -kPi, 0},
        {kAtan2, -inf, 2, -kPi / 2, 0},
        {kAtan2, least, 1, least, 0},
        {kAtan2, 1e-310, 3, 3.333333333333e-311, 0},
    };
    for (const Case& c : cases) {
        const double got = c.f == kExp   ? tools::meshgen::Exp(c.x)
                           : c.f == kSin ? tools::meshgen::Sin(c.x)
                           : c.f == kCos ? tools::meshgen::Cos(c.x)
                                         : tools::meshgen::Atan2(c.x, c.y);
        std::ostringstream what;
        what.precision(17);
        what << names[c.f] << "(" << c.x << (c.f == kAtan2 ? ", " : "");
        if (c.f == kAtan2) what << c.y;
        what << ") = " << got << ", want " << c.want;
        if (std::isnan(c.want)) EXPECT_TRUE(std::isnan(got)) << what.str();
        else EXPECT_LE(UlpsApart(got, c.want), uint64_t(c.ulps)) << what.str();
    }
}

TEST(Maths, SineAndCosineHoldTheirAccuracyOverTheWholeRange) {
    // Spread over every binade from 2^-30 to the largest double, and on the
    // doubles nearest multiples of pi / 2, where the result is all
    // cancellation: against the long double library, within the header's
    // units in the last place.
    if (std::numeric_limits<long double>::digits < 64)
        GTEST_SKIP() << "long double has " << std::numeric_limits<long double>::digits
                     << " bits here: too few to measure a double's last place by";
    auto ulps = [](double got, long double want) {
        int e;
        std::frexp(static_cast<double>(want), &e);
        return static_cast<double>(std::fabs(got - want) / std::ldexp(1.0L, std::max(e - 53, -1074)));
    };
    std::vector<double> xs;
    for (int binade = -30; binade < 1024; ++binade)
        for (double m : {1.0, 1.1415926535897931, 1.5, 1.7182818284590451, 1.9999999999999998})
            xs.push_back(std::ldexp(m, binade));
    const long double halfPi = 1.5707963267948966192313216916397514L;
    for (long k = 1; k < (1L << 23); k = k * 5 / 4 + 1) xs.push_back(static_cast<double>(k * halfPi));
    size_t checked = 0;
    for (double x : xs)
        for (double v : {x, -x}) {
            const long double wide = v;
            EXPECT_LE(ulps(tools::meshgen::Sin(v), std::sin(wide)), 4.1) << "sin " << v;
            EXPECT_LE(ulps(tools::meshgen::Cos(v), std::cos(wide)), 4.1) << "cos " << v;
            ++checked;
        }
    EXPECT_GT(checked, 10000u);
}

TEST(Maths, FromTriangleReachesTheNearestCornerSideOrFace) {
    // The triangle (0,0,0), (4,0,0), (0,4,0) in z = 0, and points off each
    // of its seven regions: the way back lands on the corner, the side or
    // the face that is nearest.
    const Vec3 a = {0, 0, 0}, b = {4, 0, 0}, c = {0, 4, 0};
    struct Case {
        const char* where;
        Vec3 p, nearest;
    };
    const Case cases[] = {
        {"over the face", {1, 1, 3}, {1, 1, 0}},       {"past corner a", {-1, -2, 1}, {0, 0, 0}},
        {"past corner b", {6, -1, 0}, {4, 0, 0}},      {"past corner c", {-1, 7, -2}, {0, 4, 0}},
        {"beside side ab", {2, -3, 1}, {2, 0, 0}},     {"beside side ac", {-2, 3, 0}, {0, 3, 0}},
        {"beside side bc", {3, 3, 0}, {2, 2, 0}},      {"on the face", {1, 2, 0}, {1, 2, 0}},
    };
    for (const Case& k : cases) {
        const Vec3 way = tools::meshgen::FromTriangle(k.p, a, b, c), at = k.p - way;
        EXPECT_NEAR(at.x, k.nearest.x, 1e-12) << k.where;
        EXPECT_NEAR(at.y, k.nearest.y, 1e-12) << k.where;
        EXPECT_NEAR(at.z, k.nearest.z, 1e-12) << k.where;
    }
}

TEST(Maths, SymmetricEigenFindsTheAxesOfATurnedStretch) {
    // diag(1, 4, 9) turned by 30 degrees about z: the values come back in
    // ascending order, each with its turned axis.
    const double c = std::cos(tools::meshgen::Radians(30)), s = std::sin(tools::meshgen::Radians(30));
    double a[3][3] = {{c * c * 1 + s * s * 4, c * s * (4 - 1), 0}, {c * s * (4 - 1), s * s * 1 + c * c * 4, 0}, {0, 0, 9}};
    double value[3];
    Vec3 axis[3];
    tools::meshgen::SymmetricEigen(a, value, axis);
    EXPECT_NEAR(value[0], 1, 1e-12);
    EXPECT_NEAR(value[1], 4, 1e-12);
    EXPECT_NEAR(value[2], 9, 1e-12);
    const Vec3 want[3] = {{c, -s, 0}, {s, c, 0}, {0, 0, 1}};
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(std::fabs(tools::meshgen::Dot(axis[k], want[k])), 1, 1e-12) << "axis " << k;
}

}  // namespace
