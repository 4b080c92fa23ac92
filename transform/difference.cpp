#include "transform/difference.hpp"

#include "numeric/invalid_argument.hpp"

namespace orlenta {

void lagDifference(const RealVector& series, std::int32_t n, std::int32_t lag, RealVector& output) {
  requireCount(n, series.size(), "Series");
  requireCount(n, output.size(), "Output series");
  if (n < 1) throw InvalidArgument("Differencing needs at least one point");
  requireBetween(lag, 1, n, "Difference lag");
  double sum = 0.0;
  for (std::int32_t i = 1; i <= lag; ++i) sum += series[i];
  const double mean = sum / lag;
  for (std::int32_t i = 1; i <= lag; ++i) output[i] = series[i] - mean;
  for (std::int32_t i = lag + 1; i <= n; ++i) output[i] = series[i] - series[i - lag];
}

}  // namespace orlenta
