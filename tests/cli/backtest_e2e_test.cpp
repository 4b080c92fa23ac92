// End-to-end runs of the indicator commands' back-test report and walk-forward: after the dialog's
// lines in the text, beside the existing keys in the JSON.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "batch_process.hpp"

namespace orlenta::cli {
namespace {

using nlohmann::json;
using testing::runBatchJson;
using testing::runBatchProcess;

const std::string prices = std::string(ORLENTA_CLI_TEST_DATA) + "/dates_prices.csv";
const std::string values10 = std::string(ORLENTA_CLI_TEST_DATA) + "/values10.csv";

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The report's totals agree with its trades and equity, and with the graphed run's profit.
void expectConsistentReport(const nlohmann::json& j) {
  const auto& b = j["backtest"];
  EXPECT_EQ(b["totalProfit"].get<double>(), j["profit"].get<double>());  // the profit routine's sum, bit for bit
  EXPECT_EQ(b["trades"].size(), static_cast<std::size_t>(b["tradeCount"].get<double>()));
  EXPECT_EQ(b["winners"].get<double>() + b["losers"].get<double>() <= b["tradeCount"].get<double>(), true);
  EXPECT_EQ(b["equity"].size(), static_cast<std::size_t>(b["lastPosition"].get<double>() - b["firstPosition"].get<double>() + 1));
  EXPECT_EQ(b["lastPosition"].get<double>(), j["nobs"].get<double>());
  double sum = 0.0;
  for (const auto& t : b["trades"]) sum += t["result"].get<double>();
  EXPECT_EQ(sum, b["totalProfit"].get<double>());
  const double open = b["openTrade"].is_null() ? 0.0 : b["openTrade"]["result"].get<double>();
  EXPECT_NEAR(b["equity"].back().get<double>(), b["totalProfit"].get<double>() + open, 1e-9);
  // The keys the commands wrote before are all still there.
  for (const char* key : {"parameters", "profit", "title", "lines", "series", "values", "messages"}) {
    EXPECT_TRUE(j.contains(key)) << key;
  }
}

TEST(BatchBacktest, ReportFollowsTheDialogLines) {
  const std::vector<std::vector<std::string>> commands{
      {"movavg", prices, "--range", "A2:B61", "--first", "3", "--second", "8"},
      {"rsi", prices, "--range", "A2:B61", "--length", "5", "--top", "65", "--bottom", "35"},
      {"macd", prices, "--range", "A2:B61", "--first", "4", "--second", "9", "--envelope", "3"},
  };
  for (const auto& args : commands) {
    const auto j = runBatchJson(args);
    expectConsistentReport(j);
    EXPECT_FALSE(j.contains("walkForward"));

    const auto r = runBatchProcess(args);
    ASSERT_EQ(r.status, 0) << r.err;
    // The title line exactly as before, then an empty line and the report.
    const std::string head = j["title"].get<std::string>() + "\n\nBACK-TEST REPORT : positions ";
    EXPECT_TRUE(r.out.starts_with(head)) << r.out;
    EXPECT_TRUE(contains(r.out, "\nTrades               : " +
                                    std::to_string(static_cast<int>(j["backtest"]["tradeCount"].get<double>())) + "\n"));
    EXPECT_TRUE(contains(r.out, "\nOpen Position        : "));
  }

  // A run without any trade: none where a figure has no value.
  const auto flat = runBatchJson({"movavg", values10, "--first", "9", "--second", "10"});
  EXPECT_EQ(flat["backtest"]["tradeCount"].get<double>(), 0);
  EXPECT_TRUE(flat["backtest"]["winRate"].is_null());
  EXPECT_TRUE(flat["backtest"]["profitFactor"].is_null());
  const auto flatText = runBatchProcess({"movavg", values10, "--first", "9", "--second", "10"});
  EXPECT_TRUE(contains(flatText.out, "\nWin Rate             : none\n")) << flatText.out;

  // With --series the CSV still comes last, after an empty line.
  const auto series = runBatchProcess({"movavg", prices, "--range", "A2:B61", "--series"});
  EXPECT_TRUE(contains(series.out, "\nOpen Position        : ")) << series.out;
  EXPECT_TRUE(contains(series.out, "\n\nDate,OBSY,XMA1,XMA2\n43831,103.77,"));
}

TEST(BatchBacktest, WalkForwardOverTheSearchRanges) {
  const std::vector<std::string> args{"movavg",   prices,           "--range",    "A2:B61",      "--search",
                                      "2:6,5:12", "--walk-forward", "3:anchored", "--in-sample", "70"};
  const auto j = runBatchJson(args);
  ASSERT_TRUE(j.contains("search"));
  expectConsistentReport(j);
  const auto& w = j["walkForward"];
  EXPECT_EQ(w["windowCount"].get<double>(), 3);
  EXPECT_TRUE(w["anchored"].get<bool>());
  EXPECT_EQ(w["inSamplePercent"].get<double>(), 70);
  EXPECT_EQ(w["ranges"][1][1].get<double>(), 12);
  ASSERT_EQ(w["windows"].size(), 3u);
  double outOfSample = 0.0;
  double next = w["windows"][0]["outOfSampleFirst"].get<double>();
  for (const auto& window : w["windows"]) {
    EXPECT_EQ(window["inSampleFirst"].get<double>(), 1);  // anchored
    EXPECT_EQ(window["outOfSampleFirst"].get<double>(), window["inSampleLast"].get<double>() + 1);
    EXPECT_EQ(window["outOfSampleFirst"].get<double>(), next);  // no gap, no overlap
    next = window["outOfSampleLast"].get<double>() + 1;
    outOfSample += window["outOfSampleProfit"].get<double>();
    if (!window["best"].is_null()) {
      EXPECT_GE(window["best"]["first"].get<double>(), 2);
      EXPECT_LE(window["best"]["second"].get<double>(), 12);
    }
  }
  EXPECT_EQ(next, 61);
  EXPECT_NEAR(w["outOfSampleProfit"].get<double>(), outOfSample, 1e-9);
  EXPECT_EQ(w["equityFirstPosition"].get<double>(), w["windows"][0]["outOfSampleFirst"].get<double>());
  EXPECT_EQ(w["equity"].size(), static_cast<std::size_t>(61 - w["equityFirstPosition"].get<double>()));
  EXPECT_EQ(w["announced"].get<double>(), 3 * 40);
  EXPECT_FALSE(w["cancelled"].get<bool>());

  const auto text = runBatchProcess(args);
  ASSERT_EQ(text.status, 0) << text.err;
  const auto at = text.out.find("\n\nWALK-FORWARD : 3 windows, anchored, in-sample 70 %\nWindow  In-Sample  ");
  ASSERT_NE(at, std::string::npos) << text.out;
  EXPECT_LT(text.out.find("BACK-TEST REPORT"), at);
  EXPECT_TRUE(contains(text.out.substr(at), "\nTotal ")) << text.out;

  // Without --search the dialog's default ranges are walked forward, rolling, 80 % in-sample.
  const auto rsi = runBatchJson({"rsi", prices, "--range", "A2:B61", "--walk-forward", "2"});
  EXPECT_FALSE(rsi.contains("search"));
  EXPECT_FALSE(rsi["walkForward"]["anchored"].get<bool>());
  EXPECT_EQ(rsi["walkForward"]["inSamplePercent"].get<double>(), 80);
  EXPECT_EQ(rsi["walkForward"]["ranges"][0][0].get<double>(), 7);
  EXPECT_EQ(rsi["walkForward"]["windows"].size(), 2u);
}

TEST(BatchBacktest, WalkForwardRefusals) {
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string message;
  };
  const std::vector<Case> cases{
      {{"movavg", prices, "--walk-forward", "3:sideways"}, 2, "is not K, K:anchored or K:rolling"},
      {{"movavg", prices, "--in-sample", "50"}, 2, "option '--in-sample' needs --walk-forward"},
      {{"macd", prices, "--walk-forward", "x"}, 2, "--walk-forward: 'x' is not a valid integer value"},
      {{"select", prices, "--walk-forward", "2"}, 2, "option '--walk-forward' does not apply to select"},
      {{"movavg", prices, "--walk-forward", "0"}, 2, "--walk-forward: the number of windows must be at least 1"},
      {{"movavg", prices, "--walk-forward", "2", "--in-sample", "100"}, 2,
       "--in-sample: the in-sample share must be above 0 and below 100 percent"},
      // The default ranges reach length 35: too long for the in-sample parts of 60 positions in 5.
      {{"movavg", prices, "--walk-forward", "5"}, 1, "in-sample part"},
  };
  for (const auto& c : cases) {
    const auto r = runBatchProcess(c.args);
    EXPECT_EQ(r.status, c.status) << c.message;
    EXPECT_TRUE(contains(r.err, c.message)) << r.err;
  }
  const auto j = runBatchJson({"movavg", prices, "--walk-forward", "5"}, 1);
  EXPECT_TRUE(contains(j["error"].get<std::string>(), "in-sample part"));
}

}  // namespace
}  // namespace orlenta::cli
