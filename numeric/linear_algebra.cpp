#include "numeric/linear_algebra.hpp"

#include <cmath>

namespace orlenta {
namespace {

// The elimination shared by both entry points; x is null when there is no right-hand side.
SolveStatus gaussJordan(std::int32_t lo, std::int32_t hi, RealMatrix& inv, RealVector* x) {
  IntVector rowPivot;
  IntVector colPivot;
  allocIntVector(rowPivot, hi);
  allocIntVector(colPivot, hi);

  for (std::int32_t k = lo; k <= hi; ++k) {
    double pivot = inv(k, k);
    rowPivot[k] = k;
    colPivot[k] = k;
    for (std::int32_t i = k; i <= hi; ++i) {
      for (std::int32_t j = k; j <= hi; ++j) {
        if (std::fabs(inv(i, j)) > std::fabs(pivot)) {
          pivot = inv(i, j);
          rowPivot[k] = i;
          colPivot[k] = j;
        }
      }
    }
    if (std::fabs(pivot) <= singularPivotLimit) return statusSingular;

    if (rowPivot[k] != k) {
      swapRows(rowPivot[k], k, inv, lo, hi);
      if (x != nullptr) swapReals((*x)[rowPivot[k]], (*x)[k]);
    }
    if (colPivot[k] != k) swapColumns(colPivot[k], k, inv, lo, hi);

    inv(k, k) = 1.0;
    for (std::int32_t j = lo; j <= hi; ++j) inv(k, j) /= pivot;
    if (x != nullptr) (*x)[k] /= pivot;

    for (std::int32_t i = lo; i <= hi; ++i) {
      if (i == k) continue;
      const double f = inv(i, k);
      inv(i, k) = 0.0;
      for (std::int32_t j = lo; j <= hi; ++j) inv(i, j) -= f * inv(k, j);
      if (x != nullptr) (*x)[i] -= f * (*x)[k];
    }
  }

  for (std::int32_t k = hi; k >= lo; --k) {
    if (colPivot[k] != k) {
      swapRows(colPivot[k], k, inv, lo, hi);
      if (x != nullptr) swapReals((*x)[colPivot[k]], (*x)[k]);
    }
  }
  for (std::int32_t k = hi; k >= lo; --k) {
    if (rowPivot[k] != k) swapColumns(rowPivot[k], k, inv, lo, hi);
  }
  return statusOk;
}

}  // namespace

SolveStatus solveAndInvert(const RealMatrix& a, const RealVector& b, std::int32_t lo, std::int32_t hi,
                           RealMatrix& inverse, RealVector& x) {
  copyMatrix(inverse, a, lo, lo, hi, hi);
  copyVector(x, b, lo, hi);
  return gaussJordan(lo, hi, inverse, &x);
}

SolveStatus invertMatrix(const RealMatrix& a, std::int32_t lo, std::int32_t hi, RealMatrix& inverse) {
  copyMatrix(inverse, a, lo, lo, hi, hi);
  return gaussJordan(lo, hi, inverse, nullptr);
}

SolveStatus leastSquares(const RealMatrix& x, const RealVector& y, RealVector& beta, RealVector& fitted,
                         std::int32_t nobs, std::int32_t p, MessageSink& messages) {
  RealMatrix xtx;
  RealMatrix inv;
  RealVector xty;
  allocRealMatrix(xtx, p, p);
  allocRealMatrix(inv, p, p);
  allocRealVector(xty, p);

  for (std::int32_t i = 1; i <= p; ++i) {
    for (std::int32_t j = 1; j <= i; ++j) {
      for (std::int32_t t = 1; t <= nobs; ++t) xtx(i, j) += x(t, j) * x(t, i);
      if (j != i) xtx(j, i) = xtx(i, j);
    }
    for (std::int32_t t = 1; t <= nobs; ++t) xty[i] += y[t] * x(t, i);
  }

  if (invertMatrix(xtx, 1, p, inv) == statusSingular) {
    messages.showMessage(leastSquaresFailureMessage);
    return statusSingular;
  }

  for (std::int32_t i = 1; i <= p; ++i) {
    double sum = 0.0;
    for (std::int32_t j = 1; j <= p; ++j) sum += inv(i, j) * xty[j];
    beta[i] = sum;
  }
  for (std::int32_t t = 1; t <= nobs; ++t) {
    double sum = 0.0;
    for (std::int32_t j = 1; j <= p; ++j) sum += beta[j] * x(t, j);
    fitted[t] = sum;
  }
  return statusOk;
}

}  // namespace orlenta
