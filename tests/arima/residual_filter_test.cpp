#include "arima/residual_filter.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "arima/series_preparation.hpp"
#include "arima/testing/residual_filter_literal.hpp"
#include "tests/arima/test_series.hpp"

namespace orlenta::arima {
namespace {

using testing::logAirline;
using testing::preparedModel;
using testing::toStd;
using testing::toVector;

using Filter = void (*)(ArimaModel&, RealVector&);
struct NamedFilter {
  const char* name;
  Filter run;
};
const NamedFilter bothFilters[] = {{"fast", filterResiduals}, {"literal", filterResidualsLiteral}};

TEST(FilterResiduals, Ar1WithoutBackForecasting) {
  for (const NamedFilter& filter : bothFilters) {
    ArimaModel model = preparedModel(toVector({1, 2, 4}), {.arText = "(1)", .constant = false});
    model.series[1] = 4;
    model.series[2] = 2;
    model.series[3] = 1;
    model.params[1].value = 0.5;
    filter.run(model, model.residuals);
    EXPECT_EQ(toStd(model.residuals, 3), (std::vector<double>{3, 1.5, 0})) << filter.name;
    EXPECT_EQ(model.rss, 11.25) << filter.name;
    EXPECT_EQ(model.extLength, 3) << filter.name;
    EXPECT_EQ(model.firstResidual, 1) << filter.name;
  }
}

TEST(FilterResiduals, ConstantOnly) {
  for (const NamedFilter& filter : bothFilters) {
    ArimaModel model = preparedModel(toVector({1, 2, 4}), {.constant = true, .backcastText = "5"});
    model.series[1] = 4;
    model.series[2] = 2;
    model.series[3] = 1;
    model.params[1].value = 2.0;
    filter.run(model, model.residuals);
    EXPECT_EQ(toStd(model.residuals, 3), (std::vector<double>{2, 0, -1})) << filter.name;
    EXPECT_EQ(model.rss, 5.0) << filter.name;
    EXPECT_EQ(model.extLength, 3) << filter.name;
  }
}

TEST(FilterResiduals, PureMaUsesAtMostQBackForecasts) {
  RealVector y = logAirline();
  ArimaModel model = preparedModel(y, {.difText = "(1)", .maText = "(1)", .constant = false, .backcastText = "10"});
  const std::int32_t n = model.obsCount;
  filterResiduals(model, model.residuals);
  EXPECT_EQ(model.extLength, n + 1);
}

TEST(FilterResiduals, PureArBackForecastsFollowTheRecursion) {
  RealVector y = logAirline();
  ArimaModel model = preparedModel(y, {.arText = "(1)", .difText = "(1)", .constant = false, .backcastText = "3"});
  const std::int32_t n = model.obsCount;
  model.params[1].value = 0.9;
  filterResiduals(model, model.residuals);
  EXPECT_EQ(model.extLength, n + 3);
  EXPECT_EQ(model.series[n + 1], 0.9 * model.series[n]);
  EXPECT_EQ(model.series[n + 2], 0.9 * model.series[n + 1]);
  EXPECT_EQ(model.residuals[n + 3], 0.0);  // the P last positions of the forward recursion
}

TEST(FilterResiduals, UnusedTailIsZeroed) {
  RealVector y = logAirline();
  ArimaModel model =
      preparedModel(y, {.difText = "(1)(12)", .maText = "(1)(12)", .constant = false, .backcastText = "60"});
  const std::int32_t room = model.obsCount + model.backcastLength;
  for (std::int32_t t = 1; t <= room; ++t) model.residuals[t] = 7.0;
  filterResiduals(model, model.residuals);
  ASSERT_LT(model.extLength, room);
  for (std::int32_t t = model.extLength + 1; t <= room; ++t) EXPECT_EQ(model.residuals[t], 0.0) << t;
}

bool sameBits(const RealVector& a, const RealVector& b) {
  if (a.size() != b.size()) return false;
  return a.size() == 0 || std::memcmp(a.data(), b.data(), sizeof(double) * static_cast<std::size_t>(a.size())) == 0;
}

void expectSameRun(ArimaModel& fast, ArimaModel& literal, const std::string& where) {
  filterResiduals(fast, fast.residuals);
  filterResidualsLiteral(literal, literal.residuals);
  // NOLINTNEXTLINE(bugprone-suspicious-memory-comparison): the two runs must agree to the bit
  EXPECT_EQ(std::memcmp(&fast.rss, &literal.rss, sizeof(double)), 0) << where;
  EXPECT_EQ(fast.extLength, literal.extLength) << where;
  EXPECT_TRUE(sameBits(fast.residuals, literal.residuals)) << where;
  EXPECT_TRUE(sameBits(fast.series, literal.series)) << where;
  EXPECT_TRUE(sameBits(fast.backResiduals, literal.backResiduals)) << where;
  EXPECT_TRUE(sameBits(fast.armaPoly, literal.armaPoly)) << where;
}

// The early stop of the back-forecast passes must leave exactly what the literal loop leaves,
// run after run (the extension length carries over between runs when there are AR terms).
TEST(FilterResiduals, EarlyStopIsBitIdenticalToTheLiteralLoop) {
  const RealVector y = logAirline();
  const ModelPanelTexts panels[] = {
      {.difText = "(1)(12)", .maText = "(1)(12)", .constant = false, .backcastText = "20"},
      {.difText = "(1)(12)", .maText = "(1)(12)", .constant = false, .backcastText = "130"},
      {.arText = "(1)", .difText = "(1)", .maText = "(1)", .constant = true, .backcastText = "24"},
      {.arText = "(1)(12)", .difText = "(1)", .maText = "(1,2)", .constant = true, .backcastText = "40"},
      {.arText = "(2)", .difText = "(12)", .constant = false, .backcastText = "15"},
      {.arText = "(1)", .maText = "(1)", .constant = true, .backcastText = "100"},
  };
  const double values[][4] = {{0.1, 0.1, 0.1, 0.1},
                              {0.4, 0.6, -0.3, 0.01},
                              {0.95, -0.5, 0.9, 0.0},
                              {-0.2, 0.3, 0.5, 0.02},
                              {0.7, 0.7, 0.7, 0.7}};
  for (const ModelPanelTexts& panel : panels) {
    ArimaModel fast = preparedModel(y, panel);
    ArimaModel literal = preparedModel(y, panel);
    for (const auto& set : values) {
      for (std::int32_t i = 1; i <= fast.paramCount; ++i) {
        fast.params[i].value = set[(i - 1) % 4];
        literal.params[i].value = set[(i - 1) % 4];
      }
      expectSameRun(fast, literal, panel.arText + panel.maText + " bf " + panel.backcastText);
    }
  }
}

// Zeros of either sign in the series, with sparse operators whose skipped lags hold zero
// coefficients: the backward residuals keep the signs of their zeros as the full loop makes them.
TEST(FilterResiduals, SignedZerosMatchTheLiteralLoop) {
  const double pattern[] = {-0.0, 0.0, -0.0, -0.0, 1.5, -0.0, 0.0, -2.0, -0.0, -0.0, 0.0, 0.75};
  const ModelPanelTexts panels[] = {
      {.arText = "(1)(3)", .maText = "(2)(5)", .constant = false, .backcastText = "10"},
      {.arText = "(3)", .maText = "(2)", .constant = true, .backcastText = "6"},
      {.maText = "(1)(3)", .constant = false, .backcastText = "0"},
      {.maText = "(1)(3)", .constant = true, .backcastText = "4"},
  };
  for (const ModelPanelTexts& panel : panels) {
    RealVector y;
    allocRealVector(y, 60);
    for (std::int64_t i = 1; i <= y.size(); ++i) y[i] = static_cast<double>(i % 7);
    ArimaModel fast = preparedModel(y, panel);
    ArimaModel literal = preparedModel(y, panel);
    for (std::int32_t i = 1; i <= fast.obsCount; ++i) {
      fast.series[i] = literal.series[i] = pattern[(i - 1) % 12];
    }
    for (const double value : {0.0, -0.0, 0.5}) {
      for (std::int32_t i = 1; i <= fast.paramCount; ++i) {
        fast.params[i].value = literal.params[i].value = i == 1 ? value : -0.25;
      }
      expectSameRun(fast, literal, panel.arText + panel.maText + " at " + std::to_string(value));
    }
  }
}

}  // namespace
}  // namespace orlenta::arima
