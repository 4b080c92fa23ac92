// --method ml and css-ml of estimate, forecast and select: the report and JSON name the method and
// carry the exact likelihood, AIC and BIC; the default keeps the conditional fit.
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <sstream>

#include "cli/batch_run.hpp"

namespace orlenta::cli {
namespace {

const std::string airline = std::string(ORLENTA_TEST_DATA) + "/airline-passengers.csv";

nlohmann::json run(std::vector<std::string> args) {
  std::ostringstream out, err;
  args.emplace_back("--json");
  EXPECT_EQ(runBatch(args, out, err, false), exitSuccess) << err.str();
  return nlohmann::json::parse(out.str());
}

std::vector<std::string> airlineModel(const char* command) {
  return {command, airline, "--range", "A2:B145", "--log", "--dif", "(1)(12)", "--ma", "(1)(12)", "--no-constant"};
}

bool reportHas(const nlohmann::json& doc, const std::string& line) {
  for (const auto& l : doc["report"]) {
    if (l["text"].get<std::string>() == line) return true;
  }
  return false;
}

TEST(ExactMethodRun, EstimateAndForecastNameTheMethodAndCarryTheLikelihood) {
  for (const char* method : {"ml", "css-ml"}) {
    SCOPED_TRACE(method);
    auto args = airlineModel("estimate");
    args.insert(args.end(), {"--method", method, "--lags", "3"});
    const auto doc = run(args);
    EXPECT_EQ(doc["method"].get<std::string>(), method);
    // R's arima(method = "ML") on the differenced log series: log L 244.696487, AIC -483.392974.
    EXPECT_NEAR(doc["logLikelihood"].get<double>(), 244.696487, 1e-6);
    EXPECT_NEAR(doc["aic"].get<double>(), -483.392974, 1e-5);
    EXPECT_NEAR(doc["bic"].get<double>(), -483.392974 + 3 * (std::log(131.0) - 2), 1e-5);
    EXPECT_NEAR(doc["params"][0]["value"].get<double>(), 0.401823, 1e-5);
    EXPECT_NEAR(doc["params"][0]["se"].get<double>(), 0.0896444, 1e-6);
    EXPECT_TRUE(reportHas(doc, std::string(method) == "ml"
                                   ? "EXACT MAXIMUM LIKELIHOOD.\n"
                                   : "EXACT MAXIMUM LIKELIHOOD, STARTED FROM CONDITIONAL LEAST SQUARES.\n"));
    EXPECT_TRUE(reportHas(doc, "LOG-LIKELIHOOD                          : 244.696487"));
  }
  // The conditional fit, the default, has none of these keys.
  const auto css = run(airlineModel("estimate"));
  EXPECT_FALSE(css.contains("method"));
  EXPECT_FALSE(css.contains("logLikelihood"));

  auto args = airlineModel("forecast");
  args.insert(args.end(), {"--method", "css-ml", "--horizon", "3"});
  const auto doc = run(args);
  EXPECT_EQ(doc["method"].get<std::string>(), "css-ml");
  ASSERT_EQ(doc["forecasts"].size(), 3u);
  // R's predict at the ML estimates, on the log scale 6.11018564877.
  EXPECT_NEAR(doc["forecasts"][0]["forecast"].get<double>(), std::exp(6.11018564877), 1e-3);
  // The standard error is σ̂ of the exact fit: R's predict on the undifferenced series takes its σ²
  // from the likelihood with the diffuse start approximated (2.3e-5 apart here).
  EXPECT_NEAR(std::log(doc["forecasts"][0]["stderr"].get<double>()), 0.0367156466, 0.0367 * 5e-5);
}

TEST(ExactMethodRun, SelectRanksByTheExactCriterion) {
  const auto doc = run({"select", airline, "--range", "A2:B145", "--log", "--dif", "(1)(12)", "--no-constant",
                        "--max-ar", "1", "--max-ma", "1", "--method", "ml", "--lags", "3"});
  EXPECT_EQ(doc["method"].get<std::string>(), "ml");
  const auto& models = doc["models"];
  double previous = -INFINITY;
  for (const auto& index : doc["ranking"]) {
    const auto& m = models[index.get<std::size_t>()];
    const double aic = m["aic"].get<double>();
    EXPECT_GE(aic, previous);
    previous = aic;
  }
  // The airline model itself: its exact AIC.
  for (const auto& m : models) {
    if (m["ar"].is_string() && m["ar"].get<std::string>().empty() && m["ma"] == "(1)(12)") {
      EXPECT_NEAR(m["aic"].get<double>(), -483.392974, 1e-5);
    }
  }
  EXPECT_EQ(doc["estimation"]["method"].get<std::string>(), "ml");
}

}  // namespace
}  // namespace orlenta::cli
