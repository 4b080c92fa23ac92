// Long autoregression and the Hannan-Rissanen regression.
#include "arima/start_values.hpp"

#include <algorithm>
#include <cmath>

#include "numeric/linear_algebra.hpp"

namespace orlenta::arima {

// Computes starting coefficients in two stages: a long autoregression estimates the innovations of
// the working series, then a linear regression uses them as known regressors for the MA lags. The
// first stage turns the newest-first, 1-based series into an oldest-first, 0-based one, and the
// second works on that copy. An order of 0 marks a failed first stage, which the second answers
// with an empty result.
std::int32_t largestModelLag(const ArimaModel& prepared) { return std::max(prepared.arOrder, prepared.maOrder); }

LongAutoregression longAutoregression(const ArimaModel& prepared, std::int32_t largestLag) {
  LongAutoregression out;
  const std::int32_t n = prepared.obsCount;
  out.series.resize(static_cast<std::size_t>(std::max(n, 0)));
  for (std::int32_t t = 0; t < n; ++t) out.series[static_cast<std::size_t>(t)] = prepared.series[n - t];
  const auto base = static_cast<std::int32_t>(std::ceil(10.0 * std::log10(std::max(n, 1))));
  // For n = 100 the base is 20: a largest lag of 1 gives m = 20, while a lag of 12 asks for 36 and
  // is cut to 33. Below n = 3, m is 0 and only the series is returned.
  const std::int32_t m = std::min(n / 3, std::max(base, 3 * largestLag));
  if (m < 1) return out;

  const std::vector<double>& x = out.series;
  double mean = 0.0;
  for (const double v : x) mean += v;
  mean /= n;
  std::vector<double> gamma(static_cast<std::size_t>(m) + 1, 0.0);
  for (std::int32_t k = 0; k <= m; ++k) {
    double s = 0.0;
    for (std::int32_t t = k; t < n; ++t) {
      s += (x[static_cast<std::size_t>(t)] - mean) * (x[static_cast<std::size_t>(t - k)] - mean);
    }
    // Dividing by n at every lag, not by n - k, keeps the autocovariance sequence positive
    // semidefinite, which bounds the reflections below by 1 in size.
    gamma[static_cast<std::size_t>(k)] = s / n;
  }
  // A constant series has no variance to divide by; NaN stops here as well.
  if (!(gamma[0] > 0.0)) return out;

  // Durbin-Levinson: phi[1..k] of the order-k autoregression.
  std::vector<double> phi(static_cast<std::size_t>(m) + 1, 0.0);
  std::vector<double> previous(phi.size(), 0.0);
  double variance = gamma[0];
  // previous keeps the order k - 1 coefficients, because each new phi[j] needs the old values at
  // both j and k - j.
  for (std::int32_t k = 1; k <= m; ++k) {
    double s = gamma[static_cast<std::size_t>(k)];
    for (std::int32_t j = 1; j < k; ++j)
      s -= previous[static_cast<std::size_t>(j)] * gamma[static_cast<std::size_t>(k - j)];
    const double reflection = s / variance;
    phi[static_cast<std::size_t>(k)] = reflection;
    for (std::int32_t j = 1; j < k; ++j) {
      phi[static_cast<std::size_t>(j)] =
          previous[static_cast<std::size_t>(j)] - reflection * previous[static_cast<std::size_t>(k - j)];
    }
    variance *= 1.0 - reflection * reflection;
    // Returning before order is set reports the failure, and it keeps the next division by
    // variance valid.
    if (!(variance > 0.0)) return out;
    previous = phi;
  }

  out.order = m;
  out.innovations.assign(static_cast<std::size_t>(n), 0.0);
  for (std::int32_t t = m; t < n; ++t) {
    double e = x[static_cast<std::size_t>(t)] - mean;
    for (std::int32_t k = 1; k <= m; ++k)
      e -= phi[static_cast<std::size_t>(k)] * (x[static_cast<std::size_t>(t - k)] - mean);
    out.innovations[static_cast<std::size_t>(t)] = e;
  }
  return out;
}

std::optional<std::vector<double>> hannanRissanenStart(const ArimaModel& prepared, const LongAutoregression& ar) {
  const std::int32_t k = prepared.paramCount;
  const auto n = static_cast<std::int32_t>(ar.series.size());
  // The length comparison turns away an autoregression made from a series of another length.
  if (k < 1 || ar.order < 1 || n != prepared.obsCount) return std::nullopt;
  // With AR lag 2, MA lag 1 and a long order of 20, first is 21: its MA regressor is the
  // innovation at 20, the earliest one computed.
  std::int32_t first = 0;  // first row: every regressor available
  for (std::int32_t i = 1; i <= k; ++i) {
    const ModelParam& p = prepared.params[i];
    if (p.kind == 'A') first = std::max(first, p.lag);
    if (p.kind == 'M') first = std::max(first, ar.order + p.lag);
  }
  if (n - first < 2 * k) return std::nullopt;

  // Normal equations over the rows t = first..n - 1.
  RealMatrix normal;
  RealMatrix inverse;
  RealVector rhs;
  RealVector beta;
  allocRealMatrix(normal, k, k);
  allocRealMatrix(inverse, k, k);
  allocRealVector(rhs, k);
  allocRealVector(beta, k);
  std::vector<double> row(static_cast<std::size_t>(k) + 1);
  for (std::int32_t t = first; t < n; ++t) {
    for (std::int32_t i = 1; i <= k; ++i) {
      const ModelParam& p = prepared.params[i];
      double v = 1.0;
      if (p.kind == 'A') v = ar.series[static_cast<std::size_t>(t - p.lag)];
      if (p.kind == 'M') v = -ar.innovations[static_cast<std::size_t>(t - p.lag)];
      row[static_cast<std::size_t>(i)] = v;
    }
    const double y = ar.series[static_cast<std::size_t>(t)];
    for (std::int32_t i = 1; i <= k; ++i) {
      const double ri = row[static_cast<std::size_t>(i)];
      rhs[i] += ri * y;
      // Only the upper triangle is summed; the loop after the rows mirrors it so the solver gets
      // the full symmetric matrix.
      for (std::int32_t j = i; j <= k; ++j) normal(i, j) += ri * row[static_cast<std::size_t>(j)];
    }
  }
  for (std::int32_t i = 1; i <= k; ++i) {
    for (std::int32_t j = 1; j < i; ++j) normal(i, j) = normal(j, i);
  }
  if (solveAndInvert(normal, rhs, 1, k, inverse, beta) != SolveStatus::ok) return std::nullopt;
  std::vector<double> values(static_cast<std::size_t>(k));
  for (std::int32_t i = 1; i <= k; ++i) {
    // One value that is not finite discards the whole start, so callers never receive a partial
    // set.
    if (!std::isfinite(beta[i])) return std::nullopt;
    values[static_cast<std::size_t>(i - 1)] = beta[i];
  }
  return values;
}

}  // namespace orlenta::arima
