// The fit of one model from several starting points, keeping the best.
//
// The scheme (order selection, and the estimate command's automatic start), in two steps:
//   1. the model's own starts: the fixed start, every coefficient 0.1, and the Hannan-Rissanen
//      start (start_values.hpp): a long autoregression for the innovations, then least squares
//      on the lagged values and innovations;
//   2. warm starts from the nested models (one lag fewer in one group) as their first step
//      fitted them, the missing coefficient at 0, and, for a model with AR and MA terms, from its
//      AR part alone and its MA part alone (the models with only those groups), the other part at
//      0; the better of both steps is kept; then, for each AR or MA group of that fit with a root
//      inside or near the unit circle (modulus below 1.1) and lags step, 2 step, ..., a start with
//      that group's roots reflected through the circle (its reciprocal polynomial): the lowest sum
//      of squares may lie on the other side; last, the fit kept carried on to a tighter settling
//      (kept when lower), which takes fits creeping along a flat valley to its floor.
// As no model waits for more than its nested models' and parts' first steps, a grid is fitted in
// two steps per model, each second step as soon as the first steps it reads have ended.
//
// Within a step the fixed start is fitted whole, as the estimate command fits it, so that the
// scheme is never worse than that fit. The other starts race, with the exact Jacobian of the
// conditional residuals (conditional_jacobian.hpp; with back-forecasts a finer difference step,
// 1e-7 relative): each is fitted by marquardtFit for at most 5 iterations; then the fits still
// running are carried on (from where they stand, with their lambda, up to 50 iterations in all),
// lowest sum of squares first, as long as one is below the best converged sum of squares (the
// lowest alone, for 20 iterations, while none converged); the others are left behind.
// Of the fits that converged (status ok) the best is kept: an admissible one (AR part stationary,
// MA part invertible) before one that is not, then the lowest residual sum of squares, the
// earliest start on ties. So a model is ranked at its best admissible fit, and excluded as not
// stationary or not invertible only when no start converged to an admissible fit. A fit fails
// only when no start converged, even after the last step carried the lowest of them on; it then
// keeps the fit that ended with the lowest sum of squares. A fit kept that settled short of its
// minimum (its Gauss-Newton step still predicts a decrease above 1e-4 of its sum of squares, where
// the damped iterations make no headway along a curved ridge) is marked stalled.
#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "arima/marquardt.hpp"
#include "arima/model.hpp"
#include "arima/start_values.hpp"

namespace orlenta::arima {

enum class StartKind { fixed, hannanRissanen, nested, reflected, arPartAlone, maPartAlone };

// "0.1", "HANNAN-RISSANEN", "NESTED MODEL", "REFLECTED ROOTS", "AR PART ALONE", "MA PART ALONE".
std::string_view startKindText(StartKind kind);

// Values in the order of model.params.
struct StartingPoint {
  StartKind kind = StartKind::fixed;
  std::vector<double> values;
};

// The fixed start of a prepared model: startingParamValue for every parameter.
StartingPoint fixedStart(const ArimaModel& prepared);

// The model's own starts: the fixed start, then the Hannan-Rissanen start from a long
// autoregression of order fitted to the model's own largest lag (when the regression has a
// solution; only for models with MA terms: without them it is, or nearly is, the fit itself).
std::vector<StartingPoint> ownStarts(const ArimaModel& prepared);

// A nested model's estimates and where the larger model's extra coefficient goes among them.
struct NestedEstimates {
  const std::vector<double>* values = nullptr;
  std::size_t position = 0;
  double rss = 0.0;  // the nested model's sum of squares
};

// Warm starts taken: those of the nested models with the lowest sums of squares.
inline constexpr std::size_t maxNestedStarts = 2;

// The warm starts from the maxNestedStarts nested models with the lowest sums of squares (the
// first given on ties), in the order given, each with its 0 inserted.
std::vector<StartingPoint> nestedStarts(std::span<const NestedEstimates> nested);

// The estimates of the model made of one part of a model alone (its AR groups, or its MA groups,
// with the same constant): that part's coefficients, then the constant.
struct PartEstimates {
  const std::vector<double>* values = nullptr;
  bool autoregressive = true;
};

// For a model with AR and MA terms, a start from each part fitted alone, the other part at 0.
std::vector<StartingPoint> partStarts(const ArimaModel& prepared, std::span<const PartEstimates> parts);

// Whether the model's AR part is stationary and its MA part invertible at its current values.
bool admissibleFit(ArimaModel& model);

struct MultiStartOutcome {
  FitStatus status = FitStatus::ok;  // FitStatus::ok when a start converged; FitStatus::cancelled when stopped
  bool admissible = false;           // the fit kept converged, stationary and invertible
  // The fit kept settled where its Gauss-Newton step still predicts a decrease of more than 1e-4
  // of its sum of squares: stalled on a ridge, short of its minimum (not a fit to rank).
  bool stalled = false;
  std::int32_t winner = -1;  // index of the start kept (-1 when none converged)
  StartKind winnerKind = StartKind::fixed;
  std::int32_t startsTried = 0;  // starts fitted (repeated starts are fitted once)
  std::int32_t startsConverged = 0;
  // Where the fit kept began (the start itself, or where the race left it) and how it ran
  // (iteration limit and starting lambda): marquardtFit from there gives the same fit again.
  std::vector<double> keptStart;
  FitControl keptRun;
  // The filter's extension (model.extLength) when that run began: each filter run starts from the
  // extension the run before it left.
  std::int32_t keptExtLength = 0;
};

// Fits model (prepared, paramCount >= 1) from each start as above, silently, and leaves it, its
// residuals and covariance (paramCount square) as marquardtFit leaves them after the kept fit.
// Starts with a value that is not finite, or the wrong size, are skipped. The cancel flag is
// checked between iterations; a raised flag ends with FitStatus::cancelled.
// convergedElsewhere: the sum of squares of a converged fit found otherwise (the first step's); the
// fits still running are then carried on only while below it.
MultiStartOutcome fitFromStarts(ArimaModel& model, RealMatrix& covariance, std::span<const StartingPoint> starts,
                                const std::atomic<bool>* cancel = nullptr,
                                std::optional<double> convergedElsewhere = std::nullopt);

// A fit set aside: the parameter values, the covariance, the sum of squares and how it was found.
struct StoredFit {
  MultiStartOutcome outcome;
  std::vector<double> values;
  std::vector<double> covariance;  // paramCount squared, row by row
  double rss = 0.0;
  std::int32_t iterations = 0;
  std::int32_t extLength = 0;  // the filter's extension the fit left
};

StoredFit storeFit(const ArimaModel& model, const RealMatrix& covariance, const MultiStartOutcome& outcome);

// The scheme's first step, fitFromStarts over ownStarts, set aside.
StoredFit fitOwnStarts(ArimaModel& model, RealMatrix& covariance, const std::atomic<bool>* cancel = nullptr);

// The scheme's second step on a model prepared as for the first: fits the nested starts and
// keeps the better of that and the first step's fit (own), the first on ties and whenever the
// nested starts did not converge; then the reflected starts of the fit kept, the same way. The
// outcome counts the starts of every step.
MultiStartOutcome fitNestedStarts(ArimaModel& model, RealMatrix& covariance, const StoredFit& own,
                                  std::span<const NestedEstimates> nested, std::span<const PartEstimates> parts,
                                  const std::atomic<bool>* cancel = nullptr);

}  // namespace orlenta::arima
