// Fixed-size, zero-filled heap array addressed from 1; an owning handle that may be null.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "numeric/bounds.hpp"

namespace orlenta {

template <class T>
class HeapArray {
 public:
  HeapArray() = default;

  // Allocates count value-initialised elements (zeros for numbers). count must be >= 1.
  explicit HeapArray(std::int64_t count)
      : data_(std::make_unique<T[]>(static_cast<std::size_t>(count))), size_(count) {}

  HeapArray(HeapArray&&) noexcept = default;
  HeapArray& operator=(HeapArray&&) noexcept = default;
  HeapArray(const HeapArray&) = delete;
  HeapArray& operator=(const HeapArray&) = delete;
  ~HeapArray() = default;

  // Element i, 1 <= i <= size().
  T& operator[](std::int64_t i) noexcept {
    checkIndex(i, size_);
    return data_[static_cast<std::size_t>(i - 1)];
  }
  const T& operator[](std::int64_t i) const noexcept {
    checkIndex(i, size_);
    return data_[static_cast<std::size_t>(i - 1)];
  }

  [[nodiscard]] bool isNull() const noexcept { return data_ == nullptr; }
  explicit operator bool() const noexcept { return data_ != nullptr; }
  [[nodiscard]] std::int64_t size() const noexcept { return size_; }

  // Element 1 at offset 0; for hot loops that have already validated their range.
  [[nodiscard]] T* data() noexcept { return data_.get(); }
  [[nodiscard]] const T* data() const noexcept { return data_.get(); }
  [[nodiscard]] std::span<T> span() noexcept { return {data_.get(), static_cast<std::size_t>(size_)}; }
  [[nodiscard]] std::span<const T> span() const noexcept { return {data_.get(), static_cast<std::size_t>(size_)}; }

  // Releases the block; the handle becomes null.
  void reset() noexcept {
    data_.reset();
    size_ = 0;
  }

 private:
  std::unique_ptr<T[]> data_;
  std::int64_t size_ = 0;
};

}  // namespace orlenta
