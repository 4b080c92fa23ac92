#include "numeric/bounds.hpp"

#include <cstdio>
#include <cstdlib>

namespace orlenta {

void indexOutOfRange(std::int64_t index, std::int64_t size) noexcept {
  std::fprintf(stderr, "orlenta: array index %lld outside 1..%lld\n", static_cast<long long>(index),
               static_cast<long long>(size));
  std::abort();
}

}  // namespace orlenta
