#include "transform/smoothing.hpp"

#include "numeric/invalid_argument.hpp"

namespace orlenta {

void centredSmooth(const RealVector& series, std::int32_t n, std::int32_t order, RealVector& output) {
  requireAtLeast(order, 0, "Smoothing order");
  requireCount(n, series.size(), "Series");
  requireCount(n, output.size(), "Output series");
  const std::int32_t h = order / 2;
  if (h > n)
    throw InvalidArgument("Smoothing order " + std::to_string(order) + " is too large for a series of " +
                          std::to_string(n) + " points (half of it must not exceed the number of points)");
  for (std::int32_t j = 1; j <= h; ++j) {
    output[j] = series[j];
    output[n - j + 1] = series[n - j + 1];
  }
  const double width = 2.0 * h + 1.0;
  for (std::int32_t i = h + 1; i <= n - h; ++i) {
    double sum = 0.0;
    for (std::int32_t k = i - h; k <= i + h; ++k) sum += series[k];
    output[i] = sum / width;
  }
}

}  // namespace orlenta
