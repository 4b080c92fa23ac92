// Index checking for the heap arrays: active in debug and sanitizer builds, compiled out in release.
#pragma once

#include <cstdint>

namespace orlenta {

// Reports an element access outside [1, size] and aborts the process.
[[noreturn]] void indexOutOfRange(std::int64_t index, std::int64_t size) noexcept;

#if defined(ORLENTA_CHECKED_ACCESS)
inline constexpr bool checkedAccess = true;
#else
inline constexpr bool checkedAccess = false;
#endif

inline void checkIndex(std::int64_t index, std::int64_t size) noexcept {
  if constexpr (checkedAccess) {
    if (index < 1 || index > size) indexOutOfRange(index, size);
  }
}

}  // namespace orlenta
