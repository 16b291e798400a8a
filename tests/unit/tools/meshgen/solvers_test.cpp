// The toolkit's solvers on small problems whose answers are known: dense
// systems that need their rows exchanged, the least change that meets a set
// of conditions, a least-squares fit along a curved valley, and the pattern
// search with a value that must follow each coordinate it tries, and the
// quasi-Newton descent that must keep a condition while it goes down. Each
// solver that solves a system reports a system it cannot solve (singular,
// or holding NaN) as a failure instead of handing back infinities or NaN.
#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include "tools/meshgen/solvers.h"

namespace {

using tools::meshgen::Matrix;

struct SystemCase {
    const char* name;
    Matrix m;
    std::vector<double> b, x;
};

const SystemCase kSystems[] = {
    // A zero on the diagonal: only exchanging the rows gets past it.
    {"rows exchanged", {{0, 1}, {1, 0}}, {2, 3}, {3, 2}},
    {"three unknowns", {{2, 1, -1}, {-3, -1, 2}, {-2, 1, 2}}, {8, -11, -3}, {2, 3, -1}},
    // The small pivot in the first column must not be the one divided by.
    {"small first pivot", {{1e-12, 1}, {1, 1}}, {1, 2}, {1, 1}},
};

Matrix Augmented(Matrix m, const std::vector<double>& b) {
    for (size_t i = 0; i < m.size(); ++i) m[i].push_back(b[i]);
    return m;
}

TEST(Solvers, DenseSystemsAreSolved) {
    for (const SystemCase& c : kSystems) {
        // No floor but zero, as the fits call it: only exact zeros refused.
        for (double floor : {0.0, 1e-15}) {
            Matrix augmented = Augmented(c.m, c.b);
            std::vector<double> y;
            ASSERT_TRUE(tools::meshgen::GaussJordan(augmented, floor, y)) << c.name;
            ASSERT_EQ(y.size(), c.x.size()) << c.name;
            for (size_t i = 0; i < c.x.size(); ++i) EXPECT_NEAR(y[i], c.x[i], 1e-9) << c.name << " unknown " << i;
        }
    }
}

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInfinity = std::numeric_limits<double>::infinity();

struct RefusedCase {
    const char* name;
    Matrix m;
    std::vector<double> b;
    double floor;
};

const RefusedCase kRefused[] = {
    // Dependent rows: elimination leaves an exact zero pivot.
    {"dependent rows, floor 0", {{1, 2}, {2, 4}}, {3, 6}, 0},
    {"dependent rows, small floor", {{1, 2}, {2, 4}}, {3, 6}, 1e-12},
    {"a zero column", {{1, 0, 0}, {0, 0, 1}, {2, 0, 3}}, {1, 2, 3}, 0},
    // A pivot left by cancellation a few units of the last place from zero
    // is taken as zero by a floor above it.
    {"nearly dependent, under the floor", {{1, 1}, {1, 1 + 1e-14}}, {2, 2}, 1e-12},
    {"NaN in the system", {{1, 0}, {0, kNaN}}, {1, 1}, 0},
    {"NaN on the right", {{1, 0}, {0, 1}}, {1, kNaN}, 0},
    // A solution too large for a double.
    {"a solution past the largest double", {{1e-300, 0}, {0, 1}}, {1e300, 1}, 0},
    {"an infinite right-hand side", {{1, 0}, {0, 1}}, {kInfinity, 1}, 0},
};

TEST(Solvers, GaussJordanRefusesSystemsWithoutAFiniteSolution) {
    for (const RefusedCase& c : kRefused) {
        Matrix augmented = Augmented(c.m, c.b);
        std::vector<double> x = {7};
        EXPECT_FALSE(tools::meshgen::GaussJordan(augmented, c.floor, x)) << c.name;
        EXPECT_TRUE(x.empty()) << c.name;
    }
}

TEST(Solvers, LeastNormSolveRefusesConditionsThatAreNotNumbers) {
    // (Dependent or empty conditions are met as nearly as they can be: the
    // ridge keeps A A^T solvable, so only a NaN can fail it.)
    std::vector<double> x = {7};
    EXPECT_FALSE(tools::meshgen::LeastNormSolve({{1, kNaN}}, {1}, x));
    EXPECT_TRUE(x.empty());
    EXPECT_FALSE(tools::meshgen::LeastNormSolve({{1, 1}}, {kNaN}, x));
}

TEST(Solvers, AForcedFailureFailsTheSolveItNames) {
    // The generators' test hook: the second solve from now fails, the
    // others are untouched, and the count restarts when it is set again.
    tools::meshgen::ForceSolveFailure(2);
    std::vector<double> x;
    for (int solve = 1; solve <= 3; ++solve) {
        Matrix m = {{2, 4}};
        EXPECT_EQ(tools::meshgen::GaussJordan(m, 0, x), solve != 2) << "solve " << solve;
    }
    tools::meshgen::ForceSolveFailure(1);
    EXPECT_FALSE(tools::meshgen::LeastNormSolve({{1, 1}}, {2}, x));
    tools::meshgen::ForceSolveFailure(0);
    EXPECT_TRUE(tools::meshgen::LeastNormSolve({{1, 1}}, {2}, x));
}

TEST(Solvers, LeastNormSolveMovesAsLittleAsItCan) {
    std::vector<double> x;
    // One condition on two unknowns: the shortest move shares it equally.
    ASSERT_TRUE(tools::meshgen::LeastNormSolve({{1, 1}}, {2}, x));
    EXPECT_NEAR(x[0], 1, 1e-6);
    EXPECT_NEAR(x[1], 1, 1e-6);
    // The same condition twice is still met.
    ASSERT_TRUE(tools::meshgen::LeastNormSolve({{1, 0, 0}, {1, 0, 0}, {0, 2, 0}}, {3, 3, 1}, x));
    EXPECT_NEAR(x[0], 3, 1e-6);
    EXPECT_NEAR(x[1], 0.5, 1e-6);
    EXPECT_NEAR(x[2], 0, 1e-12);
}

TEST(Solvers, LevenbergMarquardtFollowsACurvedValleyToItsFloor) {
    // The residuals (10 (y - x^2), 1 - x): zero only at (1, 1), reached
    // along a narrow parabolic valley from the far side of it.
    auto residuals = [](const std::vector<double>& v) {
        return std::vector<double>{10 * (v[1] - v[0] * v[0]), 1 - v[0]};
    };
    std::vector<double> x = {-1.2, 1};
    ASSERT_TRUE(tools::meshgen::LevenbergMarquardt(x, residuals, 200));
    EXPECT_NEAR(x[0], 1, 1e-5);
    EXPECT_NEAR(x[1], 1, 1e-5);
}

TEST(Solvers, LevenbergMarquardtFitsALineToMorePointsThanSettings) {
    // Points on y = 2 t - 1, with the middle one lifted by 0.3: the least
    // squares line keeps the slope and lifts the line by 0.3 / 5.
    const double t[5] = {0, 1, 2, 3, 4}, y[5] = {-1, 1, 3.3, 5, 7};
    auto residuals = [&](const std::vector<double>& v) {
        std::vector<double> r;
        for (int i = 0; i < 5; ++i) r.push_back(v[0] * t[i] + v[1] - y[i]);
        return r;
    };
    std::vector<double> x = {0, 0};
    ASSERT_TRUE(tools::meshgen::LevenbergMarquardt(x, residuals, 50));
    EXPECT_NEAR(x[0], 2, 1e-6);
    EXPECT_NEAR(x[1], -1 + 0.06, 1e-6);
}

TEST(Solvers, LevenbergMarquardtFailsWhereItsResidualsOrSlopesAreNotFinite) {
    struct Case {
        const char* name;
        std::function<std::vector<double>(const std::vector<double>&)> residuals;
    };
    const Case cases[] = {
        {"not finite at the start", [](const std::vector<double>&) { return std::vector<double>{kNaN, 1}; }},
        // Finite where it starts, NaN a difference step away: the
        // derivatives, and with them the damped step's system, are NaN.
        {"NaN slopes",
         [](const std::vector<double>& v) {
             return std::vector<double>{v[0] == 0 ? 1.0 : kNaN, v[1] - 1};
         }},
    };
    for (const Case& c : cases) {
        std::vector<double> x = {0, 0};
        EXPECT_FALSE(tools::meshgen::LevenbergMarquardt(x, c.residuals, 20)) << c.name;
    }
    // A trial step that lands where the residuals are NaN is only refused:
    // the fit goes on with more damping.
    auto walled = [](const std::vector<double>& v) {
        return std::vector<double>{v[0] > 0.5 ? kNaN : v[0] - 0.4};
    };
    std::vector<double> x = {0};
    ASSERT_TRUE(tools::meshgen::LevenbergMarquardt(x, walled, 50));
    EXPECT_NEAR(x[0], 0.4, 1e-6);
}

TEST(Solvers, CompassSearchReachesTheLeastToItsLastStepAndKeepsDerivedValuesInStep) {
    std::vector<double> x = {0, 0, 0}, doubled = {0, 0, 0};
    const double want[3] = {0.3, -0.7, 0.05};
    // The cost reads only the derived values: a try that is taken back
    // without updating them would leave the search working on stale ones.
    auto cost = [&] {
        double c = 0;
        for (int k = 0; k < 3; ++k) c += (doubled[k] - 2 * want[k]) * (doubled[k] - 2 * want[k]);
        return c;
    };
    std::vector<double*> coordinates = {&x[0], &x[1], &x[2]};
    const double reached = tools::meshgen::CompassSearch(
        coordinates, cost, [&](size_t k) { doubled[k] = 2 * x[k]; }, 0.25, 0.001, 40);
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(x[k], want[k], 0.002) << "coordinate " << k;
        EXPECT_EQ(doubled[k], 2 * x[k]) << "coordinate " << k;
    }
    EXPECT_EQ(reached, cost());
}

TEST(Solvers, PatternSearchKeepsEachCoordinateInsideItsClampOnItsOwnCost) {
    // Two coordinates, each with a cost of its own: the first's least lies
    // inside its range and is reached, the second's lies past the end of its
    // range and the search stops at that end; and of the two moves from
    // where a coordinate stands it keeps the better, so a cost falling both
    // ways goes the steeper one.
    std::vector<double> x = {0, 0};
    const double want[2] = {0.3, 5}, most[2] = {1, 0.75};
    tools::meshgen::PatternSearchProblem problem;
    problem.coordinates = {&x[0], &x[1]};
    problem.cost = [&](size_t k) { return (x[k] - want[k]) * (x[k] - want[k]); };
    problem.clamp = [&](size_t k, double v) { return std::clamp(v, -most[k], most[k]); };
    tools::meshgen::PatternSearch(problem, 0.25, 0.001, 40, 1e-12);
    EXPECT_NEAR(x[0], 0.3, 0.002);
    EXPECT_EQ(x[1], 0.75);

    // Falling both ways from 0, more steeply toward -1: one step of 0.5 down.
    double y = 0;
    tools::meshgen::PatternSearchProblem both;
    both.coordinates = {&y};
    both.cost = [&](size_t) { return y < 0 ? 2 * y : -y; };
    tools::meshgen::PatternSearch(both, 0.5, 0.4, 1, 1e-12);
    EXPECT_EQ(y, -0.5);
}

TEST(Solvers, QuasiNewtonDescentReachesTheLeastThatKeepsItsCondition) {
    // Energy: the squared distance to `want`, with unequal weights so the
    // remembered curvature matters. Condition: the settings' sum stays 1,
    // so every move is projected onto moves that sum to zero.
    const std::vector<double> want = {3, -1, 0.5, 2}, weight = {1, 4, 9, 0.25};
    std::vector<double> x = {1, 0, 0, 0};
    size_t moves = 0;
    tools::meshgen::DescentProblem problem;
    problem.energy = [&] {
        double e = 0;
        for (size_t k = 0; k < x.size(); ++k) e += weight[k] * (x[k] - want[k]) * (x[k] - want[k]);
        return e;
    };
    problem.project = [](std::vector<double>& v) {
        double mean = 0;
        for (double a : v) mean += a / v.size();
        for (double& a : v) a -= mean;
        return true;
    };
    problem.gradient = [&](std::vector<double>& raw) {
        raw.resize(x.size());
        for (size_t k = 0; k < x.size(); ++k) raw[k] = 2 * weight[k] * (x[k] - want[k]);
        std::vector<double> g = raw;
        problem.project(g);
        return g;
    };
    problem.moved = [&] { ++moves; };
    ASSERT_TRUE(tools::meshgen::LimitedMemoryBfgs(x, problem, 100, 8));
    // The least under the condition: weight_k (x_k - want_k) is the same
    // for every k, with the x summing to 1.
    double inverse = 0, shifted = 0;
    for (size_t k = 0; k < x.size(); ++k) {
        inverse += 1 / weight[k];
        shifted += want[k];
    }
    const double level = (1 - shifted) / inverse;
    double sum = 0;
    for (size_t k = 0; k < x.size(); ++k) {
        EXPECT_NEAR(x[k], want[k] + level / weight[k], 1e-6) << "setting " << k;
        sum += x[k];
    }
    EXPECT_NEAR(sum, 1, 1e-12);
    EXPECT_GT(moves, 0u);
}

TEST(Solvers, QuasiNewtonDescentFailsWhenAProjectionFails) {
    // The projections run in turn: the first slope's, the first
    // direction's, the second slope's. Whichever fails, the descent does.
    for (int failing = 1; failing <= 3; ++failing) {
        std::vector<double> x = {1, 0};
        int projections = 0;
        tools::meshgen::DescentProblem problem;
        problem.energy = [&] { return (x[0] - 3) * (x[0] - 3) + (x[1] + 1) * (x[1] + 1); };
        problem.project = [&](std::vector<double>&) { return ++projections != failing; };
        problem.gradient = [&](std::vector<double>& raw) {
            raw = {2 * (x[0] - 3), 2 * (x[1] + 1)};
            std::vector<double> g = raw;
            if (!problem.project(g)) g.clear();
            return g;
        };
        problem.moved = [] {};
        EXPECT_FALSE(tools::meshgen::LimitedMemoryBfgs(x, problem, 100, 8)) << "projection " << failing;
        EXPECT_EQ(projections, failing);
    }
}

}  // namespace
