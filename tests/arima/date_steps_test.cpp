#include "arima/date_steps.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace orlenta::arima {
namespace {

// Day serials: 1949-01-01 = 17899, 2000-01-31 = 36556, 2000-02-29 = 36585.
TEST(DateSteps, RegularStepsOfDaysAndMonths) {
  const struct {
    const char* name;
    std::vector<double> dates;
    std::optional<DateStep> step;
  } cases[] = {
      {"daily", {36526, 36527, 36528}, DateStep{DateStep::Unit::days, 1}},
      {"weekly", {36526, 36533, 36540}, DateStep{DateStep::Unit::days, 7}},
      {"monthly", {17899, 17930, 17958, 17989}, DateStep{DateStep::Unit::months, 1}},
      {"quarterly", {36526, 36617, 36708}, DateStep{DateStep::Unit::months, 3}},
      {"month ends", {36556, 36585, 36616}, DateStep{DateStep::Unit::months, 1}},
      {"one date", {36526}, std::nullopt},
      {"a gap", {36526, 36527, 36529}, std::nullopt},
      {"descending", {36528, 36527, 36526}, std::nullopt},
      {"times of day", {36526.5, 36527.5}, std::nullopt},
      {"mixed days of month", {36526, 36557, 36590}, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto step = regularDateStep(c.dates);
    ASSERT_EQ(step.has_value(), c.step.has_value());
    if (step) {
      EXPECT_EQ(step->unit, c.step->unit);
      EXPECT_EQ(step->count, c.step->count);
    }
  }
}

TEST(DateSteps, SteppingKeepsTheDayOfMonthOrTheMonthsEnd) {
  const DateStep monthly{DateStep::Unit::months, 1};
  EXPECT_EQ(stepDate(22251, monthly, 1), 22282);   // 1960-12-01 -> 1961-01-01
  EXPECT_EQ(stepDate(22251, monthly, 12), 22616);  // -> 1961-12-01
  EXPECT_EQ(stepDate(22251, monthly, -1), 22221);  // -> 1960-11-01
  EXPECT_EQ(stepDate(36556, monthly, 1), 36585);   // 2000-01-31 -> 2000-02-29
  EXPECT_EQ(stepDate(36585, monthly, 1), 36616);   // month end stays: -> 2000-03-31
  EXPECT_EQ(stepDate(36526, DateStep{DateStep::Unit::days, 7}, 2), 36540);
  EXPECT_EQ(stepDate(0, DateStep{DateStep::Unit::months, 12}, 1), 365);  // 1899-12-30 -> 1900-12-30
  EXPECT_EQ(stepDate(365, DateStep{DateStep::Unit::months, 12}, -1), 0);
}

}  // namespace
}  // namespace orlenta::arima
