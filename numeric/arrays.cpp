#include "numeric/arrays.hpp"

#include <utility>

namespace orlenta {

void allocRealVector(RealVector& v, std::int64_t n) {
  v.reset();
  if (n >= 1 && n <= maxCount(sizeof(double))) v = RealVector(n);
}

void allocIntVector(IntVector& v, std::int64_t n) {
  v.reset();
  if (n >= 1 && n <= maxCount(sizeof(std::int32_t))) v = IntVector(n);
}

void allocRealMatrix(RealMatrix& m, std::int64_t rows, std::int64_t cols) {
  m.reset();
  if (rows >= 1 && rows <= maxCount(4) && cols >= 1 && cols <= maxCount(sizeof(double))) {
    m = RealMatrix(rows, cols);
  }
}

void allocIntMatrix(IntMatrix& m, std::int64_t rows, std::int64_t cols) {
  m.reset();
  if (rows >= 0 && rows <= maxCount(4) && cols >= 0 && cols <= maxCount(sizeof(std::int32_t))) {
    m = IntMatrix(rows, cols);
  }
}

void freeRealVector(RealVector& v, std::int64_t) noexcept { v.reset(); }
void freeIntVector(IntVector& v, std::int64_t) noexcept { v.reset(); }
void freeRealMatrix(RealMatrix& m, std::int64_t, std::int64_t) noexcept { m.reset(); }
void freeIntMatrix(IntMatrix& m, std::int64_t, std::int64_t) noexcept { m.reset(); }

void swapReals(double& a, double& b) noexcept { std::swap(a, b); }

void swapRows(std::int64_t r1, std::int64_t r2, RealMatrix& m, std::int64_t lo, std::int64_t hi) noexcept {
  if (r1 == r2) return;
  for (std::int64_t j = lo; j <= hi; ++j) swapReals(m(r1, j), m(r2, j));
}

void swapColumns(std::int64_t c1, std::int64_t c2, RealMatrix& m, std::int64_t lo, std::int64_t hi) noexcept {
  if (c1 == c2) return;
  for (std::int64_t i = lo; i <= hi; ++i) swapReals(m(i, c1), m(i, c2));
}

void copyVector(RealVector& dst, const RealVector& src, std::int64_t lo, std::int64_t hi) noexcept {
  for (std::int64_t k = lo; k <= hi; ++k) dst[k] = src[k];
}

void copyMatrix(RealMatrix& dst, const RealMatrix& src, std::int64_t rowLo, std::int64_t colLo, std::int64_t rowHi,
                std::int64_t colHi) noexcept {
  for (std::int64_t i = rowLo; i <= rowHi; ++i) {
    for (std::int64_t j = colLo; j <= colHi; ++j) dst(i, j) = src(i, j);
  }
}

}  // namespace orlenta
