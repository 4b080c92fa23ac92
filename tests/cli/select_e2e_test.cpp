// End-to-end runs of orlenta-batch select: the ranking, the models left out, the best model's
// estimation report, the JSON of every model, and the refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "batch_process.hpp"

namespace orlenta::cli {
namespace {

using testing::runBatchJson;
using testing::runBatchProcess;

const std::string airline = std::string(ORLENTA_TEST_DATA) + "/airline-passengers.csv";
const std::string values10 = std::string(ORLENTA_CLI_TEST_DATA) + "/values10.csv";
const std::vector<std::string> logAirline{"select", airline, "--range", "A2:B145",
                                          "--log",  "--dif", "(1)(12)", "--no-constant"};

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

std::vector<std::string> with(std::vector<std::string> head, const std::vector<std::string>& tail) {
  head.insert(head.end(), tail.begin(), tail.end());
  return head;
}

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::size_t start = 0;
  for (std::size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
    out.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return out;
}

// On the log airline series both criteria pick the airline model, MA (1)(12) without AR.
TEST(BatchSelect, AirlineTextPicksTheAirlineModel) {
  for (const char* criterion : {"aic", "bic"}) {
    const auto r = runBatchProcess(with(logAirline, {"--criterion", criterion, "--top", "3"}));
    ASSERT_EQ(r.status, 0) << r.err;
    const auto l = lines(r.out);
    ASSERT_GT(l.size(), 6u);
    EXPECT_TRUE(
        l[0].starts_with(std::string("ORDER SELECTION BY ") + (criterion[0] == 'a' ? "AIC" : "BIC") + " : 64 MODELS, "))
        << l[0];
    // How the criteria count the parameters: the residual variance too.
    EXPECT_EQ(l[1],
              "AIC = n ln(RSS / n) + 2 (k + 1), BIC = n ln(RSS / n) + (k + 1) ln(n) : n RESIDUALS, K "
              "COEFFICIENTS AND THE RESIDUAL VARIANCE");
    EXPECT_EQ(l[2], "");
    EXPECT_TRUE(l[3].starts_with("RANK  AR")) << l[3];
    // Rank 1 has an empty AR cell and the airline model's MA text.
    EXPECT_TRUE(l[4].starts_with("   1   ")) << l[4];
    EXPECT_TRUE(contains(l[4], "  (1)(12)  ")) << l[4];
    EXPECT_TRUE(l[6].starts_with("   3  ")) << l[6];
    EXPECT_EQ(l[7], "");  // --top 3: three rows
    // Then the estimation report of the best model, as the estimate command writes it from the
    // order selection's starts: the fit that was ranked.
    const auto report = r.out.find("SORVANE Box-Jenkins ESTIMATION\n");
    ASSERT_NE(report, std::string::npos);
    const std::string tail = r.out.substr(report);
    EXPECT_TRUE(contains(tail, "Moving Average Factor(s) : (1)(12)\n"));
    EXPECT_TRUE(contains(tail, "AutoRegressive Factor(s) : \n"));
    EXPECT_TRUE(contains(tail, "NUMBER OF OBSERVATIONS                  :    131\n"));
    EXPECT_TRUE(contains(tail, "\nBEST OF ")) << tail;
    const auto estimate = runBatchProcess({"estimate", airline, "--range", "A2:B145", "--log", "--dif", "(1)(12)",
                                           "--ma", "(1)(12)", "--no-constant", "--start", "auto"});
    EXPECT_EQ(tail, estimate.out);
  }
}

TEST(BatchSelect, JsonListsEveryModel) {
  const auto j = runBatchJson(logAirline);
  EXPECT_EQ(j["command"].get<std::string>(), "select");
  EXPECT_EQ(j["criterion"].get<std::string>(), "aic");
  EXPECT_EQ(j["grid"]["maxAr"].get<double>(), 3);
  EXPECT_EQ(j["grid"]["maxSeasonalMa"].get<double>(), 1);
  EXPECT_EQ(j["grid"]["period"].get<double>(), 12);
  ASSERT_EQ(j["models"].size(), 64u);
  EXPECT_EQ(j["modelCount"].get<double>(), 64);
  EXPECT_FALSE(j["cancelled"].get<bool>());
  EXPECT_EQ(j["ranking"].size() + j["excluded"].size(), 64u);

  // Every model is in the ranking or among the excluded, once; ranks follow the criterion.
  std::set<int> seen;
  double previous = -1e300;
  for (std::size_t i = 0; i < j["ranking"].size(); ++i) {
    const auto& m = j["models"][static_cast<std::size_t>(j["ranking"][i].get<double>())];
    EXPECT_EQ(m["rank"].get<double>(), static_cast<double>(i + 1));
    EXPECT_EQ(m["status"].get<std::string>(), "ranked");
    EXPECT_GE(m["aic"].get<double>(), previous);
    previous = m["aic"].get<double>();
    seen.insert(static_cast<int>(j["ranking"][i].get<double>()));
  }
  for (const auto& index : j["excluded"]) {
    const auto& m = j["models"][static_cast<std::size_t>(index.get<double>())];
    EXPECT_TRUE(m["rank"].is_null());
    EXPECT_NE(m["status"].get<std::string>(), "ranked");
    seen.insert(static_cast<int>(index.get<double>()));
  }
  EXPECT_EQ(seen.size(), 64u);

  const auto& first = j["models"][0];
  EXPECT_EQ(first["ar"].get<std::string>(), "");
  EXPECT_EQ(first["ma"].get<std::string>(), "");
  EXPECT_EQ(first["orders"]["ma"].get<double>(), 0);
  const auto& airlineModel = j["models"][5];  // AR 0, MA 1, seasonal AR 0, seasonal MA 1
  EXPECT_EQ(airlineModel["ma"].get<std::string>(), "(1)(12)");
  EXPECT_EQ(airlineModel["k"].get<double>(), 2);
  EXPECT_EQ(airlineModel["n"].get<double>(), 131);
  EXPECT_EQ(airlineModel["params"].size(), 2u);
  EXPECT_TRUE(airlineModel.contains("q") && airlineModel.contains("qPValue") && airlineModel.contains("bic"));

  EXPECT_EQ(j["best"]["index"].get<double>(), 5);
  EXPECT_EQ(j["best"]["ar"].get<std::string>(), "");
  EXPECT_EQ(j["best"]["ma"].get<std::string>(), "(1)(12)");
  const auto& estimation = j["estimation"];
  EXPECT_EQ(estimation["params"].size(), 2u);
  EXPECT_EQ(estimation["obsCount"].get<double>(), 131);
  EXPECT_EQ(estimation["rss"].get<double>(), airlineModel["rss"].get<double>());  // the fit that was ranked
  EXPECT_EQ(estimation["residuals"].size(), 131u);
  EXPECT_TRUE(estimation.contains("report") && estimation.contains("lags"));
  EXPECT_EQ(j["series"].size(), 144u);
}

TEST(BatchSelect, GridBoundsAndRefusals) {
  // Without a seasonal lag in the differencing there is no seasonal part: (2 + 1) x (1 + 1) models.
  const auto small = runBatchJson({"select", values10, "--max-ar", "2", "--max-ma", "1", "--lags", "4"});
  EXPECT_EQ(small["models"].size(), 6u);
  EXPECT_EQ(small["grid"]["period"].get<double>(), 0);

  struct Case {
    std::vector<std::string> args;
    int status;
    std::string message;
  };
  const std::vector<Case> cases{
      {{"select", values10, "--criterion", "hqc"}, 2, "--criterion: 'hqc' is not aic or bic"},
      {{"select", values10, "--top", "0"}, 2, "--top: the number of models shown must be at least 1"},
      {{"select", values10, "--max-ar", "x"}, 2, "--max-ar: 'x' is not a valid integer value"},
      {{"select", values10, "--ar", "(1)"}, 2, "option '--ar' does not apply to select"},
      {{"select", values10, "--export", "x.xlsx"}, 2, "option '--export' does not apply to select"},
      {{"select", values10, "--max-ar", "-1"}, 2, "Model selection : the largest AR order must be between 0 and 12"},
      {{"select", values10, "--max-ar", "50"}, 2, "Model selection : the largest AR order must be between 0 and 12"},
      {{"select", values10, "--max-ma", "13"}, 2, "Model selection : the largest MA order must be between 0 and 12"},
      {{"select", values10, "--max-sar", "-2"}, 2, "seasonal AR order must be between 0 and 12"},
      {{"select", values10, "--max-sma", "1"}, 2, "Model selection : seasonal orders need a seasonal period"},
      {{"select", values10, "--period", "1", "--max-sar", "1"}, 2, "the seasonal period must be at least 2"},
      {{"select", values10, "--period", "12", "--max-ar", "12", "--max-ma", "12", "--max-sar", "12", "--max-sma", "12"},
       2,
       "Model selection : the grid holds 28561 models; at most 10000"},
      {{"select", values10, "--period", "x"}, 2, "--period: 'x' is not a valid integer value"},
      {{"select", values10, "--lags", "0"}, 2, "--lags: the number of lags must be at least 1, not 0"},
      {{"select", values10, "--backcast", "x"}, 2, "--backcast: 'x'"},
      {{"select", values10, "--backcast", "100001"}, 2, "--backcast: the back-forecast length must be between"},
      {{"select", values10, "--progress=1"}, 2, "option '--progress' takes no value"},
      {{"select", values10, "--start", "auto"}, 2, "option '--start' does not apply to select"},
      {{"estimate", values10, "--start", "best"}, 2, "--start: 'best' is not fixed or auto"},
      {{"estimate", values10, "--ar", "(1)", "--start", "auto", "--method", "ml"},
       2,
       "'--start auto' needs --method css"},
      {{"select", values10, "--max-ar", "9"}, 1, "Model selection : "},  // the data: too few observations
  };
  for (const auto& c : cases) {
    const auto r = runBatchProcess(c.args);
    EXPECT_EQ(r.status, c.status) << c.message;
    EXPECT_TRUE(contains(r.err, c.message)) << r.err;
    EXPECT_TRUE(r.out.empty()) << r.out;
  }

  const auto help = runBatchProcess({"select", "--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_TRUE(contains(help.out, "--max-sar P") && contains(help.out, "--criterion C"));
  EXPECT_TRUE(contains(help.out, "AIC = n ln(RSS/n) + 2(k+1)")) << help.out;
  EXPECT_TRUE(contains(help.out, "--progress")) << help.out;
  EXPECT_TRUE(contains(runBatchProcess({"estimate", "--help"}).out, "--start S")) << help.out;
  EXPECT_TRUE(contains(runBatchProcess({"--help"}).out, "  select  "));
}

// White noise after differencing: the model without parameters is ranked first (RSS the sum of
// squares of the differenced series, k = 0), and there is no estimation report to print.
TEST(BatchSelect, TheModelWithoutParametersCanBeTheBest) {
  const std::string noise = std::string(ORLENTA_CLI_TEST_DATA) + "/random_walk.csv";
  const std::vector<std::string> args{"select",   noise, "--dif",    "(1)", "--no-constant",
                                      "--max-ar", "1",   "--max-ma", "1"};
  const auto r = runBatchProcess(args);
  ASSERT_EQ(r.status, 0) << r.err;
  const auto l = lines(r.out);
  ASSERT_GT(l.size(), 4u);
  EXPECT_TRUE(l[4].starts_with("   1  ") && !contains(l[4], "(")) << l[4];  // no AR, no MA
  EXPECT_TRUE(contains(r.out, "THE BEST MODEL HAS NO PARAMETER")) << r.out;
  EXPECT_FALSE(contains(r.out, "ESTIMATION BASED ON"));
  const auto j = runBatchJson(args);
  EXPECT_EQ(j["best"]["index"].get<double>(), 0);
  EXPECT_TRUE(j["estimation"].is_null());
  const auto& none = j["models"][0];
  EXPECT_EQ(none["k"].get<double>(), 0);
  EXPECT_EQ(none["rank"].get<double>(), 1);
  EXPECT_NEAR(none["aic"].get<double>(), 99 * std::log(none["rss"].get<double>() / 99) + 2, 1e-9);
}

// estimate --start auto says which start won and fits no worse than the 0.1 start; --start fixed
// is the default report, byte for byte.
TEST(BatchSelect, EstimateFromTheAutomaticStart) {
  const std::string www = std::string(ORLENTA_TEST_DATA) + "/internet-usage.csv";
  const std::vector<std::string> model{"estimate",      www,    "--range", "A2:B101", "--dif", "(1)",
                                       "--no-constant", "--ar", "(1,2,3)", "--ma",    "(1,2)"};
  const auto fixed = runBatchJson(model);
  const auto automatic = runBatchJson(with(model, {"--start", "auto"}));
  EXPECT_LE(automatic["rss"].get<double>(), fixed["rss"].get<double>());
  const auto text = runBatchProcess(with(model, {"--start", "auto"}));
  EXPECT_TRUE(contains(text.out, "CONDITIONAL LEAST SQUARES.\n\nBEST OF ")) << text.out;
  EXPECT_TRUE(contains(text.out, " START")) << text.out;
  EXPECT_EQ(runBatchProcess(with(model, {"--start", "fixed"})).out, runBatchProcess(model).out);
}

// --progress on a stderr that is not a terminal: the model count at once, then whole lines.
TEST(BatchSelect, ProgressLinesForALog) {
  const auto r = runBatchProcess(with(logAirline, {"--progress"}));
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(r.err.starts_with("Fitting 64 models after 0 s\n")) << r.err;
  EXPECT_FALSE(contains(r.err, "\r"));
  EXPECT_TRUE(runBatchProcess(logAirline).err.empty());
}

}  // namespace
}  // namespace orlenta::cli
