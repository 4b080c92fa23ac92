// Starting values for the conditional least-squares fit besides the fixed 0.1 of every
// coefficient: Hannan-Rissanen estimates from a long autoregression's innovations.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "arima/model.hpp"

namespace orlenta::arima {

// Innovations of the working series (model.series[1..obsCount], read oldest first) estimated by
// a long autoregression: order m = min(n / 3, max(ceil(10 log10 n), 3 L)), L the largest lag
// the models to be started use; coefficients by Durbin-Levinson on the sample autocovariances,
// so the autoregression is stationary. innovations[t] for t = m..n - 1 (0-based, oldest first);
// empty when n leaves no room for m >= 1.
struct LongAutoregression {
  std::int32_t order = 0;
  std::vector<double> series;       // the working series, oldest first
  std::vector<double> innovations;  // 0 before position `order`
};

LongAutoregression longAutoregression(const ArimaModel& prepared, std::int32_t largestLag);

// The largest AR or MA lag of a prepared model.
std::int32_t largestModelLag(const ArimaModel& prepared);

// Hannan-Rissanen start of a prepared model (parameter table laid out): ordinary least squares
// of the series on its own values at the AR lags, on minus the innovations at the MA lags (the
// filter writes the MA operator as 1 - theta B) and on 1 for the constant;
// each group's coefficients at its own lags, the cross lags of multiplicative groups left out.
// Values in the order of model.params; nothing when the regression has fewer rows than twice
// its columns, its matrix is singular or a value is not finite.
std::optional<std::vector<double>> hannanRissanenStart(const ArimaModel& prepared, const LongAutoregression& ar);

}  // namespace orlenta::arima
