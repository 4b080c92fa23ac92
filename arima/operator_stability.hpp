// Whether a lag operator's roots lie outside the unit circle (stationary AR, invertible MA).
#pragma once

#include <cstdint>
#include <vector>

#include "arima/model.hpp"

namespace orlenta::arima {

// For 1 - c[1]·B - ... - c[degree]·B^degree: true when every root lies strictly outside the unit
// circle (degree 0 counts as true). Schur-Cohn step-down: the operator is reduced one degree at a
// time and holds when every reflection coefficient has modulus below 1. False for a coefficient
// that is not finite. c needs degree elements.
bool rootsOutsideUnitCircle(const RealVector& c, std::int32_t degree);

// The step-down itself on a = (1, a_1, ..., a_d), the monic polynomial z^d + a_1 z^(d-1) + ... + a_d
// of the operator's reciprocal roots: true when every reflection coefficient has modulus below 1.
// a is overwritten; lower is the caller's scratch of a's size (no allocation in a loop).
bool reflectionsBelowOne(std::vector<double>& a, std::vector<double>& lower);

// The product of groups 1..count with their current coefs: true when every group's operator has
// its roots outside the unit circle (a product's roots are its factors' roots).
bool factorsOutsideUnitCircle(const LagList& factors, std::int32_t count);

}  // namespace orlenta::arima
