// Estimation command: the report line by line, the exact fit, non-finite statistics and the refusals.
#include "arima/estimation_report.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "arima/model_error.hpp"
#include "report_fixtures.hpp"
#include "transform/logarithm.hpp"

namespace orlenta::arima {
namespace {

using testing::append;
using testing::arOneDescription;
using testing::arOneParameterTable;
using testing::engineLines;
using testing::kTwentyValues;
using testing::toVector;

using Captured = testing::Captured<EstimationResult>;

Captured estimate(const std::vector<double>& values, const EstimationPanelValues& panel) {
  const RealVector series = toVector(values);
  Captured run;
  run.result =
      runEstimation(panel, {series, static_cast<std::int32_t>(values.size()), "$B$1:$B$20"}, run.report, run.messages);
  return run;
}

EstimationPanelValues arOneWithConstant() {
  EstimationPanelValues panel;
  panel.model.arText = "(1)";
  panel.residualLagsText = "3";
  return panel;
}

TEST(EstimationReport, WritesEveryLineWithColours) {
  const EstimationPanelValues panel = arOneWithConstant();
  const Captured run = estimate(kTwentyValues, panel);

  // The least-squares regression of y(t) on 1 and y(t-1), its standard errors and the
  // correlogram of its residuals, computed independently.
  std::vector<std::string> expected =
      arOneDescription("SORVANE Box-Jenkins ESTIMATION", "ESTIMATION BASED ON EXCEL RANGE : ");
  append(expected, {
                       "STARTING NON-LINEAR ITERATIONS...\n",
                       "ITER#         OLD RSS          NEW RSS         LAMBDA\n",
                   });
  const std::vector<std::string> engine = engineLines(kTwentyValues, panel.model, true);
  ASSERT_FALSE(engine.empty());
  append(expected, engine);
  append(expected, arOneParameterTable("NUMBER OF OBSERVATIONS                  :     20"));
  append(expected, {
                       "",
                       "",
                       "RESIDUALS DIAGNOSTIC CHECKING.",
                       "",
                       "RESIDUALS AUTOCORRELATIONS AND PARTIAL AUTOCORRELATIONS",
                       "",
                       "",
                       "LAG     ACF    STDERR    Q-STAT    PACF    STDERR",
                       "  1    -0.64    0.22      9.63    -0.64     0.22",
                       "  2     0.45    0.30     14.47     0.05     0.22",
                       "  3    -0.18    0.33     15.33     0.21     0.22",
                   });
  testing::expectCompleteReport(run, expected);
  const std::size_t rows = run.report.lines.size() - 3;
  for (std::size_t i = 0; i < run.report.lines.size(); ++i) {
    EXPECT_EQ(run.report.lines[i].colour, i == rows ? ReportColour::red : ReportColour::black) << "line " << i + 1;
  }
  EXPECT_EQ(run.report.colour, ReportColour::black);

  const EstimationResult& r = run.result;
  EXPECT_EQ(r.status, CommandStatus::completed);
  ASSERT_EQ(r.fit.parameters.size(), 2u);
  EXPECT_EQ(r.fit.parameters[0].kind, 'A');
  EXPECT_NEAR(r.fit.parameters[0].value, 0.8126250394861498, 1e-7);
  EXPECT_EQ(r.fit.parameters[1].kind, 'C');
  EXPECT_NEAR(r.fit.parameters[1].value, 2.8170948720649918, 1e-6);
  EXPECT_NEAR(r.fit.rss, 14.349296093503211, 1e-8);
  ASSERT_EQ(r.residuals.size(), 20u);
  EXPECT_EQ(r.residuals[0], 0.0);  // the oldest observation has no predecessor
  EXPECT_NEAR(r.residuals[1], 11.2 - 2.8170948720649918 - 0.8126250394861498 * 10.0, 1e-6);
  EXPECT_EQ(r.residualCorrelogram.size(), 3u);
  std::int32_t iterationLines = 0;
  for (const std::string& line : engine) iterationLines += line.starts_with('\n') ? 0 : 1;
  EXPECT_EQ(r.fit.iterations, iterationLines);
  EXPECT_GE(r.fit.iterations, 1);
  EXPECT_EQ(r.fit.parameters[0].factor, 1);
  EXPECT_EQ(r.fit.parameters[1].factor, 0);
  EXPECT_EQ(r.fit.obsCount, 20);
  EXPECT_EQ(r.fit.extLength, 20);
}

TEST(EstimationReport, TableRowsAndDescriptionVariants) {
  EstimationPanelValues panel;
  panel.model.arText = "(1,2)";
  panel.model.maText = "(1)";
  panel.model.difText = "(1)";
  panel.model.constant = false;
  panel.model.backcastText = "-5";
  panel.residualLagsText = "5";
  const Captured run = estimate(kTwentyValues, panel);
  ASSERT_EQ(run.result.status, CommandStatus::completed);
  const auto texts = run.report.texts();
  EXPECT_EQ(texts[3], "AutoRegressive Factor(s) : (1,2)");
  EXPECT_EQ(texts[4], "Moving Average Factor(s) : (1)");
  EXPECT_EQ(texts[5], "Differencing   Factor(s) : (1)\n");
  EXPECT_EQ(texts[6], "NO CONSTANT. \n");
  EXPECT_EQ(texts[8], "BACK-FORECASTING START : -5\n");
  std::size_t table = 0;
  while (table < texts.size() && texts[table] != "---------     --------          -------        ------   -----")
    ++table;
  ASSERT_LT(table + 4, texts.size());
  EXPECT_EQ(texts[table + 1], "CONSTANT      NOEST");
  EXPECT_EQ(texts[table + 2].substr(0, 6), "AR(1) ");
  EXPECT_EQ(texts[table + 2].substr(texts[table + 2].size() - 7), "      1");
  EXPECT_EQ(texts[table + 3].substr(0, 6), "AR(2) ");
  EXPECT_EQ(texts[table + 3].substr(texts[table + 3].size() - 7), "      2");
  EXPECT_EQ(texts[table + 4].substr(0, 6), "MA(1) ");
  // Without a constant the average is the differenced series' mean.
  EXPECT_NEAR(run.result.fit.average, (16.4 - 10.0) / 19, 1e-12);
  EXPECT_EQ(run.report.lines.back().text.substr(0, 3), "  5");
  EXPECT_EQ(run.result.fit.observationCount, 19);
}

TEST(EstimationReport, ExactFitWritesTheTableThenOneLine) {
  // A constant series and a constant-only model: every residual is the same, so they have no spread.
  EstimationPanelValues panel;
  panel.residualLagsText = "3";
  const Captured run = estimate({4, 4, 4, 4, 4, 4, 4, 4}, panel);
  EXPECT_EQ(run.result.status, CommandStatus::completed);
  EXPECT_TRUE(run.messages.messages.empty());
  EXPECT_FALSE(run.result.residualsHaveSpread);
  EXPECT_TRUE(run.result.residualCorrelogram.empty());
  const auto texts = run.report.texts();
  ASSERT_GE(texts.size(), 4u);
  EXPECT_EQ(texts.back(), noResidualSpreadLine);
  EXPECT_EQ(texts[texts.size() - 4], "NUMBER OF OBSERVATIONS                  :      8");
}

TEST(EstimationReport, NonFiniteStatisticsPrintAsTheFormatterWritesThem) {
  // An AR coefficient the residuals do not depend on (a series of zeros after centring): the fit
  // leaves a singular normal matrix and the table shows what the formatter makes of its values.
  EstimationPanelValues panel;
  panel.model.arText = "(1)";
  panel.model.constant = false;
  panel.residualLagsText = "2";
  const Captured run = estimate({2, 2, 2, 2, 2, 2}, panel);
  const auto texts = run.report.texts();
  std::size_t row = 0;
  while (row < texts.size() && texts[row].rfind("AR(1)", 0) != 0) ++row;
  ASSERT_LT(row, texts.size());
  const ParameterEstimate& ar = run.result.fit.parameters[0];
  EXPECT_FALSE(std::isfinite(ar.tStat) && std::isfinite(ar.stdErr));
  EXPECT_NE(texts[row].find_first_of("NI"), std::string::npos) << texts[row];
}

TEST(EstimationReport, RefusalsBeforeTheFirstLine) {
  struct Case {
    ModelPanelTexts model;
    std::string message;  // empty: any message
  };
  ModelPanelTexts none;
  none.constant = false;
  ModelPanelTexts badBackcast;
  badBackcast.backcastText = "1.5";
  ModelPanelTexts logs;
  logs.logarithm = true;
  ModelPanelTexts badLags;
  badLags.arText = "(0)";
  ModelPanelTexts tooLong;
  tooLong.arText = "(20)";
  const std::vector<Case> cases{
      {none, noParameterMessage},
      {badBackcast, "'1.5' is not a valid integer value"},
      {logs, logFailureMessage},
      {badLags, ""},
      {tooLong, ""},
  };
  for (const Case& c : cases) {
    EstimationPanelValues panel;
    panel.model = c.model;
    std::vector<double> values = kTwentyValues;
    if (c.model.logarithm) values[3] = 0.0;
    const Captured run = estimate(values, panel);
    SCOPED_TRACE(c.model.arText + c.model.backcastText);
    EXPECT_EQ(run.result.status, CommandStatus::refused);
    EXPECT_FALSE(run.result.fitted);
    EXPECT_EQ(run.report.clearCount, 1u);
    EXPECT_TRUE(run.report.lines.empty());
    ASSERT_EQ(run.messages.messages.size(), 1u);
    if (!c.message.empty()) {
      EXPECT_EQ(run.messages.messages[0], c.message);
    }
  }
}

TEST(EstimationReport, ResidualLagsRefusalKeepsTheLinesUpToTheEngine) {
  for (const std::string lags : {"x", "0", "20"}) {
    EstimationPanelValues panel = arOneWithConstant();
    panel.residualLagsText = lags;
    const Captured run = estimate(kTwentyValues, panel);
    SCOPED_TRACE(lags);
    EXPECT_EQ(run.result.status, CommandStatus::refused);
    EXPECT_TRUE(run.result.fitted);
    ASSERT_EQ(run.messages.messages.size(), 1u);
    if (lags == "x") {
      EXPECT_EQ(run.messages.messages[0], "'x' is not a valid integer value");
    } else {
      EXPECT_EQ(run.messages.messages[0], "Residual Lags : the number of lags must be between 1 and 19");
    }
    std::vector<std::string> expected = run.report.texts();
    ASSERT_GE(expected.size(), 11u);
    expected.resize(11);
    append(expected, engineLines(kTwentyValues, panel.model, true));
    EXPECT_EQ(run.report.texts(), expected);
  }
}

}  // namespace
}  // namespace orlenta::arima
