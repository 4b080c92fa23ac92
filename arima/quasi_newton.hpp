// Minimisation of a smooth function by the BFGS quasi-Newton method with numerical derivatives.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace orlenta::arima {

// The function to minimise; +∞ or NaN marks a point outside its domain (the line search steps back).
using Objective = std::function<double(const std::vector<double>&)>;

struct QuasiNewtonResult {
  std::vector<double> x;
  double value = 0.0;
  std::int32_t iterations = 0;
  std::int32_t evaluations = 0;
  bool converged = false;  // the relative change of the value fell below the tolerance
};

struct QuasiNewtonOptions {
  double relativeTolerance = 1e-13;  // on the value between accepted steps
  std::int32_t iterationLimit = 500;
  double gradientStep = 1e-6;  // central differences with step h·max(1, |x_i|)
};

// Called after every accepted step with the iteration number, the old and the new value and the
// step length.
using IterationReport = std::function<void(std::int32_t, double, double, double)>;

// BFGS on the inverse Hessian from the identity, backtracking line search with the Armijo
// condition (as the variable-metric method of Nash, Compact Numerical Methods, 1990, algorithm 21),
// central-difference gradients. x0 must be inside the domain.
QuasiNewtonResult minimiseQuasiNewton(const Objective& f, std::vector<double> x0,
                                      const QuasiNewtonOptions& options = {}, const IterationReport& report = {});

// The gradient by central differences with steps h[i], and the Hessian as central differences of
// such gradients with the same steps, symmetrised (k × k, row-major). False when a value is not
// finite.
bool centralGradient(const Objective& f, const std::vector<double>& x, const std::vector<double>& h,
                     std::vector<double>& gradient);
bool centralHessian(const Objective& f, const std::vector<double>& x, const std::vector<double>& h,
                    std::vector<double>& hessian);

}  // namespace orlenta::arima
