// The regularized incomplete gamma function and the chi-square upper tail built on it.
#pragma once

namespace orlenta {

// ln Γ(a) for a > 0 (Lanczos approximation, relative error about 1e-15); NaN otherwise.
double logGamma(double a);

// P(a, x) = γ(a, x) / Γ(a) and Q(a, x) = 1 − P(a, x) for a > 0 and x >= 0: the power series
// when x < a + 1, the continued fraction (modified Lentz) otherwise, each to about 1e-15. NaN for
// arguments outside that range or NaN; Q(a, +inf) = 0.
double regularizedGammaP(double a, double x);
double regularizedGammaQ(double a, double x);

// Pr(X > x) for X chi-square with degreesOfFreedom > 0: Q(df / 2, x / 2); 1 for x <= 0; NaN for
// df <= 0 or NaN arguments.
double chiSquareUpperTail(double x, double degreesOfFreedom);

}  // namespace orlenta
