#include "chart/model/calendar.hpp"

#include "toolkit/text/civil_date.hpp"

namespace orlenta::chart {

CivilDate dateOfSerial(long serial) {
  const text::CivilDate date = text::civilDateOfSerial(serial);
  return {static_cast<long>(date.year), date.month, date.day};
}

long serialOfDate(long year, int month, int day) {
  return static_cast<long>(text::serialOfCivilDate(year, month, day));
}

}  // namespace orlenta::chart
