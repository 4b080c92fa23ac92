// The incomplete gamma function against closed forms and printed chi-square tables.
#include "numeric/incomplete_gamma.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace orlenta {
namespace {

TEST(LogGamma, MatchesFactorialsAndHalfIntegers) {
  double factorial = 1.0;
  for (int n = 1; n <= 30; ++n) {
    EXPECT_NEAR(logGamma(n), std::log(factorial), 1e-13 * std::max(1.0, std::log(factorial))) << "n = " << n;
    factorial *= n;
  }
  const double pi = 3.14159265358979323846;
  EXPECT_NEAR(logGamma(0.5), 0.5 * std::log(pi), 1e-14);
  EXPECT_NEAR(logGamma(1.5), std::log(0.5 * std::sqrt(pi)), 1e-14);
  EXPECT_NEAR(logGamma(0.1), std::log(9.513507698668731836), 1e-13);
  EXPECT_TRUE(std::isnan(logGamma(0.0)));
  EXPECT_TRUE(std::isnan(logGamma(-1.5)));
}

// Closed forms: df 2 is exp(-x/2); df 1 is erfc(sqrt(x/2)); on both sides of the switch at a + 1.
TEST(ChiSquareUpperTail, MatchesClosedForms) {
  for (double x : {1e-6, 0.01, 0.5, 1.0, 1.99, 2.0, 2.01, 3.0, 10.0, 50.0, 300.0}) {
    const double two = std::exp(-0.5 * x);
    EXPECT_NEAR(chiSquareUpperTail(x, 2.0), two, 1e-14 * std::max(two, 1e-300) + 1e-300) << "x = " << x;
    const double one = std::erfc(std::sqrt(0.5 * x));
    EXPECT_NEAR(chiSquareUpperTail(x, 1.0), one, 1e-13 * one + 1e-300) << "x = " << x;
  }
}

// Upper-tail critical values as printed in statistical tables (three decimals): the tail at the
// printed value lies within what the rounding of the value allows.
TEST(ChiSquareUpperTail, MatchesTabulatedCriticalValues) {
  struct Row {
    double df;
    double value;
    double tail;
  };
  const Row table[] = {
      {1, 3.841, 0.05},   {1, 6.635, 0.01},   {1, 10.828, 0.001}, {2, 5.991, 0.05},     {2, 9.210, 0.01},
      {3, 7.815, 0.05},   {5, 11.070, 0.05},  {5, 15.086, 0.01},  {10, 18.307, 0.05},   {10, 23.209, 0.01},
      {10, 3.940, 0.95},  {20, 31.410, 0.05}, {20, 37.566, 0.01}, {22, 33.924, 0.05},   {24, 36.415, 0.05},
      {30, 43.773, 0.05}, {30, 50.892, 0.01}, {30, 18.493, 0.95}, {100, 124.342, 0.05}, {100, 135.807, 0.01},
  };
  for (const Row& row : table) {
    const double tail = chiSquareUpperTail(row.value, row.df);
    // Half a unit in the third decimal times the density bound 0.25 of these rows.
    EXPECT_NEAR(tail, row.tail, 0.0005 * 0.25) << "df = " << row.df << ", x = " << row.value;
  }
}

TEST(RegularizedGamma, ComplementsAndLimits) {
  for (double a : {0.3, 1.0, 4.5, 12.0, 250.0}) {
    for (double x : {0.0, 0.2, a, a + 1.0, 3.0 * a + 5.0}) {
      EXPECT_NEAR(regularizedGammaP(a, x) + regularizedGammaQ(a, x), 1.0, 1e-14) << a << ' ' << x;
    }
  }
  // Continuity across the switch between series and continued fraction.
  EXPECT_NEAR(regularizedGammaQ(250.0, 251.0 - 1e-9), regularizedGammaQ(250.0, 251.0 + 1e-9), 1e-10);
  const double inf = std::numeric_limits<double>::infinity();
  EXPECT_EQ(regularizedGammaQ(3.0, inf), 0.0);
  EXPECT_EQ(regularizedGammaP(3.0, 0.0), 0.0);
  EXPECT_TRUE(std::isnan(regularizedGammaQ(0.0, 1.0)));
  EXPECT_TRUE(std::isnan(regularizedGammaQ(1.0, -1.0)));
  EXPECT_TRUE(std::isnan(chiSquareUpperTail(std::nan(""), 3.0)));
  EXPECT_TRUE(std::isnan(chiSquareUpperTail(5.0, 0.0)));
  EXPECT_EQ(chiSquareUpperTail(0.0, 4.0), 1.0);
}

}  // namespace
}  // namespace orlenta
