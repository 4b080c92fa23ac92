// The walk-forward with an objective and costs: each window is the plain loop's best on its in-sample
// part alone, priced after costs on the part that follows; the choice never looks ahead.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "indicators/backtest_report.hpp"
#include "indicators/testing/reference_objective_searches.hpp"
#include "indicators/walk_forward.hpp"
#include "numeric/invalid_argument.hpp"
#include "tests/indicators/series_helpers.hpp"

namespace orlenta {
namespace {

using testing::sameBits;

// Copies positions from to to, both included, into a new vector that starts at 1. A search given
// the copy has no access to bars outside the part, which makes it a fair check against looking
// ahead.
RealVector slice(const RealVector& v, std::int32_t from, std::int32_t to) {
  RealVector out = testing::filled(to - from + 1, 0.0);
  for (std::int32_t i = from; i <= to; ++i) out[i - from + 1] = v[i];
  return out;
}

// Mixes costs in points, in percent and left at their defaults, with the second number both zero
// and non-zero, so that the tests below don't rest on one combination.
const SearchObjective everyObjective[] = {
    {ObjectiveKind::profit, 0, {0.2, false, 0.1}}, {ObjectiveKind::net, 0, {0.2, false, 0.1}},
    {ObjectiveKind::net, 15, {0.1, true, 0.0}},    {ObjectiveKind::sharpe, 0, {0.2, false, 0.1}},
    {ObjectiveKind::factor, 5, {0.1, true, 0.05}}, {ObjectiveKind::profit, 10, {}},
};

TEST(WalkForwardWithCosts, WindowsAreTheObjectivesBestPricedAfterCosts) {
  const RealVector work = testing::randomWalk(1500, 31);
  const RealVector values = testing::randomWalk(1500, 32, 60.0);
  const IntRange first{3, 12};
  const IntRange second{8, 24};
  for (const bool anchored : {false, true}) {
    for (const SearchObjective& objective : everyObjective) {
      SCOPED_TRACE(std::string(objectiveName(objective.kind)) + (anchored ? " anchored" : " rolling"));
      const WalkForwardOptions options{4, anchored, 75};
      const auto o = movingAverageWalkForward(work, values, 1, 1500, first, second, options, objective);
      ASSERT_EQ(o.windows.size(), 4u);
      // The windows' equity curves each start afresh, and the walk-forward's curve joins them by
      // adding the last value reached so far. That value includes the mark of a position still
      // open at a window's end, while outSum adds net profits of closed trades only, so the two
      // can differ.
      double carried = 0.0;
      std::size_t at = 0;
      double outSum = 0.0;
      for (const auto& w : o.windows) {
        const WalkForwardSpan& s = w.span;
        const std::int32_t inCount = s.inSampleLast - s.inSampleFirst + 1;
        const RealVector inWork = slice(work, s.inSampleFirst, s.inSampleLast);
        const RealVector inValues = slice(values, s.inSampleFirst, s.inSampleLast);
        // The reference search sees nothing but the in-sample slice, so a choice influenced by any
        // bar before or after it would show up as a different best or score.
        const auto reference = referenceMovingAverageSearch(inWork, inValues, inCount, first, second, objective);
        ASSERT_EQ(w.best, reference.best);
        // Skipping leaves carried, at and outSum as they are: a window without a choice is
        // expected to add neither bars nor profit.
        if (!w.best) continue;
        EXPECT_TRUE(sameBits(w.inSampleScore, reference.bestProfit));
        // The profit is checked after costs whatever the objective ranks by, so it is a separate
        // figure from the score above.
        EXPECT_TRUE(sameBits(w.inSampleProfit,
                             movingAverageReport(inWork, inValues, inCount, *w.best, objective.costs).netProfit));
        // The out-of-sample run: the window's lines, a trader who starts flat, every side paid.
        const std::int32_t count = s.outOfSampleLast - s.inSampleFirst + 1;
        // Runs the same lines over both parts of the window. Starting flat at the boundary can
        // only drop trades from this run, which gives the upper bound on the trade count below.
        const BacktestReport whole =
            movingAverageReport(slice(work, s.inSampleFirst, s.outOfSampleLast),
                                slice(values, s.inSampleFirst, s.outOfSampleLast), count, *w.best, objective.costs);
        EXPECT_EQ(w.outOfSample.costs, objective.costs);
        for (const Trade& t : w.outOfSample.trades) {
          // A position held at the end of the in-sample part isn't taken over; the first entry
          // needs a signal inside the out-of-sample part.
          EXPECT_GE(t.entryPosition, s.outOfSampleFirst);
          EXPECT_EQ(t.costs, objective.costs.closedTrade(t.entryPrice, t.exitPrice));
        }
        EXPECT_LE(w.outOfSample.tradeCount(), whole.tradeCount());
        outSum += w.outOfSample.netProfit;
        // The index runs on across windows, so a bar too many or too few in one window shifts
        // every later comparison. The assertion stops at the first mismatch.
        for (const double e : w.outOfSample.equity) ASSERT_EQ(o.equity[at++], carried + e);
        carried = o.equity[at - 1];
      }
      EXPECT_EQ(o.outOfSampleProfit, outSum);
    }
  }
}

TEST(WalkForwardWithCosts, TheDefaultObjectiveIsTheWalkForwardWithout) {
  const RealVector work = testing::randomWalk(2000, 41);
  const RealVector values = testing::randomWalk(2000, 42, 70.0);
  const WalkForwardOptions options{3, false, 70};
  const auto plain = rsiWalkForward(work, values, 1, 2000, {5, 9}, {60, 75}, {25, 40}, options);
  // Passing a default objective must follow the same path as passing none, so choices, trades and
  // equity have to be equal and the profits identical to the bit.
  const auto withObjective =
      rsiWalkForward(work, values, 1, 2000, {5, 9}, {60, 75}, {25, 40}, options, SearchObjective{});
  ASSERT_EQ(plain.windows.size(), withObjective.windows.size());
  for (std::size_t w = 0; w < plain.windows.size(); ++w) {
    EXPECT_EQ(withObjective.windows[w].best, plain.windows[w].best);
    EXPECT_TRUE(sameBits(withObjective.windows[w].inSampleProfit, plain.windows[w].inSampleProfit));
    EXPECT_EQ(withObjective.windows[w].outOfSample.trades, plain.windows[w].outOfSample.trades);
  }
  EXPECT_EQ(withObjective.equity, plain.equity);
  EXPECT_TRUE(sameBits(withObjective.outOfSampleProfit, plain.outOfSampleProfit));
}

// A slow wave up to position 667, where the first window's out-of-sample part begins, then a fast wave
// or a random walk: whatever the objective and the costs, the first window chooses what the slow wave
// alone makes it choose.
TEST(WalkForwardWithCosts, NoLookAheadAcrossARegimeChange) {
  const std::int32_t n = 1000;
  // The first out-of-sample position for this n and these options; the assertion on
  // walkForwardSpans below ties them together, so changing one means changing the other.
  const std::int32_t boundary = 668;
  const auto wave = [](std::int32_t i, double period) {
    return 100.0 + 5.0 * std::sin(2 * std::numbers::pi * i / period);
  };
  RealVector fastAfter = testing::filled(n, 0);
  RealVector walkAfter = testing::filled(n, 0);
  const RealVector walk = testing::randomWalk(n, 11);
  for (std::int32_t i = 1; i <= n; ++i) {
    fastAfter[i] = i < boundary ? wave(i, 50) : wave(i, 9);
    walkAfter[i] = i < boundary ? wave(i, 50) : walk[i];
  }
  const WalkForwardOptions options{2, false, 80};
  ASSERT_EQ(walkForwardSpans(1, n, options)[0].outOfSampleFirst, boundary);
  // Both series are the same up to position 667, so one slice serves as the reference for both.
  const RealVector seenSeries = slice(fastAfter, 1, boundary - 1);
  for (const SearchObjective& objective : everyObjective) {
    SCOPED_TRACE(objectiveName(objective.kind));
    const IntRange first{2, 20};
    const IntRange second{5, 40};
    const auto a = movingAverageWalkForward(fastAfter, fastAfter, 1, n, first, second, options, objective);
    const auto b = movingAverageWalkForward(walkAfter, walkAfter, 1, n, first, second, options, objective);
    const auto seen = referenceMovingAverageSearch(seenSeries, seenSeries, boundary - 1, first, second, objective);
    // Without a choice here, the comparisons that follow would hold between empty values and prove
    // nothing.
    ASSERT_TRUE(seen.best);
    EXPECT_EQ(a.windows[0].best, seen.best);
    EXPECT_EQ(b.windows[0].best, seen.best);
    // The choice could agree by luck on different data; identical score and profit bits show that
    // the in-sample figures don't depend on the later regime either.
    EXPECT_TRUE(sameBits(a.windows[0].inSampleScore, b.windows[0].inSampleScore));
    EXPECT_TRUE(sameBits(a.windows[0].inSampleProfit, b.windows[0].inSampleProfit));

    const auto rsiA = rsiWalkForward(fastAfter, fastAfter, 1, n, {5, 12}, {60, 75}, {25, 40}, options, objective);
    const auto rsiB = rsiWalkForward(walkAfter, walkAfter, 1, n, {5, 12}, {60, 75}, {25, 40}, options, objective);
    EXPECT_EQ(rsiA.windows[0].best, rsiB.windows[0].best);
    EXPECT_EQ(rsiA.windows[0].best,
              referenceRsiSearch(seenSeries, seenSeries, boundary - 1, {5, 12}, {60, 75}, {25, 40}, objective).best);
    const auto macdA = macdWalkForward(fastAfter, fastAfter, 1, n, {3, 8}, {10, 16}, {4, 9}, options, objective);
    const auto macdB = macdWalkForward(walkAfter, walkAfter, 1, n, {3, 8}, {10, 16}, {4, 9}, options, objective);
    EXPECT_EQ(macdA.windows[0].best, macdB.windows[0].best);
    EXPECT_EQ(macdA.windows[0].best,
              referenceMacdSearch(seenSeries, seenSeries, boundary - 1, {3, 8}, {10, 16}, {4, 9}, objective).best);
  }
}

TEST(WalkForwardWithCosts, RefusesABadObjectiveBeforeAnyWork) {
  const RealVector x = testing::randomWalk(300, 5);
  int calls = 0;
  WalkForwardControl control;
  // Counts progress reports, so that a count of 0 at the end shows both refusals came before the
  // first report.
  control.progress = [&](const WalkForwardProgress&) { ++calls; };
  EXPECT_THROW(macdWalkForward(x, x, 1, 300, {3, 4}, {8, 9}, {3, 4}, {}, {ObjectiveKind::net, -2, {}}, control),
               InvalidArgument);
  // Here the objective's number is valid and the slippage of -1 is the reason for the refusal, so
  // the costs inside an objective are checked as well.
  EXPECT_THROW(
      movingAverageWalkForward(x, x, 1, 300, {3, 4}, {8, 9}, {}, {ObjectiveKind::net, 0, {0, false, -1}}, control),
      InvalidArgument);
  EXPECT_EQ(calls, 0);
}

}  // namespace
}  // namespace orlenta
