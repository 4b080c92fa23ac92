// One model's nested models, their own fits, then the model's two steps.
#include "arima/nested_start_fit.hpp"

#include <vector>

#include "arima/residual_filter.hpp"
#include "arima/series_preparation.hpp"

namespace orlenta::arima {
namespace {

struct LagGroup {
  bool autoregressive = true;
  std::vector<std::int32_t> lags;
};

std::vector<LagGroup> lagGroupsOf(const ArimaModel& model) {
  std::vector<LagGroup> groups;
  const auto add = [&](const LagList& factors, std::int32_t count, bool autoregressive) {
    for (std::int32_t k = 1; k <= count; ++k) {
      LagGroup group{autoregressive, {}};
      for (std::int32_t i = 1; i <= factors[k].lagCount; ++i) group.lags.push_back(factors[k].lags[i]);
      groups.push_back(std::move(group));
    }
  };
  add(model.arFactors, model.arFactorCount, true);
  add(model.maFactors, model.maFactorCount, false);
  return groups;
}

// The AR or MA groups, group `shorter` without its last lag (a group left without lags dropped).
LagGroups groupsOf(const std::vector<LagGroup>& groups, std::size_t shorter, bool autoregressive) {
  LagGroups result;
  for (std::size_t g = 0; g < groups.size(); ++g) {
    if (groups[g].autoregressive != autoregressive) continue;
    std::vector<std::int32_t> lags = groups[g].lags;
    if (g == shorter) lags.pop_back();
    if (!lags.empty()) result.push_back(std::move(lags));
  }
  return result;
}

// A smaller model's fit from its own starts, set aside; for one without parameters, its residuals'
// sum of squares, a fit all the same.
StoredFit ownFitOf(const SeriesInput& series, const ModelDefinition& definition, const std::atomic<bool>* cancel) {
  ArimaModel model = makeArimaModel(series.workSeries, series.nobs);
  prepareArimaModel(model, definition);
  if (model.paramCount == 0) {
    filterResiduals(model, model.residuals);
    StoredFit fit;
    fit.outcome.winner = 0;
    fit.rss = model.rss;
    return fit;
  }
  RealMatrix covariance;
  allocRealMatrix(covariance, model.paramCount, model.paramCount);
  return fitOwnStarts(model, covariance, cancel);
}

}  // namespace

MultiStartOutcome fitWithNestedStarts(ArimaModel& model, RealMatrix& covariance, const SeriesInput& series,
                                      const ModelDefinition& definition, const std::atomic<bool>* cancel) {
  const std::vector<LagGroup> groups = lagGroupsOf(model);
  // The nested models' own fits, in group order.
  std::vector<std::vector<double>> estimates;
  std::vector<std::size_t> positions;
  std::vector<double> sums;
  std::size_t before = 0;  // parameters of the groups before g
  for (std::size_t g = 0; g < groups.size(); ++g) {
    before += groups[g].lags.size();
    if (groups[g].lags.empty()) continue;
    ModelDefinition smaller = definition;
    smaller.ar = groupsOf(groups, g, true);
    smaller.ma = groupsOf(groups, g, false);
    const StoredFit fit = ownFitOf(series, smaller, cancel);
    if (fit.outcome.status == FitStatus::cancelled) return fit.outcome;
    if (fit.outcome.winner < 0) continue;
    estimates.push_back(fit.values);
    sums.push_back(fit.rss);
    positions.push_back(before - 1);
  }
  std::vector<NestedEstimates> nested;
  for (std::size_t i = 0; i < estimates.size(); ++i) nested.push_back({&estimates[i], positions[i], sums[i]});

  // The AR part alone and the MA part alone, when the model has both.
  std::vector<std::vector<double>> partValues;
  std::vector<bool> partIsAr;
  if (!definition.ar.empty() && !definition.ma.empty()) {
    for (const bool autoregressive : {true, false}) {
      ModelDefinition part = definition;
      (autoregressive ? part.ma : part.ar).clear();
      const StoredFit fit = ownFitOf(series, part, cancel);
      if (fit.outcome.status == FitStatus::cancelled) return fit.outcome;
      if (fit.outcome.winner < 0) continue;
      partValues.push_back(fit.values);
      partIsAr.push_back(autoregressive);
    }
  }
  std::vector<PartEstimates> parts;
  for (std::size_t i = 0; i < partValues.size(); ++i) parts.push_back({&partValues[i], partIsAr[i]});

  // Each step on a model of its own, as the order selection fits them.
  ArimaModel first = makeArimaModel(series.workSeries, series.nobs);
  prepareArimaModel(first, definition);
  const StoredFit own = fitOwnStarts(first, covariance, cancel);
  if (own.outcome.status == FitStatus::cancelled) return own.outcome;
  return fitNestedStarts(model, covariance, own, nested, parts, cancel);
}

}  // namespace orlenta::arima
