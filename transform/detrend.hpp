// Removal of a least-squares polynomial trend in the position number.
#pragma once

#include <cstdint>

#include "numeric/arrays.hpp"
#include "numeric/message_sink.hpp"

namespace orlenta {

inline constexpr std::int32_t maxDetrendDegree = 100;

// Fits a polynomial of the given degree in the position t = 1..n by least squares and writes the
// residuals series[t] - fit[t]. The regressors are the Legendre polynomials of degree 0..degree in
// t mapped linearly onto [-1, 1]: they span the same polynomials as the powers of t, so the fit is the
// same, but the normal equations stay well conditioned (those of raw powers lose all accuracy long
// before they become singular).
// Returns true on success. When leastSquares finds the normal matrix singular, or the solved fit
// is numerically rank-deficient (its residuals are not orthogonal to every regressor, so a fit of
// this degree would be worse than one of a lower degree), leastSquaresFailureMessage is shown, the
// output is left untouched and false is returned. Refuses (InvalidArgument) a degree outside
// 0..min(n-1, maxDetrendDegree): the cost grows as n times the degree squared, and on uniformly
// spaced positions the polynomials of higher degrees are no longer numerically independent.
bool polynomialDetrend(const RealVector& series, std::int32_t n, std::int32_t degree, RealVector& output,
                       MessageSink& messages);

}  // namespace orlenta
