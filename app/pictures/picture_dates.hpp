// Dates after the last one of a series, for forecasts past its end.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

namespace orlenta::pictures {

// `count` day serials after the last of `dates` (ascending day serials). Dates a whole number of
// months apart on the same day of the month (or each on the last day of its month) go on by that
// many months; other dates go on by the last step (1 day with a single date). Empty when `dates`
// is empty or its last two dates are not finite.
std::vector<double> datesAfter(std::span<const double> dates, std::size_t count);

}  // namespace orlenta::pictures
