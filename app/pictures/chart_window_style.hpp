// The look of the chart window: its frame, margins, title and axes, and the colours and flags of
// its fifteen series slots. Every picture starts from this look.
#pragma once

#include "app/series_slots.hpp"
#include "chart/model/chart.hpp"
#include "chart/model/color.hpp"

namespace orlenta::pictures {

// Vertical positions of the two bands, in percent of the plotting height from its top.
inline constexpr double upperBandEnd = 68.0;
inline constexpr double lowerBandStart = 72.0;

// White chart, raised inner and lowered outer bevel with a border of 4, margins 5/4/3/4 %, a
// left-aligned title, "M/d/yy" dates on the bottom axis, "####.00" on the left axis with a solid
// grid, the right axis hidden.
void applyChartWindowStyle(chart::Chart& chart);

// The slot's line colour in the chart window.
chart::Color slotColor(app::Slot slot);
// Whether the slot's horizontal values are date-times (OBSY: when the series was read with dates).
bool slotHasDateTimes(app::Slot slot, bool observationsHaveDates);
// The slots the RSI and MACD dialogs attach to the lower band.
bool slotOnLowerBand(app::Slot slot);

}  // namespace orlenta::pictures
