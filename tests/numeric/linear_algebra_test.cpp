#include "numeric/linear_algebra.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace orlenta {
namespace {

using Rows = std::vector<std::vector<double>>;

RealMatrix matrixOf(const Rows& rows) {
  RealMatrix m;
  allocRealMatrix(m, static_cast<std::int64_t>(rows.size()), static_cast<std::int64_t>(rows[0].size()));
  for (std::size_t i = 0; i < rows.size(); ++i)
    for (std::size_t j = 0; j < rows[i].size(); ++j) m(i + 1, j + 1) = rows[i][j];
  return m;
}

RealVector vectorOf(const std::vector<double>& values) {
  RealVector v;
  allocRealVector(v, static_cast<std::int64_t>(values.size()));
  for (std::size_t i = 0; i < values.size(); ++i) v[i + 1] = values[i];
  return v;
}

void expectRelativelyNear(double expected, double actual, double rel, const char* what) {
  EXPECT_LE(std::fabs(actual - expected), rel * std::fabs(expected))
      << what << ": expected " << expected << ", got " << actual << ", difference " << actual - expected;
}

TEST(SolveAndInvert, InvertsAndSolves) {
  struct Case {
    const char* name;
    Rows a;
    std::vector<double> b;
    Rows inverse;
    std::vector<double> x;
  };
  const std::vector<Case> cases = {
      {"1x1", {{2.0}}, {3.0}, {{0.5}}, {1.5}},
      {"pivot exchange", {{0, 1}, {1, 0}}, {2, 3}, {{0, 1}, {1, 0}}, {3, 2}},
      {"3x3",
       {{1, 2, 3}, {0, 1, 4}, {5, 6, 0}},
       {1, 2, 3},
       {{-24, 18, 5}, {20, -15, -4}, {-5, 4, 1}},
       {-24 + 36 + 15, 20 - 30 - 12, -5 + 8 + 3}},
  };
  for (const Case& c : cases) {
    const auto n = static_cast<std::int32_t>(c.a.size());
    const RealMatrix a = matrixOf(c.a);
    const RealVector b = vectorOf(c.b);
    RealMatrix inv;
    RealVector x;
    allocRealMatrix(inv, n, n);
    allocRealVector(x, n);
    ASSERT_EQ(solveAndInvert(a, b, 1, n, inv, x), statusOk) << c.name;
    for (std::int32_t i = 1; i <= n; ++i) {
      for (std::int32_t j = 1; j <= n; ++j) {
        // The pivot order gives -23.999999999999957 rather than -24 for the 3x3 case.
        expectRelativelyNear(c.inverse[i - 1][j - 1], inv(i, j), 1e-13, c.name);
      }
      expectRelativelyNear(c.x[i - 1], x[i], 1e-13, c.name);
    }
    RealMatrix inv2;
    allocRealMatrix(inv2, n, n);
    ASSERT_EQ(invertMatrix(a, 1, n, inv2), statusOk);
    for (std::int32_t i = 1; i <= n; ++i)
      for (std::int32_t j = 1; j <= n; ++j) EXPECT_EQ(inv(i, j), inv2(i, j)) << c.name;
    EXPECT_EQ(a(1, 1), c.a[0][0]) << "input left unchanged";
  }
}

TEST(SolveAndInvert, ThreeByThreeFollowsTheCompletePivotOrderBitForBit) {
  const RealMatrix a = matrixOf({{1, 2, 3}, {0, 1, 4}, {5, 6, 0}});
  RealMatrix inv;
  allocRealMatrix(inv, 3, 3);
  ASSERT_EQ(invertMatrix(a, 1, 3, inv), statusOk);
  EXPECT_EQ(inv(1, 1), -23.999999999999957);
}

TEST(SolveAndInvert, SingularAtThePivotLimit) {
  struct Case {
    Rows a;
    SolveStatus status;
  };
  const std::vector<Case> cases = {
      {{{1, 2}, {2, 4}}, statusSingular},
      {{{1.0842021724855044e-19}}, statusSingular},
      {{{1.0842021724855047e-19}}, statusOk},
      {{{0.0}}, statusSingular},
  };
  EXPECT_EQ(std::nextafter(1.0842021724855044e-19, 1.0), 1.0842021724855047e-19);
  for (const Case& c : cases) {
    const auto n = static_cast<std::int32_t>(c.a.size());
    const RealMatrix a = matrixOf(c.a);
    RealMatrix inv;
    allocRealMatrix(inv, n, n);
    EXPECT_EQ(invertMatrix(a, 1, n, inv), c.status) << c.a[0][0];
  }
  const RealMatrix tiny = matrixOf({{1.0842021724855047e-19}});
  RealMatrix inv;
  allocRealMatrix(inv, 1, 1);
  ASSERT_EQ(invertMatrix(tiny, 1, 1, inv), statusOk);
  EXPECT_EQ(inv(1, 1), 1.0 / 1.0842021724855047e-19);
}

TEST(LeastSquares, ColumnOfOnesGivesTheMean) {
  const RealMatrix x = matrixOf({{1}, {1}, {1}, {1}});
  const RealVector y = vectorOf({1, 2, 4, 7});
  RealVector beta = vectorOf({0}), fitted = vectorOf({0, 0, 0, 0});
  RecordingMessageSink messages;
  EXPECT_EQ(leastSquares(x, y, beta, fitted, 4, 1, messages), statusOk);
  EXPECT_DOUBLE_EQ(beta[1], 3.5);
  for (int t = 1; t <= 4; ++t) EXPECT_DOUBLE_EQ(fitted[t], 3.5);
  EXPECT_TRUE(messages.messages.empty());
}

TEST(LeastSquares, StraightLineIsRecovered) {
  const RealMatrix x = matrixOf({{1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}});
  const RealVector y = vectorOf({3, 5, 7, 9, 11});
  RealVector beta = vectorOf({0, 0}), fitted = vectorOf({0, 0, 0, 0, 0});
  RecordingMessageSink messages;
  ASSERT_EQ(leastSquares(x, y, beta, fitted, 5, 2, messages), statusOk);
  EXPECT_NEAR(beta[1], 1.0, 1e-12);
  EXPECT_NEAR(beta[2], 2.0, 1e-12);
  EXPECT_NEAR(fitted[5], 11.0, 1e-12);
}

TEST(LeastSquares, IdenticalColumnsShowTheFailureAndLeaveOutputsAlone) {
  const RealMatrix x = matrixOf({{1, 1}, {2, 2}, {3, 3}});
  const RealVector y = vectorOf({1, 2, 3});
  RealVector beta = vectorOf({-7, -8}), fitted = vectorOf({9, 9, 9});
  RecordingMessageSink messages;
  EXPECT_EQ(leastSquares(x, y, beta, fitted, 3, 2, messages), statusSingular);
  ASSERT_EQ(messages.messages.size(), 1u);
  EXPECT_EQ(messages.messages[0], "Failure in Estimation!...\nCheck your data...");
  EXPECT_EQ(beta[1], -7);
  EXPECT_EQ(beta[2], -8);
  EXPECT_EQ(fitted[2], 9);
}

}  // namespace
}  // namespace orlenta
