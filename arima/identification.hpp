// The identification analysis: logs, differencing and the correlogram of a series.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "arima/autocorrelation.hpp"
#include "arima/model_definition.hpp"
#include "arima/series_input.hpp"

namespace orlenta::arima {

// What is analysed: the differencing (at most 3 groups of 5 lags), logarithms first or not, and
// the number of lags L of the correlogram.
struct IdentificationInput {
  LagGroups differencing{};
  bool logarithm = false;
  std::int32_t lags = 24;
};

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

// Runs the analysis in the order of the command: logarithms, the differencing, then the checks
// that make the correlogram defined (N >= 2, 1 <= L < N, a series with spread) and
// computeAutocorrelations. Throws ModelError (with the user message) for a refusal, the
// differencing groups refused as fillLagList refuses them; shows and writes nothing.
IdentificationResult computeIdentification(const IdentificationInput& input, const SeriesInput& series);

// Throws ModelError(noSeriesMessage) unless 1 <= nobs <= the size of workSeries.
void checkSeriesInput(const SeriesInput& series);

}  // namespace orlenta::arima
