#include "indicators/trading_rules.hpp"

#include "indicators/kernels.hpp"
#include "indicators/span_checks.hpp"

namespace orlenta {

double crossoverProfit(const RealVector& prices, std::int32_t first, std::int32_t last, const RealVector& lineA,
                       const RealVector& lineB) {
  if (last < first) return 0.0;
  checkBacktestSpan(first, last, prices, "Price series");
  checkBacktestSpan(first, last, lineA, "First line");
  checkBacktestSpan(first, last, lineB, "Second line");
  kernels::RuleState state;
  const std::int64_t offset = first - 1;
  kernels::runCrossover(state, prices.data() + offset, lineA.data() + offset, lineB.data() + offset,
                        static_cast<std::int64_t>(last) - first + 1);
  return state.profit;
}

double bandProfit(const RealVector& prices, const RealVector& oscillator, std::int32_t first, std::int32_t last,
                  std::int32_t top, std::int32_t bottom) {
  if (last < first) return 0.0;
  checkBacktestSpan(first, last, prices, "Price series");
  checkBacktestSpan(first, last, oscillator, "Oscillator");
  kernels::RuleState state;
  const std::int64_t offset = first - 1;
  kernels::runBand(state, prices.data() + offset, oscillator.data() + offset, static_cast<double>(top),
                   static_cast<double>(bottom), static_cast<std::int64_t>(last) - first + 1);
  return state.profit;
}

}  // namespace orlenta
