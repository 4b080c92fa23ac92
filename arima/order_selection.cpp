// Order selection: the grid, the refusals, the two steps of multi-start fits on the worker pool,
// judgement, ranking.
#include "arima/order_selection.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "arima/autocorrelation.hpp"
#include "arima/identification.hpp"
#include "arima/lag_parser.hpp"
#include "arima/lag_polynomial.hpp"
#include "arima/likelihood_report.hpp"
#include "arima/marquardt.hpp"
#include "arima/model_error.hpp"
#include "arima/residual_filter.hpp"
#include "arima/series_preparation.hpp"
#include "arima/series_spread.hpp"
#include "numeric/incomplete_gamma.hpp"
#include "numeric/task_pool.hpp"

namespace orlenta::arima {
namespace {

constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();
[[noreturn]] void refuse(const std::string& reason) { throw ModelError(std::string(selectionRefusalPrefix) + reason); }

// Discards the fit's closing lines.
// "(1,2,...,order)" at multiples of step, "" for order 0.
std::string lagGroup(std::int32_t order, std::int32_t step) {
  if (order <= 0) return {};
  std::string text = "(";
  for (std::int32_t i = 1; i <= order; ++i) {
    if (i > 1) text += ',';
    text += std::to_string(i * step);
  }
  return text + ')';
}

std::string ordersText(std::int32_t order, std::int32_t seasonalOrder, std::int32_t period) {
  return lagGroup(order, 1) + lagGroup(seasonalOrder, period);
}

bool differencingNames(const LagGroups& dif, std::int32_t lag) {
  for (const std::vector<std::int32_t>& group : dif) {
    if (std::find(group.begin(), group.end(), lag) != group.end()) return true;
  }
  return false;
}

void checkOrder(std::int32_t order, const char* what) {
  if (order < 0 || order > armaLagCapacity) {
    refuse(std::string("the largest ") + what + " order must be between 0 and " + std::to_string(armaLagCapacity));
  }
}

// The bounds with the defaults resolved and checked; period 0 when there is no seasonal part.
SelectionGrid resolveGrid(const SelectionRequest& request) {
  SelectionGrid grid = request.grid;
  checkOrder(grid.maxAr, "AR");
  checkOrder(grid.maxMa, "MA");
  if (!grid.period) grid.period = differencingNames(request.dif, defaultSeasonalPeriod) ? defaultSeasonalPeriod : 0;
  const bool seasonal = *grid.period != 0;
  if (!grid.maxSeasonalAr) grid.maxSeasonalAr = seasonal ? defaultMaxSeasonalOrder : 0;
  if (!grid.maxSeasonalMa) grid.maxSeasonalMa = seasonal ? defaultMaxSeasonalOrder : 0;
  checkOrder(*grid.maxSeasonalAr, "seasonal AR");
  checkOrder(*grid.maxSeasonalMa, "seasonal MA");
  if (seasonal && *grid.period < 2) refuse("the seasonal period must be at least 2");
  if (!seasonal && (*grid.maxSeasonalAr > 0 || *grid.maxSeasonalMa > 0)) {
    refuse("seasonal orders need a seasonal period");
  }
  // The largest seasonal lag must be a lag the parser reads.
  const std::int64_t largestLag =
      static_cast<std::int64_t>(*grid.period) * std::max(*grid.maxSeasonalAr, *grid.maxSeasonalMa);
  if (largestLag > std::numeric_limits<std::int32_t>::max()) refuse("the seasonal lags are too large");
  return grid;
}

std::int64_t gridSize(const SelectionGrid& grid) {
  return (std::int64_t{grid.maxAr} + 1) * (std::int64_t{grid.maxMa} + 1) * (std::int64_t{*grid.maxSeasonalAr} + 1) *
         (std::int64_t{*grid.maxSeasonalMa} + 1);
}

// The model of the grid whose AR and MA texts are given (texts of ordersText).
ModelDefinition definitionFor(const SelectionRequest& request, const std::string& arText, const std::string& maText) {
  ModelDefinition definition;
  definition.ar = parseLagGroups(arText, LagTextKind::coefficients, arBoxName);
  definition.ma = parseLagGroups(maText, LagTextKind::coefficients, maBoxName);
  definition.dif = request.dif;
  definition.constant = request.constant;
  definition.logarithm = request.logarithm;
  definition.backcastLength = request.backcastLength;
  return definition;
}

std::int32_t effectiveCount(const ArimaModel& model) {
  return model.backcastLength > 0 ? model.obsCount : model.obsCount - model.arOrder;
}

// Every refusal the fits could meet, made once on the grid's largest model.
void checkLargestModel(const SeriesInput& series, const SelectionRequest& request, const SelectionGrid& grid) {
  checkSeriesInput(series);
  ArimaModel model = makeArimaModel(series.workSeries, series.nobs);
  prepareArimaModel(model, definitionFor(request, ordersText(grid.maxAr, *grid.maxSeasonalAr, *grid.period),
                                         ordersText(grid.maxMa, *grid.maxSeasonalMa, *grid.period)));
  if (model.paramCount == 0) throw ModelError(noParameterMessage);
  const std::int32_t n = effectiveCount(model);
  if (n < 2) {
    refuse("the largest AR order leaves " + std::to_string(n) + " effective observation" + (n == 1 ? "" : "s") +
           "; at least 2 are needed");
  }
  if (request.ljungBoxLag && (*request.ljungBoxLag < 1 || *request.ljungBoxLag >= n)) {
    refuse("the Ljung-Box lag must be between 1 and " + std::to_string(n - 1));
  }
}

// Q at lag K of residuals[1..n] and its p-value with K - k degrees of freedom.
void ljungBox(const ArimaModel& model, std::optional<std::int32_t> requestedLag, CandidateModel& candidate) {
  const std::int32_t n = candidate.effectiveCount;
  const std::int32_t lag = requestedLag ? *requestedLag : std::min(ljungBoxLagCap, n / 4);
  candidate.ljungBoxLag = lag;
  candidate.ljungBoxDegrees = lag - candidate.parameterCount;
  candidate.ljungBoxQ = notANumber;
  candidate.ljungBoxPValue = notANumber;
  if (lag < 1 || lag >= n || !hasSpread(model.residuals, n)) return;
  const Autocorrelations residual = autocorrelationsOf(model.residuals, n, lag);
  candidate.ljungBoxQ = correlogramRows(n, lag, residual.acf, residual.pacf).back().qStat;
  if (candidate.ljungBoxDegrees > 0) {
    candidate.ljungBoxPValue = chiSquareUpperTail(candidate.ljungBoxQ, candidate.ljungBoxDegrees);
  }
}

ModelVerdict judge(const CandidateModel& candidate) {
  if (candidate.fit.fitStatus != FitStatus::ok) return ModelVerdict::fitFailed;
  if (!std::isfinite(candidate.aic) || !std::isfinite(candidate.bic)) return ModelVerdict::undefinedCriterion;
  if (!candidate.stationary) return ModelVerdict::notStationary;
  if (!candidate.invertible) return ModelVerdict::notInvertible;
  if (candidate.stalled) return ModelVerdict::stalled;
  return ModelVerdict::ranked;
}

// A prepared model of the grid fitted by exact likelihood into its candidate record.
void fitExactCandidate(ArimaModel& model, const SelectionRequest& request, CandidateModel& candidate) {
  SilentReportSink report;
  candidate.fit = fitByExactLikelihood(model, request.method, false, report);
  candidate.rss = model.rss;
  candidate.effectiveCount = model.obsCount;
  candidate.parameterCount = model.paramCount;
  candidate.aic = candidate.fit.aic;
  candidate.bic = candidate.fit.bic;
  candidate.stationary = candidate.fit.arStationary;
  candidate.invertible = candidate.fit.maInvertible;
  ljungBox(model, request.ljungBoxLag, candidate);
  candidate.verdict = judge(candidate);
  candidate.fitted = true;
}

// Position of a model in the grid (seasonal MA innermost, AR outermost).
std::size_t gridIndex(const SelectionGrid& grid, const ModelOrders& o) {
  const std::int64_t q = grid.maxMa + 1;
  const std::int64_t sp = *grid.maxSeasonalAr + 1;
  const std::int64_t sq = *grid.maxSeasonalMa + 1;
  return static_cast<std::size_t>(((std::int64_t{o.ar} * q + o.ma) * sp + o.seasonalAr) * sq + o.seasonalMa);
}

// A model's first step: its own starts' fit, set aside for the second step of the model and of
// the larger models it starts.
struct OwnFit {
  bool done = false;       // the first step ran (not cancelled)
  bool converged = false;  // a start converged (always, for a model without parameters)
  StoredFit fit;
};

void fitOwn(const SeriesInput& series, const SelectionRequest& request, const CandidateModel& candidate, OwnFit& own,
            const std::atomic<bool>* cancel) {
  if (isExactMethod(request.method)) {  // the exact fits have one step, the second
    own.done = true;
    return;
  }
  ArimaModel model = makeArimaModel(series.workSeries, series.nobs);
  prepareArimaModel(model, definitionFor(request, candidate.arText, candidate.maText));
  if (model.paramCount == 0) {
    filterResiduals(model, model.residuals);  // its sum of squares ranks its warm start
    own.fit.rss = model.rss;
    own.done = own.converged = true;
    return;
  }
  RealMatrix covariance;
  allocRealMatrix(covariance, model.paramCount, model.paramCount);
  own.fit = fitOwnStarts(model, covariance, cancel);
  own.done = own.fit.outcome.status != FitStatus::cancelled;
  own.converged = own.fit.outcome.winner >= 0;
}

// The orders with one order fewer in one group, in parameter order: AR, seasonal AR, MA, seasonal
// MA (an order below 0 where the group has none).
std::array<ModelOrders, 4> oneOrderFewer(const ModelOrders& o) {
  return {{{o.ar - 1, o.ma, o.seasonalAr, o.seasonalMa},
           {o.ar, o.ma, o.seasonalAr - 1, o.seasonalMa},
           {o.ar, o.ma - 1, o.seasonalAr, o.seasonalMa},
           {o.ar, o.ma, o.seasonalAr, o.seasonalMa - 1}}};
}

// The nested models' first steps that converged, in parameter order: AR, seasonal AR, MA,
// seasonal MA (one order fewer in that group).
std::vector<NestedEstimates> nestedOf(const CandidateModel& candidate, const std::vector<OwnFit>& own,
                                      const SelectionGrid& grid) {
  const std::array<ModelOrders, 4> smaller = oneOrderFewer(candidate.orders);
  std::vector<NestedEstimates> nested;
  for (std::size_t group = 0; group < 4; ++group) {
    const ModelOrders& s = smaller[group];
    if (s.ar < 0 || s.ma < 0 || s.seasonalAr < 0 || s.seasonalMa < 0) continue;
    const OwnFit& n = own[gridIndex(grid, s)];
    if (!n.done || !n.converged) continue;
    const std::int32_t counts[4] = {s.ar, s.seasonalAr, s.ma, s.seasonalMa};
    std::size_t position = 0;
    for (std::size_t g = 0; g <= group; ++g) position += static_cast<std::size_t>(counts[g]);
    nested.push_back({&n.fit.values, position, n.fit.rss});
  }
  return nested;
}

// A model's two parts alone, for a model with AR and MA terms: its AR groups, then its MA groups.
std::vector<ModelOrders> partsOf(const ModelOrders& o) {
  if (o.ar + o.seasonalAr == 0 || o.ma + o.seasonalMa == 0) return {};
  return {{o.ar, 0, o.seasonalAr, 0}, {0, o.ma, 0, o.seasonalMa}};
}

// The first steps of a model's parts alone that converged.
std::vector<PartEstimates> partEstimatesOf(const CandidateModel& candidate, const std::vector<OwnFit>& own,
                                           const SelectionGrid& grid) {
  std::vector<PartEstimates> parts;
  bool autoregressive = true;
  for (const ModelOrders& part : partsOf(candidate.orders)) {
    const OwnFit& fit = own[gridIndex(grid, part)];
    if (fit.done && fit.converged) parts.push_back({&fit.fit.values, autoregressive});
    autoregressive = false;
  }
  return parts;
}

// The first steps the second step of a model reads: its own, its nested models' and its parts'.
std::vector<std::size_t> firstStepsRead(const CandidateModel& candidate, const SelectionGrid& grid, std::size_t index) {
  std::vector<std::size_t> read{index};
  for (const ModelOrders& m : oneOrderFewer(candidate.orders)) {
    if (m.ar >= 0 && m.ma >= 0 && m.seasonalAr >= 0 && m.seasonalMa >= 0) read.push_back(gridIndex(grid, m));
  }
  for (const ModelOrders& m : partsOf(candidate.orders)) read.push_back(gridIndex(grid, m));
  return read;
}

// The second step of one model of the grid into its candidate record; false when cancelled
// (the record is then left as it was).
bool fitCandidate(const SeriesInput& series, const SelectionRequest& request, const SelectionGrid& grid,
                  const std::vector<OwnFit>& own, std::size_t index, CandidateModel& candidate,
                  const std::atomic<bool>* cancel) {
  if (!own[index].done) return false;
  ArimaModel model = makeArimaModel(series.workSeries, series.nobs);
  prepareArimaModel(model, definitionFor(request, candidate.arText, candidate.maText));
  if (isExactMethod(request.method)) {
    fitExactCandidate(model, request, candidate);
    return true;
  }
  RealMatrix covariance;
  FitStatus status = FitStatus::ok;
  MultiStartOutcome outcome;
  if (model.paramCount > 0) {
    allocRealMatrix(covariance, model.paramCount, model.paramCount);
    outcome = fitNestedStarts(model, covariance, own[index].fit, nestedOf(candidate, own, grid),
                              partEstimatesOf(candidate, own, grid), cancel);
    if (outcome.status == FitStatus::cancelled) return false;
    status = outcome.status;
  } else {
    filterResiduals(model, model.residuals);  // nothing to estimate: the series is its own residual
  }
  buildArmaPolynomials(model);

  candidate.fit = summariseFit(model, covariance, status, model.obsCount);
  candidate.estimates.resize(static_cast<std::size_t>(model.paramCount));
  for (std::int32_t i = 1; i <= model.paramCount; ++i) {
    candidate.estimates[static_cast<std::size_t>(i - 1)] = model.params[i].value;
  }
  candidate.start = outcome.winnerKind;
  candidate.startsTried = outcome.startsTried;
  candidate.startsConverged = outcome.startsConverged;
  candidate.stalled = outcome.stalled;
  candidate.rss = model.rss;
  candidate.effectiveCount = effectiveCount(model);
  candidate.parameterCount = model.paramCount;
  const double n = candidate.effectiveCount;
  const double fitTerm = n * std::log(model.rss / n);
  const double counted = candidate.parameterCount + 1.0;  // the residual variance is estimated too
  candidate.aic = fitTerm + 2.0 * counted;
  candidate.bic = fitTerm + counted * std::log(n);
  candidate.stationary = candidate.fit.arStationary;
  candidate.invertible = candidate.fit.maInvertible;
  ljungBox(model, request.ljungBoxLag, candidate);
  candidate.verdict = judge(candidate);
  candidate.fitted = true;
  return true;
}

std::vector<CandidateModel> gridModels(const SelectionGrid& grid) {
  std::vector<CandidateModel> models;
  models.reserve(static_cast<std::size_t>(gridSize(grid)));
  const std::int32_t period = *grid.period;
  for (std::int32_t p = 0; p <= grid.maxAr; ++p) {
    for (std::int32_t q = 0; q <= grid.maxMa; ++q) {
      for (std::int32_t sp = 0; sp <= *grid.maxSeasonalAr; ++sp) {
        for (std::int32_t sq = 0; sq <= *grid.maxSeasonalMa; ++sq) {
          CandidateModel candidate;
          candidate.orders = {p, q, sp, sq};
          candidate.arText = ordersText(p, sp, period);
          candidate.maText = ordersText(q, sq, period);
          models.push_back(std::move(candidate));
        }
      }
    }
  }
  return models;
}

}  // namespace

std::string_view verdictText(ModelVerdict verdict) {
  switch (verdict) {
    case ModelVerdict::ranked:
      return "ranked";
    case ModelVerdict::notFitted:
      return "cancelled";
    case ModelVerdict::fitFailed:
      return "no start converged";
    case ModelVerdict::undefinedCriterion:
      return "criterion undefined";
    case ModelVerdict::notStationary:
      return "AR part not stationary";
    case ModelVerdict::notInvertible:
      return "MA part not invertible";
    case ModelVerdict::stalled:
      return "stalled short of its minimum";
  }
  return "";
}

double criterionValue(const CandidateModel& model, SelectionCriterion criterion) {
  return criterion == SelectionCriterion::aic ? model.aic : model.bic;
}

SelectionGrid resolveSelectionGrid(const SelectionRequest& request) {
  SelectionGrid grid = resolveGrid(request);
  const std::int64_t count = gridSize(grid);
  if (count > maxSelectionModels) {
    refuse("the grid holds " + std::to_string(count) + " models; at most " + std::to_string(maxSelectionModels) +
           " can be fitted");
  }
  return grid;
}

SelectionResult selectModels(const SeriesInput& series, const SelectionRequest& request,
                             const SelectionControl& control) {
  SelectionResult result;
  result.criterion = request.criterion;
  result.grid = resolveSelectionGrid(request);
  const std::int64_t count = gridSize(result.grid);
  checkLargestModel(series, request, result.grid);

  result.models = gridModels(result.grid);
  std::atomic<std::int64_t> fitted{0};
  std::atomic<std::int64_t> workDone{0};
  const auto weight = [](const ModelOrders& o) {
    const std::int64_t k = o.ar + o.ma + o.seasonalAr + o.seasonalMa + 1;
    return k * k;
  };
  std::int64_t workTotal = 0;
  for (const CandidateModel& m : result.models) workTotal += 2 * weight(m.orders);  // two steps
  const auto report = [&] {
    if (control.progress) {
      control.progress({fitted.load(std::memory_order_relaxed), count,
                        static_cast<double>(workDone.load(std::memory_order_relaxed)), static_cast<double>(workTotal)});
    }
  };
  // Two steps per model: its own starts, then its nested starts, which read its own and its nested
  // models' first steps. One batch of tasks, handed out in order: every first step, then every
  // second step, which waits until the first steps it reads have ended (they have all been taken
  // by then, so the wait always ends); the result is that of two passes.
  std::vector<OwnFit> own(result.models.size());
  std::vector<std::atomic<bool>> ended(result.models.size());
  parallel::TaskPool pool(parallel::workerCount(control.threads, count), control.cancel, report);
  // The largest models first, so that no long fit is left for the end of a step; in the first step
  // the models with only AR or only MA terms before the others, as the parts of the mixed models
  // whose second steps wait for them.
  std::vector<std::size_t> firstOrder;
  firstOrder.reserve(result.models.size());
  for (const bool parts : {true, false}) {
    for (std::size_t i = result.models.size(); i-- > 0;) {
      const ModelOrders& o = result.models[i].orders;
      if ((o.ar + o.seasonalAr == 0 || o.ma + o.seasonalMa == 0) == parts) firstOrder.push_back(i);
    }
  }
  const auto model = [&](std::int64_t task) {
    return task < count ? firstOrder[static_cast<std::size_t>(task)] : static_cast<std::size_t>(2 * count - 1 - task);
  };
  pool.run(2 * count, [&](std::int64_t task) {
    const std::size_t index = model(task);
    CandidateModel& candidate = result.models[index];
    if (task < count) {
      // Marks the step ended however it ends (an exception included), so that no wait outlives it.
      struct EndMark {
        std::atomic<bool>& flag;
        ~EndMark() {
          flag.store(true, std::memory_order_release);
          flag.notify_all();
        }
      } mark{ended[index]};
      fitOwn(series, request, candidate, own[index], control.cancel);
      if (own[index].done) workDone.fetch_add(weight(candidate.orders), std::memory_order_relaxed);
      return;
    }
    for (const std::size_t first : firstStepsRead(candidate, result.grid, index)) {
      ended[first].wait(false, std::memory_order_acquire);
    }
    if (fitCandidate(series, request, result.grid, own, index, candidate, control.cancel)) {
      fitted.fetch_add(1, std::memory_order_relaxed);
      workDone.fetch_add(weight(candidate.orders), std::memory_order_relaxed);
    }
  });
  result.modelsFitted = fitted.load();
  report();
  // A stop that came with the last models, or during the last report, stops the run all the same.
  result.cancelled = result.modelsFitted < count || parallel::cancelled(control.cancel);

  for (std::size_t i = 0; i < result.models.size(); ++i) {
    const auto index = static_cast<std::int32_t>(i);
    (result.models[i].verdict == ModelVerdict::ranked ? result.ranking : result.excluded).push_back(index);
  }
  std::stable_sort(result.ranking.begin(), result.ranking.end(), [&](std::int32_t a, std::int32_t b) {
    return criterionValue(result.models[static_cast<std::size_t>(a)], request.criterion) <
           criterionValue(result.models[static_cast<std::size_t>(b)], request.criterion);
  });
  return result;
}

}  // namespace orlenta::arima
