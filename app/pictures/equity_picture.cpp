#include "app/pictures/equity_picture.hpp"

#include <cmath>
#include <limits>

#include "app/pictures/chart_window_style.hpp"

namespace orlenta::pictures {

namespace {

constexpr chart::Color equityColor = chart::Color::fromRgb(0, 128, 0);
constexpr chart::Color drawdownColor = chart::Color::fromRgb(220, 40, 40, 60);
constexpr chart::Color walkForwardColor = chart::Color::fromRgb(128, 0, 160);
constexpr chart::Color windowShade = chart::Color::fromRgb(70, 130, 200, 45);
constexpr chart::Color benchmarkColor = chart::Color::fromRgb(150, 150, 150);

// The horizontal value of a position; NaN for one the horizontal values do not reach.
class PositionX {
 public:
  explicit PositionX(std::span<const double> horizontal) : horizontal_(horizontal) {}
  [[nodiscard]] double operator()(std::int64_t position) const {
    if (horizontal_.empty()) return static_cast<double>(position);
    if (position < 1 || position > static_cast<std::int64_t>(horizontal_.size())) {
      return std::numeric_limits<double>::quiet_NaN();
    }
    return horizontal_[static_cast<std::size_t>(position - 1)];
  }

 private:
  std::span<const double> horizontal_;
};

void addCurve(chart::Series& series, const PositionX& x, std::int64_t first, std::span<const double> equity) {
  for (std::size_t k = 0; k < equity.size(); ++k) {
    const double at = x(first + static_cast<std::int64_t>(k));
    if (std::isfinite(at)) series.add(at, equity[k]);
  }
}

// The vertical range of the panel: every finite value and 0, with a twentieth to spare each side.
chart::Range panelRange(chart::Extent values) {
  values.include(0.0);
  const double span = values.max - values.min;
  const double spare = span > 0.0 && std::isfinite(span) ? span / 20.0 : 1.0;
  return {values.min - spare, values.max + spare};
}

}  // namespace

chart::AxisId addEquityPanel(chart::Chart& chart, const EquityPanelInput& input, double startPercent,
                             double endPercent) {
  const chart::AxisId axisId = chart.addVerticalAxis();
  chart::Axis& axis = chart.axis(axisId);
  axis.setPositions(startPercent, endPercent);
  axis.setValueFormat("#,##0.##");
  axis.setRoundFirstLabel(true);
  axis.setLabelSeparation(50);
  axis.grid().style = chart::LineStyle::Solid;

  chart::Series& windows = chart.addSeries(walkForwardWindowsName, chart::SeriesKind::Band, windowShade);
  chart::Series& drawdown = chart.addSeries(drawdownName, chart::SeriesKind::Band, drawdownColor);
  chart::Series& equity = chart.addSeries(equityName, chart::SeriesKind::FastLine, equityColor);
  chart::Series& walkForward = chart.addSeries(walkForwardEquityName, chart::SeriesKind::FastLine, walkForwardColor);
  chart::Series& benchmark = chart.addSeries(benchmarkName, chart::SeriesKind::FastLine, benchmarkColor);
  for (chart::Series* s : {&windows, &drawdown, &equity, &walkForward, &benchmark}) {
    s->setVerticalAxis(axisId);
    s->setXDateTime(input.dated);
  }

  const PositionX x(input.horizontal);
  if (const BacktestReport* r = input.report) {
    addCurve(equity, x, r->firstPosition, r->equity);
    if (const auto& d = r->maxDrawdown) {
      const auto at = [&](std::int32_t position) {
        return r->equity[static_cast<std::size_t>(position - r->firstPosition)];
      };
      const double peak = at(d->peakPosition);
      const double trough = at(d->troughPosition);
      for (const std::int32_t position : {d->peakPosition, d->troughPosition}) {
        const double px = x(position);
        if (std::isfinite(px)) drawdown.addRange(px, trough, peak);
      }
    }
  }
  if (const BacktestReport* r = input.report) addCurve(benchmark, x, r->firstPosition, r->benchmarkEquity);
  chart::Extent values = equity.yExtent();
  values.include(benchmark.yExtent());
  if (const WalkForwardEquity* w = input.walkForward) {
    addCurve(walkForward, x, w->firstPosition, w->equity);
    values.include(walkForward.yExtent());
  }
  const chart::Range range = panelRange(values);
  axis.setRange(range.min, range.max);

  if (const WalkForwardEquity* w = input.walkForward) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (std::size_t i = 0; i < w->windows.size(); i += 2) {
      const double from = x(w->windows[i].outOfSampleFirst);
      const double to = x(w->windows[i].outOfSampleLast);
      if (!std::isfinite(from) || !std::isfinite(to)) continue;
      windows.addRange(from, range.min, range.max);
      windows.addRange(to, range.min, range.max);
      windows.addRange(to, nan, nan);  // the next shaded window stands apart
    }
  }
  return axisId;
}

std::vector<std::string> equityLegend(const EquityPanelInput& input) {
  std::vector<std::string> legend;
  if (input.report != nullptr) {
    legend.emplace_back(
        "Green: equity of the closed trades and the open position.  Shaded red: maximum drawdown.  Grey: buy and "
        "hold.");
  }
  if (input.walkForward != nullptr) {
    legend.emplace_back("Purple: walk-forward out-of-sample equity.  Shaded blue: every other out-of-sample window.");
  }
  return legend;
}

void buildBacktestPicture(chart::Chart& chart, const app::SeriesSlots& slots, SlotsPictureOptions slotsOptions,
                          const EquityPanelInput& input) {
  slotsOptions.bottomPercent = slotsAboveEquityEnd;
  buildSlotsPicture(chart, slots, slotsOptions);
  addEquityPanel(chart, input, equityPanelStart, 100.0);
  for (std::string& line : equityLegend(input)) chart.title().lines.push_back(std::move(line));
}

void buildEquityPicture(chart::Chart& chart, const EquityPanelInput& input, std::vector<std::string> titleLines) {
  applyChartWindowStyle(chart);
  chart.left().setVisible(false);  // the panel's own axis stands in its place
  chart.left().grid().visible = false;
  if (!input.dated) chart.bottom().setValueFormat("0");
  for (std::string& line : equityLegend(input)) titleLines.push_back(std::move(line));
  chart.title().lines = std::move(titleLines);
  addEquityPanel(chart, input, 0.0, 100.0);
}

}  // namespace orlenta::pictures
