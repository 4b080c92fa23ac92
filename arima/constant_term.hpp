// The constant of a fitted model on the series' own level, from the constant of the centred series.
#pragma once

#include <vector>

#include "arima/model.hpp"

namespace orlenta::arima {

// The AR operator at B = 1: 1 − Σ armaPoly[1..arOrder] (armaPoly at the current values).
double arOperatorAtOne(const ArimaModel& model);

// AR group k's factor at B = 1: 1 − Σ of its coefs.
double arGroupAtOne(const ArimaModel& model, std::int32_t k);

// The level term of the model on the differenced series as it was before centring:
// c' + centre·(1 − Σ AR coefficients), c' being the constant parameter (0 without constant).
// It is the reported constant and the base of the forecast recursion.
double constantTerm(const ArimaModel& model);

// ∂constantTerm/∂params[i] for i = 1..paramCount (element i − 1), from the groups' coefs (as
// buildArmaPolynomials left them): 1 for the constant, −centre·Π(1 − Σ coefs of the other AR
// groups) for an AR coefficient, 0 for an MA coefficient.
std::vector<double> constantTermGradient(const ArimaModel& model);

}  // namespace orlenta::arima
