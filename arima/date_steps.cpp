// Regular date steps on day serials.
#include "arima/date_steps.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "toolkit/text/civil_date.hpp"

namespace orlenta::arima {

namespace {

using text::CivilDate;

CivilDate civilOf(std::int64_t serial) { return text::civilDateOfSerial(serial); }

std::int64_t monthIndex(const CivilDate& date) { return date.year * 12 + (date.month - 1); }

// Serials this far from 1900 (about 27 million years) are outside what a sheet holds.
constexpr double serialLimit = 1e10;

// The day a date has in its month when the dates keep day `day`.
int dayKept(const CivilDate& date, int day) { return std::min(day, text::daysInMonth(date.year, date.month)); }

// The number of months between dates on one day of their month (a shorter month's last day
// standing for it), when it is the same throughout.
std::optional<DateStep> monthlyStep(std::span<const double> dates) {
  std::vector<CivilDate> civil;
  civil.reserve(dates.size());
  int day = 0;
  for (const double d : dates) {
    civil.push_back(civilOf(static_cast<std::int64_t>(d)));
    day = std::max(day, civil.back().day);
  }
  const std::int64_t months = monthIndex(civil[1]) - monthIndex(civil[0]);
  if (months < 1 || months > 12000) return std::nullopt;
  for (std::size_t i = 0; i < civil.size(); ++i) {
    if (i > 0 && monthIndex(civil[i]) - monthIndex(civil[i - 1]) != months) return std::nullopt;
    if (civil[i].day != dayKept(civil[i], day)) return std::nullopt;
  }
  return DateStep{DateStep::Unit::months, static_cast<std::int32_t>(months), day};
}

}  // namespace

std::optional<DateStep> regularDateStep(std::span<const double> dates) {
  if (dates.size() < 2) return std::nullopt;
  for (const double d : dates) {
    if (!std::isfinite(d) || std::fabs(d) > serialLimit || d != std::floor(d)) return std::nullopt;
  }
  // Months first: quarterly dates are 91 days apart twice running, but not a third time.
  if (const auto months = monthlyStep(dates)) return months;
  const double gap = dates[1] - dates[0];
  bool daily = gap >= 1.0;
  for (std::size_t i = 1; daily && i < dates.size(); ++i) daily = dates[i] - dates[i - 1] == gap;
  if (daily && gap <= 1e6) return DateStep{DateStep::Unit::days, static_cast<std::int32_t>(gap)};
  return std::nullopt;
}

double stepDate(double serial, const DateStep& step, std::int64_t steps) {
  if (step.unit == DateStep::Unit::days) return serial + static_cast<double>(steps) * step.count;
  const CivilDate from = civilOf(static_cast<std::int64_t>(serial));
  const std::int64_t target = monthIndex(from) + steps * step.count;
  CivilDate to;
  to.year = target >= 0 ? target / 12 : -((-target + 11) / 12);
  to.month = static_cast<std::int32_t>(target - to.year * 12) + 1;
  to.day = dayKept(to, step.day > 0 ? step.day : from.day);
  return static_cast<double>(text::serialOfCivilDate(to.year, to.month, to.day));
}

}  // namespace orlenta::arima
