// Identification report lines.
#include "arima/reports/identification_report.hpp"

#include <string>

#include "arima/model_error.hpp"
#include "arima/reports/panel_reading.hpp"
#include "arima/reports/report_lines.hpp"
#include "toolkit/text/conversion.hpp"
#include "toolkit/text/format.hpp"

namespace orlenta::arima {

namespace {

// Produces the identification report in two stages: runIdentification computes all the numbers
// first, and writeReport then prints them from the finished result. Because both error types are
// caught around the computation alone, a failed run shows one message and returns a result
// carrying just a status and that message. The differencing factors are printed as typed in the
// panel, not rebuilt from the parsed values.
void writeReport(const IdentificationPanelValues& panel, const SeriesInput& series, const IdentificationResult& id,
                 ReportSink& report, const text::LocaleSettings& locale) {
  report.applyReportStyle();
  report.appendLine("SORVANE Box-Jenkins IDENTIFICATION\n");
  report.appendLine("BASED ON EXCEL RANGE : " + std::string(series.address) + "\n");
  report.appendLine("TRANSFORMATIONS DESCRIPTION : \n");
  report.appendLine("DIFFERENCING   FACTOR(S) : " + panel.differencingText + "\n");
  report.appendLine(transformationText(panel.logarithm) + "\n");
  report.appendLine("");
  for (const std::string& line : identificationSummaryLines(id, locale)) report.appendLine(line);
  report.appendLine("");
  report.appendLine("");
  report.appendLine("AUTOCORRELATIONS AND PARTIAL AUTOCORRELATIONS");
  report.appendLine("");
  report.appendLine(correlogramHeading);
  appendCorrelogramRows(report, id.rows, 1, locale);
}

// Starts from a fresh result, so no partly computed numbers accompany a refused status.
IdentificationResult refused(MessageSink& messages, const char* message) {
  messages.showMessage(message);
  IdentificationResult result;
  result.status = CommandStatus::refused;
  result.message = message;
  return result;
}

}  // namespace

IdentificationResult runIdentification(const IdentificationPanelValues& panel, const SeriesInput& series,
                                       ReportSink& report, MessageSink& messages, const text::LocaleSettings& locale) {
  // Done before the computation, so the previous report disappears even if this run is refused.
  report.clear();
  IdentificationResult result;
  try {
    // result is assigned only if both reading and computing succeed. Unlike the forecast command,
    // a text that does not convert is shown to the user here.
    result = computeIdentification(readIdentificationPanel(panel, series), series);
  } catch (const ModelError& error) {
    return refused(messages, error.what());
  } catch (const text::ConversionError& error) {
    return refused(messages, error.what());
  }
  writeReport(panel, series, result, report, locale);
  return result;
}

}  // namespace orlenta::arima
