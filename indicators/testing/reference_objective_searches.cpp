#include "indicators/testing/reference_objective_searches.hpp"

#include <algorithm>

#include "indicators/testing/reference_searches.hpp"
#include "indicators/scored_rule.hpp"
#include "indicators/search_checks.hpp"
#include "indicators/trading_rules.hpp"

namespace orlenta {
namespace {

// Tracks the best as the dialogs do: a strictly greater figure replaces it (a NaN never does).
template <class Combination>
class Recorder {
 public:
  Recorder(const SearchControl<Combination>& control, std::int64_t total) : control_(control) {
    outcome_.announcedTotal = total;
  }
  bool stopRequested() const { return control_.cancel != nullptr && control_.cancel->load(); }
  void record(double figure, const Combination& combination) {
    ++outcome_.testsRun;
    if (figure > outcome_.bestProfit) {
      outcome_.bestProfit = figure;
      outcome_.best = combination;
    }
    if (control_.progress) control_.progress(outcome_);
  }
  SearchOutcome<Combination> finish() {
    outcome_.cancelled = outcome_.testsRun < outcome_.announcedTotal;
    if (control_.progress) control_.progress(outcome_);
    return outcome_;
  }

 private:
  const SearchControl<Combination>& control_;
  SearchOutcome<Combination> outcome_;
};

RealVector workVector(std::int32_t nobs) {
  RealVector v;
  allocRealVector(v, std::max<std::int32_t>(nobs, 1));
  return v;
}

// The scored trader over positions first..nobs, every position tested: short test, then long test.
template <class IsShort, class IsLong>
double scoredRun(const kernels::ScoringTable& table, const RealVector& prices, std::int32_t first, std::int32_t nobs,
                 const SearchObjective& objective, IsShort isShort, IsLong isLong) {
  if (nobs < first) return kernels::idleObjectiveValue(objective);
  kernels::ScoredRuleState trader(&table);
  for (std::int32_t i = first; i <= nobs; ++i) {
    if (isShort(i)) trader.goShort(&prices[i]);
    if (isLong(i)) trader.goLong(&prices[i]);
  }
  return kernels::objectiveValue(trader, objective, nobs - 1, std::int64_t{nobs} - first + 1);
}

}  // namespace

SearchOutcome<MovingAverageLengths> referenceMovingAverageSearch(const RealVector& workSeries, const RealVector& values,
                                                                 std::int32_t nobs, IntRange first, IntRange second,
                                                                 const SearchObjective& objective,
                                                                 const SearchControl<MovingAverageLengths>& control) {
  Recorder<MovingAverageLengths> recorder(control,
                                          search::checkMovingAverageSearch(workSeries, values, nobs, first, second));
  checkSearchObjective(objective);
  const kernels::ScoringTable table(values.data(), nobs, objective.costs);
  RealVector maFirst = workVector(nobs);
  RealVector maSecond = workVector(nobs);
  for (std::int64_t l1 = first.from; l1 <= first.to; ++l1) {
    if (recorder.stopRequested()) break;
    referenceSimpleMovingAverage(workSeries, nobs, static_cast<std::int32_t>(l1), maFirst);
    for (std::int64_t l2 = second.from; l2 <= second.to; ++l2) {
      if (recorder.stopRequested()) break;
      referenceSimpleMovingAverage(workSeries, nobs, static_cast<std::int32_t>(l2), maSecond);
      const auto start = movingAverageTradeStart(static_cast<std::int32_t>(l1), static_cast<std::int32_t>(l2));
      const double figure = scoredRun(
          table, values, start, nobs, objective, [&](std::int32_t i) { return maFirst[i] < maSecond[i]; },
          [&](std::int32_t i) { return maFirst[i] > maSecond[i]; });
      recorder.record(figure, {static_cast<std::int32_t>(l1), static_cast<std::int32_t>(l2)});
    }
  }
  return recorder.finish();
}

SearchOutcome<RsiParameters> referenceRsiSearch(const RealVector& workSeries, const RealVector& values,
                                                std::int32_t nobs, IntRange length, IntRange top, IntRange bottom,
                                                const SearchObjective& objective,
                                                const SearchControl<RsiParameters>& control) {
  Recorder<RsiParameters> recorder(control, search::checkRsiSearch(workSeries, values, nobs, length, top, bottom));
  checkSearchObjective(objective);
  const kernels::ScoringTable table(values.data(), nobs, objective.costs);
  RealVector indicatorLine = workVector(nobs);
  for (std::int64_t l = length.from; l <= length.to; ++l) {
    if (recorder.stopRequested()) break;
    const auto len = static_cast<std::int32_t>(l);
    referenceRelativeStrengthIndex(workSeries, nobs, len, indicatorLine);
    for (std::int64_t t = top.from; t <= top.to; ++t) {
      for (std::int64_t b = bottom.from; b <= bottom.to; ++b) {
        if (recorder.stopRequested()) break;
        const auto topLevel = static_cast<double>(t);
        const auto bottomLevel = static_cast<double>(b);
        const double figure = scoredRun(
            table, values, rsiTradeStart(len), nobs, objective,
            [&](std::int32_t i) { return indicatorLine[i] > topLevel; },
            [&](std::int32_t i) { return indicatorLine[i] < bottomLevel; });
        recorder.record(figure, {len, static_cast<std::int32_t>(t), static_cast<std::int32_t>(b)});
      }
    }
  }
  return recorder.finish();
}

SearchOutcome<MacdLengths> referenceMacdSearch(const RealVector& workSeries, const RealVector& values,
                                               std::int32_t nobs, IntRange first, IntRange second, IntRange envelope,
                                               const SearchObjective& objective,
                                               const SearchControl<MacdLengths>& control) {
  Recorder<MacdLengths> recorder(control, search::checkMacdSearch(workSeries, values, nobs, first, second, envelope));
  checkSearchObjective(objective);
  const kernels::ScoringTable table(values.data(), nobs, objective.costs);
  RealVector macdLine = workVector(nobs);
  RealVector indicatorLine = workVector(nobs);
  for (std::int64_t f = first.from; f <= first.to; ++f) {
    for (std::int64_t s = second.from; s <= second.to; ++s) {
      for (std::int64_t e = envelope.from; e <= envelope.to; ++e) {
        if (recorder.stopRequested()) return recorder.finish();
        const MacdLengths lengths{static_cast<std::int32_t>(f), static_cast<std::int32_t>(s),
                                  static_cast<std::int32_t>(e)};
        referenceMacdDifference(workSeries, nobs, lengths.first, lengths.second, macdLine);
        referenceExponentialAverage(macdLine, nobs, lengths.envelope, indicatorLine);
        const double figure = scoredRun(
            table, values, macdTradeStart, nobs, objective,
            [&](std::int32_t i) { return macdLine[i] < indicatorLine[i]; },
            [&](std::int32_t i) { return macdLine[i] > indicatorLine[i]; });
        recorder.record(figure, lengths);
      }
    }
  }
  return recorder.finish();
}

}  // namespace orlenta
