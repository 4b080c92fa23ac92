// The residual filter as a plain loop: 1-based, every lag k = 1..P and 1..Q, every pass.
#include "arima/testing/residual_filter_literal.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

#include "arima/lag_polynomial.hpp"

namespace orlenta::arima {
namespace {

// Computes a model's residuals and their sum of squares by alternating extension and filtering
// passes. The series is stored newest first, so places after n hold back-forecasts, and the filter
// runs from the largest index down, forward in time. With both back-forecasts and MA terms, the
// arrays are turned round after each unfinished pass until the sum of squares settles. Its results
// are left in the model and in the caller's residual array.
constexpr std::int32_t passLimit = 20;
constexpr double settleTolerance = 1e-6;

void checkPrepared(const ArimaModel& model, const RealVector& e) {
  const std::int64_t needed = static_cast<std::int64_t>(model.obsCount) + model.backcastLength;
  if (model.obsCount < 1 || e.size() < needed || model.series.size() < needed || model.backResiduals.size() < needed ||
      model.extensionScratch.size() < model.backcastLength + 1) {
    throw std::invalid_argument(
        "filterResidualsLiteral needs a prepared model and obsCount + backcastLength residuals");
  }
}

double constantOf(const ArimaModel& model) {
  return model.hasConstant == 1 ? model.params[model.paramCount].value : 0.0;
}

}  // namespace

void filterResidualsLiteral(ArimaModel& model, RealVector& e) {
  checkPrepared(model, e);
  RealVector& w = model.series;
  RealVector& a = model.backResiduals;
  const RealVector& poly = model.armaPoly;
  const std::int32_t n = model.obsCount;
  const std::int32_t P = model.arOrder;
  const std::int32_t Q = model.maOrder;

  // Set-up.
  model.firstResidual = 1;
  model.rss = 0.0;
  const double c = constantOf(model);
  // The polynomials are rebuilt from the current parameter values before anything reads poly.
  buildArmaPolynomials(model);
  std::int32_t L = model.backcastLength;
  // A pure MA forecast equals the constant beyond Q steps, so further back-forecasts would add
  // nothing.
  if (P == 0) L = std::min(model.backcastLength, Q);
  // Without back-forecasts or MA terms the limit is 0 and the loop ends after one pass.
  const std::int32_t limit = (L > 0 && Q > 0) ? passLimit : 0;
  bool skipTest = limit == 0;
  if (P == 0) model.extLength = n + L;
  std::int32_t passCount = 0;
  double previous = 0.0;

  // Backward pass.
  if (L > 0 && Q > 0) {
    for (std::int32_t i = 1; i <= n; ++i) a[i] = w[i] - c;
    for (std::int32_t i = 1; i <= n; ++i) {
      if (i > P) {
        for (std::int32_t k = 1; k <= P; ++k) a[i] -= poly[k] * w[i - k];
      }
      for (std::int32_t k = 1; k <= std::min(Q, i - 1); ++k) a[i] += poly[P + k] * a[i - k];
    }
  }

  for (;;) {
    // Extension.
    if (L > 0) {
      for (std::int32_t j = 1; j <= L; ++j) {
        a[n + j] = 0.0;
        e[n + j] = 0.0;
      }
      for (std::int32_t j = 1; j <= L; ++j) {
        double s = 0.0;
        for (std::int32_t k = 1; k <= Q; ++k) s -= poly[P + k] * a[n + j - k];
        for (std::int32_t k = 1; k <= P; ++k) s += poly[k] * w[n + j - k];
        w[n + j] = c + s;
        // Once two neighbouring forecasts agree to the tolerance, the extension ends there, and
        // the shorter L also holds for later passes.
        if (std::fabs(w[n + j] - w[n + j - 1]) <= settleTolerance) {
          L = j;
          model.extLength = n + j;
          break;
        }
      }
    }

    // Residuals.
    const std::int32_t N = model.extLength;
    for (std::int32_t t = 1; t <= N; ++t) e[t] = 0.0;
    for (std::int32_t i = 1; i <= N; ++i) {
      // t falls from N to 1, so the e[t + k] it needs are done. The first P residuals stay 0: with
      // N = 12 and P = 2, those at 12 and 11.
      const std::int32_t t = N + 1 - i;
      double s = 0.0;
      for (std::int32_t k = 1; k <= P; ++k) {
        if (t + k <= N) s -= poly[k] * w[t + k];
      }
      for (std::int32_t k = 1; k <= Q; ++k) {
        if (t + k <= N) s += poly[P + k] * e[t + k];
      }
      if (i > P) e[t] = (w[t] - c) + s;
    }
    model.firstResidual = 1;
    double rss = 0.0;
    for (std::int32_t t = 1; t <= N; ++t) rss += e[t] * e[t];
    model.rss = rss;

    if (L == 0) break;
    // A zero sum of squares cannot get any smaller: settled.
    if (!skipTest && (model.rss == 0.0 || std::fabs((model.rss - previous) / model.rss) <= settleTolerance)) break;
    if (passCount >= limit) break;
    previous = model.rss;
    for (std::int32_t i = 1; i <= n / 2; ++i) {
      std::swap(a[i], a[n + 1 - i]);
      std::swap(e[i], e[n + 1 - i]);
      std::swap(w[i], w[n + 1 - i]);
    }
    if (skipTest) ++passCount;
    skipTest = !skipTest;
  }

  // Clears the places that a shortened extension no longer covers.
  for (std::int32_t t = model.extLength + 1; t <= n + model.backcastLength; ++t) e[t] = 0.0;
}

}  // namespace orlenta::arima
