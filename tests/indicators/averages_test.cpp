#include "indicators/averages.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "indicators/testing/reference_searches.hpp"
#include "numeric/invalid_argument.hpp"
#include "tests/indicators/series_helpers.hpp"
#include "tests/indicators/worked_examples.hpp"

namespace orlenta {
namespace {

using testing::filled;
using ::testing::HasSubstr;
using testing::listOf;
using testing::vectorOf;

TEST(Indicators, WorkedExamples) {
  const auto sma = [](std::int32_t l) {
    return [l](const RealVector& x, std::int32_t n, RealVector& y) { simpleMovingAverage(x, n, l, y); };
  };
  const auto ema = [](std::int32_t l) {
    return [l](const RealVector& x, std::int32_t n, RealVector& y) { exponentialAverage(x, n, l, y); };
  };
  const auto macd = [](std::int32_t a, std::int32_t b) {
    return [a, b](const RealVector& x, std::int32_t n, RealVector& y) { macdDifference(x, n, a, b, y); };
  };
  const auto rsi = [](std::int32_t l) {
    return [l](const RealVector& x, std::int32_t n, RealVector& y) { relativeStrengthIndex(x, n, l, y); };
  };
  const double rising = 100.0 * 100000.0 / 100001.0;
  const std::vector<testing::WorkedExample> examples = {
      {"SMA 1..5, L=3", {1, 2, 3, 4, 5}, sma(3), {1, 2, 2, 3, 4}},
      {"SMA L=1 is the input", {4, -1, 7}, sma(1), {4, -1, 7}},
      {"SMA L>n copies", {4, -1, 7}, sma(9), {4, -1, 7}},
      {"EMA L=1 is the input", {4, -1, 7}, ema(1), {4, -1, 7}},
      {"EMA seeded with the first value", {3, 6, 0}, ema(2), {3, 5, 5.0 / 3.0}},
      {"EMA of one point", {3}, ema(5), {3}},
      {"MACD equal lengths", {1, 5, 2, 8}, macd(4, 4), {0, 0, 0, 0}},
      {"MACD of one point", {9}, macd(2, 5), {0}},
      {"MACD 1 vs 3", {0, 4}, macd(1, 3), {0, 2}},
      {"RSI constant", {5, 5, 5, 5, 5}, rsi(3), {0, 0, 0, 0, 0}},
      {"RSI 10,11,10,11", {10, 11, 10, 11}, rsi(3), {0, 0, 50, 200.0 / 3.0}},
      {"RSI rising", {1, 2, 3}, rsi(3), {0, 0, rising}},
      {"RSI L=n=2", {1, 0}, rsi(2), {0, 0}},
  };
  testing::expectWorkedExamples(examples);
}

TEST(Indicators, RsiAfterRisingSeedCreepsTowardsHundred) {
  const RealVector x = vectorOf({1, 2, 3, 4, 5});
  RealVector out = filled(5, 0.0);
  relativeStrengthIndex(x, 5, 3, out);
  EXPECT_GT(out[4], out[3]);
  EXPECT_GT(out[5], out[4]);
  EXPECT_LT(out[5], 100.0);
}

// Counts above 65535 are computed whole: nothing is cut to 16 bits. After ~9,400 rises the average loss
// underflows, 100·ratio and then the ratio overflow: the RSI is then 100, never inf or NaN.
TEST(Indicators, RsiOfLongSeriesIsComputedToTheEnd) {
  for (const std::int32_t n : {65535, 65536, 70000}) {
    RealVector x;
    allocRealVector(x, n);
    for (std::int32_t i = 1; i <= n; ++i) x[i] = i;
    RealVector out = filled(n, -1.0);
    relativeStrengthIndex(x, n, 14, out);
    EXPECT_EQ(out[13], 0.0) << n;
    EXPECT_GT(out[14], 99.99) << n;
    EXPECT_EQ(out[n], 100.0) << n;
    for (std::int32_t i = 14; i <= n; ++i) ASSERT_TRUE(out[i] > 99.99 && out[i] < 100.001) << n << " at " << i;
    const RealVector walk = testing::randomWalk(n, 3);
    RealVector expected = filled(n, -1.0);
    relativeStrengthIndex(walk, n, 9, out);
    referenceRelativeStrengthIndex(walk, n, 9, expected);
    EXPECT_GT(out[n], 0.0);
    EXPECT_TRUE(testing::bitIdentical(out, expected, n));
  }
}

TEST(Indicators, OutOfRangeArgumentsAreRefusedBeforeAnythingIsWritten) {
  const std::vector<testing::RefusalCase> cases = {
      {"SMA length 0", [](auto& x, auto& y) { simpleMovingAverage(x, 4, 0, y); },
       "Moving average length must be at least 1"},
      {"SMA length -3", [](auto& x, auto& y) { simpleMovingAverage(x, 4, -3, y); }, "(got -3)"},
      {"EMA length 0", [](auto& x, auto& y) { exponentialAverage(x, 4, 0, y); }, "Exponential average length"},
      {"EMA length -1", [](auto& x, auto& y) { exponentialAverage(x, 4, -1, y); }, "at least 1"},
      {"EMA length -2", [](auto& x, auto& y) { exponentialAverage(x, 4, -2, y); }, "at least 1"},
      {"MACD first 0", [](auto& x, auto& y) { macdDifference(x, 4, 0, 5, y); }, "MACD first length"},
      {"MACD second -4", [](auto& x, auto& y) { macdDifference(x, 4, 3, -4, y); }, "MACD second length"},
      {"RSI length 1", [](auto& x, auto& y) { relativeStrengthIndex(x, 4, 1, y); },
       "RSI length must be between 2 and 4"},
      {"RSI length above n", [](auto& x, auto& y) { relativeStrengthIndex(x, 4, 5, y); }, "(got 5)"},
      {"RSI on one point", [](auto& x, auto& y) { relativeStrengthIndex(x, 1, 2, y); }, "at least 2 points"},
      {"count beyond input", [](auto& x, auto& y) { simpleMovingAverage(x, 5, 2, y); }, "Input series"},
      {"negative count", [](auto& x, auto& y) { exponentialAverage(x, -1, 2, y); }, "-1 points"},
  };
  testing::expectRefusals(cases);
}

// The routines match the plain scalar loops to the last bit on random walks.
TEST(Indicators, MatchThePlainLoopsBitForBit) {
  const std::int32_t n = 997;
  const RealVector x = testing::randomWalk(n, 11);
  RealVector fast = filled(n, 0.0);
  RealVector plain = filled(n, 0.0);
  for (const std::int32_t l : {1, 2, 3, 7, 8, 9, 16, 35, 996, 997, 998}) {
    SCOPED_TRACE(l);
    simpleMovingAverage(x, n, l, fast);
    referenceSimpleMovingAverage(x, n, l, plain);
    EXPECT_TRUE(testing::bitIdentical(fast, plain, n));
    exponentialAverage(x, n, l, fast);
    referenceExponentialAverage(x, n, l, plain);
    EXPECT_TRUE(testing::bitIdentical(fast, plain, n));
    macdDifference(x, n, l, 26, fast);
    referenceMacdDifference(x, n, l, 26, plain);
    EXPECT_TRUE(testing::bitIdentical(fast, plain, n));
    if (l >= 2 && l <= n) {
      relativeStrengthIndex(x, n, l, fast);
      referenceRelativeStrengthIndex(x, n, l, plain);
      EXPECT_TRUE(testing::bitIdentical(fast, plain, n));
    }
  }
}

}  // namespace
}  // namespace orlenta
