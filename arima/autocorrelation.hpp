// Sample autocorrelations, partial autocorrelations and the correlogram rule.
#pragma once

#include <cstdint>
#include <vector>

#include "arima/report_sink.hpp"
#include "numeric/arrays.hpp"

namespace orlenta::arima {

// Over y[1..n] with 2 <= n and 1 <= lags < n (the caller checks, and refuses a series without
// spread): mean, variance (sum of squares / (n - 1)), acf[1..lags] and the partial
// autocorrelations pacf[1..lags] (Durbin-Levinson; pacf[k] is the last coefficient of the order-k
// Yule-Walker system). acf and pacf need lags elements. O(lags) memory, no messages; arguments
// outside that range throw std::invalid_argument (a caller's fault: refuse them first).
void computeAutocorrelations(const RealVector& y, std::int32_t n, std::int32_t lags, double& mean, double& variance,
                             RealVector& acf, RealVector& pacf);

// computeAutocorrelations' outputs, in vectors of lags elements it allocates itself.
struct Autocorrelations {
  double mean = 0.0;
  double variance = 0.0;
  RealVector acf;
  RealVector pacf;
};

// computeAutocorrelations over y[1..n] for lags 1..lags (same preconditions).
Autocorrelations autocorrelationsOf(const RealVector& y, std::int32_t n, std::int32_t lags);

// One correlogram row.
struct CorrelogramRow {
  std::int32_t lag = 0;
  double acf = 0.0;
  double acfStdErr = 0.0;  // SE[1] = sqrt(n - 1) / n, then sqrt(((n - k + 1)/n + 2 S(k-1)) / n)
  double qStat = 0.0;      // Ljung-Box over lags 1..k
  double pacf = 0.0;
  double pacfStdErr = 0.0;                    // 1 / sqrt(n)
  ReportColour colour = ReportColour::black;  // red unless both ratios are strictly under 1.96
};

// The rows for lags 1..lags from computeAutocorrelations' output over n values.
std::vector<CorrelogramRow> correlogramRows(std::int32_t n, std::int32_t lags, const RealVector& acf,
                                            const RealVector& pacf);

}  // namespace orlenta::arima
