#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "numeric/invalid_argument.hpp"
#include "numeric/linear_algebra.hpp"
#include "tests/indicators/series_helpers.hpp"
#include "tests/indicators/worked_examples.hpp"
#include "transform/detrend.hpp"
#include "transform/difference.hpp"
#include "transform/logarithm.hpp"
#include "transform/smoothing.hpp"
#include "transform/transformations.hpp"
#include "transform/zigzag.hpp"

namespace orlenta {
namespace {

using ::testing::DoubleNear;
using ::testing::ElementsAre;
using testing::filled;
using ::testing::HasSubstr;
using testing::listOf;
using ::testing::Pointwise;
using testing::vectorOf;

TEST(Transformations, WorkedExamples) {
  const auto smooth = [](std::int32_t k) {
    return [k](const RealVector& x, std::int32_t n, RealVector& y) { centredSmooth(x, n, k, y); };
  };
  const auto detrend = [](std::int32_t p) {
    return [p](const RealVector& x, std::int32_t n, RealVector& y) {
      RecordingMessageSink sink;
      ASSERT_TRUE(polynomialDetrend(x, n, p, y, sink));
      EXPECT_TRUE(sink.messages.empty());
    };
  };
  const auto diff = [](std::int32_t d) {
    return [d](const RealVector& x, std::int32_t n, RealVector& y) { lagDifference(x, n, d, y); };
  };
  const auto zig = [](double p) {
    return [p](const RealVector& x, std::int32_t n, RealVector& y) { zigZag(x, n, y, p); };
  };
  const std::vector<testing::WorkedExample> examples = {
      {"smooth a line, order 3", {1, 2, 3, 4, 5, 6, 7}, smooth(3), {1, 2, 3, 4, 5, 6, 7}},
      {"smooth order 3", {1, 5, 3, 7, 5}, smooth(3), {1, 3, 5, 5, 5}},
      {"smooth order 4 averages five", {1, 5, 3, 7, 5}, smooth(4), {1, 5, 4.2, 7, 5}},
      {"smooth order 0", {1, 5, 3}, smooth(0), {1, 5, 3}},
      {"smooth order 1", {1, 5, 3}, smooth(1), {1, 5, 3}},
      {"smooth half-width past the middle", {1, 5, 3, 8}, smooth(6), {1, 5, 3, 8}},
      {"smooth half-width n", {1, 5, 3}, smooth(6), {1, 5, 3}},
      {"detrend a line", {1, 3, 2}, detrend(1), {-0.5, 1, -0.5}},
      {"detrend degree 0 removes the mean", {1, 3, 2}, detrend(0), {-1, 1, 0}},
      {"detrend a parabola", {3, 0, -1, 0, 3}, detrend(2), {0, 0, 0, 0, 0}},
      {"difference lag 2", {5, 7, 6, 10}, diff(2), {-1, 1, 1, 3}},
      {"difference lag 1", {5, 7, 6, 10}, diff(1), {0, 2, -1, 4}},
      {"difference lag n", {5, 7, 6}, diff(3), {-1, 1, 0}},
      {"zig-zag of pivots", {100, 110, 100, 110}, zig(5), {100, 110, 100, 110}},
      {"zig-zag with a straight fill", {100, 101, 102, 110, 100}, zig(5), {100, 310.0 / 3, 320.0 / 3, 110, 100}},
      {"zig-zag never moving P%", {100, 101, 99, 102}, zig(5), {100, 100 + 2.0 / 3, 100 + 4.0 / 3, 102}},
      {"zig-zag rising steadily", {1, 2, 4, 8, 16}, zig(5), {1, 4.75, 8.5, 12.25, 16}},
      {"zig-zag of one point", {7}, zig(5), {7}},
  };
  testing::expectWorkedExamples(examples);
}

TEST(ZigZag, Helpers) {
  const RealVector x = vectorOf({100, 103, 96, 104, 104, 95});
  const auto up = nextSwing(x, 1, 6, 3);
  ASSERT_TRUE(up);
  EXPECT_EQ(up->index, 2);  // 103 >= 100 + 3: the bound is inclusive
  EXPECT_EQ(up->direction, 1);
  const auto down = nextSwing(x, 2, 6, 5);
  ASSERT_TRUE(down);
  EXPECT_EQ(down->index, 3);
  EXPECT_EQ(down->direction, -1);
  EXPECT_FALSE(nextSwing(x, 4, 5, 1));
  EXPECT_FALSE(nextSwing(x, 6, 6, 1));
  const auto zero = nextSwing(x, 4, 6, 0);  // with P = 0 an unchanged value is a move up
  ASSERT_TRUE(zero);
  EXPECT_EQ(zero->index, 5);
  EXPECT_EQ(zero->direction, 1);

  EXPECT_EQ(indexOfMax(x, 1, 6), 4);  // the first of the two 104s
  EXPECT_EQ(indexOfMin(x, 1, 6), 6);
  EXPECT_EQ(indexOfMin(x, 2, 2), 2);

  RealVector line = vectorOf({2, 0, 0, 0, 10});
  fillStraight(line, 1, 5);
  EXPECT_THAT(listOf(line, 5), ElementsAre(2, 4, 6, 8, 10));
  EXPECT_THROW(indexOfMax(x, 3, 7), InvalidArgument);
}

TEST(Transformations, OutOfRangeParametersAreRefused) {
  RecordingMessageSink sink;
  const std::vector<testing::RefusalCase> cases = {
      {"negative smoothing order", [](auto& x, auto& y) { centredSmooth(x, 4, -1, y); },
       "Smoothing order must be at least 0"},
      {"half-width above n", [](auto& x, auto& y) { centredSmooth(x, 4, 10, y); }, "too large"},
      {"negative degree", [&](auto& x, auto& y) { polynomialDetrend(x, 4, -1, y, sink); },
       "Detrending degree must be between 0 and 3"},
      {"degree n", [&](auto& x, auto& y) { polynomialDetrend(x, 4, 4, y, sink); }, "(got 4)"},
      {"lag 0", [](auto& x, auto& y) { lagDifference(x, 4, 0, y); }, "Difference lag must be between 1 and 4"},
      {"lag above n", [](auto& x, auto& y) { lagDifference(x, 4, 5, y); }, "(got 5)"},
      {"count beyond the series", [](auto& x, auto& y) { lagDifference(x, 5, 1, y); }, "Series"},
  };
  testing::expectRefusals(cases);
  EXPECT_TRUE(sink.messages.empty());
}

TEST(Logarithm, RefusesNonPositiveValuesWithoutWriting) {
  for (const double bad : {0.0, -1.0, std::nan("")}) {
    RecordingMessageSink sink;
    RealVector out = filled(3, -7.0);
    EXPECT_FALSE(logTransform(vectorOf({1.0, bad, 3.0}), 3, out, sink));
    EXPECT_THAT(sink.messages, ElementsAre("Cannot Log transform\nSome Values are <= 0"));
    EXPECT_THAT(listOf(out, 3), ::testing::Each(-7.0));
  }
  RecordingMessageSink sink;
  RealVector out = filled(2, 0.0);
  EXPECT_TRUE(logTransform(vectorOf({1.0, std::exp(2.0)}), 2, out, sink));
  EXPECT_THAT(listOf(out, 2), Pointwise(DoubleNear(1e-15), {0.0, 2.0}));
  EXPECT_TRUE(sink.messages.empty());
}

// Degrees 10 and 30 on 1,000 points: the residuals are orthogonal to every power of the position, as
// least-squares residuals must be (raw powers of t left degree 10 off by most of a standard deviation).
TEST(Detrend, HighDegreesStayAccurate) {
  const std::int32_t n = 1000;
  const RealVector x = testing::randomWalk(n, 77);
  RealVector r = filled(n, 0.0);
  RecordingMessageSink sink;
  for (const std::int32_t degree : {10, 30}) {
    ASSERT_TRUE(polynomialDetrend(x, n, degree, r, sink));
    double rr = 0.0;
    for (std::int32_t t = 1; t <= n; ++t) rr += r[t] * r[t];
    for (std::int32_t j = 0; j <= degree; ++j) {
      double dot = 0.0;
      double pp = 0.0;
      for (std::int32_t t = 1; t <= n; ++t) {
        const double p = std::pow(static_cast<double>(t) / n, j);
        dot += r[t] * p;
        pp += p * p;
      }
      EXPECT_LT(std::fabs(dot), 1e-10 * std::sqrt(rr * pp)) << "degree " << degree << ", power " << j;
    }
  }
  // A polynomial of the degree fitted is removed entirely, even with large raw positions.
  RealVector cubic = filled(n, 0.0);
  for (std::int32_t t = 1; t <= n; ++t) cubic[t] = 5.0 - 0.3 * t + 2e-3 * t * t + 1e-6 * t * t * t;
  ASSERT_TRUE(polynomialDetrend(cubic, n, 3, r, sink));
  for (std::int32_t t = 1; t <= n; ++t) ASSERT_NEAR(r[t], 0.0, 1e-9) << t;
}

// The highest degree accepted, n - 1, interpolates: nothing is left of a short series.
TEST(Detrend, DegreeNMinusOneInterpolates) {
  for (const std::int32_t n : {2, 5, 9}) {
    const RealVector x = testing::randomWalk(n, 3);
    RealVector out = filled(n, -7.0);
    RecordingMessageSink sink;
    ASSERT_TRUE(polynomialDetrend(x, n, n - 1, out, sink)) << n;
    for (std::int32_t t = 1; t <= n; ++t) EXPECT_NEAR(out[t], 0.0, 1e-7) << n << " at " << t;
  }
}

TEST(Transformations, DialogBranches) {
  const RealVector x = vectorOf({5, 7, 6, 10});
  RecordingMessageSink sink;
  EXPECT_THAT(listOf(smoothedSeries(x, 4, 3), 4), Pointwise(DoubleNear(1e-12), {5.0, 6.0, 23.0 / 3, 10.0}));
  EXPECT_THAT(listOf(differencedSeries(x, 4, 2), 4), ElementsAre(-1, 1, 1, 3));
  EXPECT_THAT(listOf(zigZagSeries(x, 4, 50), 4), Pointwise(DoubleNear(1e-12), {5.0, 20.0 / 3, 25.0 / 3, 10.0}));
  const auto detrended = detrendedSeries(x, 4, 0, sink);
  ASSERT_TRUE(detrended);
  EXPECT_THAT(listOf(*detrended, 4), ElementsAre(-2, 0, -1, 3));
  const auto logged = loggedSeries(x, 4, sink);
  ASSERT_TRUE(logged);
  EXPECT_EQ(logged->size(), 4);
  EXPECT_DOUBLE_EQ((*logged)[4], std::log(10.0));
  EXPECT_TRUE(sink.messages.empty());
  EXPECT_FALSE(loggedSeries(vectorOf({1, 0}), 2, sink));
  EXPECT_THAT(sink.messages, ElementsAre(logFailureMessage));
  // The branch works on nobs points of a longer vector and returns exactly nobs.
  EXPECT_EQ(smoothedSeries(x, 3, 7).size(), 3);
  EXPECT_THROW(differencedSeries(x, 0, 1), InvalidArgument);
}

// A degree the positions cannot carry numerically (the normal equations solve, but the fit leaves
// residuals that are not orthogonal to the basis) fails as a singular fit does: the message, the
// output untouched, false. Degrees above the bound are refused before any work.
TEST(Detrend, RankDeficientFitsFailAndHighDegreesAreRefused) {
  for (const std::int32_t n : {40, 101}) {
    const RealVector x = testing::randomWalk(n, 3);
    RealVector out = filled(n, -7.0);
    RecordingMessageSink sink;
    EXPECT_FALSE(polynomialDetrend(x, n, n - 1, out, sink)) << n;
    EXPECT_THAT(sink.messages, ElementsAre(leastSquaresFailureMessage)) << n;
    for (std::int32_t t = 1; t <= n; ++t) ASSERT_EQ(out[t], -7.0) << n << " at " << t;
  }
  const RealVector x = testing::randomWalk(500, 5);
  RealVector out = filled(500, 0.0);
  RecordingMessageSink sink;
  EXPECT_TRUE(polynomialDetrend(x, 500, maxDetrendDegree, out, sink));
  try {
    polynomialDetrend(x, 500, maxDetrendDegree + 1, out, sink);
    ADD_FAILURE() << "degree above the bound accepted";
  } catch (const InvalidArgument& e) {
    EXPECT_STREQ(e.what(), "Detrending degree must be between 0 and 100 (got 101)");
  }
}

}  // namespace
}  // namespace orlenta
