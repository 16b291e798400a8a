#pragma once
// The mesh toolkit's solvers: dense linear systems, the least change that
// meets a set of linear conditions, and the searches the fitting steps use
// (damped Gauss-Newton for a sum of squares, limited-memory quasi-Newton
// descent along moves that keep conditions met, a coordinate pattern search
// for costs without a useful slope). Each keeps one fixed order of
// arithmetic, so a generator that uses it writes the same table on every
// machine.

#include <cstddef>
#include <functional>
#include <vector>

namespace tools::meshgen {

using Matrix = std::vector<std::vector<double>>;

// x with M x = b, by Gaussian elimination with partial pivoting.
std::vector<double> SolveLinear(Matrix m, std::vector<double> b);

// Solves the n x (n + 1) augmented system `m` in place by Gauss-Jordan
// elimination with partial pivoting and returns x: the last column divided
// by the diagonal. False when a pivot falls below `pivotFloor` in size.
bool GaussJordan(Matrix& m, double pivotFloor, std::vector<double>& x);

// The least-norm x with A x = b, by the normal equations A A^T y = b,
// x = A^T y, with a faint ridge on A A^T so rows that depend on each other
// are met as nearly as they can be. False when no pivot is left.
bool LeastNormSolve(const Matrix& a, const std::vector<double>& b, std::vector<double>& x);

// Weighted residuals of a fit at the settings x; the fit makes their sum of
// squares least.
using ResidualFn = std::function<std::vector<double>(const std::vector<double>& x)>;

// Fits x by damped Gauss-Newton (Levenberg-Marquardt) steps with forward
// differences for derivatives, at most `steps` of them; stops early when a
// step gains less than a billionth of the cost or none can be found.
std::vector<double> LevenbergMarquardt(std::vector<double> x, const ResidualFn& residuals, int steps);

// Coordinate pattern search: tries each coordinate a step up and a step
// down and keeps any change that lowers `cost`, in rounds (at most `rounds`
// per step size) until a round changes nothing, then halves the step, from
// `firstStep` while it stays above `lastStep`. `changed(k)` runs after
// coordinate k is set, so derived values can follow it. Returns the cost
// reached.
double CompassSearch(const std::vector<double*>& coordinates, const std::function<double()>& cost,
                     const std::function<void(size_t)>& changed, double firstStep, double lastStep, int rounds);

// The sum of the products of `a` and `b`, element by element.
double Inner(const std::vector<double>& a, const std::vector<double>& b);

// What limited-memory quasi-Newton descent needs of a problem whose
// settings it moves in place.
struct DescentProblem {
    // The energy at the settings as they stand.
    std::function<double()> energy;
    // The slope of the energy there, with the parts that `project` takes
    // out removed; `raw` receives the slope as it was before.
    std::function<std::vector<double>(std::vector<double>& raw)> gradient;
    // Takes out of a move whatever would break the problem's conditions.
    std::function<void(std::vector<double>& move)> project;
    // The settings have changed: values derived from them follow.
    std::function<void()> moved;
};

// Limited-memory quasi-Newton (L-BFGS) descent of `problem` from the
// settings `x`, keeping the last `memory` steps, for at most `iterations`
// steps: each along a projected direction, backtracked to a sufficient
// decrease; stops when no direction goes down or no step length helps.
void LimitedMemoryBfgs(std::vector<double>& x, const DescentProblem& problem, int iterations, size_t memory);

}  // namespace tools::meshgen
