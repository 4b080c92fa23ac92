// The chart window's picture of the series slots: the observed (or transformed) series with the
// indicator lines, and for the RSI and MACD the lower band with its levels.
#pragma once

#include <string>

#include "app/series_slots.hpp"
#include "chart/model/chart.hpp"

namespace orlenta::pictures {

struct SlotsPictureOptions {
  std::string title;                   // the title the last analysis wrote
  bool observationsHaveDates = false;  // the series was read with a column of dates
  bool lowerBand = false;              // split the chart as the RSI and MACD dialogs do
  // The slots take the plotting height from its top to this percent (less leaves room for a panel
  // below); the bands keep their proportions.
  double bottomPercent = 100.0;
};

// Fills a newly made chart with the window's look and the fifteen slots in chart order (the
// empty ones included). With lowerBand the left axis covers 0-68 % of the height and an extra
// axis ("#,##0.###") 72-100 %, carrying XRSI, XRSIHIGH, XRSILOW, XMACD and XMACDSIG; with a
// bottomPercent below 100 each of these positions is scaled to it.
void buildSlotsPicture(chart::Chart& chart, const app::SeriesSlots& slots, const SlotsPictureOptions& options);

}  // namespace orlenta::pictures
