// The lines of a fit's parameter table and residual summary, shared by the estimation and forecast reports.
#pragma once

#include <string>
#include <string_view>

#include "arima/parameter_table.hpp"
#include "arima/report_sink.hpp"
#include "toolkit/text/locale_settings.hpp"

namespace orlenta::arima {

// Appends the three headings, the constant row (or "CONSTANT      NOEST"), the AR and MA rows,
// an empty line, the average, RSS, standard deviation and variance lines, and then
// countLabel + Format("%6d", observationCount), then rootWarningLine when the fitted AR part is
// not stationary or the MA part not invertible.
void appendParameterTable(ReportSink& report, const FitSummary& fit, std::string_view countLabel,
                          const text::LocaleSettings& locale);

inline constexpr std::string_view estimationCountLabel = "NUMBER OF OBSERVATIONS                  : ";
// The line after the summary for a fitted operator with a root on or inside the unit circle.
std::string rootWarningLine(const FitSummary& fit);

inline constexpr std::string_view forecastCountLabel = "NUMBER OF OBSERVATIONS (EFFECTIVE)      : ";

}  // namespace orlenta::arima
