// The stop-and-reverse back-tests behind every "PAST PROFIT": moving-average or MACD crossover and RSI bands.
//
// From the first to the last position the trader goes short on the short signal, then (same step) long
// on the long signal, closing the previous unit at that price; the position left open is not valued.
// A last position below the first gives 0. Positions first..last must lie inside every vector given,
// and first must be at least 1, or InvalidArgument is thrown before anything is read.
#pragma once

#include <algorithm>
#include <cstdint>

#include "numeric/arrays.hpp"

namespace orlenta {

// The first position each rule is back-tested from, in the graphs and the searches alike: the
// first position where every line of the rule is defined.
constexpr std::int32_t movingAverageTradeStart(std::int32_t first, std::int32_t second) {
  return std::max(first, second);
}
constexpr std::int32_t rsiTradeStart(std::int32_t length) { return length; }
inline constexpr std::int32_t macdTradeStart = 2;

// Short where lineA < lineB, long where lineA > lineB.
double crossoverProfit(const RealVector& prices, std::int32_t first, std::int32_t last, const RealVector& lineA,
                       const RealVector& lineB);

// Short where the oscillator is above top, long where it is below bottom.
double bandProfit(const RealVector& prices, const RealVector& oscillator, std::int32_t first, std::int32_t last,
                  std::int32_t top, std::int32_t bottom);

}  // namespace orlenta
