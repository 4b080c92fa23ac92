#include "arima/reports/panel_reading.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "arima/model_error.hpp"
#include "tests/arima/test_series.hpp"
#include "toolkit/text/conversion.hpp"
#include "transform/logarithm.hpp"

namespace orlenta::arima {
namespace {

using testing::toVector;

// The message of the first fault read, "" when none.
std::string firstFault(const std::function<void()>& read) {
  try {
    read();
  } catch (const ModelError& error) {
    return error.what();
  } catch (const text::ConversionError&) {
    return "conversion error";
  }
  return "";
}

// Twenty values, one of them 0: no logarithms.
RealVector withZero() {
  RealVector y;
  allocRealVector(y, 20);
  for (int i = 1; i <= 20; ++i) y[i] = i == 7 ? 0.0 : i;
  return y;
}

TEST(ReadModelDefinition, TheFirstFaultInTheCommandsOrder) {
  const RealVector y = withZero();
  const SeriesInput series{y, 20, ""};
  const struct {
    ModelPanelTexts texts;
    std::string fault;
  } cases[] = {
      {{.logarithm = true, .backcastText = "ten"}, "conversion error"},
      {{.difText = "(x", .backcastText = "100001"}, "Box BckFrcst : the back-forecast length must not exceed 100000"},
      {{.difText = "(1", .logarithm = true}, logFailureMessage},
      {{.arText = "(0)", .difText = "(19)"}, "Box DIF : the differencing leaves fewer than 2 observations of the 20"},
      {{.arText = "(0)", .difText = "(x"}, "Box DIF : every factor needs at least one lag, e.g. (1) or (1,12)"},
      {{.arText = "(0)", .maText = "(0)"}, "Box AR : a lag of 0 is not allowed"},
      {{.maText = "(1)(1)(1)(1)(1)(1)"}, "Box MA : too many factors (at most 5)"},
      {{.maText = "(99999999999)"}, "conversion error"},
      {{.arText = "(1)(12)", .difText = "(1)", .maText = "(2)"}, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(firstFault([&] { readModelDefinition(c.texts, series); }), c.fault) << c.fault;
  }
  // Without the series only the texts are read.
  const ModelDefinition definition =
      readModelTexts({.arText = "(1)(12)", .difText = "(19)", .logarithm = true, .backcastText = "-4"});
  EXPECT_EQ(definition.ar, (LagGroups{{1}, {12}}));
  EXPECT_EQ(definition.dif, (LagGroups{{19}}));
  EXPECT_TRUE(definition.ma.empty());
  EXPECT_TRUE(definition.constant);
  EXPECT_TRUE(definition.logarithm);
  EXPECT_EQ(definition.backcastLength, 4);
}

TEST(ReadBackcastLength, AbsoluteValueUpTo100000) {
  EXPECT_EQ(readBackcastLength("-5"), 5);
  EXPECT_EQ(readBackcastLength("100000"), 100000);
  EXPECT_EQ(firstFault([] { readBackcastLength("-100001"); }),
            "Box BckFrcst : the back-forecast length must not exceed 100000");
  EXPECT_EQ(firstFault([] { readBackcastLength("ten"); }), "conversion error");
}

TEST(ReadIdentificationPanel, TheFirstFaultInTheCommandsOrder) {
  const RealVector y = withZero();
  const SeriesInput series{y, 20, ""};
  const RealVector none;
  EXPECT_EQ(firstFault([&] { readIdentificationPanel({.lagsText = "x"}, {none, 0, ""}); }), noSeriesMessage);
  EXPECT_EQ(firstFault([&] { readIdentificationPanel({.logarithm = true, .lagsText = "x"}, series); }),
            "conversion error");
  EXPECT_EQ(firstFault([&] { readIdentificationPanel({.differencingText = "(0)", .logarithm = true}, series); }),
            logFailureMessage);
  EXPECT_EQ(firstFault([&] { readIdentificationPanel({.differencingText = "(0)"}, series); }),
            "Box Difference(s) Factors : a differencing factor needs a lag other than 0");
  const IdentificationInput input = readIdentificationPanel({.differencingText = "(1)(12)", .lagsText = "6"}, series);
  EXPECT_EQ(input.differencing, (LagGroups{{1}, {12}}));
  EXPECT_FALSE(input.logarithm);
  EXPECT_EQ(input.lags, 6);
}

}  // namespace
}  // namespace orlenta::arima
