// The refusal of a back-tested span that is not inside a vector, shared by the profit and report routines.
#pragma once

#include <cstdint>
#include <string>

#include "numeric/arrays.hpp"
#include "numeric/invalid_argument.hpp"

namespace orlenta {

inline void checkBacktestSpan(std::int32_t first, std::int32_t last, const RealVector& v, const char* what) {
  requireAtLeast(first, 1, "First back-tested position");
  if (last > v.size())
    throw InvalidArgument(std::string(what) + " holds " + std::to_string(v.size()) +
                          " points, fewer than the last back-tested position " + std::to_string(last));
}

}  // namespace orlenta
