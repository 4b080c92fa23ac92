// The residual filter: backward residuals, back-forecast extension, forward residuals, in
// alternating orientations until the back-forecasts settle.
#include "arima/residual_filter.hpp"

#include <algorithm>
#include <cmath>

#include "arima/lag_polynomial.hpp"

namespace orlenta::arima {
namespace {

constexpr std::int32_t passLimit = 20;
constexpr double settleTolerance = 1e-6;

// What a pass depends on besides the fixed inputs: the extension positions in use and the
// length over which residuals are formed.
struct PassStart {
  std::int32_t extension = 0;
  std::int32_t length = 0;
  bool operator==(const PassStart&) const = default;
};

// The model's vectors and operators for one run, 0-based (position t is element t - 1).
struct FilterData {
  double* w;
  double* a;
  double* e;
  const double* phi;    // phi[k - 1] = φ_k
  const double* theta;  // theta[k - 1] = θ_k
  std::int32_t n;
  std::int32_t p;
  std::int32_t q;
  double c;
};

// a[i] = residuals of the model run backwards in time over the observations.
void backwardPass(const FilterData& d) {
  for (std::int32_t i = 0; i < d.n; ++i) d.a[i] = d.w[i] - d.c;
  for (std::int32_t i = 1; i <= d.n; ++i) {
    double& ai = d.a[i - 1];
    if (i > d.p) {
      for (std::int32_t k = 1; k <= d.p; ++k) ai -= d.phi[k - 1] * d.w[i - k - 1];
    }
    const std::int32_t qMax = std::min(d.q, i - 1);
    for (std::int32_t k = 1; k <= qMax; ++k) ai += d.theta[k - 1] * d.a[i - k - 1];
  }
}

// Extends w beyond n over `extension` positions; shortens the extension (and the length) at the
// first back-forecast within the tolerance of the one before.
void extend(const FilterData& d, std::int32_t& extension, std::int32_t& length) {
  const std::int32_t n = d.n;
  for (std::int32_t j = 1; j <= extension; ++j) {
    d.a[n + j - 1] = 0.0;
    d.e[n + j - 1] = 0.0;
  }
  for (std::int32_t j = 1; j <= extension; ++j) {
    double s = 0.0;
    for (std::int32_t k = 1; k <= d.q; ++k) s -= d.theta[k - 1] * d.a[n + j - k - 1];
    for (std::int32_t k = 1; k <= d.p; ++k) s += d.phi[k - 1] * d.w[n + j - k - 1];
    const std::int32_t t = n + j;
    d.w[t - 1] = d.c + s;
    if (std::fabs(d.w[t - 1] - d.w[t - 2]) <= settleTolerance) {
      extension = j;
      length = t;
      return;
    }
  }
}

// Forward residuals over 1..length from the far end down; returns their sum of squares.
double residualPass(const FilterData& d, std::int32_t length) {
  std::fill(d.e, d.e + length, 0.0);
  // The p positions at the far end stay 0.
  const std::int32_t firstComputed = length - d.p;
  for (std::int32_t t = firstComputed; t >= 1; --t) {
    double s = 0.0;
    for (std::int32_t k = 1; k <= d.p; ++k) s -= d.phi[k - 1] * d.w[t + k - 1];
    const std::int32_t qMax = std::min(d.q, length - t);
    for (std::int32_t k = 1; k <= qMax; ++k) s += d.theta[k - 1] * d.e[t + k - 1];
    d.e[t - 1] = (d.w[t - 1] - d.c) + s;
  }
  double rss = 0.0;
  for (std::int32_t t = 0; t < length; ++t) rss += d.e[t] * d.e[t];
  return rss;
}

void reverseObserved(const FilterData& d) {
  std::reverse(d.a, d.a + d.n);
  std::reverse(d.e, d.e + d.n);
  std::reverse(d.w, d.w + d.n);
}

void runFilter(ArimaModel& model, RealVector& out, bool stopWhenRepeating) {
  model.firstResidual = 1;
  model.rss = 0.0;
  const double c = model.hasConstant == 1 ? model.params[model.paramCount].value : 0.0;
  buildArmaPolynomials(model);

  const std::int32_t n = model.obsCount;
  const std::int32_t p = model.arOrder;
  const std::int32_t q = model.maOrder;
  const FilterData d{model.series.data(),
                     model.backResiduals.data(),
                     out.data(),
                     model.armaPoly.data(),
                     model.armaPoly.isNull() ? nullptr : model.armaPoly.data() + p,
                     n,
                     p,
                     q,
                     c};

  std::int32_t extension = model.backcastLength;
  if (p == 0) extension = std::min(model.backcastLength, q);
  const std::int32_t limit = (extension > 0 && q > 0) ? passLimit : 0;
  bool skipTest = limit == 0;
  if (p == 0) model.extLength = n + extension;
  std::int32_t passCount = 0;
  double previous = 0.0;

  if (extension > 0 && q > 0) backwardPass(d);

  PassStart lastNewestFirst;
  bool haveNewestFirst = false;
  for (;;) {
    const PassStart start{extension, model.extLength};
    if (extension > 0) extend(d, extension, model.extLength);
    model.rss = residualPass(d, model.extLength);
    model.firstResidual = 1;
    if (extension == 0) break;
    if (!skipTest) {
      // A zero sum of squares cannot get any smaller: settled.
      if (model.rss == 0.0 || std::fabs((model.rss - previous) / model.rss) <= settleTolerance) break;
    }
    if (passCount >= limit) break;
    if (!skipTest && stopWhenRepeating) {
      // A newest-first pass that started as the one two passes before repeats it bit for bit,
      // and so would every pass up to the limit: the run would end in this very state.
      if (haveNewestFirst && start == lastNewestFirst) break;
      lastNewestFirst = start;
      haveNewestFirst = true;
    }
    previous = model.rss;
    reverseObserved(d);
    if (skipTest) ++passCount;
    skipTest = !skipTest;
  }

  const std::int32_t room = n + model.backcastLength;
  for (std::int32_t t = model.extLength; t < room; ++t) d.e[t] = 0.0;
}

}  // namespace

void filterResiduals(ArimaModel& model, RealVector& e) { runFilter(model, e, true); }

void filterResidualsLiteral(ArimaModel& model, RealVector& e) { runFilter(model, e, false); }

}  // namespace orlenta::arima
