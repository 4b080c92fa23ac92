// Incomplete gamma: power series below a + 1, continued fraction above.
#include "numeric/incomplete_gamma.hpp"

#include <cmath>
#include <limits>

namespace orlenta {
namespace {

constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();
constexpr double precision = 1e-16;
constexpr int termLimit = 10000;
constexpr double tiny = 1e-300;

// Σ x^n / (a (a+1) ... (a+n)), times x^a e^-x / Γ(a): P(a, x) for x < a + 1.
double gammaSeries(double a, double x) {
  double term = 1.0 / a;
  double sum = term;
  for (int n = 1; n < termLimit; ++n) {
    term *= x / (a + n);
    sum += term;
    if (std::fabs(term) < std::fabs(sum) * precision) break;
  }
  return sum * std::exp(-x + a * std::log(x) - logGamma(a));
}

// The continued fraction of Γ(a, x) by the modified Lentz method: Q(a, x) for x >= a + 1.
double gammaContinuedFraction(double a, double x) {
  double b = x + 1.0 - a;
  double c = 1.0 / tiny;
  double d = 1.0 / b;
  double h = d;
  for (int i = 1; i < termLimit; ++i) {
    const double an = -i * (i - a);
    b += 2.0;
    d = an * d + b;
    if (std::fabs(d) < tiny) d = tiny;
    c = b + an / c;
    if (std::fabs(c) < tiny) c = tiny;
    d = 1.0 / d;
    const double delta = d * c;
    h *= delta;
    if (std::fabs(delta - 1.0) < precision) break;
  }
  return std::exp(-x + a * std::log(x) - logGamma(a)) * h;
}

bool outsideDomain(double a, double x) { return !(a > 0.0) || !(x >= 0.0) || std::isinf(a); }

}  // namespace

double logGamma(double a) {
  if (!(a > 0.0) || std::isinf(a)) return a == std::numeric_limits<double>::infinity() ? a : notANumber;
  // Lanczos, g = 7, nine coefficients.
  static constexpr double coefficients[] = {0.99999999999980993,  676.5203681218851,     -1259.1392167224028,
                                            771.32342877765313,   -176.61502916214059,   12.507343278686905,
                                            -0.13857109526572012, 9.9843695780195716e-6, 1.5056327351493116e-7};
  constexpr double pi = 3.14159265358979323846;
  if (a < 0.5) return std::log(pi / std::sin(pi * a)) - logGamma(1.0 - a);
  const double z = a - 1.0;
  double sum = coefficients[0];
  for (int i = 1; i < 9; ++i) sum += coefficients[i] / (z + i);
  const double t = z + 7.5;
  return 0.5 * std::log(2.0 * pi) + (z + 0.5) * std::log(t) - t + std::log(sum);
}

double regularizedGammaP(double a, double x) {
  if (outsideDomain(a, x)) return notANumber;
  if (x == 0.0) return 0.0;
  if (std::isinf(x)) return 1.0;
  return x < a + 1.0 ? gammaSeries(a, x) : 1.0 - gammaContinuedFraction(a, x);
}

double regularizedGammaQ(double a, double x) {
  if (outsideDomain(a, x)) return notANumber;
  if (x == 0.0) return 1.0;
  if (std::isinf(x)) return 0.0;
  return x < a + 1.0 ? 1.0 - gammaSeries(a, x) : gammaContinuedFraction(a, x);
}

double chiSquareUpperTail(double x, double degreesOfFreedom) {
  if (std::isnan(x) || !(degreesOfFreedom > 0.0) || std::isinf(degreesOfFreedom)) return notANumber;
  if (x <= 0.0) return 1.0;
  return regularizedGammaQ(0.5 * degreesOfFreedom, 0.5 * x);
}

}  // namespace orlenta
