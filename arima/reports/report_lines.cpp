// Correlogram rows of the Box-Jenkins reports.
#include "arima/reports/report_lines.hpp"

#include <algorithm>

#include "toolkit/text/format.hpp"

namespace orlenta::arima {

std::string correlogramRowText(const CorrelogramRow& row, int qDecimals, const text::LocaleSettings& locale) {
  // Only 1 is tested for, so any other qDecimals gives two decimals. Both forms keep a width of
  // six, which holds the later columns in place up to 999.99.
  const char* format =
      qDecimals == 1 ? "%3D   %6.2f  %6.2f    %6.1f   %6.2f   %6.2f" : "%3D   %6.2f  %6.2f    %6.2f   %6.2f   %6.2f";
  return text::formatText(format, {std::int64_t{row.lag}, row.acf, row.acfStdErr, row.qStat, row.pacf, row.pacfStdErr},
                          locale);
}

void appendCorrelogramRows(ReportSink& report, const std::vector<CorrelogramRow>& rows, int qDecimals,
                           const text::LocaleSettings& locale) {
  for (const CorrelogramRow& row : rows) {
    // The colour is a state of the sink, so it has to be set before the row's line is appended.
    report.setColour(row.colour);
    report.appendLine(correlogramRowText(row, qDecimals, locale));
  }
  // Runs for an empty rows too, so the caller's next lines never inherit a row's colour.
  report.setColour(ReportColour::black);
}

std::vector<double> chronologicalResiduals(const ArimaModel& model) {
  std::vector<double> residuals;
  // A negative obsCount cast straight to size_t would become a huge number and make reserve throw;
  // clamped to 0, it gives an empty result, as the loop doesn't run either.
  residuals.reserve(static_cast<std::size_t>(std::max(model.obsCount, std::int32_t{0})));
  // Positions are 1-based with the newest at 1: for obsCount 3 this reads 3, 2, 1, oldest first.
  for (std::int32_t t = model.obsCount; t >= 1; --t) residuals.push_back(model.residuals[t]);
  return residuals;
}

std::vector<std::string> identificationSummaryLines(const IdentificationResult& id,
                                                    const text::LocaleSettings& locale) {
  return {
      "EFFECTIVE NUMBER OF OBSERVATIONS       : " + text::formatText("%6D", {std::int64_t{id.effectiveCount}}, locale),
      "AVERAGE OF THE (DIFFERENCED) SERIE     : " + text::formatText("%8.4f", {id.mean}, locale),
      "STANDARD DEVIATION OF THE SERIE        : " + text::formatText("%5.6f", {id.standardDeviation}, locale),
      "T-VALUE OF THE MEAN                    : " + text::formatText("%7.6f", {id.meanTValue}, locale),
  };
}

}  // namespace orlenta::arima
