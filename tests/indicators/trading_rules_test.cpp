#include "indicators/trading_rules.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <random>

#include "indicators/testing/reference_searches.hpp"
#include "numeric/invalid_argument.hpp"
#include "tests/indicators/series_helpers.hpp"

namespace orlenta {
namespace {

using testing::vectorOf;

TEST(CrossoverProfit, Examples) {
  struct Case {
    const char* name;
    std::vector<double> prices, a, b;
    std::int32_t first, last;
    double expected;
  };
  const std::vector<Case> cases = {
      {"reversals -2 -1 -2", {10, 12, 11, 13}, {1, 3, 1, 3}, {2, 2, 2, 2}, 1, 4, -5},
      {"equal lines", {10, 12, 11, 13}, {2, 2, 2, 2}, {2, 2, 2, 2}, 1, 4, 0},
      {"one signal, never reversed", {10, 12, 11, 13}, {3, 3, 3, 3}, {2, 2, 2, 2}, 1, 4, 0},
      {"equal between signals is no signal", {10, 12, 11, 13}, {1, 2, 2, 3}, {2, 2, 2, 2}, 1, 4, -3},
      {"from position 2", {10, 12, 11, 13}, {1, 3, 1, 3}, {2, 2, 2, 2}, 2, 4, -3},
      {"first beyond last", {10, 12}, {1, 3}, {2, 2}, 3, 2, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(crossoverProfit(vectorOf(c.prices), c.first, c.last, vectorOf(c.a), vectorOf(c.b)), c.expected);
  }
}

TEST(BandProfit, Examples) {
  struct Case {
    const char* name;
    std::vector<double> prices, rsi;
    std::int32_t top, bottom;
    double expected;
  };
  const std::vector<Case> cases = {
      {"short at 100, long at 95", {100, 105, 95}, {80, 50, 20}, 70, 30, 5},
      {"always between the levels", {100, 105, 95}, {50, 50, 50}, 70, 30, 0},
      {"level itself is no signal", {100, 105, 95}, {70, 30, 70}, 70, 30, 0},
      // Top below bottom: short and at once long at 100 (adding 0), short at 105 (+5), long at 95 (+10).
      {"crossed levels", {100, 105, 95}, {50, 80, 50}, 40, 60, 15},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(bandProfit(vectorOf(c.prices), vectorOf(c.rsi), 1, 3, c.top, c.bottom), c.expected);
  }
}

TEST(TradingRules, RangesOutsideTheVectorsAreRefused) {
  const RealVector three = vectorOf({1, 2, 3});
  const RealVector two = vectorOf({1, 2});
  EXPECT_THROW(crossoverProfit(three, 1, 3, three, two), InvalidArgument);
  EXPECT_THROW(crossoverProfit(three, 0, 3, three, three), InvalidArgument);
  EXPECT_THROW(bandProfit(two, three, 1, 3, 70, 30), InvalidArgument);
  EXPECT_EQ(bandProfit(two, three, 4, 3, 70, 30), 0.0);
}

// The scanning loops give the plain loops' profits on lines that cross often, rarely or touch.
TEST(TradingRules, MatchThePlainLoopsBitForBit) {
  std::mt19937_64 engine(5);
  std::uniform_int_distribution<int> level(0, 100);
  const std::int32_t n = 3000;
  const RealVector prices = testing::randomWalk(n, 1);
  for (const std::int64_t spread : {1, 5, 40}) {
    RealVector a, b, osc;
    allocRealVector(a, n);
    allocRealVector(b, n);
    allocRealVector(osc, n);
    for (std::int32_t i = 1; i <= n; ++i) {
      // Whole steps of spread, so that the lines often touch.
      const std::int64_t aStep = level(engine) / spread;
      const std::int64_t bStep = level(engine) / spread;
      a[i] = static_cast<double>(aStep);
      b[i] = static_cast<double>(bStep);
      osc[i] = level(engine);
    }
    for (const std::int32_t first : {1, 2, 17}) {
      EXPECT_TRUE(
          testing::sameBits(crossoverProfit(prices, first, n, a, b), referenceCrossoverProfit(prices, first, n, a, b)));
      for (const auto& [top, bottom] : {std::pair{70, 30}, {50, 50}, {30, 70}, {99, 1}, {100, 0}}) {
        EXPECT_TRUE(testing::sameBits(bandProfit(prices, osc, first, n, top, bottom),
                                      referenceBandProfit(prices, osc, first, n, top, bottom)))
            << top << "/" << bottom;
      }
    }
  }
}

}  // namespace
}  // namespace orlenta
