// Dates of a series with a regular step (a fixed number of days, or of months on the same day of
// the month), and the dates before and after it at that step: the one rule for the forecasts'
// dates, on a results sheet and in a forecast fan alike.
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
  // Months only: the day of the month the dates keep, a shorter month's last day standing for it
  // (31: the months' last days); 0 keeps the day of the date stepped from.
  std::int32_t day = 0;
};

// The regular step of dates (day serials from 30 December 1899, oldest first; those before 1900
// are negative and follow the same calendar): at least two finite whole-day dates, and either the
// same positive number of months between them with every date on one day D of its month (on its
// last day when the month has fewer than D days), or else every gap the same positive number of
// days. Anything else (uneven gaps, times of day, serials beyond ±1e10) has no regular step: its
// forecasts have case numbers, not dates.
std::optional<DateStep> regularDateStep(std::span<const double> dates);

// The date `steps` steps after `serial` (before it when negative). By months: on the step's day
// of the target month (the day of `serial` when the step has none), its last day when the month
// is shorter.
double stepDate(double serial, const DateStep& step, std::int64_t steps);

}  // namespace orlenta::arima
