/*
 * Checks the wave sphere's fixed tables and the WaveMesh displacement that moves them. The tables
 * hold 762 vertices: a top pole, 19 rings of 40 and a bottom pole, each with a normal and texture
 * coordinates, joined by 4560 triangle indices. WaveMesh writes displaced copies of the base
 * positions into a caller's buffer. It also advances the global wavePhase and keeps the last
 * displaced vertex in waveLastVertex, so each call continues from the one before, which is why the
 * fixture zeroes both before every test. DrawWaveSphere must send the displaced array, with the
 * fixed normals and coordinates, in a single indexed draw.
 */
#include "demo/wave_mesh.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "tests/support/fake_gl.h"

namespace {

struct WaveRow {
    int vertex;
    double position[3];
    double normal[3];
    double tex[2];
};

TEST(WaveMeshTables, KnownVerticesFollowTheSphereRules) {
    const WaveRow rows[] = {
        {0, {-0.0051, 28.6129, -0.5671}, {0, 1, 0}, {1.5, 1.5}},
        {1, {-0.0051, 28.2606, -4.2863}, {0, 0.9871, -0.1603}, {1.425, 1.5}},
        {2, {-0.7053, 28.2606, -4.2405}, {-0.0251, 0.9871, -0.1583}, {1.4259, 1.4883}},
        {400, {4.4710, 0, -24.0492}, {0.1564, 0, -0.9877}, {0.7592, 1.6173}},
        {761, {-0.0051, -28.6129, -0.5671}, {0, -1, 0}, {0, 1.5}},
    };
    for (const WaveRow& r : rows) {
        SCOPED_TRACE(r.vertex);
        for (int c = 0; c < 3; ++c) {
            EXPECT_NEAR(waveBaseVertices[3 * r.vertex + c], r.position[c], 0.0002);
            EXPECT_NEAR(waveNormals[3 * r.vertex + c], r.normal[c], 0.00005);
        }
        for (int c = 0; c < 2; ++c) EXPECT_NEAR(waveTexCoords[2 * r.vertex + c], r.tex[c], 0.00005);
    }
}

TEST(WaveMeshTables, NormalsAreUnitAndNearTheRoundSphere) {
    // Vertex 1 + 40(r - 1) + k sits on ring r at latitude 9r° and longitude 9k°. Vertex 400 is
    // ring 10 and k = 39, at 90° and 351°, so its normal is (-sin 351°, 0, -cos 351°) = (0.1564,
    // 0, -0.9877), as listed above. The 0.004 tolerance allows for the table's small departures
    // from a round sphere.
    for (int r = 1; r <= 19; ++r) {
        for (int k = 0; k < 40; ++k) {
            int v = 1 + 40 * (r - 1) + k;
            const double* n = &waveNormals[3 * v];
            EXPECT_NEAR(std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]), 1.0, 0.0002) << v;
            double lat = 9.0 * r * M_PI / 180.0, lon = 9.0 * k * M_PI / 180.0;
            EXPECT_NEAR(n[0], -std::sin(lat) * std::sin(lon), 0.004) << v;
            EXPECT_NEAR(n[1], std::cos(lat), 0.004) << v;
            EXPECT_NEAR(n[2], -std::sin(lat) * std::cos(lon), 0.004) << v;
        }
    }
}

TEST(WaveMeshTables, SurfaceIsClosedCounterClockwiseOutwardWithStatedBounds) {
    std::map<std::pair<uint32_t, uint32_t>, int> directed;
    for (int t = 0; t < kWaveTriangleCount; ++t) {
        const uint32_t* i = &waveIndices[3 * t];
        for (int c = 0; c < 3; ++c) {
            ASSERT_LT(i[c], 762u);
            // Every directed edge of every triangle is counted, so the winding can be checked
            // afterwards.
            ++directed[{i[c], i[(c + 1) % 3]}];
        }
        // Outward: the face normal points away from the centre.
        const double* p0 = &waveBaseVertices[3 * i[0]];
        const double* p1 = &waveBaseVertices[3 * i[1]];
        const double* p2 = &waveBaseVertices[3 * i[2]];
        double e1[3] = {p1[0] - p0[0], p1[1] - p0[1], p1[2] - p0[2]};
        double e2[3] = {p2[0] - p0[0], p2[1] - p0[1], p2[2] - p0[2]};
        double n[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2],
                       e1[0] * e2[1] - e1[1] * e2[0]};
        // Adding back the pole's x and z offsets measures the centroid from the sphere's centre at
        // (-0.0051, 0, -0.5671), not from the origin.
        double c[3] = {(p0[0] + p1[0] + p2[0]) / 3 + 0.0051, (p0[1] + p1[1] + p2[1]) / 3,
                       (p0[2] + p1[2] + p2[2]) / 3 + 0.5671};
        // A positive dot product between the face normal and the outward direction means the
        // triangle winds counter-clockwise when seen from outside.
        EXPECT_GT(n[0] * c[0] + n[1] * c[1] + n[2] * c[2], 0.0) << t;
    }
    // Every edge once in each direction: closed, and consistently wound.
    for (const auto& [edge, count] : directed) {
        EXPECT_EQ(count, 1);
        // Each edge must also appear once the other way round, which is what a closed,
        // consistently wound surface gives.
        EXPECT_EQ(directed.count({edge.second, edge.first}), 1u);
    }
    // 4560 distinct directed edges is three per triangle, so no edge repeats within a direction.
    EXPECT_EQ(directed.size(), 4560u);

    double lo[3] = {1e9, 1e9, 1e9}, hi[3] = {-1e9, -1e9, -1e9};
    for (int v = 0; v < kWaveVertexCount; ++v)
        for (int c = 0; c < 3; ++c) {
            lo[c] = std::min(lo[c], waveBaseVertices[3 * v + c]);
            hi[c] = std::max(hi[c], waveBaseVertices[3 * v + c]);
        }
    const double want[3][2] = {{-28.618, 28.608}, {-28.613, 28.613}, {-24.342, 23.208}};
    for (int c = 0; c < 3; ++c) {
        EXPECT_NEAR(lo[c], want[c][0], 0.0006);
        EXPECT_NEAR(hi[c], want[c][1], 0.0006);
    }
    for (int i = 0; i < kWaveVertexCount * 2; ++i) {
        EXPECT_GE(waveTexCoords[i], 0.0);
        // Texture coordinates run from 0 to 2.925, so they repeat the texture beyond the unit
        // square.
        EXPECT_LE(waveTexCoords[i], 2.925 + 1e-6);
    }
}

class WaveMeshCall : public ::testing::Test {
protected:
    void SetUp() override {
        std::fill(std::begin(wavePhase), std::end(wavePhase), 0.0f);
        std::fill(std::begin(waveLastVertex), std::end(waveLastVertex), 0.0);
    }
    static void DesertCall(double* out) {
        // Going by the tests below, the nine numbers after the buffers are per-axis amplitudes 2,
        // 0, 2, then frequencies 20, 0, 20, then phase steps 5, 0, 5. 2286 is 762 vertices times
        // 3.
        WaveMesh(2286, waveBaseVertices, out, 2, 0, 2, 20, 0, 20, 5, 0, 5);
    }
};

TEST_F(WaveMeshCall, FirstCallMovesTheTopPoleByTwoAlongZ) {
    double out[2286];
    DesertCall(out);
    // The first vertex takes its angles from the zeroed waveLastVertex. X moves by 2·sin 0 = 0 and
    // Z by 2·cos 0 = 2.
    EXPECT_DOUBLE_EQ(out[0], waveBaseVertices[0]);
    EXPECT_DOUBLE_EQ(out[1], waveBaseVertices[1]);
    EXPECT_DOUBLE_EQ(out[2], waveBaseVertices[2] + 2.0);
    // After the call, the phases have grown by their steps, here 5, 0 and 5.
    EXPECT_FLOAT_EQ(wavePhase[0], 5.0f);
    EXPECT_FLOAT_EQ(wavePhase[1], 0.0f);
    EXPECT_FLOAT_EQ(wavePhase[2], 5.0f);
}

TEST_F(WaveMeshCall, EachVertexTakesItsAnglesFromThePreviousDisplacedVertex) {
    double out[2286];
    DesertCall(out);
    // Vertex 1 of the first call, computed from vertex 0's displaced
    // position the way the rule states: X from Y, Z from X (cosine).
    const double k = static_cast<double>(3.141512f) * (1.0 / 180.0);
    // The "+ 0.0" is the phase, still zero during the first call. X's angle comes from the
    // previous vertex's Y and Z's from its X.
    float ax = static_cast<float>((20 * out[1] + 0.0) * k);
    float az = static_cast<float>((20 * out[0] + 0.0) * k);
    EXPECT_DOUBLE_EQ(out[3], waveBaseVertices[3] + 2.0 * std::sin(static_cast<double>(ax)));
    EXPECT_DOUBLE_EQ(out[4], waveBaseVertices[4]);
    EXPECT_DOUBLE_EQ(out[5], waveBaseVertices[5] + 2.0 * std::cos(static_cast<double>(az)));
    // The last displaced vertex is kept for the next call.
    EXPECT_DOUBLE_EQ(waveLastVertex[0], out[2283]);
    EXPECT_DOUBLE_EQ(waveLastVertex[2], out[2285]);
}

TEST_F(WaveMeshCall, SecondCallContinuesFromTheFirstCallsLastVertex) {
    double first[2286], second[2286];
    DesertCall(first);
    // With the phases reset, the only input that differs on the second call is the chained last
    // vertex.
    wavePhase[0] = wavePhase[2] = 0.0f;  // same phases as the first call
    DesertCall(second);
    EXPECT_NE(second[2], first[2]);
    const double k = static_cast<double>(3.141512f) * (1.0 / 180.0);
    // The second call's first Z angle comes from the first call's last displaced X.
    float az = static_cast<float>(20 * first[2283] * k);
    EXPECT_DOUBLE_EQ(second[2], waveBaseVertices[2] + 2.0 * std::cos(static_cast<double>(az)));
}

TEST_F(WaveMeshCall, NoVerticesStillAdvancesThePhases) {
    double out[3] = {7, 8, 9};
    // With a count of zero, the output stays untouched and waveLastVertex stays zero, but the
    // phases still advance by their steps.
    WaveMesh(0, waveBaseVertices, out, 2, 0, 2, 20, 0, 20, 5, 0.5f, 5);
    EXPECT_EQ(out[0], 7);
    EXPECT_FLOAT_EQ(wavePhase[0], 5.0f);
    EXPECT_FLOAT_EQ(wavePhase[1], 0.5f);
    EXPECT_EQ(waveLastVertex[0], 0.0);
}

TEST(DrawWaveSphere, DrawsTheDisplacedArraysInOneIndexedCall) {
    testsupport::ResetFakeGl();
    DrawWaveSphere();
    // Pointers are compared as doubles because the fake GL records every argument as a double.
    auto addr = [](const void* p) { return static_cast<double>(reinterpret_cast<uintptr_t>(p)); };
    const std::vector<testsupport::GlCall> want = {
        {"glEnableClientState", {GL_VERTEX_ARRAY}},
        {"glVertexPointer", {3, GL_DOUBLE, 0, addr(waveVertices)}},
        {"glEnableClientState", {GL_NORMAL_ARRAY}},
        {"glNormalPointer", {GL_DOUBLE, 0, addr(waveNormals)}},
        {"glEnableClientState", {GL_TEXTURE_COORD_ARRAY}},
        {"glTexCoordPointer", {2, GL_DOUBLE, 0, addr(waveTexCoords)}},
        {"glDrawElements", {GL_TRIANGLES, 4560, GL_UNSIGNED_INT, addr(waveIndices)}},
    };
    // Comparing the whole log means no other call may occur, for instance no client state is
    // disabled afterwards.
    EXPECT_EQ(testsupport::FakeGl().calls, want);
}

}  // namespace
