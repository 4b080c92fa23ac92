// Dates of a series with a regular step (a fixed number of days, or of months on the same day),
// and the dates before and after it at that step.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace orlenta::arima {

// The step of a series' dates: days (daily, weekly...) or months (monthly, quarterly, yearly).
struct DateStep {
  enum class Unit { days, months };
  Unit unit = Unit::days;
  std::int32_t count = 1;
};

// The regular step of dates (day serials from 30 December 1899, oldest first): at least two
// finite dates, every gap the same positive number of whole days, or every date on the same day
// of its month (or every one the month's last day) with the same positive number of months
// between them. Anything else, times of day included, has no regular step.
std::optional<DateStep> regularDateStep(std::span<const double> dates);

// The date `steps` steps after `serial` (before it when negative); a day of month past the end
// of the target month becomes its last day, and a date on its month's last day stays on it.
double stepDate(double serial, const DateStep& step, std::int64_t steps);

}  // namespace orlenta::arima
