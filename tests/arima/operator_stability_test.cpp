// Roots of lag operators inside or outside the unit circle.
#include "arima/operator_stability.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "test_series.hpp"

namespace orlenta::arima {
namespace {

// Operators 1 - c1 B - ... - cd B^d with the roots' position known from their factors.
TEST(RootsOutsideUnitCircle, DecidesKnownOperators) {
  struct Case {
    std::vector<double> c;
    bool outside;
    const char* why;
  };
  const Case cases[] = {
      {{0.5}, true, "root 2"},
      {{-0.99}, true, "root -1.0101"},
      {{1.0}, false, "unit root"},
      {{-1.2}, false, "root -0.833"},
      {{0.5, 0.3}, true, "real roots 1.17 and -2.84"},
      {{1.2, -0.2}, false, "(1 - B)(1 - 0.2B)"},
      {{1.0, -0.5}, true, "complex roots 1 +- i, modulus 1.414"},
      {{1.8, -0.9}, true, "complex roots of modulus 1.054"},
      {{1.8, -1.1}, false, "complex roots of modulus 0.953"},
      {{0.0, 0.99}, true, "roots +-1.005"},
      {{1.0, 0.41, -0.33}, false, "(1 - 0.5B)(1 + 0.6B)(1 - 1.1B)"},
      {{0.4, 0.11, -0.03}, true, "(1 - 0.5B)(1 + 0.3B)(1 - 0.2B)"},
      {{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0.6}, true, "1 - 0.6B^12"},
      {{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, -1.05}, false, "1 + 1.05B^12"},
      {{0.3, 0.2, 0.1, 0.05, 0.05, 0.05, 0.05, 0.05, 0.05, 0.05, 0.04}, true, "coefficients summing to 0.99 < 1"},
      {{0.3, 0.2, 0.1, 0.05, 0.05, 0.05, 0.05, 0.05, 0.05, 0.05, 0.06},
       false,
       "coefficients summing to 1.01: root in (0, 1)"},
      {{0.5, 0.5}, false, "1 - 0.5B - 0.5B^2 has the root 1"},
      {{0.3, 0.8}, false, "a real root inside"},
      {{-0.5, -0.9}, true, "complex roots of modulus 1.054"},
      {{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1.0}, false, "1 - B^12: seasonal unit roots"},
      {{5.78}, false, "a short series' MA fit, root 0.173"},
  };
  for (const Case& c : cases) {
    const RealVector coefs = testing::toVector(c.c);
    EXPECT_EQ(rootsOutsideUnitCircle(coefs, static_cast<std::int32_t>(c.c.size())), c.outside) << c.why;
  }
  EXPECT_FALSE(rootsOutsideUnitCircle(testing::toVector({std::nan("")}), 1));
  EXPECT_TRUE(rootsOutsideUnitCircle(RealVector{}, 0));
}

TEST(FactorsOutsideUnitCircle, TestsEveryGroup) {
  ArimaModel model = testing::preparedModel(testing::toVector({1, 3, 2, 5, 4, 6, 5, 8, 7, 9, 8, 10, 9, 12, 11, 13}),
                                            {"(1)(4)", "", "(1)", false, false, "0"});
  model.arFactors[1].coefs[1] = 0.5;
  model.arFactors[2].coefs[1] = 0.9;
  EXPECT_TRUE(factorsOutsideUnitCircle(model.arFactors, model.arFactorCount));
  model.arFactors[2].coefs[1] = 1.0;
  EXPECT_FALSE(factorsOutsideUnitCircle(model.arFactors, model.arFactorCount));
  EXPECT_TRUE(factorsOutsideUnitCircle(model.arFactors, 0));
}

}  // namespace
}  // namespace orlenta::arima
