// Report lines shared by the Box-Jenkins reports: the correlogram block and small text helpers.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "arima/autocorrelation.hpp"
#include "arima/identification.hpp"
#include "arima/model.hpp"
#include "arima/report_sink.hpp"
#include "toolkit/text/locale_settings.hpp"

namespace orlenta::arima {

inline constexpr const char* correlogramHeading = "LAG     ACF    STDERR    Q-STAT    PACF    STDERR";

// One correlogram row: "%3D   %6.2f  %6.2f    %6.Qf   %6.2f   %6.2f" with Q given qDecimals
// decimals (1 in identification, 2 in the residual diagnostics).
std::string correlogramRowText(const CorrelogramRow& row, int qDecimals, const text::LocaleSettings& locale);

// Appends one row per entry in its colour, then sets the colour back to black.
void appendCorrelogramRows(ReportSink& report, const std::vector<CorrelogramRow>& rows, int qDecimals,
                           const text::LocaleSettings& locale);

// "TRANSFORMATION : LOG " or "TRANSFORMATION : NONE " (the reports add "\n").
inline std::string transformationText(bool logarithm) {
  return logarithm ? "TRANSFORMATION : LOG " : "TRANSFORMATION : NONE ";
}

// The model's residuals 1..obsCount (kept newest first) in chronological order.
std::vector<double> chronologicalResiduals(const ArimaModel& model);

// The four summary lines of identification (effective count, average, standard deviation,
// t-value of the mean), as the report and the results worksheet write them.
std::vector<std::string> identificationSummaryLines(const IdentificationResult& id, const text::LocaleSettings& locale);

}  // namespace orlenta::arima
