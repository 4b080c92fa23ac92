// Exact maximum-likelihood estimation of a prepared model: the exact Gaussian likelihood of the
// ARMA model on the differenced series (exact_likelihood.hpp) maximised over the AR and MA
// coefficients and, with a constant, the mean, by BFGS with numerical derivatives.
#pragma once

#include <cstdint>
#include <vector>

#include "arima/exact_likelihood.hpp"
#include "arima/fit_method.hpp"
#include "arima/marquardt.hpp"
#include "arima/model.hpp"
#include "arima/report_sink.hpp"
#include "toolkit/text/locale_settings.hpp"

namespace orlenta::arima {

// Appended, after the failure line, when an exact fit refuses its start.
inline constexpr const char* notStationaryStartLine =
    "THE STARTING AR PART IS NOT STATIONARY : NO EXACT LIKELIHOOD FROM IT.";

struct ExactFit {
  FitStatus status = FitStatus::ok;
  // μ, the mean of the differenced series (the model's mean without a constant on an undifferenced
  // series, 0 without a constant on a differenced one), and its standard error (0 when fixed).
  double mean = 0.0;
  // Covariance of the estimates, paramCount × paramCount row-major, in the model's parameter order
  // with μ in place of the constant: the inverse of the numerical Hessian of −log L.
  std::vector<double> covariance;
  LikelihoodValue likelihood;  // at the estimates
  std::int32_t iterations = 0;
  std::int32_t evaluations = 0;
};

// The log-likelihood of the model at its current parameter values (the constant parameter taken
// as that of the centred series, as the conditional fit leaves it), and with standardized the
// standardized innovations (obsCount elements, chronological).
LikelihoodValue exactLikelihoodAt(ArimaModel& model, std::vector<double>* standardized = nullptr);

// Fits the model by exact maximum likelihood. FitMethod::ml starts from AR and MA coefficients 0
// and the series' mean; FitMethod::cssMl from the current parameter values (the conditional
// fit's; zeros when one is not finite), refusing an AR part that is not stationary there (status notStationaryStart).
// An optimum with MA roots inside the unit circle is moved to its invertible twin (ma_inversion.hpp) and the search
// resumed from there. With printIterations one line per iteration goes to report (iteration, old and new
// log-likelihood, step length), after the heading. On return the parameters hold the estimates (the constant parameter
// that of the centred series: (1 − Σφ)·(μ − centre)), armaPoly is built, residuals[1..n] hold the standardized
// innovations newest first, rss their sum of squares, extLength obsCount and iterationCount the iterations.
ExactFit fitExactLikelihood(ArimaModel& model, FitMethod method, bool printIterations, ReportSink& report,
                            const text::LocaleSettings& locale = {});

}  // namespace orlenta::arima
