// The lattice of nested models of one model, fitted smallest first.
#include "arima/nested_start_fit.hpp"

#include <algorithm>
#include <string>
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

// One member: how many lags of each group it keeps.
using Prefix = std::vector<std::int32_t>;

std::string textOf(const std::vector<LagGroup>& groups, const Prefix& prefix, bool autoregressive) {
  std::string text;
  for (std::size_t g = 0; g < groups.size(); ++g) {
    if (groups[g].autoregressive != autoregressive || prefix[g] == 0) continue;
    text += '(';
    for (std::int32_t i = 0; i < prefix[g]; ++i) {
      if (i > 0) text += ',';
      text += std::to_string(groups[g].lags[static_cast<std::size_t>(i)]);
    }
    text += ')';
  }
  return text;
}

struct Member {
  Prefix prefix;
  bool converged = false;
  std::vector<double> estimates;
};

// Mixed-radix index of a prefix, the last group innermost.
std::size_t indexOf(const std::vector<LagGroup>& groups, const Prefix& prefix) {
  std::size_t index = 0;
  for (std::size_t g = 0; g < groups.size(); ++g) {
    index = index * (groups[g].lags.size() + 1) + static_cast<std::size_t>(prefix[g]);
  }
  return index;
}

std::vector<StartingPoint> memberStarts(const ArimaModel& prepared, const std::vector<LagGroup>& groups,
                                        const std::vector<Member>& members, const Prefix& prefix) {
  std::vector<NestedEstimates> nested;
  for (std::size_t g = 0; g < groups.size(); ++g) {
    if (prefix[g] == 0) continue;
    Prefix smaller = prefix;
    --smaller[g];
    const Member& m = members[indexOf(groups, smaller)];
    if (!m.converged) continue;
    std::size_t position = 0;
    for (std::size_t h = 0; h <= g; ++h) position += static_cast<std::size_t>(smaller[h]);
    nested.push_back({&m.estimates, position});
  }
  return schemeStarts(prepared, nested);
}

}  // namespace

MultiStartOutcome fitWithNestedStarts(ArimaModel& model, RealMatrix& covariance, const SeriesInput& series,
                                      const ModelPanelTexts& panel, const std::atomic<bool>* cancel) {
  const std::vector<LagGroup> groups = lagGroupsOf(model);
  std::int64_t size = 1;
  for (const LagGroup& g : groups) {
    size *= static_cast<std::int64_t>(g.lags.size()) + 1;
    if (size > maxNestedModels) return fitFromStarts(model, covariance, schemeStarts(model, {}), cancel);
  }

  std::vector<Member> members(static_cast<std::size_t>(size));
  for (std::size_t index = 0; index < members.size(); ++index) {
    Prefix prefix(groups.size());
    std::size_t rest = index;
    for (std::size_t g = groups.size(); g-- > 0;) {
      const std::size_t radix = groups[g].lags.size() + 1;
      prefix[g] = static_cast<std::int32_t>(rest % radix);
      rest /= radix;
    }
    members[index].prefix = std::move(prefix);
  }
  std::vector<std::size_t> order(members.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  const auto total = [&](std::size_t i) {
    std::int32_t sum = 0;
    for (const std::int32_t p : members[i].prefix) sum += p;
    return sum;
  };
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return total(a) < total(b); });

  // Every member but the model itself, which is the last (it keeps every lag).
  for (std::size_t i = 0; i + 1 < order.size(); ++i) {
    Member& member = members[order[i]];
    ModelPanelTexts texts = panel;
    texts.arText = textOf(groups, member.prefix, true);
    texts.maText = textOf(groups, member.prefix, false);
    ArimaModel sub = makeArimaModel(series.workSeries, series.nobs);
    prepareArimaModel(sub, texts);
    if (sub.paramCount == 0) {
      member.converged = true;  // nothing to estimate
      continue;
    }
    RealMatrix subCovariance;
    allocRealMatrix(subCovariance, sub.paramCount, sub.paramCount);
    const MultiStartOutcome outcome =
        fitFromStarts(sub, subCovariance, memberStarts(sub, groups, members, member.prefix), cancel);
    if (outcome.status == fitCancelled) return outcome;
    member.converged = outcome.status == fitOk;
    member.estimates.resize(static_cast<std::size_t>(sub.paramCount));
    for (std::int32_t k = 1; k <= sub.paramCount; ++k) member.estimates[static_cast<std::size_t>(k - 1)] = sub.params[k].value;
  }
  return fitFromStarts(model, covariance, memberStarts(model, groups, members, members[order.back()].prefix), cancel);
}

}  // namespace orlenta::arima
