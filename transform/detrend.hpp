// Removal of a least-squares polynomial trend in the position number.
#pragma once

#include <cstdint>

#include "numeric/arrays.hpp"
#include "numeric/message_sink.hpp"

namespace orlenta {

// Fits a polynomial of the given degree in the position t = 1..n by least squares and writes the
// residuals series[t] - fit[t]. The regressors are the Legendre polynomials of degree 0..degree in
// t mapped linearly onto [-1, 1]: they span the same polynomials as the powers of t, so the fit is the
// same, but the normal equations stay well conditioned (those of raw powers lose all accuracy long
// before they become singular).
// Returns true on success. When leastSquares finds the normal matrix singular it has shown its
// message; the output is left untouched and false is returned. Refuses (InvalidArgument) a degree
// outside 0..n-1.
bool polynomialDetrend(const RealVector& series, std::int32_t n, std::int32_t degree, RealVector& output,
                       MessageSink& messages);

}  // namespace orlenta
