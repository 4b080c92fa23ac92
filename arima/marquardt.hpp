// Conditional least-squares estimation by Marquardt-damped Gauss-Newton iterations.
#pragma once

#include <atomic>

#include "arima/model.hpp"
#include "arima/report_sink.hpp"
#include "numeric/arrays.hpp"
#include "toolkit/text/locale_settings.hpp"

namespace orlenta::arima {

// How a fit ended (the numbers are those the batch tool's JSON reports).
// singular: a damped normal matrix was singular.
// notConverged: the iterations settled but the result is not a fit: a standard error would not
// be finite (a covariance diagonal entry not positive and finite) or the final sum of squares is
// above the starting one. notStationaryStart: an exact-likelihood fit refused to start from an AR
// part that is not stationary. cancelled: the cancel flag was raised between two iterations.
enum class FitStatus {
  ok = 0,
  singular = -1,
  lambdaOverflow = -5,
  tooManyIterations = -6,
  notConverged = -7,
  notStationaryStart = -8,
  cancelled = -9
};

inline constexpr const char* fitFailedLine = "\nMODEL UNSTABLE , CONVERGENCE FAILED!";

// Fits model.params (starting from their current values) and returns the status (ok or one of
// the failures above). covariance needs paramCount rows and columns; after ok it holds the
// inverse of the undamped normal matrix. With printIterations each iteration appends
// "    %D      %12.4F    %12.4F   %12.4F" (iteration, old RSS, new RSS, lambda) to report;
// the closing lines (failure, settling criteria) are always appended; notConverged appends the
// failure line alone. The constant parameter is that of the centred series (constantTerm
// gives it on the series' level), and the covariance is in these parameters. On return the model's
// residuals, rss and extLength are those of a filter run at the returned parameter values
// (also after a failure), and iterationCount the number of iterations made. Work arrays are
// allocated once per call. Needs paramCount >= 1.
// control: a cancel flag found raised while an iteration forms its Jacobian ends the fit with
// FitStatus::cancelled and no closing line; a lower iteration limit ends it with FitStatus::tooManyIterations sooner
// (the multi-start race); lambda starts at 1e-5 unless a fit is carried on. A fit cut short by its iteration limit can
// be carried on: start the next fit from the values and the lambda it left (lambdaOut), and it continues as the one fit
// would have.
struct FitControl {
  const std::atomic<bool>* cancel = nullptr;
  std::int32_t iterationLimit = 100;
  double startingLambda = 1e-5;
  double* lambdaOut = nullptr;  // the damping the next iteration would have used
  // The Jacobian's forward-difference step relative to a parameter's value (the step itself for a
  // value of 0); the multi-start fits take a finer one, so that their Gauss-Newton steps converge
  // in a few iterations.
  double relativeStep = 0.001;
  // The Jacobian from the derivative recursions of conditional_jacobian.hpp where they apply (no
  // back-forecasts), else by differences.
  bool exactJacobian = false;
  // When the fit settles: the relative change of the root of the sum of squares in one iteration,
  // and every parameter step, below these.
  double rssSettling = 0.001;  // a relative change of the sum of squares of 1e-6
  double paramSettling = 1e-6;
  // Once settled, the undamped Gauss-Newton step is taken (its normal matrix gives the covariance);
  // without it the fit ends where it settled, with that matrix's inverse all the same (a step that
  // long on a flat ridge can climb).
  bool finalStep = true;
};
FitStatus marquardtFit(ArimaModel& model, RealMatrix& covariance, bool printIterations, ReportSink& report,
                       const text::LocaleSettings& settings = {}, const FitControl& control = {});

// The decrease of the sum of squares the undamped Gauss-Newton step from the model's last filter
// run predicts, g'(J'J)⁻¹g with g = J'e and the exact Jacobian of conditional_jacobian.hpp, relative
// to the sum of squares: near 0 at a minimum, larger where the iterations stalled on a ridge short
// of one. NaN where the exact Jacobian does not apply (back-forecasts), J'J is singular or the sum
// of squares is 0. Reads the model only.
double gaussNewtonDecrease(const ArimaModel& model);

}  // namespace orlenta::arima
