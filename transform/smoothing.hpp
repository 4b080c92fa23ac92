// Centred moving-average smoothing of a series.
#pragma once

#include <cstdint>

#include "numeric/arrays.hpp"

namespace orlenta {

// With h = order div 2: the first h and last h positions are copied, every other position i becomes
// the mean of positions i-h..i+h (summed from the first). Orders 0 and 1 copy the series; an even
// order averages order+1 values. Refuses (InvalidArgument) a negative order or h above n.
void centredSmooth(const RealVector& series, std::int32_t n, std::int32_t order, RealVector& output);

}  // namespace orlenta
