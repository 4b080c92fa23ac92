// The correlogram as a picture: the autocorrelations in the upper band and the partial
// autocorrelations in the lower one, as bars over the lags in the report's colours (red where the
// report's row is red), each over a shaded band of plus and minus two standard errors.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "arima/autocorrelation.hpp"
#include "chart/model/chart.hpp"

namespace orlenta::pictures {

// Names of the correlogram's series, in drawing order.
inline constexpr const char* acfBandName = "ACF +-2 SE";
inline constexpr const char* pacfBandName = "PACF +-2 SE";
inline constexpr const char* acfBarsName = "ACF";
inline constexpr const char* pacfBarsName = "PACF";

// Fills a newly made chart. Each lag k gives a bar at x = k of height acf (pacf) and a band point
// at x = k from -2 SE to +2 SE of the row. The vertical axes span -1 to 1 (wider if a value lies
// outside); the left axis holds the autocorrelations (0-46 % of the height), an extra axis the
// partial ones (54-100 %). The title lines are given; with no rows the chart holds empty series.
void buildCorrelogramPicture(chart::Chart& chart, std::span<const arima::CorrelogramRow> rows,
                             std::vector<std::string> titleLines);

// The title of a correlogram: what it is of, then the legend of its bands.
std::vector<std::string> correlogramTitle(const std::string& subject);

}  // namespace orlenta::pictures
