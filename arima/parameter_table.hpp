// The fitted model's parameter table and residual summary, shared by the reports and the order selection.
#pragma once

#include <cstdint>
#include <vector>

#include "arima/fit_method.hpp"
#include "arima/marquardt.hpp"
#include "arima/model.hpp"
#include "numeric/arrays.hpp"

namespace orlenta::arima {

// One row of the table.
struct ParameterEstimate {
  char kind = 'C';          // 'A' autoregressive, 'M' moving average, 'C' the constant
  std::int32_t number = 0;  // position among the AR (or MA) parameters; 0 for the constant
  std::int32_t factor = 0;  // the AR or MA group it belongs to; 0 for the constant
  std::int32_t lag = 0;     // the lag as typed; 0 for the constant
  double value = 0.0;
  double stdErr = 0.0;  // √(covariance(i, i) · variance); NaN when the diagonal is negative
  double tStat = 0.0;   // value / stdErr
};

// The table and summary of a fit.
struct FitSummary {
  FitStatus fitStatus = FitStatus::ok;        // marquardtFit's status
  std::vector<ParameterEstimate> parameters;  // AR, MA, then the constant (the model's order)
  bool hasConstant = false;
  double average = 0.0;      // constant / (1 − Σ AR coefficients), or the series mean without constant
  bool arStationary = true;  // every root of the fitted AR operator outside the unit circle
  bool maInvertible = true;  // the same for the MA operator
  double rss = 0.0;
  double variance = 0.0;  // rss / observationCount
  double standardDeviation = 0.0;
  std::int32_t observationCount = 0;  // the variance divisor (obsCount, or extLength in forecasting)
  std::int32_t obsCount = 0;          // observations after differencing
  std::int32_t extLength = 0;         // residual positions of the final filter run (back-forecasts included)
  std::int32_t iterations = 0;        // iterations the fit made
  // The exact-likelihood methods: the log-likelihood, AIC = −2 log L + 2(k + 1) and
  // BIC = −2 log L + (k + 1)·ln n at the estimates (0 for the conditional fit).
  FitMethod method = FitMethod::css;
  double logLikelihood = 0.0;
  double aic = 0.0;
  double bic = 0.0;
};

// The summary of a fitted model (armaPoly at the final values) with the given variance divisor.
// covariance is the fit's: the constant row is the constant on the series' level
// (constantTerm), its standard error through the same change of variables.
FitSummary summariseFit(const ArimaModel& model, const RealMatrix& covariance, FitStatus fitStatus,
                        std::int32_t observationCount);

}  // namespace orlenta::arima
