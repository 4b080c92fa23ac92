// Forecast recursion, ψ weights and forecast standard errors.
#include "arima/forecast.hpp"

#include <algorithm>
#include <cmath>

#include "arima/constant_term.hpp"

namespace orlenta::arima {

double forecastLevel(const ArimaModel& model) { return constantTerm(model); }

std::int32_t minimumForecastOrigin(const ArimaModel& model) {
  return std::max({model.difOrder + model.arOrder, model.maOrder, std::int32_t{1}});
}

ForecastPath computeForecastPath(const ArimaModel& model, const RealVector& workSeries, std::int32_t origin,
                                 std::int32_t horizon, double sd) {
  ForecastPath path;
  if (horizon <= 0) return path;
  const auto count = static_cast<std::size_t>(horizon);
  path.psi.assign(count, 0.0);
  path.stdErr.assign(count, 0.0);
  path.forecast.assign(count, 0.0);

  const std::int32_t P = model.forecastDegree;
  const std::int32_t p = model.arOrder;
  const std::int32_t q = model.maOrder;
  const std::int32_t n = model.obsCount;
  const std::int32_t d = model.difOrder;
  const std::int32_t T = origin;
  const auto c = [&](std::int32_t k) { return model.forecastPoly[k]; };
  const auto theta = [&](std::int32_t j) { return model.armaPoly[p + j]; };
  // Observation j of the undifferenced series after the first d, on the model's scale.
  const auto y = [&](std::int64_t j) {
    const double value = workSeries[d + j];
    return model.logTransform == 1 ? std::log(value) : value;
  };
  // Residual of differenced observation i in chronological order (the model keeps them newest first).
  const auto e = [&](std::int64_t i) { return model.residuals[n + 1 - i]; };

  double psiSquares = 0.0;
  for (std::int32_t h = 1; h <= horizon; ++h) {
    double psi = 0.0;
    for (std::int32_t j = 1; j <= std::min(P, h - 1); ++j) psi += c(j) * path.psi[static_cast<std::size_t>(h - j - 1)];
    if (h <= P) psi += c(h);
    if (h <= q) psi -= theta(h);
    path.psi[static_cast<std::size_t>(h - 1)] = psi;
    path.stdErr[static_cast<std::size_t>(h - 1)] = sd * std::sqrt(1.0 + psiSquares);
    psiSquares += psi * psi;
  }

  const double base = forecastLevel(model);
  for (std::int32_t h = 1; h <= horizon; ++h) {
    double f = base;
    for (std::int32_t k = 1; k <= P; ++k) {
      const std::int64_t i = static_cast<std::int64_t>(T) + h - k;
      if (i > T) {
        f += c(k) * path.forecast[static_cast<std::size_t>(h - k - 1)];
      } else if (i >= 1) {
        f += c(k) * y(i);
      }
    }
    for (std::int32_t j = 1; j <= q; ++j) {
      const std::int64_t i = static_cast<std::int64_t>(T) + h - j;
      if (i >= 1 && i <= T) f -= theta(j) * e(i);
    }
    path.forecast[static_cast<std::size_t>(h - 1)] = f;
  }
  return path;
}

}  // namespace orlenta::arima
