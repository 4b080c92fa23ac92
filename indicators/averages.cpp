#include "indicators/averages.hpp"

#include "indicators/kernels.hpp"
#include "numeric/invalid_argument.hpp"

namespace orlenta {
namespace {

void checkVectors(const RealVector& input, std::int32_t n, const RealVector& output) {
  requireCount(n, input.size(), "Input series");
  requireCount(n, output.size(), "Output series");
}

}  // namespace

void checkAverageLength(std::int64_t length, const char* what) { requireAtLeast(length, 1, what); }

void checkRsiLength(std::int64_t length, std::int64_t n, const char* what) {
  if (n < 2)
    throw InvalidArgument(std::string(what) + " needs a series of at least 2 points (the series has " +
                          std::to_string(n) + ")");
  requireBetween(length, 2, n, what);
}

void simpleMovingAverage(const RealVector& input, std::int32_t n, std::int32_t length, RealVector& output) {
  checkAverageLength(length, "Moving average length");
  checkVectors(input, n, output);
  if (n > 0) kernels::simpleMovingAverage(input.data(), n, length, output.data());
}

void exponentialAverage(const RealVector& input, std::int32_t n, std::int32_t length, RealVector& output) {
  checkAverageLength(length, "Exponential average length");
  checkVectors(input, n, output);
  if (n > 0) kernels::exponentialAverage(input.data(), n, length, output.data());
}

void macdDifference(const RealVector& input, std::int32_t n, std::int32_t first, std::int32_t second,
                    RealVector& output) {
  checkAverageLength(first, "MACD first length");
  checkAverageLength(second, "MACD second length");
  checkVectors(input, n, output);
  if (n > 0) kernels::macdDifference(input.data(), n, first, second, output.data());
}

void relativeStrengthIndex(const RealVector& input, std::int32_t n, std::int32_t length, RealVector& output) {
  checkVectors(input, n, output);
  checkRsiLength(length, n, "RSI length");
  kernels::relativeStrengthIndex(input.data(), n, length, output.data());
}

}  // namespace orlenta
