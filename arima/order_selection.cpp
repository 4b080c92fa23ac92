// Order selection: the grid, the refusals, one fit per model on the worker pool, judgement, ranking.
#include "arima/order_selection.hpp"

#include <algorithm>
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
constexpr const char* refusalPrefix = "Model selection : ";

[[noreturn]] void refuse(const std::string& reason) { throw ModelError(refusalPrefix + reason); }

// Discards the fit's closing lines.
class SilentReport final : public ReportSink {
 public:
  void clear() override {}
  void appendLine(std::string_view) override {}
  void setColour(ReportColour) override {}
  void applyReportStyle() override {}
};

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
ModelSpec specFor(const SelectionRequest& request, const std::string& arText, const std::string& maText) {
  ModelSpec spec;
  spec.ar = parseLagGroups(arText, LagTextKind::coefficients, arBoxName);
  spec.ma = parseLagGroups(maText, LagTextKind::coefficients, maBoxName);
  spec.dif = request.dif;
  spec.constant = request.constant;
  spec.logarithm = request.logarithm;
  spec.backcastLength = request.backcastLength;
  return spec;
}

std::int32_t effectiveCount(const ArimaModel& model) {
  return model.backcastLength > 0 ? model.obsCount : model.obsCount - model.arOrder;
}

// Every refusal the fits could meet, made once on the grid's largest model.
void checkLargestModel(const SeriesInput& series, const SelectionRequest& request, const SelectionGrid& grid) {
  checkSeriesInput(series);
  ArimaModel model = makeArimaModel(series.workSeries, series.nobs);
  prepareArimaModel(model, specFor(request, ordersText(grid.maxAr, *grid.maxSeasonalAr, *grid.period),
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
  return ModelVerdict::ranked;
}

// A prepared model of the grid fitted by exact likelihood into its candidate record.
void fitExactCandidate(ArimaModel& model, const SelectionRequest& request, CandidateModel& candidate) {
  SilentReport report;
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

// Fits one model of the grid into its candidate record.
void fitCandidate(const SeriesInput& series, const SelectionRequest& request, CandidateModel& candidate) {
  ArimaModel model = makeArimaModel(series.workSeries, series.nobs);
  prepareArimaModel(model, specFor(request, candidate.arText, candidate.maText));
  if (isExactMethod(request.method)) {
    fitExactCandidate(model, request, candidate);
    return;
  }
  RealMatrix covariance;
  FitStatus status = FitStatus::ok;
  if (model.paramCount > 0) {
    allocRealMatrix(covariance, model.paramCount, model.paramCount);
    SilentReport report;
    status = marquardtFit(model, covariance, false, report);
  } else {
    filterResiduals(model, model.residuals);  // nothing to estimate: the series is its own residual
  }
  buildArmaPolynomials(model);

  candidate.fit = summariseFit(model, covariance, status, model.obsCount);
  candidate.rss = model.rss;
  candidate.effectiveCount = effectiveCount(model);
  candidate.parameterCount = model.paramCount;
  const double n = candidate.effectiveCount;
  const double fitTerm = n * std::log(model.rss / n);
  candidate.aic = fitTerm + 2.0 * candidate.parameterCount;
  candidate.bic = fitTerm + candidate.parameterCount * std::log(n);
  candidate.stationary = candidate.fit.arStationary;
  candidate.invertible = candidate.fit.maInvertible;
  ljungBox(model, request.ljungBoxLag, candidate);
  candidate.verdict = judge(candidate);
  candidate.fitted = true;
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
      return "convergence failed";
    case ModelVerdict::undefinedCriterion:
      return "criterion undefined";
    case ModelVerdict::notStationary:
      return "not stationary";
    case ModelVerdict::notInvertible:
      return "not invertible";
  }
  return "";
}

double criterionValue(const CandidateModel& model, SelectionCriterion criterion) {
  return criterion == SelectionCriterion::aic ? model.aic : model.bic;
}

SelectionResult selectModels(const SeriesInput& series, const SelectionRequest& request,
                             const SelectionControl& control) {
  SelectionResult result;
  result.criterion = request.criterion;
  result.grid = resolveGrid(request);
  const std::int64_t count = gridSize(result.grid);
  if (count > maxSelectionModels) {
    refuse("the grid holds " + std::to_string(count) + " models; at most " + std::to_string(maxSelectionModels) +
           " can be fitted");
  }
  checkLargestModel(series, request, result.grid);

  result.models = gridModels(result.grid);
  std::atomic<std::int64_t> fitted{0};
  const auto report = [&] {
    if (control.progress) control.progress({fitted.load(std::memory_order_relaxed), count});
  };
  // The largest models first, so that no long fit is left for the end.
  parallel::runTasks(
      count, control.threads, control.cancel,
      [&](std::int64_t task) {
        fitCandidate(series, request, result.models[static_cast<std::size_t>(count - 1 - task)]);
        fitted.fetch_add(1, std::memory_order_relaxed);
      },
      report);
  result.modelsFitted = fitted.load();
  result.cancelled = result.modelsFitted < count;
  report();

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
