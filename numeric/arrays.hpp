// The kernel's arrays: real and integer vectors and matrices, and arrays of records,
// created by count (a refused count yields a null handle) and worked on by index range.
#pragma once

#include <cstdint>
#include <limits>

#include "numeric/heap_array.hpp"
#include "numeric/heap_matrix.hpp"

namespace orlenta {

using RealVector = HeapArray<double>;
using IntVector = HeapArray<std::int32_t>;
using RealMatrix = HeapMatrix<double>;
using IntMatrix = HeapMatrix<std::int32_t>;
// An array of records (the parameter table, the lag list), addressed from 1.
template <class Record>
using RecordArray = HeapArray<Record>;

// Largest byte size of one block.
inline constexpr std::int64_t maxBlockBytes = std::numeric_limits<std::int32_t>::max();

inline constexpr std::int64_t maxCount(std::int64_t elementSize) { return maxBlockBytes / elementSize; }

// Each alloc releases what the handle held, then allocates zero-filled elements, or leaves the
// handle null when the count is outside the accepted range. Heap exhaustion throws std::bad_alloc.
void allocRealVector(RealVector& v, std::int64_t n);                        // 1 <= n <= 268435455
void allocIntVector(IntVector& v, std::int64_t n);                          // 1 <= n <= 536870911
void allocRealMatrix(RealMatrix& m, std::int64_t rows, std::int64_t cols);  // rows, cols >= 1
void allocIntMatrix(IntMatrix& m, std::int64_t rows, std::int64_t cols);    // rows, cols >= 0

template <class Record>
void allocRecordArray(RecordArray<Record>& a, std::int64_t n) {
  a.reset();
  if (n >= 1 && n <= maxCount(static_cast<std::int64_t>(sizeof(Record)))) a = RecordArray<Record>(n);
}

// Releases the block if the handle is not null; the counts are those used at creation.
void freeRealVector(RealVector& v, std::int64_t n = 0) noexcept;
void freeIntVector(IntVector& v, std::int64_t n = 0) noexcept;
void freeRealMatrix(RealMatrix& m, std::int64_t rows = 0, std::int64_t cols = 0) noexcept;
void freeIntMatrix(IntMatrix& m, std::int64_t rows = 0, std::int64_t cols = 0) noexcept;

// Exchanges two values, bit patterns unchanged.
void swapReals(double& a, double& b) noexcept;
// For j = lo..hi exchanges (r1, j) and (r2, j).
void swapRows(std::int64_t r1, std::int64_t r2, RealMatrix& m, std::int64_t lo, std::int64_t hi) noexcept;
// For i = lo..hi exchanges (i, c1) and (i, c2).
void swapColumns(std::int64_t c1, std::int64_t c2, RealMatrix& m, std::int64_t lo, std::int64_t hi) noexcept;
// dst[k] = src[k] for k = lo..hi.
void copyVector(RealVector& dst, const RealVector& src, std::int64_t lo, std::int64_t hi) noexcept;
// dst(i, j) = src(i, j) for i = rowLo..rowHi, j = colLo..colHi (both low bounds first).
void copyMatrix(RealMatrix& dst, const RealMatrix& src, std::int64_t rowLo, std::int64_t colLo, std::int64_t rowHi,
                std::int64_t colHi) noexcept;

}  // namespace orlenta
