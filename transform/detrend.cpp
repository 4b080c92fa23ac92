#include "transform/detrend.hpp"

#include "numeric/invalid_argument.hpp"
#include "numeric/linear_algebra.hpp"

namespace orlenta {

bool polynomialDetrend(const RealVector& series, std::int32_t n, std::int32_t degree, RealVector& output,
                       MessageSink& messages) {
  requireCount(n, series.size(), "Series");
  requireCount(n, output.size(), "Output series");
  if (n < 1) throw InvalidArgument("Detrending needs at least one point");
  requireBetween(degree, 0, n - 1, "Detrending degree");

  const std::int32_t columns = degree + 1;
  RealMatrix x;
  RealVector beta;
  RealVector fitted;
  allocRealMatrix(x, n, columns);
  allocRealVector(beta, columns);
  allocRealVector(fitted, n);
  if (x.isNull() || beta.isNull() || fitted.isNull())
    throw InvalidArgument("Detrending degree " + std::to_string(degree) + " on " + std::to_string(n) +
                          " points needs more memory than one block allows");

  const double centre = (static_cast<double>(n) + 1.0) / 2.0;
  const double halfSpan = n > 1 ? (static_cast<double>(n) - 1.0) / 2.0 : 1.0;
  for (std::int32_t t = 1; t <= n; ++t) {
    const double u = (static_cast<double>(t) - centre) / halfSpan;
    // Legendre polynomials of u: (j+1) P(j+1) = (2j+1) u P(j) - j P(j-1).
    x(t, 1) = 1.0;
    if (degree >= 1) x(t, 2) = u;
    for (std::int32_t j = 1; j < degree; ++j)
      x(t, j + 2) = ((2.0 * j + 1.0) * u * x(t, j + 1) - j * x(t, j)) / (j + 1.0);
  }
  if (leastSquares(x, series, beta, fitted, n, columns, messages) != statusOk) return false;
  for (std::int32_t t = 1; t <= n; ++t) output[t] = series[t] - fitted[t];
  return true;
}

}  // namespace orlenta
