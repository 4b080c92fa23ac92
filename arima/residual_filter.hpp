// The residual filter with back-forecasting: the objective of the conditional least squares.
#pragma once

#include "arima/model.hpp"

namespace orlenta::arima {

// Residuals and their sum of squares at the current parameter values, conditional on
// back-forecasts. e needs obsCount + backcastLength elements. On return e[1..extLength] hold the
// residuals newest first, e[extLength+1..obsCount+backcastLength] are 0, model.rss is their sum of
// squares, model.extLength the length used, firstResidual 1, series[obsCount+1..] the last
// extension, armaPoly and the groups' coefs the current values. Allocates nothing.
// Stops the back-forecast passes as soon as they repeat; the result is bit-identical to
// filterResidualsLiteral. Throws std::invalid_argument for a model that was not prepared or a
// shorter e.
void filterResiduals(ArimaModel& model, RealVector& e);

// The same filter running every pass of the literal loop (up to 41); the reference for tests.
void filterResidualsLiteral(ArimaModel& model, RealVector& e);

}  // namespace orlenta::arima
