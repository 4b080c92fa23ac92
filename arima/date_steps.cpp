// Regular date steps on day serials.
#include "arima/date_steps.hpp"

#include <cmath>

#include "toolkit/text/civil_date.hpp"

namespace orlenta::arima {

namespace {

using text::CivilDate;

CivilDate civilOf(std::int64_t serial) { return text::civilDateOfSerial(serial); }

bool isLastDay(const CivilDate& date) { return date.day == text::daysInMonth(date.year, date.month); }

std::int64_t monthIndex(const CivilDate& date) { return date.year * 12 + (date.month - 1); }

// Serials this far from 1900 (about 27 million years) are outside what a sheet holds.
constexpr double serialLimit = 1e10;

// The number of months between dates on the same day of their month (or each on its month's
// last day), when it is the same throughout.
std::optional<std::int32_t> monthlyStep(std::span<const double> dates) {
  const CivilDate first = civilOf(static_cast<std::int64_t>(dates[0]));
  const CivilDate second = civilOf(static_cast<std::int64_t>(dates[1]));
  const std::int64_t months = monthIndex(second) - monthIndex(first);
  if (months < 1 || months > 12000) return std::nullopt;
  const bool lastDays = isLastDay(first);
  CivilDate previous = first;
  for (std::size_t i = 1; i < dates.size(); ++i) {
    const CivilDate date = civilOf(static_cast<std::int64_t>(dates[i]));
    if (monthIndex(date) - monthIndex(previous) != months) return std::nullopt;
    const bool sameDay = date.day == first.day || (lastDays && isLastDay(date));
    if (!sameDay) return std::nullopt;
    previous = date;
  }
  return static_cast<std::int32_t>(months);
}

}  // namespace

std::optional<DateStep> regularDateStep(std::span<const double> dates) {
  if (dates.size() < 2) return std::nullopt;
  for (const double d : dates) {
    if (!std::isfinite(d) || std::fabs(d) > serialLimit || d != std::floor(d)) return std::nullopt;
  }
  // Months first: quarterly dates are 91 days apart twice running, but not a third time.
  if (const auto months = monthlyStep(dates)) return DateStep{DateStep::Unit::months, *months};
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
  const std::int32_t length = text::daysInMonth(to.year, to.month);
  to.day = isLastDay(from) || from.day > length ? length : from.day;
  return static_cast<double>(text::serialOfCivilDate(to.year, to.month, to.day));
}

}  // namespace orlenta::arima
