// Identification analysis shared by the identification report and its results table.
#include "arima/identification.hpp"

#include <cmath>
#include <string>
#include <vector>

#include "arima/lag_parser.hpp"
#include "arima/model_error.hpp"
#include "arima/series_preparation.hpp"
#include "arima/series_spread.hpp"
#include "toolkit/text/format.hpp"

namespace orlenta::arima {

namespace {

// Refuses differencing that leaves fewer than 2 of the n observations.
void checkIdentificationDifferencing(const LagGroups& differencing, std::int32_t n) {
  if (differencingLagSum(differencing) > static_cast<std::int64_t>(n) - 2) {
    throw ModelError(text::formatText("%s : the differencing leaves fewer than 2 observations of the %d",
                                      {std::string(differencingBoxName), std::int64_t{n}}));
  }
}

}  // namespace

void checkSeriesInput(const SeriesInput& series) {
  if (series.nobs < 1 || series.workSeries.isNull() || series.nobs > series.workSeries.size()) {
    throw ModelError(noSeriesMessage);
  }
}

IdentificationResult computeIdentification(const IdentificationInput& input, const SeriesInput& series) {
  checkSeriesInput(series);
  RealVector y;
  allocRealVector(y, series.nobs);
  copyVector(y, series.workSeries, 1, series.nobs);
  std::int32_t n = series.nobs;

  const std::int32_t lags = input.lags;
  if (input.logarithm) takeLogarithms(y, n);

  LagList factors = makeDifferencingLagList();
  const std::int32_t groups = fillLagList(input.differencing, factors, LagTextKind::differencing, differencingBoxName);
  checkIdentificationDifferencing(input.differencing, n);
  n = differenceChronological(y, n, factors, groups);

  if (lags < 1 || lags >= n) {
    throw ModelError(text::formatText("%s : the number of lags must be between 1 and %d",
                                      {std::string(lagsBoxName), std::int64_t{n} - 1}));
  }
  if (!hasSpread(y, n)) {
    throw ModelError(
        "The (differenced) series has no spread (all its values are equal):\n"
        "its autocorrelations are not defined");
  }

  IdentificationResult result;
  result.effectiveCount = n;
  result.lags = lags;
  const Autocorrelations correlations = autocorrelationsOf(y, n, lags);
  result.mean = correlations.mean;
  result.variance = correlations.variance;
  result.standardDeviation = std::sqrt(result.variance);
  result.meanTValue = result.mean / (result.standardDeviation / std::sqrt(static_cast<double>(n)));
  result.rows = correlogramRows(n, lags, correlations.acf, correlations.pacf);
  return result;
}

}  // namespace orlenta::arima
