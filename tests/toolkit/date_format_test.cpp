#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "toolkit/text/number_format.hpp"

namespace orlenta::text {
namespace {

TEST(FormatDate, DaySerialsFromTheEndOf1899) {
  struct Case {
    const char* format;
    double serial;
    const char* expected;
  };
  const std::vector<Case> cases = {
      {"M/d/yy", 17899.0, "1/1/49"},
      {"mm/dd/yy", 17899.0, "01/01/49"},
      {"M/d/yy", 17898.0, "12/31/48"},
      {"M/d/yy", 0.0, "12/30/99"},
      {"yyyy-MM-dd", 0.0, "1899-12-30"},
      {"yyyy-MM-dd", 1.0, "1899-12-31"},
      {"yyyy-MM-dd", 2.0, "1900-01-01"},
      {"yyyy-MM-dd", 61.0, "1900-03-01"},
      {"yyyy-MM-dd", 25569.0, "1970-01-01"},
      {"yyyy-MM-dd", 36526.0, "2000-01-01"},
      {"yyyy-MM-dd", 36585.0, "2000-02-29"},
      {"M/d/yy", 38718.75, "1/1/06"},
      {"MM/DD/YYYY", 45291.0, "12/31/2023"},
      {"dd.mm.yyyy", 45292.0, "01.01.2024"},
      {"yyyy-MM-dd", -1.0, "1899-12-29"},
      {"yyyy-MM-dd", -1.25, "1899-12-29"},
      {"yyyy-MM-dd", -0.5, "1899-12-30"},
      {"yyyy-MM-dd", -693593.0, "0001-01-01"},
      {"yyyy-MM-dd", 2958465.0, "9999-12-31"},
      {"d MMM yyyy", 45292.0, "1 Jan 2024"},
      {"dddd d MMMM", 45292.0, "Monday 1 January"},
      {"ddd", 45297.0, "Sat"},
      {"\"day\" d", 45292.0, "day 1"},
      {"M/d/yy", std::numeric_limits<double>::quiet_NaN(), ""},
      {"M/d/yy", 1e300, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(formatDate(c.format, c.serial), c.expected) << c.format << " of " << c.serial;
}

}  // namespace
}  // namespace orlenta::text
