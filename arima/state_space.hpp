// Harvey's state-space form of a stationary ARMA model and its exact stationary initial state.
//
// The model x_t = Σ φ_k·x_{t−k} + ε_t + Σ θ_k·ε_{t−k} (these signs; unit innovation variance) has
// the state a_t of r = max(p, q + 1) elements with x_t = a_t[1], a_{t+1} = T·a_t + R·ε_{t+1}: T has
// φ in its first column and ones on its superdiagonal, R = (1, θ_1, ..., θ_{r−1}) (Harvey, Forecasting,
// Structural Time Series Models and the Kalman Filter, 1989, 3.4; Gardner, Harvey and Phillips,
// Applied Statistics 29, 1980, algorithm AS 154). The covariance of the stationary state solves
// P = T·P·Tᵀ + R·Rᵀ; it is computed exactly from the autocovariances γ(0..r) (a linear system of
// p + 1 equations) and the ψ weights, element by element from the last row up.
#pragma once

#include <cstdint>
#include <vector>

#include "arima/model.hpp"

namespace orlenta::arima {

// φ_1..φ_p and θ_1..θ_q in the signs above (element k − 1 for lag k).
struct ArmaCoefficients {
  std::vector<double> phi;
  std::vector<double> theta;
};

// The expanded operators of a model from armaPoly (as buildArmaPolynomials left it): φ as stored,
// θ with the sign flipped (the model writes its MA operator 1 − Σ θ_k·B^k).
void armaCoefficientsOf(const ArimaModel& model, ArmaCoefficients& out);

std::int32_t stateDimension(const ArmaCoefficients& arma);

// Work arrays of the stationary-state computations, reused between calls.
struct StationaryStateWork {
  std::vector<double> psi;
  std::vector<double> gamma;
  std::vector<double> system;
  std::vector<double> moving;
  std::vector<double> full;
};

// True when 1 − Σ φ_k·z^k has every root outside the unit circle (Schur-Cohn step-down on the
// expanded operator; false for a coefficient that is not finite). work.moving is used.
bool arStationary(const std::vector<double>& phi, StationaryStateWork& work);

// The first column of the stationary state covariance (r elements; element 0 is γ(0)). False
// when the AR part is not stationary or the autocovariances are not finite.
bool stationaryFirstColumn(const ArmaCoefficients& arma, StationaryStateWork& work, std::vector<double>& column);

// The whole r × r stationary covariance, row-major. False as above.
bool stationaryCovariance(const ArmaCoefficients& arma, StationaryStateWork& work, std::vector<double>& covariance);

}  // namespace orlenta::arima
