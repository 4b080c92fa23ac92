// The spread of a series about its mean, the test that autocorrelations are defined.
#pragma once

#include <cstdint>

#include "numeric/arrays.hpp"

namespace orlenta::arima {

// Σ (y[i] − mean)² over i = 1..n (n >= 1), summed the way computeAutocorrelations sums it.
inline double sumOfSquaredDeviations(const RealVector& y, std::int32_t n) {
  double sum = 0.0;
  for (std::int32_t i = 1; i <= n; ++i) sum += y[i];
  const double mean = sum / n;
  double squares = 0.0;
  for (std::int32_t i = 1; i <= n; ++i) {
    const double deviation = y[i] - mean;
    squares += deviation * deviation;
  }
  return squares;
}

// True when the series has a positive, finite-or-infinite spread (false for SS = 0 or NaN).
inline bool hasSpread(const RealVector& y, std::int32_t n) { return sumOfSquaredDeviations(y, n) > 0.0; }

}  // namespace orlenta::arima
