#include "arima/series_preparation.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "arima/model_error.hpp"
#include "tests/arima/test_series.hpp"
#include "toolkit/text/conversion.hpp"
#include "transform/logarithm.hpp"

namespace orlenta::arima {
namespace {

using testing::preparedModel;
using testing::toStd;
using testing::toVector;

std::string refusal(const RealVector& y, const ModelPanelTexts& panel) {
  try {
    preparedModel(y, panel);
  } catch (const ModelError& error) {
    return error.what();
  }
  return "";
}

TEST(PrepareArimaModel, ReversesAndDifferencesWithoutDrift) {
  // No constant on a differenced series: fitted as it is (centring would fit a drift).
  const RealVector y = toVector({1, 2, 4, 7});
  ArimaModel model = preparedModel(y, {.difText = "(1)", .constant = false});
  EXPECT_EQ(model.obsCount, 3);
  EXPECT_EQ(toStd(model.source, 4), (std::vector<double>{3, 2, 1, 1}));
  EXPECT_DOUBLE_EQ(model.mean, 2.0);
  EXPECT_EQ(model.centre, 0.0);
  EXPECT_EQ(toStd(model.series, 3), (std::vector<double>{3, 2, 1}));
  EXPECT_EQ(model.difOrder, 1);
  EXPECT_EQ(model.paramCount, 0);
  EXPECT_EQ(model.extLength, 3);
  // Without differencing the model has a mean: centred.
  ArimaModel level = preparedModel(y, {.arText = "(1)", .constant = false});
  EXPECT_EQ(level.centre, 3.5);
  EXPECT_EQ(toStd(level.series, 4), (std::vector<double>{3.5, 0.5, -1.5, -2.5}));
}

TEST(PrepareArimaModel, WithConstantTheSeriesIsCentred) {
  // The constant is fitted on the centred series, so the fit does not depend on the level.
  const RealVector y = toVector({1, 2, 4, 7});
  ArimaModel model = preparedModel(y, {.difText = "(1)", .constant = true, .backcastText = "-5"});
  EXPECT_EQ(model.centre, 2.0);
  EXPECT_EQ(toStd(model.series, 3), (std::vector<double>{1, 0, -1}));
  EXPECT_EQ(model.backcastLength, 5);
  EXPECT_EQ(model.extLength, 8);
  EXPECT_EQ(model.series.size(), 8);
  EXPECT_EQ(model.paramCount, 1);
  EXPECT_EQ(model.params[1].value, 0.1);
}

TEST(PrepareArimaModel, ParameterTableOrder) {
  RealVector y;
  allocRealVector(y, 40);
  for (int i = 1; i <= 40; ++i) y[i] = std::sin(i);
  ArimaModel model = preparedModel(y, {.arText = "(1)(12)", .maText = "(1)", .constant = true});
  ASSERT_EQ(model.paramCount, 4);
  EXPECT_EQ(model.arParamCount, 2);
  EXPECT_EQ(model.maParamCount, 1);
  EXPECT_EQ(model.arOrder, 13);
  EXPECT_EQ(model.maOrder, 1);
  EXPECT_EQ(model.armaPoly.size(), 14);
  const struct {
    std::int32_t factor;
    char kind;
    std::int32_t lag;
  } expected[] = {{1, 'A', 1}, {2, 'A', 12}, {1, 'M', 1}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(model.params[i + 1].factor, expected[i].factor);
    EXPECT_EQ(model.params[i + 1].kind, expected[i].kind);
    EXPECT_EQ(model.params[i + 1].lag, expected[i].lag);
    EXPECT_EQ(model.params[i + 1].value, 0.1);
  }
  EXPECT_EQ(model.params[4].value, 0.1);
}

TEST(PrepareArimaModel, DifferencingGroupIsTheProductOfItsLags) {
  RealVector y;
  allocRealVector(y, 30);
  for (int i = 1; i <= 30; ++i) y[i] = i * i;
  ArimaModel grouped = preparedModel(y, {.difText = "(1,12)", .constant = false});
  ArimaModel separate = preparedModel(y, {.difText = "(1)(12)", .constant = false});
  EXPECT_EQ(grouped.obsCount, 17);
  EXPECT_EQ(grouped.difOrder, 13);
  EXPECT_EQ(grouped.difFactors[1].degree, 13);
  EXPECT_EQ(separate.difOrder, 13);
  EXPECT_EQ(toStd(grouped.series, 17), toStd(separate.series, 17));
  // A zero lag changes nothing.
  ArimaModel zero = preparedModel(y, {.difText = "(0,1)", .constant = false});
  EXPECT_EQ(zero.obsCount, 29);
  EXPECT_EQ(zero.difOrder, 1);
}

TEST(PrepareArimaModel, Logarithms) {
  const RealVector y = toVector({1, std::exp(1.0), std::exp(3.0)});
  ArimaModel model = preparedModel(y, {.constant = true, .logarithm = true});
  EXPECT_EQ(model.logTransform, 1);
  EXPECT_DOUBLE_EQ(model.series[1] + model.centre, 3.0);
  EXPECT_DOUBLE_EQ(model.series[3] + model.centre, 0.0);
  EXPECT_DOUBLE_EQ(model.centre, 4.0 / 3.0);
  EXPECT_EQ(refusal(toVector({1, 0, 3}), {.logarithm = true}), logFailureMessage);
  EXPECT_EQ(refusal(toVector({1, -2, 3}), {.logarithm = true}), logFailureMessage);
}

TEST(PrepareArimaModel, Refusals) {
  RealVector y;
  allocRealVector(y, 20);
  for (int i = 1; i <= 20; ++i) y[i] = i % 3;
  const struct {
    ModelPanelTexts panel;
    std::string box;
  } cases[] = {
      {{.backcastText = "100001"}, "BckFrcst"},
      {{.backcastText = "-2147483648"}, "BckFrcst"},  // |INT_MIN| taken in 64 bits
      {{.difText = "(12)(8)"}, "DIF"},                // 20 lags for 20 observations
      {{.difText = "(1)(2)(3)(4)"}, "DIF"},
      {{.arText = "(20)"}, "AR"},
      {{.arText = "(12)", .difText = "(8)"}, "AR"},  // order 12 on 12 observations
      {{.arText = "(1)(2)(3)(4)(5)(6)"}, "AR"},
      {{.maText = "(5)(15)"}, "MA"},
      {{.maText = "(0)"}, "MA"},
  };
  for (const auto& c : cases) {
    const std::string message = refusal(y, c.panel);
    EXPECT_EQ(message.rfind("Box " + c.box + " : ", 0), 0u) << message;
  }
  // One observation left has no residual correlogram and no spread: refused as identification does.
  EXPECT_EQ(refusal(y, {.difText = "(19)"}), "Box DIF : the differencing leaves fewer than 2 observations of the 20");
  EXPECT_EQ(preparedModel(y, {.difText = "(18)"}).obsCount, 2);
  EXPECT_THROW(preparedModel(y, {.backcastText = "ten"}), text::ConversionError);
  ArimaModel accepted = preparedModel(y, {.arText = "(11)", .difText = "(8)", .backcastText = "100000"});
  EXPECT_EQ(accepted.backcastLength, 100000);
}

TEST(PrepareArimaModel, TypedModel) {
  RealVector y;
  allocRealVector(y, 30);
  for (int i = 1; i <= 30; ++i) y[i] = i * i;
  // The model of the texts "(1)(12)", "(1)", "(2)" with 3 back-forecasts, given as lag groups.
  const ArimaModel typed =
      testing::preparedFromDefinition(y, {.ar = {{1}, {12}}, .dif = {{1}}, .ma = {{2}}, .backcastLength = 3});
  const ArimaModel read =
      preparedModel(y, {.arText = "(1)(12)", .difText = "(1)", .maText = "(2)", .backcastText = "-3"});
  EXPECT_EQ(typed.paramCount, 4);
  EXPECT_EQ(typed.arOrder, 13);
  EXPECT_EQ(typed.backcastLength, 3);
  EXPECT_EQ(toStd(typed.series, 29), toStd(read.series, 29));
  EXPECT_EQ(typed.arTermCount, read.arTermCount);
  for (std::int32_t i = 1; i <= typed.paramCount; ++i) EXPECT_EQ(typed.params[i].lag, read.params[i].lag);
  // Lengths the back-forecast box cannot give, and groups its texts cannot.
  const auto refusalOf = [&](const ModelDefinition& definition) {
    try {
      testing::preparedFromDefinition(y, definition);
    } catch (const ModelError& error) {
      return std::string(error.what());
    }
    return std::string();
  };
  EXPECT_EQ(refusalOf({.backcastLength = -1}), "Box BckFrcst : the back-forecast length must not be negative");
  EXPECT_EQ(refusalOf({.backcastLength = 100001}), "Box BckFrcst : the back-forecast length must not exceed 100000");
  EXPECT_EQ(refusalOf({.ar = {{0}}}), "Box AR : a lag of 0 is not allowed");
  EXPECT_EQ(refusalOf({.dif = {{1}, {1}, {1}, {1}}}), "Box DIF : too many factors (at most 3)");
}

TEST(DifferenceChronological, IdentificationDifferencing) {
  RealVector y = toVector({1, 2, 4, 7, 11});
  LagList list = makeDifferencingLagList();
  list[1].lagCount = 2;
  list[1].lags[1] = 0;
  list[1].lags[2] = 1;
  list[2].lagCount = 1;
  list[2].lags[1] = 1;
  EXPECT_EQ(differencingLagSum(list, 2), 2);
  EXPECT_EQ(differenceChronological(y, 5, list, 2), 3);
  EXPECT_EQ(toStd(y, 3), (std::vector<double>{1, 1, 1}));
}

}  // namespace
}  // namespace orlenta::arima
