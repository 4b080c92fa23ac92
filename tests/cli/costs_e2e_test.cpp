// End-to-end runs of the indicator commands with costs, a search objective and the risk figures.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "batch_process.hpp"

namespace orlenta::cli {
namespace {

using testing::runBatchJson;
using testing::runBatchProcess;

const std::string prices = std::string(ORLENTA_CLI_TEST_DATA) + "/dates_prices.csv";
const std::string dax = std::string(ORLENTA_TEST_DATA) + "/dax-close.csv";

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(BatchCosts, TheReportShowsGrossCostsNetBenchmarkAndRisk) {
  const std::vector<std::string> args{"movavg",     dax,   "--commission",       "1",
                                      "--slippage", "0.5", "--periods-per-year", "252"};
  const auto j = runBatchJson(args);
  const auto& b = j["backtest"];
  const double trades = b["tradeCount"].get<double>();
  ASSERT_GT(trades, 5);
  // "PAST PROFIT" is the profit before costs; a closed trade pays two sides of 1.5 points.
  EXPECT_EQ(b["totalProfit"].get<double>(), j["profit"].get<double>());
  EXPECT_NEAR(b["totalCosts"].get<double>(), trades * 3.0, 1e-9);
  EXPECT_NEAR(b["netProfit"].get<double>(), b["totalProfit"].get<double>() - b["totalCosts"].get<double>(), 1e-6);
  EXPECT_EQ(b["costs"]["commission"].get<double>(), 1.0);
  EXPECT_FALSE(b["costs"]["commissionInPercent"].get<bool>());
  EXPECT_EQ(b["openTrade"]["costs"].get<double>(), 1.5);
  EXPECT_EQ(b["benchmark"]["direction"].get<double>(), 1);
  EXPECT_EQ(b["benchmarkEquity"].size(), b["equity"].size());
  EXPECT_EQ(b["risk"]["periodsPerYear"].get<double>(), 252.0);
  EXPECT_EQ(b["risk"]["periodsSource"].get<std::string>(), "setting");
  EXPECT_NEAR(b["risk"]["sharpeAnnualised"].get<double>(), b["risk"]["sharpePerBar"].get<double>() * std::sqrt(252.0),
              1e-12);
  EXPECT_TRUE(b["risk"]["years"].empty());  // the sample has no dates

  const auto r = runBatchProcess(args);
  ASSERT_EQ(r.status, 0) << r.err;
  for (const char* line :
       {"trade figures and drawdown after costs\n", "\nCOSTS : commission 1.00 points and slippage",
        "\nNet Closed Trades Profit           : ", "\nBENCHMARK : buy and hold over positions 30 to 1860\n",
        "\nRISK FIGURES : ", "standard deviations of the sample (n - 1)", "no risk-free rate",
        "\nPeriods per Year             : 252 (setting)\n"})
    EXPECT_TRUE(contains(r.out, line)) << line << "\n" << r.out;
}

TEST(BatchCosts, DatedSeriesGiveTheirPeriodsAndYears) {
  const auto j = runBatchJson({"rsi", prices, "--range", "A2:B61", "--length", "5", "--commission", "0.1%"});
  const auto& risk = j["backtest"]["risk"];
  EXPECT_EQ(risk["periodsSource"].get<std::string>(), "daily dates");
  EXPECT_DOUBLE_EQ(risk["periodsPerYear"].get<double>(), 365.25);
  ASSERT_EQ(risk["years"].size(), 1u);
  EXPECT_EQ(risk["years"][0]["year"].get<double>(), 2020);
}

TEST(BatchCosts, SearchObjectiveAndWalkForward) {
  const std::vector<std::string> args{"movavg",      dax,      "--search",     "2:12,5:30", "--commission",   "2",
                                      "--objective", "sharpe", "--min-trades", "10",        "--walk-forward", "3"};
  const auto j = runBatchJson(args);
  const auto& s = j["search"];
  EXPECT_EQ(s["objective"].get<std::string>(), "sharpe");
  EXPECT_EQ(s["minTrades"].get<double>(), 10);
  EXPECT_TRUE(s["bestProfit"].is_null());
  ASSERT_TRUE(s["bestValue"].is_number());
  // The graphed best has at least the trades asked for and the Sharpe ratio the search found.
  EXPECT_GE(j["backtest"]["tradeCount"].get<double>(), 10);
  EXPECT_NEAR(j["backtest"]["risk"]["sharpePerBar"].get<double>(), s["bestValue"].get<double>(), 1e-9);
  const auto& w = j["walkForward"];
  EXPECT_EQ(w["objective"].get<std::string>(), "sharpe");
  EXPECT_EQ(w["costs"]["commission"].get<double>(), 2.0);
  double out = 0;
  for (const auto& window : w["windows"]) out += window["outOfSampleProfit"].get<double>();
  EXPECT_NEAR(out, w["outOfSampleProfit"].get<double>(), 1e-6);

  const auto r = runBatchProcess(args);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(contains(r.out, "Objective : Sharpe Ratio per Bar after costs, at least 10 closed trades\n")) << r.out;
  EXPECT_TRUE(contains(r.out, "In-sample objective : Sharpe Ratio per Bar after costs, at least 10 closed trades\n"));
}

// Without costs and with the profit objective the search and its label are the dialog's.
TEST(BatchCosts, DefaultsKeepTheSearch) {
  const auto plain = runBatchJson({"movavg", dax, "--search", "2:12,5:30"});
  const auto named =
      runBatchJson({"movavg", dax, "--search", "2:12,5:30", "--objective", "profit", "--commission", "0"});
  EXPECT_EQ(named["search"]["best"], plain["search"]["best"]);
  EXPECT_EQ(named["search"]["bestProfit"], plain["search"]["bestProfit"]);
  EXPECT_EQ(named["search"]["label"], plain["search"]["label"]);
  EXPECT_EQ(named["backtest"]["netProfit"], plain["backtest"]["totalProfit"]);
}

}  // namespace
}  // namespace orlenta::cli
