// The walk-forward loop, shared by the three rules: each rule says how to check, search and price.
#include "indicators/walk_forward.hpp"

#include <algorithm>
#include <string>

#include "indicators/backtest_runs.hpp"
#include "indicators/search_checks.hpp"
#include "indicators/searches.hpp"
#include "numeric/invalid_argument.hpp"
#include "numeric/task_pool.hpp"

namespace orlenta {
namespace {

struct MovingAverageRule {
  using Combination = MovingAverageLengths;
  IntRange first;
  IntRange second;

  [[nodiscard]] std::int64_t gridSize() const { return saturatedProduct(first.size(), second.size()); }
  [[nodiscard]] std::int32_t longestLength() const { return std::max(first.to, second.to); }
  void check(const RealVector& workSeries, const RealVector& values, std::int32_t n) const {
    search::checkMovingAverageSearch(workSeries, values, n, first, second);
  }
  SearchOutcome<Combination> search(const RealVector& workSeries, const RealVector& values, std::int32_t n,
                                    const SearchObjective& objective, const SearchControl<Combination>& control) const {
    return movingAverageSearch(workSeries, values, n, first, second, objective, control);
  }
  static BacktestReport price(const double* x, const double* p, std::int32_t n, Combination c, std::int32_t from,
                              const TradingCosts& costs) {
    return backtest::movingAverageRun(x, p, n, c, from, costs);
  }
};

struct RsiRule {
  using Combination = RsiParameters;
  IntRange length;
  IntRange top;
  IntRange bottom;

  [[nodiscard]] std::int64_t gridSize() const {
    return saturatedProduct(saturatedProduct(length.size(), top.size()), bottom.size());
  }
  [[nodiscard]] std::int32_t longestLength() const { return length.to; }
  void check(const RealVector& workSeries, const RealVector& values, std::int32_t n) const {
    search::checkRsiSearch(workSeries, values, n, length, top, bottom);
  }
  SearchOutcome<Combination> search(const RealVector& workSeries, const RealVector& values, std::int32_t n,
                                    const SearchObjective& objective, const SearchControl<Combination>& control) const {
    return rsiSearch(workSeries, values, n, length, top, bottom, objective, control);
  }
  static BacktestReport price(const double* x, const double* p, std::int32_t n, Combination c, std::int32_t from,
                              const TradingCosts& costs) {
    return backtest::rsiRun(x, p, n, c, from, costs);
  }
};

struct MacdRule {
  using Combination = MacdLengths;
  IntRange first;
  IntRange second;
  IntRange envelope;

  [[nodiscard]] std::int64_t gridSize() const {
    return saturatedProduct(saturatedProduct(first.size(), second.size()), envelope.size());
  }
  [[nodiscard]] std::int32_t longestLength() const { return std::max({first.to, second.to, envelope.to}); }
  void check(const RealVector& workSeries, const RealVector& values, std::int32_t n) const {
    search::checkMacdSearch(workSeries, values, n, first, second, envelope);
  }
  SearchOutcome<Combination> search(const RealVector& workSeries, const RealVector& values, std::int32_t n,
                                    const SearchObjective& objective, const SearchControl<Combination>& control) const {
    return macdSearch(workSeries, values, n, first, second, envelope, objective, control);
  }
  static BacktestReport price(const double* x, const double* p, std::int32_t n, Combination c, std::int32_t from,
                              const TradingCosts& costs) {
    return backtest::macdRun(x, p, n, c, from, costs);
  }
};

// Positions from..to of v as a series of its own.
RealVector part(const RealVector& v, std::int32_t from, std::int32_t to) {
  RealVector out(static_cast<std::int64_t>(to) - from + 1);
  std::copy(v.data() + (from - 1), v.data() + to, out.data());
  return out;
}

std::optional<double> ratioPerPosition(double outProfit, std::int64_t outPositions, double inProfit,
                                       std::int64_t inPositions) {
  if (inProfit == 0.0 || outPositions == 0 || inPositions == 0) return std::nullopt;
  return (outProfit / static_cast<double>(outPositions)) / (inProfit / static_cast<double>(inPositions));
}

template <class Rule>
WalkForwardOutcome<typename Rule::Combination> walkForward(const Rule& rule, const RealVector& workSeries,
                                                           const RealVector& values, std::int32_t first,
                                                           std::int32_t last, const WalkForwardOptions& options,
                                                           const SearchObjective& objective,
                                                           const WalkForwardControl& control) {
  using Combination = typename Rule::Combination;
  const std::vector<WalkForwardSpan> spans = walkForwardSpans(first, last, options);
  requireCount(last, workSeries.size(), "Series");
  requireCount(last, values.size(), "Price series");
  const std::int64_t grid = rule.gridSize();
  // Rolling or anchored, the first window's in-sample part is the shortest.
  const std::int32_t shortest = spans.front().inSampleLast - spans.front().inSampleFirst + 1;
  if (grid > 0 && rule.longestLength() > shortest)
    throw InvalidArgument("The in-sample part of a walk-forward window holds " + std::to_string(shortest) +
                          " positions, fewer than the longest length tried (" + std::to_string(rule.longestLength()) +
                          ")");
  rule.check(workSeries, values, shortest);
  checkSearchObjective(objective);
  // The search's figure is the in-sample profit itself only for the plain profit without costs.
  const bool scoreIsProfit = objective.plainProfit() && objective.costs.none();

  WalkForwardOutcome<Combination> outcome;
  const auto windowCount = static_cast<std::int32_t>(spans.size());
  outcome.announcedTotal = saturatedProduct(windowCount, grid);
  outcome.equityFirstPosition = spans.front().outOfSampleFirst;
  outcome.equity.reserve(static_cast<std::size_t>(last - outcome.equityFirstPosition + 1));
  const auto report = [&](std::int64_t running) {
    if (control.progress)
      control.progress({static_cast<std::int32_t>(outcome.windows.size()), windowCount, outcome.testsRun + running,
                        outcome.announcedTotal});
  };

  double carried = 0.0;  // the joined equity at the end of the windows done
  for (const WalkForwardSpan& span : spans) {
    if (parallel::cancelled(control.cancel)) break;
    const std::int32_t inCount = span.inSampleLast - span.inSampleFirst + 1;
    SearchControl<Combination> searchControl;
    searchControl.cancel = control.cancel;
    searchControl.threads = control.threads;
    searchControl.memoryBudgetBytes = control.memoryBudgetBytes;
    searchControl.progress = [&](const SearchOutcome<Combination>& s) { report(s.testsRun); };
    const RealVector inSeries = part(workSeries, span.inSampleFirst, span.inSampleLast);
    const RealVector inValues = part(values, span.inSampleFirst, span.inSampleLast);
    const SearchOutcome<Combination> found = rule.search(inSeries, inValues, inCount, objective, searchControl);
    outcome.testsRun += found.testsRun;
    if (found.cancelled) break;

    WalkForwardWindow<Combination> window;
    window.span = span;
    window.best = found.best;
    const std::int32_t offset = span.inSampleFirst - 1;
    const std::int32_t through = span.outOfSampleLast - offset;  // the window's length
    if (found.best) {
      window.inSampleScore = found.bestProfit;
      window.inSampleProfit =
          scoreIsProfit
              ? found.bestProfit
              : Rule::price(inSeries.data(), inValues.data(), inCount, *found.best, 1, objective.costs).netProfit;
      window.outOfSample = Rule::price(workSeries.data() + offset, values.data() + offset, through, *found.best,
                                       inCount + 1, objective.costs);
    } else {
      window.outOfSample = backtest::flat(inCount + 1, through, objective.costs);
    }
    backtest::shiftPositions(window.outOfSample, offset);
    const std::int64_t outCount = span.outOfSampleLast - span.outOfSampleFirst + 1;
    window.profitPerPositionRatio =
        ratioPerPosition(window.outOfSample.netProfit, outCount, window.inSampleProfit, inCount);

    for (const double e : window.outOfSample.equity) outcome.equity.push_back(carried + e);
    carried = outcome.equity.back();
    outcome.inSampleProfit += window.inSampleProfit;
    outcome.outOfSampleProfit += window.outOfSample.netProfit;
    outcome.inSamplePositions += inCount;
    outcome.outOfSamplePositions += outCount;
    outcome.windows.push_back(std::move(window));
  }
  outcome.cancelled = static_cast<std::int32_t>(outcome.windows.size()) < windowCount;
  outcome.profitPerPositionRatio = ratioPerPosition(outcome.outOfSampleProfit, outcome.outOfSamplePositions,
                                                    outcome.inSampleProfit, outcome.inSamplePositions);
  report(0);
  return outcome;
}

}  // namespace

WalkForwardOutcome<MovingAverageLengths> movingAverageWalkForward(
    const RealVector& workSeries, const RealVector& values, std::int32_t first, std::int32_t last, IntRange firstLength,
    IntRange secondLength, const WalkForwardOptions& options, const WalkForwardControl& control) {
  return movingAverageWalkForward(workSeries, values, first, last, firstLength, secondLength, options,
                                  SearchObjective{}, control);
}

WalkForwardOutcome<RsiParameters> rsiWalkForward(const RealVector& workSeries, const RealVector& values,
                                                 std::int32_t first, std::int32_t last, IntRange length, IntRange top,
                                                 IntRange bottom, const WalkForwardOptions& options,
                                                 const WalkForwardControl& control) {
  return rsiWalkForward(workSeries, values, first, last, length, top, bottom, options, SearchObjective{}, control);
}

WalkForwardOutcome<MacdLengths> macdWalkForward(const RealVector& workSeries, const RealVector& values,
                                                std::int32_t first, std::int32_t last, IntRange firstLength,
                                                IntRange secondLength, IntRange envelope,
                                                const WalkForwardOptions& options, const WalkForwardControl& control) {
  return macdWalkForward(workSeries, values, first, last, firstLength, secondLength, envelope, options,
                         SearchObjective{}, control);
}

WalkForwardOutcome<MovingAverageLengths> movingAverageWalkForward(
    const RealVector& workSeries, const RealVector& values, std::int32_t first, std::int32_t last, IntRange firstLength,
    IntRange secondLength, const WalkForwardOptions& options, const SearchObjective& objective,
    const WalkForwardControl& control) {
  return walkForward(MovingAverageRule{firstLength, secondLength}, workSeries, values, first, last, options, objective,
                     control);
}

WalkForwardOutcome<RsiParameters> rsiWalkForward(const RealVector& workSeries, const RealVector& values,
                                                 std::int32_t first, std::int32_t last, IntRange length, IntRange top,
                                                 IntRange bottom, const WalkForwardOptions& options,
                                                 const SearchObjective& objective, const WalkForwardControl& control) {
  return walkForward(RsiRule{length, top, bottom}, workSeries, values, first, last, options, objective, control);
}

WalkForwardOutcome<MacdLengths> macdWalkForward(const RealVector& workSeries, const RealVector& values,
                                                std::int32_t first, std::int32_t last, IntRange firstLength,
                                                IntRange secondLength, IntRange envelope,
                                                const WalkForwardOptions& options, const SearchObjective& objective,
                                                const WalkForwardControl& control) {
  return walkForward(MacdRule{firstLength, secondLength, envelope}, workSeries, values, first, last, options, objective,
                     control);
}

}  // namespace orlenta
