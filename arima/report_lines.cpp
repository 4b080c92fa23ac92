// Correlogram rows of the Box-Jenkins reports.
#include "arima/report_lines.hpp"

#include "toolkit/text/format.hpp"

namespace orlenta::arima {

std::string correlogramRowText(const CorrelogramRow& row, int qDecimals, const text::LocaleSettings& locale) {
  const char* format =
      qDecimals == 1 ? "%3D   %6.2f  %6.2f    %6.1f   %6.2f   %6.2f" : "%3D   %6.2f  %6.2f    %6.2f   %6.2f   %6.2f";
  return text::formatText(format, {std::int64_t{row.lag}, row.acf, row.acfStdErr, row.qStat, row.pacf, row.pacfStdErr},
                          locale);
}

void appendCorrelogramRows(ReportSink& report, const std::vector<CorrelogramRow>& rows, int qDecimals,
                           const text::LocaleSettings& locale) {
  for (const CorrelogramRow& row : rows) {
    report.setColour(row.colour);
    report.appendLine(correlogramRowText(row, qDecimals, locale));
  }
  report.setColour(ReportColour::black);
}

}  // namespace orlenta::arima
