// Calendar dates of day serials (day 0 is 30 December 1899) and back, in the proleptic Gregorian
// calendar, exact over the whole 64-bit range of days a caller may pass.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace orlenta::text {

// The English names of the months and of the days from Sunday, as the date formats spell them.
inline constexpr std::array<std::string_view, 12> monthNames{"January",   "February", "March",    "April",
                                                             "May",       "June",     "July",     "August",
                                                             "September", "October",  "November", "December"};
inline constexpr std::array<std::string_view, 7> dayNames{"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                          "Thursday", "Friday", "Saturday"};

struct CivilDate {
  std::int64_t year = 1899;
  int month = 12;   // 1..12
  int day = 30;     // 1..31
  int weekday = 6;  // 0 = Sunday
};

[[nodiscard]] CivilDate civilDateOfSerial(std::int64_t serialDay);
// The serial of a date; month 13 and 14 count as January and February of the next year.
[[nodiscard]] std::int64_t serialOfCivilDate(std::int64_t year, int month, int day);
// 28 to 31 days for month 1..12 of a year.
[[nodiscard]] int daysInMonth(std::int64_t year, int month);

}  // namespace orlenta::text
