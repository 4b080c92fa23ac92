// Matrix as a table of separately allocated rows, addressed (row, column) from 1.
#pragma once

#include <cstdint>
#include <memory>

#include "numeric/heap_array.hpp"

namespace orlenta {

template <class T>
class HeapMatrix {
 public:
  HeapMatrix() = default;

  // rows >= 0 and cols >= 0; every row is its own zero-filled block. The row table is allocated
  // even for 0 rows, so an empty matrix is not a null handle.
  HeapMatrix(std::int64_t rows, std::int64_t cols)
      : rowTable_(std::make_unique<HeapArray<T>[]>(static_cast<std::size_t>(rows))),
        rows_(rows),
        cols_(cols) {
    if (cols > 0) {
      for (std::int64_t i = 0; i < rows; ++i) rowTable_[static_cast<std::size_t>(i)] = HeapArray<T>(cols);
    }
  }

  HeapMatrix(HeapMatrix&&) noexcept = default;
  HeapMatrix& operator=(HeapMatrix&&) noexcept = default;
  HeapMatrix(const HeapMatrix&) = delete;
  HeapMatrix& operator=(const HeapMatrix&) = delete;
  ~HeapMatrix() { reset(); }

  T& operator()(std::int64_t i, std::int64_t j) noexcept {
    checkIndex(i, rows_);
    return rowTable_[static_cast<std::size_t>(i - 1)][j];
  }
  const T& operator()(std::int64_t i, std::int64_t j) const noexcept {
    checkIndex(i, rows_);
    return rowTable_[static_cast<std::size_t>(i - 1)][j];
  }

  // Row i as its own array, 1 <= i <= rows().
  HeapArray<T>& row(std::int64_t i) noexcept {
    checkIndex(i, rows_);
    return rowTable_[static_cast<std::size_t>(i - 1)];
  }
  const HeapArray<T>& row(std::int64_t i) const noexcept {
    checkIndex(i, rows_);
    return rowTable_[static_cast<std::size_t>(i - 1)];
  }

  [[nodiscard]] bool isNull() const noexcept { return rowTable_ == nullptr; }
  explicit operator bool() const noexcept { return rowTable_ != nullptr; }
  [[nodiscard]] std::int64_t rows() const noexcept { return rows_; }
  [[nodiscard]] std::int64_t cols() const noexcept { return cols_; }

  // Releases the rows from the last down to the first, then the row table.
  void reset() noexcept {
    if (rowTable_) {
      for (std::int64_t i = rows_; i >= 1; --i) rowTable_[static_cast<std::size_t>(i - 1)].reset();
    }
    rowTable_.reset();
    rows_ = cols_ = 0;
  }

 private:
  std::unique_ptr<HeapArray<T>[]> rowTable_;
  std::int64_t rows_ = 0;
  std::int64_t cols_ = 0;
};

}  // namespace orlenta
