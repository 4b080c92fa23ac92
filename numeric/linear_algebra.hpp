// Gauss-Jordan inversion with complete pivoting, and ordinary least squares on top of it.
#pragma once

#include <cstdint>

#include "numeric/arrays.hpp"
#include "numeric/message_sink.hpp"

namespace orlenta {

// A pivot whose magnitude is at or below 2^-63 makes the matrix singular.
inline constexpr double singularPivotLimit = 1.0842021724855044e-19;

// How a solve, an inversion or a regression ended.
enum class SolveStatus { ok = 0, singular = -1 };
inline constexpr SolveStatus statusOk = SolveStatus::ok;
inline constexpr SolveStatus statusSingular = SolveStatus::singular;

// Inverts the block lo..hi of a into inverse and solves a·x = b in the same sweep.
// a and b are read only; inverse (hi × hi at least) and x (hi at least) are the caller's.
// Returns statusOk, or statusSingular when a pivot is at or below singularPivotLimit (outputs then partial).
SolveStatus solveAndInvert(const RealMatrix& a, const RealVector& b, std::int32_t lo, std::int32_t hi,
                           RealMatrix& inverse, RealVector& x);

// solveAndInvert without the right-hand side.
SolveStatus invertMatrix(const RealMatrix& a, std::int32_t lo, std::int32_t hi, RealMatrix& inverse);

inline constexpr const char* leastSquaresFailureMessage = "Failure in Estimation!...\nCheck your data...";

// Regresses y (nobs) on the p columns of x (nobs × p) through the normal equations.
// On success fills beta (p) and fitted (nobs) and returns statusOk. When the cross-product matrix is
// singular it shows leastSquaresFailureMessage, leaves beta and fitted untouched and returns statusSingular.
SolveStatus leastSquares(const RealMatrix& x, const RealVector& y, RealVector& beta, RealVector& fitted,
                         std::int32_t nobs, std::int32_t p, MessageSink& messages);

}  // namespace orlenta
