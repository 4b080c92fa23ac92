// The natural logarithm of a series, refused as a whole when any value is not positive.
#pragma once

#include <cstdint>

#include "numeric/arrays.hpp"
#include "numeric/message_sink.hpp"

namespace orlenta {

inline constexpr const char* logFailureMessage = "Cannot Log transform\nSome Values are <= 0";

// Writes ln(series[i]) for i = 1..n and returns true. When some value is not greater than 0 (or is
// NaN) it shows logFailureMessage, writes nothing and returns false.
bool logTransform(const RealVector& series, std::int32_t n, RealVector& output, MessageSink& messages);

}  // namespace orlenta
