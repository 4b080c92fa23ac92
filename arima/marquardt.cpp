// Marquardt iterations over the residual filter, with forward-difference Jacobian.
#include "arima/marquardt.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

#include "arima/conditional_jacobian.hpp"
#include "arima/residual_filter.hpp"
#include "numeric/linear_algebra.hpp"
#include "toolkit/text/format.hpp"

namespace orlenta::arima {
namespace {

constexpr double lambdaLimit = 1e38;
// The figure both settling lines print: the relative change of the sum of squares (the default
// FitControl::rssSettling squared) and the parameter step (FitControl::paramSettling) they settle on.
constexpr double printedSettlingCriterion = 1e-6;

// Every array of the iterations, created once per fit.
struct Work {
  Work(std::int32_t k, std::int32_t length) {
    allocRealMatrix(jacobian, k, length);
    allocRealVector(perturbed, length);
    allocRealVector(gradient, k);
    allocRealMatrix(normal, k, k);
    allocRealMatrix(damped, k, k);
    allocRealVector(step, k);
    allocRealVector(saved, k);
  }
  RealMatrix jacobian;  // one row per parameter, one column per residual position
  RealVector perturbed;
  RealVector gradient;
  RealMatrix normal;
  RealMatrix damped;
  RealVector step;
  RealVector saved;
};

// sums[w] += Σ ri[t]·rw[t] over ascending t for the four rows r0..r3, and, withGradient,
// g += Σ ri[t]·base[t] in the same pass.
template <bool withGradient>
void accumulateProducts(const double* ri, const double* r0, const double* r1, const double* r2, const double* r3,
                        const double* base, std::int32_t length, double (&sums)[4], double& g) {
  double s0 = sums[0], s1 = sums[1], s2 = sums[2], s3 = sums[3];
  for (std::int32_t t = 0; t < length; ++t) {
    const double x = ri[t];
    s0 += x * r0[t];
    s1 += x * r1[t];
    s2 += x * r2[t];
    s3 += x * r3[t];
    if constexpr (withGradient) g += x * base[t];
  }
  sums[0] = s0;
  sums[1] = s1;
  sums[2] = s2;
  sums[3] = s3;
}

// Root mean square of the working series: the scale of the constant's difference step. The
// constant of the centred series tends to 0, where a step relative to its value alone would
// drown in rounding; the residuals are affine in the constant, so a larger step costs nothing.
double constantScale(const ArimaModel& model) {
  if (model.hasConstant == 0) return 0.0;
  double squares = 0.0;
  for (std::int32_t t = 1; t <= model.obsCount; ++t) squares += model.series[t] * model.series[t];
  return std::sqrt(squares / model.obsCount);
}

// The forward-difference step of a parameter: relative to its value (to the scale for the
// constant), the relative step itself for a value of 0.
double differenceStep(double value, double scale, double relativeStep) {
  if (std::fabs(value) < scale) return relativeStep * scale;
  return value == 0.0 ? relativeStep : relativeStep * value;
}

// J, A and g at the current parameters over positions 1..length (the residuals' fixed room,
// whose unused tail the filter keeps at 0).
bool raised(const std::atomic<bool>* flag) { return flag != nullptr && flag->load(std::memory_order_relaxed); }

// The normal matrix J'J and the gradient J'e from the Jacobian in work.jacobian and the residuals
// base[0..length): four sums at a time over t, each in ascending t.
void accumulateNormalEquations(const double* base, Work& work, std::int32_t k, std::int32_t length) {
  for (std::int32_t i = 1; i <= k; ++i) {
    const double* ri = work.jacobian.row(i).data();
    double g = 0.0;
    for (std::int32_t j = i; j <= k; j += 4) {
      const std::int32_t width = std::min<std::int32_t>(4, k - j + 1);
      const double* r0 = work.jacobian.row(j).data();
      const double* r1 = width > 1 ? work.jacobian.row(j + 1).data() : r0;
      const double* r2 = width > 2 ? work.jacobian.row(j + 2).data() : r0;
      const double* r3 = width > 3 ? work.jacobian.row(j + 3).data() : r0;
      double sums[4] = {0.0, 0.0, 0.0, 0.0};
      if (j == i) {
        accumulateProducts<true>(ri, r0, r1, r2, r3, base, length, sums, g);
      } else {
        accumulateProducts<false>(ri, r0, r1, r2, r3, base, length, sums, g);
      }
      for (std::int32_t w = 0; w < width; ++w) {
        work.normal(i, j + w) = sums[w];
        work.normal(j + w, i) = sums[w];
      }
    }
    work.gradient[i] = g;
  }
}

// False, leaving the parameters as they were, when the cancel flag is raised before a column.
bool formNormalEquations(ArimaModel& model, Work& work, std::int32_t k, std::int32_t length, double scale,
                         const FitControl& control) {
  const double* base = model.residuals.data();
  const double* perturbed = work.perturbed.data();
  const bool analytic = control.exactJacobian && hasConditionalJacobian(model);
  if (analytic) {
    if (raised(control.cancel)) return false;
    conditionalJacobian(model, work.jacobian);
  }
  for (std::int32_t i = 1; i <= k && !analytic; ++i) {
    if (raised(control.cancel)) return false;
    ModelParam& param = model.params[i];
    const double h = differenceStep(param.value, i == k ? scale : 0.0, control.relativeStep);
    param.value += h;
    filterResiduals(model, work.perturbed);
    param.value -= h;
    double* row = work.jacobian.row(i).data();
    for (std::int32_t t = 0; t < length; ++t) row[t] = (base[t] - perturbed[t]) / h;
  }
  accumulateNormalEquations(base, work, k, length);
  return true;
}

constexpr const char* rssSettledFormat = "RELATIVE CHANGE IN SQRT(OBJECTIVE FUNCTION) LESS THAN %8.5E";
constexpr const char* paramsSettledFormat = "CONVERGENCE DUE TO CHANGE IN PARAMETERS LESS THAN %8.5E";

// The fit's status after solving the damped normal equations.
FitStatus solved(SolveStatus status) { return status == SolveStatus::ok ? FitStatus::ok : FitStatus::singular; }

// Every diagonal entry of the covariance positive and finite, so that every standard error is.
bool hasFiniteVariances(const RealMatrix& covariance, std::int32_t k) {
  for (std::int32_t i = 1; i <= k; ++i) {
    const double v = covariance(i, i);
    if (!(std::isfinite(v) && v > 0.0)) return false;
  }
  return true;
}

// A settling line: a line break, then the criterion with its tolerance.
void appendAfterBreak(ReportSink& report, const char* format, const text::LocaleSettings& settings) {
  std::string line(1, '\n');
  line.append(text::formatText(format, {printedSettlingCriterion}, settings));
  report.appendLine(line);
}

}  // namespace

FitStatus marquardtFit(ArimaModel& model, RealMatrix& covariance, bool printIterations, ReportSink& report,
                       const text::LocaleSettings& settings, const FitControl& control) {
  const std::int32_t k = model.paramCount;
  if (k < 1 || covariance.rows() < k || covariance.cols() < k) {
    throw std::invalid_argument("marquardtFit needs at least one parameter and a paramCount-square covariance");
  }
  const std::int32_t length = model.obsCount + model.backcastLength;
  if (model.residuals.size() < length) throw std::invalid_argument("marquardtFit needs a prepared model");
  Work work(k, length);
  const double scale = constantScale(model);

  double lambda = control.startingLambda;
  std::int32_t iteration = 1;
  FitStatus status = FitStatus::ok;
  bool rssSettled = false;
  bool paramsSettled = false;
  bool retried = false;
  bool finalStep = false;

  filterResiduals(model, model.residuals);
  const double startingRss = model.rss;
  double oldRss = model.rss;
  double newRss = oldRss;

  for (;;) {
    if (!formNormalEquations(model, work, k, length, scale, control)) {
      model.iterationCount = iteration - 1;
      return FitStatus::cancelled;
    }
    copyMatrix(work.damped, work.normal, 1, 1, k, k);

    if (finalStep) {
      status = solved(solveAndInvert(work.damped, work.gradient, 1, k, covariance, work.step));
      if (status == FitStatus::ok && control.finalStep) {
        for (std::int32_t i = 1; i <= k; ++i) model.params[i].value += work.step[i];
      }
      filterResiduals(model, model.residuals);
      break;
    }
    if (rssSettled || paramsSettled) {
      lambda = 0.0;
      finalStep = true;
      continue;
    }

    for (;;) {
      for (std::int32_t i = 1; i <= k; ++i) work.damped(i, i) = (1.0 + lambda) * work.normal(i, i);
      status = solved(solveAndInvert(work.damped, work.gradient, 1, k, covariance, work.step));
      if (status != FitStatus::ok) break;
      std::int32_t smallSteps = 0;
      for (std::int32_t i = 1; i <= k; ++i) {
        if (std::fabs(work.step[i]) < control.paramSettling) ++smallSteps;
      }
      for (std::int32_t i = 1; i <= k; ++i) {
        work.saved[i] = model.params[i].value;
        model.params[i].value += work.step[i];
      }
      filterResiduals(model, model.residuals);
      newRss = model.rss;
      // An exact fit (new sum of squares 0) has nothing left to settle.
      rssSettled = newRss == 0.0 || std::sqrt(std::fabs(oldRss - newRss) / newRss) < control.rssSettling;
      paramsSettled = smallSteps == k && !retried;
      const bool improved = newRss < oldRss;
      retried = false;
      if (!improved) {
        lambda *= 100.0;
        retried = true;
        for (std::int32_t i = 1; i <= k; ++i) model.params[i].value = work.saved[i];
      }
      if (lambda > lambdaLimit) status = FitStatus::lambdaOverflow;
      if (improved || status != FitStatus::ok) break;
    }

    if (printIterations) {
      report.appendLine(text::formatText("    %D      %12.4F    %12.4F   %12.4F",
                                         {static_cast<std::int64_t>(iteration), oldRss, newRss, lambda}, settings));
    }
    lambda *= 0.01;
    oldRss = newRss;
    ++iteration;
    if (iteration > control.iterationLimit) status = FitStatus::tooManyIterations;
    if (status != FitStatus::ok) break;
  }

  model.iterationCount = iteration - 1;
  if (control.lambdaOut != nullptr) *control.lambdaOut = lambda;
  // A failed fit may have left the residuals of a rejected or perturbed parameter set.
  if (status != FitStatus::ok) filterResiduals(model, model.residuals);

  if (status == FitStatus::ok && (!hasFiniteVariances(covariance, k) || !(model.rss <= startingRss))) {
    status = FitStatus::notConverged;
  }

  if (status != FitStatus::ok) report.appendLine(fitFailedLine);
  if (status == FitStatus::notConverged) return status;
  if (rssSettled) appendAfterBreak(report, rssSettledFormat, settings);
  if (paramsSettled) appendAfterBreak(report, paramsSettledFormat, settings);
  return status;
}

double gaussNewtonDecrease(const ArimaModel& model) {
  const std::int32_t k = model.paramCount;
  if (k < 1) return 0.0;
  if (!hasConditionalJacobian(model) || !(model.rss > 0.0)) return std::numeric_limits<double>::quiet_NaN();
  const std::int32_t length = model.obsCount + model.backcastLength;
  Work work(k, length);
  conditionalJacobian(model, work.jacobian);
  accumulateNormalEquations(model.residuals.data(), work, k, length);
  // work.damped takes the inverse, which is not needed.
  if (solveAndInvert(work.normal, work.gradient, 1, k, work.damped, work.step) != SolveStatus::ok) {
    return std::numeric_limits<double>::quiet_NaN();
  }
  double decrease = 0.0;
  for (std::int32_t i = 1; i <= k; ++i) decrease += work.gradient[i] * work.step[i];
  return decrease / model.rss;
}

}  // namespace orlenta::arima
