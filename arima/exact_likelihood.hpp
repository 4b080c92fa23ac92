// The exact Gaussian log-likelihood of a stationary ARMA model, σ² concentrated out.
//
// The Kalman filter runs on Harvey's state-space form (state_space.hpp) from the stationary state
// (mean 0, covariance P solved exactly), as in Gardner, Harvey and Phillips' AS 154. The
// covariance recursion is carried in the Chandrasekhar form (Morf, Sidhu and Kailath, IEEE Trans.
// Automatic Control 19, 1974): from a stationary start P_{t+1|t} − P_{t|t−1} has rank one, so each
// step costs O(r) instead of O(r²); it stops once that difference is negligible (the steady state).
// With innovations v_t and their variances F_t·σ² the log-likelihood is
//   log L = −n/2·(log 2π + log σ̂² + 1) − 1/2·Σ log F_t,   σ̂² = Σ v_t²/F_t / n.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "arima/state_space.hpp"

namespace orlenta::arima {

struct LikelihoodValue {
  bool defined = false;    // false for a non-stationary AR part or a filter without finite values
  double sumSquares = 0;   // Σ v_t²/F_t
  double sumLogGains = 0;  // Σ log F_t
  std::int32_t count = 0;  // n
  double sigma2 = 0;       // σ̂²
  double objective = 0;    // 1/2·log σ̂² + 1/2·Σ log F_t / n: −log L / n less its constant
  double logLikelihood = 0;
};

// Work arrays of the filter, reused between evaluations (no allocation once sized).
class ExactLikelihood {
 public:
  // The likelihood of x[0..n−1] (chronological, mean already removed) under arma. With
  // standardized non-empty (n elements) it receives v_t/√F_t.
  LikelihoodValue evaluate(std::span<const double> x, const ArmaCoefficients& arma,
                           std::span<double> standardized = {});

 private:
  StationaryStateWork stationary_;
  std::vector<double> state_;
  std::vector<double> gain_;    // L_t = T·P_{t|t−1}·Z'
  std::vector<double> change_;  // W_t of P_{t+1|t} − P_{t|t−1} = W_t·M_t·W_tᵀ
  std::vector<double> next_;
};

// log L from the concentrated objective over n observations.
double logLikelihoodOf(double objective, std::int32_t n);

}  // namespace orlenta::arima
