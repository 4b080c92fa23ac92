// Several fits of one model, the lowest converged sum of squares kept.
#include "arima/multi_start_fit.hpp"

#include <algorithm>
#include <cmath>

#include "arima/residual_filter.hpp"

namespace orlenta::arima {
namespace {

class SilentReport final : public ReportSink {
 public:
  void clear() override {}
  void appendLine(std::string_view) override {}
  void setColour(ReportColour) override {}
  void applyReportStyle() override {}
};

bool usable(const StartingPoint& start, std::int32_t k) {
  return static_cast<std::int32_t>(start.values.size()) == k &&
         std::all_of(start.values.begin(), start.values.end(), [](double v) { return std::isfinite(v); });
}

// Iterations of every start in the race, and of a fit carried on after it: fits that converge
// from these starts rarely need 20; those still running at 45 drift towards a boundary.
constexpr std::int32_t raceIterations = 5;
constexpr std::int32_t carriedIterations = 40;
// Fits carried on while none has converged: a start that drifts runs all its iterations.
constexpr std::int32_t maxCarriedWithoutFit = 2;

MultiStartOutcome cancelledOutcome() {
  MultiStartOutcome outcome;
  outcome.status = fitCancelled;
  return outcome;
}

std::vector<double> currentValues(const ArimaModel& model) {
  std::vector<double> values(static_cast<std::size_t>(model.paramCount));
  for (std::int32_t i = 1; i <= model.paramCount; ++i) values[static_cast<std::size_t>(i - 1)] = model.params[i].value;
  return values;
}

// A start still running after the race: where it stands.
struct Unfinished {
  std::size_t start = 0;
  std::vector<double> values;
  double rss = 0.0;
  double lambda = 0.0;
};

// What one fit left: the values, the covariance, the status and the iterations.
struct Kept {
  std::vector<double> values;
  RealMatrix covariance;
  FitStatus status = fitOk;
  double rss = 0.0;
  std::int32_t iterations = 0;
};

void keep(const ArimaModel& model, const RealMatrix& covariance, FitStatus status, Kept& kept) {
  const std::int32_t k = model.paramCount;
  kept.values.resize(static_cast<std::size_t>(k));
  for (std::int32_t i = 1; i <= k; ++i) kept.values[static_cast<std::size_t>(i - 1)] = model.params[i].value;
  if (kept.covariance.isNull()) allocRealMatrix(kept.covariance, k, k);
  copyMatrix(kept.covariance, covariance, 1, 1, k, k);
  kept.status = status;
  kept.rss = model.rss;
  kept.iterations = model.iterationCount;
}

void restore(ArimaModel& model, RealMatrix& covariance, const Kept& kept) {
  const std::int32_t k = model.paramCount;
  for (std::int32_t i = 1; i <= k; ++i) model.params[i].value = kept.values[static_cast<std::size_t>(i - 1)];
  copyMatrix(covariance, kept.covariance, 1, 1, k, k);
  filterResiduals(model, model.residuals);
  model.iterationCount = kept.iterations;
}

}  // namespace

std::string_view startKindText(StartKind kind) {
  switch (kind) {
    case StartKind::fixed:
      return "0.1";
    case StartKind::hannanRissanen:
      return "HANNAN-RISSANEN";
    case StartKind::nested:
      return "NESTED MODEL";
  }
  return "";
}

StartingPoint fixedStart(const ArimaModel& prepared) {
  return {StartKind::fixed, std::vector<double>(static_cast<std::size_t>(std::max(prepared.paramCount, 0)),
                                                startingParamValue)};
}

std::vector<StartingPoint> schemeStarts(const ArimaModel& prepared, std::span<const NestedEstimates> nested) {
  std::vector<StartingPoint> starts{fixedStart(prepared)};
  // Without MA terms the regression is the conditional least squares itself (for one AR group) or
  // near it; its start would only repeat the fit.
  if (prepared.maParamCount > 0) {
    const LongAutoregression innovations = longAutoregression(prepared, largestModelLag(prepared));
    if (auto values = hannanRissanenStart(prepared, innovations)) starts.push_back({StartKind::hannanRissanen, *values});
  }
  for (const NestedEstimates& n : nested) {
    std::vector<double> values = *n.values;
    if (n.position > values.size()) continue;
    values.insert(values.begin() + static_cast<std::ptrdiff_t>(n.position), 0.0);
    starts.push_back({StartKind::nested, std::move(values)});
  }
  return starts;
}

MultiStartOutcome fitFromStarts(ArimaModel& model, RealMatrix& covariance, std::span<const StartingPoint> starts,
                                const std::atomic<bool>* cancel) {
  const std::int32_t k = model.paramCount;
  MultiStartOutcome outcome;
  Kept best;
  Kept fallback;  // the last fit of the first start, while no start converged
  bool haveFallback = false;
  std::size_t firstStart = starts.size();
  SilentReport silent;

  // Ends the fit of start s that ran from `from` under `control`.
  const auto settle = [&](std::size_t s, const std::vector<double>& from, const FitControl& control, FitStatus status) {
    if (status == fitOk) {
      ++outcome.startsConverged;
      if (outcome.winner < 0 || model.rss < best.rss) {
        keep(model, covariance, status, best);
        outcome.winner = static_cast<std::int32_t>(s);
        outcome.winnerKind = starts[s].kind;
        outcome.keptStart = from;
        outcome.keptRun = control;
      }
    } else if (s == firstStart) {
      keep(model, covariance, status, fallback);
      haveFallback = true;
      if (outcome.winner < 0) {
        outcome.keptStart = from;
        outcome.keptRun = control;
      }
    }
  };
  double lambda = 0.0;
  const auto run = [&](const std::vector<double>& from, const FitControl& control) {
    for (std::int32_t i = 1; i <= k; ++i) model.params[i].value = from[static_cast<std::size_t>(i - 1)];
    FitControl withCancel = control;
    withCancel.cancel = cancel;
    withCancel.lambdaOut = &lambda;
    return marquardtFit(model, covariance, false, silent, {}, withCancel);
  };

  // The race: a few iterations from every start; the fits that settle in them are done.
  std::vector<Unfinished> unfinished;
  for (std::size_t s = 0; s < starts.size(); ++s) {
    const StartingPoint& start = starts[s];
    if (!usable(start, k)) continue;
    const bool repeated = std::any_of(starts.begin(), starts.begin() + static_cast<std::ptrdiff_t>(s),
                                      [&](const StartingPoint& other) { return other.values == start.values; });
    if (repeated) continue;
    if (firstStart == starts.size()) firstStart = s;
    FitControl race;
    race.iterationLimit = raceIterations;
    const FitStatus status = run(start.values, race);
    if (status == fitCancelled) return cancelledOutcome();
    ++outcome.startsTried;
    if (status == fitTooManyIterations && model.iterationCount == raceIterations) {
      unfinished.push_back({s, currentValues(model), model.rss, lambda});
    } else {
      settle(s, start.values, race, status);
    }
  }
  // Then the unfinished fits, lowest sum of squares first, while one can still beat the best.
  std::stable_sort(unfinished.begin(), unfinished.end(),
                   [](const Unfinished& a, const Unfinished& b) { return a.rss < b.rss; });
  std::int32_t carriedWithoutFit = 0;
  for (const Unfinished& u : unfinished) {
    if (outcome.winner >= 0 ? !(u.rss < best.rss) : carriedWithoutFit == maxCarriedWithoutFit) break;
    if (outcome.winner < 0) ++carriedWithoutFit;
    FitControl rest;
    rest.iterationLimit = carriedIterations;
    rest.startingLambda = u.lambda;
    const FitStatus status = run(u.values, rest);
    if (status == fitCancelled) return cancelledOutcome();
    settle(u.start, u.values, rest, status);
  }

  if (outcome.winner >= 0) {
    restore(model, covariance, best);
    outcome.status = fitOk;
  } else if (haveFallback) {
    restore(model, covariance, fallback);
    outcome.status = fallback.status;
  } else {
    outcome.status = fitNotConverged;
  }
  return outcome;
}

}  // namespace orlenta::arima
