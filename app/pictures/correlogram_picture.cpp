#include "app/pictures/correlogram_picture.hpp"

#include <algorithm>
#include <cmath>

#include "app/pictures/chart_window_style.hpp"

namespace orlenta::pictures {

namespace {

constexpr double upperEnd = 46.0;
constexpr double lowerStart = 54.0;
constexpr chart::Color bandColor = chart::Color::fromRgb(70, 130, 200, 70);

chart::Color rowColour(const arima::CorrelogramRow& row) {
  return row.colour == arima::ReportColour::red ? chart::colors::red : chart::colors::black;
}

// -1 to 1, widened to every finite value of the axis.
void setCorrelationRange(chart::Axis& axis, double low, double high) {
  axis.setRange(std::min(-1.0, low), std::max(1.0, high));
  axis.setValueFormat("0.0");
  axis.setRoundFirstLabel(true);
  axis.setLabelSeparation(100);
  axis.minorTicks() = {1, 1.0};
}

}  // namespace

void buildCorrelogramPicture(chart::Chart& chart, std::span<const arima::CorrelogramRow> rows,
                             std::vector<std::string> titleLines) {
  applyChartWindowStyle(chart);
  chart.title().lines = std::move(titleLines);
  chart.title().font.pointSize = 10.0;
  const chart::AxisId lower = chart.addVerticalAxis();
  chart.left().setPositions(0.0, upperEnd);
  chart.axis(lower).setPositions(lowerStart, 100.0);
  chart.axis(lower).grid().style = chart::LineStyle::Solid;
  chart.bottom().setValueFormat("0");
  chart.bottom().setLabelSeparation(200);  // whole lags: labels no closer than one lag

  chart::Series& acfBand = chart.addSeries(acfBandName, chart::SeriesKind::Band, bandColor);
  chart::Series& pacfBand = chart.addSeries(pacfBandName, chart::SeriesKind::Band, bandColor);
  chart::Series& acf = chart.addSeries(acfBarsName, chart::SeriesKind::Bar, chart::colors::black);
  chart::Series& pacf = chart.addSeries(pacfBarsName, chart::SeriesKind::Bar, chart::colors::black);
  pacfBand.setVerticalAxis(lower);
  pacf.setVerticalAxis(lower);
  for (chart::Series* bars : {&acf, &pacf}) bars->setBarWidthPercent(40.0);

  for (const arima::CorrelogramRow& row : rows) {
    const double lag = row.lag;
    acfBand.addRange(lag, -2.0 * row.acfStdErr, 2.0 * row.acfStdErr);
    pacfBand.addRange(lag, -2.0 * row.pacfStdErr, 2.0 * row.pacfStdErr);
    acf.add(lag, row.acf, {}, rowColour(row));
    pacf.add(lag, row.pacf, {}, rowColour(row));
  }
  chart::Extent upper = acf.yExtent();
  upper.include(acfBand.yExtent());
  chart::Extent bottom = pacf.yExtent();
  bottom.include(pacfBand.yExtent());
  setCorrelationRange(chart.left(), upper.empty() ? 0.0 : upper.min, upper.empty() ? 0.0 : upper.max);
  setCorrelationRange(chart.axis(lower), bottom.empty() ? 0.0 : bottom.min, bottom.empty() ? 0.0 : bottom.max);
  // Whole lags from 0 to one past the last, so that every bar stands clear of the edges.
  chart.bottom().setRange(0.0, acf.xExtent().empty() ? 1.0 : std::max(1.0, acf.xExtent().max + 1.0));
}

std::vector<std::string> correlogramTitle(const std::string& subject) {
  return {subject,
          "Top: autocorrelations.  Bottom: partial autocorrelations.  Shaded: +/- 2 standard errors.  "
          "Red: lags the report shows in red."};
}

}  // namespace orlenta::pictures
