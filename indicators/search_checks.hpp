// The argument checks shared by the fast and the reference searches.
#pragma once

#include <cstdint>

#include "indicators/averages.hpp"
#include "indicators/search_types.hpp"
#include "numeric/arrays.hpp"
#include "numeric/invalid_argument.hpp"

namespace orlenta::search {

inline void checkSeries(const RealVector& workSeries, const RealVector& values, std::int32_t nobs) {
  requireCount(nobs, workSeries.size(), "Series");
  requireCount(nobs, values.size(), "Price series");
}

// A non-empty range of average lengths must start at 1 or above.
inline void checkLengthRange(IntRange range, const char* what) {
  if (!range.empty()) checkAverageLength(range.from, what);
}

// A non-empty range of RSI lengths must lie inside 2..nobs.
inline void checkRsiRange(IntRange range, std::int32_t nobs) {
  if (range.empty()) return;
  checkRsiLength(range.from, nobs, "RSI length");
  checkRsiLength(range.to, nobs, "RSI length");
}

// The checks of each search, in the order the boxes are read; each returns the size of the grid.
inline std::int64_t checkMovingAverageSearch(const RealVector& workSeries, const RealVector& values, std::int32_t nobs,
                                             IntRange first, IntRange second) {
  checkSeries(workSeries, values, nobs);
  checkLengthRange(first, "First moving average length");
  checkLengthRange(second, "Second moving average length");
  return saturatedProduct(first.size(), second.size());
}

inline std::int64_t checkRsiSearch(const RealVector& workSeries, const RealVector& values, std::int32_t nobs,
                                   IntRange length, IntRange top, IntRange bottom) {
  checkSeries(workSeries, values, nobs);
  checkRsiRange(length, nobs);
  return saturatedProduct(saturatedProduct(length.size(), top.size()), bottom.size());
}

inline std::int64_t checkMacdSearch(const RealVector& workSeries, const RealVector& values, std::int32_t nobs,
                                    IntRange first, IntRange second, IntRange envelope) {
  checkSeries(workSeries, values, nobs);
  checkLengthRange(first, "MACD first length");
  checkLengthRange(second, "MACD second length");
  checkLengthRange(envelope, "Envelope length");
  return saturatedProduct(saturatedProduct(first.size(), second.size()), envelope.size());
}

}  // namespace orlenta::search
