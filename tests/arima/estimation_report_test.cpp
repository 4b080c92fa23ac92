// Estimation command: the report line by line, the exact fit, non-finite statistics and the refusals.
#include "arima/reports/estimation_report.hpp"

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
using testing::arOneEngineLines;
using testing::arOneParameterTable;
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

  // The least-squares regression of y(t) on 1 and y(t-1), its standard errors, the iteration
  // log written out on that linear model and the correlogram of its residuals, computed
  // independently (reference_numbers.hpp).
  std::vector<std::string> expected =
      arOneDescription("SORVANE Box-Jenkins ESTIMATION", "ESTIMATION BASED ON EXCEL RANGE : ");
  append(expected, {
                       "STARTING NON-LINEAR ITERATIONS...\n",
                       "ITER#         OLD RSS          NEW RSS         LAMBDA\n",
                   });
  append(expected, arOneEngineLines());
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
  // The fit stops at a relative change of the sum of squares below 1e-6, after an undamped
  // step on a linear model: 1e-7 on the coefficients.
  EXPECT_NEAR(r.fit.parameters[0].value, reference::twentyPhi, 1e-7);
  EXPECT_EQ(r.fit.parameters[1].kind, 'C');
  EXPECT_NEAR(r.fit.parameters[1].value, reference::twentyConstant, 1e-6);
  EXPECT_NEAR(r.fit.rss, reference::twentyRss, 1e-8);
  ASSERT_EQ(r.residuals.size(), 20u);
  EXPECT_EQ(r.residuals[0], 0.0);  // the oldest observation has no predecessor
  EXPECT_NEAR(r.residuals[1], 11.2 - reference::twentyConstant - reference::twentyPhi * 10.0, 1e-6);
  EXPECT_EQ(r.residualCorrelogram.size(), 3u);
  EXPECT_EQ(r.fit.iterations, static_cast<std::int32_t>(reference::twentyIterationLines.size()));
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
  // y(t) = 3 + 0.5·y(t-1) exactly: the residuals are rounding noise, not a correlogram.
  EstimationPanelValues panel = arOneWithConstant();
  const Captured run = estimate({10, 8, 7, 6.5, 6.25, 6.125, 6.0625, 6.03125}, panel);
  EXPECT_EQ(run.result.status, CommandStatus::completed);
  EXPECT_TRUE(run.messages.messages.empty());
  EXPECT_FALSE(run.result.residualsHaveSpread);
  EXPECT_TRUE(run.result.residualCorrelogram.empty());
  EXPECT_NEAR(run.result.fit.parameters[0].value, 0.5, 1e-9);
  EXPECT_NEAR(run.result.fit.parameters[1].value, 3.0, 1e-8);
  const auto texts = run.report.texts();
  ASSERT_GE(texts.size(), 4u);
  EXPECT_EQ(texts.back(), noResidualSpreadLine);
  EXPECT_EQ(texts[texts.size() - 4], "NUMBER OF OBSERVATIONS                  :      8");
}

TEST(EstimationReport, RootOnOrInsideTheUnitCircleIsReported) {
  // Five values and an MA(1) with constant: the conditional fit leaves θ far outside (-1, 1).
  EstimationPanelValues panel;
  panel.model.maText = "(1)";
  panel.residualLagsText = "1";
  const Captured run = estimate({5, 1, 6, 2, 7}, panel);
  ASSERT_EQ(run.result.status, CommandStatus::completed);
  EXPECT_GT(std::fabs(run.result.fit.parameters[0].value), 1.0);
  EXPECT_FALSE(run.result.fit.maInvertible);
  EXPECT_TRUE(run.result.fit.arStationary);
  const auto texts = run.report.texts();
  std::size_t count = 0;
  while (count < texts.size() && !texts[count].starts_with("NUMBER OF OBSERVATIONS")) ++count;
  ASSERT_LT(count + 1, texts.size());
  EXPECT_EQ(texts[count + 1], "WARNING : THE MA PART IS NOT INVERTIBLE (A ROOT ON OR INSIDE THE UNIT CIRCLE).");
  // A sound fit has no such line.
  const Captured sound = estimate(kTwentyValues, arOneWithConstant());
  for (const std::string& line : sound.report.texts()) EXPECT_FALSE(line.starts_with("WARNING")) << line;
}

TEST(EstimationReport, RefusalsBeforeTheFirstLine) {
  struct Case {
    ModelPanelTexts model;
    std::string message;         // empty: any message
    std::vector<double> values;  // empty: kTwentyValues
  };
  ModelPanelTexts none;
  none.constant = false;
  ModelPanelTexts badBackcast;
  badBackcast.backcastText = "1.5";
  ModelPanelTexts logs;
  logs.logarithm = true;
  std::vector<double> withZero = kTwentyValues;
  withZero[3] = 0.0;
  ModelPanelTexts badLags;
  badLags.arText = "(0)";
  ModelPanelTexts tooLong;
  tooLong.arText = "(20)";
  ModelPanelTexts oneLeft;
  oneLeft.difText = "(19)";
  ModelPanelTexts arWithConstant;
  arWithConstant.arText = "(1)";
  ModelPanelTexts maAlone;
  maAlone.maText = "(1)";
  maAlone.constant = false;
  ModelPanelTexts differencedMa;
  differencedMa.difText = "(1)";
  differencedMa.maText = "(1)";
  const std::vector<double> equal(20, 4.0);
  std::vector<double> linear;
  for (int i = 0; i < 20; ++i) linear.push_back(3.0 + 2.0 * i);
  const std::vector<Case> cases{
      {none, noParameterMessage, {}},
      {badBackcast, "'1.5' is not a valid integer value", {}},
      {logs, logFailureMessage, withZero},
      {badLags, "", {}},
      {tooLong, "", {}},
      {oneLeft, "Box DIF : the differencing leaves fewer than 2 observations of the 20", {}},
      // A series (or differenced series) of equal values has nothing to fit.
      {arWithConstant, noSpreadModelMessage, equal},
      {maAlone, noSpreadModelMessage, equal},
      {differencedMa, noSpreadModelMessage, linear},
  };
  for (const Case& c : cases) {
    EstimationPanelValues panel;
    panel.model = c.model;
    const Captured run = estimate(c.values.empty() ? kTwentyValues : c.values, panel);
    SCOPED_TRACE(c.model.arText + c.model.difText + c.model.maText + c.model.backcastText);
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
    append(expected, testing::arOneEngineLines());
    EXPECT_EQ(run.report.texts(), expected);
  }
}

}  // namespace
}  // namespace orlenta::arima
