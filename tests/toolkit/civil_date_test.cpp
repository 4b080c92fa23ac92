// The calendar of day serials, checked against the standard library's calendar.
#include "toolkit/text/civil_date.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>

namespace orlenta::text {
namespace {

namespace chr = std::chrono;

// 30 December 1899 as days of the standard library's clock.
const std::int64_t serialEpoch = chr::sys_days(chr::year(1899) / chr::December / 30).time_since_epoch().count();

TEST(CivilDate, EveryDayFromYearMinus400To3000AndItsMonthLengthMatchTheStandardCalendar) {
  const std::int64_t first = serialOfCivilDate(-400, 1, 1);
  const std::int64_t last = serialOfCivilDate(3000, 12, 31);
  for (std::int64_t serial = first; serial <= last; ++serial) {
    const chr::sys_days day{chr::days(serial + serialEpoch)};
    const chr::year_month_day expected{day};
    const CivilDate got = civilDateOfSerial(serial);
    ASSERT_EQ(got.year, static_cast<int>(expected.year())) << serial;
    ASSERT_EQ(got.month, static_cast<int>(static_cast<unsigned>(expected.month()))) << serial;
    ASSERT_EQ(got.day, static_cast<int>(static_cast<unsigned>(expected.day()))) << serial;
    ASSERT_EQ(got.weekday, static_cast<int>(chr::weekday(day).c_encoding())) << serial;
    ASSERT_EQ(serialOfCivilDate(got.year, got.month, got.day), serial);
    const chr::year_month_day_last monthEnd{expected.year(), chr::month_day_last{expected.month()}};
    ASSERT_EQ(daysInMonth(got.year, got.month), static_cast<int>(static_cast<unsigned>(monthEnd.day()))) << serial;
  }
}

TEST(CivilDate, KnownSerialsAndTheMonthsAfterDecember) {
  EXPECT_EQ(serialOfCivilDate(1899, 12, 30), 0);
  EXPECT_EQ(serialOfCivilDate(1900, 3, 1), 61);
  EXPECT_EQ(serialOfCivilDate(1970, 1, 1), 25569);
  EXPECT_EQ(civilDateOfSerial(0).weekday, 6);
  EXPECT_EQ(serialOfCivilDate(2026, 13, 1), serialOfCivilDate(2027, 1, 1));
  EXPECT_EQ(serialOfCivilDate(2026, 14, 29), serialOfCivilDate(2027, 3, 1));
  // Far from the origin the arithmetic stays exact.
  const CivilDate far = civilDateOfSerial(serialOfCivilDate(-27000000, 2, 29));
  EXPECT_EQ(far.year, -27000000);
  EXPECT_EQ(far.month, 2);
  EXPECT_EQ(far.day, 29);
}

}  // namespace
}  // namespace orlenta::text
