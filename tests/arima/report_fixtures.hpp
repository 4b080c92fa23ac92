// Fixtures of the report tests: a small fixed series, what a command wrote, and the lines of the
// AR(1) fit that the estimation and forecast reports share.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "arima/report_sink.hpp"
#include "arima/series_preparation.hpp"
#include "numeric/message_sink.hpp"
#include "reference_numbers.hpp"
#include "test_series.hpp"

namespace orlenta::arima::testing {

// Twenty values with a trend and an alternating disturbance.
inline const std::vector<double> kTwentyValues{10.0, 11.2, 10.5, 12.1, 11.8, 12.9, 12.2, 13.5, 13.1, 12.4,
                                               13.8, 14.2, 13.6, 14.9, 14.1, 15.3, 14.8, 15.9, 15.2, 16.4};

inline void append(std::vector<std::string>& to, const std::vector<std::string>& lines) {
  to.insert(to.end(), lines.begin(), lines.end());
}

// What one command wrote and returned.
template <class Result>
struct Captured {
  RecordingReportSink report;
  RecordingMessageSink messages;
  Result result;
};

// The report is exactly `expected`, written after one clear and one report style, with no message.
template <class Result>
void expectCompleteReport(const Captured<Result>& run, const std::vector<std::string>& expected) {
  EXPECT_EQ(run.report.texts(), expected);
  EXPECT_TRUE(run.messages.messages.empty());
  EXPECT_EQ(run.report.clearCount, 1u);
  EXPECT_EQ(run.report.styleCount, 1u);
}

// The engine's lines for that fit with the iteration log (reference_numbers.hpp).
inline std::vector<std::string> arOneEngineLines() {
  std::vector<std::string> lines(reference::twentyIterationLines.begin(), reference::twentyIterationLines.end());
  lines.emplace_back(reference::twentySettlingLine);
  return lines;
}

// Lines 1–9 of a report on the AR(1) model with constant of kTwentyValues ($B$1:$B$20).
inline std::vector<std::string> arOneDescription(const std::string& title, const std::string& rangeLabel) {
  return {
      title + "\n",
      rangeLabel + "$B$1:$B$20\n",
      "MODEL DESCRIPTION : \n",
      "AutoRegressive Factor(s) : (1)",
      "Moving Average Factor(s) : ",
      "Differencing   Factor(s) : \n",
      "CONSTANT IS ESTIMATED. \n",
      "TRANSFORMATION : NONE \n",
      "CONDITIONAL LEAST SQUARES.\n",
  };
}

// The parameter table and summary of that fit: the least-squares regression of y(t) on 1 and
// y(t-1) and its standard errors, computed independently; countLine closes it.
inline std::vector<std::string> arOneParameterTable(const std::string& countLine) {
  return {
      "  MODEL                         APPROX.                  LAG ",
      "PARAMETER     ESTIMATE          STD/ERR        T-STAT   ORDER",
      "---------     --------          -------        ------   -----",
      "CONSTANT       2.81709          1.5977         1.7632",
      "AR(1)          0.81263          0.1198         6.7828      1",
      "",
      "ESTIMATED AVERAGE OF THE SERIE          :  15.0345",
      "RESIDUALS SUM OF SQUARES (INC. BCKFCST) : 14.349296",
      "RESIDUALS STANDARD DEVIATION            : 0.847033",
      "RESIDUALS VARIANCE                      : 0.717465",
      countLine,
  };
}

}  // namespace orlenta::arima::testing
