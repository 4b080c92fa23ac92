#include "chart/model/calendar.hpp"

namespace orlenta::chart {

namespace {

// Days from 1 January 1970 of a civil date, and back (Howard Hinnant's algorithms).
long daysFromCivil(long y, int m, int d) {
  y -= m <= 2 ? 1 : 0;
  const long era = (y >= 0 ? y : y - 399) / 400;
  const long yoe = y - era * 400;
  const long doy = (153L * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

constexpr long serialEpochFrom1970 = -25569;  // 30 December 1899

}  // namespace

CivilDate dateOfSerial(long serial) {
  const long z = serial + serialEpochFrom1970 + 719468;
  const long era = (z >= 0 ? z : z - 146096) / 146097;
  const long doe = z - era * 146097;
  const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const long mp = (5 * doy + 2) / 153;
  const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  const long y = yoe + era * 400 + (m <= 2 ? 1 : 0);
  return {y, m, d};
}

long serialOfDate(long year, int month, int day) { return daysFromCivil(year, month, day) - serialEpochFrom1970; }

}  // namespace orlenta::chart
