// Sample autocorrelations, Durbin-Levinson partial autocorrelations, and correlogram rows.
#include "arima/autocorrelation.hpp"

#include <cmath>
#include <stdexcept>
#include <utility>

namespace orlenta::arima {

void computeAutocorrelations(const RealVector& y, std::int32_t n, std::int32_t lags, double& mean, double& variance,
                             RealVector& acf, RealVector& pacf) {
  if (n < 2 || lags < 1 || lags >= n || y.size() < n || acf.size() < lags || pacf.size() < lags) {
    throw std::invalid_argument("computeAutocorrelations needs 2 <= n, 1 <= lags < n and vectors that hold them");
  }
  const double* v = y.data();
  double sum = 0.0;
  for (std::int32_t i = 0; i < n; ++i) sum += v[i];
  mean = sum / n;
  double ss = 0.0;
  for (std::int32_t i = 0; i < n; ++i) {
    const double dev = v[i] - mean;
    ss += dev * dev;
  }
  for (std::int32_t k = 1; k <= lags; ++k) {
    double r = 0.0;
    for (std::int32_t l = 0; l < n - k; ++l) {
      const double product = (v[l] - mean) * (v[l + k] - mean);
      r += product / ss;
    }
    acf[k] = r;
  }
  variance = ss / (n - 1);

  // Durbin-Levinson: coefficients of the order-k Yule-Walker system from those of order k - 1.
  RealVector previous;
  RealVector current;
  allocRealVector(previous, lags);
  allocRealVector(current, lags);
  for (std::int32_t k = 1; k <= lags; ++k) {
    double numerator = acf[k];
    double denominator = 1.0;
    for (std::int32_t j = 1; j < k; ++j) {
      numerator -= previous[j] * acf[k - j];
      denominator -= previous[j] * acf[j];
    }
    const double last = numerator / denominator;
    for (std::int32_t j = 1; j < k; ++j) current[j] = previous[j] - last * previous[k - j];
    current[k] = last;
    pacf[k] = last;
    std::swap(previous, current);
  }
}

Autocorrelations autocorrelationsOf(const RealVector& y, std::int32_t n, std::int32_t lags) {
  Autocorrelations out;
  allocRealVector(out.acf, lags);
  allocRealVector(out.pacf, lags);
  computeAutocorrelations(y, n, lags, out.mean, out.variance, out.acf, out.pacf);
  return out;
}

std::vector<CorrelogramRow> correlogramRows(std::int32_t n, std::int32_t lags, const RealVector& acf,
                                            const RealVector& pacf) {
  std::vector<CorrelogramRow> rows;
  if (lags < 1) return rows;
  rows.reserve(static_cast<std::size_t>(lags));
  const double count = n;
  const double pacfStdErr = 1.0 / std::sqrt(count);
  double acfStdErr = std::sqrt(count - 1.0) / count;
  double squares = 0.0;   // S(k)
  double ljungBox = 0.0;  // Σ acf[j]² / (n - j)
  for (std::int32_t k = 1; k <= lags; ++k) {
    const double r = acf[k];
    squares += r * r;
    ljungBox += r * r / (count - k);
    CorrelogramRow row;
    row.lag = k;
    row.acf = r;
    row.acfStdErr = acfStdErr;
    row.qStat = count * (count + 2.0) * ljungBox;
    row.pacf = pacf[k];
    row.pacfStdErr = pacfStdErr;
    const bool quiet = std::fabs(r) / acfStdErr < 1.96 && std::fabs(row.pacf) / pacfStdErr < 1.96;
    row.colour = quiet ? ReportColour::black : ReportColour::red;
    rows.push_back(row);
    acfStdErr = std::sqrt(((count - k) / count + 2.0 * squares) / count);
  }
  return rows;
}

}  // namespace orlenta::arima
