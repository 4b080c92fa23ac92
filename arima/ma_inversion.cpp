// Roots of an MA operator by the Durand-Kerner iteration, reflected into invertibility.
#include "arima/ma_inversion.hpp"

#include <algorithm>
#include <cmath>
#include <complex>

namespace orlenta::arima {

namespace {

using Complex = std::complex<double>;

constexpr std::int32_t iterationLimit = 1000;
constexpr double rootTolerance = 1e-14;

// The roots of a[0] + a[1]·z + ... + a[k]·z^k (a[k] != 0), by simultaneous Newton steps.
bool polynomialRoots(const std::vector<double>& a, std::vector<Complex>& roots) {
  const auto k = static_cast<std::int32_t>(a.size()) - 1;
  roots.assign(static_cast<std::size_t>(k), Complex{});
  const Complex seed(0.4, 0.9);
  Complex power(1.0, 0.0);
  for (Complex& r : roots) {
    power *= seed;
    r = power;
  }
  const auto value = [&](Complex z) {
    Complex s(a.back() / a.back(), 0.0);  // monic
    for (std::int32_t j = k - 1; j >= 0; --j) s = s * z + a[static_cast<std::size_t>(j)] / a.back();
    return s;
  };
  for (std::int32_t iteration = 0; iteration < iterationLimit; ++iteration) {
    double change = 0.0;
    for (std::size_t i = 0; i < roots.size(); ++i) {
      Complex denominator(1.0, 0.0);
      for (std::size_t j = 0; j < roots.size(); ++j) {
        if (j != i) denominator *= roots[i] - roots[j];
      }
      if (std::abs(denominator) == 0.0) return false;
      const Complex step = value(roots[i]) / denominator;
      roots[i] -= step;
      change = std::max(change, std::abs(step) / std::max(1.0, std::abs(roots[i])));
    }
    if (change < rootTolerance) return true;
  }
  return false;
}

}  // namespace

bool invertOperatorRoots(std::vector<double>& theta) {
  std::size_t degree = theta.size();
  while (degree > 0 && theta[degree - 1] == 0.0) --degree;
  if (degree == 0) return false;
  for (std::size_t j = 0; j < degree; ++j) {
    if (!std::isfinite(theta[j])) return false;
  }
  if (degree == 1) {
    if (std::fabs(theta[0]) <= 1.0) return false;
    theta[0] = 1.0 / theta[0];
    return true;
  }
  std::vector<double> a(degree + 1, 0.0);
  a[0] = 1.0;
  for (std::size_t j = 0; j < degree; ++j) a[j + 1] = -theta[j];
  std::vector<Complex> roots;
  if (!polynomialRoots(a, roots)) return false;
  bool inside = false;
  for (Complex& r : roots) {
    if (std::abs(r) < 1.0) {
      r = 1.0 / r;
      inside = true;
    }
  }
  if (!inside) return false;
  // Π (1 − z/r) = 1 + Σ x_j z^j, so θ_j = −x_j.
  std::vector<Complex> x(1, Complex(1.0, 0.0));
  for (const Complex& r : roots) {
    std::vector<Complex> next(x.size() + 1, Complex{});
    for (std::size_t j = 0; j < x.size(); ++j) {
      next[j] += x[j];
      next[j + 1] -= x[j] / r;
    }
    x = std::move(next);
  }
  for (std::size_t j = 0; j < degree; ++j) theta[j] = -x[j + 1].real();
  return true;
}

bool invertMaGroups(const ArimaModel& model, std::vector<double>& x) {
  bool changed = false;
  const std::int32_t first = model.arParamCount + 1;
  const std::int32_t last = model.arParamCount + model.maParamCount;
  for (std::int32_t g = 1; g <= model.maFactorCount; ++g) {
    const LagFactor& factor = model.maFactors[g];
    if (factor.lagCount < 1) continue;
    std::int32_t step = factor.lags[1];
    for (std::int32_t i = 2; i <= factor.lagCount; ++i) step = std::min(step, factor.lags[i]);
    if (step < 1) continue;
    // The parameter of each multiple j·step, j = 1..lagCount; the group must hold every one.
    std::vector<std::int32_t> index(static_cast<std::size_t>(factor.lagCount), 0);
    bool dense = true;
    for (std::int32_t i = first; i <= last; ++i) {
      const ModelParam& param = model.params[i];
      if (param.factor != g) continue;
      const std::int32_t j = param.lag / step;
      if (param.lag % step != 0 || j < 1 || j > factor.lagCount || index[static_cast<std::size_t>(j - 1)] != 0) {
        dense = false;
        break;
      }
      index[static_cast<std::size_t>(j - 1)] = i;
    }
    if (!dense || std::find(index.begin(), index.end(), 0) != index.end()) continue;
    std::vector<double> theta(index.size());
    for (std::size_t j = 0; j < index.size(); ++j) theta[j] = x[static_cast<std::size_t>(index[j] - 1)];
    if (!invertOperatorRoots(theta)) continue;
    for (std::size_t j = 0; j < index.size(); ++j) x[static_cast<std::size_t>(index[j] - 1)] = theta[j];
    changed = true;
  }
  return changed;
}

}  // namespace orlenta::arima
