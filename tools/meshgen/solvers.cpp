/*
 * Solves and searches for the fitting steps, built over one dense elimination. GaussJordan is the
 * only linear solver: LeastNormSolve hands it A A^T with a ridge, and LevenbergMarquardt hands it
 * each damped normal system. Two process-wide counters let tests make the n-th solve or settle
 * loop fail, counting from the call that set the fault. PatternSearch moves one coordinate at a
 * time against a caller's cost, CompassSearch wraps it for a whole cost, and LimitedMemoryBfgs
 * descends along directions a DescentProblem projects.
 */
#include "tools/meshgen/solvers.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace tools::meshgen {

namespace {

// The solve ForceSolveFailure makes fail, and how many have run; the settle
// loop ForceSettleFailure makes run out, and how many have started.
long forcedFailure = 0, solves = 0;
long forcedUnsettled = 0, settleLoops = 0;

}  // namespace

void ForceSolveFailure(long n) {
    forcedFailure = n;
    solves = 0;
}

void ForceSettleFailure(long n) {
    forcedUnsettled = n;
    settleLoops = 0;
}

// After a reset the count starts at 1, so with the fault set to 0 the answer is yes.
bool MaySettle() { return ++settleLoops != forcedUnsettled; }

bool GaussJordan(Matrix& m, double pivotFloor, std::vector<double>& x) {
    x.clear();
    // The counter rises before any work, so the forced failure hits the n-th call since
    // ForceSolveFailure, whatever the system holds.
    if (++solves == forcedFailure) return false;
    const size_t n = m.size();
    for (size_t col = 0; col < n; ++col) {
        size_t pivot = col;
        // Takes the largest magnitude in the column from row col down; a tie keeps the earlier
        // row, and a NaN entry never wins the comparison.
        for (size_t i = col + 1; i < n; ++i)
            if (std::fabs(m[i][col]) > std::fabs(m[pivot][col])) pivot = i;
        // Written so that a NaN pivot fails too.
        if (!(std::fabs(m[pivot][col]) > pivotFloor)) return false;
        std::swap(m[col], m[pivot]);
        for (size_t i = 0; i < n; ++i) {
            // Rows with nothing in this column are left as they are: the
            // systems the fits build are mostly zeros.
            if (i == col || m[i][col] == 0) continue;
            double k = m[i][col] / m[col][col];
            // Row col already has zeros left of col from earlier columns, so the sweep starts at
            // col and runs through the right-hand side at n.
            for (size_t j = col; j <= n; ++j) m[i][j] -= k * m[col][j];
        }
    }
    x.assign(n, 0);
    // After the sweeps each row's only nonzero left of the last column is its diagonal, so each
    // unknown is one division.
    for (size_t i = 0; i < n; ++i) x[i] = m[i][n] / m[i][i];
    for (double v : x)
        if (!std::isfinite(v)) {
            x.clear();
            return false;
        }
    return true;
}

bool LeastNormSolve(const Matrix& a, const std::vector<double>& b, std::vector<double>& x) {
    x.clear();
    const size_t rows = a.size();
    // With no rows cols is 0, GaussJordan accepts the empty system, and x comes back empty with
    // true unless a forced failure lands on this solve.
    const size_t cols = rows ? a[0].size() : 0;
    // M = A A^T, augmented with b.
    Matrix m(rows, std::vector<double>(rows + 1, 0));
    for (size_t i = 0; i < rows; ++i) {
        for (size_t j = 0; j < rows; ++j)
            for (size_t k = 0; k < cols; ++k) m[i][j] += a[i][k] * a[j][k];
        // A faint ridge keeps rows that depend on each other solvable: they
        // then meet their targets as nearly as they can.
        m[i][i] += 1e-9;
        m[i][rows] = b[i];
    }
    std::vector<double> y;
    // y holds one entry per condition; x = A^T y then lies in the row space of A, the least-norm
    // choice.
    if (!GaussJordan(m, 1e-12, y)) return false;
    x.assign(cols, 0);
    for (size_t i = 0; i < rows; ++i)
        for (size_t k = 0; k < cols; ++k) x[k] += a[i][k] * y[i];
    return true;
}

namespace {

double SumOfSquares(const std::vector<double>& r) {
    double s = 0;
    for (double v : r) s += v * v;
    return s;
}

}  // namespace

bool LevenbergMarquardt(std::vector<double>& x, const ResidualFn& residuals, int steps) {
    const size_t n = x.size();
    std::vector<double> r = residuals(x);
    double cost = SumOfSquares(r), lambda = 1e-2, difference = 1e-6;
    if (!std::isfinite(cost)) return false;
    for (int iteration = 0; iteration < steps; ++iteration) {
        const size_t m = r.size();
        // Stored one row per setting: jac[i][j] is the change in residual j per unit change of
        // setting i.
        Matrix jac(n, std::vector<double>(m));
        for (size_t i = 0; i < n; ++i) {
            std::vector<double> y = x;
            double step = difference * std::max(1.0, std::fabs(x[i]));
            y[i] += step;
            std::vector<double> ry = residuals(y);
            for (size_t j = 0; j < m; ++j) jac[i][j] = (ry[j] - r[j]) / step;
        }
        Matrix normal(n, std::vector<double>(n));
        std::vector<double> gradient(n);
        for (size_t i = 0; i < n; ++i) {
            for (size_t k = i; k < n; ++k) {
                double s = 0;
                for (size_t j = 0; j < m; ++j) s += jac[i][j] * jac[k][j];
                // normal is J^T J, filled in its upper half and mirrored; gradient is -J^T r.
                normal[i][k] = normal[k][i] = s;
            }
            double g = 0;
            for (size_t j = 0; j < m; ++j) g += jac[i][j] * r[j];
            gradient[i] = -g;
        }
        bool accepted = false, converged = false;
        for (int attempt = 0; attempt < 12 && !accepted; ++attempt) {
            Matrix a = normal;
            for (size_t i = 0; i < n; ++i) {
                // Damping scales each diagonal entry, plus 1e-9 so that a setting no residual
                // depends on still gets a nonzero pivot for floor 0.
                a[i][i] += lambda * (normal[i][i] + 1e-9);
                a[i].push_back(gradient[i]);
            }
            std::vector<double> step;
            if (!GaussJordan(a, 0, step)) return false;
            std::vector<double> y = x;
            for (size_t i = 0; i < n; ++i) y[i] += step[i];
            std::vector<double> ry = residuals(y);
            double c = SumOfSquares(ry);
            // A NaN cost compares false here, so a trial with non-finite residuals is refused like
            // a worse one.
            if (c < cost) {
                accepted = true;
                converged = cost - c < 1e-9 * cost;
                x = y;
                r = ry;
                cost = c;
                // Success eases damping by a factor of 3, down to 1e-9; each refusal stiffens it
                // by 4.
                lambda = std::max(lambda / 3, 1e-9);
            } else {
                lambda *= 4;
            }
        }
        // The difference widens from 1e-6 to 1e-5, 1e-4 and 1e-3 at most, each widening spending
        // one of the steps; after that, a step with nothing accepted ends the fit and still
        // returns true.
        if (!accepted && difference < 1e-3) {
            // Residuals that bend sharply (least, greatest, hinges): a wider
            // difference sees the slope across such a kink.
            difference *= 10;
            lambda = 1e-2;
            continue;
        }
        if (!accepted || converged) break;
    }
    return true;
}

void PatternSearch(const PatternSearchProblem& problem, double firstStep, double lastStep, int rounds, double gain) {
    // A whole cost where the search stands is the last trial it kept, or
    // the one it started from: measured once, not again for each coordinate.
    bool standing = false;
    double here = 0;
    // With firstStep 1 and lastStep 0.1 the step sizes are 1, 0.5, 0.25 and 0.125.
    for (double step = firstStep; step > lastStep; step /= 2)
        for (int round = 0; round < rounds; ++round) {
            bool moved = false;
            for (size_t k = 0; k < problem.coordinates.size(); ++k) {
                double& v = *problem.coordinates[k];
                const double keep = v;
                // Without a whole cost, each coordinate measures its own part afresh, after
                // changed(k) brings derived values up to date.
                if (!problem.wholeCost || !standing) {
                    problem.changed(k);
                    here = problem.cost(k);
                    standing = true;
                }
                double best = here, bestV = keep;
                for (double sign : {1.0, -1.0}) {
                    v = problem.clamp(k, keep + sign * step);
                    problem.changed(k);
                    const double c = problem.cost(k);
                    // A trial must fall by more than gain, so a tie keeps the current value, and
                    // between two equal trials the upward one wins.
                    if (c < best - gain) best = c, bestV = v;
                }
                v = bestV;
                problem.changed(k);
                here = best;
                moved = moved || bestV != keep;
            }
            if (!moved) break;
        }
}

double CompassSearch(const std::vector<double*>& coordinates, const std::function<double()>& cost,
                     const std::function<void(size_t)>& changed, double firstStep, double lastStep, int rounds) {
    PatternSearchProblem problem;
    problem.coordinates = coordinates;
    problem.cost = [&](size_t) { return cost(); };
    problem.changed = changed;
    problem.wholeCost = true;
    PatternSearch(problem, firstStep, lastStep, rounds, 1e-12);
    return cost();
}

double Inner(const std::vector<double>& a, const std::vector<double>& b) {
    double sum = 0;
    for (size_t k = 0; k < a.size(); ++k) sum += a[k] * b[k];
    return sum;
}

bool LimitedMemoryBfgs(std::vector<double>& x, const DescentProblem& problem, int iterations, size_t memory) {
    std::vector<std::vector<double>> s, y;
    std::vector<double> raw;
    std::vector<double> g = problem.gradient(raw), d(x.size());
    if (g.empty()) return false;
    double e = problem.energy();
    for (int it = 0; it < iterations; ++it) {
        // The two-loop recursion over the last steps.
        std::vector<double> q = g, alpha(s.size());
        for (size_t i = s.size(); i-- > 0;) {
            // Newest pair first; alpha is kept for the second loop, which runs oldest first.
            alpha[i] = Inner(s[i], q) / Inner(y[i], s[i]);
            for (size_t k = 0; k < q.size(); ++k) q[k] -= alpha[i] * y[i][k];
        }
        if (!s.empty()) {
            // Scales by s.y / y.y of the newest pair, the starting guess at the inverse curvature.
            const double scale = Inner(s.back(), y.back()) / Inner(y.back(), y.back());
            for (double& v : q) v *= scale;
        }
        for (size_t i = 0; i < s.size(); ++i) {
            const double beta = Inner(y[i], q) / Inner(y[i], s[i]);
            for (size_t k = 0; k < q.size(); ++k) q[k] += (alpha[i] - beta) * s[i][k];
        }
        for (size_t k = 0; k < q.size(); ++k) d[k] = -q[k];
        if (!problem.project(d)) return false;
        double slope = Inner(d, raw);
        if (slope >= 0) {
            // The remembered curvature points uphill: start afresh from
            // the plain slope.
            s.clear();
            y.clear();
            for (size_t k = 0; k < d.size(); ++k) d[k] = -g[k];
            slope = Inner(d, raw);
        }
        // A slope no steeper than -1e-12 ends the descent, which still returns true.
        if (slope > -1e-12) break;
        // Backtracking to a sufficient decrease.
        const std::vector<double> from = x;
        // With no memory, the first trial moves at most 0.1 in length: |d| = 4 gives a step of
        // 0.025.
        double step = s.empty() ? std::min(1.0, 0.1 / std::sqrt(Inner(d, d))) : 1.0, next = e;
        bool moved = false;
        for (int tries = 0; tries < 30; ++tries, step *= 0.5) {
            for (size_t k = 0; k < x.size(); ++k) x[k] = from[k] + step * d[k];
            problem.moved();
            next = problem.energy();
            // Sufficient decrease with factor 1e-4; thirty halvings leave the last trial at 2^-29
            // of the first.
            if (next <= e + 1e-4 * step * slope) {
                moved = true;
                break;
            }
        }
        if (!moved) {
            // The settings go back, and moved() runs so derived values match them before stopping.
            x = from;
            problem.moved();
            break;
        }
        std::vector<double> gNext = problem.gradient(raw), sk(x.size()), yk(x.size());
        if (gNext.empty()) return false;
        for (size_t k = 0; k < x.size(); ++k) {
            sk[k] = x[k] - from[k];
            yk[k] = gNext[k] - g[k];
        }
        // Only pairs with s.y above 1e-12 are kept, so every divisor in the recursion stays
        // positive; once more than memory pairs are held, the oldest is dropped.
        if (Inner(sk, yk) > 1e-12) {
            s.push_back(sk);
            y.push_back(yk);
            if (s.size() > memory) {
                s.erase(s.begin());
                y.erase(y.begin());
            }
        }
        g = gNext;
        e = next;
    }
    return true;
}

}  // namespace tools::meshgen
