// The searches with an objective: the fast searches against the plain loops bit for bit, and against a
// brute-force table of every combination's back-test report.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "indicators/backtest_report.hpp"
#include "indicators/testing/reference_objective_searches.hpp"
#include "indicators/testing/reference_searches.hpp"
#include "indicators/risk_figures.hpp"
#include "indicators/searches.hpp"
#include "numeric/invalid_argument.hpp"
#include "tests/indicators/series_helpers.hpp"

namespace orlenta {
namespace {

using ::testing::HasSubstr;
using testing::sameBits;

// Profits are compared by their bits, so even a last-digit difference between the two ways of
// summing fails. The counts and the cancelled flag must agree too, since callers see them as part
// of the outcome.
template <class Combination>
void expectSameOutcome(const SearchOutcome<Combination>& fast, const SearchOutcome<Combination>& reference) {
  EXPECT_EQ(fast.best, reference.best);
  EXPECT_TRUE(sameBits(fast.bestProfit, reference.bestProfit)) << fast.bestProfit << " vs " << reference.bestProfit;
  EXPECT_EQ(fast.testsRun, reference.testsRun);
  EXPECT_EQ(fast.announcedTotal, reference.announcedTotal);
  EXPECT_EQ(fast.cancelled, reference.cancelled);
}

// Signals come from workSeries and trade prices from values. nobs is the number of points in use,
// and the tests may pass a smaller count to work on the start of the same series.
struct Market {
  RealVector workSeries;
  RealVector values;
  std::int32_t nobs;
};

Market randomMarket(std::int32_t n, std::uint64_t seed) {
  return {testing::randomWalk(n, seed), testing::randomWalk(n, seed + 100, 50.0), n};
}

struct NamedObjective {
  const char* name;
  SearchObjective objective;
};

// The fields are commission, whether it is a percentage, and slippage. One set is in points and
// the other in percent, so both ways of charging are exercised.
const TradingCosts points{0.3, false, 0.1};
const TradingCosts percent{0.2, true, 0.05};

// Each kind appears with and without a minimum number of trades, or with different costs. The last
// row asks for more trades than these series can give, so no combination competes: best must stay
// empty and the figure must stay at its starting value.
const NamedObjective objectives[] = {
    {"net, points", {ObjectiveKind::net, 0, points}},
    {"net, percent, at least 20 trades", {ObjectiveKind::net, 20, percent}},
    {"sharpe, points", {ObjectiveKind::sharpe, 0, points}},
    {"sharpe, no costs, at least 5 trades", {ObjectiveKind::sharpe, 5, {}}},
    {"factor, percent", {ObjectiveKind::factor, 0, percent}},
    {"factor, no costs, at least 10 trades", {ObjectiveKind::factor, 10, {}}},
    {"profit, points, at least 30 trades", {ObjectiveKind::profit, 30, points}},
    {"profit, more trades than any run", {ObjectiveKind::profit, 1000000, {}}},
};

// The same grid runs with several thread counts and memory budgets against one reference outcome.
// Neither setting may change the result, including which of several equal combinations wins.
TEST(ObjectiveSearches, FastSearchesAreThePlainLoopsBitForBit) {
  const Market walk = randomMarket(900, 3);
  const Market blocks = randomMarket(40000, 4);
  const std::int64_t tiny = 1600;  // tiles of two lines, passes of a few RSI tests
  for (const auto& [name, objective] : objectives) {
    SCOPED_TRACE(name);
    {
      // 13 · 18 = 234 pairs. The ranges overlap from 5 to 14, so equal lengths and pairs with the
      // first longer than the second are included.
      const auto reference =
          referenceMovingAverageSearch(walk.workSeries, walk.values, 900, {2, 14}, {5, 22}, objective);
      for (const int threads : {1, 3, 0}) {
        SearchControl<MovingAverageLengths> control;
        control.threads = threads;
        // A budget of one byte cannot hold any real work area, so the search has to fall back on
        // its smallest tiles and still match.
        control.memoryBudgetBytes = threads == 3 ? 1 : std::int64_t{1} << 30;
        expectSameOutcome(movingAverageSearch(walk.workSeries, walk.values, 900, {2, 14}, {5, 22}, objective, control),
                          reference);
      }
      // Lengths beyond the series and several blocks of positions.
      expectSameOutcome(movingAverageSearch(walk.workSeries, walk.values, 40, {30, 50}, {35, 60}, objective),
                        referenceMovingAverageSearch(walk.workSeries, walk.values, 40, {30, 50}, {35, 60}, objective));
      expectSameOutcome(
          movingAverageSearch(blocks.workSeries, blocks.values, 40000, {5, 7}, {9, 11}, objective),
          referenceMovingAverageSearch(blocks.workSeries, blocks.values, 40000, {5, 7}, {9, 11}, objective));
    }
    {
      // 5 lengths times 21 tops times 21 bottoms, 2205 tests, with every top above every bottom.
      const auto reference =
          referenceRsiSearch(walk.workSeries, walk.values, 900, {5, 9}, {55, 75}, {25, 45}, objective);
      for (const int threads : {1, 4, 0}) {
        SearchControl<RsiParameters> control;
        control.threads = threads;
        // Only the run with four threads gets the tiny budget, so the grid is split into many
        // passes while several workers share it.
        control.memoryBudgetBytes = threads == 4 ? tiny : std::int64_t{1} << 30;
        expectSameOutcome(rsiSearch(walk.workSeries, walk.values, 900, {5, 9}, {55, 75}, {25, 45}, objective, control),
                          reference);
      }
      // Only the first 20000 of the 40000 points are used; the short lengths 2 and 3 make the RSI
      // swing widely and trade often.
      expectSameOutcome(
          rsiSearch(blocks.workSeries, blocks.values, 20000, {2, 3}, {60, 62}, {30, 32}, objective),
          referenceRsiSearch(blocks.workSeries, blocks.values, 20000, {2, 3}, {60, 62}, {30, 32}, objective));
    }
    {
      // 6 · 6 · 20 = 720 tests. No budget is set here, so the control's default applies.
      const auto reference =
          referenceMacdSearch(walk.workSeries, walk.values, 900, {4, 9}, {10, 15}, {3, 22}, objective);
      for (const int threads : {1, 5, 0}) {
        SearchControl<MacdLengths> control;
        control.threads = threads;
        expectSameOutcome(macdSearch(walk.workSeries, walk.values, 900, {4, 9}, {10, 15}, {3, 22}, objective, control),
                          reference);
      }
      // A series of one point is shorter than every length in the grid, and there is no second bar
      // to close a trade on.
      expectSameOutcome(macdSearch(walk.workSeries, walk.values, 1, {4, 5}, {10, 11}, {3, 4}, objective),
                        referenceMacdSearch(walk.workSeries, walk.values, 1, {4, 5}, {10, 11}, {3, 4}, objective));
    }
  }
}

// The figure of a report for an objective, NaN when it does not compete: net profit and profit factor
// straight from the report, the Sharpe ratio from the risk figures.
double reportFigure(const BacktestReport& r, const SearchObjective& objective) {
  // NaN stands for "does not compete" because every comparison with it is false, so offer() drops
  // it without a special case.
  const double none = std::numeric_limits<double>::quiet_NaN();
  // The minimum is checked before the kind is looked at, so it holds for all objectives, plain
  // profit included.
  if (r.tradeCount() < objective.minTrades) return none;
  switch (objective.kind) {
    case ObjectiveKind::profit:
      return r.totalProfit;
    case ObjectiveKind::net:
      return r.netProfit;
    case ObjectiveKind::factor:
      if (r.profitFactor) return *r.profitFactor;
      // Without a profit factor but with winners there is nothing to divide by, and the run ranks
      // above every finite factor. Two such runs tie at infinity, and the earlier one stays. With
      // no winner either, the run does not compete.
      return r.winners > 0 ? std::numeric_limits<double>::infinity() : none;
    case ObjectiveKind::sharpe:
      return riskFigures(r).sharpePerBar.value_or(none);
  }
  // Reached only for a kind outside the four above; without it the function could end with no
  // return value.
  return none;
}

// Every combination's report, the best kept by "figure > best" in loop order.
template <class Combination>
struct BruteForce {
  std::optional<Combination> best;
  double figure = searchStartProfit;
  // The strict comparison keeps the first of equal figures, so the callers must nest their loops
  // in the order of the search, first parameter outermost. The comma puts both assignments under
  // the if: figure and best must change together.
  void offer(double f, const Combination& c) {
    if (f > figure) figure = f, best = c;
  }
};

template <class Combination>
void expectBruteForceBest(const SearchOutcome<Combination>& found, const BruteForce<Combination>& expected,
                          ObjectiveKind kind) {
  if (kind == ObjectiveKind::sharpe) {
    // The search sums the squared bar changes between trades, the report bar by bar: the same figure
    // but for the last bits, so the best is the brute force's or one as good.
    ASSERT_EQ(found.best.has_value(), expected.best.has_value());
    // The tolerance is relative: a Sharpe ratio of 0.05 may differ by 5e-11. When nothing
    // competes, both sides hold the starting figure and agree exactly.
    EXPECT_NEAR(found.bestProfit, expected.figure, 1e-9 * std::abs(expected.figure));
  } else {
    EXPECT_EQ(found.best, expected.best);
    EXPECT_TRUE(sameBits(found.bestProfit, expected.figure)) << found.bestProfit << " vs " << expected.figure;
  }
}

// Checks the searches against something other than the reference loops: a full report is built for
// every combination and its figure is worked out by reportFigure(). An error shared by the fast
// and the plain search would show here.
TEST(ObjectiveSearches, TheBestIsTheBestOfEveryCombinationsReport) {
  const Market m = randomMarket(1200, 9);
  const std::int32_t n = m.nobs;
  for (const auto& [name, objective] : objectives) {
    SCOPED_TRACE(name);
    // The reports must be charged the same costs as the search, or net profit, factor and Sharpe
    // ratio would not be comparable.
    const TradingCosts& costs = objective.costs;
    {
      BruteForce<MovingAverageLengths> expected;
      // The loop bounds repeat the ranges given to the search below, 8 · 10 = 80 pairs; changing
      // one means changing the other.
      for (std::int32_t l1 = 2; l1 <= 9; ++l1)
        for (std::int32_t l2 = 4; l2 <= 13; ++l2)
          expected.offer(reportFigure(movingAverageReport(m.workSeries, m.values, n, {l1, l2}, costs), objective),
                         {l1, l2});
      expectBruteForceBest(movingAverageSearch(m.workSeries, m.values, n, {2, 9}, {4, 13}, objective), expected,
                           objective.kind);
    }
    {
      // The ordinary case, with tops of 60 to 70 well above bottoms of 30 to 36: 4 · 11 · 7 = 308
      // tests.
      BruteForce<RsiParameters> expected;
      for (std::int32_t l = 4; l <= 7; ++l)
        for (std::int32_t t = 60; t <= 70; t += 1)
          for (std::int32_t b = 30; b <= 36; ++b)
            expected.offer(reportFigure(rsiReport(m.workSeries, m.values, n, {l, t, b}, costs), objective), {l, t, b});
      expectBruteForceBest(rsiSearch(m.workSeries, m.values, n, {4, 7}, {60, 70}, {30, 36}, objective), expected,
                           objective.kind);
    }
    {
      // Crossed levels: a bar can close two trades, each paying its sides.
      BruteForce<RsiParameters> expected;
      // Tops of 38 to 42 lie below bottoms of 48 to 52, so an RSI of 45 is above the top and below
      // the bottom at once.
      for (std::int32_t l = 3; l <= 5; ++l)
        for (std::int32_t t = 38; t <= 42; ++t)
          for (std::int32_t b = 48; b <= 52; ++b)
            expected.offer(reportFigure(rsiReport(m.workSeries, m.values, n, {l, t, b}, costs), objective), {l, t, b});
      expectBruteForceBest(rsiSearch(m.workSeries, m.values, n, {3, 5}, {38, 42}, {48, 52}, objective), expected,
                           objective.kind);
    }
    {
      // 4 · 4 · 5 = 80 tests, nested as first length, second length, envelope, which decides who
      // wins a tie.
      BruteForce<MacdLengths> expected;
      for (std::int32_t f = 4; f <= 7; ++f)
        for (std::int32_t s = 12; s <= 15; ++s)
          for (std::int32_t e = 5; e <= 9; ++e)
            expected.offer(reportFigure(macdReport(m.workSeries, m.values, n, {f, s, e}, costs), objective), {f, s, e});
      expectBruteForceBest(macdSearch(m.workSeries, m.values, n, {4, 7}, {12, 15}, {5, 9}, objective), expected,
                           objective.kind);
    }
  }
}

// Without costs the net profit is the profit: the scored searches find what the plain ones find, to
// the last bit; with costs they choose otherwise on a market that rewards trading often.
TEST(ObjectiveSearches, NetWithoutCostsIsTheProfitSearch) {
  const Market m = randomMarket(3000, 12);
  // Zero costs and no minimum of trades: every combination competes, and its net profit has to
  // equal its gross profit in every bit, not just closely.
  const SearchObjective net{ObjectiveKind::net, 0, {}};
  const auto plainMa = movingAverageSearch(m.workSeries, m.values, 3000, {2, 25}, {3, 35});
  const auto netMa = movingAverageSearch(m.workSeries, m.values, 3000, {2, 25}, {3, 35}, net);
  EXPECT_EQ(netMa.best, plainMa.best);
  EXPECT_TRUE(sameBits(netMa.bestProfit, plainMa.bestProfit));
  const auto plainRsi = rsiSearch(m.workSeries, m.values, 3000, {3, 12}, {55, 80}, {20, 45});
  const auto netRsi = rsiSearch(m.workSeries, m.values, 3000, {3, 12}, {55, 80}, {20, 45}, net);
  EXPECT_EQ(netRsi.best, plainRsi.best);
  EXPECT_TRUE(sameBits(netRsi.bestProfit, plainRsi.bestProfit));
  const auto plainMacd = macdSearch(m.workSeries, m.values, 3000, {3, 12}, {10, 20}, {3, 12});
  const auto netMacd = macdSearch(m.workSeries, m.values, 3000, {3, 12}, {10, 20}, {3, 12}, net);
  EXPECT_EQ(netMacd.best, plainMacd.best);
  EXPECT_TRUE(sameBits(netMacd.bestProfit, plainMacd.bestProfit));
  // The profit objective without a minimum is the plain search, whatever the costs.
  const auto profit = movingAverageSearch(m.workSeries, m.values, 3000, {2, 25}, {3, 35},
                                          SearchObjective{ObjectiveKind::profit, 0, points});
  EXPECT_EQ(profit.best, plainMa.best);
  EXPECT_TRUE(sameBits(profit.bestProfit, plainMa.bestProfit));

  // A series that swings up and down by 1 every step: the fastest pair wins before costs, and costs
  // of 2 points a side make every reversal lose.
  Market zigzag{testing::filled(400, 0), testing::filled(400, 0), 400};
  // i % 4 gives two high bars and then two low ones: 100.02, 100.03, 101.04, 101.05 for i = 2 to
  // 5. The 0.01 a bar is a slow drift, about 4 points over the series, that a pair trading seldom
  // can keep. Signals and prices are the same series here.
  for (std::int32_t i = 1; i <= 400; ++i)
    zigzag.workSeries[i] = zigzag.values[i] = 100.0 + (i % 4 < 2 ? 1.0 : 0.0) + i * 0.01;
  const auto gross = movingAverageSearch(zigzag.workSeries, zigzag.values, 400, {1, 6}, {2, 30});
  const auto after = movingAverageSearch(zigzag.workSeries, zigzag.values, 400, {1, 6}, {2, 30},
                                         SearchObjective{ObjectiveKind::net, 0, {2.0, false, 0.0}});
  // Both optionals are dereferenced below, so the test must stop here if either is empty.
  ASSERT_TRUE(gross.best && after.best);
  EXPECT_NE(gross.best, after.best);
  // Both winners are reported under the same costs, so their net profits can be compared: the
  // gross winner trades more and keeps less, as 2 points a side exceed the 1-point swing.
  const auto grossReport = movingAverageReport(zigzag.workSeries, zigzag.values, 400, *gross.best, {2.0, false, 0.0});
  const auto afterReport = movingAverageReport(zigzag.workSeries, zigzag.values, 400, *after.best, {2.0, false, 0.0});
  EXPECT_GT(grossReport.tradeCount(), afterReport.tradeCount());
  EXPECT_GT(afterReport.netProfit, grossReport.netProfit);
}

// Ranges are checked first and the objective after them, in the fast searches and in the reference
// loops alike.
TEST(ObjectiveSearches, RefusesBadObjectivesAfterTheRanges) {
  const Market m = randomMarket(50, 21);
  // Returns the message of the refusal. The fallback text contains none of the expected fragments,
  // so a call that goes through fails with a readable reason; an exception of another type is not
  // caught and fails the test.
  const auto refusal = [](const std::function<void()>& call) {
    try {
      call();
    } catch (const InvalidArgument& e) {
      return std::string(e.what());
    }
    return std::string("not refused");
  };
  const SearchObjective negativeTrades{ObjectiveKind::sharpe, -1, {}};
  const SearchObjective negativeCommission{ObjectiveKind::net, 0, {-0.5, false, 0}};
  EXPECT_THAT(refusal([&] {
                movingAverageSearch(m.workSeries, m.values, 50, {5, 6}, {7, 8}, negativeTrades);
              }),
              HasSubstr("Minimum number of trades must be at least 0"));
  EXPECT_THAT(refusal([&] {
                rsiSearch(m.workSeries, m.values, 50, {5, 6}, {70, 70}, {30, 30}, negativeCommission);
              }),
              HasSubstr("Commission must be a number of 0 or more"));
  EXPECT_THAT(refusal([&] {
                // Both the first length, 0, and the commission are invalid; the message must be
                // about the length, which fixes the order of the checks.
                macdSearch(m.workSeries, m.values, 50, {0, 6}, {7, 8}, {3, 4}, negativeCommission);
              }),
              HasSubstr("MACD first length"));
  EXPECT_THAT(refusal([&] {
                // NaN is neither below nor above 0, so a check written only as "less than 0" would
                // let it through.
                referenceMacdSearch(m.workSeries, m.values, 50, {5, 6}, {7, 8}, {3, 4},
                                    SearchObjective{ObjectiveKind::net, 0, {0, false, std::nan("")}});
              }),
              HasSubstr("Slippage"));
  // Names and kinds convert in both directions, and case matters: "Sharpe" yields nothing.
  EXPECT_EQ(objectiveFromName("sharpe"), ObjectiveKind::sharpe);
  EXPECT_EQ(objectiveName(ObjectiveKind::factor), "factor");
  EXPECT_FALSE(objectiveFromName("Sharpe"));
}

}  // namespace
}  // namespace orlenta
