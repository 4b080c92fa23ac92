// Whether a fitted operator has a root on or inside the unit circle.
#pragma once

#include <cstdint>

#include "arima/model.hpp"

namespace orlenta::arima {

// True when every root of 1 − c[1]·z − … − c[degree]·z^degree lies outside the unit circle
// (degree 0: true). Decided by the step-down recursion: every reflection coefficient below 1 in
// absolute value. A non-finite coefficient gives false.
bool rootsOutsideUnitCircle(const RealVector& c, std::int32_t degree);

// The same for the product of groups 1..count of an AR or MA list (each group on its own, with
// the coefs buildArmaPolynomials left in it).
bool factorsOutsideUnitCircle(const LagList& factors, std::int32_t count);

}  // namespace orlenta::arima
