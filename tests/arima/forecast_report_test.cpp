// Forecasting command: the report line by line, the forecast level and differencing, origins,
// horizons, logarithms and the refusals.
#include "arima/reports/forecast_report.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "arima/model_error.hpp"
#include "reference_numbers.hpp"
#include "report_fixtures.hpp"
#include "transform/logarithm.hpp"

namespace orlenta::arima {
namespace {

using testing::append;
using testing::arOneDescription;
using testing::arOneParameterTable;
using testing::kTwentyValues;
using testing::toVector;

using Captured = testing::Captured<ForecastResult>;

Captured forecast(const std::vector<double>& values, const ForecastPanelValues& panel,
                  const ModelPanelTexts& estimation = {}) {
  const RealVector series = toVector(values);
  Captured run;
  run.result = runForecast(panel, estimation, {series, static_cast<std::int32_t>(values.size()), "$B$1:$B$20"},
                           run.report, run.messages);
  return run;
}

ForecastPanelValues panelFor(const std::string& ar, const std::string& dif, const std::string& horizon,
                             const std::string& origin, bool constant = true) {
  ForecastPanelValues panel;
  panel.model.arText = ar;
  panel.model.difText = dif;
  panel.model.constant = constant;
  panel.horizonText = horizon;
  panel.originText = origin;
  return panel;
}

TEST(ForecastReport, WritesEveryLine) {
  const ForecastPanelValues panel = panelFor("(1)", "", "4", "20");
  const Captured run = forecast(kTwentyValues, panel);
  // AR(1) with constant: f[1] = c + φ·y(20), then f[h] = c + φ·f[h-1]; SE[h] = sd·√(1 + φ² + …).
  std::vector<std::string> expected =
      arOneDescription("SORVANE Box-Jenkins FORECASTING", "ANALYSIS BASED ON EXCEL RANGE : ");
  append(expected, {reference::twentySettlingLine});
  append(expected, {"FORECASTS USING THE FOLLOWING MODEL.\n"});
  append(expected, arOneParameterTable("NUMBER OF OBSERVATIONS (EFFECTIVE)      :     20"));
  append(expected, {
                       "",
                       "",
                       "FORECASTS RANGE     21  TO     24",
                       "",
                       "CASE      LOWER                     UPPER      ACTUAL",
                       " No       BOUND       FORECAST      BOUND      IF KNOWN     STDERR",
                       "",
                       "  21      14.4840       16.1441       17.8043   UNKNOWN       0.8470",
                       "  22      13.7970       15.9362       18.0755   UNKNOWN       1.0914",
                       "  23      13.3635       15.7673       18.1711   UNKNOWN       1.2264",
                       "  24      13.0664       15.6300       18.1936   UNKNOWN       1.3079",
                   });
  testing::expectCompleteReport(run, expected);

  const ForecastResult& r = run.result;
  EXPECT_EQ(r.status, CommandStatus::completed);
  ASSERT_EQ(r.rows.size(), 4u);
  ASSERT_EQ(r.psiWeights.size(), 4u);
  const double phi = r.fit.parameters[0].value;
  EXPECT_NEAR(r.psiWeights[1], phi * phi, 1e-12);
  EXPECT_NEAR(r.rows[1].stdErr, r.fit.standardDeviation * std::sqrt(1 + phi * phi), 1e-12);
  EXPECT_FALSE(r.rows[0].actual.has_value());
}

TEST(ForecastReport, AirlineModelAgreesWithR) {
  const std::vector<double> values = testing::readDataColumn("airline-passengers.csv", 1);
  ForecastPanelValues panel = panelFor("", "(1)(12)", "12", "144", false);
  panel.model.maText = "(1)(12)";
  panel.model.logarithm = true;
  const Captured run = forecast(values, panel);
  ASSERT_EQ(run.result.status, CommandStatus::completed);
  ASSERT_EQ(run.result.rows.size(), 12u);
  const double firstStdErr = std::log(run.result.rows[0].stdErr);
  const auto& rForecasts = reference::airlineKalmanForecasts;
  const auto& rStdErr = reference::airlineKalmanStdErr;
  for (std::size_t h = 0; h < 12; ++h) {
    const ForecastRow& row = run.result.rows[h];
    EXPECT_NEAR(row.forecast / rForecasts[h], 1.0, reference::airlineForecastRelativeTolerance) << "h = " << h + 1;
    EXPECT_NEAR(std::log(row.stdErr) / firstStdErr, rStdErr[h] / rStdErr[0], reference::airlineStdErrRatioTolerance)
        << "h = " << h + 1;
  }
}

TEST(ForecastReport, AccidentalDeathsWithoutDriftAgreeWithR) {
  // No constant on a differenced series: no drift, the recursion's level is 0.
  const std::vector<double> values = testing::readDataColumn("us-accidental-deaths.csv", 1);
  ForecastPanelValues panel = panelFor("", "(1)(12)", "24", "72", false);
  panel.model.maText = "(1)(12)";
  const Captured run = forecast(values, panel);
  ASSERT_EQ(run.result.status, CommandStatus::completed) << run.result.message;
  ASSERT_EQ(run.result.fit.parameters.size(), 2u);
  EXPECT_NEAR(run.result.fit.parameters[0].value, reference::deathsTheta, reference::coefficientTolerance);
  EXPECT_NEAR(run.result.fit.parameters[1].value, reference::deathsSeasonalTheta, reference::coefficientTolerance);
  ASSERT_EQ(run.result.rows.size(), 24u);
  for (std::size_t h = 0; h < 24; ++h) {
    const double f = run.result.rows[h].forecast;
    EXPECT_NEAR(f / reference::deathsConditionalForecasts[h], 1.0, reference::deathsConditionalRelativeTolerance)
        << "h = " << h + 1;
    EXPECT_NEAR(f / reference::deathsKalmanForecasts[h], 1.0, reference::deathsKalmanRelativeTolerance)
        << "h = " << h + 1;
  }
}

TEST(ForecastReport, EarlierOriginShowsTheActualValues) {
  const Captured run = forecast(kTwentyValues, panelFor("(1)", "", "3", "18"));
  const auto texts = run.report.texts();
  ASSERT_GE(texts.size(), 4u);
  EXPECT_EQ(texts[texts.size() - 8], "FORECASTS RANGE     19  TO     21");
  EXPECT_EQ(texts[texts.size() - 3], "  19      14.0776       15.7378       17.3980    15.2000       0.8470");
  EXPECT_EQ(texts[texts.size() - 2], "  20      13.4668       15.6061       17.7453    16.4000       1.0914");
  EXPECT_EQ(texts[texts.size() - 1], "  21      13.0952       15.4990       17.9028   UNKNOWN       1.2264");
  EXPECT_EQ(run.result.modelOrigin, 18);
}

TEST(ForecastReport, LevelWithoutConstantKeepsTheMean) {
  // Fitted on the centred series, so the recursion's level is (1 − φ)·mean (not 0).
  const Captured run = forecast(kTwentyValues, panelFor("(1)", "", "2", "20", false));
  ASSERT_EQ(run.result.status, CommandStatus::completed);
  const double phi = run.result.fit.parameters[0].value;
  const double mean = run.result.fit.average;
  const double f1 = (1 - phi) * mean + phi * 16.4;
  EXPECT_NEAR(run.result.rows[0].forecast, f1, 1e-12);
  EXPECT_NEAR(run.result.rows[1].forecast, (1 - phi) * mean + phi * f1, 1e-12);
}

TEST(ForecastReport, DifferencingWithOneConstant) {
  // (1 − B) with a constant: f[h] = y(T) + h·c and SE[h] = sd·√h.
  const Captured run = forecast(kTwentyValues, panelFor("", "(1)", "3", "20"));
  ASSERT_EQ(run.result.status, CommandStatus::completed);
  const double c = run.result.fit.parameters[0].value;
  EXPECT_NEAR(c, (16.4 - 10.0) / 19, 1e-9);
  for (int h = 1; h <= 3; ++h) {
    EXPECT_NEAR(run.result.rows[h - 1].forecast, 16.4 + h * c, 1e-9);
    EXPECT_NEAR(run.result.rows[h - 1].stdErr, run.result.fit.standardDeviation * std::sqrt(h), 1e-12);
  }
}

TEST(ForecastReport, DifferencingGroupIsAProductOfItsLags) {
  // The group (1,12) is (1 − B)(1 − B^12): with a constant c and no AR or MA term the first
  // forecasts are c + y(T) + y(T − 11) − y(T − 12), then c + f1 + y(T − 10) − y(T − 11) (the
  // single operator 1 − B − B^12 would give c + y(T) + y(T − 11)).
  const double pattern[12] = {3, -1, 4, 1, -5, 9, 2, -6, 5, 3, -5, 8};
  std::vector<double> values;
  for (int t = 1; t <= 40; ++t) values.push_back(100 + 0.5 * t + pattern[t % 12] + 0.3 * std::sin(1.7 * t));
  const Captured run = forecast(values, panelFor("", "(1,12)", "2", "30"));
  ASSERT_EQ(run.result.status, CommandStatus::completed) << run.result.message;
  EXPECT_EQ(run.result.modelOrigin, 30 - 13);
  ASSERT_EQ(run.result.rows.size(), 2u);
  const double c = run.result.fit.parameters[0].value;
  const auto y = [&](int t) { return values[static_cast<std::size_t>(t - 1)]; };
  const double f1 = c + y(30) + y(19) - y(18);
  EXPECT_NEAR(run.result.rows[0].forecast, f1, 1e-9);
  EXPECT_NEAR(run.result.rows[1].forecast, c + f1 + y(20) - y(19), 1e-9);
  EXPECT_EQ(run.result.rows[0].caseNumber, 31);
}

TEST(ForecastReport, LogarithmsTransformBack) {
  ForecastPanelValues panel = panelFor("", "(1)", "2", "19");
  panel.model.logarithm = true;
  const Captured run = forecast(kTwentyValues, panel);
  ASSERT_EQ(run.result.status, CommandStatus::completed);
  const auto texts = run.report.texts();
  EXPECT_EQ(texts[7], "TRANSFORMATION : LOG \n");
  const double c = run.result.fit.parameters[0].value;
  EXPECT_NEAR(c, (std::log(16.4) - std::log(10.0)) / 19, 1e-9);
  const double sd = run.result.fit.standardDeviation;
  const ForecastRow& row = run.result.rows[0];
  const double f = std::log(15.2) + c;
  EXPECT_NEAR(row.forecast, std::exp(f), 1e-9);
  EXPECT_NEAR(row.lower, std::exp(f - 1.96 * sd), 1e-9);
  EXPECT_NEAR(row.upper, std::exp(f + 1.96 * sd), 1e-9);
  EXPECT_NEAR(row.stdErr, std::exp(sd), 1e-12);
  ASSERT_TRUE(row.actual.has_value());
  EXPECT_EQ(*row.actual, 16.4);  // the untransformed observation
  EXPECT_NE(texts[texts.size() - 2].find("16.4000"), std::string::npos);
  EXPECT_NE(texts.back().find("UNKNOWN"), std::string::npos);
}

TEST(ForecastReport, LateOriginForecastsFromTheEnd) {
  const Captured atEnd = forecast(kTwentyValues, panelFor("(1)", "", "3", "20"));
  const Captured late = forecast(kTwentyValues, panelFor("(1)", "", "3", "25"));
  ASSERT_EQ(late.result.status, CommandStatus::completed);
  EXPECT_EQ(late.result.modelOrigin, 20);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(late.result.rows[i].caseNumber, 26 + static_cast<std::int64_t>(i));
    EXPECT_EQ(late.result.rows[i].forecast, atEnd.result.rows[i].forecast);
    EXPECT_FALSE(late.result.rows[i].actual.has_value());
  }
  EXPECT_EQ(late.report.texts()[late.report.lines.size() - 8], "FORECASTS RANGE     26  TO     28");
}

TEST(ForecastReport, NoRowsForANonPositiveHorizon) {
  for (const auto& [horizon, range] : std::vector<std::pair<std::string, std::string>>{
           {"0", "FORECASTS RANGE     21  TO     20"}, {"-3", "FORECASTS RANGE     21  TO     17"}}) {
    const Captured run = forecast(kTwentyValues, panelFor("(1)", "", horizon, "20"));
    const auto texts = run.report.texts();
    ASSERT_GE(texts.size(), 5u);
    EXPECT_EQ(texts[texts.size() - 5], range);
    EXPECT_EQ(texts.back(), "");
    EXPECT_TRUE(run.result.rows.empty());
    EXPECT_TRUE(run.messages.messages.empty());
  }
}

TEST(ForecastReport, ModelFromTheEstimationPanelIsTheOneDescribed) {
  ForecastPanelValues panel = panelFor("(2)", "(1)", "2", "20");
  panel.useLastEstimated = true;
  ModelPanelTexts estimation;
  estimation.arText = "(1)";
  estimation.backcastText = "3";
  const Captured run = forecast(kTwentyValues, panel, estimation);
  ASSERT_EQ(run.result.status, CommandStatus::completed);
  const auto texts = run.report.texts();
  EXPECT_EQ(texts[3], "AutoRegressive Factor(s) : (1)");
  EXPECT_EQ(texts[5], "Differencing   Factor(s) : \n");
  EXPECT_EQ(texts[8], "BACK-FORECASTING START : -3\n");
  ASSERT_EQ(run.result.fit.parameters.size(), 2u);
  EXPECT_EQ(run.result.fit.parameters[0].lag, 1);
}

TEST(ForecastReport, RefusalsBeforeTheFirstLine) {
  struct Case {
    ForecastPanelValues panel;
    std::string message;
  };
  ForecastPanelValues logs = panelFor("(1)", "", "2", "20");
  logs.model.logarithm = true;
  const std::vector<Case> cases{
      {panelFor("", "", "12", "20", false), noParameterMessage},
      {panelFor("(1)", "", "100001", "20"), "Number of forecasts : at most 100000 forecasts"},
      {panelFor("(1)", "(1)", "5", "2"), "Start at : the forecast origin must be at least 3 for this model"},
      {panelFor("(1)", "", "5", "0"), "Start at : the forecast origin must be at least 1 for this model"},
      {panelFor("(1)", "", "5", "-7"), "Start at : the forecast origin must be at least 1 for this model"},
      {logs, logFailureMessage},
  };
  for (const Case& c : cases) {
    std::vector<double> values = kTwentyValues;
    if (c.panel.model.logarithm) values[0] = -1.0;
    const Captured run = forecast(values, c.panel);
    SCOPED_TRACE(c.message);
    EXPECT_EQ(run.result.status, CommandStatus::refused);
    EXPECT_TRUE(run.report.lines.empty());
    EXPECT_EQ(run.report.clearCount, 1u);
    ASSERT_EQ(run.messages.messages.size(), 1u);
    EXPECT_EQ(run.messages.messages[0], c.message);
  }
  // AR (12) on (1 − B^12) over 30 values leaves 18 differenced ones, fewer than the 24 the
  // recursion reaches back: no origin works.
  std::vector<double> thirty = kTwentyValues;
  thirty.insert(thirty.end(), kTwentyValues.begin(), kTwentyValues.begin() + 10);
  const Captured tooShort = forecast(thirty, panelFor("(12)", "(12)", "5", "30"));
  EXPECT_TRUE(tooShort.report.lines.empty());
  EXPECT_EQ(tooShort.messages.messages,
            std::vector<std::string>{
                "The series is too short to forecast with this model:\nit needs at least 36 observations"});
  // The smallest accepted origin of AR(1) on (1 − B).
  EXPECT_EQ(forecast(kTwentyValues, panelFor("(1)", "(1)", "5", "3")).result.status, CommandStatus::completed);
}

TEST(ForecastReport, ConversionErrorsEndTheCommandSilently) {
  ForecastPanelValues backcast = panelFor("(1)", "", "2", "20");
  backcast.model.backcastText = "many";
  for (const ForecastPanelValues& panel :
       {panelFor("(1)", "", "x", "20"), panelFor("(1)", "", "2", "NOBS"), backcast}) {
    const Captured run = forecast(kTwentyValues, panel);
    EXPECT_EQ(run.result.status, CommandStatus::abandoned);
    EXPECT_FALSE(run.result.message.empty());
    EXPECT_TRUE(run.messages.messages.empty());
    EXPECT_TRUE(run.report.lines.empty());
    EXPECT_EQ(run.report.clearCount, 1u);
  }
}

}  // namespace
}  // namespace orlenta::arima
