// Day serials (counted from 30 December 1899) to calendar dates and back, proleptic Gregorian.
#pragma once

namespace orlenta::chart {

struct CivilDate {
  long year = 1899;
  int month = 12;  // 1..12
  int day = 30;    // 1..31
};

CivilDate dateOfSerial(long serial);
long serialOfDate(long year, int month, int day);

}  // namespace orlenta::chart
