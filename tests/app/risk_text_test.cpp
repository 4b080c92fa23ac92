/*
 * Checks how often a year a series is sampled and the wording of the backtest and walk-forward
 * reports. The first test feeds short date lists to the frequency detection, then an undated
 * workspace to the function that also accepts a setting. The second fills a report by hand,
 * without running a backtest, so its figures must agree with each other for the expected text to
 * add up.
 */
#include "app/risk_text.hpp"

#include <gtest/gtest.h>

#include <string>

#include "app/backtest_settings.hpp"
#include "toolkit/text/civil_date.hpp"

namespace orlenta::app {
namespace {

double serial(int year, int month, int day) { return static_cast<double>(text::serialOfCivilDate(year, month, day)); }

TEST(BacktestSettings, PeriodsPerYearFromRegularDates) {
  struct Case {
    const char* name;
    std::vector<double> dates;
    std::optional<double> periods;
    const char* source;
  };
  // Weekly dates give 365.25 / 7, about 52.18 periods, and weekdays 365.25 * 5 / 7, about 260.89.
  // Going from Friday to Tuesday leaves out a Monday, so that list is not regular and gives no
  // value, as does a single date, which has no step.
  const Case cases[] = {
      {"monthly", {serial(2020, 1, 31), serial(2020, 2, 29), serial(2020, 3, 31)}, 12.0, "monthly dates"},
      {"quarterly", {serial(2020, 1, 1), serial(2020, 4, 1), serial(2020, 7, 1)}, 4.0, "dates every 3 months"},
      {"weekly", {serial(2020, 1, 6), serial(2020, 1, 13), serial(2020, 1, 20)}, 365.25 / 7, "dates every 7 days"},
      // Friday, Monday, Tuesday: every weekday.
      {"weekdays", {serial(2021, 1, 1), serial(2021, 1, 4), serial(2021, 1, 5)}, 365.25 * 5 / 7, "weekday dates"},
      {"a weekday skipped", {serial(2021, 1, 1), serial(2021, 1, 5), serial(2021, 1, 6)}, std::nullopt, ""},
      {"one date", {serial(2021, 1, 1)}, std::nullopt, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto p = periodsPerYearOfDates(c.dates);
    // Fatal, because the lines below dereference both optionals.
    ASSERT_EQ(p.has_value(), c.periods.has_value());
    if (!p) continue;
    EXPECT_DOUBLE_EQ(p->value, *c.periods);
    EXPECT_EQ(p->source, c.source);
  }
  Workspace undated;
  // Without dates the setting decides: 52 is taken as given, no setting leaves the result empty,
  // and zero is refused by an exception.
  EXPECT_EQ(periodsPerYear(undated, 52.0)->source, "setting");
  EXPECT_FALSE(periodsPerYear(undated, std::nullopt));
  EXPECT_THROW(periodsPerYear(undated, 0.0), InvalidArgument);
}

TEST(RiskText, CostsAndBenchmarkSections) {
  BacktestReport r;
  r.firstPosition = 1;
  r.lastPosition = 4;
  // One side costs 0.5 + 0.25 = 0.75 points. The closed trades' 4.50 is therefore six sides, or
  // three trades, and -5 - 4.5 gives the net -9.5.
  r.costs = {0.5, false, 0.25};
  r.totalProfit = -5;
  r.totalCosts = 4.5;
  r.netProfit = -9.5;
  r.openTrade = Trade{4, 4, 1, 13, 13, 0, 0.75};
  r.benchmark = Trade{1, 4, 1, 10, 13, 3, 0.75};
  // The last equity is the net profit plus the open position after its entry side: -9.5 - 0.75 =
  // -10.25. Less the benchmark's 3 - 0.75 = 2.25, that gives the -12.50 of the final line.
  r.equity = {-0.75, -4.25, -6.75, -10.25};
  r.benchmarkEquity = {-0.75, 1.25, 0.25, 2.25};
  const std::string text = backtestDetailsText(r, riskFigures(r), std::nullopt, {});
  EXPECT_TRUE(text.starts_with(
      "\nCOSTS : commission 0.50 points and slippage 0.25 points per side; a closed trade pays two sides, a reversal "
      "two, the open position its entry side\n"
      "Closed Trades Profit before Costs  : -5.00\n"
      "Costs of Closed Trades             : 4.50\n"
      "Net Closed Trades Profit           : -9.50\n"
      "Open Position after its Entry Side : -0.75 (entry side 0.75)\n"
      "\nBENCHMARK : buy and hold over positions 1 to 4\n"
      "Bought at                  : 10.00 on 1\n"
      "Marked at                  : 13.00 on 4\n"
      "Buy and Hold before Costs  : 3.00\n"
      "Entry Side                 : 0.75\n"
      "Buy and Hold after Costs   : 2.25\n"
      "Strategy less Buy and Hold : -12.50\n"))
      << text;
  EXPECT_NE(text.find("Periods per Year             : none (no regular dates: give periods per year)\n"),
            std::string::npos);
  EXPECT_EQ(text.find("YEARS"), std::string::npos);

  EXPECT_EQ(walkForwardObjectiveText({}, {}), "");
  // The true flag turns the commission into a percentage of the price, while slippage stays in
  // points.
  EXPECT_EQ(walkForwardObjectiveText({ObjectiveKind::factor, 4, {0.1, true, 0.0}}, {}),
            "In-sample objective : Profit Factor after costs, at least 4 closed trades\n"
            "COSTS : commission 0.10 % of the price traded and slippage 0.00 points per side; a closed trade pays two "
            "sides, a reversal two, the open position its entry side; the profits are after costs\n");
}

}  // namespace
}  // namespace orlenta::app
