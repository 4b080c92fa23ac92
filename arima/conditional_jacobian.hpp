// The exact Jacobian of the conditional residuals (no back-forecasts) by the filtered derivative
// recursions, instead of one filter run per parameter.
#pragma once

#include "arima/model.hpp"
#include "numeric/arrays.hpp"

namespace orlenta::arima {

// Whether conditionalJacobian applies: a prepared model without back-forecasts whose groups all
// have lags of at least 1.
bool hasConditionalJacobian(const ArimaModel& model);

// Row i of jacobian (positions 1..extLength, element t - 1 for position t) set to -∂e_t/∂β_i at
// the parameter values of the last filter run (model.residuals, armaPoly and the groups' coefs as
// filterResiduals left them), the sign of a forward difference (e - e(β + h)) / h. With
// Θ(B) e = Φ(B) w - c conditional on 0 for the residuals beyond the first p positions:
//   an AR coefficient of group g at lag l: Θ⁻¹ applied to (Φ_{-g}(B) w) lagged by l, where
//   Φ_{-g} is the product of the other AR groups;
//   an MA coefficient of group g at lag l: -(Θ_g⁻¹ e) lagged by l (one recursion per group);
//   the constant: Θ⁻¹ applied to 1.
// Each recursion starts from 0 where the residuals do. Needs hasConditionalJacobian(model) and
// jacobian with paramCount rows of at least extLength columns.
void conditionalJacobian(const ArimaModel& model, RealMatrix& jacobian);

}  // namespace orlenta::arima
