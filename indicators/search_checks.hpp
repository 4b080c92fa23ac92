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

}  // namespace orlenta::search
