// The hair and the hip feathers beyond the shared properties: the triangle
// order that one subdivision step of a cage gives, the hair's mirrored halves
// around their shared loop, and both texture rules worked afresh from the
// stored positions.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "models/models.h"
#include "tests/support/mesh_check.h"
#include "tests/support/capture.h"
#include "tests/unit/models/band_lattice.h"
#include "tools/meshgen/hair_cage.h"

namespace {

using testsupport::MeshList;
using testsupport::MeshVertex;
using P3 = std::array<float, 3>;

using tools::meshgen::kHairFaceCorners;

std::vector<int> HairFaces() {
    std::vector<int> faces(std::begin(kHairFaceCorners), std::end(kHairFaceCorners));
    faces.insert(faces.end(), std::begin(kHairFaceCorners), std::end(kHairFaceCorners));
    return faces;
}

const P3& Pos(const MeshList& m, size_t triangle, int corner) { return m[3 * triangle + corner].p; }

// Every face of k corners is 2k triangles around its face point f: for
// q = 0 .. k-1, (c(q), m(q), f) then (f, m(q-1), c(q)), with k distinct
// corner points and k distinct edge points.
void ExpectFans(const MeshList& m, const std::vector<int>& faces) {
    size_t first = 0;
    for (size_t face = 0; face < faces.size(); ++face) {
        const int k = faces[face];
        ASSERT_LE(3 * (first + 2 * k), m.size()) << "face " << face;
        const P3& f = Pos(m, first, 2);
        std::set<P3> corners, edges;
        for (int q = 0; q < k; ++q) {
            size_t a = first + 2 * q, b = a + 1, next = first + 2 * ((q + 1) % k) + 1;
            EXPECT_EQ(Pos(m, a, 2), f) << "face " << face << " triangle " << a;
            EXPECT_EQ(Pos(m, b, 0), f) << "face " << face << " triangle " << b;
            EXPECT_EQ(Pos(m, a, 0), Pos(m, b, 2)) << "face " << face << " corner " << q;
            EXPECT_EQ(Pos(m, a, 1), Pos(m, next, 1)) << "face " << face << " edge " << q;
            corners.insert(Pos(m, a, 0));
            edges.insert(Pos(m, a, 1));
        }
        EXPECT_EQ(corners.size(), static_cast<size_t>(k)) << "face " << face;
        EXPECT_EQ(edges.size(), static_cast<size_t>(k)) << "face " << face;
        first += 2 * k;
    }
    EXPECT_EQ(3 * first, m.size());
}


// The cage behind a fan-ordered list, read back from it: every face's corner
// points, edge points and face point. The cage corners themselves are not
// stored; they are what one subdivision step maps onto those points.
struct CageReading {
    std::map<P3, int> corner;  // corner point -> cage corner
    std::vector<std::vector<int>> faces;
    std::vector<P3> facePoint;
    std::map<std::pair<int, int>, P3> edgePoint;
    std::map<std::pair<int, int>, std::vector<int>> edgeFaces;
};

CageReading ReadCage(const MeshList& m, const std::vector<int>& faces) {
    CageReading c;
    size_t first = 0;
    for (int k : faces) {
        std::vector<int> face;
        for (int q = 0; q < k; ++q) face.push_back(c.corner.emplace(Pos(m, first + 2 * q, 0), c.corner.size()).first->second);
        for (int q = 0; q < k; ++q) {
            auto key = std::minmax(face[q], face[(q + 1) % k]);
            c.edgePoint[key] = Pos(m, first + 2 * q, 1);
            c.edgeFaces[key].push_back(static_cast<int>(c.faces.size()));
        }
        c.faces.push_back(face);
        c.facePoint.push_back(Pos(m, first, 2));
        first += 2 * k;
    }
    return c;
}

// Solves the normal equations of a small dense least-squares problem.
std::vector<double> LeastSquares(const std::vector<std::vector<std::pair<int, double>>>& rows,
                                 const std::vector<double>& rhs, int unknowns) {
    std::vector<std::vector<double>> n(unknowns, std::vector<double>(unknowns + 1, 0));
    for (size_t r = 0; r < rows.size(); ++r)
        for (auto [i, a] : rows[r]) {
            for (auto [j, b] : rows[r]) n[i][j] += a * b;
            n[i][unknowns] += a * rhs[r];
        }
    for (int col = 0; col < unknowns; ++col) {
        int pivot = col;
        for (int i = col + 1; i < unknowns; ++i)
            if (std::fabs(n[i][col]) > std::fabs(n[pivot][col])) pivot = i;
        std::swap(n[col], n[pivot]);
        for (int i = 0; i < unknowns; ++i) {
            if (i == col || n[col][col] == 0) continue;
            double k = n[i][col] / n[col][col];
            for (int j = col; j <= unknowns; ++j) n[i][j] -= k * n[col][j];
        }
    }
    std::vector<double> x(unknowns);
    for (int i = 0; i < unknowns; ++i) x[i] = n[i][unknowns] / n[i][i];
    return x;
}

// What a cage fit reads at each stored point: its position, or its texture
// coordinate (as (s, t, 0)). Positions are one per point, so either is a
// function of the position.
using PointValue = std::function<std::array<double, 3>(const P3&)>;
std::array<double, 3> PositionOf(const P3& p) { return {p[0], p[1], p[2]}; }
PointValue TextureOf(const MeshList& m) {
    auto st = std::make_shared<std::map<P3, std::array<float, 2>>>();
    for (const MeshVertex& v : m) st->emplace(v.p, v.st);
    return [st](const P3& p) {
        const std::array<float, 2>& c = st->at(p);
        return std::array<double, 3>{c[0], c[1], 0};
    };
}

// The cage corners that best explain the stored values by the subdivision
// rule (face point: mean of the face's corners; edge point: mean of its two
// corners and two face points; corner point: (F + 2R + (v - 3) C) / v), and
// the largest amount by which any stored value misses what the rule makes
// of those corners.
struct CageFit {
    std::vector<std::array<double, 3>> corners;  // by the reading's corner numbers
    double worstMiss = 0;
};

CageFit FitCage(const CageReading& c, const PointValue& value = PositionOf) {
    const int n = static_cast<int>(c.corner.size());
    std::vector<std::vector<int>> neighbours(n), around(n);
    for (const auto& [e, f] : c.edgeFaces) {
        neighbours[e.first].push_back(e.second);
        neighbours[e.second].push_back(e.first);
    }
    for (size_t f = 0; f < c.faces.size(); ++f)
        for (int k : c.faces[f]) around[k].push_back(static_cast<int>(f));
    CageFit fit;
    fit.corners.assign(n, {});
    for (int axis = 0; axis < 3; ++axis) {
        auto at = [&](const P3& p) { return value(p)[axis]; };
        std::vector<std::vector<std::pair<int, double>>> rows;
        std::vector<double> rhs;
        for (size_t f = 0; f < c.faces.size(); ++f) {
            std::vector<std::pair<int, double>> row;
            for (int k : c.faces[f]) row.push_back({k, 1.0 / c.faces[f].size()});
            rows.push_back(row);
            rhs.push_back(at(c.facePoint[f]));
        }
        for (const auto& [e, f] : c.edgeFaces) {
            rows.push_back({{e.first, 0.25}, {e.second, 0.25}});
            rhs.push_back(at(c.edgePoint.at(e)) - 0.25 * (at(c.facePoint[f[0]]) + at(c.facePoint[f[1]])));
        }
        for (const auto& [p, k] : c.corner) {
            const double v = static_cast<double>(neighbours[k].size());
            double faceMean = 0;
            for (int f : around[k]) faceMean += at(c.facePoint[f]) / v;
            // v P = F + (v - 2) C + (1 / v) sum of the neighbours.
            std::vector<std::pair<int, double>> row = {{k, (v - 2) / v}};
            for (int nb : neighbours[k]) row.push_back({nb, 1 / (v * v)});
            rows.push_back(row);
            rhs.push_back(at(p) - faceMean / v);
        }
        std::vector<double> x = LeastSquares(rows, rhs, n);
        for (int k = 0; k < n; ++k) fit.corners[k][axis] = x[k];

        // The rule worked forward from the fitted corners, against every
        // stored value.
        std::vector<double> face(c.faces.size());
        for (size_t f = 0; f < c.faces.size(); ++f) {
            for (int k : c.faces[f]) face[f] += x[k] / c.faces[f].size();
            fit.worstMiss = std::max(fit.worstMiss, std::fabs(face[f] - at(c.facePoint[f])));
        }
        for (const auto& [e, f] : c.edgeFaces) {
            const double edge = (x[e.first] + x[e.second] + face[f[0]] + face[f[1]]) / 4;
            fit.worstMiss = std::max(fit.worstMiss, std::fabs(edge - at(c.edgePoint.at(e))));
        }
        for (const auto& [p, k] : c.corner) {
            const double v = static_cast<double>(neighbours[k].size());
            double faces = 0, mids = 0;
            for (int f : around[k]) faces += face[f] / v;
            for (int nb : neighbours[k]) mids += (x[k] + x[nb]) / 2 / v;
            const double corner = (faces + 2 * mids + (v - 3) * x[k]) / v;
            fit.worstMiss = std::max(fit.worstMiss, std::fabs(corner - at(p)));
        }
    }
    return fit;
}

double WorstMissOfOneSubdivisionStep(const CageReading& c) { return FitCage(c).worstMiss; }

TEST(FigureModels, TrianglesComeAsFansAroundTheirCageFacesInListOrder) {
    {
        SCOPED_TRACE("hair");
        ExpectFans(testsupport::Capture(DrawHair), HairFaces());
    }
    {
        SCOPED_TRACE("hip feathers");
        ExpectFans(testsupport::Capture(DrawHipFeathers), std::vector<int>(78, 4));
    }
}

// ---- Hair ----

constexpr float kMirrorSum = 0.1966f;

// The second half lists each face mirrored with its corners reversed after
// the first: its triangle 2j is the first half's triangle 2i + 1 and its
// triangle 2j + 1 the first half's 2i, with i = k - j (mod k), each with its
// corners in reverse order. Partners carry one texture coordinate; their
// positions mirror about x = 0.0983 but on the loop, which both halves share
// unchanged, at the few points where the -x side stands wider (in x alone)
// and along the lower front edge of the fringe (by up to 1.6654 in x and
// 0.981 in y).
TEST(Hair, SecondHalfMirrorsTheFirstAroundTheSharedLoop) {
    MeshList m = testsupport::Capture(DrawHair);
    ASSERT_EQ(m.size(), 3120u);
    std::set<P3> shared, wider, fringe;
    size_t first = 0;
    for (int k : kHairFaceCorners) {
        for (int j = 0; j < k; ++j) {
            int i = (k - j) % k;
            const std::pair<size_t, size_t> pairs[2] = {{520 + first + 2 * j, first + 2 * i + 1},
                                                        {520 + first + 2 * j + 1, first + 2 * i}};
            for (auto [second, mirrored] : pairs)
                for (int c = 0; c < 3; ++c) {
                    const MeshVertex& a = m[3 * second + c];
                    const MeshVertex& b = m[3 * mirrored + 2 - c];
                    EXPECT_EQ(a.st, b.st) << "vertex " << 3 * second + c;
                    ASSERT_EQ(a.p[2], b.p[2]) << "vertex " << 3 * second + c;
                    if (a.p == b.p) {
                        shared.insert(a.p);
                    } else if (a.p[1] != b.p[1]) {
                        fringe.insert(b.p);
                        EXPECT_LE(std::fabs(a.p[1] - b.p[1]), 0.981f) << "vertex " << 3 * second + c;
                        EXPECT_LE(std::fabs(a.p[0] + b.p[0] - kMirrorSum), 1.6654f) << "vertex " << 3 * second + c;
                        EXPECT_TRUE(b.p[1] >= 53.1f && b.p[1] <= 55.8f && b.p[2] >= 12.2f && b.p[2] <= 14.3f)
                            << "inexact pair off the fringe's lower edge, vertex " << 3 * second + c;
                    } else if (std::fabs(a.p[0] + b.p[0] - kMirrorSum) > 0.00015f) {
                        wider.insert(b.p);
                        EXPECT_NEAR(a.p[0] + b.p[0], kMirrorSum - 0.3688f, 0.0002f) << "vertex " << 3 * second + c;
                    }
                }
        }
        first += 2 * k;
    }
    EXPECT_EQ(shared.size(), 36u);
    EXPECT_EQ(wider.size(), 6u);
    EXPECT_GE(fringe.size(), 1u);
    EXPECT_LE(fringe.size(), 6u);
    // The fringe's lower edge passes through this point, stored exactly.
    EXPECT_TRUE(fringe.count({-0.8185f, 53.1026f, 12.8231f}));
    // The loop is where the halves meet: every shared position is used by
    // triangles of both halves, and no other position is.
    std::set<P3> firstHalf, secondHalf;
    for (size_t v = 0; v < 1560; ++v) firstHalf.insert(m[v].p);
    for (size_t v = 1560; v < 3120; ++v) secondHalf.insert(m[v].p);
    std::set<P3> both;
    for (const P3& p : firstHalf)
        if (secondHalf.count(p)) both.insert(p);
    EXPECT_EQ(both, shared);
    EXPECT_EQ(firstHalf.size(), 279u);
    EXPECT_EQ(secondHalf.size(), 279u);
}

// The cage read back from the list has 118 corners and 260 edges, and its
// corners have valence 2 (4 of them), 3 (22), 4
// (50), 5 (18), 6 (13), 7 (10) and 8 (1: the loop's corner behind the neck,
// at (0.0983, 42.7256, -10.1193)). The first face's first corner has
// valence 7.
TEST(Hair, CageCornersHaveTheirValences) {
    MeshList m = testsupport::Capture(DrawHair);
    CageReading cage = ReadCage(m, HairFaces());
    ASSERT_EQ(cage.corner.size(), 118u);
    ASSERT_EQ(cage.edgeFaces.size(), 260u);
    std::map<int, int> valence;
    for (const auto& [e, f] : cage.edgeFaces) {
        ++valence[e.first];
        ++valence[e.second];
    }
    std::map<int, int> histogram;
    for (const auto& [corner, v] : valence) ++histogram[v];
    EXPECT_EQ(histogram, (std::map<int, int>{{2, 4}, {3, 22}, {4, 50}, {5, 18}, {6, 13}, {7, 10}, {8, 1}}));
    EXPECT_EQ(valence[cage.corner.at({0.0983f, 42.7256f, -10.1193f})], 8);
    EXPECT_EQ(valence[cage.corner.at(m[0].p)], 7);
}

// The section by the mirror plane passes through the points that shape it,
// stored exactly; the fringe stands in front of z = 5 only from y 53.1 up (over
// the eyes from their top, 53.96, up), within x -15.9 to 16.1; the locks
// beside the face keep behind it, at z -1.9 to 2.3; the hair is widest low on
// the side of the head; and 276 texture coordinates occur.
TEST(Hair, KeepsItsSectionFringeLocksAndWidth) {
    MeshList m = testsupport::Capture(DrawHair);
    std::set<P3> stored;
    std::set<std::array<float, 2>> coordinates;
    for (const MeshVertex& v : m) {
        stored.insert(v.p);
        coordinates.insert(v.st);
    }
    const P3 section[] = {
        {0.0983f, 6.6493f, -33.4135f},   {0.0983f, 19.5311f, -23.7496f}, {0.0983f, 42.7256f, -10.1193f},
        {0.0983f, 52.0538f, -15.9311f},  {0.0983f, 66.5075f, -6.0101f},  {0.0983f, 59.9022f, 8.1606f},
        {-0.4151f, 56.1024f, 13.1448f},  {-0.4151f, 56.9217f, 14.8212f}, {0.0983f, 64.0247f, 12.4816f},
        {0.0983f, 71.7244f, -7.2209f},   {0.0983f, 67.7889f, -20.6135f}, {0.0486f, 53.9673f, -26.7298f},
        {0.0983f, 34.492f, -30.9541f},   {0.0983f, 13.9273f, -35.7035f},
    };
    for (const P3& p : section) EXPECT_TRUE(stored.count(p)) << p[0] << ", " << p[1] << ", " << p[2];
    EXPECT_EQ(coordinates.size(), 276u);
    float widest = 0, widestAt = 0;
    for (const P3& p : stored) {
        const float side = std::fabs(p[0] - 0.0983f);
        if (side > widest) widest = side, widestAt = p[1];
        if (p[2] > 5) {
            EXPECT_GE(p[1], 53.1f) << "fringe below its lower edge at " << p[0] << ", " << p[1];
            if (side > 3 && side < 12) {
                EXPECT_GE(p[1], 53.96f) << "fringe over an eye at " << p[0] << ", " << p[1];
            }
            EXPECT_GE(p[0], -15.9f);
            EXPECT_LE(p[0], 16.1f);
        }
        if (side > 13.6f && side < 17.8f && p[1] > 39.7f && p[1] < 50.8f && p[2] > -6) {
            EXPECT_LE(p[2], 2.3f) << "lock at " << p[0] << ", " << p[1];
        }
    }
    EXPECT_NEAR(widestAt, 43.826f, 0.001f);
}

// The fringe hangs in front of the eyes, whose foremost points stand at z
// 9.77 and their top at y 53.41: seen straight on, across the width of each
// eye (3 to 11.25 from the mirror plane), its front stands at least 2.4
// units before the eyes from y 55 up, and over each eye somewhere from 54.5
// up; it comes no lower than the eyes' top (the section test above holds
// its points above 53.96 there).
TEST(Hair, FringeHangsInFrontOfTheEyes) {
    const testsupport::Solid hair(testsupport::Capture(DrawHair));
    constexpr double kPlane = 0.0983, kEyesFront = 9.77, kClear = 2.4, kFrom = 40;
    // The lowest height at which the hair, seen from in front at `x`,
    // stands at least kClear before the eyes; 0 when it never does below y 60.
    auto edge = [&](double x) {
        for (double y = 53.4; y < 60; y += 0.02) {
            const double d = hair.RayDistance({x, y, kFrom}, {0, 0, -1});
            if (d >= 0 && kFrom - d >= kEyesFront + kClear) return y;
        }
        return 0.0;
    };
    for (double sign : {-1.0, 1.0}) {
        double lowest = 60;
        int columns = 0;
        for (double side = 3.0; side <= 11.25; side += 0.75, ++columns) {
            const double y = edge(kPlane + sign * side);
            EXPECT_GT(y, 0) << "no fringe in front of the eye at " << kPlane + sign * side;
            EXPECT_LE(y, 55.0) << "fringe ends high over the eye at " << kPlane + sign * side;
            if (y > 0) lowest = std::min(lowest, y);
        }
        EXPECT_EQ(columns, 12);
        EXPECT_LE(lowest, 54.5) << "over the eye at side " << sign;
    }
}

// The side projection along x, taken at each point's refined place: for
// points at their refined places it is the projection of the stored
// position; the few that stand off it keep their place's coordinate.
TEST(Hair, TextureIsTheSideProjectionOfEachPointsRefinedPlace) {
    MeshList m = testsupport::Capture(DrawHair);
    std::set<P3> exact, displaced;
    std::map<P3, std::array<float, 2>> coordinate;
    for (const MeshVertex& v : m) {
        const double s = 0.018797 * v.p[2] + 0.7058141, t = 0.0303851 * v.p[1] - 1.2008774;
        auto known = coordinate.emplace(v.p, v.st);
        EXPECT_EQ(known.first->second, v.st) << "one coordinate per position";
        EXPECT_GE(v.st[0], 0.0f);
        EXPECT_LE(v.st[0], 1.0f);
        EXPECT_NE(v.st[1], 0.0f);
        if (v.p[2] > 5) {
            EXPECT_GE(v.st[1], 0.0f) << "the fringe lies above the picture's first repeat";
        }
        if (std::fabs(v.st[0] - s) <= 0.0001 && std::fabs(v.st[1] - t) <= 0.0001) {
            exact.insert(v.p);
        } else {
            displaced.insert(v.p);
            // The lower front edge of the fringe is stored on the point the
            // hair passes through there, which stands farther from its
            // refined place on this cage than any other stored point.
            const bool frontEdge = v.p == P3{-0.4151f, 56.1024f, 13.1448f};
            EXPECT_LE(std::fabs(v.st[0] - s), 0.025) << v.p[0] << " " << v.p[1] << " " << v.p[2];
            EXPECT_LE(std::fabs(v.st[1] - t), frontEdge ? 0.1 : 0.065) << v.p[0] << " " << v.p[1] << " " << v.p[2];
        }
    }
    EXPECT_GE(exact.size(), 341u);
    EXPECT_EQ(exact.size() + displaced.size(), 522u);
    // The tip of the lock stands below its refined place, and keeps its coordinate.
    EXPECT_TRUE(displaced.count({-14.1532f, 39.7148f, -0.4414f}));
}

// The texture coordinates are one subdivision step of coordinates at the
// cage's corners, at every point: a point stored off its refined place keeps
// the coordinate the rule gives that place, and no point's coordinate is
// taken anywhere else. Moving one point's coordinate by a hundredth breaks it.
TEST(Hair, TextureCoordinatesAreOneSubdivisionStepOfTheCagesCoordinates) {
    const MeshList m = testsupport::Capture(DrawHair);
    const CageReading cage = ReadCage(m, HairFaces());
    ASSERT_EQ(cage.corner.size(), 118u);
    EXPECT_LE(FitCage(cage, TextureOf(m)).worstMiss, 0.0001);

    MeshList moved = m;
    for (MeshVertex& v : moved)
        if (v.p == m[4].p) v.st[1] += 0.01f;
    EXPECT_GT(FitCage(cage, TextureOf(moved)).worstMiss, 0.001);
}

// ---- Hip feathers ----

// Every stored point of the band is where one subdivision step of a box
// cage of 80 corners puts it, to the four-decimal rounding; moving a single
// point by a hundredth breaks that.
TEST(HipFeathers, EveryPointIsOneSubdivisionStepOfOneCage) {
    MeshList m = testsupport::Capture(DrawHipFeathers);
    const std::vector<int> cells(78, 4);
    CageReading cage = ReadCage(m, cells);
    EXPECT_EQ(cage.corner.size(), 80u);
    EXPECT_EQ(cage.edgeFaces.size(), 156u);
    EXPECT_LT(WorstMissOfOneSubdivisionStep(cage), 0.0002);

    MeshList moved = m;
    for (MeshVertex& v : moved)
        if (v.p == m[1].p) v.p[1] += 0.01f;
    EXPECT_GT(WorstMissOfOneSubdivisionStep(ReadCage(moved, cells)), 0.001);
}

// The cage's two middle columns (j = 2 and 4) stand 0.11 to 0.15 apart in
// every row, top and bottom, so the middle cells of the narrow sides and the
// caps are slivers; the cage is read back from the stored points.
TEST(HipFeathers, MiddleColumnsOfEveryCageRowStandTogether) {
    MeshList m = testsupport::Capture(DrawHipFeathers);
    CageReading cage = ReadCage(m, std::vector<int>(78, 4));
    CageFit fit = FitCage(cage);
    ASSERT_LT(fit.worstMiss, 0.0002);
    const std::map<P3, testsupport::BandPlace> lattice = testsupport::BandLattice(m);
    std::map<std::array<int, 3>, std::array<double, 3>> corner;
    for (const auto& [p, k] : cage.corner) {
        const testsupport::BandPlace& l = lattice.at(p);
        corner[{l.i, l.j, l.k}] = fit.corners[k];
    }
    ASSERT_EQ(corner.size(), 80u);
    for (int i = 0; i <= 18; i += 2)
        for (int k : {0, 2}) {
            const auto& a = corner.at({i, 2, k});
            const auto& b = corner.at({i, 4, k});
            const double gap = std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
                                         (a[2] - b[2]) * (a[2] - b[2]));
            EXPECT_GE(gap, 0.11) << "ring " << i << " side " << k;
            EXPECT_LE(gap, 0.15) << "ring " << i << " side " << k;
        }
}

// The spherical projection of the band's stretched frame, in drawn
// coordinates, with s reduced into [0, 1).
std::array<double, 2> Spherical(const P3& p) {
    const double cosTilt = 0.99891, sinTilt = 0.04664, pi = std::acos(-1.0);
    const double dx = p[0] - 11.9742, dy = p[1] + 49.7812, dz = p[2] + 3.1598;
    const double a = dz / 0.6434, b = -(cosTilt * dx + sinTilt * dy), c = sinTilt * dx - cosTilt * dy;
    double s = 0.75 - std::atan2(b, a) * 180 / pi / 360;
    s -= std::floor(s);
    return {s, std::acos(c / std::sqrt(a * a + b * b + c * c)) / pi};
}

// Each stored coordinate is the projection of its stored position; in a
// triangle whose s values span more than a half, those above a half are one
// lower. That happens in 32 triangles, the four of each cell between rings 6
// and 8 that reach ring 8, and gives the 16 positions of ring 7 a second s,
// exactly one lower.
TEST(HipFeathers, TextureIsTheSphericalProjectionWithOneSeamRing) {
    MeshList m = testsupport::Capture(DrawHipFeathers);
    ASSERT_EQ(m.size(), 1872u);
    const std::set<size_t> seamCells = {5, 14, 23, 32, 43, 52, 65, 66};
    std::map<size_t, int> seamPerCell;
    for (size_t t = 0; t < 624; ++t) {
        std::array<double, 3> s;
        for (int c = 0; c < 3; ++c) s[c] = Spherical(m[3 * t + c].p)[0];
        const bool seam = *std::max_element(s.begin(), s.end()) - *std::min_element(s.begin(), s.end()) > 0.5;
        if (seam) {
            ++seamPerCell[t / 8];
            for (double& v : s)
                if (v > 0.5) v -= 1;
        }
        for (int c = 0; c < 3; ++c) {
            const MeshVertex& v = m[3 * t + c];
            EXPECT_NEAR(v.st[0], s[c], 0.00011) << "vertex " << 3 * t + c;
            EXPECT_NEAR(v.st[1], Spherical(v.p)[1], 0.00011) << "vertex " << 3 * t + c;
        }
    }
    for (size_t cell : seamCells) EXPECT_EQ(seamPerCell[cell], 4) << "cell " << cell;
    EXPECT_EQ(seamPerCell.size(), seamCells.size());

    std::map<P3, std::set<std::array<float, 2>>> coordinates;
    for (const MeshVertex& v : m) coordinates[v.p].insert(v.st);
    size_t twice = 0;
    for (const auto& [p, st] : coordinates) {
        ASSERT_LE(st.size(), 2u);
        if (st.size() == 1) continue;
        ++twice;
        const std::array<float, 2>& low = *st.begin();
        const std::array<float, 2>& high = *st.rbegin();
        EXPECT_NEAR(high[0] - low[0], 1.0f, 1e-6f);
        EXPECT_EQ(high[1], low[1]);
        EXPECT_GT(high[0], 0.5f);
    }
    EXPECT_EQ(twice, 16u);
    // This point on the seam ring carries both of its coordinates.
    const auto& seamPoint = coordinates.at({26.9927f, -65.3578f, 3.4014f});
    EXPECT_TRUE(seamPoint.count({0.9013f, 0.2621f}) && seamPoint.count({-0.0987f, 0.2621f}));
}

// The cells come side by side in list order (bottom, outer face, top,
// inner face, nine each after the two first caps), so each cell's face
// point, the third corner of its first triangle, tells where that part of
// the band lies: the inner face nearer the hips' axis than the outer face,
// the top side above the bottom side, and the band once around the figure
// from the free end at -x across the front, round the +x hip and back.
TEST(HipFeathers, BandRunsOnceAroundTheHipsInnerFaceInAndTopSideUp) {
    MeshList m = testsupport::Capture(DrawHipFeathers);
    auto facePoint = [&](size_t cell) { return m[3 * 8 * cell + 2].p; };
    const double axisX = 0, axisZ = -3;
    auto fromAxis = [&](const P3& p) { return std::hypot(p[0] - axisX, p[2] - axisZ); };
    double turned = 0, previous = 0;
    for (size_t a = 0; a < 9; ++a) {
        const P3 bottom = facePoint(2 + a), outer = facePoint(11 + a), top = facePoint(20 + a), inner = facePoint(29 + a);
        EXPECT_LT(fromAxis(inner), fromAxis(outer)) << "cell column " << a;
        EXPECT_GT(top[1], bottom[1]) << "cell column " << a;
        double angle = std::atan2(inner[2] - axisZ, inner[0] - axisX);
        if (a > 0) {
            double step = angle - previous;
            if (step > M_PI) step -= 2 * M_PI;
            if (step < -M_PI) step += 2 * M_PI;
            EXPECT_LT(step, 0) << "the band turns back at cell column " << a;
            turned += step;
        } else {
            EXPECT_LT(inner[0], -30) << "the free end stands off the -x hip";
        }
        previous = angle;
    }
    // From the first column's middle to the last's: most of a turn, the
    // ends lapping the -x hip.
    EXPECT_GT(-turned, 1.4 * M_PI);
    EXPECT_LT(-turned, 2.2 * M_PI);

    // Along the band's top inner edge, s counted without the picture's jump
    // grows all the way from the free end to the tucked end: the picture is
    // laid once around the band and a little further. The top cells' first
    // corners are the edge's even rings; the last cell's fourth corner is
    // ring 18.
    std::vector<float> s;
    for (size_t a = 0; a < 9; ++a) s.push_back(m[3 * 8 * (20 + a)].st[0]);
    s.push_back(m[3 * (8 * 28 + 6)].st[0]);
    float laps = 0;
    for (size_t i = 1; i < s.size(); ++i) {
        if (s[i] + laps < s[i - 1] - 0.5f) laps += 1;
        s[i] += laps;
        EXPECT_GT(s[i] - s[i - 1], 2 * 0.0143f) << "ring " << 2 * i;
    }
    EXPECT_EQ(laps, 1.0f);
    EXPECT_GT(s.back() - s.front(), 1.0f);
    EXPECT_LT(s.back() - s.front(), 1.2f);
}

}  // namespace
