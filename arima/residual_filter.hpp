// The residual filter with back-forecasting: the objective of the conditional least squares.
#pragma once

#include "arima/model.hpp"

namespace orlenta::arima {

// Residuals and their sum of squares at the current parameter values, conditional on
// back-forecasts. e needs obsCount + backcastLength elements. On return e[1..extLength] hold the
// residuals newest first, e[extLength+1..obsCount+backcastLength] are 0, model.rss is their sum of
// squares, model.extLength the length used, firstResidual 1, series[obsCount+1..] the last
// extension, armaPoly and the groups' coefs the current values. Allocates nothing.
// Visits only the lags that can carry a nonzero coefficient and stops the back-forecast passes as
// soon as they repeat, every sum kept in the same order: for finite values the result is
// bit-identical to the plain loop over every lag and every pass (up to 41). Throws
// std::invalid_argument for a model that was not prepared or a shorter e.
void filterResiduals(ArimaModel& model, RealVector& e);

}  // namespace orlenta::arima
