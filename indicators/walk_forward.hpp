// Walk-forward of the three rules: does the best of a parameter search hold up on data it did not see?
//
// Positions first..last are cut into K windows. Each window's in-sample part is searched exhaustively
// (the fast searches of searches.hpp, on that part alone, its indicator lines starting afresh at its
// first position); the best combination is then priced on the out-of-sample part that follows, with
// the lines continued from the in-sample part and a trader who starts flat. The out-of-sample parts
// follow one another without gap or overlap up to last; rolling windows keep the in-sample length,
// anchored ones start every in-sample part at first. A window's choice uses nothing after its in-sample
// part, and the outcome never depends on the thread count.
//
// Given an objective (search_objective.hpp), the in-sample searches maximise it and every trade,
// in-sample and out, pays its costs: the windows' profits are then after costs. With the default
// objective (the profit, no costs, no minimum of trades) every figure is the same to the last bit as
// without one.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "indicators/backtest_report.hpp"
#include "indicators/search_objective.hpp"
#include "indicators/search_types.hpp"
#include "numeric/arrays.hpp"

namespace orlenta {

struct WalkForwardOptions {
  std::int32_t windows = 5;  // K >= 1
  bool anchored = false;     // rolling when false
  // Share of a rolling window given to its in-sample part, strictly between 0 and 100.
  double inSamplePercent = 80.0;
};

// One window's parts, as positions of the whole series.
struct WalkForwardSpan {
  std::int32_t inSampleFirst = 0;
  std::int32_t inSampleLast = 0;
  std::int32_t outOfSampleFirst = 0;
  std::int32_t outOfSampleLast = 0;
  bool operator==(const WalkForwardSpan&) const = default;
};

// The windows over first..last. Every rolling in-sample part holds I positions, I being the whole
// number nearest to N·p / (p + K·(1 - p)) for N = last - first + 1 positions and a share p; the N - I
// positions after the first in-sample part are shared out between the K out-of-sample parts as evenly
// as can be (later parts take the extra positions). Refuses K < 1, a share outside (0, 100), first < 1,
// and a span too short for an in-sample part of at least one position and K out-of-sample parts.
std::vector<WalkForwardSpan> walkForwardSpans(std::int32_t first, std::int32_t last, const WalkForwardOptions& options);

template <class Combination>
struct WalkForwardWindow {
  WalkForwardSpan span;
  std::optional<Combination> best;  // none when no in-sample figure beat searchStartProfit
  double inSampleProfit = 0.0;      // the best's in-sample profit after costs (0 without a best)
  double inSampleScore = 0.0;       // the best's figure of the objective (0 without a best)
  // The best priced on the out-of-sample part (positions of the whole series); without a best, a run
  // that never trades. Its netProfit is the window's out-of-sample profit.
  BacktestReport outOfSample;
  // Out-of-sample profit per out-of-sample position over in-sample profit per in-sample position;
  // none when the in-sample profit is 0.
  std::optional<double> profitPerPositionRatio;
};

template <class Combination>
struct WalkForwardOutcome {
  std::vector<WalkForwardWindow<Combination>> windows;  // the windows done, in order
  // The out-of-sample equity curves joined, from the first window's out-of-sample start: each curve
  // goes on from where the previous one ended (its open unit counted at its last price, as if closed
  // when the parameters change).
  std::int32_t equityFirstPosition = 0;
  std::vector<double> equity;
  double inSampleProfit = 0.0;  // sums over the windows done (after costs)
  double outOfSampleProfit = 0.0;
  std::int64_t inSamplePositions = 0;
  std::int64_t outOfSamplePositions = 0;
  std::optional<double> profitPerPositionRatio;  // of the sums; none when the in-sample sum is 0
  std::int64_t testsRun = 0;                     // over all windows
  std::int64_t announcedTotal = 0;               // K times the grid's size (saturated)
  bool cancelled = false;                        // stopped before the last window was done
};

struct WalkForwardProgress {
  std::int32_t windowsDone = 0;
  std::int32_t windows = 0;
  std::int64_t testsRun = 0;  // over all windows, the running search's share included
  std::int64_t announcedTotal = 0;
};

struct WalkForwardControl {
  // Called on the caller's thread now and then, and once at the end.
  std::function<void(const WalkForwardProgress&)> progress;
  // When it becomes true the walk-forward stops as soon as it can; the windows done are kept.
  const std::atomic<bool>* cancel = nullptr;
  int threads = 0;  // 0: parallel::defaultThreads()
  std::int64_t memoryBudgetBytes = std::int64_t{256} << 20;
};

// workSeries (the indicators) and values (the prices) must hold at least last points. Besides the
// refusals of walkForwardSpans, of the rule's search and of the objective, an in-sample part shorter
// than the longest length in the ranges is refused; all refusals come before any work.
WalkForwardOutcome<MovingAverageLengths> movingAverageWalkForward(
    const RealVector& workSeries, const RealVector& values, std::int32_t first, std::int32_t last, IntRange firstLength,
    IntRange secondLength, const WalkForwardOptions& options = {}, const WalkForwardControl& control = {});
WalkForwardOutcome<RsiParameters> rsiWalkForward(const RealVector& workSeries, const RealVector& values,
                                                 std::int32_t first, std::int32_t last, IntRange length, IntRange top,
                                                 IntRange bottom, const WalkForwardOptions& options = {},
                                                 const WalkForwardControl& control = {});
WalkForwardOutcome<MacdLengths> macdWalkForward(const RealVector& workSeries, const RealVector& values,
                                                std::int32_t first, std::int32_t last, IntRange firstLength,
                                                IntRange secondLength, IntRange envelope,
                                                const WalkForwardOptions& options = {},
                                                const WalkForwardControl& control = {});

// The same with an objective for the in-sample searches and costs for every trade.
WalkForwardOutcome<MovingAverageLengths> movingAverageWalkForward(
    const RealVector& workSeries, const RealVector& values, std::int32_t first, std::int32_t last, IntRange firstLength,
    IntRange secondLength, const WalkForwardOptions& options, const SearchObjective& objective,
    const WalkForwardControl& control = {});
WalkForwardOutcome<RsiParameters> rsiWalkForward(const RealVector& workSeries, const RealVector& values,
                                                 std::int32_t first, std::int32_t last, IntRange length, IntRange top,
                                                 IntRange bottom, const WalkForwardOptions& options,
                                                 const SearchObjective& objective,
                                                 const WalkForwardControl& control = {});
WalkForwardOutcome<MacdLengths> macdWalkForward(const RealVector& workSeries, const RealVector& values,
                                                std::int32_t first, std::int32_t last, IntRange firstLength,
                                                IntRange secondLength, IntRange envelope,
                                                const WalkForwardOptions& options, const SearchObjective& objective,
                                                const WalkForwardControl& control = {});

}  // namespace orlenta
