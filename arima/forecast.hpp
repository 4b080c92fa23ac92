// Forecasts of a fitted model from an origin: ψ weights, standard errors and the forecast recursion.
#pragma once

#include <cstdint>
#include <vector>

#include "arima/model.hpp"
#include "numeric/arrays.hpp"

namespace orlenta::arima {

// Largest number of forecasts a command accepts.
inline constexpr std::int32_t maxForecastHorizon = 100000;

// Forecasts on the model's scale (logarithms when the model takes them), element h - 1 for
// lead h.
struct ForecastPath {
  std::vector<double> psi;       // ψ weights 1..H
  std::vector<double> stdErr;    // sd · √(1 + ψ1² + … + ψ(h−1)²)
  std::vector<double> forecast;  // f[h]
};

// The level term of the recursion on the undifferenced series (constantTerm): the constant when
// one is estimated; without one, (1 − Σ AR coefficients) · mean on an undifferenced series (a
// model with a mean) and 0 on a differenced one (no drift).
double forecastLevel(const ArimaModel& model);

// The smallest origin, counted in differenced observations (T = T0 − difOrder), from which the
// recursion needs no value before the series: max(forecastDegree, maOrder, 1).
std::int32_t minimumForecastOrigin(const ArimaModel& model);

// H forecasts from origin T (minimumForecastOrigin(model) <= T <= obsCount) of a model that has
// been fitted and whose forecast polynomial has been built. workSeries[1..nobs] is the series the
// model was prepared from (chronological, untransformed); the recursion runs on its values
// difOrder + 1 .. difOrder + T (logged when the model takes logarithms) and on the model's
// residuals. sd is the residual standard deviation. H <= 0 gives empty vectors.
ForecastPath computeForecastPath(const ArimaModel& model, const RealVector& workSeries, std::int32_t origin,
                                 std::int32_t horizon, double sd);

}  // namespace orlenta::arima
