// One difference of a series at a given lag.
#pragma once

#include <cstdint>

#include "numeric/arrays.hpp"

namespace orlenta {

// Positions 1..lag become series[i] minus the mean of the first lag values; later positions
// series[i] - series[i-lag]. Counts and lags are 32-bit. Refuses (InvalidArgument) a lag outside 1..n.
void lagDifference(const RealVector& series, std::int32_t n, std::int32_t lag, RealVector& output);

}  // namespace orlenta
