// Stationarity and invertibility by the step-down (reflection coefficient) recursion.
#include "arima/unit_roots.hpp"

#include <cmath>
#include <vector>

#include "arima/lag_polynomial.hpp"

namespace orlenta::arima {

bool rootsOutsideUnitCircle(const RealVector& c, std::int32_t degree) {
  std::vector<double> a(static_cast<std::size_t>(degree) + 1, 0.0);
  for (std::int32_t k = 1; k <= degree; ++k) a[static_cast<std::size_t>(k)] = c[k];
  std::vector<double> lower(a.size(), 0.0);
  for (std::int32_t k = degree; k >= 1; --k) {
    const double r = a[static_cast<std::size_t>(k)];
    if (!(std::fabs(r) < 1.0)) return false;
    const double scale = 1.0 - r * r;
    for (std::int32_t j = 1; j < k; ++j) {
      lower[static_cast<std::size_t>(j)] =
          (a[static_cast<std::size_t>(j)] + r * a[static_cast<std::size_t>(k - j)]) / scale;
    }
    for (std::int32_t j = 1; j < k; ++j) a[static_cast<std::size_t>(j)] = lower[static_cast<std::size_t>(j)];
  }
  return true;
}

bool factorsOutsideUnitCircle(const LagList& factors, std::int32_t count) {
  for (std::int32_t k = 1; k <= count; ++k) {
    const LagFactor& factor = factors[k];
    if (factor.degree <= 0) continue;
    if (!rootsOutsideUnitCircle(expandLagFactor(factor), factor.degree)) return false;
  }
  return true;
}

}  // namespace orlenta::arima
