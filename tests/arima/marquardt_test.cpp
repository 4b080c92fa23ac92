#include "arima/marquardt.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "arima/residual_filter.hpp"
#include "arima/series_preparation.hpp"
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
  FitStatus status = fitOk;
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

// Reference: R 4.x, stats::arima(z, order = c(0,0,1), seasonal = list(order = c(0,0,1), period = 12),
// include.mean = FALSE, method = "CSS") on z = the centred (1)(12)-differenced log airline
// passengers (tests/arima/reference/airline_css.R); MA signs flipped to the 1 - θB convention.
TEST(MarquardtFit, AirlineModelMatchesConditionalSumOfSquaresReference) {
  Fit f = fit(logAirline(), {.difText = "(1)(12)", .maText = "(1)(12)", .constant = false});
  EXPECT_EQ(f.status, fitOk);
  EXPECT_EQ(f.model.obsCount, 131);
  EXPECT_EQ(f.model.extLength, 131);
  EXPECT_NEAR(f.model.params[1].value, 0.377573, 1e-4);
  EXPECT_NEAR(f.model.params[2].value, 0.572847, 1e-4);
  EXPECT_NEAR(f.model.rss, 0.181906, 1e-4);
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

TEST(MarquardtFit, BackForecastingMovesTowardsTheUnconditionalEstimates) {
  Fit f =
      fit(logAirline(), {.difText = "(1)(12)", .maText = "(1)(12)", .constant = false, .backcastText = "26"}, false);
  EXPECT_EQ(f.status, fitOk);
  const double theta = f.model.params[1].value;
  const double seasonal = f.model.params[2].value;
  EXPECT_LT(std::fabs(theta - 0.40), std::fabs(0.377573 - 0.40)) << theta;
  EXPECT_LT(std::fabs(seasonal - 0.61), std::fabs(0.572847 - 0.61)) << seasonal;
  EXPECT_GT(f.model.extLength, f.model.obsCount);
  // Silent: only the closing lines.
  for (const auto& line : f.report.lines) EXPECT_EQ(line.text.front(), '\n') << line.text;
}

TEST(MarquardtFit, ResidualsAreThoseOfTheReturnedParameters) {
  Fit f = fit(logAirline(),
              {.arText = "(1)", .difText = "(1)(12)", .maText = "(12)", .constant = true, .backcastText = "13"});
  ArimaModel check = makeArimaModel(logAirline(), 144);
  prepareArimaModel(check,
                    {.arText = "(1)", .difText = "(1)(12)", .maText = "(12)", .constant = true, .backcastText = "13"});
  for (std::int32_t i = 1; i <= check.paramCount; ++i) check.params[i].value = f.model.params[i].value;
  check.extLength = f.model.extLength;
  filterResiduals(check, check.residuals);
  EXPECT_DOUBLE_EQ(check.rss, f.model.rss);
}

TEST(MarquardtFit, CoefficientWithoutEffectIsSingular) {
  // A centred constant series: no coefficient changes the residuals, the normal matrix is zero.
  RealVector y = toVector(std::vector<double>(30, 5.0));
  Fit f = fit(y, {.arText = "(1)", .constant = false});
  EXPECT_EQ(f.status, fitSingular);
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
  prepareArimaModel(model, {.constant = true});
  model.params[1].value = 2.5;  // the mean: no step can lower the sum of squares
  RealMatrix covariance;
  allocRealMatrix(covariance, 1, 1);
  RecordingReportSink report;
  EXPECT_EQ(marquardtFit(model, covariance, true, report), fitLambdaOverflow);
  ASSERT_EQ(report.lines.size(), 3u);
  EXPECT_EQ(report.lines[0].text.substr(0, 5), "    1");
  EXPECT_EQ(report.lines[1].text, fitFailedLine);
  EXPECT_EQ(report.lines[2].text, rssSettledLine);  // the step after a rejection never settles parameters
  EXPECT_EQ(model.params[1].value, 2.5);
  EXPECT_EQ(model.rss, 5.0);
}

TEST(MarquardtFit, ExactFitSettles) {
  RealVector y = toVector({5, 5, 5, 5, 5, 5});
  Fit f = fit(y, {.constant = true});
  EXPECT_EQ(f.status, fitOk);
  EXPECT_DOUBLE_EQ(f.model.params[1].value, 5.0);
  EXPECT_EQ(f.model.rss, 0.0);
  EXPECT_EQ(f.report.lines.back().text, paramsSettledLine);
  EXPECT_EQ(f.report.lines[f.report.lines.size() - 2].text, rssSettledLine);
}

TEST(MarquardtFit, ParameterAtZeroGetsAStep) {
  RealVector y = logAirline();
  ArimaModel model = makeArimaModel(y, 144);
  prepareArimaModel(model, {.difText = "(1)(12)", .maText = "(1)(12)", .constant = false});
  model.params[1].value = 0.0;
  model.params[2].value = 0.0;
  RealMatrix covariance;
  allocRealMatrix(covariance, 2, 2);
  RecordingReportSink report;
  EXPECT_EQ(marquardtFit(model, covariance, false, report), fitOk);
  EXPECT_NEAR(model.params[1].value, 0.377573, 1e-4);
  EXPECT_NEAR(model.params[2].value, 0.572847, 1e-4);
}

TEST(MarquardtFit, DecimalSeparatorOfTheUser) {
  RealVector y = toVector({5, 5, 5, 5, 5, 5});
  ArimaModel model = makeArimaModel(y, 6);
  prepareArimaModel(model, {.constant = true});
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
