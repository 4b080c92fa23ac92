// Forecasts and their standard errors from the Kalman filter's state at the origin.
//
// The series is put in state-space form with its differencing inside the state: the ARMA state of
// state_space.hpp followed by the last d values of the series, x_t = Z·a_t with
// Z = (1, 0, ..., 0, δ_1, ..., δ_d) for the differencing operator 1 − Σ δ_k·B^k. The ARMA block
// starts from its stationary covariance, the differencing block from a diffuse covariance κ·I
// with κ = 1e6 (as R's arima does). The filter runs over the observations up to the origin; the
// forecasts are Z·T^h·a and their variances σ²·Z·P_h·Zᵀ with P_{h} = T·P_{h−1}·Tᵀ + R·Rᵀ.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "arima/forecast.hpp"
#include "arima/model.hpp"
#include "arima/state_space.hpp"

namespace orlenta::arima {

inline constexpr double diffuseVariance = 1e6;

struct StateSpaceForecast {
  std::vector<double> forecast;
  std::vector<double> variance;  // in units of the innovation variance
  bool defined = false;          // false for a non-stationary AR part
};

// Forecasts of x after x[0..n−1] (chronological, any mean or drift removed) for the ARMA model
// with differencing operator delta (δ_1..δ_d; empty for none).
StateSpaceForecast kalmanForecast(const ArmaCoefficients& arma, const std::vector<double>& delta,
                                  std::span<const double> x, std::int32_t horizon);

// δ_1..δ_D of the model's differencing groups multiplied out.
std::vector<double> differencingOperator(const ArimaModel& model);

// μ of a model fitted by exact likelihood (as fitExactLikelihood leaves the constant parameter):
// centre + constant / (1 − Σφ) with a constant, centre without.
double exactForecastMean(const ArimaModel& model);

// H forecasts of a fitted model (armaPoly at the estimates) from origin T, counted in differenced
// observations, on the model's scale: the filter runs on workSeries[1..T + difOrder] (logged when
// the model takes logarithms) less mean μ on an undifferenced series, or less the drift g with
// (1 − Σ δ_k B^k)·g_t = μ and g_1..g_D = 0 on a differenced one. sigma2 is the innovation
// variance. The ψ weights are those of computeForecastPath.
ForecastPath exactForecastPath(const ArimaModel& model, double mean, const RealVector& workSeries, std::int32_t origin,
                               std::int32_t horizon, double sigma2);

}  // namespace orlenta::arima
