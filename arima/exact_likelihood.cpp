// Kalman filter with Chandrasekhar recursions for the exact ARMA likelihood.
#include "arima/exact_likelihood.hpp"

#include <cmath>
#include <numbers>

namespace orlenta::arima {

namespace {

// Below this ‖W‖²·|M| / F the covariance has reached its steady state to rounding.
constexpr double steadyTolerance = 1e-24;

}  // namespace

double logLikelihoodOf(double objective, std::int32_t n) {
  const double count = n;
  return -0.5 * (2.0 * count * objective + count + count * std::log(2.0 * std::numbers::pi));
}

LikelihoodValue ExactLikelihood::evaluate(std::span<const double> x, const ArmaCoefficients& arma,
                                          std::span<double> standardized) {
  LikelihoodValue result;
  const auto n = static_cast<std::int32_t>(x.size());
  if (n < 1) return result;
  if (!stationaryFirstColumn(arma, stationary_, next_)) return result;
  const std::int32_t r = stateDimension(arma);
  const auto p = static_cast<std::int32_t>(arma.phi.size());
  const double* phi = arma.phi.data();
  const auto R = static_cast<std::size_t>(r);
  state_.assign(R, 0.0);
  gain_.assign(R, 0.0);
  change_.assign(R, 0.0);
  double* a = state_.data();
  double* L = gain_.data();
  double* W = change_.data();
  const double* column = next_.data();

  // L_1 = T·P_1·Z', F_1 = P_1[1][1]; P_2 − P_1 = −L_1·L_1ᵀ/F_1 from the stationary start.
  for (std::int32_t i = 0; i < r; ++i) L[i] = (i + 1 < r ? column[i + 1] : 0.0) + (i < p ? phi[i] * column[0] : 0.0);
  double F = column[0];
  for (std::int32_t i = 0; i < r; ++i) W[i] = L[i];
  double M = -1.0 / F;
  bool steady = false;

  double sumSquares = 0.0;
  double sumLogs = 0.0;
  double logF = std::log(F);
  for (std::int32_t t = 0; t < n; ++t) {
    if (!(F > 0.0) || !std::isfinite(F)) return result;
    const double v = x[static_cast<std::size_t>(t)] - a[0];
    sumSquares += v * v / F;
    sumLogs += logF;
    if (!standardized.empty()) standardized[static_cast<std::size_t>(t)] = v / std::sqrt(F);
    // a_{t+1} = T·a_t + L_t·v_t/F_t.
    const double k = v / F;
    const double a0 = a[0];
    for (std::int32_t i = 0; i + 1 < r; ++i) a[i] = a[i + 1] + L[i] * k;
    a[r - 1] = L[r - 1] * k;
    for (std::int32_t i = 0; i < p; ++i) a[i] += phi[i] * a0;
    if (steady) continue;

    // With u = T·W_t and w = W_t[1]: F_{t+1} = F_t + w²M_t, L_{t+1} = L_t + u·M_t·w,
    // W_{t+1} = u − (w/F_t)·L_t, M_{t+1} = M_t·F_t/F_{t+1}.
    const double w = W[0];
    const double nextF = F + w * w * M;
    const double mw = M * w;
    const double wf = w / F;
    double norm = 0.0;
    for (std::int32_t i = 0; i < r; ++i) {
      const double u = (i + 1 < r ? W[i + 1] : 0.0) + (i < p ? phi[i] * w : 0.0);
      W[i] = u - wf * L[i];
      L[i] += u * mw;
      norm += W[i] * W[i];
    }
    M *= F / nextF;
    F = nextF;
    logF = std::log(F);
    steady = norm * std::fabs(M) <= steadyTolerance * F;
  }
  if (!(sumSquares > 0.0) || !std::isfinite(sumSquares) || !std::isfinite(sumLogs)) return result;
  result.defined = true;
  result.sumSquares = sumSquares;
  result.sumLogGains = sumLogs;
  result.count = n;
  result.sigma2 = sumSquares / n;
  result.objective = 0.5 * std::log(result.sigma2) + 0.5 * sumLogs / n;
  result.logLikelihood = logLikelihoodOf(result.objective, n);
  return result;
}

}  // namespace orlenta::arima
