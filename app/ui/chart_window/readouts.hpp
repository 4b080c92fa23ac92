// The status-bar readouts of the chart window: over the chart (the values under the crosshair)
// and over the window's own surface.
#pragma once

#include <cstdint>
#include <string>

#include "chart/model/chart.hpp"
#include "toolkit/text/locale_settings.hpp"

namespace orlenta::app::ui {

// "Date : " + the label of the bottom value of OBSY at x + " Top : " + the label on the lower
// band's axis of OBSY's vertical value at y + " , Bottom : " + the same of XRSI's vertical
// value at y. x and y are chart coordinates of the latest layout.
[[nodiscard]] std::string chartReadout(const chart::Chart& chart, const chart::Series& obsy, const chart::Series& xrsi,
                                       chart::AxisId indicatorAxis, double x, double y);

// "Data : " + nobs + " Top : " + XMA1's horizontal value at x as a date in the short date format
// + " , " + its vertical value at y formatted "%10.3f". x and y are the window's coordinates,
// read on the chart's axes as they stand.
[[nodiscard]] std::string windowReadout(const chart::Chart& chart, const chart::Series& xma1, std::int32_t nobs,
                                        double x, double y, const text::LocaleSettings& locale);

// The short date of a day serial; empty outside the dates a calendar can show.
[[nodiscard]] std::string shortDate(double serial, const text::LocaleSettings& locale);

}  // namespace orlenta::app::ui
