#include "arima/marquardt.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "arima/constant_term.hpp"
#include "arima/residual_filter.hpp"
#include "arima/series_preparation.hpp"
#include "tests/arima/reference_numbers.hpp"
#include "tests/arima/test_series.hpp"

namespace orlenta::arima {
namespace {

using testing::logAirline;
using testing::preparedModel;
using testing::toVector;

struct Fit {
  ArimaModel model;
  RealMatrix covariance;
  RecordingReportSink report;
  FitStatus status = FitStatus::ok;
};

Fit fit(const RealVector& y, const ModelPanelTexts& panel, bool print = true) {
  Fit result;
  result.model = preparedModel(y, panel);
  allocRealMatrix(result.covariance, result.model.paramCount, result.model.paramCount);
  result.status = marquardtFit(result.model, result.covariance, print, result.report);
  return result;
}

const std::string rssSettledLine = "\nRELATIVE CHANGE IN SQRT(OBJECTIVE FUNCTION) LESS THAN 1.0000E-006";
const std::string paramsSettledLine = "\nCONVERGENCE DUE TO CHANGE IN PARAMETERS LESS THAN 1.0000E-006";

TEST(MarquardtFit, AirlineModelMatchesConditionalSumOfSquaresReference) {
  Fit f = fit(logAirline(), {.difText = "(1)(12)", .maText = "(1)(12)", .constant = false});
  EXPECT_EQ(f.status, FitStatus::ok);
  EXPECT_EQ(f.model.obsCount, 131);
  EXPECT_EQ(f.model.extLength, 131);
  EXPECT_EQ(f.model.centre, 0.0);  // no drift: the differenced series as it is
  EXPECT_NEAR(f.model.params[1].value, reference::airlineTheta, reference::coefficientTolerance);
  EXPECT_NEAR(f.model.params[2].value, reference::airlineSeasonalTheta, reference::coefficientTolerance);
  EXPECT_NEAR(f.model.rss, reference::airlineRss, reference::airlineRssTolerance);
  // Iteration lines, then the settling line(s).
  ASSERT_GE(f.report.lines.size(), 2u);
  EXPECT_EQ(f.report.lines[0].text.substr(0, 11), "    1      ");
  EXPECT_EQ(f.report.lines[0].text.size(), 11u + 12 + 4 + 12 + 3 + 12);
  EXPECT_EQ(f.report.lines[0].text.substr(f.report.lines[0].text.size() - 12), "      0.0000");
  const std::string& last = f.report.lines.back().text;
  EXPECT_TRUE(last == rssSettledLine || last == paramsSettledLine) << last;
  // Standard errors of the report come from the inverse normal matrix.
  const double variance = f.model.rss / f.model.obsCount;
  EXPECT_GT(f.covariance(1, 1) * variance, 0.0);
  EXPECT_LT(std::sqrt(f.covariance(1, 1) * variance), 0.2);
}

TEST(MarquardtFit, BackForecastingReachesTheTabledUnconditionalEstimates) {
  Fit f =
      fit(logAirline(), {.difText = "(1)(12)", .maText = "(1)(12)", .constant = false, .backcastText = "26"}, false);
  EXPECT_EQ(f.status, FitStatus::ok);
  EXPECT_NEAR(f.model.params[1].value, reference::airlineUnconditionalTheta, reference::tabledTolerance);
  EXPECT_NEAR(f.model.params[2].value, reference::airlineUnconditionalSeasonalTheta, reference::tabledTolerance);
  EXPECT_GT(f.model.extLength, f.model.obsCount);
  // Silent: only the closing lines.
  for (const auto& line : f.report.lines) EXPECT_EQ(line.text.front(), '\n') << line.text;
}

TEST(MarquardtFit, AustralianResidentsWithoutDrift) {
  const RealVector y = toVector(testing::readDataColumn("australian-residents.csv", 1));
  Fit f = fit(y, {.difText = "(1)", .maText = "(1)", .constant = false}, false);
  EXPECT_EQ(f.status, FitStatus::ok);
  EXPECT_NEAR(f.model.params[1].value, reference::austresTheta, reference::austresThetaTolerance);
  EXPECT_NEAR(f.model.rss / reference::austresRss, 1.0, reference::austresRssRelativeTolerance);
}

TEST(MarquardtFit, ResidualsAreThoseOfTheReturnedParameters) {
  Fit f = fit(logAirline(),
              {.arText = "(1)", .difText = "(1)(12)", .maText = "(12)", .constant = true, .backcastText = "13"});
  ArimaModel check = makeArimaModel(logAirline(), 144);
  prepareArimaModel(
      check, testing::definitionOf(
                 {.arText = "(1)", .difText = "(1)(12)", .maText = "(12)", .constant = true, .backcastText = "13"}));
  for (std::int32_t i = 1; i <= check.paramCount; ++i) check.params[i].value = f.model.params[i].value;
  check.extLength = f.model.extLength;
  filterResiduals(check, check.residuals);
  EXPECT_DOUBLE_EQ(check.rss, f.model.rss);
}

TEST(MarquardtFit, CoefficientWithoutEffectIsSingular) {
  // A centred constant series: no coefficient changes the residuals, the normal matrix is zero.
  RealVector y = toVector(std::vector<double>(30, 5.0));
  Fit f = fit(y, {.arText = "(1)", .constant = false});
  EXPECT_EQ(f.status, FitStatus::singular);
  ASSERT_EQ(f.report.lines.size(), 2u);
  // The first solve failed: the line repeats the old sum of squares.
  EXPECT_EQ(f.report.lines[0].text, "    1            0.0000          0.0000         0.0000");
  EXPECT_EQ(f.report.lines[1].text, fitFailedLine);
  // The filter was run again at the returned value, not at the last perturbed one.
  EXPECT_EQ(f.model.params[1].value, 0.1);
  EXPECT_EQ(f.model.armaPoly[1], 0.1);
}

TEST(MarquardtFit, StartingAtTheMinimumRejectsEveryTrialUntilLambdaOverflows) {
  ArimaModel model = makeArimaModel(toVector({1, 2, 3, 4}), 4);
  prepareArimaModel(model, testing::definitionOf({.constant = true}));
  model.params[1].value = 0.0;  // the constant of the centred series at its minimum: no step helps
  RealMatrix covariance;
  allocRealMatrix(covariance, 1, 1);
  RecordingReportSink report;
  EXPECT_EQ(marquardtFit(model, covariance, true, report), FitStatus::lambdaOverflow);
  ASSERT_EQ(report.lines.size(), 3u);
  EXPECT_EQ(report.lines[0].text.substr(0, 5), "    1");
  EXPECT_EQ(report.lines[1].text, fitFailedLine);
  EXPECT_EQ(report.lines[2].text, rssSettledLine);  // the step after a rejection never settles parameters
  EXPECT_EQ(model.params[1].value, 0.0);
  EXPECT_EQ(constantTerm(model), 2.5);
  EXPECT_EQ(model.rss, 5.0);
}

TEST(MarquardtFit, SettledWithoutAFitIsAFailure) {
  // Five values, AR (1,2) with constant: three residuals for three parameters. The iterations
  // settle on a sum of squares at rounding level, but the standard errors are not finite.
  Fit f = fit(toVector({0, 2, 0, 1, 0}), {.arText = "(1,2)"});
  EXPECT_EQ(f.status, FitStatus::notConverged);
  ASSERT_FALSE(f.report.lines.empty());
  EXPECT_EQ(f.report.lines.back().text, fitFailedLine);
  for (const auto& line : f.report.lines) {
    EXPECT_NE(line.text, rssSettledLine);
    EXPECT_NE(line.text, paramsSettledLine);
  }
}

TEST(MarquardtFit, ExactFitSettles) {
  RealVector y = toVector({5, 5, 5, 5, 5, 5});
  Fit f = fit(y, {.constant = true});
  EXPECT_EQ(f.status, FitStatus::ok);
  EXPECT_DOUBLE_EQ(constantTerm(f.model), 5.0);
  // The centred series is 0; the constant of the centred series falls to rounding level.
  EXPECT_LT(f.model.rss, 1e-40);
  EXPECT_EQ(f.report.lines.back().text, paramsSettledLine);
}

TEST(MarquardtFit, ParameterAtZeroGetsAStep) {
  RealVector y = logAirline();
  ArimaModel model = makeArimaModel(y, 144);
  prepareArimaModel(model, testing::definitionOf({.difText = "(1)(12)", .maText = "(1)(12)", .constant = false}));
  model.params[1].value = 0.0;
  model.params[2].value = 0.0;
  RealMatrix covariance;
  allocRealMatrix(covariance, 2, 2);
  RecordingReportSink report;
  EXPECT_EQ(marquardtFit(model, covariance, false, report), FitStatus::ok);
  EXPECT_NEAR(model.params[1].value, reference::airlineTheta, reference::coefficientTolerance);
  EXPECT_NEAR(model.params[2].value, reference::airlineSeasonalTheta, reference::coefficientTolerance);
}

TEST(MarquardtFit, DecimalSeparatorOfTheUser) {
  RealVector y = toVector({5, 5, 5, 5, 5, 5});
  ArimaModel model = makeArimaModel(y, 6);
  prepareArimaModel(model, testing::definitionOf({.constant = true}));
  RealMatrix covariance;
  allocRealMatrix(covariance, 1, 1);
  RecordingReportSink report;
  text::LocaleSettings settings;
  settings.decimalSeparator = ',';
  marquardtFit(model, covariance, true, report, settings);
  EXPECT_EQ(report.lines.back().text, "\nCONVERGENCE DUE TO CHANGE IN PARAMETERS LESS THAN 1,0000E-006");
  EXPECT_NE(report.lines[0].text.find(','), std::string::npos);
}

}  // namespace
}  // namespace orlenta::arima
