// The batch tool run in-process: what depends on the terminal, and the JSON document's shape.
#include "cli/batch_run.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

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

}  // namespace
}  // namespace orlenta::cli
