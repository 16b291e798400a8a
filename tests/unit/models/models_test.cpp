// The compiled-in models, checked through the calls their routines send to a
// recording GL: the call form, then every property of each model's
// triangle list with the shared mesh checker.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "tests/support/capture.h"
#include "tests/support/fake_gl.h"
#include "tests/support/mesh_check.h"
#include "tests/unit/models/model_cases.h"

namespace {

using testsupport::ModelCase;
using testsupport::GlCall;
using testsupport::Capture;
using testsupport::MeshList;
using testsupport::MeshVertex;

// The fake GL is reset before the draw, so the list returned holds the calls of this one draw and
// nothing left from an earlier test.
std::vector<GlCall> Record(void (*draw)()) {
    testsupport::ResetFakeGl();
    draw();
    return testsupport::FakeGlCalls();
}

// Prints every value to four decimals, the same form the models store, so a failing vertex can be
// compared by eye with the wanted one; snprintf cuts the text at the buffer's end rather than
// overrunning it.
std::string Show(const MeshVertex& v) {
    char buf[200];
    std::snprintf(buf, sizeof buf, "n(%.4f %.4f %.4f) st(%.4f %.4f) p(%.4f %.4f %.4f)", v.n[0], v.n[1], v.n[2],
                  v.st[0], v.st[1], v.p[0], v.p[1], v.p[2]);
    return buf;
}

// Each test below runs once per ModelCase; the PrintTo in the header makes gtest show the model's
// name instead of the record's bytes.
class ModelTest : public ::testing::TestWithParam<ModelCase> {
protected:
    const ModelCase& Model() const { return GetParam(); }
};

TEST_P(ModelTest, SendsOneTriangleListOfNormalTexcoordVertexTriples) {
    std::vector<GlCall> calls = Record(Model().draw);
    // Each triangle sends three vertices of three calls each (normal, texture coordinate,
    // position), and two more calls frame the list: twelve triangles give 2 + 9 × 12 = 110 calls.
    ASSERT_EQ(calls.size(), 2 + 9 * Model().triangles);
    MeshList mesh;
    std::string why;
    ASSERT_TRUE(testsupport::VerticesFromCalls(calls, mesh, why)) << why;
    EXPECT_EQ(mesh.size(), 3 * Model().triangles);
}

TEST_P(ModelTest, EveryCallSendsTheSameValuesAndLeavesTheLastVertexCurrent) {
    // The second Record comes last on purpose: the filtered FakeGlCalls queries below read what
    // the fake GL holds now, which is the second draw's calls.
    std::vector<GlCall> first = Record(Model().draw);
    std::vector<GlCall> second = Record(Model().draw);
    EXPECT_TRUE(first == second);

    // The last glNormal3f and glTexCoord2f are what OpenGL keeps as current.
    std::vector<GlCall> normals = testsupport::FakeGlCalls({"glNormal3f"});
    std::vector<GlCall> texcoords = testsupport::FakeGlCalls({"glTexCoord2f"});
    ASSERT_FALSE(normals.empty());
    ASSERT_FALSE(texcoords.empty());
    // When the model's normal rule gives its last normal, there is no fixed value to compare; the
    // last texture coordinate is always checked.
    if (Model().lastNormalFixed) {
        for (int k = 0; k < 3; ++k) EXPECT_EQ(static_cast<float>(normals.back().args[k]), Model().lastNormal[k]);
    }
    for (int k = 0; k < 2; ++k) EXPECT_EQ(static_cast<float>(texcoords.back().args[k]), Model().lastTexcoord[k]);
}

TEST_P(ModelTest, CountsAndTopology) {
    testsupport::MeshReport r = testsupport::Inspect(Capture(Model().draw));
    EXPECT_EQ(r.triangles, Model().triangles);
    EXPECT_EQ(r.positions, Model().positions);
    // A wanted count of kAnyCount skips the check, so a model can leave one count free and still
    // have the others checked.
    auto expectCount = [](size_t measured, size_t wanted, const char* what) {
        if (wanted != testsupport::kAnyCount) {
            EXPECT_EQ(measured, wanted) << what;
        }
    };
    expectCount(r.normals, Model().normals, "distinct normals");
    expectCount(r.texcoords, Model().texcoords, "distinct texture coordinates");
    expectCount(r.records, Model().records, "distinct records");
    expectCount(r.positionTexcoordPairs, Model().positionTexcoordPairs, "distinct position and texture pairs");
    // Each interior edge is a side of two triangles and each boundary edge of one, so 3T = 2 ×
    // interior + B and edges = (3T + B) / 2: 12 triangles of a closed shell give 18, and 10
    // triangles with 4 boundary edges give 17.
    EXPECT_EQ(r.edges, (Model().triangles * 3 + Model().boundaryEdges) / 2);
    EXPECT_EQ(r.boundaryEdges, Model().boundaryEdges);
    EXPECT_EQ(r.boundaryLoops, Model().boundaryLoops);
    EXPECT_EQ(r.nonManifoldEdges, 0u);
    EXPECT_EQ(r.sameWayEdges, 0u) << "a triangle is wound against its neighbours";
    EXPECT_EQ(r.pieces, Model().pieces);
    EXPECT_EQ(r.euler, Model().euler);
    EXPECT_EQ(r.degenerate, 0u);
    EXPECT_EQ(r.repeated, 0u);
}

TEST_P(ModelTest, WindingAndVolume) {
    testsupport::MeshReport r = testsupport::Inspect(Capture(Model().draw));
    // Only the sign is compared here; a stored volume of zero counts as wanting a signed volume
    // that is not above zero.
    EXPECT_EQ(r.signedVolume > 0, Model().volume > 0) << "volume " << r.signedVolume;
    if (Model().volumeTolerance > 0) {
        // The tolerance is relative: a volume of 39724 with 0.0005 allows ±19.862.
        EXPECT_NEAR(r.signedVolume, Model().volume, std::fabs(Model().volume) * Model().volumeTolerance);
    }
    // An area of zero means the model's area is free and nothing is checked.
    if (Model().area > 0) {
        EXPECT_NEAR(r.area, Model().area, Model().area * Model().areaTolerance);
    }
}

// The models held to a closed shell.
std::vector<ModelCase> ClosedShellCases() {
    // Built when the suite is instantiated, from the same records ModelTest uses, keeping only
    // those with closedShell set.
    std::vector<ModelCase> out;
    for (const ModelCase& m : testsupport::ModelCases())
        if (m.closedShell) out.push_back(m);
    return out;
}

// A fixture of its own, so that only the filtered cases are instantiated for the crossing test
// below.
class ClosedShellTest : public ModelTest {};

// A closed shell is a clean surface: no triangle passes through another that
// it shares no corner with, so the side its winding faces is the outside
// everywhere.
TEST_P(ClosedShellTest, NoTriangleMeetsAnotherItSharesNoCornerWith) {
    const MeshList mesh = Capture(Model().draw);
    const std::vector<testsupport::TrianglePair> pairs = testsupport::CrossingTriangles(mesh);
    std::set<size_t> triangles;
    // Both indices of each pair go into a set, so the message counts distinct triangles, not
    // pairs.
    for (const auto& p : pairs) triangles.insert({p.a, p.b});
    std::string where;
    // The message lists at most six pairs, each located by corner 0 of its first triangle.
    for (size_t k = 0; k < pairs.size() && k < 6; ++k) {
        char buf[120];
        const std::array<float, 3>& p = mesh[3 * pairs[k].a].p;
        std::snprintf(buf, sizeof buf, "\n  triangles %zu and %zu, near (%.2f, %.2f, %.2f)", pairs[k].a, pairs[k].b,
                      p[0], p[1], p[2]);
        where += buf;
    }
    EXPECT_EQ(pairs.size(), 0u) << "pairs, over " << triangles.size() << " triangles:" << where;
}

TEST_P(ModelTest, BoundsAreExact) {
    // Positions must match exactly; texture bounds use stTolerance, and with its default of zero
    // EXPECT_NEAR demands equality.
    testsupport::MeshReport r = testsupport::Inspect(Capture(Model().draw));
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(r.minP[k], Model().minP[k]) << "axis " << k;
        EXPECT_EQ(r.maxP[k], Model().maxP[k]) << "axis " << k;
    }
    for (int k = 0; k < 2; ++k) {
        EXPECT_NEAR(r.minST[k], Model().minST[k], Model().stTolerance) << "texture axis " << k;
        EXPECT_NEAR(r.maxST[k], Model().maxST[k], Model().stTolerance) << "texture axis " << k;
    }
}

TEST_P(ModelTest, EveryValueIsAFourDecimalFloatAndEveryNormalUnit) {
    testsupport::MeshReport r = testsupport::Inspect(Capture(Model().draw));
    EXPECT_EQ(r.valueFormErrorCount, 0u);
    for (const std::string& e : r.valueFormErrors) ADD_FAILURE() << e;
    // Unit length is held to within 1e-4 either way, which leaves room for the four-decimal
    // rounding of each component.
    EXPECT_GE(r.minNormalLength, 0.9999);
    EXPECT_LE(r.maxNormalLength, 1.0001);
}

TEST_P(ModelTest, SampleRowsAreStoredExactly) {
    MeshList mesh = Capture(Model().draw);
    // Sample rows are checked by vertex index, texture-position rows on st and p alone, and point
    // rows at every vertex sharing the position; found > 0 fails a point row whose position never
    // occurs.
    for (const testsupport::SampleRow& row : Model().rows) {
        ASSERT_LT(row.vertex, mesh.size());
        EXPECT_TRUE(mesh[row.vertex] == row.v)
            << "vertex " << row.vertex << "\n  is     " << Show(mesh[row.vertex]) << "\n  wanted " << Show(row.v);
    }
    for (const testsupport::TexturePositionRow& row : Model().texturePositionRows) {
        ASSERT_LT(row.vertex, mesh.size());
        EXPECT_TRUE(mesh[row.vertex].st == row.st && mesh[row.vertex].p == row.p)
            << "vertex " << row.vertex << "\n  is     " << Show(mesh[row.vertex]);
    }
    for (const MeshVertex& want : Model().pointRows) {
        size_t found = 0;
        for (size_t i = 0; i < mesh.size(); ++i) {
            if (mesh[i].p != want.p) continue;
            ++found;
            EXPECT_TRUE(mesh[i] == want) << "vertex " << i << "\n  is     " << Show(mesh[i]) << "\n  wanted "
                                         << Show(want);
        }
        EXPECT_GT(found, 0u) << "no vertex at " << Show(want);
    }
}

// Each relation, over the distinct positions: the angle between the
// stored normal and the relation's normal, worst and mean.
void ExpectRelationsHold(const MeshList& mesh, const ModelCase& m) {
    // Positions of sample rows and point rows, skipped by relations that set sampleRowsExempt.
    std::set<std::array<float, 3>> rowPoints;
    for (const auto& row : m.rows) rowPoints.insert(row.v.p);
    for (const auto& v : m.pointRows) rowPoints.insert(v.p);
    for (const testsupport::NormalRelation& rel : m.relations) {
        std::vector<std::array<double, 3>> g = testsupport::RuleNormals(mesh, rel.rule);
        std::set<std::array<float, 3>> seen;
        // Seeding seen with the exempt positions makes the loop skip them; exempt is subtracted
        // later so the mean counts only positions actually measured.
        if (rel.sampleRowsExempt) seen = rowPoints;
        const size_t exempt = seen.size();
        double worst = 1, sum = 0;
        size_t worstAt = 0;
        for (size_t i = 0; i < mesh.size(); ++i) {
            // Only the first vertex at each position is measured, so a position shared by many
            // triangles counts once.
            if (!seen.insert(mesh[i].p).second) continue;
            std::array<double, 3> w{}, n{};
            for (int r = 0; r < 3; ++r)
                for (int c = 0; c < 3; ++c) w[r] += rel.out[r][c] * g[i][c];
            for (int k = 0; k < 3; ++k) n[k] = mesh[i].n[k];
            double cosine = (w[0] * n[0] + w[1] * n[1] + w[2] * n[2]) /
                            std::sqrt((w[0] * w[0] + w[1] * w[1] + w[2] * w[2]) * (n[0] * n[0] + n[1] * n[1] + n[2] * n[2]));
            sum += cosine;
            if (cosine < worst) {
                worst = cosine;
                worstAt = i;
            }
        }
        // Guarantees at least one position was measured, so the mean below never divides by zero.
        ASSERT_GT(seen.size(), exempt);
        // The angle bound is checked as a cosine: 10 degrees gives a worst cosine of at least
        // 0.9848.
        EXPECT_GE(worst, std::cos(rel.worstDegrees * M_PI / 180))
            << std::acos(std::min(1.0, worst)) * 180 / M_PI << " degrees at " << Show(mesh[worstAt]);
        EXPECT_GE(sum / static_cast<double>(seen.size() - exempt), rel.meanCosine);
    }
}

TEST_P(ModelTest, NormalsFollowTheModelsRule) {
    MeshList mesh = Capture(Model().draw);
    // A model with relations is held to them alone; rule, normalTolerance and rowPointCosine are
    // not used for it.
    if (!Model().relations.empty()) {
        ExpectRelationsHold(mesh, Model());
        return;
    }
    std::vector<std::array<double, 3>> rule = testsupport::RuleNormals(mesh, Model().rule);
    std::set<std::array<float, 3>> rowPoints;
    for (const auto& row : Model().rows) rowPoints.insert(row.v.p);
    for (const auto& v : Model().pointRows) rowPoints.insert(v.p);
    // Mirror images listed in ruleExempt join the row positions and are held to the looser cosine
    // bound, not the per-component one.
    rowPoints.insert(Model().ruleExempt.begin(), Model().ruleExempt.end());

    MeshList free, atRows;
    std::vector<std::array<double, 3>> freeRule, atRowsRule;
    for (size_t i = 0; i < mesh.size(); ++i) {
        // Every vertex is split by position with its rule normal kept at the same index, so
        // CompareNormals pairs each stored normal with its own rule value.
        bool atRow = rowPoints.count(mesh[i].p) > 0;
        (atRow ? atRows : free).push_back(mesh[i]);
        (atRow ? atRowsRule : freeRule).push_back(rule[i]);
    }
    testsupport::NormalDeviation d = testsupport::CompareNormals(free, freeRule);
    EXPECT_LE(d.maxComponent, Model().normalTolerance) << "at " << Show(free[d.worstVertex]) << " rule ("
                                                   << freeRule[d.worstVertex][0] << ", " << freeRule[d.worstVertex][1]
                                                   << ", " << freeRule[d.worstVertex][2] << ")";
    testsupport::NormalDeviation n = testsupport::CompareNormals(atRows, atRowsRule);
    // Row positions carry normals of their own, so they only need to point roughly along the rule.
    EXPECT_GE(n.minCosine, Model().rowPointCosine);
}

// Test names come from the model names, which gtest requires to be unique and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Models, ModelTest, ::testing::ValuesIn(testsupport::ModelCases()),
                         [](const ::testing::TestParamInfo<ModelCase>& info) { return info.param.name; });
INSTANTIATE_TEST_SUITE_P(Models, ClosedShellTest, ::testing::ValuesIn(ClosedShellCases()),
                         [](const ::testing::TestParamInfo<ModelCase>& info) { return info.param.name; });

}  // namespace
