// The forecast fan: the last observations before the origin, the forecasts with their 95 % bounds
// as a shaded band, and the actual values where the series has them; on dates when it has dates.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "arima/reports/forecast_report.hpp"
#include "chart/model/chart.hpp"

namespace orlenta::pictures {

inline constexpr const char* boundsName = "95% BOUNDS";
inline constexpr const char* observedName = "OBSERVED";
inline constexpr const char* actualName = "ACTUAL";
inline constexpr const char* forecastName = "FORECAST";

struct ForecastPictureInput {
  std::span<const double> observations;  // the series forecast, position t at index t - 1
  std::span<const double> dates;         // day serials of the positions; empty: x is the position
  std::int32_t origin = 0;               // T0: the forecasts are for T0 + 1 ..
  std::span<const arima::ForecastRow> rows;
  std::int32_t season = 0;   // the model's longest lag, for the number of observations shown
  std::int32_t history = 0;  // observations shown up to the origin; 0: historyLength's choice
  std::vector<std::string> titleLines;
};

// Observations shown up to the origin: three seasons, at least twice the horizon and 24; all of
// them when that would leave out fewer than half as many again.
std::int32_t historyLength(std::int32_t origin, std::int32_t horizon, std::int32_t season);

// Fills a newly made chart, drawing in this order: the band (one point per row from lower to
// upper, starting at the origin's observation), the observations up to the origin, the actual
// values after it (joined to the origin), the forecasts (from the origin's observation on).
// Points whose values are not finite break the lines and the band; a title line tells where the
// bounds are not finite.
void buildForecastPicture(chart::Chart& chart, const ForecastPictureInput& input);

// The title of a forecast fan: what it is of, then the legend of its lines.
std::vector<std::string> forecastTitle(const std::string& subject);

}  // namespace orlenta::pictures
