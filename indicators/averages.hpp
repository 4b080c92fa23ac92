// The indicator lines: simple and exponential moving averages, the MACD difference line and the RSI.
//
// Every routine reads positions 1..n of its input and writes positions 1..n of a caller-owned output
// (allocating nothing). Arguments outside a routine's sound range are refused with InvalidArgument
// (numeric/invalid_argument.hpp) before anything is read or written; so are counts beyond either vector.
#pragma once

#include <cstdint>

#include "numeric/arrays.hpp"

namespace orlenta {

// Positions before length carry the input value; from length on, the mean of the last length values,
// each window summed afresh from its oldest value. Refuses length < 1.
void simpleMovingAverage(const RealVector& input, std::int32_t n, std::int32_t length, RealVector& output);

// Seeded with the first value, then output[i] = (1 - a)·output[i-1] + a·input[i] with a = 2 / (length + 1).
// Refuses length < 1.
void exponentialAverage(const RealVector& input, std::int32_t n, std::int32_t length, RealVector& output);

// 0 at position 1, then the exponential average of length first minus that of length second, both
// seeded with the first value. Refuses either length < 1.
void macdDifference(const RealVector& input, std::int32_t n, std::int32_t first, std::int32_t second,
                    RealVector& output);

// Wilder's RSI: zeros at 1..length-1; at length the seed over the first length-1 changes, then the
// recursive averages of weight (length-1)/length; a zero average loss is replaced by 0.00001. Where the
// ratio of the averages is too large for 100·ratio (thousands of steps without a loss) the RSI is its
// limit 100.
// Refuses a length outside 2..n.
void relativeStrengthIndex(const RealVector& input, std::int32_t n, std::int32_t length, RealVector& output);

inline constexpr std::int32_t largerOf(std::int32_t a, std::int32_t b) { return a > b ? a : b; }
inline constexpr std::int32_t smallerOf(std::int32_t a, std::int32_t b) { return a < b ? a : b; }

// The refusals of the routines above, shared with the parameter searches.
void checkAverageLength(std::int64_t length, const char* what);
void checkRsiLength(std::int64_t length, std::int64_t n, const char* what);

}  // namespace orlenta
