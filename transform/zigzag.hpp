// The zig-zag filter: a polyline through the first value, the swing extremes and the last value.
#pragma once

#include <cstdint>
#include <optional>

#include "numeric/arrays.hpp"

namespace orlenta {

struct Swing {
  std::int32_t index;
  int direction;  // +1 up, -1 down
};

// The first i in start+1..end with series[i] at least |percent/100 · series[start]| above series[start]
// (up, tested first) or that far below (down); none when no position qualifies.
std::optional<Swing> nextSwing(const RealVector& series, std::int32_t start, std::int32_t end, double percent);

// output[i] = output[i-1] + (output[b] - output[a]) / (b - a) for i = a+1..b-1.
void fillStraight(RealVector& output, std::int32_t a, std::int32_t b);

// The first position of the largest (smallest) value in from..to.
std::int32_t indexOfMax(const RealVector& series, std::int32_t from, std::int32_t to);
std::int32_t indexOfMin(const RealVector& series, std::int32_t from, std::int32_t to);

// Writes positions 1..n: the first value, each pivot (the extreme of a move of at least percent
// percent, sought between its last crossing point and the crossing of the reversal) and the last
// value, joined by straight lines.
void zigZag(const RealVector& series, std::int32_t n, RealVector& output, double percent);

}  // namespace orlenta
