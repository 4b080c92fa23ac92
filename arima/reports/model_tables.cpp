// Cell writes of the estimation and forecasting results worksheets.
#include "arima/reports/model_tables.hpp"

#include <cmath>
#include <cstdint>
#include <optional>
#include <string_view>

#include "arima/date_steps.hpp"
#include "arima/reports/estimation_report.hpp"
#include "arima/reports/forecast_report.hpp"
#include "arima/reports/parameter_lines.hpp"
#include "arima/reports/report_lines.hpp"
#include "toolkit/text/format.hpp"

namespace orlenta::arima {

namespace {

// Builds the estimation and forecasting worksheets by running the report command into a recording
// sink. The figures come from the returned result, but the description and the engine's settling
// lines are lifted from the recorded text, so line order and leading characters in that report
// matter here. Each builder fills one Sheet from top to bottom, and putFit returns the next free
// row because its block varies in length. A run that does not complete gives a status and message
// without cells.
constexpr const char* estimateFormat = "0.00000";
constexpr const char* statFormat = "0.0000";
constexpr const char* summaryFormat = "0.000000";
constexpr const char* countFormat = "####";

// Collects cells in the order of the calls. It keeps a reference to the locale, not a copy, so the
// locale must outlive the sheet.
class Sheet {
 public:
  explicit Sheet(const text::LocaleSettings& locale) : locale_(locale) {}

  void text(std::int32_t row, std::int32_t column, std::string value) {
    cells_.push_back({row, column, CellValue{std::move(value)}, {}});
  }
  void count(std::int32_t row, std::int32_t column, std::int64_t value) {
    // Values within 32 bits are stored as integers and larger ones as doubles: 2147483647 stays an
    // integer, 2147483648 becomes a double.
    const bool fits = value >= INT32_MIN && value <= INT32_MAX;
    cells_.push_back({row, column,
                      fits ? CellValue{static_cast<std::int32_t>(value)} : CellValue{static_cast<double>(value)},
                      countFormat});
  }
  // A number with its format; a value without a finite form is written as the report shows it.
  void number(std::int32_t row, std::int32_t column, double value, const char* format) {
    if (std::isfinite(value)) {
      cells_.push_back({row, column, CellValue{value}, format});
    } else {
      text(row, column, text::formatText("%f", {value}, locale_));
    }
  }
  // Moves the cells out, so call it once, after the last write.
  std::vector<CellWrite> take() { return std::move(cells_); }

 private:
  const text::LocaleSettings& locale_;
  std::vector<CellWrite> cells_;
};

// Only line feeds at the two ends go; one inside the text stays, and a line made of nothing else
// becomes empty.
std::string withoutLineFeeds(std::string_view line) {
  while (!line.empty() && line.front() == '\n') line.remove_prefix(1);
  while (!line.empty() && line.back() == '\n') line.remove_suffix(1);
  return std::string(line);
}

// Lines 2–9 of the report (range, model description, constant, transformation, back-forecasting)
// into rows 3–10, and the title into row 1.
void putDescription(Sheet& sheet, const char* title, const std::vector<RecordingReportSink::Line>& lines) {
  sheet.text(1, 1, title);
  // Index 0, the report's own title, is skipped because row 1 gets the worksheet title. Index 1
  // goes to row 3 and index 8 to row 10; a shorter report simply fills fewer rows.
  for (std::size_t i = 1; i < 9 && i < lines.size(); ++i) {
    sheet.text(static_cast<std::int32_t>(i) + 2, 1, withoutLineFeeds(lines[i].text));
  }
}

// The engine's settling or failure lines: those of the report that begin with a line break
// before the parameter table.
std::vector<std::string> settlingLines(const std::vector<RecordingReportSink::Line>& lines) {
  std::vector<std::string> out;
  // Starts after the nine description lines, whose place is already fixed by putDescription.
  for (std::size_t i = 9; i < lines.size(); ++i) {
    const std::string& t = lines[i].text;
    // This prefix marks the start of the parameter table. If it never appears, the scan runs to
    // the last line.
    if (t.starts_with("  MODEL ")) break;
    // The line break must be at the front: "FORECASTS USING THE FOLLOWING MODEL.\n" has it only at
    // the end and is passed over.
    if (t.starts_with('\n')) out.push_back(withoutLineFeeds(t));
  }
  return out;
}

// The parameter table and the summary from `row`; returns the next free row.
std::int32_t putFit(Sheet& sheet, std::int32_t row, const FitSummary& fit, std::string_view countLabel,
                    const std::vector<std::string>& settling) {
  const char* headings[] = {"PARAMETER", "ESTIMATE", "APPROX. STD/ERR", "T-STAT", "LAG ORDER"};
  for (std::int32_t column = 1; column <= 5; ++column) sheet.text(row, column, headings[column - 1]);
  ++row;
  if (fit.hasConstant) {
    // Relies on the constant being the last entry, and on the list not being empty, whenever
    // hasConstant is set.
    const ParameterEstimate& c = fit.parameters.back();
    sheet.text(row, 1, "CONSTANT");
    sheet.number(row, 2, c.value, estimateFormat);
    sheet.number(row, 3, c.stdErr, statFormat);
    sheet.number(row, 4, c.tStat, statFormat);
  } else {
    sheet.text(row, 1, "CONSTANT");
    sheet.text(row, 2, "NOEST");
  }
  ++row;
  // Two passes put the AR rows before the MA rows whatever their order in the list, and keep the
  // list order within each group. Entries of another kind get no row here.
  for (const char kind : {'A', 'M'}) {
    for (const ParameterEstimate& p : fit.parameters) {
      if (p.kind != kind) continue;
      sheet.text(row, 1, text::formatText(kind == 'A' ? "AR(%d)" : "MA(%d)", {std::int64_t{p.number}}));
      sheet.number(row, 2, p.value, estimateFormat);
      sheet.number(row, 3, p.stdErr, statFormat);
      sheet.number(row, 4, p.tStat, statFormat);
      sheet.count(row, 5, p.lag);
      ++row;
    }
  }
  ++row;
  const struct {
    const char* label;
    double value;
    const char* format;
  } figures[] = {{"ESTIMATED AVERAGE OF THE SERIE", fit.average, statFormat},
                 {"RESIDUALS SUM OF SQUARES (INC. BCKFCST)", fit.rss, summaryFormat},
                 {"RESIDUALS STANDARD DEVIATION", fit.standardDeviation, summaryFormat},
                 {"RESIDUALS VARIANCE", fit.variance, summaryFormat}};
  for (const auto& figure : figures) {
    sheet.text(row, 1, figure.label);
    // The increment sits in the last write of the pair, so label and value share a row.
    sheet.number(row++, 2, figure.value, figure.format);
  }
  // The report's label ends in padding and a colon that a cell does not need: "COUNT : " would
  // become "COUNT".
  std::string_view label = countLabel;
  while (!label.empty() && (label.back() == ' ' || label.back() == ':')) label.remove_suffix(1);
  sheet.text(row, 1, std::string(label));
  sheet.count(row++, 2, fit.observationCount);
  // Adds four rows, the method and three likelihood figures, for exact methods only; this is one
  // reason callers must use the returned row.
  if (isExactMethod(fit.method)) {
    sheet.text(row, 1, "METHOD");
    sheet.text(row++, 2, std::string(fitMethodName(fit.method)));
    const struct {
      const char* label;
      double value;
    } likelihood[] = {{"LOG-LIKELIHOOD", fit.logLikelihood}, {"AIC", fit.aic}, {"BIC", fit.bic}};
    for (const auto& figure : likelihood) {
      sheet.text(row, 1, figure.label);
      sheet.number(row++, 2, figure.value, summaryFormat);
    }
  }
  for (const std::string& line : settling) sheet.text(row++, 1, line);
  const std::string warning = rootWarningLine(fit);
  // The warning takes up a row only when there is one.
  if (!warning.empty()) sheet.text(row++, 1, warning);
  return row;
}

void putResidualCorrelogram(Sheet& sheet, std::int32_t row, const EstimationResult& result) {
  if (!result.residualsHaveSpread) {
    sheet.text(row, 1, noResidualSpreadLine);
    return;
  }
  sheet.text(row, 1, "RESIDUALS AUTOCORRELATIONS AND PARTIAL AUTOCORRELATIONS");
  // Leaves one blank row under the title. With row 40, the headings are in row 42 and lag 1 is in
  // row 43.
  const std::int32_t headingRow = row + 2;
  const char* headings[] = {"LAG", " ACF  ", "STDERR", "Q-STAT", " PACF ", "STDERR"};
  for (std::int32_t column = 1; column <= 6; ++column) sheet.text(headingRow, column, headings[column - 1]);
  for (const CorrelogramRow& r : result.residualCorrelogram) {
    const std::int32_t at = headingRow + r.lag;
    sheet.count(at, 1, r.lag);
    sheet.number(at, 2, r.acf, "0.000");
    sheet.number(at, 3, r.acfStdErr, "0.000");
    sheet.number(at, 4, r.qStat, "#.000");
    sheet.number(at, 5, r.pacf, "0.000");
    sheet.number(at, 6, r.pacfStdErr, "0.000");
  }
}

ResultsTable refusedTable(CommandStatus status, std::string message) {
  ResultsTable table;
  table.status = status;
  table.message = std::move(message);
  return table;
}

}  // namespace

ResultsTable buildEstimationTable(const EstimationPanelValues& panel, const SeriesInput& series, MessageSink& messages,
                                  const text::LocaleSettings& locale) {
  // The report is captured in memory for its texts and is discarded when the function returns.
  RecordingReportSink report;
  const EstimationResult result = runEstimation(panel, series, report, messages, locale);
  // No message is shown here because runEstimation has already passed it to messages.
  if (result.status != CommandStatus::completed) return refusedTable(CommandStatus::refused, result.message);

  Sheet sheet(locale);
  putDescription(sheet, estimationTableTitle, report.lines);
  // The description ends at row 10, so starting at 12 leaves one row blank. The correlogram then
  // begins two rows below the next free one.
  const std::int32_t next = putFit(sheet, 12, result.fit, estimationCountLabel, settlingLines(report.lines));
  putResidualCorrelogram(sheet, next + 2, result);
  ResultsTable table;
  table.cells = sheet.take();
  return table;
}

ResultsTable buildForecastTable(const ForecastPanelValues& panel, const ModelPanelTexts& estimationModel,
                                const SeriesInput& series, const SeriesDates& dates, MessageSink& messages,
                                const text::LocaleSettings& locale) {
  RecordingReportSink report;
  const ForecastResult result = runForecast(panel, estimationModel, series, report, messages, locale);
  if (result.status == CommandStatus::abandoned) {
    // The report command ends such runs quietly; an export that writes nothing says why.
    messages.showMessage(result.message);
    return refusedTable(CommandStatus::refused, result.message);
  }
  // Refusals were already shown inside runForecast, so showing them again here would repeat the
  // message; only the abandoned case above needs it.
  if (result.status != CommandStatus::completed) return refusedTable(CommandStatus::refused, result.message);

  Sheet sheet(locale);
  putDescription(sheet, forecastingTableTitle, report.lines);
  sheet.text(12, 1, "FORECASTS USING THE FOLLOWING MODEL.");
  // Starts one row lower than in the estimation table because row 12 holds the heading line; the +
  // 1 leaves a blank row before the range.
  std::int32_t row = putFit(sheet, 13, result.fit, forecastCountLabel, settlingLines(report.lines)) + 1;

  sheet.text(row, 1, "FORECASTS RANGE");
  sheet.count(row, 2, std::int64_t{result.origin} + 1);
  sheet.text(row, 3, "TO");
  sheet.count(row, 4, std::int64_t{result.origin} + result.horizon);
  row += 2;

  // A negative nobs becomes 0 rather than a huge unsigned count, which also keeps the date branch
  // off.
  const std::size_t nobs = series.nobs > 0 ? static_cast<std::size_t>(series.nobs) : 0;
  std::optional<DateStep> step;
  // Dates are used only with at least two observations and a date for each of them. Otherwise, or
  // when no regular step is found, the first column shows case numbers.
  if (nobs >= 2 && dates.dates.size() >= nobs) step = regularDateStep(dates.dates.first(nobs));
  const std::string dateFormat = dates.numberFormat.empty() ? defaultDateColumnFormat : dates.numberFormat;

  const char* headings[] = {step ? "DATE" : "CASE", "LOWER BOUND", "FORECAST", "UPPER BOUND", "ACTUAL", "STDERR"};
  for (std::int32_t column = 1; column <= 6; ++column) sheet.text(row, column, headings[column - 1]);
  ++row;
  for (const ForecastRow& f : result.rows) {
    if (step) {
      const std::int64_t c = f.caseNumber;
      // Known cases take their own date and later ones are stepped from the last known date: with
      // nobs 100, case 100 reads dates[99] and case 103 is three steps after it.
      const double serial = c >= 1 && c <= static_cast<std::int64_t>(nobs)
                                ? dates.dates[static_cast<std::size_t>(c - 1)]
                                : stepDate(dates.dates[nobs - 1], *step, c - static_cast<std::int64_t>(nobs));
      sheet.number(row, 1, serial, dateFormat.c_str());
    } else {
      sheet.count(row, 1, f.caseNumber);
    }
    sheet.number(row, 2, f.lower, statFormat);
    sheet.number(row, 3, f.forecast, statFormat);
    sheet.number(row, 4, f.upper, statFormat);
    // An unknown actual leaves the cell unwritten, where the text report prints UNKNOWN.
    if (f.actual) sheet.number(row, 5, *f.actual, statFormat);
    sheet.number(row, 6, f.stdErr, statFormat);
    ++row;
  }
  ResultsTable table;
  table.cells = sheet.take();
  return table;
}

}  // namespace orlenta::arima
