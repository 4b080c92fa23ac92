// Expanding lag groups and multiplying lag operators in the 1 - Σ c[k]·B^k convention.
#include "arima/lag_polynomial.hpp"

#include <algorithm>

namespace orlenta::arima {
namespace {

// acc[0..d-1] hold c[1..d] of the accumulated operator; multiplies it in place by the operator
// f[0..m-1] (degree m). acc needs room for d + m. The coefficient of B^p is summed over the
// products A_i·B_(p-i) in ascending i, starting from 0, as the product table is read row by row.
void multiplyInPlace(double* acc, std::int32_t d, const double* f, std::int32_t m) {
  for (std::int32_t p = d + m; p >= 1; --p) {
    double sum = 0.0;
    const std::int32_t lo = std::max(0, p - m);
    const std::int32_t hi = std::min(p, d);
    for (std::int32_t i = lo; i <= hi; ++i) {
      const double a = i == 0 ? 1.0 : -acc[i - 1];
      const double b = (p - i) == 0 ? 1.0 : -f[p - i - 1];
      sum += a * b;
    }
    acc[p - 1] = -sum;
  }
}

// Writes the group's dense operator into out[0..degree-1].
void expandInto(const LagFactor& factor, double* out) {
  std::fill(out, out + factor.degree, 0.0);
  for (std::int32_t i = 1; i <= factor.lagCount; ++i) out[factor.lags[i] - 1] = factor.coefs[i];
}

// Product of the groups' operators into product[0..]; returns its degree.
std::int32_t multiplyFactors(const LagList& factors, std::int32_t count, double* product, double* scratch) {
  if (count < 1 || factors[1].degree <= 0) return 0;
  expandInto(factors[1], product);
  std::int32_t degree = factors[1].degree;
  for (std::int32_t k = 2; k <= count; ++k) {
    const LagFactor& factor = factors[k];
    if (factor.degree <= 0) continue;
    expandInto(factor, scratch);
    multiplyInPlace(product, degree, scratch, factor.degree);
    degree += factor.degree;
  }
  return degree;
}

// Copies values of params[first..] into the groups' coefs in parameter order; returns the next index.
std::int32_t copyParams(const ParamTable& params, std::int32_t first, LagList& factors, std::int32_t count) {
  std::int32_t j = first;
  for (std::int32_t k = 1; k <= count; ++k) {
    LagFactor& factor = factors[k];
    for (std::int32_t i = 1; i <= factor.lagCount; ++i) factor.coefs[i] = params[j++].value;
  }
  return j;
}

}  // namespace

RealVector expandLagFactor(const LagFactor& factor) {
  RealVector out;
  allocRealVector(out, factor.degree);
  if (!out.isNull()) expandInto(factor, out.data());
  return out;
}

LagPolynomial expandDifferencingFactor(const LagFactor& factor) {
  LagPolynomial result;
  std::int32_t degree = 0;
  for (std::int32_t i = 1; i <= factor.lagCount; ++i) degree += factor.lags[i];
  if (degree <= 0) return result;
  allocRealVector(result.coefs, degree);
  RealVector single;
  allocRealVector(single, degree);
  std::int32_t current = 0;
  for (std::int32_t i = 1; i <= factor.lagCount; ++i) {
    const std::int32_t lag = factor.lags[i];
    if (lag == 0) continue;
    std::fill(single.data(), single.data() + lag, 0.0);
    single[lag] = 1.0;
    if (current == 0) {
      copyVector(result.coefs, single, 1, lag);
    } else {
      multiplyInPlace(result.coefs.data(), current, single.data(), lag);
    }
    current += lag;
  }
  result.degree = current;
  return result;
}

LagPolynomial multiplyLagPolynomials(const RealVector& a, std::int32_t na, const RealVector& b, std::int32_t nb) {
  LagPolynomial result;
  result.degree = na + nb;
  if (result.degree <= 0) return result;
  allocRealVector(result.coefs, result.degree);
  if (na > 0) copyVector(result.coefs, a, 1, na);
  if (nb > 0) {
    if (na > 0) {
      multiplyInPlace(result.coefs.data(), na, b.data(), nb);
    } else {
      copyVector(result.coefs, b, 1, nb);
    }
  }
  return result;
}

void buildArmaPolynomials(ArimaModel& model) {
  const std::int32_t next = copyParams(model.params, 1, model.arFactors, model.arFactorCount);
  copyParams(model.params, next, model.maFactors, model.maFactorCount);
  double* product = model.polyProduct.data();
  double* scratch = model.polyFactor.data();
  const std::int32_t p = multiplyFactors(model.arFactors, model.arFactorCount, product, scratch);
  for (std::int32_t k = 1; k <= p; ++k) model.armaPoly[k] = product[k - 1];
  const std::int32_t q = multiplyFactors(model.maFactors, model.maFactorCount, product, scratch);
  for (std::int32_t k = 1; k <= q; ++k) model.armaPoly[p + k] = product[k - 1];
}

void buildForecastPolynomial(ArimaModel& model) {
  LagPolynomial dif;
  for (std::int32_t k = 1; k <= model.difFactorCount; ++k) {
    LagPolynomial factor = expandDifferencingFactor(model.difFactors[k]);
    if (factor.degree <= 0) continue;
    dif = multiplyLagPolynomials(dif.coefs, dif.degree, factor.coefs, factor.degree);
  }
  RealVector ar;
  const std::int32_t p = model.arOrder;
  if (p > 0) {
    allocRealVector(ar, p);
    copyVector(ar, model.armaPoly, 1, p);
  }
  LagPolynomial product = multiplyLagPolynomials(dif.coefs, dif.degree, ar, p);
  model.forecastPoly = std::move(product.coefs);
  model.forecastDegree = product.degree;
}

}  // namespace orlenta::arima
