// Schur-Cohn step-down test of lag operators.
#include "arima/operator_stability.hpp"

#include <cmath>
#include <vector>

#include "arima/lag_polynomial.hpp"

namespace orlenta::arima {

bool rootsOutsideUnitCircle(const RealVector& c, std::int32_t degree) {
  // z^d·(1 - Σ c_k z^-k) = z^d + a_1 z^(d-1) + ... + a_d with a_k = -c_k; its roots are the
  // reciprocals of the operator's, so they must lie inside the unit circle.
  std::vector<double> a(static_cast<std::size_t>(degree) + 1, 0.0);
  for (std::int32_t k = 1; k <= degree; ++k) {
    if (!std::isfinite(c[k])) return false;
    a[static_cast<std::size_t>(k)] = -c[k];
  }
  std::vector<double> lower(a.size(), 0.0);
  return reflectionsBelowOne(a, lower);
}

bool reflectionsBelowOne(std::vector<double>& a, std::vector<double>& lower) {
  lower.assign(a.size(), 0.0);
  for (auto m = static_cast<std::int32_t>(a.size()) - 1; m >= 1; --m) {
    const double reflection = a[static_cast<std::size_t>(m)];
    if (!(std::fabs(reflection) < 1.0)) return false;
    const double scale = 1.0 - reflection * reflection;
    for (std::int32_t i = 1; i < m; ++i) {
      lower[static_cast<std::size_t>(i)] =
          (a[static_cast<std::size_t>(i)] - reflection * a[static_cast<std::size_t>(m - i)]) / scale;
    }
    for (std::int32_t i = 1; i < m; ++i) a[static_cast<std::size_t>(i)] = lower[static_cast<std::size_t>(i)];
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
