// Back-test reports with trading costs, the buy-and-hold benchmark and the risk figures: worked
// examples by hand, and an independent recomputation from the trades list on random walks and on the
// DAX sample.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

#include "indicators/backtest_report.hpp"
#include "indicators/risk_figures.hpp"
#include "numeric/invalid_argument.hpp"
#include "tests/indicators/series_helpers.hpp"
#include "toolkit/text/civil_date.hpp"

namespace orlenta {
namespace {

using ::testing::DoubleNear;
using ::testing::ElementsAre;
using ::testing::Pointwise;
using testing::sameBits;
using testing::vectorOf;

// Takes the leading number of each non-empty line after the header, in file order. If the file
// can't be opened, reading simply ends and the result is an empty vector with no error here, so
// the test that uses the sample checks its length first. A line that doesn't start with a number
// makes std::stod throw.
RealVector daxCloses() {
  std::ifstream in(std::string(ORLENTA_TEST_DATA) + "/dax-close.csv");
  std::vector<double> values;
  std::string line;
  std::getline(in, line);  // header
  while (std::getline(in, line))
    if (!line.empty()) values.push_back(std::stod(line));
  return vectorOf(values);
}

TEST(TradingCosts, AClosedTradePaysTwoSidesAndTheOpenPositionOne) {
  // Short at 10, long at 12, short at 11, long at 13: three reversals, each closing a trade.
  const RealVector prices = vectorOf({10, 12, 11, 13});
  // Only the side of a relative to b matters: below means short, above means long. Against a
  // constant 2, the values 1, 3, 1, 3 reverse at positions 2, 3 and 4, so before costs the trades
  // make 10 - 12 = -2, 11 - 12 = -1 and 11 - 13 = -2.
  const RealVector a = vectorOf({1, 3, 1, 3});
  const RealVector b = vectorOf({2, 2, 2, 2});
  {
    SCOPED_TRACE("0.5 points of commission and 0.25 of slippage a side");
    const auto r = crossoverReport(prices, 1, 4, a, b, {0.5, false, 0.25});
    ASSERT_EQ(r.trades.size(), 3u);
    for (const Trade& t : r.trades) EXPECT_EQ(t.costs, 1.5);
    // The last reversal goes long at 13 on the final bar, so the open trade is marked at its own
    // entry price: result 0 and one side of 0.5 + 0.25 = 0.75. That side stays out of totalCosts
    // and netProfit, which cover the closed trades: 3 * 1.5 = 4.5 and -5 - 4.5 = -9.5.
    EXPECT_EQ(r.openTrade, (Trade{4, 4, 1, 13, 13, 0, 0.75}));
    EXPECT_EQ(r.totalProfit, -5);  // before costs: the profit routine's
    EXPECT_EQ(r.totalCosts, 4.5);
    EXPECT_EQ(r.netProfit, -9.5);
    EXPECT_EQ(r.largestLoss, -3.5);
    // Each bar: the closed net results, the open unit's mark, less its entry side.
    EXPECT_THAT(r.equity, ElementsAre(-0.75, -4.25, -6.75, -10.25));
    // The peak is the first bar's equity of -0.75, not a starting level of 0, so the depth is
    // -0.75 + 10.25 = 9.5.
    EXPECT_EQ(r.maxDrawdown, (Drawdown{9.5, 1, 4}));
    EXPECT_EQ(r.benchmark, (Trade{1, 4, 1, 10, 13, 3, 0.75}));
    EXPECT_THAT(r.benchmarkEquity, ElementsAre(-0.75, 1.25, 0.25, 2.25));
  }
  {
    SCOPED_TRACE("1 percent of the price traded, no slippage");
    const auto r = crossoverReport(prices, 1, 4, a, b, {1.0, true, 0.0});
    // A percentage is taken on the price of the side it belongs to, so the two sides of a trade
    // differ: 1 percent of 10 and 1 percent of 12. These decimals have no exact binary form, hence
    // the tolerances. The closed trades cost 0.22 + 0.23 + 0.24 = 0.69.
    EXPECT_THAT(r.trades[0].costs, DoubleNear(0.10 + 0.12, 1e-15));
    EXPECT_THAT(r.trades[1].costs, DoubleNear(0.12 + 0.11, 1e-15));
    EXPECT_THAT(r.trades[2].costs, DoubleNear(0.11 + 0.13, 1e-15));
    EXPECT_THAT(r.openTrade->costs, DoubleNear(0.13, 1e-15));
    EXPECT_THAT(r.netProfit, DoubleNear(-5 - 0.69, 1e-12));
  }
  {
    SCOPED_TRACE("a band rule with crossed levels: a trade of 0 still pays its two sides");
    // With top 40 below bottom 60, a value of 50 signals both ways. Bar 1 goes short and at once
    // long at 100 (0), bar 2 goes short at 105 (+5) and bar 3 goes long at 95 (+10). At two sides
    // of 1 the nets are -2, 3 and 8.
    const auto r = bandReport(vectorOf({100, 105, 95}), vectorOf({50, 80, 50}), 1, 3, 40, 60, {1, false, 0});
    ASSERT_EQ(r.trades.size(), 3u);
    EXPECT_EQ(r.trades[0].net(), -2);
    EXPECT_EQ(r.netProfit, 15 - 6);
    // Winners and losers are counted on the net result: the trade that made 0 before costs is a
    // loser here, and its -2 is the whole divisor of the profit factor.
    EXPECT_EQ(r.losers, 1);
    EXPECT_EQ(r.winners, 2);
    EXPECT_EQ(r.profitFactor, (3.0 + 8.0) / 2.0);
  }
}

// Zero costs, in points or in percent, give the report without costs to the last bit.
TEST(TradingCosts, ZeroCostsChangeNothing) {
  const RealVector work = testing::randomWalk(3000, 4);
  const RealVector values = testing::randomWalk(3000, 5, 60.0);
  // The second entry sends zero costs through the percentage branch, so both ways of computing a
  // side are covered.
  for (const TradingCosts zero : {TradingCosts{}, TradingCosts{0.0, true, 0.0}}) {
    const auto plain = macdReport(work, values, 3000, {10, 26, 10});
    const auto costed = macdReport(work, values, 3000, {10, 26, 10}, zero);
    EXPECT_EQ(costed.trades, plain.trades);
    // A bit comparison also tells 0.0 from -0.0, which EXPECT_EQ treats as equal.
    EXPECT_TRUE(sameBits(costed.netProfit, plain.totalProfit));
    EXPECT_TRUE(sameBits(costed.totalProfit, plain.totalProfit));
    EXPECT_EQ(costed.equity, plain.equity);
    EXPECT_EQ(costed.maxDrawdown, plain.maxDrawdown);
    EXPECT_TRUE(sameBits(*costed.profitFactor, *plain.profitFactor));
  }
}

TEST(TradingCosts, RefusesNegativeOrUndefinedCosts) {
  const RealVector x = vectorOf({1, 2, 3, 4});
  const double nan = std::nan("");
  // Comparisons with NaN are false, so a check for values below zero would let it through;
  // infinity passes such a check too. Both have to be refused explicitly, for the commission as
  // well as the slippage.
  for (const TradingCosts bad : {TradingCosts{-1, false, 0}, TradingCosts{0, false, -0.5}, TradingCosts{nan, true, 0},
                                 TradingCosts{0, false, INFINITY}}) {
    EXPECT_THROW(movingAverageReport(x, x, 4, {1, 2}, bad), InvalidArgument);
    // The range 3 to 2 is empty and has no trade to price, yet bad costs must still be refused:
    // the check can't depend on a trade being made.
    EXPECT_THROW(crossoverReport(x, 3, 2, x, x, bad), InvalidArgument);
  }
}

TEST(RiskFigures, WorkedExample) {
  // Equity 0, -2, -3, -5: bar changes 0, -2, -1, -2.
  const auto r = crossoverReport(vectorOf({10, 12, 11, 13}), 1, 4, vectorOf({1, 3, 1, 3}), vectorOf({2, 2, 2, 2}));
  const std::vector<double> dates{
      static_cast<double>(text::serialOfCivilDate(2020, 12, 30)),
      static_cast<double>(text::serialOfCivilDate(2020, 12, 31)),
      static_cast<double>(text::serialOfCivilDate(2021, 1, 1)),
      static_cast<double>(text::serialOfCivilDate(2021, 1, 4)),
  };
  const RiskFigures f = riskFigures(r, 12.0, dates);
  EXPECT_EQ(f.bars, 4);
  EXPECT_DOUBLE_EQ(*f.returnPerTrade, -5.0 / 3.0);
  // The trades -2, -1, -2 lie -1/3, 2/3 and -1/3 from their mean. The squares add up to 2/3, and
  // dividing by n - 1 = 2 gives 1/3. The bar deviation below uses n - 1 in the same way, with
  // squares adding up to 2.75.
  EXPECT_DOUBLE_EQ(*f.tradeDeviation, std::sqrt(1.0 / 3.0));
  EXPECT_DOUBLE_EQ(*f.returnPerBar, -1.25);
  const double deviation = std::sqrt(2.75 / 3.0);
  EXPECT_DOUBLE_EQ(*f.barDeviation, deviation);
  EXPECT_DOUBLE_EQ(*f.sharpePerBar, -1.25 / deviation);
  // The downside deviation counts only the falls but divides by the number of bars, not n - 1: (0
  // + 4 + 1 + 4) / 4 = 9 / 4, whose root is 1.5.
  EXPECT_DOUBLE_EQ(*f.sortinoPerBar, -1.25 / 1.5);  // √(9 / 4)
  EXPECT_DOUBLE_EQ(*f.returnPerYear, -15.0);
  EXPECT_DOUBLE_EQ(*f.sharpeAnnualised, -1.25 / deviation * std::sqrt(12.0));
  EXPECT_DOUBLE_EQ(*f.sortinoAnnualised, -1.25 / 1.5 * std::sqrt(12.0));
  EXPECT_EQ(f.exposure, 1.0);
  // The equity peaks at 0 on position 1 and doesn't get back there, so positions 2 to 4 are under
  // water, 3 bars in a run that is still unfinished at the end.
  EXPECT_EQ(f.longestUnderWater, (TimeUnderWater{3, 2, 4, false}));
  ASSERT_EQ(f.years.size(), 2u);
  const YearFigures& y2020 = f.years[0];
  EXPECT_EQ(y2020.year, 2020);
  EXPECT_EQ(y2020.firstPosition, 1);
  EXPECT_EQ(y2020.lastPosition, 2);
  EXPECT_EQ(y2020.trades, 1);
  EXPECT_EQ(y2020.profit, -2);
  EXPECT_EQ(y2020.buyAndHold, 2);
  EXPECT_EQ(y2020.maxDrawdown, 2);
  const YearFigures& y2021 = f.years[1];
  // A year is measured from the last close of the year before. The profit is -5 - (-2) = -3,
  // buy-and-hold is 13 - 12 = 1, and the drawdown of 3 runs from the carried -2 down to -5; from
  // the year's own first bar at -3 it would be only 2.
  EXPECT_EQ(y2021.year, 2021);
  EXPECT_EQ(y2021.trades, 2);
  EXPECT_EQ(y2021.profit, -3);
  EXPECT_EQ(y2021.buyAndHold, 1);
  EXPECT_EQ(y2021.maxDrawdown, 3);
}

TEST(RiskFigures, WithoutTradesDatesOrPeriods) {
  // Equal lines give no signal, so the equity stays at 0. Mean and deviation then exist and are 0,
  // while the ratios that would divide by that 0 are left empty.
  const auto flat = crossoverReport(vectorOf({10, 12, 11}), 1, 3, vectorOf({2, 2, 2}), vectorOf({2, 2, 2}));
  const RiskFigures f = riskFigures(flat);
  EXPECT_FALSE(f.returnPerTrade);
  EXPECT_EQ(f.returnPerBar, 0.0);
  EXPECT_EQ(f.barDeviation, 0.0);
  EXPECT_FALSE(f.sharpePerBar);
  EXPECT_FALSE(f.sortinoPerBar);
  EXPECT_FALSE(f.periodsPerYear);
  EXPECT_FALSE(f.sharpeAnnualised);
  EXPECT_EQ(f.exposure, 0.0);
  EXPECT_FALSE(f.longestUnderWater);
  EXPECT_TRUE(f.years.empty());
  // A date that is not a number leaves the year table out; an empty run has no figure at all.
  EXPECT_TRUE(riskFigures(flat, 252.0, std::vector<double>{44000, std::nan(""), 44002}).years.empty());
  // An empty range differs from a run without trades: the per-bar return and the exposure are
  // empty here, but 0 for the flat run above.
  const RiskFigures none = riskFigures(crossoverReport(vectorOf({1, 2}), 3, 2, vectorOf({1, 2}), vectorOf({2, 1})));
  EXPECT_EQ(none.bars, 0);
  EXPECT_FALSE(none.returnPerBar);
  EXPECT_FALSE(none.exposure);
}

// The report rebuilt from its trades alone, with costs computed here: the equity after costs at every
// bar, then the net profit, the per-bar Sharpe ratio and the deepest drawdown.
struct Recomputed {
  long double netProfit = 0;
  double sharpe = 0;
  double drawdown = 0;
};

// Uses only positions and directions from the trades and takes prices from the series, so a wrong
// stored result or cost can't confirm itself. Needs at least two bars, because of the division by
// n - 1, and an equity that changes unevenly, or the Sharpe ratio would divide by 0.
Recomputed recompute(const BacktestReport& r, const RealVector& prices, double commission, bool percent,
                     double slippage) {
  // The absolute price keeps a percentage commission a charge even where a random walk drops below
  // zero.
  const auto side = [&](double price) {
    return (percent ? commission * std::abs(price) / 100 : commission) + slippage;
  };
  std::vector<Trade> all = r.trades;
  // Appended last, so its index equals r.trades.size(); the loop below tells it from the closed
  // trades by that.
  if (r.openTrade) all.push_back(*r.openTrade);
  Recomputed out;
  std::vector<long double> equity;
  for (std::int32_t i = r.firstPosition; i <= r.lastPosition; ++i) {
    long double e = 0;
    for (std::size_t t = 0; t < all.size(); ++t) {
      const Trade& trade = all[t];
      // The index test is needed because an open trade carries the last bar as its exit position:
      // by position alone it would count as closed there and pay a second side. On a reversal bar
      // the old trade is already closed, and the new one adds a mark of 0 less its entry side.
      const bool closed = t < r.trades.size() && trade.exitPosition <= i;
      if (closed) {
        e += trade.direction * (static_cast<long double>(prices[trade.exitPosition]) - prices[trade.entryPosition]) -
             side(prices[trade.entryPosition]) - side(prices[trade.exitPosition]);
      } else if (trade.entryPosition <= i) {
        e += trade.direction * (static_cast<long double>(prices[i]) - prices[trade.entryPosition]) -
             side(prices[trade.entryPosition]);
      }
    }
    equity.push_back(e);
  }
  for (const Trade& trade : r.trades) {
    out.netProfit +=
        trade.direction * (static_cast<long double>(prices[trade.exitPosition]) - prices[trade.entryPosition]) -
        side(prices[trade.entryPosition]) - side(prices[trade.exitPosition]);
  }
  const std::size_t n = equity.size();
  long double sum = 0;
  // The first bar's change is counted from 0, so an entry side paid on that bar is part of the
  // mean.
  for (std::size_t k = 0; k < n; ++k) sum += equity[k] - (k == 0 ? 0 : equity[k - 1]);
  const long double mean = sum / n;
  long double squares = 0;
  for (std::size_t k = 0; k < n; ++k) {
    const long double d = equity[k] - (k == 0 ? 0 : equity[k - 1]) - mean;
    squares += d * d;
  }
  out.sharpe = static_cast<double>(mean / std::sqrt(squares / (n - 1)));
  long double peak = equity.front();
  long double deepest = 0;
  for (const long double e : equity) {
    peak = std::max(peak, e);
    deepest = std::max(deepest, peak - e);
  }
  out.drawdown = static_cast<double>(deepest);
  return out;
}

TEST(TradingCosts, ReportsAgreeWithARecomputationFromTheirTrades) {
  struct Series {
    const char* name;
    RealVector work;
    RealVector values;
  };
  // Stops the test if the sample is missing or cut short, before it is used.
  ASSERT_EQ(daxCloses().size(), 1860);
  const Series series[] = {
      {"random walk", testing::randomWalk(2500, 8), testing::randomWalk(2500, 9, 80.0)},
      {"DAX sample", daxCloses(), daxCloses()},
  };
  struct Costs {
    double commission;
    bool percent;
    double slippage;
  };
  const Costs costs[] = {{1.0, false, 0.5}, {0.1, true, 0.2}, {0.0, false, 0.0}};
  for (const auto& s : series) {
    SCOPED_TRACE(s.name);
    const auto n = static_cast<std::int32_t>(s.values.size());
    for (const auto& c : costs) {
      SCOPED_TRACE(c.commission);
      const TradingCosts given{c.commission, c.percent, c.slippage};
      const BacktestReport reports[] = {movingAverageReport(s.work, s.values, n, {10, 30}, given),
                                        rsiReport(s.work, s.values, n, {9, 70, 30}, given),
                                        macdReport(s.work, s.values, n, {10, 26, 10}, given)};
      const BacktestReport plain[] = {movingAverageReport(s.work, s.values, n, {10, 30}),
                                      rsiReport(s.work, s.values, n, {9, 70, 30}),
                                      macdReport(s.work, s.values, n, {10, 26, 10})};
      for (std::size_t k = 0; k < 3; ++k) {
        const BacktestReport& r = reports[k];
        // Guarantees trades to compare, and with them the movement in equity that the recomputed
        // Sharpe ratio divides by.
        ASSERT_GT(r.tradeCount(), 2);
        // The costs change no signal: the same trades at the same prices, the same profit before costs.
        ASSERT_EQ(r.trades.size(), plain[k].trades.size());
        for (std::size_t t = 0; t < r.trades.size(); ++t) {
          EXPECT_EQ(r.trades[t].entryPosition, plain[k].trades[t].entryPosition);
          EXPECT_EQ(r.trades[t].result, plain[k].trades[t].result);
        }
        EXPECT_TRUE(sameBits(r.totalProfit, plain[k].totalProfit));

        const Recomputed expected = recompute(r, s.values, c.commission, c.percent, c.slippage);
        // The tolerance grows with the profit and keeps a floor of 1e-9 for profits near 0: a net
        // profit of 99 allows a difference of 1e-7.
        const double scale = 1e-9 * (1.0 + std::abs(static_cast<double>(expected.netProfit)));
        EXPECT_NEAR(r.netProfit, static_cast<double>(expected.netProfit), scale);
        EXPECT_NEAR(r.netProfit, r.totalProfit - r.totalCosts, scale);
        EXPECT_NEAR(r.maxDrawdown->depth, expected.drawdown, 1e-9 * (1.0 + expected.drawdown));
        const RiskFigures f = riskFigures(r);
        EXPECT_NEAR(*f.sharpePerBar, expected.sharpe, 1e-9 * std::abs(expected.sharpe));
        // The equity's last bar is the net profit and the open position's net.
        EXPECT_NEAR(r.equity.back(), r.netProfit + (r.openTrade ? r.openTrade->net() : 0.0), scale);
      }
    }
  }
}

}  // namespace
}  // namespace orlenta
