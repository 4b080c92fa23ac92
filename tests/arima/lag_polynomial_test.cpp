#include "arima/lag_polynomial.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "arima/series_preparation.hpp"
#include "tests/arima/test_series.hpp"

namespace orlenta::arima {
namespace {

using testing::toStd;
using testing::toVector;

ArimaModel preparedOnSine(const ModelPanelTexts& panel, int n = 40) {
  RealVector y;
  allocRealVector(y, n);
  for (int i = 1; i <= n; ++i) y[i] = 10.0 + (i % 7) * 0.5 + i * 0.01;
  ArimaModel model = makeArimaModel(y, n);
  prepareArimaModel(model, testing::definitionOf(panel));
  return model;
}

TEST(LagPolynomials, SeasonalArProductHasItsCrossTerm) {
  ArimaModel model = preparedOnSine({.arText = "(1)(12)", .maText = "(1)", .constant = true});
  buildArmaPolynomials(model);
  std::vector<double> expected(14, 0.0);
  expected[0] = 0.1;
  expected[11] = 0.1;
  expected[12] = -0.1 * 0.1;
  expected[13] = 0.1;
  EXPECT_EQ(toStd(model.armaPoly, 14), expected);
  EXPECT_EQ(model.arFactors[2].coefs[1], 0.1);
}

TEST(LagPolynomials, ExpandGroupByLag) {
  LagList list = makeCoefficientLagList();
  list[1].lagCount = 2;
  list[1].lags[1] = 2;
  list[1].lags[2] = 3;
  list[1].coefs[1] = 0.5;
  list[1].coefs[2] = 0.25;
  list[1].degree = 3;
  EXPECT_EQ(toStd(expandLagFactor(list[1]), 3), (std::vector<double>{0.0, 0.5, 0.25}));
}

TEST(LagPolynomials, MultiplyOperators) {
  // (1 - 0.5B)(1 - 0.25B - 0.5B^2) = 1 - 0.75B - 0.375B^2 + 0.25B^3
  const RealVector a = toVector({0.5});
  const RealVector b = toVector({0.25, 0.5});
  LagPolynomial c = multiplyLagPolynomials(a, 1, b, 2);
  ASSERT_EQ(c.degree, 3);
  EXPECT_EQ(toStd(c.coefs, 3), (std::vector<double>{0.75, 0.375, -0.25}));
  LagPolynomial onlyB = multiplyLagPolynomials(RealVector(), 0, b, 2);
  EXPECT_EQ(toStd(onlyB.coefs, 2), (std::vector<double>{0.25, 0.5}));
  LagPolynomial none = multiplyLagPolynomials(RealVector(), 0, RealVector(), 0);
  EXPECT_EQ(none.degree, 0);
  EXPECT_TRUE(none.coefs.isNull());
}

std::vector<double> forecastOperator(const ModelPanelTexts& panel) {
  ArimaModel model = preparedOnSine(panel);
  buildArmaPolynomials(model);
  buildForecastPolynomial(model);
  EXPECT_EQ(model.forecastDegree, model.difOrder + model.arOrder);
  return toStd(model.forecastPoly, model.forecastDegree);
}

TEST(LagPolynomials, DifferencingOperators) {
  std::vector<double> seasonal(13, 0.0);  // 1 - B - B^12 + B^13
  seasonal[0] = 1.0;
  seasonal[11] = 1.0;
  seasonal[12] = -1.0;
  EXPECT_EQ(forecastOperator({.difText = "(1)(12)", .constant = false}), seasonal);
  EXPECT_EQ(forecastOperator({.difText = "(1,12)", .constant = false}), seasonal);
  EXPECT_EQ(forecastOperator({.difText = "(0,1)", .constant = false}), (std::vector<double>{1.0}));
  // (1 - B)(1 - 0.1B) = 1 - 1.1B + 0.1B^2
  const std::vector<double> withAr = forecastOperator({.arText = "(1)", .difText = "(1)", .constant = true});
  ASSERT_EQ(withAr.size(), 2u);
  EXPECT_DOUBLE_EQ(withAr[0], 1.1);
  EXPECT_DOUBLE_EQ(withAr[1], -0.1);
  EXPECT_TRUE(forecastOperator({.maText = "(1)"}).empty());
}

}  // namespace
}  // namespace orlenta::arima
