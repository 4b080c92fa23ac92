#include "app/pictures/picture_dates.hpp"

#include <algorithm>
#include <cmath>

#include "chart/model/calendar.hpp"
#include "toolkit/text/civil_date.hpp"

namespace orlenta::pictures {

namespace {

using text::daysInMonth;

long monthIndex(const chart::CivilDate& d) { return d.year * 12 + (d.month - 1); }

bool lastOfMonth(const chart::CivilDate& d) { return d.day == daysInMonth(d.year, d.month); }

// Whole serials only, in the calendar's range.
bool calendarDay(double serial) {
  return std::isfinite(serial) && serial == std::floor(serial) && serial >= 0.0 && serial <= 2958465.0;
}

// The month step between consecutive dates, or 0 when they are not a whole number of months apart.
long monthStep(std::span<const double> dates, bool& endOfMonth) {
  if (dates.size() < 2) return 0;
  long step = 0;
  bool allLast = true;
  bool sameDay = true;
  for (const double d : dates) {
    if (!calendarDay(d)) return 0;
  }
  const chart::CivilDate first = chart::dateOfSerial(static_cast<long>(dates[0]));
  chart::CivilDate previous = first;
  for (std::size_t i = 1; i < dates.size(); ++i) {
    const chart::CivilDate d = chart::dateOfSerial(static_cast<long>(dates[i]));
    const long months = monthIndex(d) - monthIndex(previous);
    if (months <= 0 || (step != 0 && months != step)) return 0;
    step = months;
    sameDay = sameDay && d.day == first.day;
    allLast = allLast && lastOfMonth(d) && lastOfMonth(previous);
    previous = d;
  }
  endOfMonth = allLast && !sameDay;
  return sameDay || allLast ? step : 0;
}

}  // namespace

std::vector<double> datesAfter(std::span<const double> dates, std::size_t count) {
  std::vector<double> out;
  if (dates.empty() || !std::isfinite(dates.back())) return out;
  out.reserve(count);
  bool endOfMonth = false;
  const long months = monthStep(dates, endOfMonth);
  if (months > 0) {
    const chart::CivilDate last = chart::dateOfSerial(static_cast<long>(dates.back()));
    for (std::size_t k = 1; k <= count; ++k) {
      const long index = monthIndex(last) + months * static_cast<long>(k);
      const long year = index / 12;
      const int month = static_cast<int>(index % 12) + 1;
      const int day = endOfMonth ? daysInMonth(year, month) : std::min(last.day, daysInMonth(year, month));
      out.push_back(static_cast<double>(chart::serialOfDate(year, month, day)));
    }
    return out;
  }
  double step = 1.0;
  if (dates.size() >= 2) {
    step = dates[dates.size() - 1] - dates[dates.size() - 2];
    if (!std::isfinite(step)) return out;
  }
  for (std::size_t k = 1; k <= count; ++k) out.push_back(dates.back() + step * static_cast<double>(k));
  return out;
}

}  // namespace orlenta::pictures
