#include "indicators/backtest_report.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "indicators/averages.hpp"
#include "indicators/trading_rules.hpp"
#include "numeric/invalid_argument.hpp"
#include "tests/indicators/series_helpers.hpp"
#include "tests/indicators/worked_examples.hpp"

namespace orlenta {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using testing::sameBits;
using testing::vectorOf;

// What every report must satisfy whatever the series: trades chained one into the next, counts and
// sums made of the trades in order, the equity's end, and the drawdown found from the running peak.
void expectConsistent(const BacktestReport& r, const RealVector& prices) {
  double total = 0.0;
  double gross = 0.0;
  double loss = 0.0;
  std::int64_t winners = 0;
  std::int64_t losers = 0;
  for (std::size_t t = 0; t < r.trades.size(); ++t) {
    const Trade& trade = r.trades[t];
    total += trade.result;
    if (trade.result > 0) ++winners, gross += trade.result;
    if (trade.result < 0) ++losers, loss += trade.result;
    EXPECT_EQ(trade.exitPrice, prices[trade.exitPosition]);
    EXPECT_EQ(trade.entryPrice, prices[trade.entryPosition]);
    const Trade& next = t + 1 < r.trades.size() ? r.trades[t + 1] : *r.openTrade;
    EXPECT_EQ(next.entryPosition, trade.exitPosition);
    EXPECT_EQ(next.direction, -trade.direction);
  }
  EXPECT_TRUE(sameBits(total, r.totalProfit));
  EXPECT_EQ(r.winners, winners);
  EXPECT_EQ(r.losers, losers);
  EXPECT_TRUE(sameBits(r.grossProfit, gross));
  EXPECT_TRUE(sameBits(r.grossLoss, loss));
  if (r.lastPosition < r.firstPosition) {
    EXPECT_TRUE(r.equity.empty());
    return;
  }
  ASSERT_EQ(static_cast<std::int64_t>(r.equity.size()), std::int64_t{r.lastPosition} - r.firstPosition + 1);
  EXPECT_EQ(r.equity.back(), r.totalProfit + (r.openTrade ? r.openTrade->result : 0.0));
  if (r.openTrade) {
    EXPECT_EQ(r.openTrade->exitPosition, r.lastPosition);
    EXPECT_EQ(r.openTrade->exitPrice, prices[r.lastPosition]);
  }
  double deepest = 0.0;
  double peak = r.equity.front();
  for (const double e : r.equity) {
    peak = std::max(peak, e);
    deepest = std::max(deepest, peak - e);
  }
  if (deepest == 0.0) {
    EXPECT_FALSE(r.maxDrawdown);
  } else {
    ASSERT_TRUE(r.maxDrawdown);
    EXPECT_EQ(r.maxDrawdown->depth, deepest);
    const auto at = [&](std::int32_t position) {
      return r.equity[static_cast<std::size_t>(position - r.firstPosition)];
    };
    EXPECT_EQ(at(r.maxDrawdown->peakPosition) - at(r.maxDrawdown->troughPosition), deepest);
  }
}

TEST(BacktestReport, CrossoverWorkedExamples) {
  const RealVector prices = vectorOf({10, 12, 11, 13});
  {
    SCOPED_TRACE("reversals -2 -1 -2");
    const auto r = crossoverReport(prices, 1, 4, vectorOf({1, 3, 1, 3}), vectorOf({2, 2, 2, 2}));
    EXPECT_THAT(r.trades,
                ElementsAre(Trade{1, 2, -1, 10, 12, -2}, Trade{2, 3, 1, 12, 11, -1}, Trade{3, 4, -1, 11, 13, -2}));
    EXPECT_EQ(r.openTrade, (Trade{4, 4, 1, 13, 13, 0}));
    EXPECT_EQ(r.totalProfit, -5);
    EXPECT_EQ(r.losers, 3);
    EXPECT_EQ(r.winRate, 0.0);
    EXPECT_EQ(r.profitFactor, 0.0);
    EXPECT_EQ(r.largestWin, 0);
    EXPECT_EQ(r.largestLoss, -2);
    EXPECT_THAT(r.equity, ElementsAre(0, -2, -3, -5));
    EXPECT_EQ(r.maxDrawdown, (Drawdown{5, 1, 4}));
    expectConsistent(r, prices);
  }
  {
    SCOPED_TRACE("one signal, never reversed: listed apart, out of the totals");
    const auto r = crossoverReport(prices, 1, 4, vectorOf({3, 3, 3, 3}), vectorOf({2, 2, 2, 2}));
    EXPECT_TRUE(r.trades.empty());
    EXPECT_EQ(r.openTrade, (Trade{1, 4, 1, 10, 13, 3}));
    EXPECT_EQ(r.totalProfit, 0);
    EXPECT_FALSE(r.winRate);
    EXPECT_FALSE(r.profitFactor);
    EXPECT_THAT(r.equity, ElementsAre(0, 2, 1, 3));
    EXPECT_EQ(r.maxDrawdown, (Drawdown{1, 2, 3}));
  }
  {
    SCOPED_TRACE("equal lines: no trade, flat equity");
    const auto r = crossoverReport(prices, 2, 4, vectorOf({2, 2, 2, 2}), vectorOf({2, 2, 2, 2}));
    EXPECT_TRUE(r.trades.empty());
    EXPECT_FALSE(r.openTrade);
    EXPECT_THAT(r.equity, ElementsAre(0, 0, 0));
    EXPECT_FALSE(r.maxDrawdown);
  }
  {
    SCOPED_TRACE("first beyond last");
    const auto r = crossoverReport(vectorOf({10, 12}), 3, 2, vectorOf({1, 3}), vectorOf({2, 2}));
    EXPECT_TRUE(r.trades.empty());
    EXPECT_TRUE(r.equity.empty());
    EXPECT_EQ(r.totalProfit, 0);
  }
}

TEST(BacktestReport, BandWorkedExamples) {
  const RealVector prices = vectorOf({100, 105, 95});
  {
    SCOPED_TRACE("short at 100, long at 95");
    const auto r = bandReport(prices, vectorOf({80, 50, 20}), 1, 3, 70, 30);
    EXPECT_THAT(r.trades, ElementsAre(Trade{1, 3, -1, 100, 95, 5}));
    EXPECT_EQ(r.openTrade, (Trade{3, 3, 1, 95, 95, 0}));
    EXPECT_EQ(r.winRate, 1.0);
    EXPECT_FALSE(r.profitFactor);
    EXPECT_EQ(r.largestWin, 5);
    EXPECT_THAT(r.equity, ElementsAre(0, -5, 5));
    EXPECT_EQ(r.maxDrawdown, (Drawdown{5, 1, 2}));
  }
  {
    // Top below bottom: short and at once long at 100 (a trade of 0, neither won nor lost), then +5, +10.
    SCOPED_TRACE("crossed levels");
    const auto r = bandReport(prices, vectorOf({50, 80, 50}), 1, 3, 40, 60);
    EXPECT_THAT(r.trades,
                ElementsAre(Trade{1, 1, -1, 100, 100, 0}, Trade{1, 2, 1, 100, 105, 5}, Trade{2, 3, -1, 105, 95, 10}));
    EXPECT_EQ(r.totalProfit, 15);
    EXPECT_EQ(r.winners, 2);
    EXPECT_EQ(r.losers, 0);
    EXPECT_DOUBLE_EQ(*r.winRate, 2.0 / 3.0);
    expectConsistent(r, prices);
  }
}

TEST(BacktestReport, WinsAndLossesTogether) {
  // Long at 10; +5 at 15, short; +3 at 12, long; -4 at 8, short; -1 at 9, long.
  const RealVector prices = vectorOf({10, 15, 12, 8, 9});
  const auto r = crossoverReport(prices, 1, 5, vectorOf({3, 1, 3, 1, 3}), vectorOf({2, 2, 2, 2, 2}));
  EXPECT_EQ(r.winners, 2);
  EXPECT_EQ(r.losers, 2);
  EXPECT_EQ(r.grossProfit, 8);
  EXPECT_EQ(r.grossLoss, -5);
  EXPECT_EQ(r.profitFactor, 8.0 / 5.0);
  EXPECT_EQ(r.largestWin, 5);
  EXPECT_EQ(r.largestLoss, -4);
  EXPECT_EQ(r.winRate, 0.5);
  expectConsistent(r, prices);
}

// The rules as their dialogs run them, on random walks: the closed total is the profit routine's
// result to the last bit, and the report holds together.
TEST(BacktestReport, TotalsAreTheProfitRoutinesBitForBit) {
  for (std::uint64_t seed = 1; seed <= 6; ++seed) {
    SCOPED_TRACE(seed);
    const std::int32_t n = 3000;
    const RealVector work = testing::randomWalk(n, seed);
    const RealVector values = testing::randomWalk(n, seed + 50, 60.0);
    RealVector a = testing::filled(n, 0);
    RealVector b = testing::filled(n, 0);
    for (const auto lengths : {MovingAverageLengths{10, 30}, MovingAverageLengths{7, 3}, MovingAverageLengths{4, 4}}) {
      simpleMovingAverage(work, n, lengths.first, a);
      simpleMovingAverage(work, n, lengths.second, b);
      const auto r = movingAverageReport(work, values, n, lengths);
      const std::int32_t first = largerOf(lengths.first, lengths.second);
      EXPECT_TRUE(sameBits(r.totalProfit, crossoverProfit(values, first, n, a, b)));
      EXPECT_EQ(r.firstPosition, first);
      expectConsistent(r, values);
    }
    for (const auto p : {RsiParameters{9, 70, 30}, RsiParameters{14, 60, 45}, RsiParameters{5, 40, 60}}) {
      relativeStrengthIndex(work, n, p.length, a);
      const auto r = rsiReport(work, values, n, p);
      EXPECT_TRUE(sameBits(r.totalProfit, bandProfit(values, a, p.length, n, p.top, p.bottom)));
      expectConsistent(r, values);
    }
    for (const auto l : {MacdLengths{10, 26, 10}, MacdLengths{5, 30, 20}}) {
      macdDifference(work, n, l.first, l.second, a);
      exponentialAverage(a, n, l.envelope, b);
      const auto r = macdReport(work, values, n, l);
      EXPECT_TRUE(sameBits(r.totalProfit, crossoverProfit(values, 2, n, a, b)));
      EXPECT_GT(r.tradeCount(), 10);
      expectConsistent(r, values);
    }
  }
}

TEST(BacktestReport, ShortSeriesGiveEmptyReports) {
  const RealVector x = vectorOf({1, 2, 3});
  EXPECT_TRUE(movingAverageReport(x, x, 3, {2, 5}).equity.empty());
  EXPECT_TRUE(movingAverageReport(x, x, 0, {1, 1}).equity.empty());
  EXPECT_TRUE(macdReport(x, x, 1, {10, 26, 10}).equity.empty());
  EXPECT_EQ(rsiReport(x, x, 3, {3, 70, 30}).equity.size(), 1u);
}

TEST(BacktestReport, RefusesWhatTheProfitRoutinesAndIndicatorsRefuse) {
  const RealVector three = vectorOf({1, 2, 3});
  const RealVector two = vectorOf({1, 2});
  const testing::CallRefusal cases[] = {
      {"prices too short", [&] { crossoverReport(two, 1, 3, three, three); }, "Price series holds 2"},
      {"line too short", [&] { crossoverReport(three, 1, 3, three, two); }, "Second line holds 2"},
      {"first position 0", [&] { bandReport(three, three, 0, 3, 70, 30); }, "First back-tested position"},
      {"oscillator too short", [&] { bandReport(three, two, 1, 3, 70, 30); }, "Oscillator holds 2"},
      {"moving average length 0",
       [&] {
         movingAverageReport(three, three, 3, {0, 3});
       },
       "First moving average"},
      {"nobs beyond the prices",
       [&] {
         movingAverageReport(three, two, 3, {1, 3});
       },
       "Price series"},
      {"RSI length beyond nobs",
       [&] {
         rsiReport(three, three, 3, {4, 70, 30});
       },
       "RSI length"},
      {"envelope length 0",
       [&] {
         macdReport(three, three, 3, {1, 2, 0});
       },
       "Envelope length"},
  };
  testing::expectCallRefusals(cases);
}

}  // namespace
}  // namespace orlenta
