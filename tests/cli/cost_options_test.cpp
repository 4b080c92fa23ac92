#include "cli/cost_options.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orlenta::cli {
namespace {

ParseResult parse(const std::vector<std::string>& args) { return parseCommandLine(args); }

TEST(CostOptions, DefaultsChangeNothing) {
  const auto r = parse({"movavg", "f.csv"});
  ASSERT_EQ(r.kind, ParseResult::Kind::run);
  EXPECT_EQ(r.options.indicator.backtest, app::BacktestSettings{});
  EXPECT_TRUE(r.options.indicator.backtest.objective.plainProfit());
}

TEST(CostOptions, CommissionSlippageObjectiveMinimumAndPeriods) {
  const auto r = parse({"rsi", "f.csv", "--commission", "0.1%", "--slippage=0.25", "--objective", "sharpe",
                        "--min-trades", "12", "--periods-per-year", "252", "--search"});
  ASSERT_EQ(r.kind, ParseResult::Kind::run) << r.error;
  const app::BacktestSettings& b = r.options.indicator.backtest;
  EXPECT_EQ(b.objective.costs, (TradingCosts{0.1, true, 0.25}));
  EXPECT_EQ(b.objective.kind, ObjectiveKind::sharpe);
  EXPECT_EQ(b.objective.minTrades, 12);
  EXPECT_EQ(b.periodsPerYear, 252.0);
  const auto points = parse({"macd", "f.csv", "--commission", "2", "--objective", "factor", "--walk-forward", "3"});
  EXPECT_EQ(points.options.indicator.backtest.objective.costs, (TradingCosts{2.0, false, 0.0}));
  EXPECT_EQ(points.options.indicator.backtest.objective.kind, ObjectiveKind::factor);
}

TEST(CostOptions, UsageErrors) {
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"movavg", "f.csv", "--commission", "-1"}, "--commission: '-1' is not a number of 0 or more"},
      {{"movavg", "f.csv", "--commission", "x%"}, "--commission: 'x' is not a valid floating point value"},
      {{"movavg", "f.csv", "--slippage", "-0.5"}, "--slippage: '-0.5' is not a number of 0 or more"},
      {{"movavg", "f.csv", "--objective", "gain"}, "--objective: 'gain' is not profit, net, sharpe or factor"},
      {{"movavg", "f.csv", "--min-trades", "-3"}, "--min-trades: the minimum number of trades must be 0 or more"},
      {{"movavg", "f.csv", "--periods-per-year", "0"}, "--periods-per-year: '0' is not a number above 0"},
      {{"identify", "f.csv", "--commission", "1"}, "option '--commission' does not apply to identify"},
      {{"movavg", "f.csv", "--objective", "net"}, "option '--objective' needs --search or --walk-forward"},
      {{"rsi", "f.csv", "--min-trades", "4"}, "option '--min-trades' needs --search or --walk-forward"},
  };
  for (const auto& [args, message] : cases) {
    const auto r = parse(args);
    EXPECT_EQ(r.kind, ParseResult::Kind::usageError) << message;
    EXPECT_EQ(r.error, message);
  }
}

}  // namespace
}  // namespace orlenta::cli
