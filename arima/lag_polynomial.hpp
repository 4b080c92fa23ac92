// Lag-polynomial algebra: expanding groups, multiplying operators, the model's expanded operators.
#pragma once

#include <cstdint>

#include "arima/model.hpp"

namespace orlenta::arima {

// A coefficient vector c of degree d stands for 1 - c[1]·B - ... - c[d]·B^d.
struct LagPolynomial {
  RealVector coefs;  // null when degree is 0
  std::int32_t degree = 0;
};

// The group's operator densely by lag: element lags[i] = coefs[i], others 0 (degree elements).
RealVector expandLagFactor(const LagFactor& factor);

// A differencing group: the product of (1 - B^L) over its nonzero lags ((1,12) gives
// 1 - B - B^12 + B^13); degree is the sum of the nonzero lags.
LagPolynomial expandDifferencingFactor(const LagFactor& factor);

// (1 - Σ a[k]B^k)(1 - Σ b[k]B^k) as 1 - Σ c[k]B^k with nc = na + nb. When na or nb is 0 the
// product is the other operator.
LagPolynomial multiplyLagPolynomials(const RealVector& a, std::int32_t na, const RealVector& b, std::int32_t nb);

// Copies the parameter values into the groups' coefs and fills armaPoly (AR product in 1..P,
// MA product in P+1..P+Q). Allocates nothing: uses the model's polyProduct/polyFactor scratch.
void buildArmaPolynomials(ArimaModel& model);

// forecastPoly = differencing product × AR part of armaPoly, forecastDegree = difOrder + arOrder
// (forecastPoly stays null when the degree is 0). Call after the parameters are final.
void buildForecastPolynomial(ArimaModel& model);

}  // namespace orlenta::arima
