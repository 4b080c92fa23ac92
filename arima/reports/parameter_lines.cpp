// Parameter table and residual summary lines.
#include "arima/reports/parameter_lines.hpp"

#include "arima/likelihood_report.hpp"
#include "toolkit/text/format.hpp"

namespace orlenta::arima {

// Writes fixed-width text lines: the spacing in the headings and in the row formats has to be
// changed together, or the columns drift apart.
void appendParameterTable(ReportSink& report, const FitSummary& fit, std::string_view countLabel,
                          const text::LocaleSettings& locale) {
  report.appendLine("  MODEL                         APPROX.                  LAG ");
  report.appendLine("PARAMETER     ESTIMATE          STD/ERR        T-STAT   ORDER");
  report.appendLine("---------     --------          -------        ------   -----");
  if (fit.hasConstant) {
    // The constant is taken from the end of parameters, so hasConstant requires a non-empty vector
    // with the constant as its last entry.
    const ParameterEstimate& c = fit.parameters.back();
    report.appendLine(
        text::formatText("CONSTANT      %8.5f        %8.4f       %8.4f", {c.value, c.stdErr, c.tStat}, locale));
  } else {
    report.appendLine("CONSTANT      NOEST");
  }
  // One pass over parameters per kind puts the AR rows before the MA rows however they are mixed;
  // within a kind the vector's order is kept. Entries of another kind are skipped.
  for (const char kind : {'A', 'M'}) {
    // Both formats take the same five values in the same order, so one argument list serves either
    // kind.
    const char* format = kind == 'A' ? "AR(%D)         %8.5f        %8.4f       %8.4f      %d"
                                     : "MA(%D)         %8.5f        %8.4f       %8.4f      %d";
    for (const ParameterEstimate& row : fit.parameters) {
      if (row.kind != kind) continue;
      report.appendLine(text::formatText(
          format, {std::int64_t{row.number}, row.value, row.stdErr, row.tStat, std::int64_t{row.lag}}, locale));
    }
  }
  report.appendLine("");
  report.appendLine("ESTIMATED AVERAGE OF THE SERIE          : " + text::formatText("%8.4f", {fit.average}, locale));
  report.appendLine("RESIDUALS SUM OF SQUARES (INC. BCKFCST) : " + text::formatText("%5.6f", {fit.rss}, locale));
  report.appendLine("RESIDUALS STANDARD DEVIATION            : " +
                    text::formatText("%5.6f", {fit.standardDeviation}, locale));
  report.appendLine("RESIDUALS VARIANCE                      : " + text::formatText("%7.6f", {fit.variance}, locale));
  report.appendLine(std::string(countLabel) + text::formatText("%6d", {std::int64_t{fit.observationCount}}, locale));
  appendLikelihoodLines(report, fit, locale);
  // An empty text means there is nothing to warn of; appending it anyway would add a blank line.
  const std::string warning = rootWarningLine(fit);
  if (!warning.empty()) report.appendLine(warning);
}

std::string rootWarningLine(const FitSummary& fit) {
  if (fit.arStationary && fit.maInvertible) return {};
  std::string parts;
  if (!fit.arStationary) parts = "THE AR PART IS NOT STATIONARY";
  // The AR text must be set first, because an empty parts selects the full MA wording. With both
  // flags false the result reads "THE AR PART IS NOT STATIONARY, THE MA PART NOT INVERTIBLE".
  if (!fit.maInvertible) parts += parts.empty() ? "THE MA PART IS NOT INVERTIBLE" : ", THE MA PART NOT INVERTIBLE";
  return "WARNING : " + parts + " (A ROOT ON OR INSIDE THE UNIT CIRCLE).";
}

}  // namespace orlenta::arima
