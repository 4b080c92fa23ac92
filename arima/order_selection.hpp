// Automatic order selection: every model of a grid of AR and MA orders fitted by conditional least
// squares, judged and ranked by an information criterion.
//
// Each model is fitted from several starts and keeps its best converged fit (multi_start_fit.hpp):
// the 0.1 start and the Hannan-Rissanen start in a first pass over the grid, then, in a second,
// one warm start from each nested model of the grid (the same orders with one fewer in one of the
// four groups) whose first pass converged, its estimates with the new coefficient at 0. With an
// exact method each model has one fit by exact likelihood instead. The result does not depend on
// the threads.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "arima/fit_method.hpp"
#include "arima/model_definition.hpp"
#include "arima/multi_start_fit.hpp"
#include "arima/parameter_table.hpp"
#include "arima/series_input.hpp"

namespace orlenta::arima {

inline constexpr std::int64_t maxSelectionModels = 10000;
// How the selection's own refusals begin.
inline constexpr std::string_view selectionRefusalPrefix = "Model selection : ";
inline constexpr std::int32_t defaultMaxOrder = 3;
inline constexpr std::int32_t defaultMaxSeasonalOrder = 1;
inline constexpr std::int32_t defaultSeasonalPeriod = 12;
inline constexpr std::int32_t ljungBoxLagCap = 24;

enum class SelectionCriterion { aic, bic };

// The grid: AR orders 0..maxAr and MA orders 0..maxMa as consecutive lags ("(1,2)" for order 2),
// and seasonal AR 0..maxSeasonalAr and MA 0..maxSeasonalMa as one more group at multiples of the
// period ("(1,2)(12)"). Unset members take their defaults: period 12 when the differencing names
// lag 12 and no seasonal part otherwise; seasonal orders up to 1 with a period, 0 without.
struct SelectionGrid {
  std::int32_t maxAr = defaultMaxOrder;
  std::int32_t maxMa = defaultMaxOrder;
  std::optional<std::int32_t> maxSeasonalAr;
  std::optional<std::int32_t> maxSeasonalMa;
  std::optional<std::int32_t> period;
};

// What is searched: the series' treatment (differencing, logarithms, constant, back-forecasts),
// the grid, the criterion and the Ljung-Box lag K (unset: min(24, n / 4) of each model's
// effective n).
struct SelectionRequest {
  LagGroups dif{};
  bool logarithm = false;
  bool constant = true;
  std::int64_t backcastLength = 0;
  SelectionGrid grid{};
  SelectionCriterion criterion = SelectionCriterion::aic;
  std::optional<std::int32_t> ljungBoxLag{};
  // ml and css-ml fit every model by exact likelihood and rank by its AIC −2 log L + 2(k + 1) or
  // BIC −2 log L + (k + 1)·ln n, n the observations after differencing.
  FitMethod method = FitMethod::css;
};

// One member of the grid.
struct ModelOrders {
  std::int32_t ar = 0;
  std::int32_t ma = 0;
  std::int32_t seasonalAr = 0;
  std::int32_t seasonalMa = 0;
  // NOLINTNEXTLINE(modernize-use-nullptr): clang-tidy 14 misreads the defaulted comparison's 0
  auto operator<=>(const ModelOrders&) const = default;
};

// Why a model is ranked or not.
enum class ModelVerdict {
  ranked,
  notFitted,           // the search was cancelled before its fit ended
  fitFailed,           // no start converged
  undefinedCriterion,  // RSS zero or not finite: the criterion has no finite value
  notStationary,       // a fitted AR operator has a root on or inside the unit circle
  notInvertible,       // a fitted MA operator has a root on or inside the unit circle
  stalled,             // the fit settled short of its minimum (MultiStartOutcome::stalled)
};

// A short text for the verdict ("ranked", "cancelled", "no start converged", "AR part not
// stationary", "MA part not invertible", "criterion undefined", "stalled short of its minimum").
std::string_view verdictText(ModelVerdict verdict);

// The fit of one model and its judgement.
struct CandidateModel {
  ModelOrders orders;
  std::string arText;  // the AR and MA texts as the panels take them ("" for none)
  std::string maText;
  ModelVerdict verdict = ModelVerdict::notFitted;
  bool fitted = false;
  FitSummary fit;                 // estimates and standard errors (variance over obsCount, as the estimation report)
  std::vector<double> estimates;  // the fit's parameter values as the model holds them (warm starts)
  StartKind start = StartKind::fixed;  // the start whose fit was kept
  std::int32_t startsTried = 0;
  std::int32_t startsConverged = 0;
  bool stalled = false;  // the fit kept settled short of its minimum
  double rss = 0.0;
  // Residuals in the sum of squares: without back-forecasting the observations after differencing
  // less the AR order (the positions the recursion conditions on), with it every observation.
  std::int32_t effectiveCount = 0;
  std::int32_t parameterCount = 0;  // k, the constant included
  // Both criteria count the residual variance among the estimated parameters: k + 1.
  double aic = 0.0;  // n·ln(RSS/n) + 2(k + 1)
  double bic = 0.0;  // n·ln(RSS/n) + (k + 1)·ln(n)
  // Ljung-Box over the n residuals at lag K with K - k degrees of freedom; NaN when undefined (K
  // below 1, residuals without spread, or no degree of freedom for the p-value).
  std::int32_t ljungBoxLag = 0;
  double ljungBoxQ = 0.0;
  std::int32_t ljungBoxDegrees = 0;
  double ljungBoxPValue = 0.0;
  bool stationary = false;  // every AR group's roots outside the unit circle
  bool invertible = false;  // every MA group's roots outside the unit circle
};

// The criterion's value of a candidate.
double criterionValue(const CandidateModel& model, SelectionCriterion criterion);

struct SelectionProgress {
  std::int64_t modelsFitted = 0;
  std::int64_t modelCount = 0;
  // The fits' expected cost, done and in all, for a time estimate: each model weighs the square of
  // its number of coefficients plus one.
  double workDone = 0.0;
  double workTotal = 0.0;
};

struct SelectionControl {
  // Called on the caller's thread now and then during the search and once at its end.
  std::function<void(const SelectionProgress&)> progress;
  // When it becomes true no further fit starts and the running fits stop at their next
  // iteration; models not fitted are listed as such.
  const std::atomic<bool>* cancel = nullptr;
  // Worker threads; 0 means parallel::defaultThreads(). The result never depends on it.
  int threads = 0;
};

struct SelectionResult {
  std::vector<CandidateModel> models;  // the grid: seasonal MA innermost, AR outermost
  std::vector<std::int32_t> ranking;   // indices of the ranked models, best first; ties keep grid order
  std::vector<std::int32_t> excluded;  // indices of the others, in grid order
  SelectionCriterion criterion = SelectionCriterion::aic;
  SelectionGrid grid;  // the bounds searched, defaults resolved (period 0: no seasonal part)
  std::int64_t modelsFitted = 0;
  bool cancelled = false;  // the cancel flag was raised during the search (some models may lack a fit)
};

// Fits every model of the grid on series.workSeries[1..nobs] and ranks the converged, stationary
// and invertible fits by the criterion. Refuses before any fit, throwing ModelError: a series the commands
// refuse, bounds below 0 or above what a lag group holds, a seasonal order without a period, a
// period below 2, a grid of more than 10,000 models, whatever the estimation command refuses for
// the grid's largest model, a grid without any parameter, fewer than 2 effective observations
// for the largest AR order, and a Ljung-Box lag outside 1..n - 1.
SelectionResult selectModels(const SeriesInput& series, const SelectionRequest& request,
                             const SelectionControl& control = {});

// The refusals of selectModels that need no series (the bounds, the period, the grid's size),
// throwing as it does; the grid with its defaults resolved.
SelectionGrid resolveSelectionGrid(const SelectionRequest& request);

}  // namespace orlenta::arima
