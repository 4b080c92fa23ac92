// Identification command: the report line by line, the mean's t statistic and the refusals.
#include "arima/reports/identification_report.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "arima/model_error.hpp"
#include "report_fixtures.hpp"
#include "transform/logarithm.hpp"

namespace orlenta::arima {
namespace {

using testing::toVector;

const std::vector<double> kSmallSeries{5, 7, 6, 9, 8, 11, 10, 12, 14, 13, 15, 18};

using Captured = testing::Captured<IdentificationResult>;

Captured identify(const std::vector<double>& values, const IdentificationPanelValues& panel) {
  const RealVector series = toVector(values);
  Captured run;
  run.result = runIdentification(panel, {series, static_cast<std::int32_t>(values.size()), "$A$1:$A$12"}, run.report,
                                 run.messages);
  return run;
}

TEST(IdentificationReport, WritesEveryLineWithColours) {
  const Captured run = identify(kSmallSeries, {"(1)", false, "3"});
  // Expected numbers computed independently (acf, Durbin-Levinson pacf, Ljung-Box Q).
  const std::vector<std::string> expected{
      "SORVANE Box-Jenkins IDENTIFICATION\n",
      "BASED ON EXCEL RANGE : $A$1:$A$12\n",
      "TRANSFORMATIONS DESCRIPTION : \n",
      "DIFFERENCING   FACTOR(S) : (1)\n",
      "TRANSFORMATION : NONE \n",
      "",
      "EFFECTIVE NUMBER OF OBSERVATIONS       :     11",
      "AVERAGE OF THE (DIFFERENCED) SERIE     :   1.1818",
      "STANDARD DEVIATION OF THE SERIE        : 1.778661",
      "T-VALUE OF THE MEAN                    : 2.203706",
      "",
      "",
      "AUTOCORRELATIONS AND PARTIAL AUTOCORRELATIONS",
      "",
      "LAG     ACF    STDERR    Q-STAT    PACF    STDERR",
      "  1    -0.66    0.29       6.2    -0.66     0.30",
      "  2     0.28    0.40       7.5    -0.27     0.30",
      "  3    -0.10    0.41       7.7    -0.07     0.30",
  };
  testing::expectCompleteReport(run, expected);
  for (std::size_t i = 0; i < run.report.lines.size(); ++i) {
    EXPECT_EQ(run.report.lines[i].colour, i == 15 ? ReportColour::red : ReportColour::black) << "line " << i + 1;
  }
  EXPECT_EQ(run.report.colour, ReportColour::black);

  EXPECT_EQ(run.result.status, CommandStatus::completed);
  EXPECT_EQ(run.result.effectiveCount, 11);
  ASSERT_EQ(run.result.rows.size(), 3u);
  EXPECT_DOUBLE_EQ(run.result.meanTValue, run.result.mean / (run.result.standardDeviation / std::sqrt(11.0)));
}

TEST(IdentificationReport, LogsAndEmptyDifferencing) {
  const Captured run = identify(kSmallSeries, {"", true, "1"});
  ASSERT_EQ(run.report.lines.size(), 16u);
  EXPECT_EQ(run.report.lines[4].text, "TRANSFORMATION : LOG \n");
  EXPECT_EQ(run.report.lines[6].text, "EFFECTIVE NUMBER OF OBSERVATIONS       :     12");
  double sum = 0;
  for (double v : kSmallSeries) sum += std::log(v);
  EXPECT_NEAR(run.result.mean, sum / 12, 1e-12);
  // L = 1: the partial autocorrelation equals the autocorrelation.
  EXPECT_DOUBLE_EQ(run.result.rows[0].pacf, run.result.rows[0].acf);
}

TEST(IdentificationReport, UsesTheUserDecimalSeparator) {
  const RealVector series = toVector(kSmallSeries);
  RecordingReportSink report;
  RecordingMessageSink messages;
  text::LocaleSettings comma;
  comma.decimalSeparator = ',';
  runIdentification({"(1)", false, "3"}, {series, 12, "A1"}, report, messages, comma);
  ASSERT_EQ(report.lines.size(), 18u);
  EXPECT_EQ(report.lines[7].text, "AVERAGE OF THE (DIFFERENCED) SERIE     :   1,1818");
  EXPECT_EQ(report.lines[15].text, "  1    -0,66    0,29       6,2    -0,66     0,30");
}

TEST(IdentificationReport, RefusalsLeaveTheReportCleared) {
  struct Case {
    std::vector<double> values;
    IdentificationPanelValues panel;
    std::string message;  // empty: any message
  };
  const std::vector<Case> cases{
      {kSmallSeries, {"", false, "abc"}, "'abc' is not a valid integer value"},
      {kSmallSeries, {"", false, "0"}, "Lags : the number of lags must be between 1 and 11"},
      {kSmallSeries, {"(1)", false, "11"}, "Lags : the number of lags must be between 1 and 10"},
      {kSmallSeries, {"", false, "-3"}, "Lags : the number of lags must be between 1 and 11"},
      {kSmallSeries, {"(5)(6)", false, "1"}, ""},           // effective N = 1
      {kSmallSeries, {"(1,", false, "3"}, ""},              // a group cut short
      {kSmallSeries, {"(1)(1)(1)(1)", false, "3"}, ""},     // beyond 3 groups
      {{1, 2, 3, 4, 5, 6, 7, 8}, {"(1)", false, "3"}, ""},  // a straight line differenced once: SS = 0
      {{4, 4, 4, 4, 4}, {"", false, "2"}, ""},
      {{3, 1, 0, 2, 5}, {"", true, "2"}, logFailureMessage},
      {{3, 1, -2, 2, 5}, {"", true, "2"}, logFailureMessage},
  };
  for (const Case& c : cases) {
    const Captured run = identify(c.values, c.panel);
    SCOPED_TRACE(c.panel.differencingText + " / " + c.panel.lagsText);
    EXPECT_EQ(run.result.status, CommandStatus::refused);
    EXPECT_EQ(run.report.clearCount, 1u);
    EXPECT_TRUE(run.report.lines.empty());
    EXPECT_EQ(run.report.styleCount, 0u);
    ASSERT_EQ(run.messages.messages.size(), 1u);
    if (!c.message.empty()) {
      EXPECT_EQ(run.messages.messages[0], c.message);
    }
    EXPECT_EQ(run.result.message, run.messages.messages[0]);
  }
}

TEST(IdentificationReport, ConversionErrorComesBeforeTheLogRefusal) {
  const Captured run = identify({3, 0, 2}, {"", true, "x"});
  ASSERT_EQ(run.messages.messages.size(), 1u);
  EXPECT_EQ(run.messages.messages[0], "'x' is not a valid integer value");
}

TEST(IdentificationReport, NoSeriesIsRefused) {
  const RealVector empty;
  RecordingReportSink report;
  RecordingMessageSink messages;
  const auto result = runIdentification({}, {empty, 0, ""}, report, messages);
  EXPECT_EQ(result.status, CommandStatus::refused);
  EXPECT_TRUE(report.lines.empty());
  ASSERT_EQ(messages.messages.size(), 1u);
  EXPECT_EQ(messages.messages[0], noSeriesMessage);
}

}  // namespace
}  // namespace orlenta::arima
