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

// The toolkit's one linear solver: solves the n x (n + 1) augmented system
// `m` (n equations, the right-hand side as the last column) in place by
// Gauss-Jordan elimination with partial pivoting and returns x: the last
// column divided by the diagonal. False, with `x` left empty, when a pivot
// is no larger than `pivotFloor` in size or is not a number (a singular
// system, or one already holding infinities or NaN), or when x is not
// finite; 0 refuses only exact zeros.
bool GaussJordan(Matrix& m, double pivotFloor, std::vector<double>& x);

// Failure paths under test: from now on the solve numbered `n`, counting
// every GaussJordan call of the process from 1, reports failure as a
// singular system would; 0 turns the fault off. The generators read it
// from their environment only to let tests drive their failure paths.
void ForceSolveFailure(long n);

// Settle loops under test: a loop that repeats a step until nothing is left
// to mend, at most so many rounds, calls MaySettle once as it starts and
// stops early only if that said yes. From now on the loop numbered `n`,
// counting every MaySettle call of the process from 1, never settles and so
// runs out of rounds as one that cannot settle would; 0 turns the fault
// off. The generators read it from their environment only to let tests
// drive their failure paths.
void ForceSettleFailure(long n);
bool MaySettle();

// The least-norm x with A x = b, by the normal equations A A^T y = b,
// x = A^T y, with a faint ridge on A A^T so rows that depend on each other
// are met as nearly as they can be. False, with `x` left empty, when the
// solve fails (only conditions holding NaN or infinities make it).
bool LeastNormSolve(const Matrix& a, const std::vector<double>& b, std::vector<double>& x);

// Weighted residuals of a fit at the settings x; the fit makes their sum of
// squares least.
using ResidualFn = std::function<std::vector<double>(const std::vector<double>& x)>;

// Fits x by damped Gauss-Newton (Levenberg-Marquardt) steps with forward
// differences for derivatives, at most `steps` of them; stops early when a
// step gains less than a billionth of the cost or none can be found. A trial
// whose residuals are not finite is a step refused. False when the fit
// fails: the residuals at the start are not finite, or a damped step's
// system cannot be solved (derivatives that are not finite).
bool LevenbergMarquardt(std::vector<double>& x, const ResidualFn& residuals, int steps);

// What a coordinate pattern search moves and measures: the coordinates,
// read and set in place; the cost as far as a move of coordinate k reaches
// (the whole cost, or only the part that k's moves change); `changed(k)`,
// run after coordinate k is set, so derived values can follow it; and
// `clamp(k, v)`, the value nearest v that coordinate k may take.
// `wholeCost` says that cost(k) is the whole cost for every k, a function of
// the coordinates alone (with what `changed` derives from them): the search
// then carries the cost where it stands from one coordinate to the next
// instead of measuring it again.
struct PatternSearchProblem {
    std::vector<double*> coordinates;
    std::function<double(size_t)> cost;
    std::function<void(size_t)> changed = [](size_t) {};
    std::function<double(size_t, double)> clamp = [](size_t, double v) { return v; };
    bool wholeCost = false;
};

// Coordinate pattern search: tries each coordinate, in turn, a step up and
// a step down from where it stands and keeps the better of the two where it
// lowers the cost by more than `gain`, in rounds (at most `rounds` per step
// size) until a round changes nothing, then halves the step, from
// `firstStep` while it stays above `lastStep`. For costs without a useful
// slope, or with kinks where a slope would mislead.
void PatternSearch(const PatternSearchProblem& problem, double firstStep, double lastStep, int rounds, double gain);

// The pattern search of a whole cost, kept by a fall of more than 1e-12;
// returns the cost reached.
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
    // out removed; `raw` receives the slope as it was before. Empty when
    // the projection fails.
    std::function<std::vector<double>(std::vector<double>& raw)> gradient;
    // Takes out of a move whatever would break the problem's conditions;
    // false when it cannot (its solve failed).
    std::function<bool(std::vector<double>& move)> project;
    // The settings have changed: values derived from them follow.
    std::function<void()> moved;
};

// Limited-memory quasi-Newton (L-BFGS) descent of `problem` from the
// settings `x`, keeping the last `memory` steps, for at most `iterations`
// steps: each along a projected direction, backtracked to a sufficient
// decrease; stops when no direction goes down or no step length helps.
// False when a projection fails: the descent has then failed, and the
// settings are where it stopped.
bool LimitedMemoryBfgs(std::vector<double>& x, const DescentProblem& problem, int iterations, size_t memory);

}  // namespace tools::meshgen
