// The fit of one model from several starting points, keeping the best.
//
// The scheme (order selection, and the estimate command's automatic start):
//   1. the fixed start, every coefficient 0.1;
//   2. the Hannan-Rissanen start (start_values.hpp): a long autoregression for the innovations,
//      then least squares on the lagged values and innovations;
//   3. warm starts from nested models already fitted: the estimates of a model with one lag
//      fewer in one group, the missing coefficient at 0.
// The starts race: each is fitted by marquardtFit for at most 5 iterations; then the fits still
// running are carried on (from where they stand, with their lambda, for at most 40 iterations),
// lowest sum of squares first, as long as one is below the best converged sum of squares, or,
// while none converged, two of them. Of the
// fits that converged (status ok) the one with the lowest residual sum of squares is kept, the
// earliest start on ties. A fit fails only when no start converged; it then keeps the last fit
// of the first start.
#pragma once

#include <atomic>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "arima/marquardt.hpp"
#include "arima/model.hpp"
#include "arima/start_values.hpp"

namespace orlenta::arima {

enum class StartKind { fixed, hannanRissanen, nested };

// "0.1", "HANNAN-RISSANEN", "NESTED MODEL".
std::string_view startKindText(StartKind kind);

// Values in the order of model.params.
struct StartingPoint {
  StartKind kind = StartKind::fixed;
  std::vector<double> values;
};

// The fixed start of a prepared model: startingParamValue for every parameter.
StartingPoint fixedStart(const ArimaModel& prepared);

// A nested model's estimates and where the larger model's extra coefficient goes among them.
struct NestedEstimates {
  const std::vector<double>* values = nullptr;
  std::size_t position = 0;
};

// The starts of a prepared model in the scheme's order: the fixed start, the Hannan-Rissanen start
// from a long autoregression of order fitted to the model's own largest lag (when the
// regression has a solution; only for models with MA terms: without them it is, or nearly is, the
// fit itself), then one per nested model, in the order given, with 0 inserted.
std::vector<StartingPoint> schemeStarts(const ArimaModel& prepared, std::span<const NestedEstimates> nested);

struct MultiStartOutcome {
  FitStatus status = fitOk;  // fitOk when a start converged; fitCancelled when stopped
  std::int32_t winner = -1;  // index of the start kept (-1 when none converged)
  StartKind winnerKind = StartKind::fixed;
  std::int32_t startsTried = 0;  // starts fitted (repeated starts are fitted once)
  std::int32_t startsConverged = 0;
  // Where the fit kept began (the start itself, or where the race left it) and how it ran
  // (iteration limit and starting lambda): marquardtFit from there gives the same fit again.
  std::vector<double> keptStart;
  FitControl keptRun;
};

// Fits model (prepared, paramCount >= 1) from each start as above, silently, and leaves it, its
// residuals and covariance (paramCount square) as marquardtFit leaves them after the kept fit.
// Starts with a value that is not finite, or the wrong size, are skipped. The cancel flag is
// checked between iterations; a raised flag ends with fitCancelled.
MultiStartOutcome fitFromStarts(ArimaModel& model, RealMatrix& covariance, std::span<const StartingPoint> starts,
                                const std::atomic<bool>* cancel = nullptr);

}  // namespace orlenta::arima
