// The batch tool run in-process: what depends on the terminal, and the JSON document's shape.
#include "cli/batch_run.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

namespace orlenta::cli {
namespace {

const std::string airline = std::string(ORLENTA_TEST_DATA) + "/airline-passengers.csv";

TEST(BatchRun, RedRowsAreColouredOnlyOnATerminal) {
  const std::vector<std::string> args{"identify", airline, "--range", "A2:B145", "--lags", "3"};
  for (const bool terminal : {true, false}) {
    std::ostringstream out, err;
    ASSERT_EQ(runBatch(args, out, err, terminal), exitSuccess) << err.str();
    // Every lag of the undifferenced series is significant: all three rows are red.
    const std::string text = out.str();
    EXPECT_EQ(text.find("\x1b[31m  1 ") != std::string::npos, terminal) << text;
    EXPECT_EQ(text.find("\x1b[31m  3 ") != std::string::npos, terminal);
    EXPECT_NE(text.find("  2    "), std::string::npos);
  }
}

TEST(BatchRun, JsonIsOneDocumentWithTheCommonKeys) {
  std::ostringstream out, err;
  const std::vector<std::string> args{"estimate", airline, "--range", "A2:B145", "--ar", "(1)", "--json"};
  ASSERT_EQ(runBatch(args, out, err, true), exitSuccess) << err.str();
  EXPECT_EQ(out.str().find("\x1b["), std::string::npos);
  auto doc = nlohmann::json::parse(out.str());
  for (const char* key : {"command", "nobs", "columnCount", "series", "messages", "status", "params", "average", "rss",
                          "variance", "obsCount", "extLength", "residuals", "iterations", "lags", "report"}) {
    EXPECT_TRUE(doc.contains(key)) << key;
  }
  ASSERT_EQ(doc["params"].size(), 2u);
  EXPECT_EQ(doc["params"][0]["kind"].get<std::string>(), "AR");
  EXPECT_EQ(doc["params"][1]["kind"].get<std::string>(), "CONSTANT");
  EXPECT_EQ(doc["params"][1]["factor"].get<double>(), 0);
  EXPECT_EQ(doc["obsCount"].get<double>(), 144);
  EXPECT_EQ(doc["residuals"].size(), 144u);
  // The average is the constant over (1 - phi).
  EXPECT_NEAR(doc["average"].get<double>(),
              doc["params"][1]["value"].get<double>() / (1 - doc["params"][0]["value"].get<double>()), 1e-9);
}

// A cancel flag raised during a long search: the progress shows on the terminal's stream and is
// cleared, the best so far is kept and marked as stopped, nothing is graphed, and the run fails.
TEST(BatchRun, CancelStopsALongSearchThatShowsItsProgress) {
  struct Case {
    std::vector<std::string> args;
    const char* doneLine;  // the dialog's end of search, not shown for a stopped one
  };
  const std::vector<Case> cases{
      {{"rsi", airline, "--range", "A2:B145", "--search", "2:144,1:100000,1:100000"}, "Done..."},
      {{"macd", airline, "--range", "A2:B145", "--search", "1:10000,1:10000,1:10000", "--json"}, nullptr},
  };
  for (const auto& c : cases) {
    std::atomic<bool> cancel{false};
    std::ostringstream out, err, progress;
    const RunTerminal terminal{.progress = &progress, .cancel = &cancel};
    std::thread stop([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(1200));
      cancel = true;
    });
    const int status = runBatch(c.args, out, err, terminal);
    stop.join();
    EXPECT_EQ(status, exitAnalysisStopped) << err.str();
    const std::string shown = progress.str();
    EXPECT_TRUE(shown.starts_with("\rSearching: ")) << shown;
    EXPECT_NE(shown.find(" tests ("), std::string::npos) << shown;
    EXPECT_TRUE(shown.ends_with("\r\x1b[K")) << shown;
    EXPECT_TRUE(err.str().starts_with("Search stopped after ")) << err.str();
    if (c.doneLine != nullptr) {
      EXPECT_EQ(out.str().find(c.doneLine), std::string::npos) << out.str();
      EXPECT_NE(out.str().find("\nProfits and Losses : "), std::string::npos) << out.str();
      EXPECT_TRUE(out.str().ends_with("0000 tests\n")) << out.str();
    } else {
      auto doc = nlohmann::json::parse(out.str());
      EXPECT_TRUE(doc["search"]["stopped"].get<bool>());
      EXPECT_LT(doc["search"]["tests"].get<double>(), doc["search"]["announced"].get<double>());
      EXPECT_TRUE(doc["error"].get<std::string>().starts_with("Search stopped after "));
      EXPECT_FALSE(doc.contains("parameters"));
      EXPECT_FALSE(doc.contains("lines"));
    }
  }
}

}  // namespace
}  // namespace orlenta::cli
