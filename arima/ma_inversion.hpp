// The invertible twin of an MA factor: the roots of the operator inside the unit circle moved to
// their reciprocals. The exact likelihood (σ² concentrated out) is the same at both.
#pragma once

#include <vector>

#include "arima/model.hpp"

namespace orlenta::arima {

// theta[0..k−1] are the coefficients of 1 − Σ θ_j·z^j. Returns false (theta unchanged) when every
// root already lies on or outside the unit circle, or the roots are not found; otherwise replaces
// theta by the coefficients of the operator with the roots inside moved to their reciprocals.
bool invertOperatorRoots(std::vector<double>& theta);

// For every MA group of the model whose lags are s, 2s, ..., ks (in any order; a polynomial in
// B^s), moves the roots inside the unit circle to their reciprocals in x (the optimiser's vector,
// parameter i at x[i − 1]). Returns whether a coefficient changed.
bool invertMaGroups(const ArimaModel& model, std::vector<double>& x);

}  // namespace orlenta::arima
