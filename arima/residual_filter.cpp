// The residual filter: backward residuals, back-forecast extension, forward residuals, in
// alternating orientations until the back-forecasts settle.
#include "arima/residual_filter.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "arima/lag_polynomial.hpp"

namespace orlenta::arima {
namespace {

constexpr std::int32_t passLimit = 20;
constexpr double settleTolerance = 1e-6;

// What a pass depends on besides the fixed inputs (the observed series and the backward
// residuals, in the pass's orientation): the extension positions in use and the length over
// which residuals are formed.
struct PassState {
  std::int32_t extension = 0;
  std::int32_t length = 0;
  bool operator==(const PassState&) const = default;
};

// The model's vectors and operators for one run, 0-based (position t is element t - 1).
// Only the structurally nonzero lags of the operators are visited (the others are exact zeros).
struct FilterData {
  double* w;
  double* a;
  double* e;
  double* scratch;
  const double* phi;    // phi[k - 1] = φ_k
  const double* theta;  // theta[k - 1] = θ_k
  const std::int32_t* arLags;
  std::int32_t arCount;
  const std::int32_t* maLags;
  std::int32_t maCount;
  std::int32_t n;
  std::int32_t p;
  std::int32_t q;
  double c;
};

// a[i] = residuals of the model run backwards in time over the observations. The term of the
// nearest MA lag is added last, so that the recursion waits on a[i - k0] for one product and one
// sum only.
void backwardPass(const FilterData& d) {
  const std::int32_t nearest = d.maCount > 0 ? d.maLags[0] : 0;
  const double nearestTheta = d.maCount > 0 ? d.theta[nearest - 1] : 0.0;
  double last = 0.0;
  for (std::int32_t i = 1; i <= d.n; ++i) {
    double ai = d.w[i - 1] - d.c;
    if (i > d.p) {
      for (std::int32_t m = 0; m < d.arCount; ++m) {
        const std::int32_t k = d.arLags[m];
        ai -= d.phi[k - 1] * d.w[i - k - 1];
      }
    }
    for (std::int32_t m = 1; m < d.maCount; ++m) {
      const std::int32_t k = d.maLags[m];
      if (k > i - 1) break;
      ai += d.theta[k - 1] * d.a[i - k - 1];
    }
    if (nearest == 1) {
      if (i > 1) ai += nearestTheta * last;  // a[i - 1], kept in a register
    } else if (nearest > 0 && nearest <= i - 1) {
      ai += nearestTheta * d.a[i - nearest - 1];
    }
    d.a[i - 1] = ai;
    last = ai;
  }
}

// Extends w beyond n; shortens the extension (and the length) at the first back-forecast
// within the tolerance of the one before.
void extend(const FilterData& d, PassState& state) {
  const std::int32_t n = d.n;
  for (std::int32_t j = 1; j <= state.extension; ++j) {
    d.a[n + j - 1] = 0.0;
    d.e[n + j - 1] = 0.0;
  }
  for (std::int32_t j = 1; j <= state.extension; ++j) {
    double s = 0.0;
    for (std::int32_t m = 0; m < d.maCount; ++m) {
      const std::int32_t k = d.maLags[m];
      s -= d.theta[k - 1] * d.a[n + j - k - 1];
    }
    for (std::int32_t m = 0; m < d.arCount; ++m) {
      const std::int32_t k = d.arLags[m];
      s += d.phi[k - 1] * d.w[n + j - k - 1];
    }
    const std::int32_t t = n + j;
    d.w[t - 1] = d.c + s;
    if (std::fabs(d.w[t - 1] - d.w[t - 2]) <= settleTolerance) {
      state = {j, t};
      return;
    }
  }
}

// The state the next pass, in the opposite orientation, would end in: its extension computed
// on the observed part read backwards, into scratch, leaving the model's vectors as they are.
PassState nextPassEnd(const FilterData& d, PassState state) {
  const std::int32_t n = d.n;
  // Element m (1-based) of the reversed series, or of the trial extension beyond n.
  const auto wAt = [&](std::int32_t m) { return m <= n ? d.w[n - m] : d.scratch[m - n - 1]; };
  const auto aAt = [&](std::int32_t m) { return m <= n ? d.a[n - m] : 0.0; };
  for (std::int32_t j = 1; j <= state.extension; ++j) {
    double s = 0.0;
    for (std::int32_t m = 0; m < d.maCount; ++m) {
      const std::int32_t k = d.maLags[m];
      s -= d.theta[k - 1] * aAt(n + j - k);
    }
    for (std::int32_t m = 0; m < d.arCount; ++m) {
      const std::int32_t k = d.arLags[m];
      s += d.phi[k - 1] * wAt(n + j - k);
    }
    const double value = d.c + s;
    d.scratch[j - 1] = value;
    if (std::fabs(value - wAt(n + j - 1)) <= settleTolerance) return {j, n + j};
  }
  return state;
}

// Forward residuals over 1..length from the far end down; returns their sum of squares. The
// term of the nearest MA lag comes last, as in the backward pass.
double residualPass(const FilterData& d, std::int32_t length) {
  // The p positions at the far end stay 0.
  const std::int32_t firstComputed = length - d.p;
  std::fill(d.e + std::max(firstComputed, 0), d.e + length, 0.0);
  const std::int32_t nearest = d.maCount > 0 ? d.maLags[0] : 0;
  const double nearestTheta = d.maCount > 0 ? d.theta[nearest - 1] : 0.0;
  double rss = 0.0;
  double last = 0.0;  // e[t + 1]: 0 at the far end
  for (std::int32_t t = firstComputed; t >= 1; --t) {
    double s = d.w[t - 1] - d.c;
    for (std::int32_t m = 0; m < d.arCount; ++m) {
      const std::int32_t k = d.arLags[m];
      s -= d.phi[k - 1] * d.w[t + k - 1];
    }
    const std::int32_t room = length - t;
    for (std::int32_t m = 1; m < d.maCount; ++m) {
      const std::int32_t k = d.maLags[m];
      if (k > room) break;
      s += d.theta[k - 1] * d.e[t + k - 1];
    }
    if (nearest == 1) {
      if (room >= 1) s += nearestTheta * last;  // e[t + 1], kept in a register
    } else if (nearest > 0 && nearest <= room) {
      s += nearestTheta * d.e[t + nearest - 1];
    }
    d.e[t - 1] = s;
    last = s;
    rss += s * s;
  }
  return rss;
}

void reverseObserved(const FilterData& d) {
  std::reverse(d.a, d.a + d.n);
  std::reverse(d.e, d.e + d.n);
  std::reverse(d.w, d.w + d.n);
}

void runFilter(ArimaModel& model, RealVector& out, bool stopWhenRepeating) {
  const std::int64_t needed = static_cast<std::int64_t>(model.obsCount) + model.backcastLength;
  if (model.obsCount < 1 || out.size() < needed || model.series.size() < needed ||
      model.backResiduals.size() < needed || model.extensionScratch.size() < model.backcastLength + 1) {
    throw std::invalid_argument("filterResiduals needs a prepared model and obsCount + backcastLength residuals");
  }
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
                     model.extensionScratch.data(),
                     model.armaPoly.data(),
                     model.armaPoly.isNull() ? nullptr : model.armaPoly.data() + p,
                     model.arTerms.data(),
                     model.arTermCount,
                     model.maTerms.data(),
                     model.maTermCount,
                     n,
                     p,
                     q,
                     c};

  PassState state{model.backcastLength, model.extLength};
  if (p == 0) state.extension = std::min(model.backcastLength, q);
  const std::int32_t limit = (state.extension > 0 && q > 0) ? passLimit : 0;
  bool skipTest = limit == 0;
  if (p == 0) state.length = n + state.extension;
  std::int32_t passCount = 0;
  double previous = 0.0;

  if (state.extension > 0 && q > 0) backwardPass(d);

  for (;;) {
    const PassState start = state;
    if (state.extension > 0) extend(d, state);
    model.extLength = state.length;
    model.rss = residualPass(d, state.length);
    model.firstResidual = 1;
    if (state.extension == 0) break;
    if (!skipTest) {
      // A zero sum of squares cannot get any smaller: settled.
      if (model.rss == 0.0 || std::fabs((model.rss - previous) / model.rss) <= settleTolerance) break;
    }
    if (passCount >= limit) break;
    // After a newest-first pass: when the next pass would end in the state this one started
    // from, the pass after it repeats this one bit for bit, and so does every later pair; the
    // run would end in exactly the present state.
    if (!skipTest && stopWhenRepeating && nextPassEnd(d, state) == start) break;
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
