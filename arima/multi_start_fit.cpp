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
  const LongAutoregression innovations = longAutoregression(prepared, largestModelLag(prepared));
  if (auto values = hannanRissanenStart(prepared, innovations)) starts.push_back({StartKind::hannanRissanen, *values});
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
  Kept first;
  bool haveFirst = false;
  bool lastIsKept = false;  // the model holds the kept fit already
  SilentReport silent;
  for (std::size_t s = 0; s < starts.size(); ++s) {
    const StartingPoint& start = starts[s];
    if (!usable(start, k)) continue;
    const bool repeated = std::any_of(starts.begin(), starts.begin() + static_cast<std::ptrdiff_t>(s),
                                      [&](const StartingPoint& other) { return other.values == start.values; });
    if (repeated) continue;
    for (std::int32_t i = 1; i <= k; ++i) model.params[i].value = start.values[static_cast<std::size_t>(i - 1)];
    const FitStatus status = marquardtFit(model, covariance, false, silent, {}, cancel);
    if (status == fitCancelled) {
      outcome.status = fitCancelled;
      return outcome;
    }
    ++outcome.startsTried;
    lastIsKept = false;
    if (!haveFirst && outcome.startsConverged == 0) {
      keep(model, covariance, status, first);
      haveFirst = true;
      outcome.keptStart = start.values;
    }
    if (status != fitOk) continue;
    ++outcome.startsConverged;
    if (outcome.winner < 0 || model.rss < best.rss) {
      keep(model, covariance, status, best);
      outcome.winner = static_cast<std::int32_t>(s);
      outcome.winnerKind = start.kind;
      outcome.keptStart = start.values;
      lastIsKept = true;
    }
  }
  if (outcome.winner >= 0) {
    if (!lastIsKept) restore(model, covariance, best);
    outcome.status = fitOk;
  } else if (haveFirst) {
    restore(model, covariance, first);
    outcome.status = first.status;
  } else {
    outcome.status = fitNotConverged;
  }
  return outcome;
}

}  // namespace orlenta::arima
