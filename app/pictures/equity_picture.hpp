// The equity of a back-test as a panel of a picture: the equity curve of one run with its deepest
// drawdown shaded, and the joined out-of-sample equity of a walk-forward with its out-of-sample
// windows shaded one in two. Under the chart window's picture of the slots, or on its own.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "app/pictures/slots_picture.hpp"
#include "app/series_slots.hpp"
#include "chart/model/chart.hpp"
#include "indicators/backtest_report.hpp"
#include "indicators/walk_forward.hpp"

namespace orlenta::pictures {

// Names of the panel's series, in drawing order.
inline constexpr const char* walkForwardWindowsName = "OUT-OF-SAMPLE WINDOWS";
inline constexpr const char* drawdownName = "MAX DRAWDOWN";
inline constexpr const char* equityName = "EQUITY";
inline constexpr const char* walkForwardEquityName = "WALK-FORWARD EQUITY";
inline constexpr const char* benchmarkName = "BUY AND HOLD";

// With the panel below them, the slots end and the panel starts here (percent of the plotting height).
inline constexpr double slotsAboveEquityEnd = 70.0;
inline constexpr double equityPanelStart = 75.0;

// The joined out-of-sample equity of a walk-forward and the windows it was made in.
struct WalkForwardEquity {
  std::int32_t firstPosition = 0;  // the position of equity[0]
  std::vector<double> equity;
  std::vector<WalkForwardSpan> windows;  // in order; their out-of-sample parts join up
};

template <class Combination>
WalkForwardEquity walkForwardEquity(const WalkForwardOutcome<Combination>& outcome) {
  WalkForwardEquity out{outcome.equityFirstPosition, outcome.equity, {}};
  for (const auto& w : outcome.windows) out.windows.push_back(w.span);
  return out;
}

struct EquityPanelInput {
  const BacktestReport* report = nullptr;  // the run whose equity is drawn; none: no run
  const WalkForwardEquity* walkForward = nullptr;
  // The horizontal value of positions 1, 2, ... (day serials or observation numbers, as the slots
  // plot them); empty: the positions themselves. A position beyond it is left out.
  std::span<const double> horizontal;
  bool dated = false;  // the horizontal values are day serials
};

// Adds the panel on a new vertical axis over startPercent..endPercent of the plotting height and
// returns the axis. The run's equity is a line at x of its positions first..last, its buy-and-hold
// benchmark a line beside it (added after the walk-forward's, so the series above keep their order); its maximum
// drawdown a band from the peak to the trough position between the trough's and the peak's
// equity. The walk-forward's equity is a line from its first position; every other window, the
// first included, is shaded over its out-of-sample positions across the panel's whole height. The
// axis spans every value drawn and 0, with a twentieth of that span to spare at each end.
chart::AxisId addEquityPanel(chart::Chart& chart, const EquityPanelInput& input, double startPercent,
                             double endPercent);

// What the panel's lines and shades are, as title lines: one for the run (and its benchmark), one for
// the walk-forward.
std::vector<std::string> equityLegend(const EquityPanelInput& input);

// The chart window's picture of the slots over the upper 70 % of the height, the equity panel
// from 75 %; the title the window's, then the legend.
void buildBacktestPicture(chart::Chart& chart, const app::SeriesSlots& slots, SlotsPictureOptions slotsOptions,
                          const EquityPanelInput& input);

// The panel alone, over the whole height, in the window's look, with the title lines given and
// the legend after them.
void buildEquityPicture(chart::Chart& chart, const EquityPanelInput& input, std::vector<std::string> titleLines);

}  // namespace orlenta::pictures
