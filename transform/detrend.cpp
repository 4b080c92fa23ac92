#include "transform/detrend.hpp"

#include <algorithm>
#include <cmath>

#include "numeric/invalid_argument.hpp"
#include "numeric/linear_algebra.hpp"

namespace orlenta {
namespace {

// Largest component of the residuals along a regressor column, relative to the series' size. An
// exact least-squares fit leaves residuals orthogonal to every column, up to rounding; a fit whose
// normal equations lost their accuracy does not.
double largestResidualComponent(const RealMatrix& x, const RealVector& series, const RealVector& residuals,
                                std::int32_t n, std::int32_t columns) {
  double seriesNorm = 0.0;
  for (std::int32_t t = 1; t <= n; ++t) seriesNorm += series[t] * series[t];
  seriesNorm = std::sqrt(seriesNorm);
  if (seriesNorm == 0.0) return 0.0;
  double largest = 0.0;
  for (std::int32_t j = 1; j <= columns; ++j) {
    double dot = 0.0;
    double columnNorm = 0.0;
    for (std::int32_t t = 1; t <= n; ++t) {
      dot += x(t, j) * residuals[t];
      columnNorm += x(t, j) * x(t, j);
    }
    if (columnNorm > 0.0) largest = std::max(largest, std::fabs(dot) / (std::sqrt(columnNorm) * seriesNorm));
  }
  return largest;
}

// Rounding alone keeps the component near 1e-13; a rank-deficient solve leaves it orders above.
constexpr double orthogonalityLimit = 1e-7;

}  // namespace

bool polynomialDetrend(const RealVector& series, std::int32_t n, std::int32_t degree, RealVector& output,
                       MessageSink& messages) {
  requireCount(n, series.size(), "Series");
  requireCount(n, output.size(), "Output series");
  if (n < 1) throw InvalidArgument("Detrending needs at least one point");
  requireBetween(degree, 0, std::min(n - 1, maxDetrendDegree), "Detrending degree");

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
  RealVector residuals;
  allocRealVector(residuals, n);
  for (std::int32_t t = 1; t <= n; ++t) residuals[t] = series[t] - fitted[t];
  if (largestResidualComponent(x, series, residuals, n, columns) > orthogonalityLimit) {
    messages.showMessage(leastSquaresFailureMessage);
    return false;
  }
  for (std::int32_t t = 1; t <= n; ++t) output[t] = residuals[t];
  return true;
}

}  // namespace orlenta
