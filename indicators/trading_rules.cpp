#include "indicators/trading_rules.hpp"

#include <string>

#include "indicators/kernels.hpp"
#include "numeric/invalid_argument.hpp"

namespace orlenta {
namespace {

void checkSpan(std::int32_t first, std::int32_t last, const RealVector& v, const char* what) {
  requireAtLeast(first, 1, "First back-tested position");
  if (last > v.size())
    throw InvalidArgument(std::string(what) + " holds " + std::to_string(v.size()) +
                          " points, fewer than the last back-tested position " + std::to_string(last));
}

}  // namespace

double crossoverProfit(const RealVector& prices, std::int32_t first, std::int32_t last, const RealVector& lineA,
                       const RealVector& lineB) {
  if (last < first) return 0.0;
  checkSpan(first, last, prices, "Price series");
  checkSpan(first, last, lineA, "First line");
  checkSpan(first, last, lineB, "Second line");
  kernels::RuleState state;
  const std::int64_t offset = first - 1;
  kernels::runCrossover(state, prices.data() + offset, lineA.data() + offset, lineB.data() + offset,
                        static_cast<std::int64_t>(last) - first + 1);
  return state.profit;
}

double bandProfit(const RealVector& prices, const RealVector& oscillator, std::int32_t first, std::int32_t last,
                  std::int32_t top, std::int32_t bottom) {
  if (last < first) return 0.0;
  checkSpan(first, last, prices, "Price series");
  checkSpan(first, last, oscillator, "Oscillator");
  kernels::RuleState state;
  const std::int64_t offset = first - 1;
  kernels::runBand(state, prices.data() + offset, oscillator.data() + offset, static_cast<double>(top),
                   static_cast<double>(bottom), static_cast<std::int64_t>(last) - first + 1);
  return state.profit;
}

}  // namespace orlenta
