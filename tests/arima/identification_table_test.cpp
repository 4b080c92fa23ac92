// Identification results table: the ordered cell writes, their agreement with the report, and
// refusals that list no cell.
#include "arima/reports/identification_table.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "arima/reports/identification_report.hpp"
#include "test_series.hpp"

namespace orlenta::arima {
namespace {

using testing::readDataColumn;
using testing::toVector;

const std::string& textOf(const CellWrite& cell) { return std::get<std::string>(cell.value); }

TEST(IdentificationTable, AirlineWithTwentyFourLags) {
  const std::vector<double> values = readDataColumn("airline-passengers.csv", 1);
  ASSERT_EQ(values.size(), 144u);
  const RealVector series = toVector(values);
  const SeriesInput input{series, 144, "$B$2:$B$145"};
  const IdentificationPanelValues panel{"(1)(12)", true, "24"};

  RecordingReportSink report;
  RecordingMessageSink messages;
  report.appendLine("kept");
  const IdentificationTable table = buildIdentificationTable(panel, input, report, messages);
  ASSERT_EQ(table.status, CommandStatus::completed);
  EXPECT_TRUE(messages.messages.empty());
  // The report area is not cleared; two empty lines are appended.
  EXPECT_EQ(report.texts(), (std::vector<std::string>{"kept", "", ""}));

  RecordingReportSink shown;
  const IdentificationResult id = runIdentification(panel, input, shown, messages);
  const std::vector<std::string> lines = shown.texts();

  const std::vector<CellWrite>& cells = table.cells;
  ASSERT_EQ(cells.size(), 10u + 6u + 24u * 6u);
  const std::vector<std::pair<int, std::string>> texts{
      {1, "SORVANE BOX-JENKINS IDENTIFICATION RESULTS."},
      {3, "BASED ON EXCEL RANGE : $B$2:$B$145"},
      {4, "TRANSFORMATIONS DESCRIPTION : "},
      {5, "DIFFERENCING   FACTOR(S) : (1)(12)"},
      {6, "TRANSFORMATION : LOG "},
      {8, "EFFECTIVE NUMBER OF OBSERVATIONS       :    131"},
      {9, lines[7]},
      {10, lines[8]},
      {11, lines[9]},
      {14, "AUTOCORRELATIONS AND PARTIAL AUTOCORRELATIONS"},
  };
  for (std::size_t i = 0; i < texts.size(); ++i) {
    EXPECT_EQ(cells[i].row, texts[i].first);
    EXPECT_EQ(cells[i].column, 1);
    EXPECT_EQ(textOf(cells[i]), texts[i].second);
    EXPECT_TRUE(cells[i].numberFormat.empty());
  }
  EXPECT_NE(textOf(cells[8]), "T-VALUE OF THE MEAN                    : 0.000000");
  const char* headings[] = {"LAG", " ACF  ", "STDERR", "Q-STAT", " PACF ", "STDERR"};
  for (int c = 0; c < 6; ++c) {
    EXPECT_EQ(cells[10 + c].row, 16);
    EXPECT_EQ(cells[10 + c].column, c + 1);
    EXPECT_EQ(textOf(cells[10 + c]), headings[c]);
  }
  const char* formats[] = {"####", "0.000", "0.000", "#.000", "0.000", "0.000"};
  for (int k = 1; k <= 24; ++k) {
    const CorrelogramRow& row = id.rows[static_cast<std::size_t>(k - 1)];
    const double numbers[] = {0, row.acf, row.acfStdErr, row.qStat, row.pacf, row.pacfStdErr};
    for (int c = 1; c <= 6; ++c) {
      const CellWrite& cell = cells[static_cast<std::size_t>(16 + (k - 1) * 6 + (c - 1))];
      EXPECT_EQ(cell.row, 16 + k);
      EXPECT_EQ(cell.column, c);
      EXPECT_EQ(cell.numberFormat, formats[c - 1]);
      if (c == 1) {
        EXPECT_EQ(std::get<std::int32_t>(cell.value), k);
      } else {
        EXPECT_EQ(std::get<double>(cell.value), numbers[c - 1]);
      }
    }
  }
  EXPECT_EQ(cells.back().row, 40);
  EXPECT_EQ(table.identification.effectiveCount, 131);
}

TEST(IdentificationTable, RefusalListsNoCell) {
  const RealVector series = toVector({5, 7, 6, 9, 8, 11, 10, 12});
  for (const IdentificationPanelValues& panel : std::vector<IdentificationPanelValues>{
           {"", false, "abc"}, {"", false, "8"}, {"(7)", false, "1"}, {"(1", false, "2"}}) {
    RecordingReportSink report;
    RecordingMessageSink messages;
    const IdentificationTable table = buildIdentificationTable(panel, {series, 8, "$A$1:$A$8"}, report, messages);
    EXPECT_EQ(table.status, CommandStatus::refused);
    EXPECT_TRUE(table.cells.empty());
    EXPECT_TRUE(report.lines.empty());
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(table.message, messages.messages[0]);
  }
}

TEST(IdentificationTable, OtherAnalysesWriteOnlyTheirTitle) {
  const auto estimation = titleOnlyTable(ExportKind::estimation);
  ASSERT_EQ(estimation.size(), 1u);
  EXPECT_EQ(estimation[0].row, 1);
  EXPECT_EQ(estimation[0].column, 1);
  EXPECT_EQ(textOf(estimation[0]), "SORVANE BOX-JENKINS ESTIMATION RESULTS.");
  EXPECT_EQ(textOf(titleOnlyTable(ExportKind::forecasting)[0]), "SORVANE BOX-JENKINS FORECASTING RESULTS.");
}

}  // namespace
}  // namespace orlenta::arima
