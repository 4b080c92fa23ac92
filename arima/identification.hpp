// The identification analysis: logs, differencing and the correlogram of the identification panel.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "arima/autocorrelation.hpp"
#include "arima/panel_values.hpp"

namespace orlenta::arima {

// The numbers of one identification, shared by the report and the results table.
struct IdentificationResult {
  CommandStatus status = CommandStatus::completed;
  std::string message;              // the message shown when refused
  std::int32_t effectiveCount = 0;  // N after differencing
  std::int32_t lags = 0;            // L
  double mean = 0.0;
  double variance = 0.0;
  double standardDeviation = 0.0;
  double meanTValue = 0.0;  // mean / (sd / √N)
  std::vector<CorrelogramRow> rows;
};

// Runs the analysis in the order of the command: L from Edit6, logarithms, the differencing of
// Edit3 (3 groups of 5 lags), then the checks that make the correlogram defined (N >= 2,
// 1 <= L < N, a series with spread) and computeAutocorrelations. Throws
// orlenta::text::ConversionError for a text that is not an integer and ModelError (with the
// user message) for a refusal; shows and writes nothing.
IdentificationResult computeIdentification(const IdentificationPanelValues& panel, const SeriesInput& series);

// Throws ModelError(noSeriesMessage) unless 1 <= nobs <= the size of workSeries.
void checkSeriesInput(const SeriesInput& series);

}  // namespace orlenta::arima
