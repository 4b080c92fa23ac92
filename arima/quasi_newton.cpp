// BFGS with backtracking and central-difference derivatives.
#include "arima/quasi_newton.hpp"

#include <cmath>

namespace orlenta::arima {

namespace {

// Minimises a function from its values alone: central differences supply the gradient, an
// approximate inverse Hessian turns it into a direction, and a backtracking search picks the step
// length. An accepted step updates the inverse from the changes in point and gradient, so the
// current point, its value, its gradient and the inverse must stay in step. When a direction
// fails, the inverse goes back to the identity and the search retries along the plain gradient; a
// failure there too ends the run as converged. The gradient and Hessian routines also serve
// callers directly, with steps they choose.
constexpr double stepReduction = 0.2;
// Share of the decrease predicted by the slope that a step must achieve. From value 10 with slope
// -4 and length 0.2, the trial must reach 9.99992 or less.
constexpr double armijoFraction = 1e-4;
// Bounds the trials of one search; lengths run 1, 0.2, 0.04 and so on, and the search usually ends
// earlier, when the step no longer changes x.
constexpr std::int32_t backtrackLimit = 60;

std::vector<double> steps(const std::vector<double>& x, double h) {
  std::vector<double> out(x.size());
  // The step grows with large coordinates so that it isn't lost in rounding, and never falls below
  // h: with h = 1e-6, x = 250 gives 2.5e-4 and x = 0.3 gives 1e-6.
  for (std::size_t i = 0; i < x.size(); ++i) out[i] = h * std::max(1.0, std::fabs(x[i]));
  return out;
}

}  // namespace

bool centralGradient(const Objective& f, const std::vector<double>& x, const std::vector<double>& h,
                     std::vector<double>& gradient) {
  gradient.assign(x.size(), 0.0);
  std::vector<double> probe = x;
  for (std::size_t i = 0; i < x.size(); ++i) {
    probe[i] = x[i] + h[i];
    const double up = f(probe);
    probe[i] = x[i] - h[i];
    const double down = f(probe);
    // Restored from x rather than by adding h back, so no rounding error carries into the next
    // coordinate.
    probe[i] = x[i];
    if (!std::isfinite(up) || !std::isfinite(down)) return false;
    gradient[i] = (up - down) / (2.0 * h[i]);
  }
  return true;
}

bool centralHessian(const Objective& f, const std::vector<double>& x, const std::vector<double>& h,
                    std::vector<double>& hessian) {
  const std::size_t k = x.size();
  hessian.assign(k * k, 0.0);
  std::vector<double> probe = x;
  std::vector<double> up;
  std::vector<double> down;
  // Row i is the change of the whole gradient as x[i] moves, which costs 4k² evaluations in all.
  // The inner gradient shifts x[i] again, so points as far as 2·h[i] away must lie inside the
  // domain.
  for (std::size_t i = 0; i < k; ++i) {
    probe[i] = x[i] + h[i];
    if (!centralGradient(f, probe, h, up)) return false;
    probe[i] = x[i] - h[i];
    if (!centralGradient(f, probe, h, down)) return false;
    probe[i] = x[i];
    for (std::size_t j = 0; j < k; ++j) hessian[i * k + j] = (up[j] - down[j]) / (2.0 * h[i]);
  }
  // The two estimates of a mixed derivative differ by rounding and truncation; averaging makes the
  // matrix exactly symmetric.
  for (std::size_t i = 0; i < k; ++i) {
    for (std::size_t j = 0; j < i; ++j) {
      const double mean = 0.5 * (hessian[i * k + j] + hessian[j * k + i]);
      hessian[i * k + j] = hessian[j * k + i] = mean;
    }
  }
  return true;
}

QuasiNewtonResult minimiseQuasiNewton(const Objective& f, std::vector<double> x0, const QuasiNewtonOptions& options,
                                      const IterationReport& report) {
  QuasiNewtonResult result;
  const std::size_t k = x0.size();
  std::int32_t evaluations = 0;
  // Counts the evaluations spent on gradients as well as those of the line search.
  const Objective counted = [&](const std::vector<double>& x) {
    ++evaluations;
    return f(x);
  };
  result.x = std::move(x0);
  result.value = counted(result.x);
  if (!std::isfinite(result.value)) {
    result.evaluations = evaluations;
    return result;
  }
  if (k == 0) {
    result.converged = true;
    result.evaluations = evaluations;
    return result;
  }

  std::vector<double> inverse(k * k, 0.0);
  const auto resetInverse = [&] {
    std::fill(inverse.begin(), inverse.end(), 0.0);
    for (std::size_t i = 0; i < k; ++i) inverse[i * k + i] = 1.0;
  };
  resetInverse();
  bool fresh = true;  // the inverse is the identity
  std::vector<double> gradient;
  if (!centralGradient(counted, result.x, steps(result.x, options.gradientStep), gradient)) {
    result.evaluations = evaluations;
    return result;
  }
  std::vector<double> direction(k);
  std::vector<double> trial(k);
  std::vector<double> newGradient;
  std::vector<double> s(k);
  std::vector<double> y(k);
  std::vector<double> hy(k);

  for (std::int32_t iteration = 1; iteration <= options.iterationLimit; ++iteration) {
    double slope = 0.0;
    for (std::size_t i = 0; i < k; ++i) {
      double d = 0.0;
      for (std::size_t j = 0; j < k; ++j) d -= inverse[i * k + j] * gradient[j];
      direction[i] = d;
      slope += d * gradient[i];
    }
    // Written as a negation so that a NaN slope is caught too.
    if (!(slope < 0.0)) {
      if (fresh) {  // no descent even along the gradient: a stationary point to rounding
        result.converged = true;
        break;
      }
      resetInverse();
      fresh = true;
      // Cancels the loop's increment, so a restart doesn't use up an iteration. It can't repeat
      // endlessly, because a second failure with fresh set leaves the loop.
      --iteration;
      continue;
    }
    double length = 1.0;
    double value = 0.0;
    bool accepted = false;
    bool moved = false;
    for (std::int32_t b = 0; b < backtrackLimit; ++b) {
      moved = false;
      for (std::size_t i = 0; i < k; ++i) {
        trial[i] = result.x[i] + length * direction[i];
        if (trial[i] != result.x[i]) moved = true;
      }
      // Once the step is too small to change any coordinate, shorter ones can't help, so the
      // search ends without another evaluation.
      if (!moved) break;
      value = counted(trial);
      // The finiteness test also rejects -∞, which would pass the comparison.
      if (std::isfinite(value) && value <= result.value + armijoFraction * length * slope) {
        accepted = true;
        break;
      }
      length *= stepReduction;
    }
    if (!accepted) {
      if (fresh) {  // the step vanished along the gradient: nothing left to gain
        result.converged = true;
        break;
      }
      resetInverse();
      fresh = true;
      --iteration;
      continue;
    }
    const double old = result.value;
    // Comes before the result is updated: if the gradient can't be formed at the trial point, the
    // previous point is returned with converged still false.
    if (!centralGradient(counted, trial, steps(trial, options.gradientStep), newGradient)) break;
    for (std::size_t i = 0; i < k; ++i) {
      s[i] = trial[i] - result.x[i];
      y[i] = newGradient[i] - gradient[i];
    }
    result.x = trial;
    result.value = value;
    gradient = newGradient;
    result.iterations = iteration;
    if (report) report(iteration, old, value, length);
    // The added tolerance keeps the threshold above zero when the old value is 0. At 1e-13 and an
    // old value of 1000 it is about 1e-10.
    if (std::fabs(old - value) <= options.relativeTolerance * (std::fabs(old) + options.relativeTolerance)) {
      result.converged = true;
      break;
    }
    // BFGS update of the inverse Hessian H: H += (1 + yᵀHy/sᵀy)·ssᵀ/sᵀy − (Hy·sᵀ + s·(Hy)ᵀ)/sᵀy.
    double sy = 0.0;
    for (std::size_t i = 0; i < k; ++i) sy += s[i] * y[i];
    // A positive sᵀy is what keeps the updated inverse positive definite, and so its directions
    // downhill. Without it the step is kept but the curvature is dropped.
    if (!(sy > 0.0)) {
      resetInverse();
      fresh = true;
      continue;
    }
    if (fresh) {  // scale the identity to the curvature seen along the step (Shanno and Phua)
      double yy = 0.0;
      for (std::size_t i = 0; i < k; ++i) yy += y[i] * y[i];
      // Off-diagonal entries are still zero here. In one dimension s = 0.5 and y = 2 give 1 / 4 =
      // 0.25, exactly the step over the gradient change.
      for (std::size_t i = 0; i < k; ++i) inverse[i * k + i] = sy / yy;
    }
    double yhy = 0.0;
    // Hy must be complete before the update below starts overwriting the inverse.
    for (std::size_t i = 0; i < k; ++i) {
      double v = 0.0;
      for (std::size_t j = 0; j < k; ++j) v += inverse[i * k + j] * y[j];
      hy[i] = v;
      yhy += v * y[i];
    }
    const double factor = (1.0 + yhy / sy) / sy;
    for (std::size_t i = 0; i < k; ++i) {
      for (std::size_t j = 0; j < k; ++j) {
        inverse[i * k + j] += factor * s[i] * s[j] - (hy[i] * s[j] + s[i] * hy[j]) / sy;
      }
    }
    fresh = false;
  }
  result.evaluations = evaluations;
  return result;
}

}  // namespace orlenta::arima
