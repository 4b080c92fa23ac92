#include "arima/date_steps.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "toolkit/text/civil_date.hpp"

namespace orlenta::arima {
namespace {

double serial(std::int64_t y, int m, int d) { return static_cast<double>(text::serialOfCivilDate(y, m, d)); }

// Day serials: 1949-01-01 = 17899, 2000-01-31 = 36556, 2000-02-29 = 36585.
TEST(DateSteps, RegularStepsOfDaysAndMonths) {
  using Unit = DateStep::Unit;
  const struct {
    const char* name;
    std::vector<double> dates;
    std::optional<DateStep> step;
  } cases[] = {
      {"daily", {36526, 36527, 36528}, DateStep{Unit::days, 1}},
      {"weekly", {36526, 36533, 36540}, DateStep{Unit::days, 7}},
      {"monthly", {17899, 17930, 17958, 17989}, DateStep{Unit::months, 1, 1}},
      {"quarterly", {36526, 36617, 36708}, DateStep{Unit::months, 3, 1}},
      {"month ends", {36556, 36585, 36616}, DateStep{Unit::months, 1, 31}},
      {"the 31st every other month",
       {serial(2021, 1, 31), serial(2021, 3, 31), serial(2021, 5, 31)},
       DateStep{Unit::months, 2, 31}},
      {"the 30th, some of them month ends",
       {serial(2021, 4, 30), serial(2021, 5, 30), serial(2021, 6, 30)},
       DateStep{Unit::months, 1, 30}},
      {"the 30th, February on its 28th",
       {serial(2021, 1, 30), serial(2021, 2, 28), serial(2021, 3, 30)},
       DateStep{Unit::months, 1, 30}},
      {"before 1900, monthly",
       {serial(1850, 1, 15), serial(1850, 2, 15), serial(1850, 3, 15)},
       DateStep{Unit::months, 1, 15}},
      {"across day 0, weekly", {-7, 0, 7}, DateStep{Unit::days, 7}},
      {"one date", {36526}, std::nullopt},
      {"a gap", {36526, 36527, 36529}, std::nullopt},
      {"descending", {36528, 36527, 36526}, std::nullopt},
      {"times of day", {36526.5, 36527.5}, std::nullopt},
      {"mixed days of month", {36526, 36557, 36590}, std::nullopt},
      {"a month end among same days", {serial(2021, 2, 28), serial(2021, 3, 28), serial(2021, 4, 30)}, std::nullopt},
      {"not finite", {36526, std::nan("")}, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto step = regularDateStep(c.dates);
    ASSERT_EQ(step.has_value(), c.step.has_value());
    if (step) {
      EXPECT_EQ(step->unit, c.step->unit);
      EXPECT_EQ(step->count, c.step->count);
      EXPECT_EQ(step->day, c.step->day);
    }
  }
}

TEST(DateSteps, SteppingKeepsTheDayOfMonthOrTheMonthsEnd) {
  const DateStep monthly{DateStep::Unit::months, 1};
  const DateStep monthEnds{DateStep::Unit::months, 1, 31};
  const DateStep on30th{DateStep::Unit::months, 1, 30};
  EXPECT_EQ(stepDate(22251, monthly, 1), 22282);                              // 1960-12-01 -> 1961-01-01
  EXPECT_EQ(stepDate(22251, monthly, 12), 22616);                             // -> 1961-12-01
  EXPECT_EQ(stepDate(22251, monthly, -1), 22221);                             // -> 1960-11-01
  EXPECT_EQ(stepDate(36556, monthly, 1), 36585);                              // 2000-01-31 -> 2000-02-29
  EXPECT_EQ(stepDate(36585, monthEnds, 1), 36616);                            // month ends stay: -> 2000-03-31
  EXPECT_EQ(stepDate(serial(2021, 6, 30), monthly, 1), serial(2021, 7, 30));  // the 30th stays the 30th
  EXPECT_EQ(stepDate(serial(2021, 2, 28), monthly, 1), serial(2021, 3, 28));
  EXPECT_EQ(stepDate(serial(2021, 1, 30), on30th, 1), serial(2021, 2, 28));
  EXPECT_EQ(stepDate(serial(2021, 1, 30), on30th, 2), serial(2021, 3, 30));
  EXPECT_EQ(stepDate(36526, DateStep{DateStep::Unit::days, 7}, 2), 36540);
  EXPECT_EQ(stepDate(0, DateStep{DateStep::Unit::months, 12}, 1), 365);  // 1899-12-30 -> 1900-12-30
  EXPECT_EQ(stepDate(365, DateStep{DateStep::Unit::months, 12}, -1), 0);
  EXPECT_EQ(stepDate(serial(1850, 3, 15), monthly, 1), serial(1850, 4, 15));
  EXPECT_EQ(stepDate(serial(1899, 11, 30), monthEnds, 2), serial(1900, 1, 31));
}

}  // namespace
}  // namespace orlenta::arima
