// Cell writes of the identification results worksheet.
#include "arima/reports/identification_table.hpp"

#include "arima/model_error.hpp"
#include "arima/reports/panel_reading.hpp"
#include "arima/reports/report_lines.hpp"
#include "toolkit/text/conversion.hpp"
#include "toolkit/text/format.hpp"

namespace orlenta::arima {

namespace {

// Lays out an identification as an ordered list of cell writes, leaving the worksheet itself to
// the host. buildIdentificationTable recomputes the numbers from the panel, then either returns a
// refused table without cells or lets tableCells place everything. The layout uses fixed rows, so
// the summary lines that start at row 8 have to end before the section title in row 14. Text cells
// carry no number format.
void putText(std::vector<CellWrite>& cells, std::int32_t row, std::int32_t column, std::string value) {
  cells.push_back({row, column, CellValue{std::move(value)}, {}});
}

// The value keeps its own type inside CellValue: a lag is stored as an integer and a coefficient
// as a double.
template <class Number>
void putNumber(std::vector<CellWrite>& cells, std::int32_t row, std::int32_t column, Number value, const char* format) {
  cells.push_back({row, column, CellValue{value}, format});
}

std::vector<CellWrite> tableCells(const IdentificationPanelValues& panel, const SeriesInput& series,
                                  const IdentificationResult& id, const text::LocaleSettings& locale) {
  std::vector<CellWrite> cells;
  // The 16 is five heading texts, four summary lines, the section title and six column headings;
  // each lag then adds six cells. It only sizes the buffer, so a different count costs at most a
  // reallocation.
  cells.reserve(16 + 6 * id.rows.size());
  putText(cells, 1, 1, identificationTableTitle);
  putText(cells, 3, 1, "BASED ON EXCEL RANGE : " + text::formatText("%S", {std::string(series.address)}, locale));
  putText(cells, 4, 1, "TRANSFORMATIONS DESCRIPTION : ");
  putText(cells, 5, 1, "DIFFERENCING   FACTOR(S) : " + panel.differencingText);
  putText(cells, 6, 1, transformationText(panel.logarithm));
  std::int32_t row = 8;
  // The loop keeps the returned vector alive, so its strings can be moved into the cells instead
  // of copied.
  for (std::string& line : identificationSummaryLines(id, locale)) putText(cells, row++, 1, std::move(line));
  putText(cells, 14, 1, "AUTOCORRELATIONS AND PARTIAL AUTOCORRELATIONS");
  const char* headings[] = {"LAG", " ACF  ", "STDERR", "Q-STAT", " PACF ", "STDERR"};
  for (std::int32_t column = 1; column <= 6; ++column) putText(cells, 16, column, headings[column - 1]);
  for (const CorrelogramRow& row : id.rows) {
    // The row follows from the lag, not from the loop position: lag 1 lands on row 17, directly
    // under the headings.
    const std::int32_t r = 16 + row.lag;
    putNumber(cells, r, 1, row.lag, "####");
    putNumber(cells, r, 2, row.acf, "0.000");
    putNumber(cells, r, 3, row.acfStdErr, "0.000");
    putNumber(cells, r, 4, row.qStat, "#.000");
    putNumber(cells, r, 5, row.pacf, "0.000");
    putNumber(cells, r, 6, row.pacfStdErr, "0.000");
  }
  return cells;
}

}  // namespace

IdentificationTable buildIdentificationTable(const IdentificationPanelValues& panel, const SeriesInput& series,
                                             ReportSink& report, MessageSink& messages,
                                             const text::LocaleSettings& locale) {
  IdentificationTable table;
  try {
    table.identification = computeIdentification(readIdentificationPanel(panel, series), series);
  } catch (const ModelError& error) {
    table.message = error.what();
  } catch (const text::ConversionError& error) {
    table.message = error.what();
  }
  // A non-empty message is the failure flag: the handlers only fill it, and this block sets the
  // status on the table and on the nested identification together so that the two agree.
  if (!table.message.empty()) {
    messages.showMessage(table.message);
    table.status = CommandStatus::refused;
    table.identification.status = CommandStatus::refused;
    table.identification.message = table.message;
    return table;
  }
  table.cells = tableCells(panel, series, table.identification, locale);
  report.appendLine("");
  report.appendLine("");
  return table;
}

std::vector<CellWrite> titleOnlyTable(ExportKind kind) {
  std::vector<CellWrite> cells;
  putText(cells, 1, 1, kind == ExportKind::estimation ? estimationTableTitle : forecastingTableTitle);
  return cells;
}

}  // namespace orlenta::arima
