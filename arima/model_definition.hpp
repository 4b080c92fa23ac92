// A Box-Jenkins model as the estimator takes it: its lag operators as groups of lags, the
// transformation and the back-forecast length.
#pragma once

#include <cstdint>
#include <vector>

namespace orlenta::arima {

// The lags of one operator, factor by factor: {{1}, {12}} stands for two factors of one lag each,
// (1)(12); {{1, 12}} for one factor with lags 1 and 12, (1,12). A differencing factor is the
// product of (1 - B^L) over its lags; an AR or MA factor has one coefficient per lag.
using LagGroups = std::vector<std::vector<std::int32_t>>;

struct ModelDefinition {
  LagGroups ar{};
  LagGroups dif{};
  LagGroups ma{};
  bool constant = true;
  bool logarithm = false;
  std::int64_t backcastLength = 0;  // back-forecasts before the series; 0 for conditional least squares
};

}  // namespace orlenta::arima
