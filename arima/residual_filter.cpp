// The residual filter: backward residuals, back-forecast extension, forward residuals, in
// alternating orientations until the back-forecasts settle. It visits only the lags that can
// carry a nonzero coefficient and stops once the passes repeat, keeping every sum in the same
// order, so it gives the same bits for finite values as the plain loop over every lag and every
// pass (arima/testing/residual_filter_literal.hpp, the tests' reference).
#include "arima/residual_filter.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "arima/lag_polynomial.hpp"

namespace orlenta::arima {
namespace {

constexpr std::int32_t passLimit = 20;
constexpr double settleTolerance = 1e-6;

void checkPrepared(const ArimaModel& model, const RealVector& e) {
  const std::int64_t needed = static_cast<std::int64_t>(model.obsCount) + model.backcastLength;
  if (model.obsCount < 1 || e.size() < needed || model.series.size() < needed || model.backResiduals.size() < needed ||
      model.extensionScratch.size() < model.backcastLength + 1) {
    throw std::invalid_argument("filterResiduals needs a prepared model and obsCount + backcastLength residuals");
  }
}

double constantOf(const ArimaModel& model) {
  return model.hasConstant == 1 ? model.params[model.paramCount].value : 0.0;
}

// ---------------------------------------------------------------------------------------------
// The fast run. Lags whose coefficient is structurally zero are skipped: each sum below starts
// from +0 and so is never -0, and adding a ±0 term to anything but -0 changes no bit. The one
// sum that does not start from +0 (the backward residual, which starts from w[i] - c) takes
// every lag whenever that start is -0.

// What a pass depends on besides the fixed inputs (the observed series and the backward
// residuals, in the pass's orientation): the extension positions in use and the length over
// which residuals are formed.
struct PassState {
  std::int32_t extension = 0;
  std::int32_t length = 0;
  bool operator==(const PassState&) const = default;
};

// The model's vectors and operators for one run, 0-based (position t is element t - 1).
struct FilterData {
  double* w;
  double* a;
  double* e;
  double* scratch;
  const double* phi;           // phi[k - 1] = φ_k
  const double* theta;         // theta[k - 1] = θ_k
  const std::int32_t* arLags;  // ascending lags with a possibly nonzero φ
  std::int32_t arCount;
  const std::int32_t* maLags;  // ascending lags with a possibly nonzero θ
  std::int32_t maCount;
  std::int32_t n;
  std::int32_t p;
  std::int32_t q;
  double c;
};

bool isNegativeZero(double x) { return x == 0.0 && std::signbit(x); }

// a[i] = residuals of the model run backwards in time over the observations.
void backwardPass(const FilterData& d) {
  const bool nearestIsOne = d.maCount > 0 && d.maLags[0] == 1;
  const double theta1 = d.q > 0 ? d.theta[0] : 0.0;
  const std::int32_t firstMa = nearestIsOne ? 1 : 0;
  double last = 0.0;  // a[i - 1]
  for (std::int32_t i = 1; i <= d.n; ++i) {
    double ai = d.w[i - 1] - d.c;
    if (isNegativeZero(ai)) {
      if (i > d.p) {
        for (std::int32_t k = 1; k <= d.p; ++k) ai -= d.phi[k - 1] * d.w[i - k - 1];
      }
      for (std::int32_t k = 1; k <= std::min(d.q, i - 1); ++k) ai += d.theta[k - 1] * d.a[i - k - 1];
    } else {
      if (i > d.p) {
        for (std::int32_t m = 0; m < d.arCount; ++m) {
          const std::int32_t k = d.arLags[m];
          ai -= d.phi[k - 1] * d.w[i - k - 1];
        }
      }
      if (nearestIsOne && i > 1) ai += theta1 * last;
      for (std::int32_t m = firstMa; m < d.maCount; ++m) {
        const std::int32_t k = d.maLags[m];
        if (k > i - 1) break;
        ai += d.theta[k - 1] * d.a[i - k - 1];
      }
    }
    d.a[i - 1] = ai;
    last = ai;
  }
}

// Extends w beyond n; shortens the extension (and the length) at the first back-forecast
// within the tolerance of the one before. a[n + 1..] are 0.
void extend(const FilterData& d, PassState& state) {
  const std::int32_t n = d.n;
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

// Forward residuals e[t] for t = firstComputed down to 1. With startsWithTheta1 (no AR term and
// an MA term at lag 1) the sum starts from θ_1·e[t + 1] itself rather than from 0 + θ_1·e[t + 1],
// one addition less on the recursion's critical path. The two sums then differ at most in the
// sign of a zero, and so may the residual; as the written sum is never -0, neither is the
// residual it gives, so the stored residual is e + 0.0 (exact, and -0 becomes +0).
template <bool startsWithTheta1>
void residualRecursion(const FilterData& d, std::int32_t length, std::int32_t firstComputed) {
  const bool nearestIsOne = d.maCount > 0 && d.maLags[0] == 1;
  const double theta1 = d.q > 0 ? d.theta[0] : 0.0;
  const std::int32_t firstMa = nearestIsOne ? 1 : 0;
  double last = 0.0;  // e[t + 1], possibly with the other sign of zero
  for (std::int32_t t = firstComputed; t >= 1; --t) {
    const std::int32_t room = length - t;
    double s;
    if constexpr (startsWithTheta1) {
      s = room >= 1 ? theta1 * last : 0.0;
    } else {
      s = 0.0;
      // Every AR lag is within reach: t <= length - p.
      for (std::int32_t m = 0; m < d.arCount; ++m) {
        const std::int32_t k = d.arLags[m];
        s -= d.phi[k - 1] * d.w[t + k - 1];
      }
      if (nearestIsOne && room >= 1) s += theta1 * last;
    }
    for (std::int32_t m = firstMa; m < d.maCount; ++m) {
      const std::int32_t k = d.maLags[m];
      if (k > room) break;
      s += d.theta[k - 1] * d.e[t + k - 1];
    }
    const double et = (d.w[t - 1] - d.c) + s;
    d.e[t - 1] = startsWithTheta1 ? et + 0.0 : et;
    last = et;
  }
}

// Forward residuals over 1..length from the far end down, then their sum of squares in
// ascending t.
double residualPass(const FilterData& d, std::int32_t length) {
  // The p positions at the far end stay 0.
  const std::int32_t firstComputed = length - d.p;
  std::fill(d.e + std::max(firstComputed, 0), d.e + length, 0.0);
  if (d.arCount == 0 && d.maCount > 0 && d.maLags[0] == 1) {
    residualRecursion<true>(d, length, firstComputed);
  } else {
    residualRecursion<false>(d, length, firstComputed);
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

void fastRun(ArimaModel& model, RealVector& out) {
  model.firstResidual = 1;
  model.rss = 0.0;
  const double c = constantOf(model);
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

  if (state.extension > 0) {
    if (q > 0) backwardPass(d);
    // Positions after n of a are read by the extension as 0 (only ever zeroed, in every pass).
    std::fill(d.a + n, d.a + n + state.extension, 0.0);
  }

  for (;;) {
    const PassState start = state;
    if (state.extension > 0) extend(d, state);
    model.extLength = state.length;
    model.rss = residualPass(d, state.length);
    model.firstResidual = 1;
    if (state.extension == 0) break;
    // A zero sum of squares cannot get any smaller: settled.
    if (!skipTest && (model.rss == 0.0 || std::fabs((model.rss - previous) / model.rss) <= settleTolerance)) break;
    if (passCount >= limit) break;
    // After a newest-first pass: when the next pass would end in the state this one started
    // from, the pass after it repeats this one bit for bit, and so does every later pair; the
    // run would end, after a newest-first pass, in exactly the present state.
    if (!skipTest && nextPassEnd(d, state) == start) break;
    previous = model.rss;
    reverseObserved(d);
    if (skipTest) ++passCount;
    skipTest = !skipTest;
  }

  // Every position after the length in use, including those a longer earlier run filled.
  std::fill(d.e + model.extLength, d.e + n + model.backcastLength, 0.0);
}

}  // namespace

void filterResiduals(ArimaModel& model, RealVector& e) {
  checkPrepared(model, e);
  fastRun(model, e);
}

}  // namespace orlenta::arima
