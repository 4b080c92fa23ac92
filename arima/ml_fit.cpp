// BFGS on the concentrated exact likelihood, standard errors from its numerical Hessian.
#include "arima/ml_fit.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "arima/constant_term.hpp"
#include "arima/lag_polynomial.hpp"
#include "arima/ma_inversion.hpp"
#include "arima/quasi_newton.hpp"
#include "numeric/linear_algebra.hpp"
#include "toolkit/text/format.hpp"

namespace orlenta::arima {

namespace {

// Maximises the exact likelihood by minimising a concentrated objective over a plain vector: the
// AR and MA coefficients first, then, with a constant, the mean offset in scaled units. Problem
// translates between that vector and the model, and each evaluation writes its trial coefficients
// into the model, so the model's parameters are scratch until store runs. A fit checks the start
// for stationarity, minimises, minimises again if MA roots were moved, and takes the covariance
// from a numerical Hessian. The last step writes estimates, residuals and counts back, on failure
// too.
constexpr double infinity = std::numeric_limits<double>::infinity();
// Steps of the Hessian: 1e-3 in the coefficients and in the mean measured in units of ten
// standard errors of the series' mean (the scale the optimiser sees it in).
constexpr double hessianStep = 1e-3;
// Serves both as the optimiser's stopping tolerance and as the figure in the settling line, so the
// two cannot drift apart.
constexpr double relativeTolerance = 1e-13;

// The chronological working series and what the optimiser varies.
class Problem {
 public:
  explicit Problem(ArimaModel& model) : model_(model) {
    const std::int32_t n = model.obsCount;
    series_.resize(static_cast<std::size_t>(n));
    // The model's series is 1-based with the newest value first: for n = 3, series_[0] takes
    // series[3], the oldest.
    for (std::int32_t t = 0; t < n; ++t) series_[static_cast<std::size_t>(t)] = model.series[n - t];
    shifted_ = series_;
    arma_ = model.arParamCount + model.maParamCount;
    if (model.hasConstant == 1) {
      double sum = 0.0;
      for (const double v : series_) sum += v;
      const double mean = sum / n;
      double squares = 0.0;
      for (const double v : series_) squares += (v - mean) * (v - mean);
      const double sd = n > 1 ? std::sqrt(squares / (n - 1)) : 0.0;
      // Ten standard errors of the mean: a standard deviation of 2 over 100 values gives 10·2/10 =
      // 2, so x.back() = 0.5 stands for an offset of 1.
      meanScale_ = 10.0 * sd / std::sqrt(static_cast<double>(n));
      // A constant series or a single value gives 0, which startFromParams would divide by; the
      // negated test also catches NaN.
      if (!(meanScale_ > 0.0)) meanScale_ = 1.0;
    }
  }

  std::int32_t size() const { return model_.paramCount; }
  double meanScale() const { return meanScale_; }

  // Sets the model's coefficients from x (the mean offset last, scaled) and evaluates.
  LikelihoodValue evaluate(const std::vector<double>& x, std::vector<double>* standardized = nullptr) {
    for (std::int32_t i = 0; i < arma_; ++i) model_.params[i + 1].value = x[static_cast<std::size_t>(i)];
    // The coefficients are read off the polynomials, so these must be rebuilt after the parameters
    // change.
    buildArmaPolynomials(model_);
    armaCoefficientsOf(model_, coefficients_);
    // The test also keeps back() away from an empty x, the case of a model with no parameters.
    const double offset = model_.hasConstant == 1 ? x.back() * meanScale_ : 0.0;
    for (std::size_t t = 0; t < series_.size(); ++t) shifted_[t] = series_[t] - offset;
    // Sized before the call because the likelihood gets a span over the vector and cannot grow it.
    if (standardized != nullptr) standardized->assign(series_.size(), 0.0);
    return likelihood_.evaluate(shifted_, coefficients_,
                                standardized != nullptr ? std::span<double>(*standardized) : std::span<double>());
  }

  double objective(const std::vector<double>& x) {
    const LikelihoodValue value = evaluate(x);
    // An undefined likelihood ranks as worse than any finite value, so a minimiser has no reason
    // to settle there.
    return value.defined ? value.objective : infinity;
  }

  // The starting point from the model's parameter values: the constant parameter of the centred
  // series divided by the AR operator at 1 is the mean offset.
  std::vector<double> startFromParams() {
    std::vector<double> x(static_cast<std::size_t>(size()), 0.0);
    for (std::int32_t i = 0; i < arma_; ++i) x[static_cast<std::size_t>(i)] = model_.params[i + 1].value;
    if (model_.hasConstant == 1) {
      buildArmaPolynomials(model_);
      const double atOne = arOperatorAtOne(model_);
      // With φ = 0.5 the operator at 1 is 0.5, so a constant parameter of 1 is a mean offset of 2.
      // An operator of 0 has no such offset and starts from 0.
      const double offset = atOne != 0.0 ? model_.params[model_.paramCount].value / atOne : 0.0;
      x.back() = std::isfinite(offset) ? offset / meanScale_ : 0.0;
    }
    return x;
  }

  bool arStationaryAt(const std::vector<double>& x) {
    // Run for its side effect of filling coefficients_ from x; the likelihood itself is dropped.
    evaluate(x);
    return arStationary(coefficients_.phi, work_);
  }

  // Leaves the estimates in the model: the constant parameter is (1 − Σφ)·offset.
  void store(const std::vector<double>& x) {
    for (std::int32_t i = 0; i < arma_; ++i) model_.params[i + 1].value = x[static_cast<std::size_t>(i)];
    // Rebuilt first, so that the operator at 1 below belongs to these coefficients and not to the
    // last trial point.
    buildArmaPolynomials(model_);
    if (model_.hasConstant == 1) {
      model_.params[model_.paramCount].value = x.back() * meanScale_ * arOperatorAtOne(model_);
    }
  }

 private:
  // Held by reference and changed by evaluations, so the model must outlive the Problem.
  ArimaModel& model_;
  std::vector<double> series_;
  std::vector<double> shifted_;
  std::int32_t arma_ = 0;
  double meanScale_ = 1.0;
  ArmaCoefficients coefficients_;
  ExactLikelihood likelihood_;
  StationaryStateWork work_;
};

// The covariance of the estimates in the optimiser's scale (the caller brings the mean's row and
// column back): the inverse of n·Hessian of the objective. False when a variance is not positive
// and finite.
bool covarianceAt(Problem& problem, const std::vector<double>& x, std::int32_t n, std::vector<double>& out) {
  const auto k = static_cast<std::int32_t>(x.size());
  const Objective f = [&problem](const std::vector<double>& at) { return problem.objective(at); };
  std::vector<double> hessian;
  if (!centralHessian(f, x, std::vector<double>(x.size(), hessianStep), hessian)) return false;
  RealMatrix a;
  RealMatrix inverse;
  allocRealMatrix(a, k, k);
  allocRealMatrix(inverse, k, k);
  for (std::int32_t i = 1; i <= k; ++i) {
    // From 0-based row-major to the 1-based matrix: with k = 3, entry (2, 3) comes from index 5.
    for (std::int32_t j = 1; j <= k; ++j) a(i, j) = hessian[static_cast<std::size_t>((i - 1) * k + (j - 1))] * n;
  }
  if (invertMatrix(a, 1, k, inverse) != SolveStatus::ok) return false;
  out.assign(static_cast<std::size_t>(k * k), 0.0);
  for (std::int32_t i = 1; i <= k; ++i) {
    for (std::int32_t j = 1; j <= k; ++j) out[static_cast<std::size_t>((i - 1) * k + (j - 1))] = inverse(i, j);
  }
  for (std::int32_t i = 1; i <= k; ++i) {
    const double v = out[static_cast<std::size_t>((i - 1) * k + (i - 1))];
    // A point that is not a proper minimum can invert without error yet give a negative variance.
    // By then out is already filled, so callers must go by the result.
    if (!(std::isfinite(v) && v > 0.0)) return false;
  }
  return true;
}

constexpr const char* iterationFormat = "    %D      %12.4F    %12.4F   %12.4F";
constexpr const char* settledFormat = "RELATIVE CHANGE IN LOG-LIKELIHOOD LESS THAN %8.5E";

}  // namespace

LikelihoodValue exactLikelihoodAt(ArimaModel& model, std::vector<double>* standardized) {
  Problem problem(model);
  // The coefficients are written back with their own values and the constant is not touched, so
  // the parameters end as they began.
  const std::vector<double> x = problem.startFromParams();
  return problem.evaluate(x, standardized);
}

ExactFit fitExactLikelihood(ArimaModel& model, FitMethod method, bool printIterations, ReportSink& report,
                            const text::LocaleSettings& locale) {
  ExactFit fit;
  Problem problem(model);
  std::vector<double> start = problem.startFromParams();
  // A conditional fit that broke down (a value not finite) leaves no start: zeros, as ml.
  const bool finite = std::all_of(start.begin(), start.end(), [](double v) { return std::isfinite(v); });
  // An offset of 0 is the centre of the series. One value that is not finite resets the whole
  // vector, since the rest came from the same broken fit.
  if (method == FitMethod::ml || !finite) std::fill(start.begin(), start.end(), 0.0);
  const std::int32_t n = model.obsCount;

  const auto finish = [&](const std::vector<double>& x) {
    std::vector<double> standardized;
    fit.likelihood = problem.evaluate(x, &standardized);
    problem.store(x);
    // The residual array can be longer than n, so what an earlier filter run left in the tail is
    // cleared.
    for (std::int32_t i = 1; i <= model.residuals.size(); ++i) model.residuals[i] = 0.0;
    for (std::int32_t t = 0; t < n && t < static_cast<std::int32_t>(standardized.size()); ++t) {
      model.residuals[n - t] = standardized[static_cast<std::size_t>(t)];
    }
    model.rss = fit.likelihood.sumSquares;
    model.extLength = n;
    model.firstResidual = 1;
    model.iterationCount = fit.iterations;
    fit.mean = model.centre + (model.hasConstant == 1 ? x.back() * problem.meanScale() : 0.0);
  };

  if (!problem.arStationaryAt(start)) {
    fit.status = FitStatus::notStationaryStart;
    // The model and the result are filled at the refused start as well, with 0 iterations.
    finish(start);
    report.appendLine(fitFailedLine);
    report.appendLine(notStationaryStartLine);
    return fit;
  }
  const Objective objective = [&](const std::vector<double>& x) { return problem.objective(x); };
  QuasiNewtonOptions options;
  options.relativeTolerance = relativeTolerance;
  IterationReport lines;
  if (printIterations) {
    lines = [&](std::int32_t iteration, double oldValue, double newValue, double step) {
      report.appendLine(text::formatText(
          iterationFormat, {std::int64_t{iteration}, logLikelihoodOf(oldValue, n), logLikelihoodOf(newValue, n), step},
          locale));
    };
  }
  QuasiNewtonResult optimum = minimiseQuasiNewton(objective, start, options, lines);
  fit.iterations = optimum.iterations;
  fit.evaluations = optimum.evaluations;
  // Changes optimum.x in place. The likelihood is the same at the twin, but the search resumes
  // there so that the result and its Hessian belong to the invertible point; the counts add up
  // over both runs.
  if (optimum.converged && invertMaGroups(model, optimum.x)) {
    optimum = minimiseQuasiNewton(objective, optimum.x, options, lines);
    fit.iterations += optimum.iterations;
    fit.evaluations += optimum.evaluations;
  }
  if (!optimum.converged) {
    // A finite value means the search was cut short; otherwise it found no usable point.
    fit.status = std::isfinite(optimum.value) ? FitStatus::tooManyIterations : FitStatus::notConverged;
  } else if (optimum.x.empty()) {
    fit.status = FitStatus::ok;
  } else if (!covarianceAt(problem, optimum.x, n, fit.covariance)) {
    fit.status = FitStatus::notConverged;
  }
  if (fit.status == FitStatus::ok && model.hasConstant == 1) {
    // The mean's row and column in the series' units.
    const auto k = static_cast<std::size_t>(model.paramCount);
    const double s = problem.meanScale();
    for (std::size_t j = 0; j < k; ++j) {
      // The corner entry is met by both statements when j = k − 1 and so gets s²: with s = 2 a
      // variance of 0.25 becomes 1, while a covariance of 0.1 becomes 0.2.
      fit.covariance[(k - 1) * k + j] *= s;
      fit.covariance[j * k + (k - 1)] *= s;
    }
  }
  // Must follow covarianceAt, whose evaluations leave the model at a displaced point.
  finish(optimum.x);
  if (fit.status != FitStatus::ok) {
    report.appendLine(fitFailedLine);
  } else if (!optimum.x.empty()) {
    std::string line(1, '\n');
    line.append(text::formatText(settledFormat, {relativeTolerance}, locale));
    report.appendLine(line);
  }
  return fit;
}

}  // namespace orlenta::arima
